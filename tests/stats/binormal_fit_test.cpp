// The binormal fit: the stated example to the digits given, every status,
// and independent checks of the optimum: a central-difference gradient of
// the log-likelihood, the information rebuilt from numerical derivatives of
// the cell probabilities, its inverse, and estimates from simulated data.

#include "stats/binormal_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "data/dataset_store.h"
#include "category_table.h"
#include "stats/distribution.h"

namespace {

struct Fit {
    std::vector<double> boundaries;
    BinormalFit fit;
};

Fit norm(const CategoryTable& t, int maxIterations = 50, double tolerance = 0.001)
{
    Fit r;
    r.boundaries.assign(t.K + 1, -9.0);
    r.fit.boundaries = r.boundaries.data();
    NORM(t.X.data(), t.Y.data(), t.neg.data(), t.pos.data(), t.NNeg, t.NPos, t.K, maxIterations, tolerance, r.fit);
    return r;
}

void expectDerivedMissing(const BinormalFit& f, const char* what)
{
    for (double v : {f.seA, f.seB, f.covAB, f.area, f.seArea, f.dArea, f.seDArea, f.dPrime, f.seDPrime,
                     f.logLikelihood, f.chiSquare, f.pChiSquare})
        EXPECT_EQ(v, MISSING_VALUE) << what;
}

// Storage of the shape GETSCORE writes into, owned by the test; info is the
// whole information matrix once score() has run.
struct Work {
    std::vector<double> F, f, G, g, gradZ, iAZ, iBZ, iZZ, iZZ1, info;
    BinormalWork w;
    explicit Work(int K)
        : F(K + 1), f(K + 1), G(K + 1), g(K + 1), gradZ(K + 1), iAZ(K + 1), iBZ(K + 1), iZZ(K + 1), iZZ1(K + 1),
          info((K + 1) * (K + 1))
    {
        w.F = F.data();
        w.f = f.data();
        w.G = G.data();
        w.g = g.data();
        w.gradZ = gradZ.data();
        w.iAZ = iAZ.data();
        w.iBZ = iBZ.data();
        w.iZZ = iZZ.data();
        w.iZZ1 = iZZ1.data();
    }
};

// theta = (A, B, z(1..K-1)), as the information matrix orders them.
std::vector<double> thetaOf(const Fit& r, int K)
{
    std::vector<double> theta{r.fit.a, r.fit.b};
    for (int j = 1; j < K; ++j) theta.push_back(r.boundaries[j]);
    return theta;
}

void score(const CategoryTable& t, const std::vector<double>& theta, Work& work)
{
    std::vector<double> z{0.0};
    z.insert(z.end(), theta.begin() + 2, theta.end());
    GETSCORE(t.neg.data(), t.pos.data(), t.NNeg, t.NPos, t.K, theta[0], theta[1], z.data(), work.w);
    FULLINFO(work.w, t.K, work.info.data());
}

double logLikelihood(const CategoryTable& t, const std::vector<double>& theta)
{
    Work work(t.K);
    score(t, theta, work);
    return LOGLIK(work.F.data(), work.G.data(), t.neg.data(), t.pos.data(), t.K);
}

std::vector<double> gradientOf(const Work& work, int K)
{
    std::vector<double> g{work.w.gradA, work.w.gradB};
    for (int j = 1; j < K; ++j) g.push_back(work.gradZ[j]);
    return g;
}

// Expected information from central differences of p(k) and q(k).
std::vector<std::vector<double>> numericInformation(const CategoryTable& t, const std::vector<double>& theta)
{
    const int n = t.K + 1;
    const double h = 1e-6;
    std::vector<std::vector<double>> dp(n, std::vector<double>(t.K + 1)), dq = dp;
    for (int i = 0; i < n; ++i) {
        std::vector<double> up = theta, down = theta;
        up[i] += h;
        down[i] -= h;
        Work wu(t.K), wd(t.K);
        score(t, up, wu);
        score(t, down, wd);
        for (int k = 1; k <= t.K; ++k) {
            dp[i][k] = ((wu.F[k] - wu.F[k - 1]) - (wd.F[k] - wd.F[k - 1])) / (2 * h);
            dq[i][k] = ((wu.G[k] - wu.G[k - 1]) - (wd.G[k] - wd.G[k - 1])) / (2 * h);
        }
    }
    Work w0(t.K);
    score(t, theta, w0);
    std::vector<std::vector<double>> I(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 1; k <= t.K; ++k) {
                const double p = w0.F[k] - w0.F[k - 1], q = w0.G[k] - w0.G[k - 1];
                I[i][j] += t.NNeg * dp[i][k] * dp[j][k] / p + t.NPos * dq[i][k] * dq[j][k] / q;
            }
    return I;
}

// Gauss-Jordan with partial pivoting.
std::vector<std::vector<double>> inverse(std::vector<std::vector<double>> a)
{
    const int n = static_cast<int>(a.size());
    std::vector<std::vector<double>> inv(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i) inv[i][i] = 1.0;
    for (int c = 0; c < n; ++c) {
        int piv = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
        std::swap(a[c], a[piv]);
        std::swap(inv[c], inv[piv]);
        const double d = a[c][c];
        for (int j = 0; j < n; ++j) {
            a[c][j] /= d;
            inv[c][j] /= d;
        }
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            const double m = a[r][c];
            for (int j = 0; j < n; ++j) {
                a[r][j] -= m * a[c][j];
                inv[r][j] -= m * inv[c][j];
            }
        }
    }
    return inv;
}

const CategoryTable& fiveCategories()
{
    static const CategoryTable t({33, 6, 6, 11, 2}, {3, 2, 2, 11, 33});
    return t;
}

// Cases drawn from the binormal model itself and cut into categories.
CategoryTable simulated(double A, double B, const std::vector<double>& cuts, int nNeg, int nPos, unsigned seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    const int K = static_cast<int>(cuts.size()) + 1;
    std::vector<int> neg(K, 0), pos(K, 0);
    auto category = [&](double v) {
        int k = 0;
        while (k < K - 1 && v > cuts[k]) ++k;
        return k;
    };
    for (int i = 0; i < nNeg; ++i) ++neg[category(normal(rng))];
    for (int i = 0; i < nPos; ++i) ++pos[category((normal(rng) + A) / B)];
    return CategoryTable(neg, pos);
}

}  // namespace

TEST(Norm, FiveCategoryExample)
{
    const Fit r = norm(fiveCategories());
    const BinormalFit& f = r.fit;
    EXPECT_EQ(f.status, FIT_ESTIMATED);
    EXPECT_NEAR(f.a, 1.6568, 5e-5);
    EXPECT_NEAR(f.seA, 0.3121, 5e-5);
    EXPECT_NEAR(f.b, 0.7130, 5e-5);
    EXPECT_NEAR(f.seB, 0.2162, 5e-5);
    EXPECT_NEAR(f.area, 0.9113, 5e-5);
    EXPECT_NEAR(f.seArea, 0.0296, 5e-5);
    EXPECT_NEAR(f.dArea, 1.9078, 5e-5);
    EXPECT_NEAR(f.dPrime, 2.3237, 5e-5);
    EXPECT_NEAR(f.logLikelihood, -123.649, 5e-4);
    EXPECT_NEAR(f.chiSquare, 0.209, 5e-4);
    EXPECT_EQ(f.df, 2);
    EXPECT_NEAR(f.pChiSquare, 0.90, 5e-3);
    // From the major-axis start the first step moves |dA| + |dB| + |dz(4)| by
    // about 0.034, the second by about 0.0002: one step missed the test.
    EXPECT_EQ(f.iterations, 1);
    for (int j = 2; j < 5; ++j) EXPECT_LT(r.boundaries[j - 1], r.boundaries[j]);
}

// The indices' standard errors are the delta method on the covariance of A
// and B: checked with numerical derivatives of each index.
TEST(Norm, DerivedIndicesFollowTheCovariance)
{
    const BinormalFit f = norm(fiveCategories()).fit;
    auto se = [&](auto index) {
        const double h = 1e-6;
        const double dA = (index(f.a + h, f.b) - index(f.a - h, f.b)) / (2 * h);
        const double dB = (index(f.a, f.b + h) - index(f.a, f.b - h)) / (2 * h);
        return std::sqrt(dA * dA * f.seA * f.seA + dB * dB * f.seB * f.seB + 2 * dA * dB * f.covAB);
    };
    auto dPrime = [](double a, double b) { return a / b; };
    auto dArea = [](double a, double b) { return std::sqrt(2.0) * a / std::sqrt(1 + b * b); };
    auto area = [](double a, double b) { return 0.5 * std::erfc(-a / std::sqrt(1 + b * b) / std::sqrt(2.0)); };
    EXPECT_NEAR(f.dPrime, dPrime(f.a, f.b), 1e-12);
    EXPECT_NEAR(f.dArea, dArea(f.a, f.b), 1e-12);
    EXPECT_NEAR(f.area, area(f.a, f.b), 1e-12);
    EXPECT_NEAR(f.seDPrime, se(dPrime), 1e-7);
    EXPECT_NEAR(f.seDArea, se(dArea), 1e-7);
    EXPECT_NEAR(f.seArea, se(area), 1e-7);
}

TEST(Norm, EstimatesAreAtTheMaximum)
{
    struct Case {
        const char* what;
        CategoryTable table;
    } cases[] = {
        {"five categories", fiveCategories()},
        {"simulated, ten categories", simulated(1.2, 0.8, {-1.5, -1, -0.5, 0, 0.4, 0.8, 1.2, 1.7, 2.3}, 400, 300, 5)},
    };
    for (const Case& c : cases) {
        const CategoryTable& t = c.table;
        const Fit r = norm(t, 50, 1e-9);
        ASSERT_EQ(r.fit.status, FIT_ESTIMATED) << c.what;
        const std::vector<double> theta = thetaOf(r, t.K);
        Work work(t.K);
        score(t, theta, work);
        const std::vector<double> grad = gradientOf(work, t.K);
        const double h = 1e-5;
        for (std::size_t i = 0; i < theta.size(); ++i) {
            // The score standardised by its spread is at zero.
            EXPECT_LT(std::fabs(grad[i]) / std::sqrt(work.info[i * (t.K + 2)]), 1e-8) << c.what << ", " << i;
            std::vector<double> up = theta, down = theta;
            up[i] += h;
            down[i] -= h;
            EXPECT_NEAR((logLikelihood(t, up) - logLikelihood(t, down)) / (2 * h), grad[i], 1e-5) << c.what;
        }
        // NORM's log-likelihood is LOGLIK at its estimates.
        EXPECT_NEAR(r.fit.logLikelihood, logLikelihood(t, theta), 1e-9) << c.what;

        // The default tolerance stops close to the same point.
        const Fit d = norm(t);
        EXPECT_NEAR(d.fit.a, r.fit.a, 1e-4) << c.what;
        EXPECT_NEAR(d.fit.b, r.fit.b, 1e-4) << c.what;
    }
}

TEST(Norm, AnalyticGradientAgreesAwayFromTheMaximum)
{
    const CategoryTable& t = fiveCategories();
    const std::vector<double> theta{1.2, 0.9, -0.1, 0.5, 0.9, 1.5};
    Work work(t.K);
    score(t, theta, work);
    const std::vector<double> grad = gradientOf(work, t.K);
    const double h = 1e-5;
    for (std::size_t i = 0; i < theta.size(); ++i) {
        std::vector<double> up = theta, down = theta;
        up[i] += h;
        down[i] -= h;
        const double numeric = (logLikelihood(t, up) - logLikelihood(t, down)) / (2 * h);
        EXPECT_GT(std::fabs(grad[i]), 0.1) << i;  // a real test, not 0 = 0
        EXPECT_NEAR(grad[i], numeric, 1e-5 * (1 + std::fabs(numeric))) << i;
    }
}

TEST(Norm, CovarianceIsTheInverseOfTheExpectedInformation)
{
    const CategoryTable t = simulated(0.9, 1.3, {-1, -0.3, 0.2, 0.9, 1.6}, 150, 200, 11);
    const Fit r = norm(t);
    ASSERT_EQ(r.fit.status, FIT_ESTIMATED);
    const std::vector<double> theta = thetaOf(r, t.K);
    const int n = t.K + 1;

    // GETSCORE's information is the one rebuilt from the derivatives of the
    // cell probabilities.
    Work work(t.K);
    score(t, theta, work);
    const std::vector<std::vector<double>> numeric = numericInformation(t, theta);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            EXPECT_NEAR(work.info[i + j * n], numeric[i][j], 1e-5 * (1 + std::fabs(numeric[i][j]))) << i << ", " << j;

    // SINVS's inverse times the information is the identity.
    std::vector<double> inv = work.info;
    ASSERT_EQ(SINVS(inv.data(), n, n), 0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int k = 0; k < n; ++k) s += inv[i + k * n] * work.info[k + j * n];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-10) << i << ", " << j;
        }

    // NORM's variances are those of the inverse of the rebuilt information.
    const std::vector<std::vector<double>> V = inverse(numeric);
    EXPECT_NEAR(r.fit.seA * r.fit.seA, V[0][0], 1e-5 * V[0][0]);
    EXPECT_NEAR(r.fit.seB * r.fit.seB, V[1][1], 1e-5 * V[1][1]);
    EXPECT_NEAR(r.fit.covAB, V[0][1], 1e-5 * std::fabs(V[0][1]));
}

TEST(Norm, SimulatedDataGiveTheTrueParameters)
{
    // 20000 cases of each state: the estimates lie within a few standard
    // errors of the values drawn from.
    const CategoryTable t = simulated(1.5, 0.7, {-1.2, -0.6, 0, 0.5, 1.0, 1.6, 2.2}, 20000, 20000, 1);
    const BinormalFit f = norm(t).fit;
    ASSERT_EQ(f.status, FIT_ESTIMATED);
    EXPECT_NEAR(f.a, 1.5, 4 * f.seA);
    EXPECT_NEAR(f.b, 0.7, 4 * f.seB);
    EXPECT_LT(f.seA, 0.03);
    EXPECT_EQ(f.df, t.K - 3);
    EXPECT_GT(f.pChiSquare, 1e-4);  // the model is right
}

TEST(Norm, NotEstimable)
{
    struct Case {
        const char* what;
        CategoryTable table;
        double a, b;  // MISSING_VALUE when not reached
    } cases[] = {
        {"one category", CategoryTable({5}, {5}), MISSING_VALUE, MISSING_VALUE},
        {"no positives", CategoryTable({2, 3, 4}, {0, 0, 0}), MISSING_VALUE, MISSING_VALUE},
        {"no negatives", CategoryTable({0, 0}, {1, 2}), MISSING_VALUE, MISSING_VALUE},
        // The same true-positive fraction at both cut-offs: a level line.
        {"slope 0", CategoryTable({3, 4, 3}, {2, 0, 2}), 0.0, 0.0},
        // The same false-positive fraction at both cut-offs: a vertical line.
        {"slope 1e35", CategoryTable({2, 0, 5}, {4, 4, 2}), 1e35, 1e35},
    };
    for (const Case& c : cases) {
        const Fit r = norm(c.table);
        EXPECT_EQ(r.fit.status, FIT_NOT_ESTIMABLE) << c.what;
        EXPECT_EQ(r.fit.a, c.a) << c.what;
        EXPECT_EQ(r.fit.b, c.b) << c.what;
        EXPECT_EQ(r.fit.iterations, 0) << c.what;
        EXPECT_EQ(r.fit.df, 0) << c.what;
        expectDerivedMissing(r.fit, c.what);
    }
}

TEST(Norm, TwoCategoriesInClosedForm)
{
    // X(2) = 0.3, Y(2) = 0.8 from 10 cases of each state.
    const Fit r = norm(CategoryTable({7, 3}, {2, 8}));
    const BinormalFit& f = r.fit;
    const double x1 = 0.5244005127080407, y1 = -0.8416212335729144;  // -z(0.3), -z(0.8)
    EXPECT_EQ(f.status, FIT_ESTIMATED);
    EXPECT_NEAR(r.boundaries[1], x1, 1e-13);
    EXPECT_EQ(f.b, 1.0);
    EXPECT_NEAR(f.dPrime, x1 - y1, 1e-13);  // 1.3660
    EXPECT_EQ(f.dArea, f.dPrime);
    EXPECT_NEAR(f.area, 0.8329587038489314, 1e-12);
    // sqrt(2 pi (e^(x1^2) 0.21 + e^(y1^2) 0.16) / 10)
    EXPECT_NEAR(f.seDPrime, 0.6146938839976086, 1e-12);
    EXPECT_EQ(f.seDArea, f.seDPrime);
    EXPECT_NEAR(f.seArea, 0.1029131337338317, 1e-12);
    for (double v : {f.a, f.seA, f.seB, f.covAB, f.logLikelihood, f.chiSquare, f.pChiSquare}) EXPECT_EQ(v, MISSING_VALUE);
    EXPECT_EQ(f.df, 0);
    EXPECT_EQ(f.iterations, 0);
}

TEST(Norm, ThreeCategoriesHaveNoDegreesOfFreedom)
{
    const BinormalFit f = norm(CategoryTable({5, 3, 2}, {1, 3, 6})).fit;
    EXPECT_EQ(f.status, FIT_ESTIMATED);
    EXPECT_EQ(f.df, 0);
    EXPECT_EQ(f.pChiSquare, 1.0);
    EXPECT_NEAR(f.chiSquare, 0.0, 1e-6);  // four free cells, four parameters
}

// No iteration: the estimates are the major-axis line through the points and
// the feet of the perpendiculars, worked out here from the eigenvector of the
// points' scatter matrix.
TEST(Norm, MaximumIterationsZeroKeepsTheInitialLine)
{
    const CategoryTable& t = fiveCategories();
    const Fit r = norm(t, 0);
    const BinormalFit& f = r.fit;
    ASSERT_EQ(f.status, FIT_ESTIMATED);
    EXPECT_EQ(f.iterations, 0);

    std::vector<double> x, y;
    for (int k = 1; k < t.K; ++k) {
        x.push_back(-INVNOR(t.X[k + 1]));
        y.push_back(-INVNOR(t.Y[k + 1]));
    }
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i] / n;
        my += y[i] / n;
    }
    double sxx = 0, syy = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    const double lambda = (sxx + syy) / 2 + std::sqrt((sxx - syy) * (sxx - syy) / 4 + sxy * sxy);
    const double B = (lambda - sxx) / sxy;
    const double A = B * mx - my;  // y = B x - A through the centroid
    EXPECT_NEAR(f.b, B, 1e-12);
    EXPECT_NEAR(f.a, A, 1e-12);
    for (int k = 1; k < t.K; ++k) {
        // The foot of the perpendicular from (x, y) to y = B x - A.
        const double foot = (x[k - 1] + B * (y[k - 1] + A)) / (1 + B * B);
        EXPECT_NEAR(r.boundaries[k], foot, 1e-12) << k;
    }
    // The covariance is taken at the initial values.
    std::vector<double> theta{f.a, f.b};
    for (int k = 1; k < t.K; ++k) theta.push_back(r.boundaries[k]);
    const std::vector<std::vector<double>> V = inverse(numericInformation(t, theta));
    EXPECT_NEAR(f.seA * f.seA, V[0][0], 1e-5 * V[0][0]);
    EXPECT_NEAR(f.seB * f.seB, V[1][1], 1e-5 * V[1][1]);
}

TEST(Norm, PointsOnTheDiagonalStartFromNoDiscrimination)
{
    // The same proportions in both states at every cut-off.
    const CategoryTable t({2, 3, 5}, {4, 6, 10});
    const BinormalFit start = norm(t, 0).fit;
    EXPECT_NEAR(start.a, 0.0, 1e-14);
    EXPECT_NEAR(start.b, 1.0, 1e-14);
    const BinormalFit f = norm(t).fit;
    EXPECT_EQ(f.status, FIT_ESTIMATED);
    EXPECT_NEAR(f.area, 0.5, 1e-9);
    EXPECT_NEAR(f.dPrime, 0.0, 1e-9);
}

TEST(Norm, NoConvergence)
{
    // Tolerance 0 is never met: with one iteration allowed, two steps are
    // taken from the initial values, then the fit gives up.
    const CategoryTable& t = fiveCategories();
    const Fit r = norm(t, 1, 0.0);
    EXPECT_EQ(r.fit.status, FIT_NO_CONVERGENCE);
    EXPECT_EQ(r.fit.iterations, 1);
    expectDerivedMissing(r.fit, "no convergence");

    Fit start = norm(t, 0);
    double A = start.fit.a, B = start.fit.b;
    std::vector<double> z = start.boundaries;
    Work work(t.K);
    bool converged = false;
    for (int step = 0; step < 2; ++step)
        ASSERT_EQ(NEWEST(t.neg.data(), t.pos.data(), t.NNeg, t.NPos, t.K, 0.0, A, B, z.data(), work.w, converged), 0);
    EXPECT_FALSE(converged);
    EXPECT_DOUBLE_EQ(r.fit.a, A);
    EXPECT_DOUBLE_EQ(r.fit.b, B);
    for (int k = 1; k < t.K; ++k) EXPECT_DOUBLE_EQ(r.boundaries[k], z[k]);

    // With the limit reached exactly at convergence the fit still succeeds.
    const Fit tight = norm(t, 50, 0.001);
    const Fit limited = norm(t, tight.fit.iterations, 0.001);
    EXPECT_EQ(limited.fit.status, FIT_ESTIMATED);
    EXPECT_EQ(limited.fit.a, tight.fit.a);
}

TEST(Newest, ConvergenceLooksAtTheLastBoundaryOnly)
{
    // From the optimum with the first boundary pushed off by 0.2, one step
    // brings z(1) back by about 0.2 while A, B and z(K-1) hardly move: the
    // test is met although a boundary moved by far more than the tolerance.
    const CategoryTable& t = fiveCategories();
    const Fit best = norm(t, 50, 1e-12);
    double A = best.fit.a, B = best.fit.b;
    std::vector<double> z = best.boundaries;
    z[1] += 0.2;
    Work work(t.K);
    bool converged = false;
    ASSERT_EQ(NEWEST(t.neg.data(), t.pos.data(), t.NNeg, t.NPos, t.K, 0.05, A, B, z.data(), work.w, converged), 0);
    EXPECT_GT(std::fabs(z[1] - (best.boundaries[1] + 0.2)), 0.1);
    EXPECT_LT(std::fabs(A - best.fit.a) + std::fabs(B - best.fit.b) + std::fabs(z[4] - best.boundaries[4]), 0.05);
    EXPECT_TRUE(converged);

    // Converged on entry: the covariance is refreshed, nothing moves.
    const std::vector<double> before = z;
    const double a0 = A, b0 = B;
    ASSERT_EQ(NEWEST(t.neg.data(), t.pos.data(), t.NNeg, t.NPos, t.K, 0.05, A, B, z.data(), work.w, converged), 0);
    EXPECT_EQ(A, a0);
    EXPECT_EQ(B, b0);
    EXPECT_EQ(z, before);
}

TEST(Norm, SingularInformation)
{
    // Category 3 holds no case at all: boundaries 2 and 3 coincide, p(3) and
    // q(3) are 0, and the information cannot be inverted.
    const Fit r = norm(CategoryTable({3, 2, 0, 3}, {2, 3, 0, 4}));
    EXPECT_EQ(r.fit.status, FIT_SINGULAR);
    EXPECT_EQ(r.fit.iterations, 0);
    expectDerivedMissing(r.fit, "singular");
    // The parameters hold the last estimates (here the initial ones).
    EXPECT_NE(r.fit.a, MISSING_VALUE);
    EXPECT_NE(r.fit.b, MISSING_VALUE);
    EXPECT_EQ(r.boundaries[2], r.boundaries[3]);
}

TEST(Norm, WorkStorageRefused)
{
    setFitStorageAllocator([](std::size_t) -> void* { return nullptr; });
    const Fit r = norm(fiveCategories());
    const Fit two = norm(CategoryTable({7, 3}, {2, 8}));
    setFitStorageAllocator(nullptr);
    for (const Fit* f : {&r, &two}) {
        EXPECT_EQ(f->fit.status, FIT_STORAGE_FAILED);
        EXPECT_EQ(f->fit.a, MISSING_VALUE);
        EXPECT_EQ(f->fit.b, MISSING_VALUE);
        expectDerivedMissing(f->fit, "storage");
    }
    EXPECT_EQ(norm(fiveCategories()).fit.status, FIT_ESTIMATED);
}

TEST(Norm, WithoutABoundaryArray)
{
    const CategoryTable& t = fiveCategories();
    BinormalFit f;
    f.boundaries = nullptr;
    NORM(t.X.data(), t.Y.data(), t.neg.data(), t.pos.data(), t.NNeg, t.NPos, t.K, 50, 0.001, f);
    EXPECT_EQ(f.status, FIT_ESTIMATED);
    EXPECT_EQ(f.a, norm(t).fit.a);
}

TEST(Lsqr, MajorAxisLines)
{
    struct Case {
        const char* what;
        std::vector<double> x, y;
        double intercept, slope;
    } cases[] = {
        {"on a line", {1, 2, 3}, {3, 5, 7}, 1.0, 2.0},
        {"falling", {0, 1, 2}, {2, 1, 0}, 2.0, -1.0},
        // Sxx = 2, Syy = 8/3, Sxy = 2: slope (2/3 + sqrt(4/9 + 16)) / 4.
        {"scattered", {0, 1, 2}, {0, 0, 2}, (2.0 - 3.0 * (2.0 + std::sqrt(148.0)) / 12.0) / 3.0,
         (2.0 + std::sqrt(148.0)) / 12.0},
        {"vertical", {1, 1, 1}, {0, 1, 2}, -1e35, 1e35},
        {"level", {0, 1, 2}, {1, 1, 1}, 1.0, 0.0},
        {"no direction", {1, -1, 0, 0}, {0, 0, 1, -1}, 0.0, 0.0},
        {"diagonal", {-0.5, 0.1, 0.7}, {-0.5, 0.1, 0.7}, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        std::vector<double> x{0}, y{0};
        x.insert(x.end(), c.x.begin(), c.x.end());
        y.insert(y.end(), c.y.begin(), c.y.end());
        double intercept = -1, slope = -1;
        LSQR(x.data(), y.data(), static_cast<int>(c.x.size()), intercept, slope);
        EXPECT_NEAR(slope, c.slope, 1e-14 * std::max(1.0, std::fabs(c.slope))) << c.what;
        EXPECT_NEAR(intercept, c.intercept, 1e-14 * std::max(1.0, std::fabs(c.intercept))) << c.what;
    }
}

TEST(Sinvs, InvertsInPlace)
{
    // [[4, 2], [2, 3]]^-1 = [[3, -2], [-2, 4]] / 8.
    std::vector<double> a{4, 2, 2, 3};
    ASSERT_EQ(SINVS(a.data(), 2, 2), 0);
    const std::vector<double> expected{0.375, -0.25, -0.25, 0.5};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], expected[i], 1e-15);

    // Order 7 in storage of leading dimension 9: the lower triangle and the
    // rows beyond the order are not read, and the rows beyond are kept.
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(-1, 1);
    const int n = 7, L = 9;
    std::vector<double> m(n * n, 0.0), s(L * n, 0.0);
    std::vector<double> r(n * n);
    for (double& v : r) v = u(rng);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < n; ++k) m[i + j * n] += r[i + k * n] * r[j + k * n];
            if (i == j) m[i + j * n] += 0.5;
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < L; ++i) s[i + j * L] = i < n ? (i <= j ? m[i + j * n] : 1e3) : 77.0;
    ASSERT_EQ(SINVS(s.data(), L, n), 0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double p = 0.0;
            for (int k = 0; k < n; ++k) p += s[i + k * L] * m[k + j * n];
            EXPECT_NEAR(p, i == j ? 1.0 : 0.0, 1e-12);
            EXPECT_EQ(s[i + j * L], s[j + i * L]);
        }
    for (int j = 0; j < n; ++j) EXPECT_EQ(s[n + j * L], 77.0);
}

TEST(Sinvs, Refusals)
{
    struct Case {
        const char* what;
        std::vector<double> a;
        int L, n;
    } cases[] = {
        {"indefinite", {1, 2, 2, 1}, 2, 2},
        {"first pivot zero", {0, 0, 0, 1}, 2, 2},
        {"negative", {-1}, 1, 1},
        {"singular", {1, 1, 1, 1}, 2, 2},
        {"not a number", {NAN, 0, 0, 1}, 2, 2},
        {"order above leading dimension", {1, 0, 0, 1}, 1, 2},
        {"order 0", {1}, 1, 0},
    };
    for (Case c : cases) EXPECT_EQ(SINVS(c.a.data(), c.L, c.n), 1) << c.what;
}

TEST(LoglikPearchi, HandWorkedCells)
{
    // p = (.25, .5, .25), q = (.1, .3, .6); observed fractions (.5, .25, .25)
    // and (.25, .25, .5): chi-square 4 (.0625/.25 + .0625/.5) + 4 (.0225/.1 +
    // .0025/.3 + .01/.6) = 1.5 + 1.
    const std::vector<double> F{0, 0.25, 0.75, 1}, G{0, 0.1, 0.4, 1};
    const std::vector<int> neg{0, 2, 1, 1}, pos{0, 1, 1, 2};
    EXPECT_NEAR(LOGLIK(F.data(), G.data(), neg.data(), pos.data(), 3),
                2 * std::log(0.25) + std::log(0.5) + std::log(0.25) + std::log(0.1) + std::log(0.3) + 2 * std::log(0.6),
                1e-13);
    double chi = -1, p = -1;
    int df = -1;
    PEARCHI(F.data(), G.data(), neg.data(), pos.data(), 3, 4, 4, chi, df, p);
    EXPECT_NEAR(chi, 2.5, 1e-13);
    EXPECT_EQ(df, 0);
    EXPECT_EQ(p, 1.0);

    // A category with p = 0 drops out: from the log-likelihood for that
    // state only, from the chi-square with both its cells.
    const std::vector<double> F4{0, 0.25, 0.25, 0.75, 1}, G4{0, 0.1, 0.3, 0.6, 1};
    const std::vector<int> neg4{0, 1, 0, 2, 1}, pos4{0, 1, 1, 1, 1};
    EXPECT_NEAR(LOGLIK(F4.data(), G4.data(), neg4.data(), pos4.data(), 4),
                2 * std::log(0.25) + 2 * std::log(0.5) + std::log(0.1) + std::log(0.2) + std::log(0.3) + std::log(0.4),
                1e-13);
    PEARCHI(F4.data(), G4.data(), neg4.data(), pos4.data(), 4, 4, 4, chi, df, p);
    EXPECT_NEAR(chi, 4 * (0.0225 / 0.1 + 0.0025 / 0.3 + 0.0225 / 0.4), 1e-13);
    EXPECT_EQ(df, 1);
    EXPECT_NEAR(p, 0.281811460766976, 1e-6);  // P(chi-square(1) >= 1.158333)

    PEARCHI(F4.data(), G4.data(), neg4.data(), pos4.data(), 4, 0, 4, chi, df, p);
    EXPECT_EQ(chi, 0.0);
    EXPECT_EQ(df, 0);
    EXPECT_EQ(p, 1.0);
}

namespace {

// Cuts from -2.4 to 2.6 in even steps: k - 1 of them.
std::vector<double> evenCuts(int K)
{
    std::vector<double> cuts;
    for (int k = 1; k < K; ++k) cuts.push_back(-2.4 + 5.0 * k / K);
    return cuts;
}

TEST(Norm, TheStructuredStepGivesTheFitOfTheGenericInversion)
{
    struct Case {
        const char* what;
        CategoryTable table;
    } cases[] = {
        {"five categories", fiveCategories()},
        {"simulated, ten categories", simulated(1.2, 0.8, {-1.5, -1, -0.5, 0, 0.4, 0.8, 1.2, 1.7, 2.3}, 400, 300, 5)},
        {"simulated, 120 categories", simulated(1.0, 1.1, evenCuts(120), 30000, 30000, 7)},
        {"simulated, 400 categories", simulated(0.8, 0.9, evenCuts(400), 200000, 200000, 3)},
        {"an empty category", CategoryTable({3, 2, 0, 3}, {2, 3, 0, 4})},
    };
    auto close = [](double x, double y) { return std::fabs(x - y) <= 1e-10 * std::max(1.0, std::fabs(y)); };
    for (const Case& c : cases) {
        setFitSolver(FitSolver::Generic);
        const Fit generic = norm(c.table, 50, 1e-6);
        setFitSolver(FitSolver::Structured);
        const Fit structured = norm(c.table, 50, 1e-6);
        ASSERT_EQ(structured.fit.status, generic.fit.status) << c.what;
        EXPECT_EQ(structured.fit.iterations, generic.fit.iterations) << c.what;
        const BinormalFit& s = structured.fit;
        const BinormalFit& g = generic.fit;
        const double pairs[][2] = {{s.a, g.a},           {s.b, g.b},         {s.seA, g.seA},
                                   {s.seB, g.seB},       {s.covAB, g.covAB}, {s.area, g.area},
                                   {s.seArea, g.seArea}, {s.dArea, g.dArea}, {s.seDArea, g.seDArea},
                                   {s.dPrime, g.dPrime}, {s.seDPrime, g.seDPrime},
                                   {s.logLikelihood, g.logLikelihood},     {s.chiSquare, g.chiSquare}};
        for (const auto& p : pairs) EXPECT_TRUE(close(p[0], p[1])) << c.what << ": " << p[0] << " against " << p[1];
        for (int k = 1; k < c.table.K; ++k)
            EXPECT_TRUE(close(structured.boundaries[k], generic.boundaries[k])) << c.what << ", boundary " << k;
    }
}

}  // namespace
