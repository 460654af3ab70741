// Surrogate categorisation: the stated examples, and random data against a
// plain model of the same rules (a map of distinct values, and merging by
// removing one category at a time).

#include "analysis/categorize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "data/dataset_store.h"

namespace {

// Checks the sorting, grouping and merging of surrogate values, and the ROC points computed from
// the resulting categories. Test data are held in Cases, whose arrays start at entry 1 and are
// handed to the routines, which rewrite them in place and report how many leading entries count.
// Small wrappers turn that prefix into a list of Category records that can be compared and
// printed. Fixed tables give exact answers, and random data are compared with a slower model of
// the same rules, which the merging table also checks.
struct Category {
    double value;
    int neg, pos;
    // Values are compared exactly, without a tolerance, because a category's value is taken over
    // from a case and not computed. 0.0 and -0.0 count as equal.
    friend bool operator==(const Category& a, const Category& b)
    {
        return a.value == b.value && a.neg == b.neg && a.pos == b.pos;
    }
};

// Lets a failed comparison print readable categories. It must stay in the namespace of Category,
// where the test library looks it up.
std::ostream& operator<<(std::ostream& os, const Category& c)
{
    return os << "(" << c.value << ": " << c.neg << ", " << c.pos << ")";
}

// The run's three arrays, indexed from 1.
struct Cases {
    // Each array begins with a filler at entry 0, so that case i sits at index i; size() leaves
    // the filler out.
    std::vector<double> values{0.0};
    std::vector<int> neg{0}, pos{0};
    void add(double v, int n, int p)
    {
        values.push_back(v);
        neg.push_back(n);
        pos.push_back(p);
    }
    int size() const { return static_cast<int>(values.size()) - 1; }
    // Reads back entries 1 to K. Whatever a routine left beyond K is ignored, and K = 0 gives an
    // empty list.
    std::vector<Category> first(int K) const
    {
        std::vector<Category> out;
        for (int k = 1; k <= K; ++k) out.push_back({values[k], neg[k], pos[k]});
        return out;
    }
};

Cases casesOf(const std::vector<Category>& list)
{
    Cases c;
    for (const Category& x : list) c.add(x.value, x.neg, x.pos);
    return c;
}

// The cases come by value because CLASSIFY overwrites its arrays; the caller can therefore
// classify the same data again or pass it to the model.
std::vector<Category> classify(Cases c, int lowValuesPositive, int modelBinormal, int maxCategories = 200)
{
    int K = -1;
    CLASSIFY(c.size(), K, c.values.data(), c.neg.data(), c.pos.data(), lowValuesPositive, modelBinormal,
             maxCategories);
    return c.first(K);
}

std::vector<Category> categorize(const std::vector<Category>& list, int maxCategories)
{
    Cases c = casesOf(list);
    // For CATEGORIZE this is input and output: the number of categories on entry, and the number
    // left on return.
    int K = c.size();
    CATEGORIZE(K, c.values.data(), c.neg.data(), c.pos.data(), maxCategories);
    return c.first(K);
}

// The merging rules read literally: remove a short category, shift the rest.
std::vector<Category> modelCategorize(std::vector<Category> c, int maxCategories)
{
    // A lone category is returned as it is, even when it lacks a state; the rule that clears one
    // applies after merging.
    if (c.size() < 2) return c;
    // Pass t requires at least t negatives and t positives in a category. The first pass runs even
    // when the number of categories is already within the limit.
    for (int t = 1;; ++t) {
        // Going from the top down means that a category which has just received counts is examined
        // next, with its new totals. With (2,2), (1,0), (0,1), (0,1) the last two become (0,2),
        // which is still short and goes down to make (1,2).
        for (std::size_t k = c.size() - 1; k >= 1; --k) {
            if (c[k].neg < t || c[k].pos < t) {
                c[k - 1].neg += c[k].neg;
                c[k - 1].pos += c[k].pos;
                c.erase(c.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
        // The first category has no lower neighbour, so it takes the next one up and keeps its own
        // value. One merge is enough, since the neighbour has already met the requirement. With no
        // neighbour left, nothing is reported.
        if (c[0].neg < t || c[0].pos < t) {
            if (c.size() >= 2) {
                c[0].neg += c[1].neg;
                c[0].pos += c[1].pos;
                c.erase(c.begin() + 1);
            } else {
                c.clear();
            }
        }
        // The next pass, with a higher t, runs while there are at least two categories and more
        // than the limit. The size on entry to a pass is thus at least 2, and c.size() - 1 cannot
        // wrap.
        if (c.size() < 2 || static_cast<int>(c.size()) <= maxCategories) return c;
    }
}

// Distinct values with their summed counts, in category order.
std::vector<Category> modelClassify(const Cases& cases, int lowValuesPositive)
{
    // The map sorts by value and gathers ties. It treats 0.0 and -0.0 as one key.
    std::map<double, std::pair<int, int>> byValue;
    for (int i = 1; i <= cases.size(); ++i) {
        byValue[cases.values[i]].first += cases.neg[i];
        byValue[cases.values[i]].second += cases.pos[i];
    }
    std::vector<Category> out;
    for (const auto& [v, counts] : byValue) out.push_back({v, counts.first, counts.second});
    // When low values point to the positive state the categories run from high to low, so that
    // later ones point more strongly to it.
    if (lowValuesPositive == 1) std::reverse(out.begin(), out.end());
    return out;
}

Cases randomCases(std::mt19937& rng, int m, int distinct, int maxWeight)
{
    Cases c;
    std::uniform_int_distribution<int> value(1, distinct), weight(1, maxWeight), coin(0, 1);
    for (int i = 0; i < m; ++i) {
        const int w = weight(rng);
        const bool positive = coin(rng);
        // Multiples of 0.25 are exact in binary, so equal draws are true ties. The weight goes to
        // one state and the other gets 0.
        c.add(value(rng) * 0.25 - 3.0, positive ? 0 : w, positive ? w : 0);
    }
    return c;
}

}  // namespace

TEST(Classify, StatedExamples)
{
    const std::vector<Category> input = {{3, 1, 0}, {1, 0, 1}, {2, 1, 0}, {1, 0, 1}};
    struct Case {
        int lowValuesPositive;
        std::vector<Category> categories;
        std::vector<double> X, Y;
    } cases[] = {
        {0, {{1, 0, 2}, {2, 1, 0}, {3, 1, 0}}, {1, 1, 0.5}, {1, 0, 0}},
        {1, {{3, 1, 0}, {2, 1, 0}, {1, 0, 2}}, {1, 0.5, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        Cases work = casesOf(input);
        int K = -1;
        CLASSIFY(work.size(), K, work.values.data(), work.neg.data(), work.pos.data(), c.lowValuesPositive, 0, 200);
        // Stops here when the count is wrong, since K sizes the arrays below.
        ASSERT_EQ(K, 3);
        EXPECT_EQ(work.first(K), c.categories);

        int NNeg = -1, NPos = -1;
        std::vector<double> X(K + 1), Y(K + 1);
        // A point is the share of a state found in category k or later. In the first example the
        // negatives are 0, 1, 1, so X is 2/2, 2/2, 1/2; the positives are 2, 0, 0, so Y is 1, 0,
        // 0.
        GETDATAPOINTS(K, work.neg.data(), work.pos.data(), NNeg, NPos, X.data(), Y.data());
        EXPECT_EQ(NNeg, 2);
        EXPECT_EQ(NPos, 2);
        for (int k = 1; k <= K; ++k) {
            EXPECT_DOUBLE_EQ(X[k], c.X[k - 1]) << "k = " << k;
            EXPECT_DOUBLE_EQ(Y[k], c.Y[k - 1]) << "k = " << k;
        }
    }
}

TEST(Classify, SizesAndModels)
{
    Cases none;
    EXPECT_TRUE(classify(none, 0, 1).empty());
    EXPECT_TRUE(classify(none, 1, 0).empty());

    // A single distinct value is one category, not merged even when it
    // lacks a state.
    Cases one;
    one.add(5.0, 1, 0);
    one.add(5.0, 2, 0);
    EXPECT_EQ(classify(one, 0, 1), (std::vector<Category>{{5.0, 3, 0}}));

    // Every case negative: merging leaves nothing to report.
    Cases negatives;
    for (int i = 1; i <= 6; ++i) negatives.add(i, 1, 0);
    // The six negatives collect in the first category as (6, 0), which still has no positive case
    // and is dropped.
    EXPECT_TRUE(classify(negatives, 0, 1).empty());
    EXPECT_EQ(classify(negatives, 0, 0).size(), 6u);

    // The nonparametric model keeps every distinct value, whatever the limit.
    Cases many;
    for (int i = 1; i <= 500; ++i) many.add(i * 0.5, 1, 1);
    EXPECT_EQ(classify(many, 0, 0, 2).size(), 500u);
    EXPECT_EQ(classify(many, 1, 0, 200).size(), 500u);
}

// Category 2 becomes (2, 3) and category 1 then (5, 3), keeping the value 10. Two categories are
// within the limit, so one pass is enough.
TEST(Categorize, StatedMergeExample)
{
    // Category 3 goes into 2, then category 1 (no positives) takes 2.
    EXPECT_EQ(categorize({{10, 3, 0}, {20, 2, 1}, {30, 0, 2}, {40, 1, 3}}, 200),
              (std::vector<Category>{{10, 5, 3}, {40, 1, 3}}));
}

TEST(Categorize, TableOfCases)
{
    struct Case {
        const char* what;
        std::vector<Category> in;
        int maxCategories;
        std::vector<Category> out;
    } cases[] = {
        {"nothing short", {{1, 1, 1}, {2, 2, 1}, {3, 1, 4}}, 200, {{1, 1, 1}, {2, 2, 1}, {3, 1, 4}}},
        {"a merged category is examined again",
         {{1, 2, 2}, {2, 1, 0}, {3, 0, 1}, {4, 0, 1}},
         200,
         {{1, 2, 2}, {2, 1, 2}}},
        {"the top one goes down", {{1, 2, 2}, {2, 3, 3}, {3, 0, 5}}, 200, {{1, 2, 2}, {2, 3, 8}}},
        {"the first one goes up", {{1, 0, 5}, {2, 3, 3}, {3, 2, 2}}, 200, {{1, 3, 8}, {3, 2, 2}}},
        {"a short second goes into the first, which then takes the next",
         {{1, 0, 1}, {2, 0, 1}, {3, 2, 2}},
         200,
         {{1, 2, 4}}},
        {"all into one, still short", {{1, 1, 0}, {2, 2, 0}, {3, 0, 0}}, 200, {}},
        {"one category on entry", {{1, 0, 3}}, 200, {{1, 0, 3}}},
        {"too many: a second pass with t = 2",
         {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}},
         3,
         {{1, 2, 2}, {3, 2, 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(categorize(c.in, c.maxCategories), c.out) << c.what;
        // Holds the model to the same answers worked out by hand, so that its verdict on random
        // data carries weight.
        EXPECT_EQ(modelCategorize(c.in, c.maxCategories), c.out) << c.what << " (model)";
    }
}

TEST(Categorize, PassesContinueUntilAtMostTheMaximum)
{
    // 500 categories of one negative and one positive: t = 1 merges nothing,
    // t = 2 pairs them (250 of (2, 2)), t = 3 pairs those (125 of (4, 4)),
    // each keeping the value of its lowest member.
    std::vector<Category> in;
    for (int i = 1; i <= 500; ++i) in.push_back({static_cast<double>(i), 1, 1});
    std::vector<Category> expected;
    // Each group of four keeps its lowest value: 1, 5, 9 and so on up to 497.
    for (int i = 1; i <= 125; ++i) expected.push_back({static_cast<double>(4 * i - 3), 4, 4});
    EXPECT_EQ(categorize(in, 200), expected);
    // The limit itself is allowed: 500 categories stop after t = 1 when the limit is 500, and 250
    // stop after t = 2 when it is 250.
    EXPECT_EQ(categorize(in, 500).size(), 500u);
    EXPECT_EQ(categorize(in, 250).size(), 250u);
}

TEST(Classify, RandomDataAgainstThePlainRules)
{
    // The fixed seed makes a failing trial repeatable with the same standard library; another
    // library's distributions may draw different data.
    std::mt19937 rng(20240601);
    for (int trial = 0; trial < 400; ++trial) {
        // May be 0, so empty input takes part as well. Every third trial below uses weights up to
        // 4, and the direction alternates.
        const int m = std::uniform_int_distribution<int>(0, 300)(rng);
        const int distinct = std::uniform_int_distribution<int>(1, 120)(rng);
        const Cases cases = randomCases(rng, m, distinct, trial % 3 == 0 ? 4 : 1);
        const int low = trial % 2;
        const int maxCategories = std::uniform_int_distribution<int>(2, 40)(rng);

        const std::vector<Category> plain = modelClassify(cases, low);
        EXPECT_EQ(classify(cases, low, 0), plain) << "trial " << trial;
        EXPECT_EQ(classify(cases, low, 1, maxCategories), modelCategorize(plain, maxCategories)) << "trial " << trial;
    }
}

// Large groups are sorted by the bits of the values: signs, magnitudes far
// apart, subnormals, both zeros and long runs of one value.
TEST(Classify, WideRangingValues)
{
    std::mt19937 rng(11);
    // 1e-310 lies below the smallest normal double. The two zeros differ in their sign bit but
    // must end up in one category.
    const double specials[] = {0.0, -0.0, 1e-310, -1e-310, 1e-300, -1e-300, 1e34, -1e34, 0.1, -0.1, 1.0, -1.0};
    for (int trial = 0; trial < 20; ++trial) {
        Cases cases;
        const int m = 65 + trial * 300;
        std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
        std::uniform_int_distribution<int> exponent(-300, 30), pick(0, 9), special(0, 11), coin(0, 1);
        for (int i = 0; i < m; ++i) {
            const int kind = pick(rng);
            // About three draws in ten are special values, two are 42.0 to form long ties, and the
            // rest are spread over powers of two from -300 to 30.
            const double v = kind < 3 ? specials[special(rng)] : kind < 5 ? 42.0 : std::ldexp(mantissa(rng), exponent(rng));
            const bool positive = coin(rng);
            cases.add(v, positive ? 0 : 1, positive ? 1 : 0);
        }
        for (int low : {0, 1}) {
            const std::vector<Category> plain = modelClassify(cases, low);
            EXPECT_EQ(classify(cases, low, 0), plain) << "trial " << trial;
        }
    }
}

TEST(Classify, MergedCategoriesHoldBothStates)
{
    std::mt19937 rng(7);
    for (int trial = 0; trial < 200; ++trial) {
        const Cases cases = randomCases(rng, 400, 300, 3);
        const std::vector<Category> c = classify(cases, trial % 2, 1, 20);
        // Merging drops everything only when a state is too scarce, which 400 cases split by a
        // coin toss practically rule out.
        ASSERT_FALSE(c.empty());
        EXPECT_LE(c.size(), 20u);
        for (const Category& x : c) {
            EXPECT_GE(x.neg, 1);
            EXPECT_GE(x.pos, 1);
        }
        // Values keep the category order.
        for (std::size_t k = 1; k < c.size(); ++k)
            EXPECT_TRUE(trial % 2 ? c[k].value < c[k - 1].value : c[k].value > c[k - 1].value);
    }
}

TEST(Shell3, SortsAndCarriesCompanions)
{
    std::mt19937 rng(3);
    for (int n : {0, 1, 2, 3, 4, 5, 13, 14, 40, 41, 100, 1000}) {
        // Distinct values: each companion pair must stay with its value.
        std::vector<double> v(n + 1, -99.0);
        // The filler -99 cannot occur among the values, which start at -7, so any use of entry 0
        // would show.
        std::vector<int> a(n + 1, -99), b(n + 1, -99);
        std::vector<std::tuple<double, int, int>> expected;
        std::vector<int> perm(n);
        for (int i = 0; i < n; ++i) perm[i] = i;
        std::shuffle(perm.begin(), perm.end(), rng);
        for (int i = 1; i <= n; ++i) {
            v[i] = perm[i - 1] * 1.5 - 7.0;
            // Both companions are derived from the same number as the value, so a companion moved
            // to another row is noticed.
            a[i] = perm[i - 1];
            b[i] = -perm[i - 1];
            expected.emplace_back(v[i], a[i], b[i]);
        }
        std::sort(expected.begin(), expected.end());
        SHELL3(v.data(), a.data(), b.data(), n);
        EXPECT_EQ(v[0], -99.0);  // entry 0 untouched
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(std::make_tuple(v[i], a[i], b[i]), expected[i - 1]) << "n = " << n << ", i = " << i;
        }
    }
    // With ties: ascending, and the same multiset of entries.
    std::vector<double> v{0};
    std::vector<int> a{0}, b{0};
    std::vector<std::tuple<double, int, int>> all;
    for (int i = 1; i <= 500; ++i) {
        // Seven distinct values over 500 entries force many ties. The order within a tie is left
        // open, so the sorted lists are compared below to show that no entry was lost or separated
        // from its companions.
        v.push_back(static_cast<double>(rng() % 7));
        a.push_back(i);
        b.push_back(i * 2);
        all.emplace_back(v.back(), a.back(), b.back());
    }
    SHELL3(v.data(), a.data(), b.data(), 500);
    std::vector<std::tuple<double, int, int>> after;
    for (int i = 1; i <= 500; ++i) {
        if (i > 1) {
            EXPECT_LE(v[i - 1], v[i]);
        }
        after.emplace_back(v[i], a[i], b[i]);
    }
    std::sort(all.begin(), all.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, all);
}

// In the first row the negatives 3, 1, 0, 4 add up to 8, and the sums from each category onward,
// 8, 5, 4, 4, give X. A state with no cases has no fractions, so its whole array must hold
// MISSING_VALUE.
TEST(GetDataPoints, FractionsAndMissingTotals)
{
    struct Case {
        std::vector<int> neg, pos;  // categories 1..K
        int NNeg, NPos;
        std::vector<double> X, Y;
    } cases[] = {
        {{3, 1, 0, 4}, {0, 2, 2, 1}, 8, 5, {1, 5.0 / 8, 4.0 / 8, 4.0 / 8}, {1, 1, 3.0 / 5, 1.0 / 5}},
        {{2, 2}, {0, 0}, 4, 0, {1, 0.5}, {MISSING_VALUE, MISSING_VALUE}},
        {{0, 0, 0}, {1, 1, 2}, 0, 4, {MISSING_VALUE, MISSING_VALUE, MISSING_VALUE}, {1, 0.75, 0.5}},
        {{5}, {7}, 5, 7, {1}, {1}},
    };
    for (const Case& c : cases) {
        const int K = static_cast<int>(c.neg.size());
        std::vector<int> neg{0}, pos{0};
        neg.insert(neg.end(), c.neg.begin(), c.neg.end());
        pos.insert(pos.end(), c.pos.begin(), c.pos.end());
        // The -5 fillers show whether entry 0 is left alone and whether entries 1 to K are really
        // written.
        std::vector<double> X(K + 1, -5.0), Y(K + 1, -5.0);
        int NNeg = -1, NPos = -1;
        GETDATAPOINTS(K, neg.data(), pos.data(), NNeg, NPos, X.data(), Y.data());
        EXPECT_EQ(NNeg, c.NNeg);
        EXPECT_EQ(NPos, c.NPos);
        EXPECT_EQ(X[0], -5.0);
        for (int k = 1; k <= K; ++k) {
            EXPECT_DOUBLE_EQ(X[k], c.X[k - 1]) << "k = " << k;
            EXPECT_DOUBLE_EQ(Y[k], c.Y[k - 1]) << "k = " << k;
        }
    }
    int NNeg = -1, NPos = -1;
    // With no categories the arrays may be null, so they must not be read or written, but both
    // totals must still be set to 0.
    GETDATAPOINTS(0, nullptr, nullptr, NNeg, NPos, nullptr, nullptr);
    EXPECT_EQ(NNeg, 0);
    EXPECT_EQ(NPos, 0);
}
