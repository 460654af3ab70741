#pragma once
// Accuracy at each cut-off of one surrogate in one group: the 2 x 2 table of
// the rule, sensitivity and specificity with exact limits, the likelihood
// ratios, the predictive values at the sample's prevalence and at a prior
// probability, Youden's J, and the two usual choices of a cut-off (the
// largest J and the point closest to the corner (0, 1) of the ROC plane),
// the first with percentile bootstrap limits.
//
// The rows are those of the nonparametric decision threshold table: row i
// is the rule that calls a case positive when its surrogate value is at
// least as indicative of a positive state as the row's value; rows run from
// the lowest surrogate value up. Counts are weighted: a case of weight w
// counts as w cases everywhere, the bootstrap included.

#include <cstdint>
#include <vector>

#include "data/dataset_store.h"
#include "stats/fit_status.h"

constexpr int ACCURACY_DEFAULT_REPLICATES = 1000;
constexpr std::uint32_t ACCURACY_DEFAULT_SEED = 20250917;

// A figure with its confidence limits; what cannot be computed is
// MISSING_VALUE (an estimate without limits keeps both limits missing).
struct AccuracyEstimate {
    double est = MISSING_VALUE, lower = MISSING_VALUE, upper = MISSING_VALUE;
};

struct CutoffRow {
    int category = 0;        // k of the categories (1 = least indicative of a positive state)
    double value = 0.0;      // value(k)
    int tp = 0, fn = 0, fp = 0, tn = 0;
    AccuracyEstimate sensitivity, specificity;  // exact (Clopper-Pearson) limits
    AccuracyEstimate lrPositive, lrNegative;    // limits by the log method
    AccuracyEstimate ppv, npv;                  // at the sample's prevalence, exact limits
    AccuracyEstimate ppvPrior, npvPrior;        // at the prior, logit limits
    double youden = MISSING_VALUE;              // J = Se + Sp - 1
};

struct CutoffAccuracy {
    FitStatus status = FIT_NOT_ESTIMABLE;
    double level = 0.95;    // the confidence level of every limit
    double prior = MISSING_VALUE;  // the probability ppvPrior and npvPrior use
    int NNeg = 0, NPos = 0;
    std::vector<CutoffRow> rows;  // in report order
    int youdenRow = -1;           // index into rows, -1 when there are none
    int cornerRow = -1;
    // Percentile bootstrap limits of J and of the Youden criterion's value;
    // MISSING_VALUE with no replicates.
    double jLower = MISSING_VALUE, jUpper = MISSING_VALUE;
    double valueLower = MISSING_VALUE, valueUpper = MISSING_VALUE;
    int replicates = 0;
    std::uint32_t seed = 0;
};

// Exact (Clopper-Pearson) limits of the proportion x / n at the level (for
// instance 0.95): the beta quantiles B(alpha/2; x, n - x + 1) and
// B(1 - alpha/2; x + 1, n - x); the lower limit is 0 when x is 0, the upper
// 1 when x is n. n <= 0 gives all three figures MISSING_VALUE.
AccuracyEstimate clopperPearson(int x, int n, double level);

// Calling contract. Arrays are indexed 1..K as the categories of CLASSIFY
// are numbered (entry 0 is never read); nothing is kept.
//   K                   number of categories, 1 = least, K = most indicative
//   values              value(k)
//   nNeg, nPos          weighted counts of negative and positive cases per category
//   lowValuesPositive   1 when low surrogate values point to a positive state
//                       (the rows then run from category K down to 1)
//   level               0.90, 0.95 or 0.99
//   prior               the probability of a positive state to use for
//                       ppvPrior and npvPrior (decisionPrior of the
//                       threshold report gives it)
//   replicates, seed    the bootstrap; 0 replicates gives no bootstrap limits
//   threads             for the replicates, 0 = as many as the machine has;
//                       the figures do not depend on it
// K < 2 or no case in a state: status FIT_NOT_ESTIMABLE and no rows, as the
// decision threshold table gives none then. Otherwise status FIT_ESTIMATED,
// K rows, youdenRow the row of the largest J and cornerRow that of the least
// (1 - Se)^2 + (1 - Sp)^2, each the first in report order on a tie (the
// comparisons are exact, on the counts).
CutoffAccuracy CUTOFFACCURACY(int K, const double* values, const int* nNeg, const int* nPos, int lowValuesPositive,
                              double level, double prior, int replicates, std::uint32_t seed, int threads = 0);
