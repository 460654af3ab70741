#pragma once
// The binormal ROC model fitted to ordered categories by maximum likelihood:
// Fisher scoring with the expected information (Dorfman and Alf's method for
// rating data).
//
// The model: K - 1 boundaries z(1) < ... < z(K-1) on a latent scale,
// z(0) = -inf, z(K) = +inf. A negative case's latent value is standard
// normal; a positive case's is normal with mean A/B and standard deviation
// 1/B. So a negative case falls in category k with p(k) = Phi(z(k)) -
// Phi(z(k-1)), a positive one with q(k) = Phi(B z(k) - A) - Phi(B z(k-1) - A),
// and the ROC is z(TPF) = A + B z(FPF).
//
// Indexing: category arrays run 1..K (entry 0 unused), boundary arrays
// 1..K-1 (entry 0 unused), cumulative-probability and density arrays 0..K.
// The parameters are ordered A, B, z(1), ..., z(K-1).

#include <cstddef>

#include "data/dataset_store.h"
#include "stats/fit_status.h"

// The estimates of one group. NORM puts every real at MISSING_VALUE (-1e36),
// as a new record has them, and leaves it there wherever the fit does not
// reach it; df, iterations and status start at 0.
struct BinormalFit {
    // The caller's array for the fitted boundaries z(1..K-1): at least K
    // entries, entry 0 unused. NORM writes through it and never frees it.
    // When it is nullptr, NORM works on storage of its own and the
    // boundaries are not returned.
    double* boundaries = nullptr;
    double a = MISSING_VALUE;             // A = [Mean(Pos) - Mean(Neg)] / StdDev(Pos)
    double seA = MISSING_VALUE;
    double b = MISSING_VALUE;             // B = StdDev(Neg) / StdDev(Pos)
    double seB = MISSING_VALUE;
    double covAB = MISSING_VALUE;
    double area = MISSING_VALUE;          // Az, the area under the binormal ROC
    double seArea = MISSING_VALUE;
    double dArea = MISSING_VALUE;         // D(Area) = sqrt(2) A / sqrt(1 + B^2)
    double seDArea = MISSING_VALUE;
    double dPrime = MISSING_VALUE;        // A / B
    double seDPrime = MISSING_VALUE;
    double logLikelihood = MISSING_VALUE; // without the multinomial constant
    double chiSquare = MISSING_VALUE;     // Pearson goodness of fit
    double pChiSquare = MISSING_VALUE;
    int df = 0;
    int iterations = 0;                   // scoring steps that did not meet the convergence test
    FitStatus status = FIT_ESTIMATED;
};

// The fit for one group.
// Inputs (read only, owned by the caller): X, Y and nNeg, nPos indexed 1..K as
// GETDATAPOINTS and CLASSIFY leave them; totals NNeg, NPos; the iteration
// limit and the convergence tolerance (the settings MAX_ITERATIONS and
// TOLERANCE, passed by the caller).
// Promises:
//   K < 2, NNeg < 1 or NPos < 1: status FIT_NOT_ESTIMABLE, every real missing.
//   Work storage not obtained: status FIT_STORAGE_FAILED, every real missing.
//   K = 2: no iteration. boundaries(1), b = 1, dPrime = dArea, seDPrime =
//     seDArea, area, seArea are set; a, seA, seB, covAB, logLikelihood,
//     chiSquare, pChiSquare stay missing; df and iterations 0; status 0.
//   K >= 3: the initial line's slope exactly 0 or 1e35: status
//     FIT_NOT_ESTIMABLE with a and b at the line's values. An information
//     matrix that is not positive definite at any evaluation: status
//     FIT_SINGULAR, a, b and the boundaries hold the estimates of the last
//     step. No convergence within maxIterations + 1 steps: status
//     FIT_NO_CONVERGENCE, likewise. Otherwise every field is set, the
//     covariances at the final estimates, and status is 0.
// The categories are expected to hold cases of both states each (as the
// merging of CLASSIFY for this model guarantees), so that every X(k), Y(k)
// with k >= 2 lies strictly between 0 and 1.
void NORM(const double* X, const double* Y, const int* nNeg, const int* nPos, int NNeg, int NPos, int K,
          int maxIterations, double tolerance, BinormalFit& fit);

// How NORM obtains its work storage; returns nullptr on failure. The default
// is std::malloc; storage is given back with std::free. Tests replace it to
// exercise status FIT_STORAGE_FAILED.
using FitStorageAllocator = void* (*)(std::size_t bytes);
void setFitStorageAllocator(FitStorageAllocator allocator);  // nullptr restores the default

// The major-axis (orthogonal) regression line through the points
// (x(i), y(i)), i = 1..n. |Sxy| <= 1e-15 gives slope 1e35 (a vertical line)
// or 0; otherwise the slope is clamped to -1e35..1e35. The intercept is
// -1e35 for a vertical line.
void LSQR(const double* x, const double* y, int n, double& intercept, double& slope);

// Inverts in place a symmetric positive-definite matrix of order n stored
// column by column with leading dimension L: element (i, j), 1-based, is
// matrix[(i - 1) + (j - 1) * L]. Only the upper triangle is read; both
// triangles of the inverse are written. Returns 0 on success, 1 when n > L,
// n < 1 or a Cholesky pivot is not positive (the matrix is then left partly
// reduced).
int SINVS(double* matrix, int L, int n);

// Views into NORM's work storage.
//
// The expected information of (A, B, z(1..K-1)) is kept by its structure:
// each boundary enters only the probabilities of the two categories beside
// it, so the boundaries' block is tridiagonal, and only A and B meet every
// boundary. NEWEST solves the scoring step through that structure in O(K).
struct BinormalWork {
    double* F;     // [0..K] Phi(z(k)), F(0) = 0, F(K) = 1
    double* f;     // [0..K] phi(z(k)), 0 at both ends
    double* G;     // [0..K] Phi(B z(k) - A)
    double* g;     // [0..K] phi(B z(k) - A)
    double* gradZ; // [1..K-1] first the transformed true-positive fractions, then dL/dz(j)
    double* iAZ;   // [1..K-1] information of A with z(j)
    double* iBZ;   // [1..K-1] of B with z(j)
    double* iZZ;   // [1..K-1] of z(j) with itself
    double* iZZ1;  // [1..K-2] of z(j) with z(j + 1)
    double iAA = 0.0, iAB = 0.0, iBB = 0.0;
    double gradA = 0.0;
    double gradB = 0.0;
    // After NEWEST: the covariance of A and B (the top left of the inverse).
    double vAA = 0.0, vAB = 0.0, vBB = 0.0;
};

// At (A, B, z(1..K-1)): the cumulative probabilities and densities, the
// gradient of the log-likelihood (gradA, gradB, gradZ) and the expected
// information into `work`.
void GETSCORE(const int* nNeg, const int* nPos, int NNeg, int NPos, int K, double A, double B, const double* z,
              BinormalWork& work);

// The information of `work` as a whole (K + 1) x (K + 1) matrix, column by
// column, in the order A, B, z(1..K-1): what the generic inversion takes.
void FULLINFO(const BinormalWork& work, int K, double* matrix);

// One scoring step: GETSCORE, then the covariance of A and B at (A, B, z)
// into work.vAA, vAB, vBB (the information is factorised in place). When
// converged is true on entry that is all. Otherwise A, B and z move by
// I^-1 grad L and converged becomes true when |dA| + |dB| + |dz(K-1)| <
// tolerance. Returns 0, or 1 when the information is not positive definite
// (nothing is moved then): the Cholesky factorisation taken with the
// boundaries first meets a pivot that is not positive, which happens exactly
// when it does in the order A, B, z (positive definiteness does not depend
// on the order).
int NEWEST(const int* nNeg, const int* nPos, int NNeg, int NPos, int K, double tolerance, double& A, double& B,
           double* z, BinormalWork& work, bool& converged);

// How NEWEST solves the scoring step: through the structure (the default),
// or by the generic inversion of the whole matrix (SINVS), which tests use
// to show that the two give the same fit.
enum class FitSolver { Structured, Generic };
void setFitSolver(FitSolver solver);

// The log-likelihood sum nNeg(k) ln p(k) + sum nPos(k) ln q(k) from the
// cumulative probabilities F, G (0..K); a term whose probability is below
// 1e-15 is left out.
double LOGLIK(const double* F, const double* G, const int* nNeg, const int* nPos, int K);

// Pearson's chi-square over the 2K cells, leaving out both cells of a
// category whose p(k) or q(k) is below 1e-15; df = K - 3 (0 when K < 3);
// pChiSquare = CHISQ(chiSquare, df, 1) when df > 0, else 1. NNeg <= 0 or
// NPos <= 0 gives chiSquare 0, df 0, pChiSquare 1.
void PEARCHI(const double* F, const double* G, const int* nNeg, const int* nPos, int K, int NNeg, int NPos,
             double& chiSquare, int& df, double& pChiSquare);
