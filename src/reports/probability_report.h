#pragma once
// The "ROC Probabilities" report: for every surrogate value the cumulative
// probabilities that are the points of the ROC. The row of category k
// describes the rule that calls a case positive when its surrogate value is
// at least as indicative of a positive state as value(k). Rows run from the
// lowest surrogate value up (categories K down to 1 when
// TORVIK_VAR.RUN.LOW_VALUES_POSITIVE is 1).

#include <string>

// Nonparametric model: True Pos Y(k), True Neg 1 - X(k), False Pos X(k) and
// False Neg 1 - Y(k). A field whose fraction is MISSING_VALUE (a state
// without cases) shows a lone full stop. K < 1 gives "There are no useable
// data points." in place of the rows. Arrays are indexed 1..K.
std::string cumProbBlock(int K, const double* values, const double* X, const double* Y);

// Bivariate normal model: for k >= 2 the boundary z = z(k-1) below category
// k, the fitted fractions Phi(-z) and Phi(b (dPrime - z)), and the empirical
// X(k), Y(k); category 1 has no boundary and fitted fractions of 1. K <= 1
// or status != 0 gives the reason the data are not available instead of
// the rows. boundaries are indexed 1..K-1.
std::string cumProbZBlock(int K, const double* values, const double* X, const double* Y, const double* boundaries,
                          double dPrime, double b, int status);

// SHOCUMPROB and SHOCUMPROBZ (reports/report_routines.h) append these
// blocks to the "ROC Probabilities" window.
