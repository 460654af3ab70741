#pragma once
// The "Decision Threshold Data" report: for every possible cut-off, what a
// binary decision rule on the surrogate achieves: sensitivity, specificity,
// the Bayesian probability of a positive gold standard and the expected
// value of the decision, from the prior probability and the costs and
// benefits in TORVIK_VAR.SETTINGS. The row of category k is the rule that
// calls a case positive when its surrogate value is at least as indicative
// of a positive state as value(k); rows run from the lowest surrogate value
// up (categories K down to 1 when TORVIK_VAR.RUN.LOW_VALUES_POSITIVE is 1).

#include <string>

// The prior probability p the report uses: PRIOR_PROBABILITY, or, when that
// is below 1e-15 or above 0.999999999999999 (0 means "estimate it from the
// data"), the sample prevalence NPos / (NPos + NNeg), or 0.5 with no cases.
// The setting itself is never changed.
double decisionPrior(int NNeg, int NPos);

// Bayesian probability Se p / ((1 - Sp)(1 - p) + Se p) and expected value
// bTN (1 - p) Sp + bTP p Se - cFP (1 - p)(1 - Sp) - cFN p (1 - Se), with the
// costs and benefits of the settings.
double bayesianProbability(double Se, double Sp, double p);
double expectedValue(double Se, double Sp, double p);

// Nonparametric model: Se = Y(k), Sp = 1 - X(k). K <= 1 or status != 0
// gives "The parameters cannot be estimated because ... too few usable data
// points." in place of the rows. Arrays are indexed 1..K.
std::string thresholdBlock(int K, const double* values, const double* X, const double* Y, int NNeg, int NPos,
                           int status);

// Bivariate normal model: for k >= 2, with z = z(k-1) and D = dPrime,
// Se = Phi(b (D - z)), Sp = Phi(z) and the likelihood ratio
// Beta* = b exp((z^2 - b^2 (z - D)^2) / 2); category 1 has Se = 1, Sp = 0
// and no Beta*. Beta* is kept within 1e-15..1e35 and EV within -1e35..1e35
// (a magnitude below 1e-15 being 0); both show in scientific form when
// they are too large or too small for 4 decimals. The block ends with the
// Beta that maximises the expected value. K <= 1 or status != 0 gives the
// reason the data are not available instead (and no optimal Beta).
// boundaries are indexed 1..K-1.
std::string thresholdZBlock(int K, const double* values, const double* boundaries, double dPrime, double b, int NNeg,
                            int NPos, int status);

// SHOTHRESHOLDS and SHOTHRESHOLDSZ (reports/report_routines.h) append
// these blocks to the "Decision Threshold Data" window.
