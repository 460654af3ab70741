#include "analysis/categorize.h"

#include <utility>

#include "data/dataset_store.h"

namespace {

// One merging pass with threshold t over categories 1..K. Walking down from
// the top, a short category's counts are carried into the one below; a
// category that is full enough (with what it carries) is kept, with its own
// value, and written from the top of the arrays downwards, never over an
// entry not yet read. This gives the same categories as removing each short
// one and shifting the rest down, in one linear sweep.
void mergePass(int& K, double* values, int* neg, int* pos, int t)
{
    int w = K + 1;  // kept categories occupy w..K
    int carryNeg = 0, carryPos = 0;
    for (int k = K; k >= 2; --k) {
        const int n = neg[k] + carryNeg;
        const int p = pos[k] + carryPos;
        if (n < t || p < t) {
            carryNeg = n;
            carryPos = p;
        } else {
            --w;
            values[w] = values[k];
            neg[w] = n;
            pos[w] = p;
            carryNeg = carryPos = 0;
        }
    }

    // The first category has no neighbour below: when short it takes the
    // one above, and keeps its value.
    int n = neg[1] + carryNeg;
    int p = pos[1] + carryPos;
    if (n < t || p < t) {
        if (w > K) {
            K = 0;
            return;
        }
        n += neg[w];
        p += pos[w];
        ++w;
    }
    neg[1] = n;
    pos[1] = p;

    int k = 1;
    for (int i = w; i <= K; ++i) {
        ++k;
        values[k] = values[i];
        neg[k] = neg[i];
        pos[k] = pos[i];
    }
    K = k;
}

}  // namespace

void SHELL3(double* values, int* first, int* second, int n)
{
    if (n < 1) return;
    int h = 1;
    while (h <= n) h = 3 * h + 1;
    do {
        h /= 3;
        for (int i = h + 1; i <= n; ++i) {
            const double v = values[i];
            const int a = first[i];
            const int b = second[i];
            int j = i;
            while (values[j - h] > v) {
                values[j] = values[j - h];
                first[j] = first[j - h];
                second[j] = second[j - h];
                j -= h;
                if (j <= h) break;
            }
            values[j] = v;
            first[j] = a;
            second[j] = b;
        }
    } while (h > 1);
}

void CATEGORIZE(int& K, double* values, int* negCount, int* posCount, int maxCategories)
{
    if (K < 2) return;
    for (int t = 1;; ++t) {
        mergePass(K, values, negCount, posCount, t);
        if (K < 2 || K <= maxCategories) return;
    }
}

void CLASSIFY(int m, int& K, double* values, int* negCount, int* posCount, int lowValuesPositive, int modelBinormal,
              int maxCategories)
{
    SHELL3(values, negCount, posCount, m);
    K = m == 0 ? 0 : 1;
    for (int i = 2; i <= m; ++i) {
        if (values[i] == values[K]) {
            negCount[K] += negCount[i];
            posCount[K] += posCount[i];
        } else {
            ++K;
            values[K] = values[i];
            negCount[K] = negCount[i];
            posCount[K] = posCount[i];
        }
    }
    if (lowValuesPositive == 1) {
        for (int k = 1, l = K; k < l; ++k, --l) {
            std::swap(values[k], values[l]);
            std::swap(negCount[k], negCount[l]);
            std::swap(posCount[k], posCount[l]);
        }
    }
    if (modelBinormal == 1) CATEGORIZE(K, values, negCount, posCount, maxCategories);
}

void GETDATAPOINTS(int K, const int* negCount, const int* posCount, int& NNeg, int& NPos, double* X, double* Y)
{
    NNeg = 0;
    NPos = 0;
    for (int k = 1; k <= K; ++k) {
        X[k] = MISSING_VALUE;
        Y[k] = MISSING_VALUE;
        NNeg += negCount[k];
        NPos += posCount[k];
    }
    double sumNeg = 0.0, sumPos = 0.0;
    for (int k = K; k >= 1; --k) {
        sumNeg += negCount[k];
        sumPos += posCount[k];
        if (NNeg > 0) X[k] = sumNeg / NNeg;
        if (NPos > 0) Y[k] = sumPos / NPos;
    }
}
