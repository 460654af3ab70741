#include "analysis/categorize.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "data/dataset_store.h"

namespace {

// Ranges up to this size are left to SHELL3.
constexpr int SMALL_RANGE = 64;
// Digits of 11 bits for ranges of at least 1024 entries, of 8 below.
constexpr int WIDE_DIGIT = 11;
constexpr int WIDE_RANGE = 1024;

// The bits of a double as an unsigned number in the same order: negatives
// reversed below positives. -0.0 lands just below +0.0, so the two stay
// next to each other and CLASSIFY's exact comparison still joins them.
std::uint64_t sortKey(double v)
{
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    const std::uint64_t sign = std::uint64_t{1} << 63;
    return (u & sign) ? ~u : (u | sign);
}

// In-place radix sort of entries lo..hi (American flag sort: count the
// digits, then swap each entry straight into its bucket). The digit is the
// bits from the highest one in which the range's keys differ downwards, so
// bits they all share cost nothing and a range of one value stops at once. Linear per
// digit and free of the mispredicted comparisons that make a Shell sort of
// thousands of values slow; small ranges go to SHELL3. The order of equal
// values is not kept, which CLASSIFY does not need.
void radixSort(double* values, int* first, int* second, int lo, int hi)
{
    const int n = hi - lo + 1;
    if (n <= SMALL_RANGE) {
        SHELL3(values + lo - 1, first + lo - 1, second + lo - 1, n);
        return;
    }
    const std::uint64_t key0 = sortKey(values[lo]);
    std::uint64_t differ = 0;
    for (int i = lo + 1; i <= hi; ++i) differ |= sortKey(values[i]) ^ key0;
    if (differ == 0) return;

    int top = 63;
    while (!(differ >> top & 1)) --top;
    const int width = n >= WIDE_RANGE ? WIDE_DIGIT : 8;
    const int shift = top + 1 > width ? top + 1 - width : 0;
    const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
    const int buckets = 1 << width;
    auto digit = [shift, mask](double v) { return static_cast<int>(sortKey(v) >> shift & mask); };

    int count[1 << WIDE_DIGIT], next[1 << WIDE_DIGIT], end[1 << WIDE_DIGIT];
    std::fill(count, count + buckets, 0);
    for (int i = lo; i <= hi; ++i) ++count[digit(values[i])];
    int pos = lo;
    for (int d = 0; d < buckets; ++d) {
        next[d] = pos;
        pos += count[d];
        end[d] = pos;
    }
    // Each entry not yet in its bucket is carried along the cycle it opens
    // until an entry for the starting bucket comes back.
    for (int d = 0; d < buckets; ++d) {
        while (next[d] < end[d]) {
            const int i = next[d];
            double v = values[i];
            int a = first[i], b = second[i];
            for (int e = digit(v); e != d; e = digit(v)) {
                const int j = next[e]++;
                std::swap(v, values[j]);
                std::swap(a, first[j]);
                std::swap(b, second[j]);
            }
            values[i] = v;
            first[i] = a;
            second[i] = b;
            ++next[d];
        }
    }
    if (shift == 0) return;
    for (int d = 0; d < buckets; ++d)
        if (count[d] > 1) radixSort(values, first, second, end[d] - count[d], end[d] - 1);
}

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
    if (m > 0) radixSort(values, negCount, posCount, 1, m);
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
