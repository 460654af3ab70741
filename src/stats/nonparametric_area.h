#pragma once
// The area under the empirical ROC of ordered categories and its standard
// error by the structural components of DeLong, DeLong and Clarke-Pearson.

#include "data/dataset_store.h"
#include "stats/fit_status.h"

// The estimate of one group. The fields share names and meanings with those
// of BinormalFit, so the reports read either record the same way.
struct NonparametricArea {
    double area = MISSING_VALUE;      // area under the empirical ROC (trapezoidal = Mann-Whitney, ties one half)
    double seArea = MISSING_VALUE;    // its standard error; MISSING_VALUE with fewer than two cases in a state
    FitStatus status = FIT_ESTIMATED; // FIT_ESTIMATED or FIT_NOT_ESTIMABLE
};

// Calling contract. Arrays are indexed 1..K as the categories are numbered;
// entry 0 is never read, so each array has at least K + 1 entries. The caller
// owns every array; NPAR reads them and writes only `result`.
//   K          number of categories, 1 = least, K = most indicative of a
//              positive state (as CLASSIFY leaves them)
//   X, Y       cumulative fractions of GETDATAPOINTS, X(1) = Y(1) = 1; the
//              area is their trapezoids, but taken from the counts, exactly
//              (so never beyond 0..1), the fractions themselves unread
//   nNeg, nPos counts of negative and positive cases per category
//   NNeg, NPos their totals
// Promises: result.area and seArea start at MISSING_VALUE, status at 0.
// K < 2, NNeg <= 0 or NPos <= 0: status FIT_NOT_ESTIMABLE, nothing else set.
// NNeg < 2 or NPos < 2: the area is set, seArea stays MISSING_VALUE, status 0.
// Otherwise both are set and status is 0. Every case counts in the standard
// error, including those whose structural component is 0.
void NPAR(int K, const double* X, const double* Y, const int* nNeg, const int* nPos, int NNeg, int NPos,
          NonparametricArea& result);
