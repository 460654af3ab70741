// Bootstrap limits of the area and the partial area, and the paired
// comparison of partial areas: the same figures whatever the number of
// threads, a seed that decides the draws, a standard error that agrees with
// DeLong's on a large sample, and figures that agree with the partial areas
// computed alone.

#include "stats/bootstrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "category_table.h"
#include "stats/nonparametric_area.h"

namespace {

constexpr PartialFocus SPEC = PartialFocus::Specificity;
constexpr PartialFocus SENS = PartialFocus::Sensitivity;

// The confidence level is not set here and stays at the struct's default, which matters wherever a
// test compares limits with a normal quantile.
BootstrapOptions options(int replicates, std::uint32_t seed, int threads)
{
    BootstrapOptions o;
    o.replicates = replicates;
    o.seed = seed;
    o.threads = threads;
    return o;
}

// A null range asks for the full area alone; the partial figures then stay missing and hasPartial
// is false.
AreaBootstrap bootstrap(const CategoryTable& t, const PartialRange* range, const BootstrapOptions& o)
{
    AreaBootstrap b;
    BOOTSTRAPAREA(t.K, t.neg.data(), t.pos.data(), range, o, b);
    return b;
}

// Exact equality is deliberate: a tolerance would hide a sum whose rounding depends on how the
// replicates are shared among threads.
void expectSame(const BootstrapFigure& a, const BootstrapFigure& b)
{
    EXPECT_EQ(a.estimate, b.estimate);
    EXPECT_EQ(a.se, b.se);
    EXPECT_EQ(a.lower, b.lower);
    EXPECT_EQ(a.upper, b.upper);
}

// Only the three figures are compared; status, seed and DeLong's standard error have to be checked
// by the caller where they matter.
void expectSame(const AreaBootstrap& a, const AreaBootstrap& b)
{
    expectSame(a.area, b.area);
    expectSame(a.partialArea, b.partialArea);
    expectSame(a.standardized, b.standardized);
}

constexpr int LOW = -24, HIGH = 40;  // categories of width 0.25 from -6 to 10

// Binormal categories: a normal latent value (positives shifted by shift)
// rounded to steps of 0.25, so that there are ties.
CategoryTable binormalTable(int nNeg, int nPos, double shift, unsigned seed)
{
    // One generator serves both states, negatives first, so changing nNeg also changes the
    // positives that a given seed yields.
    std::mt19937 rng(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<int> neg(HIGH - LOW, 0), pos(HIGH - LOW, 0);
    // floor is needed because a bare cast truncates towards zero and would merge the two steps
    // around 0 into one of double width. For example x = -0.1 gives floor(-0.4) = -1 and index 23,
    // x = 0.3 gives index 25, and x = 12 is clamped to 39 and lands in the last index, 63.
    auto bin = [](double x) { return std::clamp(static_cast<int>(std::floor(x * 4.0)), LOW, HIGH - 1) - LOW; };
    for (int i = 0; i < nNeg; ++i) ++neg[bin(normal(rng))];
    for (int i = 0; i < nPos; ++i) ++pos[bin(normal(rng) + shift)];
    return CategoryTable(neg, pos);
}

// 58 negatives and 51 positives over five ordered categories. Both states occur in every category,
// so the curve has ties throughout and the areas vary from resample to resample.
const CategoryTable five({33, 6, 6, 11, 2}, {3, 2, 2, 11, 33});

TEST(Bootstrap, SameFiguresForOneTwoAndEightThreads)
{
    const PartialRange range{SPEC, 0.8, 1.0};
    // The single-threaded run is the reference for the others.
    const AreaBootstrap one = bootstrap(five, &range, options(2000, 7, 1));
    // Without this check two refused runs would compare equal, as all their figures would be the
    // same missing value.
    ASSERT_EQ(one.status, FIT_ESTIMATED);
    for (int threads : {2, 8}) expectSame(one, bootstrap(five, &range, options(2000, 7, threads)));
}

TEST(Bootstrap, TheSeedDecidesTheDraws)
{
    const PartialRange range{SENS, 0.9, 1.0};
    const AreaBootstrap a = bootstrap(five, &range, options(500, 11, 0));
    // The same options run twice must repeat every figure exactly, so nothing outside the seed may
    // enter the draws.
    expectSame(a, bootstrap(five, &range, options(500, 11, 0)));
    const AreaBootstrap b = bootstrap(five, &range, options(500, 12, 0));
    EXPECT_EQ(a.area.estimate, b.area.estimate);  // the sample's own figures do not depend on it
    EXPECT_EQ(a.partialArea.estimate, b.partialArea.estimate);
    // The standard error gathers all 500 replicates, so a different seed is expected to move it at
    // least in the last digits.
    EXPECT_NE(a.area.se, b.area.se);
    // With five categories the area takes a limited set of values, so one limit can coincide for
    // two seeds by chance. Only one of the two has to move.
    EXPECT_TRUE(a.area.lower != b.area.lower || a.area.upper != b.area.upper);
    EXPECT_TRUE(a.partialArea.lower != b.partialArea.lower || a.partialArea.upper != b.partialArea.upper);
    // The result carries the seed and the number of replicates it was asked for, so a figure can
    // be reproduced from it.
    EXPECT_EQ(a.seed, 11u);
    EXPECT_EQ(a.replicates, 500);
}

TEST(Bootstrap, EstimatesAreTheSamplesOwnAndTheLimitsHoldThem)
{
    const PartialRange range{SPEC, 0.7, 0.95};
    const AreaBootstrap b = bootstrap(five, &range, options(2000, BOOTSTRAP_SEED, 0));
    ASSERT_EQ(b.status, FIT_ESTIMATED);
    NonparametricArea npar;
    // NPAR reaches the area and DeLong's standard error by a separate call, so the two are
    // compared with a small tolerance for rounding, while the partial area below has to match
    // exactly.
    NPAR(five.K, five.X.data(), five.Y.data(), five.neg.data(), five.pos.data(), five.NNeg, five.NPos, npar);
    EXPECT_NEAR(b.area.estimate, npar.area, 1e-12);
    EXPECT_NEAR(b.deLongSe, npar.seArea, 1e-12);
    PartialArea p;
    PARTIALAREA(five.K, five.neg.data(), five.pos.data(), range, p);
    EXPECT_EQ(b.partialArea.estimate, p.area);
    EXPECT_EQ(b.standardized.estimate, p.standardized);
    // The inequalities are strict: a limit equal to the estimate would mean that the resamples did
    // not spread to that side.
    for (const BootstrapFigure* f : {&b.area, &b.partialArea, &b.standardized}) {
        EXPECT_LT(f->lower, f->estimate);
        EXPECT_GT(f->upper, f->estimate);
        EXPECT_GT(f->se, 0.0);
    }
    // McClish's form is a straight line of the raw area: its limits are the
    // raw limits mapped, its standard error scaled by 0.5 / (max - min).
    EXPECT_NEAR(b.standardized.lower, MCCLISH(b.partialArea.lower, range), 1e-12);
    EXPECT_NEAR(b.standardized.upper, MCCLISH(b.partialArea.upper, range), 1e-12);
    // Specificity 0.7 to 0.95 is a false positive fraction of 0.05 to 0.3. The largest area is the
    // width, 0.25, and the chance area is (0.09 - 0.0025) / 2 = 0.04375, so the scale is 0.5 /
    // 0.20625, about 2.424.
    const double scale = 0.5 / ((0.3 - 0.05) - (0.09 - 0.0025) / 2.0);
    EXPECT_NEAR(b.standardized.se, scale * b.partialArea.se, 1e-12);
}

TEST(Bootstrap, PerfectSeparationGivesLimitsOfOneAndNoSpread)
{
    const PartialRange range{SPEC, 0.9, 1.0};
    // The negatives fill only the two lower categories and the positives only the two upper ones,
    // so whichever cases are drawn, the resample is again perfectly separated and its area is 1.
    const AreaBootstrap b = bootstrap(CategoryTable({4, 3, 0, 0}, {0, 0, 2, 5}), &range, options(200, 3, 0));
    ASSERT_EQ(b.status, FIT_ESTIMATED);
    EXPECT_EQ(b.area.estimate, 1.0);
    EXPECT_EQ(b.area.se, 0.0);
    EXPECT_EQ(b.area.lower, 1.0);
    EXPECT_EQ(b.area.upper, 1.0);
    // Sensitivity is 1 over the whole range, so the partial area is the width of the range, 1.0 -
    // 0.9 = 0.1, and its standardized form reaches 1.
    EXPECT_NEAR(b.partialArea.lower, 0.1, 1e-15);
    EXPECT_NEAR(b.standardized.upper, 1.0, 1e-12);
}

TEST(Bootstrap, RefusesWhatItCannotResample)
{
    // The bounds are in reverse order, which makes the range unusable although each is a valid
    // specificity.
    const PartialRange bad{SPEC, 0.6, 0.4};
    // Each row breaks one condition and keeps the rest usable: a single category, no negatives, a
    // replicate count just outside either bound, a level at either end of the open interval from 0
    // to 1, and the reversed range.
    const struct {
        CategoryTable table;
        int replicates;
        double level;
        const PartialRange* range;
    } cases[] = {
        {CategoryTable({3}, {3}), 2000, 0.95, nullptr},
        {CategoryTable({0, 0}, {1, 2}), 2000, 0.95, nullptr},
        {five, MIN_BOOTSTRAP_REPLICATES - 1, 0.95, nullptr},
        {five, MAX_BOOTSTRAP_REPLICATES + 1, 0.95, nullptr},
        {five, 2000, 1.0, nullptr},
        {five, 2000, 0.0, nullptr},
        {five, 2000, 0.95, &bad},
    };
    for (const auto& c : cases) {
        // The seed is left at its default, which is why the refused result is expected to report
        // BOOTSTRAP_SEED.
        BootstrapOptions o;
        o.replicates = c.replicates;
        o.level = c.level;
        const AreaBootstrap b = bootstrap(c.table, c.range, o);
        EXPECT_EQ(b.status, FIT_NOT_ESTIMABLE);
        EXPECT_EQ(b.area.estimate, MISSING_VALUE);
        EXPECT_EQ(b.area.lower, MISSING_VALUE);
        // Even a refused run reports the options it was given, while its figures are missing
        // rather than zero.
        EXPECT_EQ(b.replicates, c.replicates);
        EXPECT_EQ(b.seed, BOOTSTRAP_SEED);
    }
    // One case in a state: still resampled, without DeLong's figure.
    const AreaBootstrap single = bootstrap(CategoryTable({2, 1}, {0, 1}), nullptr, options(200, 1, 0));
    EXPECT_EQ(single.status, FIT_ESTIMATED);
    // DeLong's variance divides by the number of cases in a state less one, which is 0 for the
    // single positive here.
    EXPECT_EQ(single.deLongSe, MISSING_VALUE);
    EXPECT_FALSE(single.hasPartial);
    EXPECT_EQ(single.partialArea.estimate, MISSING_VALUE);
}

// With 2000 cases of each state the bootstrap's standard error and DeLong's
// estimate the same spread: their ratio is (n - 1)/n apart in expectation,
// and B = 2000 replicates put about 1.6 % of noise on the bootstrap's.
TEST(Bootstrap, StandardErrorAgreesWithDeLongOnALargeSample)
{
    const CategoryTable t = binormalTable(2000, 2000, 1.0, 2027);
    const AreaBootstrap b = bootstrap(t, nullptr, options(2000, BOOTSTRAP_SEED, 0));
    ASSERT_EQ(b.status, FIT_ESTIMATED);
    // The tolerance of 5 % is about three times the noise of the bootstrap's standard error, 1 /
    // sqrt(2 * 2000) = 1.6 %.
    EXPECT_NEAR(b.area.se / b.deLongSe, 1.0, 0.05) << b.area.se << " against " << b.deLongSe;
    // And the percentile limits lie near the normal ones.
    EXPECT_NEAR(b.area.lower, b.area.estimate - 1.959964 * b.deLongSe, 0.2 * b.deLongSe);
    // 1.959964 is the normal quantile at 97.5 %, so these two checks suppose a default level of
    // 0.95. The limits may stray by a fifth of a standard error.
    EXPECT_NEAR(b.area.upper, b.area.estimate + 1.959964 * b.deLongSe, 0.2 * b.deLongSe);
}

// The paired comparison. Cases from 0 as COMPAREPAIRED takes them.
struct PairedCases {
    int n = 0, k = 0;
    std::vector<double> values;  // values[j * n + i]
    // positive holds 1 or 0, and weight the number of cases an entry stands for.
    std::vector<int> positive, weight;
};

// Each case has one shared normal value that enters all three surrogates, which correlates them as
// measurements on the same person would be. The order of the draws fixes the data: an extra draw
// anywhere changes everything after it.
PairedCases correlatedCases(int n, unsigned seed)
{
    PairedCases c;
    c.n = n;
    c.k = 3;
    c.values.resize(static_cast<std::size_t>(3) * n);
    std::mt19937 rng(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    for (int i = 0; i < n; ++i) {
        // Every third case is positive, so n = 90 gives 30 positives and 60 negatives before
        // weighting.
        const bool pos = i % 3 == 0;
        const double shared = normal(rng);
        c.positive.push_back(pos ? 1 : 0);
        // Weights run from 1 to 3, so the weighted counts differ from the number of entries.
        c.weight.push_back(1 + static_cast<int>(rng() % 3));
        // Three surrogates of growing strength; rounded, so with ties.
        c.values[i] = std::round(4 * (shared + (pos ? 0.5 : 0.0))) / 4;
        // The noise keeps unit variance, 0.36 + 0.64, before rounding to quarters, so the shift of
        // 1.0 is in standard deviations.
        c.values[n + i] = std::round(4 * (0.6 * shared + 0.8 * normal(rng) + (pos ? 1.0 : 0.0))) / 4;
        c.values[2 * n + i] = std::round(4 * (0.5 * shared + 0.8 * normal(rng) + (pos ? 1.5 : 0.0))) / 4;
    }
    return c;
}

PartialComparison comparePartial(const PairedCases& c, int lowPositive, const PartialRange& range,
                                 const BootstrapOptions& o)
{
    PartialComparison r;
    COMPAREPARTIAL(c.n, c.k, c.values.data(), c.positive.data(), c.weight.data(), lowPositive, range, o, r);
    return r;
}

// Surrogate j's partial area alone, through the run's categorisation.
PartialArea alone(const PairedCases& c, int j, int lowPositive, const PartialRange& range)
{
    // CLASSIFY reads its cases from index 1, so the arrays have one spare element at the front and
    // case i moves to i + 1. The values are copied, which leaves c untouched.
    std::vector<double> values(c.n + 1);
    std::vector<int> neg(c.n + 1, 0), pos(c.n + 1, 0);
    for (int i = 0; i < c.n; ++i) {
        values[i + 1] = c.values[static_cast<std::size_t>(j) * c.n + i];
        (c.positive[i] ? pos : neg)[i + 1] = c.weight[i];
    }
    int K = 0;
    // K is set by the call, and neg and pos, which held weights per case, then hold the counts per
    // category that PARTIALAREA reads.
    CLASSIFY(c.n, K, values.data(), neg.data(), pos.data(), lowPositive, 0, 0);
    PartialArea p;
    PARTIALAREA(K, neg.data(), pos.data(), range, p);
    return p;
}

TEST(PartialComparison, DifferencesAreThoseOfThePartialAreasInBothDirections)
{
    PairedCases c = correlatedCases(90, 5);
    // Filled in the order of the loops: indices 0 to 2 for the specificity range, then 3 to 5 for
    // the sensitivity range.
    std::vector<double> firstWay;  // the partial areas read with high values positive
    for (int lowPositive : {0, 1}) {
        // The sign is turned once, before both ranges of the second pass. Negated values read with
        // low as positive rank the cases as before, so the areas must return unchanged.
        if (lowPositive == 1)
            for (double& v : c.values) v = -v;  // the same curves, read the other way
        for (const PartialRange& range : {PartialRange{SPEC, 0.8, 1.0}, PartialRange{SENS, 0.85, 1.0}}) {
            const PartialComparison r = comparePartial(c, lowPositive, range, options(400, 9, 0));
            ASSERT_EQ(r.comparison.status, FIT_ESTIMATED);
            ASSERT_EQ(r.comparison.curves.size(), 3u);
            for (int j = 0; j < 3; ++j) {
                const PartialArea p = alone(c, j, lowPositive, range);
                EXPECT_NEAR(r.comparison.curves[j].area, p.area, 1e-12);
                EXPECT_NEAR(r.standardized[j].estimate, p.standardized, 1e-12);
                // In the second pass the sensitivity range and j = 1, for instance, look up index
                // 3 + 1 = 4.
                if (lowPositive == 0)
                    firstWay.push_back(p.area);
                else
                    EXPECT_NEAR(p.area, firstWay[(range.focus == SPEC ? 0 : 3) + j], 1e-12);
            }
            ASSERT_EQ(r.comparison.pairs.size(), 3u);
            std::vector<double> p;
            for (const ComparedPair& q : r.comparison.pairs) {
                EXPECT_NEAR(q.difference, r.comparison.curves[q.first].area - r.comparison.curves[q.second].area,
                            1e-15);
                // The spread of the differences is that of the covariance.
                const double v = r.comparison.at(q.first, q.first) + r.comparison.at(q.second, q.second) -
                                 2 * r.comparison.at(q.first, q.second);
                // The variance of a difference is the two variances less twice the covariance, so
                // standard error and covariance matrix must come from the same replicates.
                EXPECT_NEAR(q.seDifference, std::sqrt(v), 1e-9);
                EXPECT_NEAR(q.z, q.difference / q.seDifference, 1e-12);
                EXPECT_LT(q.lower, q.upper);
                p.push_back(q.p);
            }
            // Holm's adjustment depends on all p values together, so they are collected over the
            // pairs first and compared in the same order.
            const std::vector<double> holm = HOLMADJUST(p);
            for (std::size_t i = 0; i < p.size(); ++i) EXPECT_EQ(r.comparison.pairs[i].pHolm, holm[i]);
            // Equality of three areas amounts to two independent differences, hence two degrees of
            // freedom.
            EXPECT_EQ(r.comparison.joint.df, 2);
            EXPECT_GE(r.comparison.joint.chiSquare, 0.0);
        }
    }
}

TEST(PartialComparison, SameFiguresForOneTwoAndEightThreadsAndBySeed)
{
    const PairedCases c = correlatedCases(300, 8);
    const PartialRange range{SPEC, 0.9, 1.0};
    const PartialComparison one = comparePartial(c, 0, range, options(1000, 4, 1));
    ASSERT_EQ(one.comparison.status, FIT_ESTIMATED);
    for (int threads : {2, 8}) {
        const PartialComparison r = comparePartial(c, 0, range, options(1000, 4, threads));
        // The whole covariance matrix is compared exactly, so the sums behind it may not depend on
        // which thread finishes first.
        EXPECT_EQ(r.comparison.covariance, one.comparison.covariance);
        for (std::size_t q = 0; q < one.comparison.pairs.size(); ++q) {
            EXPECT_EQ(r.comparison.pairs[q].seDifference, one.comparison.pairs[q].seDifference);
            EXPECT_EQ(r.comparison.pairs[q].lower, one.comparison.pairs[q].lower);
            EXPECT_EQ(r.comparison.pairs[q].upper, one.comparison.pairs[q].upper);
            EXPECT_EQ(r.comparison.pairs[q].pHolm, one.comparison.pairs[q].pHolm);
        }
        for (std::size_t j = 0; j < one.comparison.curves.size(); ++j) {
            EXPECT_EQ(r.comparison.curves[j].lower, one.comparison.curves[j].lower);
            expectSame(r.standardized[j], one.standardized[j]);
        }
    }
    // A different seed must change the covariance; otherwise the equalities above would also hold
    // for a run that ignored its seed.
    const PartialComparison other = comparePartial(c, 0, range, options(1000, 5, 1));
    EXPECT_NE(other.comparison.covariance, one.comparison.covariance);
}

// A case of weight w is w cases: written out as w neighbouring cases of
// weight 1 the comparison draws the very same samples.
TEST(PartialComparison, AWeightIsThatManyCases)
{
    const PairedCases c = correlatedCases(40, 3);
    PairedCases expanded;
    expanded.k = c.k;
    // Weights 2, 1, 3 would give the cases 0, 0, 1, 2, 2, 2. The copies stay next to each other so
    // that a draw points to the same original case in both forms.
    for (int i = 0; i < c.n; ++i)
        for (int w = 0; w < c.weight[i]; ++w) {
            expanded.positive.push_back(c.positive[i]);
            expanded.weight.push_back(1);
        }
    expanded.n = static_cast<int>(expanded.positive.size());
    // The surrogate is the outer loop because values are stored surrogate by surrogate; the cases
    // are repeated exactly as above, or values and states would no longer line up.
    for (int j = 0; j < c.k; ++j)
        for (int i = 0; i < c.n; ++i)
            for (int w = 0; w < c.weight[i]; ++w) expanded.values.push_back(c.values[static_cast<std::size_t>(j) * c.n + i]);
    const PartialRange range{SENS, 0.8, 1.0};
    const PartialComparison a = comparePartial(c, 0, range, options(300, 2, 0));
    const PartialComparison b = comparePartial(expanded, 0, range, options(300, 2, 0));
    ASSERT_EQ(a.comparison.status, FIT_ESTIMATED);
    EXPECT_EQ(a.comparison.covariance, b.comparison.covariance);
    for (std::size_t j = 0; j < a.comparison.curves.size(); ++j) {
        EXPECT_EQ(a.comparison.curves[j].area, b.comparison.curves[j].area);
        EXPECT_EQ(a.comparison.curves[j].lower, b.comparison.curves[j].lower);
        // The negatives are counted by weight, so both forms report the same number.
        EXPECT_EQ(a.comparison.curves[j].nNeg, b.comparison.curves[j].nNeg);
    }
}

TEST(PartialComparison, IdenticalSurrogatesDifferByNothingAndHaveNoTest)
{
    PairedCases c = correlatedCases(60, 1);
    std::copy(c.values.begin(), c.values.begin() + c.n, c.values.begin() + c.n);  // surrogate 2 = surrogate 1
    const PartialComparison r = comparePartial(c, 0, PartialRange{SPEC, 0.8, 1.0}, options(200, 1, 0));
    // The checks take the first pair to be that of the two identical surrogates.
    const ComparedPair& q = r.comparison.pairs[0];
    EXPECT_EQ(q.difference, 0.0);
    EXPECT_EQ(q.seDifference, 0.0);
    // Difference and standard error are both 0, so z would be 0 / 0; it is reported as missing,
    // and with it both p values.
    EXPECT_EQ(q.z, MISSING_VALUE);
    EXPECT_EQ(q.p, MISSING_VALUE);
    EXPECT_EQ(q.pHolm, MISSING_VALUE);
    EXPECT_EQ(r.comparison.joint.chiSquare, MISSING_VALUE);  // a singular covariance
}

TEST(PartialComparison, RefusesTooFewCasesSurrogatesOrABadRange)
{
    const PairedCases c = correlatedCases(30, 2);
    PartialComparison r;
    // One surrogate leaves no pair to compare.
    COMPAREPARTIAL(c.n, 1, c.values.data(), c.positive.data(), c.weight.data(), 0, PartialRange{}, BootstrapOptions{}, r);
    EXPECT_EQ(r.comparison.status, FIT_NOT_ESTIMABLE);
    // A range whose bounds coincide has no width and so no area.
    COMPAREPARTIAL(c.n, c.k, c.values.data(), c.positive.data(), c.weight.data(), 0, PartialRange{SPEC, 1.0, 1.0},
                   BootstrapOptions{}, r);
    EXPECT_EQ(r.comparison.status, FIT_NOT_ESTIMABLE);
    EXPECT_TRUE(r.comparison.curves.empty());
    // One positive against three negatives, with two surrogates of four values each. A single area
    // is still resampled with one case in a state, but the comparison refuses it.
    const std::vector<int> onePositive = {1, 0, 0, 0}, weights(4, 1);
    const std::vector<double> values(8, 1.0);
    COMPAREPARTIAL(4, 2, values.data(), onePositive.data(), weights.data(), 0, PartialRange{}, BootstrapOptions{}, r);
    EXPECT_EQ(r.comparison.status, FIT_NOT_ESTIMABLE);
}

}  // namespace
