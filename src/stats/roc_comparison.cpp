// Comparison of ROC areas.
//
// Paired: E. R. DeLong, D. M. DeLong, D. L. Clarke-Pearson, Comparing the
// areas under two or more correlated receiver operating characteristic
// curves: a nonparametric approach, Biometrics 44 (1988) 837-845. The areas
// are Mann-Whitney statistics (ties one half), their covariance matrix
// S = S10/NPos + S01/NNeg is built from each case's structural component,
// and a contrast L gives the chi-square (LA)'(LSL')^-1(LA) with rank(L)
// degrees of freedom. The components are found by one sort of each
// surrogate and a sweep over its runs of ties, as X. Sun, W. Xu, Fast
// implementation of DeLong's algorithm for comparing the areas under
// correlated receiver operating characteristic curves, IEEE Signal
// Processing Letters 21 (2014) 1389-1393 show: order n log n per surrogate
// instead of the n^2 comparisons of every pair of cases.
//
// Unpaired: independent areas, Var(A1 - A2) = Var(A1) + Var(A2); the test
// of homogeneity is the inverse-variance weighted chi-square
// sum w_i (A_i - Abar)^2 with w_i = 1/Var(A_i) and k - 1 degrees of freedom
// (J. A. Hanley, B. J. McNeil, Radiology 148 (1983) 839-843 for the pair;
// W. G. Cochran, Biometrics 10 (1954) 101-129 for the homogeneity).
//
// Multiplicity: S. Holm, A simple sequentially rejective multiple test
// procedure, Scandinavian Journal of Statistics 6 (1979) 65-70.

#include "stats/roc_comparison.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "stats/confidence.h"
#include "stats/distribution.h"

namespace {

bool given(double x) { return x > MISSING_VALUE && std::isfinite(x); }

// The upper tail directly: 1 - Phi(|z|) would lose every digit beyond |z| = 8.
double twoSided(double z)
{
    double p = 0.0, d = 0.0;
    CUMNOR(-std::fabs(z), p, d);
    return std::min(1.0, 2.0 * p);
}

}  // namespace

void PAIRTESTS(std::vector<ComparedPair>& pairs)
{
    std::vector<double> p;
    for (ComparedPair& q : pairs) {
        // A standard error of 0 leaves z and p undefined (0/0 for identical
        // surrogates), not infinitely significant.
        if (given(q.seDifference) && q.seDifference > 0.0) {
            q.z = q.difference / q.seDifference;
            q.p = twoSided(q.z);
        }
        p.push_back(q.p);
    }
    const std::vector<double> holm = HOLMADJUST(p);
    for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i].pHolm = holm[i];
}

namespace {

// The statistics report's rule (stats/confidence.h): no limits without a
// positive area and standard error (a perfect curve's standard error of 0
// gives none).
void setLimits(ComparedCurve& c, double z)
{
    if (!given(c.seArea)) return;
    const AreaLimits l = areaLimits(c.area, c.seArea, z);
    c.lower = l.lower;
    c.upper = l.upper;
}

// The pairs of the curves from their areas and covariance matrix.
void comparePairs(RocComparison& r, double z)
{
    const int k = static_cast<int>(r.curves.size());
    for (int a = 0; a < k; ++a)
        for (int b = a + 1; b < k; ++b) {
            ComparedPair q;
            q.first = a;
            q.second = b;
            q.difference = r.curves[a].area - r.curves[b].area;
            if (given(r.at(a, a)) && given(r.at(b, b)) && given(r.at(a, b))) {
                // Rounding can leave a tiny negative variance for two
                // surrogates that order the cases alike; it is 0.
                const double v = std::max(0.0, r.at(a, a) + r.at(b, b) - 2.0 * r.at(a, b));
                q.seDifference = std::sqrt(v);
                q.lower = q.difference - z * q.seDifference;
                q.upper = q.difference + z * q.seDifference;
            }
            r.pairs.push_back(q);
        }
    PAIRTESTS(r.pairs);
}

// Solves the symmetric system M x = y (m x m, row by row) by Cholesky's
// factorisation in place; false when M is not positive definite, judged
// relative to its diagonal so that a contrast of two identical surrogates
// (a variance left over from rounding) counts as singular.
bool solveSymmetric(std::vector<double>& M, std::vector<double>& y, int m)
{
    double scale = 0.0;
    for (int i = 0; i < m; ++i) scale = std::max(scale, M[i * m + i]);
    if (!(scale > 0.0)) return false;
    for (int j = 0; j < m; ++j) {
        double d = M[j * m + j];
        for (int t = 0; t < j; ++t) d -= M[j * m + t] * M[j * m + t];
        if (!(d > 1e-12 * scale)) return false;
        d = std::sqrt(d);
        M[j * m + j] = d;
        for (int i = j + 1; i < m; ++i) {
            double s = M[i * m + j];
            for (int t = 0; t < j; ++t) s -= M[i * m + t] * M[j * m + t];
            M[i * m + j] = s / d;
        }
    }
    for (int i = 0; i < m; ++i) {
        double s = y[i];
        for (int t = 0; t < i; ++t) s -= M[i * m + t] * y[t];
        y[i] = s / M[i * m + i];
    }
    for (int i = m - 1; i >= 0; --i) {
        double s = y[i];
        for (int t = i + 1; t < m; ++t) s -= M[t * m + i] * y[t];
        y[i] = s / M[i * m + i];
    }
    return true;
}

}  // namespace

// Any full-rank contrast of the k areas gives the same value as the
// successive differences.
void JOINTTEST(RocComparison& r)
{
    const int k = static_cast<int>(r.curves.size());
    const int m = k - 1;
    r.joint.df = m;
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b)
            if (!given(r.at(a, b))) return;
    std::vector<double> M(static_cast<std::size_t>(m * m)), y(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
        y[i] = r.curves[i].area - r.curves[i + 1].area;
        for (int j = 0; j < m; ++j)
            M[i * m + j] = r.at(i, j) - r.at(i, j + 1) - r.at(i + 1, j) + r.at(i + 1, j + 1);
    }
    const std::vector<double> d = y;
    if (!solveSymmetric(M, y, m)) return;
    double chi = 0.0;
    for (int i = 0; i < m; ++i) chi += d[i] * y[i];
    r.joint.chiSquare = std::max(0.0, chi);
    r.joint.p = CHISQ(r.joint.chiSquare, m, 1.0);
}

namespace {

// The structural components of one surrogate: for each positive case the
// share of negatives below it, for each negative case the share of
// positives above it, ties one half (weights as repeated cases). `order`
// holds the case numbers sorted by the oriented value.
void components(int n, const double* x, const int* positive, const int* weight, const std::vector<int>& order,
                double totalNeg, double totalPos, double* v10, double* v01)
{
    double negBelow = 0.0, posBelow = 0.0;
    for (int start = 0; start < n;) {
        int end = start;
        double negTie = 0.0, posTie = 0.0;
        while (end < n && x[order[end]] == x[order[start]]) {
            const int c = order[end];
            (positive[c] ? posTie : negTie) += weight[c];
            ++end;
        }
        const double shareNeg = (negBelow + 0.5 * negTie) / totalNeg;
        const double sharePos = (totalPos - posBelow - posTie + 0.5 * posTie) / totalPos;
        for (int t = start; t < end; ++t) {
            const int c = order[t];
            if (positive[c])
                v10[c] = shareNeg;
            else
                v01[c] = sharePos;
        }
        negBelow += negTie;
        posBelow += posTie;
        start = end;
    }
}

}  // namespace

std::vector<double> HOLMADJUST(const std::vector<double>& p)
{
    std::vector<double> out(p.size(), MISSING_VALUE);
    std::vector<std::size_t> idx;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (given(p[i])) idx.push_back(i);
    std::stable_sort(idx.begin(), idx.end(), [&p](std::size_t a, std::size_t b) { return p[a] < p[b]; });
    const double m = static_cast<double>(idx.size());
    double running = 0.0;  // step-down: an adjusted p never falls below an earlier one
    for (std::size_t r = 0; r < idx.size(); ++r) {
        running = std::max(running, std::min(1.0, (m - static_cast<double>(r)) * p[idx[r]]));
        out[idx[r]] = running;
    }
    return out;
}

void COMPAREPAIRED(int n, int k, const double* values, const int* positive, const int* weight, int lowValuesPositive,
                   double z, RocComparison& result)
{
    result = RocComparison{};
    if (k < 2 || k > MAX_COMPARED || n < 1) return;
    double totalNeg = 0.0, totalPos = 0.0;
    for (int i = 0; i < n; ++i) (positive[i] ? totalPos : totalNeg) += weight[i];
    if (totalNeg < 2.0 || totalPos < 2.0) return;

    result.status = FIT_ESTIMATED;
    result.curves.resize(static_cast<std::size_t>(k));
    result.covariance.assign(static_cast<std::size_t>(k * k), 0.0);
    std::vector<double> v10(static_cast<std::size_t>(n) * k), v01(static_cast<std::size_t>(n) * k);
    std::vector<double> oriented(static_cast<std::size_t>(n));
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int j = 0; j < k; ++j) {
        const double* x = values + static_cast<std::size_t>(j) * n;
        for (int i = 0; i < n; ++i) oriented[i] = lowValuesPositive == 1 ? -x[i] : x[i];
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&oriented](int a, int b) { return oriented[a] < oriented[b]; });
        double* c10 = v10.data() + static_cast<std::size_t>(j) * n;
        double* c01 = v01.data() + static_cast<std::size_t>(j) * n;
        components(n, oriented.data(), positive, weight, order, totalNeg, totalPos, c10, c01);
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            if (positive[i]) sum += weight[i] * c10[i];
        ComparedCurve& c = result.curves[j];
        c.area = sum / totalPos;
        c.nNeg = static_cast<long long>(totalNeg);
        c.nPos = static_cast<long long>(totalPos);
    }
    for (int a = 0; a < k; ++a)
        for (int b = a; b < k; ++b) {
            const double* pa = v10.data() + static_cast<std::size_t>(a) * n;
            const double* pb = v10.data() + static_cast<std::size_t>(b) * n;
            const double* na = v01.data() + static_cast<std::size_t>(a) * n;
            const double* nb = v01.data() + static_cast<std::size_t>(b) * n;
            const double Aa = result.curves[a].area, Ab = result.curves[b].area;
            double s10 = 0.0, s01 = 0.0;
            for (int i = 0; i < n; ++i) {
                if (positive[i])
                    s10 += weight[i] * (pa[i] - Aa) * (pb[i] - Ab);
                else
                    s01 += weight[i] * (na[i] - Aa) * (nb[i] - Ab);
            }
            const double s = s10 / ((totalPos - 1.0) * totalPos) + s01 / ((totalNeg - 1.0) * totalNeg);
            result.covariance[a * k + b] = s;
            result.covariance[b * k + a] = s;
        }
    for (int j = 0; j < k; ++j) {
        result.curves[j].seArea = std::sqrt(std::max(0.0, result.at(j, j)));
        setLimits(result.curves[j], z);
    }
    comparePairs(result, z);
    JOINTTEST(result);
}

void COMPAREUNPAIRED(int k, const double* area, const double* seArea, const long long* nNeg, const long long* nPos,
                     double z, RocComparison& result)
{
    result = RocComparison{};
    if (k < 2 || k > MAX_COMPARED) return;
    result.status = FIT_ESTIMATED;
    result.curves.resize(static_cast<std::size_t>(k));
    result.covariance.assign(static_cast<std::size_t>(k * k), 0.0);
    bool allGiven = true;
    for (int j = 0; j < k; ++j) {
        ComparedCurve& c = result.curves[j];
        c.area = area[j];
        c.seArea = given(seArea[j]) && seArea[j] >= 0.0 ? seArea[j] : MISSING_VALUE;
        c.nNeg = nNeg[j];
        c.nPos = nPos[j];
        setLimits(c, z);
        if (!given(c.area) || !given(c.seArea)) allGiven = false;
        result.covariance[j * k + j] = given(c.seArea) ? c.seArea * c.seArea : MISSING_VALUE;
    }
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b)
            if (a != b && !(given(result.at(a, a)) && given(result.at(b, b)))) result.covariance[a * k + b] = MISSING_VALUE;
    comparePairs(result, z);
    for (ComparedPair& q : result.pairs)
        if (!given(result.curves[q.first].area) || !given(result.curves[q.second].area)) q = ComparedPair{q.first, q.second};
    result.joint.df = k - 1;
    if (!allGiven) return;
    double sw = 0.0, swa = 0.0;
    for (const ComparedCurve& c : result.curves) {
        if (!(c.seArea > 0.0)) return;  // a weight 1/0: the test is not defined
        const double w = 1.0 / (c.seArea * c.seArea);
        sw += w;
        swa += w * c.area;
    }
    const double mean = swa / sw;
    double chi = 0.0;
    for (const ComparedCurve& c : result.curves) chi += (c.area - mean) * (c.area - mean) / (c.seArea * c.seArea);
    result.joint.chiSquare = chi;
    result.joint.p = CHISQ(chi, k - 1, 1.0);
}
