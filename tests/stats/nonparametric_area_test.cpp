// The nonparametric area against its stated cases and against a brute-force
// computation over every (negative, positive) pair of cases: the
// Mann-Whitney count for the area and DeLong's variance from the structural
// components of each single case.

#include "stats/nonparametric_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/categorize.h"
#include "data/dataset_store.h"
#include "category_table.h"

namespace {

NonparametricArea npar(const CategoryTable& t)
{
    NonparametricArea r{-7.0, -7.0, FIT_NO_CONVERGENCE};
    NPAR(t.K, t.X.data(), t.Y.data(), t.neg.data(), t.pos.data(), t.NNeg, t.NPos, r);
    return r;
}

// One value per case (the category number), every case on its own.
struct BruteForce {
    double area = 0.0, se = 0.0;
};

BruteForce bruteForce(const std::vector<double>& negatives, const std::vector<double>& positives)
{
    const double m = static_cast<double>(negatives.size());
    const double n = static_cast<double>(positives.size());
    auto psi = [](double neg, double pos) { return pos > neg ? 1.0 : pos == neg ? 0.5 : 0.0; };
    double sum = 0.0;
    for (double a : negatives)
        for (double b : positives) sum += psi(a, b);
    BruteForce r;
    r.area = sum / (m * n);
    double s10 = 0.0, s01 = 0.0;
    for (double b : positives) {
        double v = 0.0;
        for (double a : negatives) v += psi(a, b);
        s10 += (v / m - r.area) * (v / m - r.area);
    }
    for (double a : negatives) {
        double v = 0.0;
        for (double b : positives) v += psi(a, b);
        s01 += (v / n - r.area) * (v / n - r.area);
    }
    r.se = std::sqrt(s10 / (n - 1.0) / n + s01 / (m - 1.0) / m);
    return r;
}

}  // namespace

TEST(Npar, StatedCases)
{
    struct Case {
        const char* what;
        CategoryTable table;
        double area, seArea, tol;
    } cases[] = {
        {"perfect separation", CategoryTable({5, 0}, {0, 5}), 1.0, 0.0, 1e-15},
        {"no discrimination", CategoryTable({5, 5}, {5, 5}), 0.5, std::sqrt(0.625 / 90 + 0.625 / 90), 1e-15},
        // Every case counts: the three negatives of category 2 have
        // component 0, so their terms are area^2 = 0.0625 each; Sneg = 0.375.
        {"cases with component 0", CategoryTable({3, 3}, {3, 0}), 0.25, std::sqrt(0.375 / 30), 1e-15},
        {"five categories", CategoryTable({33, 6, 6, 11, 2}, {3, 2, 2, 11, 33}), 0.8932, 0.0307, 5e-5},
        {"reversed order", CategoryTable({0, 5}, {5, 0}), 0.0, 0.0, 1e-15},
    };
    for (const Case& c : cases) {
        const NonparametricArea r = npar(c.table);
        EXPECT_EQ(r.status, FIT_ESTIMATED) << c.what;
        EXPECT_NEAR(r.area, c.area, c.tol) << c.what;
        EXPECT_NEAR(r.seArea, c.seArea, c.tol) << c.what;
    }
}

TEST(Npar, TooFewCategoriesOrCases)
{
    struct Case {
        const char* what;
        CategoryTable table;
        FitStatus status;
        double area;  // MISSING_VALUE when not computed
        bool hasSe;
    } cases[] = {
        {"one category", CategoryTable({4}, {3}), FIT_NOT_ESTIMABLE, MISSING_VALUE, false},
        {"no positives", CategoryTable({4, 2}, {0, 0}), FIT_NOT_ESTIMABLE, MISSING_VALUE, false},
        {"no negatives", CategoryTable({0, 0, 0}, {1, 2, 3}), FIT_NOT_ESTIMABLE, MISSING_VALUE, false},
        // One positive case in the top category, above 3 of 4 negatives and
        // beside the last: (3 + 0.5) / 4.
        {"one positive", CategoryTable({3, 1}, {0, 1}), FIT_ESTIMATED, 0.875, false},
        {"one negative", CategoryTable({1, 0}, {2, 2}), FIT_ESTIMATED, 0.75, false},
        {"two of each", CategoryTable({2, 0}, {0, 2}), FIT_ESTIMATED, 1.0, true},
    };
    for (const Case& c : cases) {
        const NonparametricArea r = npar(c.table);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_DOUBLE_EQ(r.area, c.area) << c.what;
        if (c.hasSe) {
            EXPECT_GE(r.seArea, 0.0) << c.what;
        } else {
            EXPECT_EQ(r.seArea, MISSING_VALUE) << c.what;
        }
    }
}

// Random weighted cases with many ties, categorised as the run does, against
// every pair counted one by one.
TEST(Npar, AgreesWithPairwiseCount)
{
    std::mt19937 rng(42);
    for (int trial = 0; trial < 300; ++trial) {
        const int m = std::uniform_int_distribution<int>(4, 60)(rng);
        const int distinct = std::uniform_int_distribution<int>(2, 12)(rng);
        const int maxWeight = trial % 2 ? 3 : 1;
        std::vector<double> values{0.0};
        std::vector<int> neg{0}, pos{0};
        std::vector<double> negatives, positives;  // one entry per weighted case
        for (int i = 0; i < m; ++i) {
            const double v = std::uniform_int_distribution<int>(1, distinct)(rng);
            const int w = std::uniform_int_distribution<int>(1, maxWeight)(rng);
            const bool positive = std::uniform_int_distribution<int>(0, 1)(rng);
            values.push_back(v);
            neg.push_back(positive ? 0 : w);
            pos.push_back(positive ? w : 0);
            for (int k = 0; k < w; ++k) (positive ? positives : negatives).push_back(v);
        }
        if (negatives.size() < 2 || positives.size() < 2) continue;

        const int low = trial % 3 == 0;
        int K = 0;
        CLASSIFY(m, K, values.data(), neg.data(), pos.data(), low, 0, 200);
        if (K < 2) continue;
        std::vector<double> X(K + 1), Y(K + 1);
        int NNeg, NPos;
        GETDATAPOINTS(K, neg.data(), pos.data(), NNeg, NPos, X.data(), Y.data());
        NonparametricArea r;
        NPAR(K, X.data(), Y.data(), neg.data(), pos.data(), NNeg, NPos, r);

        // With low values positive the pairs are counted on the negated scale.
        if (low)
            for (auto* list : {&negatives, &positives})
                for (double& v : *list) v = -v;
        const BruteForce expected = bruteForce(negatives, positives);
        ASSERT_EQ(r.status, FIT_ESTIMATED);
        EXPECT_NEAR(r.area, expected.area, 1e-12) << "trial " << trial;
        // The pair count is exact in halves; its one division is the area.
        EXPECT_EQ(r.area, expected.area) << "trial " << trial;
        EXPECT_NEAR(r.seArea, expected.se, 1e-12) << "trial " << trial;
    }
}

// Perfectly separated data whose trapezoids over the rounded fractions sum
// to 1.0000000000000002 (found by a search over random separated tables):
// the area is 1 exactly, and never beyond it in any separated table.
TEST(Npar, PerfectlySeparatedDataGiveAnAreaOfExactlyOne)
{
    const CategoryTable tables[] = {
        {{15, 11, 34, 5, 22, 3, 0}, {0, 0, 0, 0, 0, 0, 11}},
        {{36, 27, 10, 5, 15, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 4, 1, 21, 37}},
        {{20, 34, 35, 5, 18, 8, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 26, 20, 17, 30}},
    };
    for (const CategoryTable& t : tables) {
        const NonparametricArea r = npar(t);
        EXPECT_EQ(r.area, 1.0) << t.K;
        EXPECT_EQ(r.seArea, 0.0) << t.K;
    }
    std::mt19937 rng(7);
    auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<int> neg, pos;
        const int kNeg = draw(1, 8), kPos = draw(1, 8);
        for (int i = 0; i < kNeg; ++i) {
            neg.push_back(draw(1, 60));
            pos.push_back(0);
        }
        for (int i = 0; i < kPos; ++i) {
            neg.push_back(0);
            pos.push_back(draw(1, 60));
        }
        const NonparametricArea r = npar(CategoryTable(neg, pos));
        ASSERT_EQ(r.area, 1.0) << trial;
    }
}
