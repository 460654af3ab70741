// Partial areas against figures worked out by hand and against an
// independent integration of the empirical ROC built here from the cases
// themselves, weighted cases written out as repeated cases.

#include "stats/partial_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "category_table.h"
#include "stats/nonparametric_area.h"

namespace {

constexpr PartialFocus SPEC = PartialFocus::Specificity;
constexpr PartialFocus SENS = PartialFocus::Sensitivity;

PartialArea partial(const CategoryTable& t, PartialFocus focus, double from, double to)
{
    PartialArea r;
    PARTIALAREA(t.K, t.neg.data(), t.pos.data(), PartialRange{focus, from, to}, r);
    return r;
}

// Four cases: a negative alone, a negative tied with a positive, a positive
// alone. From the origin the curve runs up to (0, 0.5), along the tie to
// (0.5, 1) and across to (1, 1): TPR = 0.5 + FPR on [0, 0.5], 1 beyond; its
// area is 0.875 (3.5 of the 4 pairs).
TEST(PartialArea, FourCaseCurveByHand)
{
    const CategoryTable t({1, 1, 0}, {0, 1, 1});
    const struct {
        PartialFocus focus;
        double from, to, area, standardized;
    } cases[] = {
        // FPR 0..0.2 cuts the tie's segment: 0.1 + 0.2^2/2; McClish with
        // min 0.02, max 0.2: 0.5 (1 + 0.1/0.18) = 7/9.
        {SPEC, 0.8, 1.0, 0.12, 7.0 / 9.0},
        // FPR 0..0.5 ends on the vertex (0.5, 1): 0.25 + 0.125; min 0.125,
        // max 0.5: 0.5 (1 + 0.25/0.375) = 5/6.
        {SPEC, 0.5, 1.0, 0.375, 5.0 / 6.0},
        // FPR 0.4..0.8 across the vertex: 0.05 + 0.045 + 0.3; min 0.24,
        // max 0.4: 0.5 (1 + 0.155/0.16).
        {SPEC, 0.2, 0.6, 0.395, 0.5 * (1.0 + 0.155 / 0.16)},
        // TPR 0.9..1: 1 - FPR = 1.5 - TPR, so 0.15 - 0.095; min (diagonal,
        // 1 - TPR) 0.005, max 0.1: 0.5 (1 + 0.05/0.095).
        {SENS, 0.9, 1.0, 0.055, 0.5 * (1.0 + 0.05 / 0.095)},
        // TPR 0.4..0.6: 0.1 along the vertical step (FPR 0), then 0.095;
        // min 0.2 - (0.36 - 0.16)/2 = 0.1, max 0.2: 0.5 (1 + 0.095/0.1).
        {SENS, 0.4, 0.6, 0.195, 0.5 * (1.0 + 0.095 / 0.1)},
        // The whole range, either way: the area, and McClish's form is the area.
        {SPEC, 0.0, 1.0, 0.875, 0.875},
        {SENS, 0.0, 1.0, 0.875, 0.875},
    };
    for (const auto& c : cases) {
        const PartialArea r = partial(t, c.focus, c.from, c.to);
        EXPECT_EQ(r.status, FIT_ESTIMATED);
        EXPECT_NEAR(r.area, c.area, 1e-12) << c.from << ".." << c.to;
        EXPECT_NEAR(r.standardized, c.standardized, 1e-12) << c.from << ".." << c.to;
    }
}

TEST(PartialArea, DiagonalStandardisesToOneHalfAndPerfectCurveToOne)
{
    const CategoryTable diagonal({5, 5}, {5, 5}), perfect({5, 0}, {0, 5});
    const double ranges[][2] = {{0.0, 0.1}, {0.8, 1.0}, {0.3, 0.7}, {0.0, 1.0}, {0.95, 1.0}};
    for (PartialFocus focus : {SPEC, SENS})
        for (const auto& range : ranges) {
            EXPECT_NEAR(partial(diagonal, focus, range[0], range[1]).standardized, 0.5, 1e-12);
            const PartialArea best = partial(perfect, focus, range[0], range[1]);
            EXPECT_NEAR(best.standardized, 1.0, 1e-12);
            EXPECT_NEAR(best.area, range[1] - range[0], 1e-12);  // the whole strip
        }
}

TEST(PartialArea, NotEstimableWithoutTwoCategoriesBothStatesOrAValidRange)
{
    const CategoryTable usable({3, 1}, {1, 3});
    const struct {
        CategoryTable table;
        double from, to;
    } cases[] = {
        {CategoryTable({3}, {3}), 0.0, 1.0},    // one category
        {CategoryTable({0, 0}, {2, 3}), 0.0, 1.0},  // no negative case
        {CategoryTable({2, 3}, {0, 0}), 0.0, 1.0},  // no positive case
        {usable, 0.5, 0.5},                     // empty range
        {usable, 0.6, 0.4},                     // reversed
        {usable, -0.1, 0.5},
        {usable, 0.5, 1.1},
        {usable, 0.0, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& c : cases) {
        const PartialArea r = partial(c.table, SPEC, c.from, c.to);
        EXPECT_EQ(r.status, FIT_NOT_ESTIMABLE) << c.from << ".." << c.to;
        EXPECT_EQ(r.area, MISSING_VALUE);
        EXPECT_EQ(r.standardized, MISSING_VALUE);
    }
    EXPECT_EQ(partial(usable, SPEC, 0.0, 1.0).status, FIT_ESTIMATED);
}

// The independent computation: the ROC points straight from the expanded
// cases (for each distinct value, the fractions of each state at or beyond
// it), then on every stretch between neighbouring breakpoints of the
// integration variable the curve is straight, so the midpoint rule is exact
// there; the midpoint is never on a vertical step.
struct Case {
    double value;
    bool positive;
};

double bruteForce(const std::vector<Case>& cases, bool lowPositive, PartialFocus focus, double from, double to)
{
    std::vector<double> thresholds;
    double nNeg = 0, nPos = 0;
    for (const Case& c : cases) {
        thresholds.push_back(c.value);
        (c.positive ? nPos : nNeg) += 1;
    }
    std::sort(thresholds.begin(), thresholds.end());
    thresholds.erase(std::unique(thresholds.begin(), thresholds.end()), thresholds.end());
    if (!lowPositive) std::reverse(thresholds.begin(), thresholds.end());
    std::vector<double> u{0.0}, v{focus == SPEC ? 0.0 : 1.0};  // from the origin up the curve
    for (double t : thresholds) {
        double fp = 0, tp = 0;
        for (const Case& c : cases)
            if (lowPositive ? c.value <= t : c.value >= t) (c.positive ? tp : fp) += 1;
        u.push_back(focus == SPEC ? fp / nNeg : tp / nPos);
        v.push_back(focus == SPEC ? tp / nPos : 1.0 - fp / nNeg);
    }
    const double lo = focus == SPEC ? 1.0 - to : from, hi = focus == SPEC ? 1.0 - from : to;
    auto at = [&](double x) {
        for (std::size_t i = 1; i < u.size(); ++i)
            if (u[i] > u[i - 1] && x >= u[i - 1] && x <= u[i])
                return v[i - 1] + (v[i] - v[i - 1]) * (x - u[i - 1]) / (u[i] - u[i - 1]);
        ADD_FAILURE() << "no segment over " << x;
        return 0.0;
    };
    std::vector<double> breaks{lo, hi};
    for (double x : u)
        if (x > lo && x < hi) breaks.push_back(x);
    std::sort(breaks.begin(), breaks.end());
    double area = 0;
    for (std::size_t i = 1; i < breaks.size(); ++i)
        if (breaks[i] > breaks[i - 1]) area += (breaks[i] - breaks[i - 1]) * at((breaks[i] + breaks[i - 1]) / 2);
    return area;
}

TEST(PartialArea, RandomCurvesWithTiesWeightsAndBothDirectionsMatchDirectIntegration)
{
    std::mt19937 rng(26);
    for (int trial = 0; trial < 300; ++trial) {
        const int m = 2 + static_cast<int>(rng() % 30);
        const int distinct = 1 + static_cast<int>(rng() % 12);  // few values: many ties
        const int lowPositive = static_cast<int>(rng() % 2);
        // The run's arrays, 1..m: each entry one value with a weighted count
        // as a negative or a positive case; and the same cases written out.
        std::vector<double> values(m + 1);
        std::vector<int> neg(m + 1, 0), pos(m + 1, 0);
        std::vector<Case> expanded;
        for (int i = 1; i <= m; ++i) {
            values[i] = static_cast<double>(rng() % distinct) * 0.5 - 2.0;
            const int w = 1 + static_cast<int>(rng() % 4);
            const bool positive = (rng() % 2) == 1;
            (positive ? pos : neg)[i] = w;
            for (int c = 0; c < w; ++c) expanded.push_back({values[i], positive});
        }
        int K = 0;
        CLASSIFY(m, K, values.data(), neg.data(), pos.data(), lowPositive, 0, 0);
        int NNeg = 0, NPos = 0;
        for (int k = 1; k <= K; ++k) {
            NNeg += neg[k];
            NPos += pos[k];
        }
        for (PartialFocus focus : {SPEC, SENS}) {
            double from = static_cast<double>(rng() % 1000) / 1000.0, to = static_cast<double>(rng() % 1000) / 1000.0;
            if (from > to) std::swap(from, to);
            if (trial % 10 == 0) from = 0.0, to = 1.0;
            if (from == to) to = std::min(1.0, from + 0.05);
            PartialArea r;
            PARTIALAREA(K, neg.data(), pos.data(), PartialRange{focus, from, to}, r);
            if (K < 2 || NNeg == 0 || NPos == 0) {
                EXPECT_EQ(r.status, FIT_NOT_ESTIMABLE);
                continue;
            }
            ASSERT_EQ(r.status, FIT_ESTIMATED);
            EXPECT_NEAR(r.area, bruteForce(expanded, lowPositive == 1, focus, from, to), 1e-12)
                << "trial " << trial << (focus == SPEC ? " specificity " : " sensitivity ") << from << ".." << to;
            if (from == 0.0 && to == 1.0) {
                // The whole range is NPAR's area.
                std::vector<double> X(K + 1), Y(K + 1);
                GETDATAPOINTS(K, neg.data(), pos.data(), NNeg, NPos, X.data(), Y.data());
                NonparametricArea a;
                NPAR(K, X.data(), Y.data(), neg.data(), pos.data(), NNeg, NPos, a);
                EXPECT_NEAR(r.area, a.area, 1e-12);
                EXPECT_NEAR(r.standardized, a.area, 1e-12);
            }
        }
    }
}

}  // namespace
