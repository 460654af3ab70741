// The comparison of ROC areas against figures worked out by hand and
// against a brute-force DeLong computed here over every (positive,
// negative) pair of cases, with the weighted cases written out as repeated
// cases.

#include "stats/roc_comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

bool missing(double x) { return !(x > -1.0e35); }

// DeLong over all pairs of cases, every case written out weight times.
struct Brute {
    std::vector<double> area;
    std::vector<std::vector<double>> cov;
};

Brute bruteDeLong(int n, int k, const std::vector<double>& values, const std::vector<int>& positive,
                  const std::vector<int>& weight, bool low)
{
    std::vector<int> pos, neg;  // case numbers, repeated by weight
    for (int i = 0; i < n; ++i)
        for (int w = 0; w < weight[i]; ++w) (positive[i] ? pos : neg).push_back(i);
    const double m = static_cast<double>(pos.size()), nn = static_cast<double>(neg.size());
    auto psi = [low](double p, double q) {
        if (low) std::swap(p, q);
        return p > q ? 1.0 : p == q ? 0.5 : 0.0;
    };
    std::vector<std::vector<double>> v10(k), v01(k);
    Brute b;
    b.area.resize(k);
    for (int j = 0; j < k; ++j) {
        auto x = [&](int c) { return values[static_cast<std::size_t>(j) * n + c]; };
        for (int p : pos) {
            double s = 0;
            for (int q : neg) s += psi(x(p), x(q));
            v10[j].push_back(s / nn);
        }
        for (int q : neg) {
            double s = 0;
            for (int p : pos) s += psi(x(p), x(q));
            v01[j].push_back(s / m);
        }
        double s = 0;
        for (double v : v10[j]) s += v;
        b.area[j] = s / m;
    }
    b.cov.assign(k, std::vector<double>(k));
    for (int r = 0; r < k; ++r)
        for (int s = 0; s < k; ++s) {
            double s10 = 0, s01 = 0;
            for (std::size_t i = 0; i < v10[r].size(); ++i) s10 += (v10[r][i] - b.area[r]) * (v10[s][i] - b.area[s]);
            for (std::size_t i = 0; i < v01[r].size(); ++i) s01 += (v01[r][i] - b.area[r]) * (v01[s][i] - b.area[s]);
            b.cov[r][s] = s10 / (m - 1) / m + s01 / (nn - 1) / nn;
        }
    return b;
}

double twoSidedP(double z) { return std::erfc(std::fabs(z) / std::sqrt(2.0)); }

struct PairedCase {
    const char* what;
    int n, k;
    std::vector<double> values;  // surrogate by surrogate
    std::vector<int> positive, weight;
    bool low;
};

void expectLikeBrute(const PairedCase& t)
{
    SCOPED_TRACE(t.what);
    RocComparison r;
    COMPAREPAIRED(t.n, t.k, t.values.data(), t.positive.data(), t.weight.data(), t.low ? 1 : 0, 1.959963984540054, r);
    ASSERT_EQ(r.status, FIT_ESTIMATED);
    const Brute b = bruteDeLong(t.n, t.k, t.values, t.positive, t.weight, t.low);
    for (int j = 0; j < t.k; ++j) {
        EXPECT_NEAR(r.curves[j].area, b.area[j], 1e-13);
        EXPECT_NEAR(r.curves[j].seArea, std::sqrt(b.cov[j][j]), 1e-13);
        for (int s = 0; s < t.k; ++s) EXPECT_NEAR(r.at(j, s), b.cov[j][s], 1e-14);
    }
    ASSERT_EQ(r.pairs.size(), static_cast<std::size_t>(t.k * (t.k - 1) / 2));
    std::size_t q = 0;
    for (int a = 0; a < t.k; ++a)
        for (int c = a + 1; c < t.k; ++c, ++q) {
            const ComparedPair& p = r.pairs[q];
            EXPECT_EQ(p.first, a);
            EXPECT_EQ(p.second, c);
            const double d = b.area[a] - b.area[c];
            const double se = std::sqrt(b.cov[a][a] + b.cov[c][c] - 2 * b.cov[a][c]);
            EXPECT_NEAR(p.difference, d, 1e-13);
            EXPECT_NEAR(p.seDifference, se, 1e-12);
            EXPECT_NEAR(p.z, d / se, 1e-9);
            EXPECT_NEAR(p.p, twoSidedP(d / se), 1e-12);
            EXPECT_NEAR(p.lower, d - 1.959963984540054 * se, 1e-12);
        }
}

// Small data sets whose surrogates share values, so that ties decide.
TEST(ComparePaired, AgreesWithDeLongOverAllPairs)
{
    const std::vector<PairedCase> cases = {
        {"two surrogates with ties", 8, 2,
         {1, 2, 2, 3, 3, 4, 5, 5, /* second */ 2, 1, 3, 3, 2, 5, 4, 4},
         {0, 0, 1, 0, 1, 1, 1, 0},
         {1, 1, 1, 1, 1, 1, 1, 1},
         false},
        {"three surrogates with ties", 9, 3,
         {1, 1, 2, 2, 3, 3, 4, 4, 5, /* second */ 3, 3, 3, 1, 2, 5, 5, 4, 1, /* third */ 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {0, 1, 0, 0, 1, 0, 1, 1, 1},
         {1, 1, 1, 1, 1, 1, 1, 1, 1},
         false},
        {"weights as repeated cases", 7, 3,
         {1, 2, 2, 3, 4, 4, 6, /* second */ 2, 2, 1, 5, 3, 6, 6, /* third */ 7, 1, 2, 3, 3, 2, 1},
         {0, 0, 1, 0, 1, 1, 1},
         {3, 1, 2, 1, 4, 1, 2},
         false},
        {"low values positive", 8, 2,
         {1, 2, 2, 3, 3, 4, 5, 5, /* second */ 2, 1, 3, 3, 2, 5, 4, 4},
         {1, 1, 0, 1, 0, 0, 0, 1},
         {1, 2, 1, 1, 1, 3, 1, 1},
         true},
    };
    for (const PairedCase& t : cases) expectLikeBrute(t);

    std::mt19937 gen(7);
    std::uniform_int_distribution<int> level(0, 6), wt(1, 3), state(0, 1);
    PairedCase random{"random with many ties", 60, 4, {}, {}, {}, false};
    for (int i = 0; i < random.n; ++i) {
        random.positive.push_back(state(gen));
        random.weight.push_back(wt(gen));
    }
    for (int j = 0; j < random.k; ++j)
        for (int i = 0; i < random.n; ++i) random.values.push_back(level(gen) + (j == 0 ? random.positive[i] : 0));
    expectLikeBrute(random);
}

// Two negatives (1, 2 and 1, 3) and two positives (3, 4 and 2, 4): A
// separates them (area 1, every component 1, variance 0); B has area 3/4,
// components 1/2 and 1 on both sides, so S10 = S01 = 1/8 and
// Var(B) = 1/16 + 1/16. Cov = 0, so SE(A - B) = sqrt(1/8).
TEST(ComparePaired, HandWorkedFourCases)
{
    const std::vector<double> v = {1, 2, 3, 4, /* B */ 1, 3, 2, 4};
    const std::vector<int> positive = {0, 0, 1, 1}, weight = {1, 1, 1, 1};
    RocComparison r;
    COMPAREPAIRED(4, 2, v.data(), positive.data(), weight.data(), 0, 1.959963984540054, r);
    ASSERT_EQ(r.status, FIT_ESTIMATED);
    EXPECT_DOUBLE_EQ(r.curves[0].area, 1.0);
    EXPECT_DOUBLE_EQ(r.curves[0].seArea, 0.0);
    EXPECT_DOUBLE_EQ(r.curves[1].area, 0.75);
    EXPECT_DOUBLE_EQ(r.curves[1].seArea, std::sqrt(0.125));
    EXPECT_DOUBLE_EQ(r.at(0, 1), 0.0);
    EXPECT_EQ(r.curves[1].nNeg, 2);
    EXPECT_EQ(r.curves[1].nPos, 2);
    const ComparedPair& p = r.pairs[0];
    EXPECT_DOUBLE_EQ(p.difference, 0.25);
    EXPECT_NEAR(p.seDifference, 0.3535533905932738, 1e-15);
    EXPECT_NEAR(p.z, 0.7071067811865475, 1e-14);
    EXPECT_NEAR(p.p, 0.4795001221869535, 1e-12);  // 2 (1 - Phi(1/sqrt 2)), from tables
    EXPECT_DOUBLE_EQ(p.pHolm, p.p);
    // The limits of B: 0.75 -+ 1.96 x 0.35355, the upper one clamped to 1.
    EXPECT_NEAR(r.curves[1].lower, 0.75 - 1.959963984540054 * std::sqrt(0.125), 1e-15);
    EXPECT_DOUBLE_EQ(r.curves[1].upper, 1.0);
    EXPECT_EQ(r.joint.df, 1);
    EXPECT_NEAR(r.joint.chiSquare, 0.5, 1e-13);
}

TEST(ComparePaired, IdenticalSurrogateDiffersByZeroWithoutError)
{
    const std::vector<double> v = {1, 2, 2, 3, 5, 4, /* copy */ 1, 2, 2, 3, 5, 4, /* other */ 3, 1, 2, 2, 4, 6};
    const std::vector<int> positive = {0, 0, 1, 0, 1, 1}, weight = {1, 2, 1, 1, 1, 1};
    RocComparison r;
    COMPAREPAIRED(6, 3, v.data(), positive.data(), weight.data(), 0, 1.959963984540054, r);
    ASSERT_EQ(r.status, FIT_ESTIMATED);
    const ComparedPair& same = r.pairs[0];
    EXPECT_EQ(same.difference, 0.0);
    EXPECT_EQ(same.seDifference, 0.0);
    EXPECT_TRUE(missing(same.z));
    EXPECT_TRUE(missing(same.p));
    EXPECT_TRUE(missing(same.pHolm));
    // The two pairs with the third surrogate are the family Holm adjusts.
    EXPECT_FALSE(missing(r.pairs[1].p));
    EXPECT_NEAR(r.pairs[1].pHolm, std::min(1.0, 2 * std::min(r.pairs[1].p, r.pairs[2].p)), 1e-15);
    // The contrasts' covariance is singular: no joint test.
    EXPECT_TRUE(missing(r.joint.chiSquare));
    EXPECT_TRUE(missing(r.joint.p));
    EXPECT_EQ(r.joint.df, 2);
}

TEST(ComparePaired, JointChiSquareOfTwoIsTheSquareOfZ)
{
    const std::vector<double> v = {1, 2, 2, 3, 3, 4, 5, 5, 6, /* B */ 2, 1, 3, 3, 2, 5, 4, 4, 1};
    const std::vector<int> positive = {0, 0, 1, 0, 1, 1, 1, 0, 1}, weight = {1, 1, 2, 1, 1, 1, 3, 1, 1};
    RocComparison r;
    COMPAREPAIRED(9, 2, v.data(), positive.data(), weight.data(), 0, 1.959963984540054, r);
    ASSERT_EQ(r.status, FIT_ESTIMATED);
    EXPECT_NEAR(r.joint.chiSquare, r.pairs[0].z * r.pairs[0].z, 1e-12);
    EXPECT_NEAR(r.joint.p, r.pairs[0].p, 1e-7);  // the chi-square routine's own accuracy
}

TEST(ComparePaired, TooFewCasesOfAStateOrWrongCountIsNotEstimable)
{
    const std::vector<double> v = {1, 2, 3, 4, 1, 2, 3, 4};
    const std::vector<int> onePositive = {0, 0, 0, 1}, weight = {1, 1, 1, 1};
    RocComparison r;
    COMPAREPAIRED(4, 2, v.data(), onePositive.data(), weight.data(), 0, 1.96, r);
    EXPECT_EQ(r.status, FIT_NOT_ESTIMABLE);
    EXPECT_TRUE(r.curves.empty());
    const std::vector<int> twoByWeight = {1, 1, 1, 2};  // the single positive counts twice
    COMPAREPAIRED(4, 2, v.data(), onePositive.data(), twoByWeight.data(), 0, 1.96, r);
    EXPECT_EQ(r.status, FIT_ESTIMATED);
    COMPAREPAIRED(4, 1, v.data(), onePositive.data(), weight.data(), 0, 1.96, r);
    EXPECT_EQ(r.status, FIT_NOT_ESTIMABLE);
}

TEST(Holm, StepDownWithRunningMaximum)
{
    struct Row {
        std::vector<double> p, adjusted;
    };
    const std::vector<Row> rows = {
        {{0.01, 0.04, 0.03}, {0.03, 0.06, 0.06}},  // 3 x .01; 2 x .03; 1 x .04 raised to .06
        {{0.5, 0.2}, {0.5, 0.4}},
        {{0.6, 0.7, 0.9}, {1.0, 1.0, 1.0}},        // capped at 1
        {{-1e36, 0.02}, {-1e36, 0.02}},            // a missing p is no member of the family
    };
    for (const Row& row : rows) {
        const std::vector<double> a = HOLMADJUST(row.p);
        ASSERT_EQ(a.size(), row.adjusted.size());
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], row.adjusted[i], 1e-15) << i;
    }
}

// Areas .8 and .7 with SEs .03 and .04: difference .1, SE .05, z 2. The
// weights are 1/.0009 and 1/.0016, the weighted mean .764, and the
// homogeneity chi-square 1111.1 x .036^2 + 625 x .064^2 = 1.44 + 2.56 = 4.
TEST(CompareUnpaired, IndependentAreasByHand)
{
    const double area[] = {0.8, 0.7}, se[] = {0.03, 0.04};
    const long long nNeg[] = {40, 30}, nPos[] = {20, 25};
    RocComparison r;
    COMPAREUNPAIRED(2, area, se, nNeg, nPos, 1.959963984540054, r);
    ASSERT_EQ(r.status, FIT_ESTIMATED);
    EXPECT_NEAR(r.pairs[0].difference, 0.1, 1e-15);
    EXPECT_NEAR(r.pairs[0].seDifference, 0.05, 1e-15);
    EXPECT_NEAR(r.pairs[0].z, 2.0, 1e-13);
    EXPECT_NEAR(r.pairs[0].p, 0.04550026389635842, 1e-12);
    EXPECT_NEAR(r.joint.chiSquare, 4.0, 1e-12);
    EXPECT_EQ(r.joint.df, 1);
    EXPECT_NEAR(r.at(0, 0), 0.0009, 1e-17);
    EXPECT_EQ(r.at(0, 1), 0.0);
    EXPECT_EQ(r.curves[1].nPos, 25);

    // Three groups: .9 (.05), .8 (.05), .7 (.1); weights 400, 400, 100; mean
    // 750/900 = 5/6; chi-square 400/15^2 + 400/30^2 + 100 (2/15)^2 = 36/9 = 4.
    const double a3[] = {0.9, 0.8, 0.7}, s3[] = {0.05, 0.05, 0.1};
    const long long c3[] = {10, 10, 10};
    COMPAREUNPAIRED(3, a3, s3, c3, c3, 1.96, r);
    EXPECT_NEAR(r.joint.chiSquare, 4.0, 1e-12);
    EXPECT_EQ(r.joint.df, 2);
    EXPECT_NEAR(r.joint.p, std::exp(-2.0), 1e-7);  // chi-square 2 df: exp(-x/2)

    // A group without a standard error leaves its pairs and the test empty.
    const double s4[] = {0.05, -1e36, 0.1};
    COMPAREUNPAIRED(3, a3, s4, c3, c3, 1.96, r);
    EXPECT_TRUE(missing(r.pairs[0].z));
    EXPECT_FALSE(missing(r.pairs[0].difference));
    EXPECT_FALSE(missing(r.pairs[1].p));
    EXPECT_TRUE(missing(r.joint.chiSquare));
}

// A curve's limits follow the statistics report's rule in both forms: none
// without a positive area and standard error (a perfect curve's standard
// error is 0), and where there are limits, lower <= area <= upper.
TEST(CompareLimits, NoneAtAStandardErrorOfZeroAsTheStatisticsReportGives)
{
    // Paired: A separates the states perfectly (area 1, se 0), B does not.
    const double values[] = {1, 2, 3, 4, /* B */ 1, 3, 2, 4};
    const int positive[] = {0, 0, 1, 1}, weight[] = {1, 1, 1, 1};
    RocComparison paired;
    COMPAREPAIRED(4, 2, values, positive, weight, 0, 1.96, paired);
    ASSERT_EQ(paired.status, FIT_ESTIMATED);
    EXPECT_EQ(paired.curves[0].area, 1.0);
    EXPECT_EQ(paired.curves[0].seArea, 0.0);
    EXPECT_TRUE(missing(paired.curves[0].lower));
    EXPECT_TRUE(missing(paired.curves[0].upper));
    EXPECT_FALSE(missing(paired.curves[1].lower));

    const double area[] = {1.0, 0.0, 0.75}, se[] = {0.0, 0.0, 0.1};
    const long long counts[] = {10, 10, 10};
    RocComparison unpaired;
    COMPAREUNPAIRED(3, area, se, counts, counts, 1.96, unpaired);
    for (int g : {0, 1}) {
        EXPECT_TRUE(missing(unpaired.curves[g].lower)) << g;
        EXPECT_TRUE(missing(unpaired.curves[g].upper)) << g;
    }
    const ComparedCurve& c = unpaired.curves[2];
    EXPECT_NEAR(c.lower, 0.75 - 0.196, 1e-15);
    EXPECT_NEAR(c.upper, 0.946, 1e-15);
    EXPECT_LE(c.lower, c.area);
    EXPECT_LE(c.area, c.upper);
}

}  // namespace
