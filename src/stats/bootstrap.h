#pragma once
// Bootstrap percentile limits for the nonparametric area and the partial
// area of one curve (stratified resampling), and the paired comparison of
// partial areas of several surrogates on the same cases (resampling whole
// cases). Plain inputs, plain records out; no state. The replicates are
// shared among threads, and replicate r's draw depends only on the seed and
// r, so the figures are the same whatever the number of threads.

#include <cstdint>
#include <vector>

#include "data/dataset_store.h"
#include "stats/fit_status.h"
#include "stats/partial_area.h"
#include "stats/roc_comparison.h"

constexpr int BOOTSTRAP_REPLICATES = 2000;  // the default B
constexpr int MIN_BOOTSTRAP_REPLICATES = 200;
constexpr int MAX_BOOTSTRAP_REPLICATES = 100000;
constexpr std::uint32_t BOOTSTRAP_SEED = 1989;  // the default seed, stated in every output

struct BootstrapOptions {
    int replicates = BOOTSTRAP_REPLICATES;  // B, MIN_ to MAX_BOOTSTRAP_REPLICATES
    std::uint32_t seed = BOOTSTRAP_SEED;
    double level = 0.95;  // of the percentile limits, 0 < level < 1
    int threads = 0;      // 0: as many as bootstrapThreads() gives; any number gives the same figures
};

// The threads a bootstrap uses when BootstrapOptions::threads is 0: half the
// processors, at least 1 and at most 8.
int bootstrapThreads();

// One figure with its bootstrap standard error (the standard deviation of
// the replicates, divisor B - 1) and its percentile limits (R's quantile
// type 7 of the replicates at (1 - level)/2 and (1 + level)/2). A figure
// not computed is MISSING_VALUE.
struct BootstrapFigure {
    double estimate = MISSING_VALUE, se = MISSING_VALUE;
    double lower = MISSING_VALUE, upper = MISSING_VALUE;
};

struct AreaBootstrap {
    FitStatus status = FIT_NOT_ESTIMABLE;  // FIT_ESTIMATED, or FIT_NOT_ESTIMABLE (see BOOTSTRAPAREA)
    int replicates = 0;                    // B as used
    std::uint32_t seed = 0;
    double level = 0.0;
    long long nNeg = 0, nPos = 0;          // the totals resampled
    BootstrapFigure area;                  // the nonparametric area (NPAR's)
    double deLongSe = MISSING_VALUE;       // NPAR's standard error, beside the bootstrap's
    bool hasPartial = false;               // a range was given
    PartialRange range;
    BootstrapFigure partialArea, standardized;  // McClish's form, its limits those of the raw area mapped
};

// The area of the categories 1..K (NPAR's calling contract: least to most
// indicative, nNeg and nPos weighted counts, entry 0 not read) and, when
// range is not null, the partial area over it, with stratified bootstrap
// limits: each replicate draws NNeg negative and NPos positive cases with
// replacement from the cases of their own state, a weight counting as that
// many cases.
// Status FIT_NOT_ESTIMABLE, with replicates, seed and level set and no
// figure, when K < 2, a state has no case, replicates is outside
// MIN_..MAX_BOOTSTRAP_REPLICATES, level is not inside 0..1 or the range is
// not valid. With a single case in a state the figures are still given
// (every replicate repeats that case); deLongSe is then MISSING_VALUE.
void BOOTSTRAPAREA(int K, const int* nNeg, const int* nPos, const PartialRange* range, const BootstrapOptions& options,
                   AreaBootstrap& result);

// The paired comparison of partial areas, in the record of the comparison
// of areas so that its report and JSON read it the same way:
//   curves[j]: area = surrogate j's partial area, seArea its bootstrap
//     standard error, lower and upper its percentile limits, nNeg and nPos;
//   covariance: the covariance of the replicates' partial areas;
//   pairs: difference = first's partial area - second's, seDifference the
//     standard deviation of the replicates' differences, lower and upper
//     their percentile limits, z = difference / seDifference with its
//     two-sided normal p, pHolm by Holm's step-down over the pairs;
//   joint: the chi-square of the k - 1 successive differences under the
//     bootstrap covariance, k - 1 df.
// standardized[j] is McClish's form of curve j with its limits.
struct PartialComparison {
    RocComparison comparison;
    std::vector<BootstrapFigure> standardized;
    PartialRange range;
    int replicates = 0;
    std::uint32_t seed = 0;
    double level = 0.0;
};

// As COMPAREPAIRED takes its cases, arrays from 0: values[j * n + i] is
// surrogate j of case i, positive[i] 1 for a positive case, weight[i] >= 1
// its frequency count; lowValuesPositive 1 when a low value points to the
// positive state. Each replicate draws NNeg negative and NPos positive cases
// with replacement from the cases of their state (a weight counting as that
// many cases), and each case drawn brings all k of its values.
// Status FIT_NOT_ESTIMABLE (no figure set) for k outside 2..MAX_COMPARED,
// fewer than two cases of a state, replicates or level out of range, or a
// range that is not valid.
void COMPAREPARTIAL(int n, int k, const double* values, const int* positive, const int* weight,
                    int lowValuesPositive, const PartialRange& range, const BootstrapOptions& options,
                    PartialComparison& result);
