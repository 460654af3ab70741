#pragma once
// The comparison of ROC areas: several surrogates measured on the same cases
// (paired, correlated areas) or one surrogate in independent groups
// (unpaired). Plain arrays in, a RocComparison record out; no state, and the
// only failure is a status in the record.

#include <vector>

#include "data/dataset_store.h"
#include "stats/fit_status.h"

constexpr int MAX_COMPARED = 8;

// One curve: its area, standard error and confidence limits (clamped to
// 0..1), and the counts of negative and positive cases (weights included).
struct ComparedCurve {
    double area = MISSING_VALUE, seArea = MISSING_VALUE;
    double lower = MISSING_VALUE, upper = MISSING_VALUE;
    long long nNeg = 0, nPos = 0;
};

// One pair, first and second being curve numbers from 0: difference is the
// first's area minus the second's; pHolm the p-value adjusted by Holm's
// step-down over every pair that has a p-value. A figure that cannot be
// computed (a standard error of 0 or missing) is MISSING_VALUE.
struct ComparedPair {
    int first = 0, second = 0;
    double difference = MISSING_VALUE, seDifference = MISSING_VALUE;
    double lower = MISSING_VALUE, upper = MISSING_VALUE;
    double z = MISSING_VALUE, p = MISSING_VALUE, pHolm = MISSING_VALUE;
};

// The joint test that all areas are equal: chi-square with df = k - 1.
// chiSquare and p are MISSING_VALUE when the covariance of the contrasts is
// singular (a surrogate identical to another, or a standard error of 0).
struct JointTest {
    double chiSquare = MISSING_VALUE;
    int df = 0;
    double p = MISSING_VALUE;
};

struct RocComparison {
    FitStatus status = FIT_NOT_ESTIMABLE;  // FIT_ESTIMATED, or FIT_NOT_ESTIMABLE (see each routine)
    std::vector<ComparedCurve> curves;
    std::vector<double> covariance;  // k x k, row by row
    std::vector<ComparedPair> pairs;  // (0,1), (0,2), ..., (k-2,k-1)
    JointTest joint;
    double at(int r, int s) const { return covariance[static_cast<std::size_t>(r) * curves.size() + s]; }
};

// Paired comparison of k (2..MAX_COMPARED) surrogates on n cases, arrays from
// 0: values[j * n + i] is surrogate j of case i, positive[i] is 1 for a case
// of the positive state, weight[i] its frequency count (>= 1, a case
// counted weight[i] times). With lowValuesPositive 1 a low value points to
// the positive state. z is the confidence multiplier of the limits.
// Status FIT_NOT_ESTIMABLE (no figure set) for k outside 2..MAX_COMPARED, or
// when either state has fewer than two cases.
void COMPAREPAIRED(int n, int k, const double* values, const int* positive, const int* weight, int lowValuesPositive,
                   double z, RocComparison& result);

// Unpaired comparison of k (2..MAX_COMPARED) independent areas with their
// standard errors and counts, as each group's estimator left them; the
// covariance is diagonal. A group whose standard error is missing or 0
// leaves its pairs' figures, and the joint test, MISSING_VALUE. Status
// FIT_NOT_ESTIMABLE (no figure set) for k outside 2..MAX_COMPARED.
void COMPAREUNPAIRED(int k, const double* area, const double* seArea, const long long* nNeg, const long long* nPos,
                     double z, RocComparison& result);

// Holm's step-down adjustment of the p-values that are not MISSING_VALUE;
// the others stay MISSING_VALUE.
std::vector<double> HOLMADJUST(const std::vector<double>& p);

// The tests of the pairs from their differences and standard errors: z and
// its two-sided p where the standard error is greater than 0 (they stay
// MISSING_VALUE otherwise), and pHolm over every pair that has a p.
void PAIRTESTS(std::vector<ComparedPair>& pairs);

// The joint test of r: the chi-square (LA)'(LSL')^-1(LA) of the k - 1
// successive differences L A of r.curves' areas under r.covariance, df
// k - 1; chiSquare and p stay MISSING_VALUE when a covariance is missing
// or the contrasts' covariance is singular.
void JOINTTEST(RocComparison& r);
