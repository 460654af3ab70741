#pragma once
// The partial area under the empirical ROC of ordered categories, over a
// range of specificity or of sensitivity, and McClish's standardised form.

#include "data/dataset_store.h"
#include "stats/fit_status.h"

// Which axis the range is on. Specificity: the area under the curve between
// the false-positive fractions 1 - to and 1 - from. Sensitivity: the area
// between the curve and the right edge of the square (false-positive
// fraction 1) between the true-positive fractions from and to.
enum class PartialFocus { Specificity, Sensitivity };

struct PartialRange {
    PartialFocus focus = PartialFocus::Specificity;
    double from = 0.0, to = 1.0;  // 0 <= from < to <= 1
};

// True for a range the partial area is defined on: both ends finite,
// 0 <= from < to <= 1.
bool validRange(const PartialRange& range);

struct PartialArea {
    double area = MISSING_VALUE;          // in units of the whole square: the full range gives the area
    double standardized = MISSING_VALUE;  // McClish: 0.5 for the diagonal, 1 for a perfect curve
    FitStatus status = FIT_ESTIMATED;     // FIT_ESTIMATED or FIT_NOT_ESTIMABLE
};

// Calling contract as NPAR's: categories 1..K from the least to the most
// indicative of a positive state (as CLASSIFY leaves them, so the direction
// is already in their order), nNeg and nPos their weighted counts, entry 0
// never read. The curve is NPAR's: the points of calling categories k..K
// positive joined by straight lines (ties one half) and closed by the
// origin; where a bound of the range falls inside a segment, the curve's
// point on the bound is interpolated linearly along it.
// Promises: area and standardized start at MISSING_VALUE, status at 0.
// K < 2, no negative or no positive case, or a range that is not valid:
// status FIT_NOT_ESTIMABLE, nothing else set. Otherwise both are set.
void PARTIALAREA(int K, const int* nNeg, const int* nPos, const PartialRange& range, PartialArea& result);

// McClish's standardised partial area, 0.5 * (1 + (area - min)/(max - min)),
// with min the diagonal's and max the perfect curve's area over the range.
// Below the diagonal it falls under 0.5 (and may fall under 0). The range
// must be valid.
double MCCLISH(double area, const PartialRange& range);

// The raw partial area of counts that need not be the caller's: the work of
// PARTIALAREA without its checks, for the resampling. negTotal and
// posTotal are the sums of nNeg and nPos over 1..K, both > 0; the range must
// be valid. The counts may be any integers >= 0, categories with none of
// either adding nothing.
double partialAreaOf(int K, const int* nNeg, const int* nPos, long long negTotal, long long posTotal,
                     const PartialRange& range);
