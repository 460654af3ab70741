// Nonparametric area: E. R. DeLong, D. M. DeLong, D. L. Clarke-Pearson,
// Comparing the areas under two or more correlated receiver operating
// characteristic curves: a nonparametric approach, Biometrics 44 (1988)
// 837-845. Cases in the same category are ties and count one half.

#include "stats/nonparametric_area.h"

#include <cmath>

#include "data/dataset_store.h"

void NPAR(int K, const double* X, const double* Y, const int* nNeg, const int* nPos, int NNeg, int NPos,
          NonparametricArea& result)
{
    result.area = MISSING_VALUE;
    result.seArea = MISSING_VALUE;
    result.status = FIT_ESTIMATED;
    if (K < 2 || NNeg <= 0 || NPos <= 0) {
        result.status = FIT_NOT_ESTIMABLE;
        return;
    }

    // Trapezoids under the points (X(k), Y(k)), closed by the origin.
    double area = X[K] * Y[K] / 2.0;
    for (int i = 1; i < K; ++i) area += (Y[i] + Y[i + 1]) * (X[i] - X[i + 1]) / 2.0;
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
