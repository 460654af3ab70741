// Binormal fit: D. D. Dorfman, E. Alf, Maximum-likelihood estimation of
// parameters of signal-detection theory and determination of confidence
// intervals - rating-method data, Journal of Mathematical Psychology 6 (1969)
// 487-496. Fisher scoring with the expected information; the standard errors
// of the derived indices by the delta method.

#include "stats/binormal_fit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/dataset_store.h"
#include "stats/distribution.h"

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double SQRT_2 = 1.4142135623730951;

void* allocateStorage(std::size_t bytes) { return std::malloc(bytes); }

FitStorageAllocator storageAllocator = &allocateStorage;
FitSolver fitSolver = FitSolver::Structured;

void clearFit(BinormalFit& fit)
{
    fit.a = fit.seA = fit.b = fit.seB = fit.covAB = MISSING_VALUE;
    fit.area = fit.seArea = fit.dArea = fit.seDArea = fit.dPrime = fit.seDPrime = MISSING_VALUE;
    fit.logLikelihood = fit.chiSquare = fit.pChiSquare = MISSING_VALUE;
    fit.df = 0;
    fit.iterations = 0;
    fit.status = FIT_ESTIMATED;
}

// With two categories there is a single point; the slope is taken as 1 and
// the separation read off directly.
void fitTwoCategories(const double* X, const double* Y, int NNeg, int NPos, double x1, double y1, BinormalFit& fit)
{
    fit.b = 1.0;
    fit.dPrime = x1 - y1;
    fit.dArea = fit.dPrime;
    // Var(Phi^-1(P)) = P (1 - P) / (N phi(Phi^-1(P))^2) for each fraction.
    fit.seDPrime = std::sqrt(TWO_PI * std::exp(x1 * x1) * X[2] * (1.0 - X[2]) / NNeg +
                             TWO_PI * std::exp(y1 * y1) * Y[2] * (1.0 - Y[2]) / NPos);
    fit.seDArea = fit.seDPrime;
    const double t = fit.dArea / SQRT_2;
    double density;
    CUMNOR(t, fit.area, density);
    const double d2 = fit.dArea * fit.dArea;
    fit.seArea = std::sqrt(0.0099 * std::exp(-t * t) * ((d2 + 8.0) / NNeg + (5.0 * d2 + 8.0) / NPos));
}

// The indices and their standard errors from the covariance of A and B.
void deriveIndices(double A, double B, const BinormalWork& work, BinormalFit& fit)
{
    const double vAA = work.vAA;
    const double vAB = work.vAB;
    const double vBB = work.vBB;
    fit.seA = std::sqrt(vAA);
    fit.seB = std::sqrt(vBB);
    fit.covAB = vAB;

    fit.dPrime = A / B;
    const double b2 = B * B;
    fit.seDPrime = std::sqrt(vAA / b2 + A * A * vBB / (b2 * b2) - 2.0 * A * vAB / (b2 * B));

    const double s = 1.0 + b2;
    const double t = A / std::sqrt(s);
    fit.dArea = SQRT_2 * t;
    double density;
    CUMNOR(t, fit.area, density);
    const double w = vAA / s + A * A * b2 * vBB / (s * s * s) - 2.0 * A * B * vAB / (s * s);
    fit.seDArea = std::sqrt(2.0 * w);
    fit.seArea = std::sqrt(density * density * w);
}

}  // namespace

void setFitStorageAllocator(FitStorageAllocator allocator)
{
    storageAllocator = allocator ? allocator : &allocateStorage;
}

void LSQR(const double* x, const double* y, int n, double& intercept, double& slope)
{
    double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int i = 1; i <= n; ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        syy += y[i] * y[i];
        sxy += x[i] * y[i];
    }
    sxx -= sx * sx / n;
    syy -= sy * sy / n;
    sxy -= sx * sy / n;

    if (std::fabs(sxy) <= 1e-15) {
        // Uncorrelated points: the major axis is the direction of the larger
        // spread, vertical or horizontal.
        slope = (syy - sxx > syy * 1e-15) ? 1e35 : 0.0;
    } else {
        const double diff = syy - sxx;
        slope = (diff + std::sqrt(diff * diff + 4.0 * sxy * sxy)) / (2.0 * sxy);
        if (slope > 1e35) slope = 1e35;
        if (slope < -1e35) slope = -1e35;
    }
    intercept = slope < 1e35 ? (sy - slope * sx) / n : -1e35;
}

int SINVS(double* a, int L, int n)
{
    if (n > L || n < 1) return 1;
    // Element (i, j), 0-based here, is a[i + j L]; column j of the upper
    // triangle is contiguous, so every inner loop below runs down a column.
    auto col = [a, L](int j) { return a + static_cast<std::ptrdiff_t>(j) * L; };

    for (int j = 0; j < n; ++j)
        for (int i = j + 1; i < n; ++i) col(j)[i] = 0.0;

    // Cholesky factor A = U'U, U upper triangular, row by row: u(i, j) =
    // (a(i, j) - sum_k<i u(k, i) u(k, j)) / u(i, i), the pivot being the
    // diagonal after the same reduction.
    for (int j = 0; j < n; ++j) {
        double* cj = col(j);
        for (int i = 0; i < j; ++i) {
            const double* ci = col(i);
            double s = cj[i];
            for (int k = 0; k < i; ++k) s -= ci[k] * cj[k];
            cj[i] = s / ci[i];
        }
        double pivot = cj[j];
        for (int k = 0; k < j; ++k) pivot -= cj[k] * cj[k];
        // Not positive (a NaN included): the matrix is not positive definite.
        if (!(pivot > 0.0)) return 1;
        cj[j] = std::sqrt(pivot);
    }

    // T = U^-1, column j from U t = e(j) by back substitution. Columns are
    // done from the last, so those still needed are still U.
    for (int j = n - 1; j >= 0; --j) {
        double* cj = col(j);
        const double tjj = 1.0 / cj[j];
        cj[j] = tjj;
        for (int i = 0; i < j; ++i) cj[i] *= -tjj;
        for (int k = j - 1; k >= 0; --k) {
            const double* ck = col(k);
            const double tk = cj[k] / ck[k];
            cj[k] = tk;
            for (int i = 0; i < k; ++i) cj[i] -= tk * ck[i];
        }
    }

    // A^-1 = T T', column l of its upper triangle from columns l.. of T; the
    // column overwritten is never needed again.
    for (int l = 0; l < n; ++l) {
        double* cl = col(l);
        const double tll = cl[l];
        for (int i = 0; i <= l; ++i) cl[i] *= tll;
        for (int k = l + 1; k < n; ++k) {
            const double* ck = col(k);
            const double tlk = ck[l];
            for (int i = 0; i <= l; ++i) cl[i] += tlk * ck[i];
        }
    }
    for (int j = 0; j < n; ++j)
        for (int i = j + 1; i < n; ++i) col(j)[i] = col(i)[j];
    return 0;
}

void GETSCORE(const int* nNeg, const int* nPos, int NNeg, int NPos, int K, double A, double B, const double* z,
              BinormalWork& w)
{
    double* F = w.F;
    double* f = w.f;
    double* G = w.G;
    double* g = w.g;
    F[0] = G[0] = 0.0;
    F[K] = G[K] = 1.0;
    f[0] = f[K] = g[0] = g[K] = 0.0;
    for (int j = 1; j < K; ++j) {
        CUMNOR(z[j], F[j], f[j]);
        CUMNOR(B * z[j] - A, G[j], g[j]);
    }

    // Per category k: u = nNeg/p, v = nPos/q and the derivatives of q by A
    // and B; g(j) z(j) is 0 at both ends, where g is 0 and z infinite.
    auto gz = [&](int j) { return (j == 0 || j == K) ? 0.0 : g[j] * z[j]; };
    auto p = [&](int k) { return F[k] - F[k - 1]; };
    auto q = [&](int k) { return G[k] - G[k - 1]; };

    const double totalNeg = NNeg;
    const double totalPos = NPos;
    double gradA = 0.0, gradB = 0.0;
    double iAA = 0.0, iAB = 0.0, iBB = 0.0;

    // Category 1, then each boundary j with the category above it, j + 1.
    double pk = p(1), qk = q(1);
    double uk = nNeg[1] / pk, vk = nPos[1] / qk;
    double dqA = -(g[1] - g[0]), dqB = gz(1) - gz(0);
    iAA += totalPos * dqA * dqA / qk;
    iAB += totalPos * dqA * dqB / qk;
    iBB += totalPos * dqB * dqB / qk;
    for (int j = 1; j < K; ++j) {
        const double pn = p(j + 1), qn = q(j + 1);
        const double un = nNeg[j + 1] / pn, vn = nPos[j + 1] / qn;
        const double dqAn = -(g[j + 1] - g[j]), dqBn = gz(j + 1) - gz(j);

        gradA += g[j] * (vn - vk);
        gradB += g[j] * z[j] * (vk - vn);
        w.gradZ[j] = f[j] * (uk - un) + B * g[j] * (vk - vn);

        iAA += totalPos * dqAn * dqAn / qn;
        iAB += totalPos * dqAn * dqBn / qn;
        iBB += totalPos * dqBn * dqBn / qn;

        // z(j) enters q(j) with B g(j) and q(j + 1) with -B g(j), and p(j),
        // p(j + 1) with f(j), -f(j): the boundary block is tridiagonal.
        const double bg = B * g[j];
        w.iAZ[j] = totalPos * bg * (dqA / qk - dqAn / qn);
        w.iBZ[j] = totalPos * bg * (dqB / qk - dqBn / qn);
        w.iZZ[j] = totalNeg * f[j] * f[j] * (1.0 / pk + 1.0 / pn) + totalPos * bg * bg * (1.0 / qk + 1.0 / qn);
        if (j + 1 < K) w.iZZ1[j] = -totalNeg * f[j] * f[j + 1] / pn - totalPos * bg * B * g[j + 1] / qn;

        pk = pn;
        qk = qn;
        uk = un;
        vk = vn;
        dqA = dqAn;
        dqB = dqBn;
    }
    w.iAA = iAA;
    w.iAB = iAB;
    w.iBB = iBB;
    w.gradA = gradA;
    w.gradB = gradB;
}

void FULLINFO(const BinormalWork& w, int K, double* matrix)
{
    const int L = K + 1;
    std::memset(matrix, 0, sizeof(double) * static_cast<std::size_t>(L) * L);
    auto at = [matrix, L](int r, int c) -> double& { return matrix[r + static_cast<std::ptrdiff_t>(c) * L]; };
    at(0, 0) = w.iAA;
    at(0, 1) = at(1, 0) = w.iAB;
    at(1, 1) = w.iBB;
    for (int j = 1; j < K; ++j) {
        const int r = j + 1;
        at(0, r) = at(r, 0) = w.iAZ[j];
        at(1, r) = at(r, 1) = w.iBZ[j];
        at(r, r) = w.iZZ[j];
        if (j + 1 < K) at(r, r + 1) = at(r + 1, r) = w.iZZ1[j];
    }
}

void setFitSolver(FitSolver solver) { fitSolver = solver; }

namespace {

// The covariance of A and B and, unless only that is wanted, the step
// I^-1 grad into (dA, dB, gradZ), by the generic inversion of the whole
// matrix. Returns SINVS's status.
int genericStep(BinormalWork& w, int K, bool covarianceOnly, double& dA, double& dB)
{
    const int L = K + 1;
    std::vector<double> V(static_cast<std::size_t>(L) * L);
    FULLINFO(w, K, V.data());
    if (SINVS(V.data(), L, L) != 0) return 1;
    w.vAA = V[0];
    w.vAB = V[1];
    w.vBB = V[1 + static_cast<std::size_t>(L)];
    if (covarianceOnly) return 0;
    // delta = V grad, V symmetric: entry i is column i of V times grad.
    std::vector<double> delta(static_cast<std::size_t>(L));
    for (int i = 0; i < L; ++i) {
        const double* v = V.data() + static_cast<std::ptrdiff_t>(i) * L;
        double sum = v[0] * w.gradA + v[1] * w.gradB;
        for (int j = 1; j < K; ++j) sum += v[j + 1] * w.gradZ[j];
        delta[static_cast<std::size_t>(i)] = sum;
    }
    dA = delta[0];
    dB = delta[1];
    for (int j = 1; j < K; ++j) w.gradZ[j] = delta[static_cast<std::size_t>(j) + 1];
    return 0;
}

// The same through the structure, in O(K): the Cholesky factor L L' of the
// information taken in the order z(1..K-1), A, B has no fill outside the
// band and the last two rows. The factor overwrites the information (iZZ
// the diagonal, iZZ1 the band below it, iAZ and iBZ the last two rows), the
// solution overwrites gradZ. The covariance of A and B is the inverse of the
// Schur complement S = [l(A,A) 0; l(B,A) l(B,B)] times its transpose.
int structuredStep(BinormalWork& w, int K, bool covarianceOnly, double& dA, double& dB)
{
    const int m = K - 1;
    double* d = w.iZZ;
    double* e = w.iZZ1;
    double* la = w.iAZ;
    double* lb = w.iBZ;
    double sAA = w.iAA, sAB = w.iAB, sBB = w.iBB;
    for (int j = 1; j <= m; ++j) {
        double pivot = d[j];
        if (j > 1) {
            e[j - 1] /= d[j - 1];  // l(j, j - 1)
            pivot -= e[j - 1] * e[j - 1];
        }
        // Not positive (a NaN included): the matrix is not positive definite.
        if (!(pivot > 0.0)) return 1;
        d[j] = std::sqrt(pivot);
        if (j > 1) {
            la[j] -= la[j - 1] * e[j - 1];
            lb[j] -= lb[j - 1] * e[j - 1];
        }
        la[j] /= d[j];
        lb[j] /= d[j];
        sAA -= la[j] * la[j];
        sAB -= la[j] * lb[j];
        sBB -= lb[j] * lb[j];
    }
    if (!(sAA > 0.0)) return 1;
    const double lAA = std::sqrt(sAA);
    const double lBA = sAB / lAA;
    const double pivotB = sBB - lBA * lBA;
    if (!(pivotB > 0.0)) return 1;
    const double lBB = std::sqrt(pivotB);
    // S^-1 from the factor: det S = (l(A,A) l(B,B))^2.
    const double det = (lAA * lBB) * (lAA * lBB);
    w.vAA = sBB / det;
    w.vAB = -sAB / det;
    w.vBB = sAA / det;
    if (covarianceOnly) return 0;

    // L y = grad, then L' delta = y.
    double* y = w.gradZ;
    double sumA = w.gradA, sumB = w.gradB;
    for (int j = 1; j <= m; ++j) {
        if (j > 1) y[j] -= e[j - 1] * y[j - 1];
        y[j] /= d[j];
        sumA -= la[j] * y[j];
        sumB -= lb[j] * y[j];
    }
    const double yA = sumA / lAA;
    const double yB = (sumB - lBA * yA) / lBB;
    dB = yB / lBB;
    dA = (yA - lBA * dB) / lAA;
    for (int j = m; j >= 1; --j) {
        double t = y[j] - la[j] * dA - lb[j] * dB;
        if (j < m) t -= e[j] * y[j + 1];
        y[j] = t / d[j];
    }
    return 0;
}

}  // namespace

int NEWEST(const int* nNeg, const int* nPos, int NNeg, int NPos, int K, double tolerance, double& A, double& B,
           double* z, BinormalWork& w, bool& converged)
{
    GETSCORE(nNeg, nPos, NNeg, NPos, K, A, B, z, w);
    double dA = 0.0, dB = 0.0;
    const int singular = fitSolver == FitSolver::Generic ? genericStep(w, K, converged, dA, dB)
                                                         : structuredStep(w, K, converged, dA, dB);
    if (singular != 0) return 1;
    if (converged) return 0;
    double dLast = 0.0;
    for (int j = 1; j < K; ++j) {
        const double d = w.gradZ[j];
        z[j] += d;
        dLast = d;
    }
    A += dA;
    B += dB;
    // Only the last boundary enters the test.
    if (std::fabs(dA) + std::fabs(dB) + std::fabs(dLast) < tolerance) converged = true;
    return 0;
}

double LOGLIK(const double* F, const double* G, const int* nNeg, const int* nPos, int K)
{
    double sum = 0.0;
    for (int k = 1; k <= K; ++k) {
        const double p = F[k] - F[k - 1];
        const double q = G[k] - G[k - 1];
        if (p >= 1e-15) sum += nNeg[k] * std::log(p);
        if (q >= 1e-15) sum += nPos[k] * std::log(q);
    }
    return sum;
}

void PEARCHI(const double* F, const double* G, const int* nNeg, const int* nPos, int K, int NNeg, int NPos,
             double& chiSquare, int& df, double& pChiSquare)
{
    chiSquare = 0.0;
    pChiSquare = 1.0;
    df = 0;
    if (NNeg <= 0 || NPos <= 0) return;
    const double totalNeg = NNeg;
    const double totalPos = NPos;
    for (int k = 1; k <= K; ++k) {
        const double p = F[k] - F[k - 1];
        const double q = G[k] - G[k - 1];
        if (p < 1e-15 || q < 1e-15) continue;
        const double dn = nNeg[k] / totalNeg - p;
        const double dp = nPos[k] / totalPos - q;
        chiSquare += totalNeg * dn * dn / p + totalPos * dp * dp / q;
    }
    // 2K cells, less the 2 fixed totals, less the K + 1 parameters.
    df = K < 3 ? 0 : K - 3;
    if (df > 0) pChiSquare = CHISQ(chiSquare, df, 1.0);
}

void NORM(const double* X, const double* Y, const int* nNeg, const int* nPos, int NNeg, int NPos, int K,
          int maxIterations, double tolerance, BinormalFit& fit)
{
    clearFit(fit);
    if (K < 2 || NNeg < 1 || NPos < 1) {
        fit.status = FIT_NOT_ESTIMABLE;
        return;
    }

    // One block of K + 1 doubles each: F, f, G, g, the gradient of the
    // boundaries, the four parts of the information, and the boundaries when
    // the caller gave no array for them.
    const std::size_t L = static_cast<std::size_t>(K) + 1;
    const std::size_t doubles = 9 * L + (fit.boundaries ? 0 : L);
    double* block = static_cast<double*>(storageAllocator(doubles * sizeof(double)));
    if (!block) {
        fit.status = FIT_STORAGE_FAILED;
        return;
    }
    BinormalWork w;
    w.F = block;
    w.f = w.F + L;
    w.G = w.f + L;
    w.g = w.G + L;
    w.gradZ = w.g + L;
    w.iAZ = w.gradZ + L;
    w.iBZ = w.iAZ + L;
    w.iZZ = w.iBZ + L;
    w.iZZ1 = w.iZZ + L;
    double* z = fit.boundaries ? fit.boundaries : w.iZZ1 + L;

    // The points (-z(FPF), -z(TPF)) at each cut-off between categories.
    double* y = w.gradZ;
    for (int k = 1; k < K; ++k) {
        z[k] = -INVNOR(X[k + 1]);
        y[k] = -INVNOR(Y[k + 1]);
    }

    if (K == 2) {
        fitTwoCategories(X, Y, NNeg, NPos, z[1], y[1], fit);
        std::free(block);
        return;
    }

    // Start from the major-axis line y = B x - A through the points, each
    // boundary at the foot of its point's perpendicular.
    double intercept, slope;
    LSQR(z, y, K - 1, intercept, slope);
    double A = -intercept;
    double B = slope;
    fit.a = A;
    fit.b = B;
    if (B == 0.0 || B == 1e35) {
        fit.status = FIT_NOT_ESTIMABLE;
        std::free(block);
        return;
    }
    for (int k = 1; k < K; ++k) z[k] = (z[k] / B + y[k] + A) / (1.0 / B + B);

    fit.iterations = 0;
    bool converged = maxIterations <= 0;
    for (;;) {
        // After the step that met the test, one more evaluation and inversion
        // at the new estimates gives their covariance; no step follows it.
        const bool last = converged;
        const int singular = NEWEST(nNeg, nPos, NNeg, NPos, K, tolerance, A, B, z, w, converged);
        fit.a = A;
        fit.b = B;
        if (singular) {
            fit.status = FIT_SINGULAR;
            std::free(block);
            return;
        }
        if (last) break;
        if (!converged) {
            if (fit.iterations == maxIterations) {
                fit.status = FIT_NO_CONVERGENCE;
                std::free(block);
                return;
            }
            ++fit.iterations;
        }
    }

    deriveIndices(A, B, w, fit);
    fit.logLikelihood = LOGLIK(w.F, w.G, nNeg, nPos, K);
    PEARCHI(w.F, w.G, nNeg, nPos, K, NNeg, NPos, fit.chiSquare, fit.df, fit.pChiSquare);
    fit.status = FIT_ESTIMATED;
    std::free(block);
}
