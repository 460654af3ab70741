#pragma once
// The report and graph routines the analysis run calls for each analysed
// group, in this order: SHOAREACONF, SHOROCPLOT, SHOTHRESHOLDSZ or
// SHOTHRESHOLDS, SHOSTATS, SHOCUMPROBZ or SHOCUMPROB, SHOFREQ.
//
// group counts from 1 (the first group creates the window). Arrays are the
// run's, indexed from 1 like the categorisation's (entry 0 unused): values,
// X and Y of 1..K, nNeg and nPos of 1..K, boundaries of 1..K-1. A statistic
// the estimator did not set is MISSING_VALUE; status is the fit's FitStatus
// as an int (0 estimated). The run sets GROUP_COUNT to the group number when
// it reaches the last group, so a routine knows the last group by
// group == TORVIK_VAR.RUN.GROUP_COUNT.

// Confidence-interval plot of the area (groups above 8 return at once).
void SHOAREACONF(int group, double area, double seArea);
// ROC graph.
void SHOROCPLOT(int group, int K, const double* X, const double* Y, double dPrime, double b, int status);
// Decision threshold report, binormal model.
void SHOTHRESHOLDSZ(int group, int K, const double* values, const double* boundaries, double dPrime, double b,
                    int NNeg, int NPos, int status);
// Decision threshold report, nonparametric model.
void SHOTHRESHOLDS(int group, int K, const double* values, const double* X, const double* Y, int NNeg, int NPos,
                   int status);
// ROC statistics report.
void SHOSTATS(int group, int K, double area, double seArea, double dArea, double seDArea, double dPrime,
              double seDPrime, double a, double seA, double b, double seB, double covAB, double logLikelihood,
              double chiSquare, double pChiSquare, int df, int iterations, int status);
// ROC probabilities, binormal model.
void SHOCUMPROBZ(int group, int K, const double* values, const double* X, const double* Y,
                 const double* boundaries, double dPrime, double b, int status);
// ROC probabilities, nonparametric model.
void SHOCUMPROB(int group, int K, const double* values, const double* X, const double* Y);
// Data frequencies.
void SHOFREQ(int group, int K, const double* values, const int* nNeg, const int* nPos, int NNeg, int NPos);
