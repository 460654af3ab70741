// The order of cases, their weights, the exclusion of cases with missing
// values, and the case-selection comparisons.

#include <gtest/gtest.h>

#include <vector>

#include "analysis/case_order.h"
#include "analysis/case_selection.h"
#include "analysis/analysis_fixture.h"

namespace {

class CaseOrder : public ::testing::Test {
protected:
    void SetUp() override { resetGlobalState(); }
    void TearDown() override { resetGlobalState(); }

    // CASE_ORDER after NDXSORT (entry 0 dropped).
    static std::vector<int> sorted()
    {
        std::vector<int> order(GLOBAL_VAR.DATA.N_CASES + 1, 0);
        NDXSORT(order.data());
        return std::vector<int>(order.begin() + 1, order.end());
    }
    // The cases SELCASES keeps, in data order.
    static std::vector<int> selected()
    {
        std::vector<int> order(GLOBAL_VAR.DATA.N_CASES + 1, 0);
        for (int k = 1; k <= GLOBAL_VAR.DATA.N_CASES; ++k) order[k] = k;
        SELCASES(order.data());
        std::vector<int> kept;
        for (int k = 1; k <= GLOBAL_VAR.DATA.N_CASES; ++k)
            if (order[k]) kept.push_back(order[k]);
        return kept;
    }
    static void select(int row, int var, int function, double value, const char* text = "")
    {
        AnalysisSettings& s = TORVIK_VAR.SETTINGS;
        (row == 1 ? s.SELECT_VAR1 : s.SELECT_VAR2) = var;
        (row == 1 ? s.SELECT_FUNC1 : s.SELECT_FUNC2) = function;
        (row == 1 ? s.SELECT_VALUE1 : s.SELECT_VALUE2) = value;
        (row == 1 ? s.SELECT_TEXT1 : s.SELECT_TEXT2) = text;
    }
};

TEST_F(CaseOrder, WithoutGroupingTheDataOrderAndWithItAscendingValuesStable)
{
    loadTable({"Group", "Letter"}, "NC",
              {{"2", "B"}, {"1", "A"}, {".", "b"}, {"2", "B"}, {"1", ""}, {"-7", "C"}});
    EXPECT_EQ(sorted(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    TORVIK_VAR.SETTINGS.GROUP_VAR = 1;  // missing first, equal values keep their order
    EXPECT_EQ(sorted(), (std::vector<int>{3, 6, 2, 5, 1, 4}));
    TORVIK_VAR.SETTINGS.GROUP_VAR = 2;  // blank first, then by character codes: upper before lower case
    EXPECT_EQ(sorted(), (std::vector<int>{5, 2, 1, 4, 6, 3}));
}

TEST_F(CaseOrder, FrequencyCountsAreTheWholePartOfTheValuePlusATinyAmount)
{
    loadTable({"Freq", "Text"}, "NC",
              {{"0"}, {"0.5"}, {"1"}, {"2.7"}, {"2.9999999999999996"}, {"."}, {"-3"}, {"1e30"}, {"7", "x"}});
    EXPECT_EQ(CASECOUNT(4), 1);  // no frequency variable: every case counts 1
    TORVIK_VAR.SETTINGS.FREQ_VAR = 1;
    const int expected[] = {0, 0, 1, 2, 3, 0, 0, 2147483647, 7};
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(CASECOUNT(c), expected[c - 1]) << "case " << c;
    TORVIK_VAR.SETTINGS.FREQ_VAR = 2;  // a character frequency variable: every count is missing
    EXPECT_EQ(CASECOUNT(9), 0);
}

TEST_F(CaseOrder, ListwiseExcludesEveryCaseMissingANeededValueAndCountsThem)
{
    // Gold, Score, Group, Sel, Freq
    loadTable({"Gold", "Score", "Group", "Sel", "Freq"}, "NNCNN",
              {{"1", "3", "a", "1", "1"},
               {".", "3", "a", "1", "1"},   // gold missing
               {"0", ".", "a", "1", "1"},   // surrogate missing
               {"0", "2", "", "1", "1"},    // group blank
               {"1", "2", "b", ".", "1"},   // selection value missing
               {"1", "2", "b", "1", "0.5"}, // counts 0
               {"0", "4", "b", "1", "2"}});
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    s.GOLD_VAR = 1;
    s.SURROGATE_VAR = 2;
    std::vector<int> order{0, 1, 2, 3, 4, 5, 6, 0};  // case 7 already left out by the selection
    LISTWISE(order.data());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 0, 0, 4, 5, 6, 0}));
    EXPECT_EQ(TORVIK_VAR.RUN.EXCLUDED_CASES, 3);

    s.GROUP_VAR = 3;
    s.SELECT_VAR2 = 4;
    s.FREQ_VAR = 5;
    order = {0, 1, 2, 3, 4, 5, 6, 7};
    LISTWISE(order.data());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 0, 0, 0, 0, 0, 7}));
    EXPECT_EQ(TORVIK_VAR.RUN.EXCLUDED_CASES, 5);
}

TEST_F(CaseOrder, NumericComparisonsOfEachFunctionWithinARelativeTolerance)
{
    loadTable({"Age"}, "N", column({"64", "65", "66", "-2", "-2.5", "-1.5", "."}));
    struct Case {
        int function;
        double value;
        std::vector<int> kept;
    } cases[] = {
        {4, 65, {2, 3}},           // >= 65
        {3, -2, {5, 7}},           // < -2: exactly -2 is not selected; the missing value is below everything
        {1, -2, {4}},              // =
        {2, 65, {3}},              // >
        {5, -2, {4, 5, 7}},        // <=
        {6, 65, {1, 3, 4, 5, 6, 7}},  // <>
        {1, MISSING_VALUE, {7}},   // = missing matches the missing value only
        {1, 65 * (1 + 4e-16), {2}},   // within 1e-15 of the value counts as equal
    };
    for (const Case& c : cases) {
        select(1, 1, c.function, c.value);
        EXPECT_EQ(selected(), c.kept) << "function " << c.function << " value " << c.value;
    }
}

TEST_F(CaseOrder, CharacterComparisonsAreExactCaseSensitiveOverTwelveCharacters)
{
    loadTable({"Sex", "Age"}, "CN", {{"F", "40"}, {"M", "60"}, {"f", "70"}, {"F", "55"}, {"M", "30"}});
    select(1, 1, 1, MISSING_VALUE, "F");
    EXPECT_EQ(selected(), (std::vector<int>{1, 4}));
    select(1, 1, 1, MISSING_VALUE, "f");
    EXPECT_EQ(selected(), (std::vector<int>{3}));
    select(1, 1, 2, MISSING_VALUE, "F");  // > "F" by codes: "M" and "f"
    EXPECT_EQ(selected(), (std::vector<int>{2, 3, 5}));

    select(1, 1, 1, MISSING_VALUE, "F");
    select(2, 2, 2, 50);
    TORVIK_VAR.SETTINGS.SELECT_JOIN = 2;  // OR: every female and every case over 50
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3, 4}));
    TORVIK_VAR.SETTINGS.SELECT_JOIN = 1;  // AND: females over 50
    EXPECT_EQ(selected(), (std::vector<int>{4}));
    EXPECT_EQ(FIRSTSELECTED(), 4);

    select(1, 0, 1, MISSING_VALUE);  // the lower row alone
    EXPECT_EQ(selected(), (std::vector<int>{2, 3, 4}));
}

TEST_F(CaseOrder, TheSameVariableInBothRowsSelectsARange)
{
    loadTable({"X"}, "N", column({"5", "10", "15", "20", "25"}));
    select(1, 1, 4, 10);
    select(2, 1, 3, 20);
    EXPECT_EQ(selected(), (std::vector<int>{2, 3}));
    select(2, 1, 2, 100);  // nothing above 100: AND keeps nothing
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(FIRSTSELECTED(), 0);
}

}  // namespace
