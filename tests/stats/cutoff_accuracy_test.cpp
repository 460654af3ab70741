// Accuracy at cut-offs against independent figures: published exact limits
// and reference values (scipy 1.10, in a script not kept here), the
// binomial tails that define the exact limits summed here, a brute-force
// count over the cases for the tables and the two criteria, and the
// bootstrap's promises (the same seed the same figures, whatever the
// threads; weights as repeated cases).

#include "stats/cutoff_accuracy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/categorize.h"
#include "category_table.h"

namespace {

constexpr double P = 0.3;  // the prior of these tests

CutoffAccuracy accuracy(const CategoryTable& t, int low = 0, double level = 0.95, int B = 0,
                        std::uint32_t seed = ACCURACY_DEFAULT_SEED, int threads = 1)
{
    std::vector<double> values(static_cast<std::size_t>(t.K) + 1);
    for (int k = 1; k <= t.K; ++k) values[static_cast<std::size_t>(k)] = k;
    return CUTOFFACCURACY(t.K, values.data(), t.neg.data(), t.pos.data(), low, level, P, B, seed, threads);
}

// The Hanley-McNeil CT ratings: 58 negatives, 51 positives over 5 ratings.
CategoryTable ratings() { return CategoryTable({33, 6, 6, 11, 2}, {3, 2, 2, 11, 33}); }

void expectEstimate(const AccuracyEstimate& e, double est, double lower, double upper, double tol,
                    const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(e.est, est, tol);
    EXPECT_NEAR(e.lower, lower, tol);
    EXPECT_NEAR(e.upper, upper, tol);
}

void expectNoLimits(const AccuracyEstimate& e, const char* what)
{
    EXPECT_EQ(e.lower, MISSING_VALUE) << what;
    EXPECT_EQ(e.upper, MISSING_VALUE) << what;
}

void expectMissing(const AccuracyEstimate& e, const char* what)
{
    EXPECT_EQ(e.est, MISSING_VALUE) << what;
    expectNoLimits(e, what);
}

bool sameEstimate(const AccuracyEstimate& a, const AccuracyEstimate& b)
{
    return a.est == b.est && a.lower == b.lower && a.upper == b.upper;
}

// Every figure of two results, bit for bit.
void expectSame(const CutoffAccuracy& a, const CutoffAccuracy& b)
{
    ASSERT_EQ(a.rows.size(), b.rows.size());
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.NNeg, b.NNeg);
    EXPECT_EQ(a.NPos, b.NPos);
    EXPECT_EQ(a.youdenRow, b.youdenRow);
    EXPECT_EQ(a.cornerRow, b.cornerRow);
    EXPECT_EQ(a.jLower, b.jLower);
    EXPECT_EQ(a.jUpper, b.jUpper);
    EXPECT_EQ(a.valueLower, b.valueLower);
    EXPECT_EQ(a.valueUpper, b.valueUpper);
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        const CutoffRow &x = a.rows[i], &y = b.rows[i];
        EXPECT_EQ(x.value, y.value) << i;
        EXPECT_TRUE(x.tp == y.tp && x.fn == y.fn && x.fp == y.fp && x.tn == y.tn) << i;
        EXPECT_TRUE(sameEstimate(x.sensitivity, y.sensitivity) && sameEstimate(x.specificity, y.specificity) &&
                    sameEstimate(x.lrPositive, y.lrPositive) && sameEstimate(x.lrNegative, y.lrNegative) &&
                    sameEstimate(x.ppv, y.ppv) && sameEstimate(x.npv, y.npv) &&
                    sameEstimate(x.ppvPrior, y.ppvPrior) && sameEstimate(x.npvPrior, y.npvPrior))
            << i;
        EXPECT_EQ(x.youden, y.youden) << i;
    }
}

// P(X >= x) and P(X <= x) for X binomial(n, p), summed term by term.
double binomialAtLeast(int x, int n, double p)
{
    double sum = 0.0;
    for (int i = x; i <= n; ++i)
        sum += std::exp(std::lgamma(n + 1.0) - std::lgamma(i + 1.0) - std::lgamma(n - i + 1.0) + i * std::log(p) +
                        (n - i) * std::log1p(-p));
    return sum;
}
double binomialAtMost(int x, int n, double p) { return binomialAtLeast(n - x, n, 1.0 - p); }

}  // namespace

TEST(ClopperPearson, PublishedAndReferenceLimits)
{
    // 0/10, 5/10 and 10/10 at 95%, as the tables of exact limits print them.
    expectEstimate(clopperPearson(0, 10, 0.95), 0.0, 0.0, 0.3085, 5e-5, "0/10");
    expectEstimate(clopperPearson(5, 10, 0.95), 0.5, 0.1871, 0.8129, 5e-5, "5/10");
    expectEstimate(clopperPearson(10, 10, 0.95), 1.0, 0.6915, 1.0, 5e-5, "10/10");
    EXPECT_EQ(clopperPearson(0, 10, 0.95).lower, 0.0);
    EXPECT_EQ(clopperPearson(10, 10, 0.95).upper, 1.0);

    struct Case {
        int x, n;
        double level, lower, upper;
    } cases[] = {
        {1, 10, 0.95, 0.002528578544, 0.445016117028},     {44, 51, 0.95, 0.737448456695, 0.942988186537},
        {45, 58, 0.95, 0.647276101231, 0.874910810857},    {3, 1000, 0.99, 0.000338144529, 0.010933777420},
        {999, 1000, 0.90, 0.995265006425, 0.999948708021}, {1, 1, 0.95, 0.025, 1.0},
        {0, 1, 0.95, 0.0, 0.975},                          {7, 20000, 0.95, 0.000140729361, 0.000720999955},
        {12345, 20000, 0.99, 0.608344838948, 0.626099177295},
    };
    for (const Case& c : cases) {
        const AccuracyEstimate e = clopperPearson(c.x, c.n, c.level);
        EXPECT_NEAR(e.lower, c.lower, 1e-11 + 1e-9 * c.lower) << c.x << "/" << c.n;
        EXPECT_NEAR(e.upper, c.upper, 1e-11) << c.x << "/" << c.n;
    }
    expectMissing(clopperPearson(0, 0, 0.95), "0/0");
}

TEST(ClopperPearson, LimitsLeaveHalfOfAlphaInEachBinomialTail)
{
    // The defining property: P(X >= x | lower) = alpha/2 and
    // P(X <= x | upper) = alpha/2, for every count from 0 to the whole.
    for (double level : {0.90, 0.95, 0.99})
        for (int n : {1, 2, 7, 30, 200})
            for (int x = 0; x <= n; ++x) {
                SCOPED_TRACE(testing::Message() << x << "/" << n << " at " << level);
                const AccuracyEstimate e = clopperPearson(x, n, level);
                const double half = (1.0 - level) / 2.0;
                EXPECT_DOUBLE_EQ(e.est, static_cast<double>(x) / n);
                if (x == 0)
                    EXPECT_EQ(e.lower, 0.0);
                else
                    EXPECT_NEAR(binomialAtLeast(x, n, e.lower), half, 1e-11);
                if (x == n)
                    EXPECT_EQ(e.upper, 1.0);
                else
                    EXPECT_NEAR(binomialAtMost(x, n, e.upper), half, 1e-11);
            }
}

TEST(CutoffAccuracy, HanleyMcNeilRatings)
{
    const CutoffAccuracy a = accuracy(ratings());
    ASSERT_EQ(a.status, FIT_ESTIMATED);
    ASSERT_EQ(a.rows.size(), 5u);
    EXPECT_EQ(a.NNeg, 58);
    EXPECT_EQ(a.NPos, 51);
    EXPECT_EQ(a.prior, P);
    // Row k calls ratings k..5 positive.
    const int tp[] = {51, 48, 46, 44, 33}, fp[] = {58, 25, 19, 13, 2};
    for (int i = 0; i < 5; ++i) {
        const CutoffRow& r = a.rows[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.value, i + 1.0);
        EXPECT_EQ(r.category, i + 1);
        EXPECT_EQ(r.tp, tp[i]);
        EXPECT_EQ(r.fn, 51 - tp[i]);
        EXPECT_EQ(r.fp, fp[i]);
        EXPECT_EQ(r.tn, 58 - fp[i]);
        EXPECT_DOUBLE_EQ(r.sensitivity.est, tp[i] / 51.0);
        EXPECT_DOUBLE_EQ(r.specificity.est, (58 - fp[i]) / 58.0);
        EXPECT_NEAR(r.youden, tp[i] / 51.0 + (58 - fp[i]) / 58.0 - 1.0, 1e-15);
        EXPECT_TRUE(sameEstimate(r.ppv, clopperPearson(tp[i], tp[i] + fp[i], 0.95)));
    }
    // The Youden criterion is rating 4: Se 44/51, Sp 45/58, J = 0.6386; it
    // is also the point nearest the corner (0.0691 against 0.1169 and 0.1258
    // on either side).
    EXPECT_EQ(a.youdenRow, 3);
    EXPECT_NEAR(a.rows[3].youden, 0.6386, 5e-5);
    EXPECT_EQ(a.cornerRow, 3);
    expectEstimate(a.rows[3].sensitivity, 44.0 / 51, 0.737448456695, 0.942988186537, 1e-10, "Se at 4");
    expectEstimate(a.rows[3].specificity, 45.0 / 58, 0.647276101231, 0.874910810857, 1e-10, "Sp at 4");

    // Rating 2, TP 48, FN 3, FP 25, TN 33: the log-method and logit limits
    // worked out from the formulas with the 97.5% normal quantile.
    const CutoffRow& r = a.rows[1];
    expectEstimate(r.lrPositive, 2.1835294118, 1.6118889890, 2.9578964337, 1e-9, "LR+");
    expectEstimate(r.lrNegative, 0.1033868093, 0.0337188865, 0.3169983778, 1e-9, "LR-");
    expectEstimate(r.ppvPrior, 0.4834172599, 0.4085673398, 0.5590187091, 1e-9, "PPV at the prior");
    expectEstimate(r.npvPrior, 0.9575713241, 0.8803929423, 0.9857549038, 1e-9, "NPV at the prior");
}

TEST(CutoffAccuracy, FiguresThatCannotBeComputed)
{
    // The first row calls everyone positive: Se 1, Sp 0. LR+ = 1 with the
    // standard error 0 of its logarithm; LR- and the NPV have a zero
    // denominator; at the prior the PPV is p itself and the NPV 0/0.
    const CutoffAccuracy a = accuracy(ratings());
    const CutoffRow& first = a.rows[0];
    expectEstimate(first.lrPositive, 1.0, 1.0, 1.0, 1e-15, "LR+ of everyone positive");
    expectMissing(first.lrNegative, "LR- of everyone positive");
    expectMissing(first.npv, "NPV of everyone positive");
    EXPECT_NEAR(first.ppvPrior.est, P, 1e-15);
    expectNoLimits(first.ppvPrior, "PPV at the prior of everyone positive");
    expectMissing(first.npvPrior, "NPV at the prior of everyone positive");
    expectEstimate(first.sensitivity, 1.0, 0.9302, 1.0, 5e-5, "Se of everyone positive");
    expectEstimate(first.specificity, 0.0, 0.0, 0.0616, 5e-5, "Sp of everyone positive");

    // No positive above the cut-off: Se 0, LR+ = 0 without limits, LR- =
    // (2/2)/(3/5) with the limits of sqrt(1/3 - 1/5), and the PPV at the
    // prior 0 without limits.
    const CutoffAccuracy noTruePositive = accuracy(CategoryTable({3, 2}, {2, 0}));
    const CutoffRow& r = noTruePositive.rows[1];
    EXPECT_EQ(r.lrPositive.est, 0.0);
    expectNoLimits(r.lrPositive, "LR+ of no true positive");
    const double se = std::sqrt(1.0 / 3 - 1.0 / 5), z = 1.959963984540054;
    expectEstimate(r.lrNegative, 5.0 / 3, 5.0 / 3 * std::exp(-z * se), 5.0 / 3 * std::exp(z * se), 1e-12, "LR-");
    EXPECT_EQ(r.ppvPrior.est, 0.0);
    expectNoLimits(r.ppvPrior, "PPV at the prior with Se 0");
    expectNoLimits(r.npvPrior, "NPV at the prior with Se 0");

    // No false positive: Sp 1, LR+ not computable, the PPV 3/3 with its
    // exact lower limit 0.025^(1/3), the PPV at the prior 1 without limits.
    const CutoffAccuracy noFalsePositive = accuracy(CategoryTable({5, 0}, {2, 3}));
    const CutoffRow& s = noFalsePositive.rows[1];
    expectMissing(s.lrPositive, "LR+ of no false positive");
    expectEstimate(s.lrNegative, 0.4, 0.4 * std::exp(-z * std::sqrt(1.0 / 2 - 1.0 / 5)),
                   0.4 * std::exp(z * std::sqrt(1.0 / 2 - 1.0 / 5)), 1e-12, "LR- of no false positive");
    expectEstimate(s.ppv, 1.0, std::cbrt(0.025), 1.0, 1e-12, "PPV of no false positive");
    EXPECT_EQ(s.ppvPrior.est, 1.0);
    expectNoLimits(s.ppvPrior, "PPV at the prior with Sp 1");
}

TEST(CutoffAccuracy, RefusesWhatTheThresholdTableRefuses)
{
    struct Case {
        const char* what;
        CategoryTable t;
    } cases[] = {
        {"no positive case", CategoryTable({3, 4, 5}, {0, 0, 0})},
        {"no negative case", CategoryTable({0, 0}, {1, 2})},
        {"one category", CategoryTable({3}, {2})},
    };
    for (const Case& c : cases) {
        const CutoffAccuracy a = accuracy(c.t, 0, 0.95, 200);
        EXPECT_EQ(a.status, FIT_NOT_ESTIMABLE) << c.what;
        EXPECT_TRUE(a.rows.empty()) << c.what;
        EXPECT_EQ(a.youdenRow, -1) << c.what;
        EXPECT_EQ(a.cornerRow, -1) << c.what;
        EXPECT_EQ(a.jLower, MISSING_VALUE) << c.what;
    }
}

namespace {

struct Case {
    double value;
    bool positive;
    int weight;
};

// Categorises the cases as the run does and takes the accuracy.
CutoffAccuracy fromCases(const std::vector<Case>& cases, int low, int B = 0, int threads = 1)
{
    const int m = static_cast<int>(cases.size());
    std::vector<double> values(static_cast<std::size_t>(m) + 1);
    std::vector<int> neg(values.size()), pos(values.size());
    for (int i = 1; i <= m; ++i) {
        const Case& c = cases[static_cast<std::size_t>(i - 1)];
        values[static_cast<std::size_t>(i)] = c.value;
        neg[static_cast<std::size_t>(i)] = c.positive ? 0 : c.weight;
        pos[static_cast<std::size_t>(i)] = c.positive ? c.weight : 0;
    }
    int K = 0;
    CLASSIFY(m, K, values.data(), neg.data(), pos.data(), low, 0, 0);
    return CUTOFFACCURACY(K, values.data(), neg.data(), pos.data(), low, 0.95, P, B, ACCURACY_DEFAULT_SEED, threads);
}

}  // namespace

TEST(CutoffAccuracy, TablesAndCriteriaAgainstACountOverTheCases)
{
    // Values from a small set so that cut-offs tie in J and in the distance
    // to the corner; both directions. The count: for each distinct value in
    // increasing order, the weighted cases on the positive side of it.
    std::mt19937 g(25);
    for (int trial = 0; trial < 300; ++trial) {
        const int low = trial % 2;
        std::vector<Case> cases;
        const int n = 2 + static_cast<int>(g() % 40);
        for (int i = 0; i < n; ++i)
            cases.push_back({static_cast<double>(g() % 8), g() % 2 == 0, 1 + static_cast<int>(g() % 3)});
        cases.push_back({static_cast<double>(g() % 8), true, 1});
        cases.push_back({static_cast<double>(g() % 8), false, 1});
        std::vector<double> distinct;
        for (const Case& c : cases) distinct.push_back(c.value);
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        if (distinct.size() < 2) continue;
        SCOPED_TRACE(trial);

        const CutoffAccuracy a = fromCases(cases, low);
        ASSERT_EQ(a.rows.size(), distinct.size());
        int bestJ = -1, bestCorner = -1;
        double maxJ = -2.0, minCorner = 3.0;
        for (std::size_t i = 0; i < distinct.size(); ++i) {
            int tp = 0, fn = 0, fp = 0, tn = 0;
            for (const Case& c : cases) {
                const bool called = low == 1 ? c.value <= distinct[i] : c.value >= distinct[i];
                (c.positive ? (called ? tp : fn) : (called ? fp : tn)) += c.weight;
            }
            const CutoffRow& r = a.rows[i];
            EXPECT_EQ(r.value, distinct[i]);
            EXPECT_EQ(r.tp, tp);
            EXPECT_EQ(r.fn, fn);
            EXPECT_EQ(r.fp, fp);
            EXPECT_EQ(r.tn, tn);
            const long double se = static_cast<long double>(tp) / (tp + fn);
            const long double sp = static_cast<long double>(tn) / (tn + fp);
            const double j = static_cast<double>(se + sp - 1);
            const double d = static_cast<double>((1 - se) * (1 - se) + (1 - sp) * (1 - sp));
            if (j > maxJ + 1e-12) {
                maxJ = j;
                bestJ = static_cast<int>(i);
            }
            if (d < minCorner - 1e-12) {
                minCorner = d;
                bestCorner = static_cast<int>(i);
            }
        }
        EXPECT_EQ(a.youdenRow, bestJ);
        EXPECT_EQ(a.cornerRow, bestCorner);
    }
}

TEST(CutoffAccuracy, WeightsAreRepeatedCases)
{
    const std::vector<Case> weighted = {{1.5, false, 3}, {2.0, true, 2}, {2.0, false, 1}, {3.5, true, 4},
                                        {0.5, false, 5}, {3.5, false, 1}, {1.5, true, 1}};
    std::vector<Case> repeated;
    for (const Case& c : weighted)
        for (int i = 0; i < c.weight; ++i) repeated.push_back({c.value, c.positive, 1});
    for (int low : {0, 1}) {
        SCOPED_TRACE(low);
        const CutoffAccuracy a = fromCases(weighted, low, 500), b = fromCases(repeated, low, 500);
        EXPECT_EQ(a.NNeg, 10);
        EXPECT_EQ(a.NPos, 7);
        expectSame(a, b);
    }
}

TEST(CutoffAccuracy, LowValuesPositiveRunsFromCategoryKDown)
{
    // Categories as CLASSIFY leaves them for low values positive: 1 holds
    // the highest value. The rows still run from the lowest value up, the
    // first calling only it positive.
    const double values[] = {0, 30.0, 20.0, 10.0};
    const int neg[] = {0, 4, 1, 0}, pos[] = {0, 0, 2, 3};
    const CutoffAccuracy a = CUTOFFACCURACY(3, values, neg, pos, 1, 0.95, P, 0, 1, 1);
    ASSERT_EQ(a.rows.size(), 3u);
    const double rowValue[] = {10.0, 20.0, 30.0};
    const int tp[] = {3, 5, 5}, fp[] = {0, 1, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.rows[static_cast<std::size_t>(i)].value, rowValue[i]);
        EXPECT_EQ(a.rows[static_cast<std::size_t>(i)].category, 3 - i);
        EXPECT_EQ(a.rows[static_cast<std::size_t>(i)].tp, tp[i]);
        EXPECT_EQ(a.rows[static_cast<std::size_t>(i)].fp, fp[i]);
    }
    // J: 0.6, 0.8, 0; the corner: 0.16, 0.04, 1.
    EXPECT_EQ(a.youdenRow, 1);
    EXPECT_EQ(a.cornerRow, 1);
}

TEST(CutoffAccuracy, TiesGoToTheFirstRowInReportOrder)
{
    // Categories 2 and 3 both have J = 0.5 and the same distance to the
    // corner (0.25): Se, Sp = (1, 0.5) and (0.5, 1). With low values
    // positive the same categories are reported the other way round, so the
    // tie goes to category 3 there.
    const CategoryTable t({1, 1, 0}, {0, 1, 1});
    for (int low : {0, 1}) {
        SCOPED_TRACE(low);
        const CutoffAccuracy a = accuracy(t, low);
        EXPECT_DOUBLE_EQ(a.rows[1].youden, 0.5);
        EXPECT_DOUBLE_EQ(a.rows[low == 1 ? 0 : 2].youden, 0.5);
        const int first = low == 1 ? 0 : 1;
        EXPECT_EQ(a.youdenRow, first);
        EXPECT_EQ(a.cornerRow, first);
        EXPECT_EQ(a.rows[static_cast<std::size_t>(first)].category, low == 1 ? 3 : 2);
    }
}

TEST(Bootstrap, TheSameSeedGivesTheSameFiguresOnAnyNumberOfThreads)
{
    // The ratings resample case by case; the same table with weights 40
    // splits each state among the categories by binomial draws.
    for (int weight : {1, 40}) {
        SCOPED_TRACE(weight);
        CategoryTable t = ratings();
        for (int k = 1; k <= t.K; ++k) {
            t.neg[static_cast<std::size_t>(k)] *= weight;
            t.pos[static_cast<std::size_t>(k)] *= weight;
        }
        const CutoffAccuracy one = accuracy(t, 0, 0.95, 1000, 7, 1);
        EXPECT_EQ(one.replicates, 1000);
        EXPECT_EQ(one.seed, 7u);
        expectSame(one, accuracy(t, 0, 0.95, 1000, 7, 1));
        expectSame(one, accuracy(t, 0, 0.95, 1000, 7, 8));
        expectSame(one, accuracy(t, 0, 0.95, 1000, 7, 3));
        const CutoffAccuracy other = accuracy(t, 0, 0.95, 1000, 8, 1);
        EXPECT_TRUE(other.jLower != one.jLower || other.jUpper != one.jUpper) << "another seed, the same limits";

        // The interval holds J, and the criterion's value lies among the
        // ratings.
        const double J = one.rows[static_cast<std::size_t>(one.youdenRow)].youden;
        EXPECT_LE(one.jLower, J);
        EXPECT_GE(one.jUpper, J);
        EXPECT_LT(one.jLower, one.jUpper);
        EXPECT_GE(one.valueLower, 1.0);
        EXPECT_LE(one.valueLower, 4.0);
        EXPECT_GE(one.valueUpper, 4.0);
        EXPECT_LE(one.valueUpper, 5.0);
        // The same replicates at a higher level: a wider interval.
        const CutoffAccuracy wide = accuracy(t, 0, 0.99, 1000, 7, 1);
        EXPECT_LE(wide.jLower, one.jLower);
        EXPECT_GE(wide.jUpper, one.jUpper);
    }
}

TEST(Bootstrap, ResamplesEveryWeightedCase)
{
    // Forty times the cases: the spread of J shrinks by about sqrt(40),
    // whichever way the states are resampled. Drawing the distinct records
    // rather than the weighted cases would leave it as it was.
    CategoryTable t = ratings();
    const CutoffAccuracy small = accuracy(t, 0, 0.95, 2000, 3, 0);
    for (int k = 1; k <= t.K; ++k) {
        t.neg[static_cast<std::size_t>(k)] *= 40;
        t.pos[static_cast<std::size_t>(k)] *= 40;
    }
    const CutoffAccuracy large = accuracy(t, 0, 0.95, 2000, 3, 0);
    const double ratio = (small.jUpper - small.jLower) / (large.jUpper - large.jLower);
    EXPECT_GT(ratio, std::sqrt(40.0) * 0.7);
    EXPECT_LT(ratio, std::sqrt(40.0) * 1.4);
    EXPECT_NEAR(large.rows[3].youden, small.rows[3].youden, 1e-15);
}

TEST(Bootstrap, NoReplicatesNoLimits)
{
    const CutoffAccuracy a = accuracy(ratings(), 0, 0.95, 0);
    EXPECT_EQ(a.replicates, 0);
    EXPECT_EQ(a.jLower, MISSING_VALUE);
    EXPECT_EQ(a.jUpper, MISSING_VALUE);
    EXPECT_EQ(a.valueLower, MISSING_VALUE);
    EXPECT_EQ(a.valueUpper, MISSING_VALUE);
    EXPECT_EQ(a.youdenRow, 3);
}
