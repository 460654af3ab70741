// The "Data Frequencies" block, line by line.

#include "reports/frequency_report.h"

#include "reports/report_text.h"
#include "report_test_support.h"

namespace {

using FrequencyBlock = ReportBlock;

// Compares the printed frequency table with whole expected blocks. The table tests fill arrays
// whose entry 0 is unused, one entry per category from 1, and pass the totals of negatives and
// positives beside them; shares are counts divided by the sum of both totals. The header tests
// pass no categories, so that only the lines for grouping and selection vary. Those options live
// in global state and must be set before the block is built.
const char* const kTitle = "                    DATA FREQUENCIES FOR EACH SURROGATE VALUE";

// The positive column stands to the left of the negative one, while frequencyBlock takes the
// negative counts first. Swapped arguments would therefore show as swapped columns.
const std::vector<std::string> kHeadings = {
    "",
    "                      Frequencies               Relative Frequencies",
    "      Surrogate    for Gold Standard             for Gold Standard",
    "        Value      Positive Negative    Sum      Positive Negative        Sum",
    "",
};

TEST_F(FrequencyBlock, OneGroupWithoutOptions)
{
    // 0 and 1234.5 in fixed form, 0.0004 in scientific form; shares of all 8 cases.
    const double values[] = {0, 0.0, 0.0004, 1234.5};
    const int nNeg[] = {0, 3, 1, 1};
    const int nPos[] = {0, 1, 0, 2};
    expectBlock(frequencyBlock(3, values, nNeg, nPos, 5, 3),
                after(after({"", kTitle, "", SURROGATE_LINE}, kHeadings),
                      {
                        "        0.000          1        3         4      0.1250     0.3750     0.5000",
                        "  4.00000E-04          0        1         1      0.0000     0.1250     0.1250",
                        "     1234.500          2        1         3      0.2500     0.1250     0.3750",
                        "",
                        "          Sum          3        5         8      0.3750     0.6250     1.0000",
                        "",
                        "          Number of Surrogate Categories = 3",
                        RULE_LINE,
                      }));
}

TEST_F(FrequencyBlock, CountsTooWideForTheirFieldsShowAsterisksNotAWrappedSum)
{
    // 2000000000 fits the positive field of 10, not the negative one of 9;
    // their sum 4000000000 is past any int but fits its field of 10.
    const double values[] = {0, 0.0};
    const int nNeg[] = {0, 2000000000};
    const int nPos[] = {0, 2000000000};
    // A field too narrow for its number is filled with asterisks, here nine. The shares stay
    // 2000000000/4000000000 = 0.5, and with a single category its row and the Sum row have the
    // same columns.
    const std::string columns = "2000000000*********4000000000      0.5000     0.5000     1.0000";
    expectBlock(frequencyBlock(1, values, nNeg, nPos, 2000000000, 2000000000),
                after(after({"", kTitle, "", SURROGATE_LINE}, kHeadings),
                      {
                        "        0.000 " + columns,
                        "",
                        "          Sum " + columns,
                        "",
                        "          Number of Surrogate Categories = 1",
                        RULE_LINE,
                      }));
}

TEST_F(FrequencyBlock, LowValuesPositiveStillListsFromTheLowestValue)
{
    // Category 1 holds the highest value when low values point to a positive state.
    TORVIK_VAR.RUN.LOW_VALUES_POSITIVE = 1;
    // The values fall as the category number rises, and the counts keep to their category: -1.0 is
    // category 3 with 2 positives of 4 cases, and it is printed first with 0.5000.
    const double values[] = {0, 9.0, 5.0, -1.0};
    const int nNeg[] = {0, 1, 0, 0};
    const int nPos[] = {0, 0, 1, 2};
    expectBlock(frequencyBlock(3, values, nNeg, nPos, 1, 3),
                after(after({"", kTitle, "", SURROGATE_LINE}, kHeadings),
                      {
                        "       -1.000          2        0         2      0.5000     0.0000     0.5000",
                        "        5.000          1        0         1      0.2500     0.0000     0.2500",
                        "        9.000          0        1         1      0.0000     0.2500     0.2500",
                        "",
                        "          Sum          3        1         4      0.7500     0.2500     1.0000",
                        "",
                        "          Number of Surrogate Categories = 3",
                        RULE_LINE,
                      }));
}

// The header lines by the data options, in a block without usable data.
struct HeaderCase {
    const char* name;
    void (*set)();
    std::vector<std::string> lines;  // after the surrogate line
};

void numericGroup()
{
    TORVIK_VAR.SETTINGS.GROUP_VAR = 3;
    TORVIK_VAR.SETTINGS.GROUP_NAME = "Site";
    TORVIK_VAR.RUN.GROUP_VALUE = 2.0;
}
// The type C makes the header take GROUP_TEXT; the value 2.0 from numericGroup stays set and must
// not appear.
void characterGroup()
{
    numericGroup();
    GLOBAL_VAR.DATA.VAR_TYPE[3] = 'C';
    TORVIK_VAR.RUN.GROUP_TEXT = "North";
}
// -1.0e36 marks a missing value, which the header writes as a single point.
void missingGroupValue()
{
    numericGroup();
    TORVIK_VAR.RUN.GROUP_VALUE = -1.0e36;
}
// Only the second selection is set, so its condition must stand alone, without AND or OR before
// it. Function 4 is written as >=.
void lowerSelectionOnly()
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    s.SELECT_VAR2 = 4;
    s.SELECT_NAME2 = "Age";
    s.SELECT_FUNC2 = 4;
    s.SELECT_VALUE2 = 65.0;
}
// One selection by text and one by number: the type C of variable 5 decides that SELECT_TEXT1 is
// written. Functions 1 and 2 give = and >, and the join left untouched gives AND.
void twoSelections()
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    GLOBAL_VAR.DATA.VAR_TYPE[5] = 'C';
    s.SELECT_VAR1 = 5;
    s.SELECT_NAME1 = "Sex";
    s.SELECT_FUNC1 = 1;
    s.SELECT_TEXT1 = "F";
    s.SELECT_VAR2 = 4;
    s.SELECT_NAME2 = "Age";
    s.SELECT_FUNC2 = 2;
    s.SELECT_VALUE2 = 50.0;
}
void twoSelectionsByOr()
{
    twoSelections();
    // Join 2 gives OR. The line is then 33 characters instead of 34, so (80 - 33 + 1) / 2 = 24
    // blanks centre it instead of 23.
    TORVIK_VAR.SETTINGS.SELECT_JOIN = 2;
}
void groupAndUpperSelection()
{
    numericGroup();
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    s.SELECT_VAR1 = 6;
    s.SELECT_NAME1 = "Change";
    s.SELECT_FUNC1 = 6;
    s.SELECT_VALUE1 = -2.5;
}
// With one decimal 0.0004 would read 0.0, so the header has to keep the digits the value needs.
void lessOrEqualSmallValue()
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    s.SELECT_VAR1 = 6;
    s.SELECT_NAME1 = "Change";
    s.SELECT_FUNC1 = 5;
    s.SELECT_VALUE1 = 0.0004;
}

class FrequencyHeader : public ReportBlock, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(FrequencyHeader, LinesFollowTheDataOptions)
{
    GetParam().set();
    // With 0 categories the null arrays must not be read; the headings are still printed and a
    // message takes the place of the rows.
    expectBlock(frequencyBlock(0, nullptr, nullptr, nullptr, 0, 0),
                after(after(after({"", kTitle, "", SURROGATE_LINE}, GetParam().lines), kHeadings),
                      {"", "    There are no useable data points.", RULE_LINE}));
}

INSTANTIATE_TEST_SUITE_P(
    Options, FrequencyHeader,
    ::testing::Values(
        HeaderCase{"none", [] {}, {}},
        HeaderCase{"numericGroup", numericGroup, {"                                 For Site = 2.0"}},
        HeaderCase{"characterGroup", characterGroup, {"                                For Site = North"}},
        HeaderCase{"missingGroupValue", missingGroupValue, {"                                  For Site = ."}},
        HeaderCase{"lowerSelectionOnly", lowerSelectionOnly, {"                             Selected by Age >= 65.0"}},
        HeaderCase{"twoSelections", twoSelections,
                   {"                       Selected by Sex = F AND Age > 50.0"}},
        HeaderCase{"twoSelectionsByOr", twoSelectionsByOr,
                   {"                        Selected by Sex = F OR Age > 50.0"}},
        HeaderCase{"groupAndUpperSelection", groupAndUpperSelection,
                   {"                                 For Site = 2.0",
                    "                           Selected by Change <> -2.5"}},
        HeaderCase{"lessOrEqualSmallValue", lessOrEqualSmallValue,
                   {"                          Selected by Change <= 0.0004"}}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(SurrogateValueText, FixedUnlessTooWideOrTooSmall)
{
    // The field is 12 wide. 99999999.9994 rounds down and just fills it, while 123456789.000 would
    // need 13 and turns to scientific form. Three decimals still show 0.001 but would lose 0.0004;
    // a minus sign takes the place of the leading blank.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "       0.000"},        {1234.5, "    1234.500"},   {0.0004, " 4.00000E-04"},
        {-0.0004, "-4.00000E-04"},    {0.001, "       0.001"},  {0.00012345678, " 1.23457E-04"},
        {99999999.9994, "99999999.999"}, {123456789.0, " 1.23457E+08"}, {-1.0e34, "-1.00000E+34"},
    };
    for (const auto& c : cases) EXPECT_EQ(WRITESUR(c.value), c.text) << c.value;
}

}  // namespace
