// Nonparametric area: E. R. DeLong, D. M. DeLong, D. L. Clarke-Pearson,
// Comparing the areas under two or more correlated receiver operating
// characteristic curves: a nonparametric approach, Biometrics 44 (1988)
// 837-845. Cases in the same category are ties and count one half.

#include "stats/nonparametric_area.h"

#include <cmath>

#include "data/dataset_store.h"

namespace {

// The trapezoids under the points (X(k), Y(k)), closed by the origin, are the
// Mann-Whitney count with ties one half over NNeg * NPos. Counted in halves
// it is an integer, and the one rounding of its division stays within 0..1:
// summed from the rounded fractions X and Y, perfectly separated data gave
// 1.0000000000000002. 128 bits hold 2 * NNeg * NPos for any int counts.
double exactArea(int K, const int* nNeg, const int* nPos, int NNeg, int NPos)
{
    unsigned __int128 halves = 0;
    unsigned long long below = 0;  // negatives in the categories below i
    for (int i = 1; i <= K; ++i) {
        halves += static_cast<unsigned __int128>(static_cast<unsigned>(nPos[i])) *
                  (2 * below + static_cast<unsigned>(nNeg[i]));
        below += static_cast<unsigned>(nNeg[i]);
    }
    const unsigned __int128 pairs = 2 * static_cast<unsigned __int128>(static_cast<unsigned>(NNeg)) *
                                    static_cast<unsigned>(NPos);
    return static_cast<double>(halves) / static_cast<double>(pairs);
}

}  // namespace

void NPAR(int K, const double* /*X*/, const double* /*Y*/, const int* nNeg, const int* nPos, int NNeg, int NPos,
          NonparametricArea& result)
{
    result.area = MISSING_VALUE;
    result.seArea = MISSING_VALUE;
    result.status = FIT_ESTIMATED;
    if (K < 2 || NNeg <= 0 || NPos <= 0) {
        result.status = FIT_NOT_ESTIMABLE;
        return;
    }

    const double area = exactArea(K, nNeg, nPos, NNeg, NPos);
    result.area = area;

    if (NNeg < 2 || NPos < 2) return;

    const double totalNeg = NNeg;
    const double totalPos = NPos;

    // A negative case's component: the share of positives above it, ties one
    // half. A component of 0 still counts: its term is area^2.
    double sNeg = 0.0;
    double above = totalPos;
    for (int i = 1; i <= K; ++i) {
        above -= nPos[i];
        if (nNeg[i] > 0) {
            const double v = (above + 0.5 * nPos[i]) / totalPos - area;
            sNeg += nNeg[i] * v * v;
        }
    }

    // A positive case's component: the share of negatives below it.
    double sPos = 0.0;
    double below = 0.0;
    for (int i = 1; i <= K; ++i) {
        if (i > 1) below += nNeg[i - 1];
        if (nPos[i] > 0) {
            const double v = (below + 0.5 * nNeg[i]) / totalNeg - area;
            sPos += nPos[i] * v * v;
        }
    }

    result.seArea = std::sqrt(sNeg / ((totalNeg - 1.0) * totalNeg) + sPos / ((totalPos - 1.0) * totalPos));
}
