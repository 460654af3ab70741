// Partial area under the empirical ROC: the trapezoidal area of NPAR cut to
// a range of one axis, the cut points interpolated along the curve's
// segments. Standardised form: D. K. McClish, Analyzing a portion of the ROC
// curve, Medical Decision Making 9 (1989) 190-195.

#include "stats/partial_area.h"

#include <algorithm>
#include <cmath>

namespace {

// The axis the range is on, as the interval [lo, hi] of the variable u the
// curve is integrated over: the false-positive fraction for specificity, the
// true-positive fraction for sensitivity.
struct Interval {
    double lo, hi;
};

Interval interval(const PartialRange& range)
{
    if (range.focus == PartialFocus::Specificity) return {1.0 - range.to, 1.0 - range.from};
    return {range.from, range.to};
}

// The area under the segment from (u0, v0) to (u1, v1), u0 <= u1, that lies
// over [lo, hi]. A segment of no width (a vertical step) has none.
double clipped(double u0, double v0, double u1, double v1, const Interval& in)
{
    if (!(u1 > u0) || u1 <= in.lo || u0 >= in.hi) return 0.0;
    const double a = std::max(u0, in.lo), b = std::min(u1, in.hi);
    const double slope = (v1 - v0) / (u1 - u0);
    const double va = v0 + slope * (a - u0), vb = v0 + slope * (b - u0);
    return (b - a) * (va + vb) / 2.0;
}

}  // namespace

bool validRange(const PartialRange& range)
{
    return std::isfinite(range.from) && std::isfinite(range.to) && range.from >= 0.0 && range.to <= 1.0 &&
           range.from < range.to;
}

double partialAreaOf(int K, const int* nNeg, const int* nPos, long long negTotal, long long posTotal,
                     const PartialRange& range)
{
    const Interval in = interval(range);
    const bool specificity = range.focus == PartialFocus::Specificity;
    const double totalNeg = static_cast<double>(negTotal), totalPos = static_cast<double>(posTotal);
    // From the origin up the curve: calling categories k..K positive. The
    // fractions come from whole counts, so the last point is (1, 1) exactly.
    long long negAbove = 0, posAbove = 0;
    double u0 = 0.0, v0 = specificity ? 0.0 : 1.0;
    double area = 0.0;
    for (int k = K; k >= 1; --k) {
        if (nNeg[k] == 0 && nPos[k] == 0) continue;
        negAbove += nNeg[k];
        posAbove += nPos[k];
        const double fpf = static_cast<double>(negAbove) / totalNeg, tpf = static_cast<double>(posAbove) / totalPos;
        const double u1 = specificity ? fpf : tpf, v1 = specificity ? tpf : 1.0 - fpf;
        area += clipped(u0, v0, u1, v1, in);
        if (u1 >= in.hi) break;  // u never decreases up the curve
        u0 = u1;
        v0 = v1;
    }
    return area;
}

double MCCLISH(double area, const PartialRange& range)
{
    const Interval in = interval(range);
    const double width = in.hi - in.lo;
    const double underDiagonal = (in.hi * in.hi - in.lo * in.lo) / 2.0;  // the integral of u
    // Specificity: the diagonal is v = u. Sensitivity: v = 1 - u.
    const double least = range.focus == PartialFocus::Specificity ? underDiagonal : width - underDiagonal;
    const double most = width;  // v = 1 over the whole range
    return 0.5 * (1.0 + (area - least) / (most - least));
}

void PARTIALAREA(int K, const int* nNeg, const int* nPos, const PartialRange& range, PartialArea& result)
{
    result.area = MISSING_VALUE;
    result.standardized = MISSING_VALUE;
    result.status = FIT_ESTIMATED;
    long long negTotal = 0, posTotal = 0;
    for (int k = 1; k <= K; ++k) {
        negTotal += nNeg[k];
        posTotal += nPos[k];
    }
    if (K < 2 || negTotal <= 0 || posTotal <= 0 || !validRange(range)) {
        result.status = FIT_NOT_ESTIMABLE;
        return;
    }
    result.area = partialAreaOf(K, nNeg, nPos, negTotal, posTotal, range);
    result.standardized = MCCLISH(result.area, range);
}
