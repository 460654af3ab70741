// The "Comparison of ROC Areas" block, line by line: a paired comparison
// whose figures are worked out by hand, an unpaired one, and one that could
// not be estimated.

#include "reports/comparison_report.h"

#include "report_test_support.h"

namespace {

class ComparisonBlock : public ReportBlock {};

// Two negatives (A: 1, 2; B: 1, 3) and two positives (A: 3, 4; B: 2, 4). A
// separates them: area 1, standard error 0, limits (1, 1). B: area 3/4,
// Var = 1/16 + 1/16, SE = 0.3536, limits 0.75 -+ 1.96 x 0.3536 =
// (0.0570, 1.4430 cut to 1). Their covariance is 0, so the difference 0.25
// has SE 0.3536, limits (-0.4430, 0.9430), z = 0.7071, P = 0.4795, and the
// chi-square of k = 2 is z^2 = 0.5 with the same P.
ComparedAreas pairedExample(const std::string& first, const std::string& second)
{
    ComparedAreas c;
    c.casesUsed = 4;
    c.names = {first, second};
    const std::vector<double> v = {1, 2, 3, 4, 1, 3, 2, 4};
    const std::vector<int> positive = {0, 0, 1, 1}, weight = {1, 1, 1, 1};
    COMPAREPAIRED(4, 2, v.data(), positive.data(), weight.data(), 0, confidenceMultiplier(), c.result);
    return c;
}

TEST_F(ComparisonBlock, PairedSurrogatesWithEveryFigureLabelled)
{
    expectBlock(comparisonBlock(pairedExample("A", "B")),
                {
                    "",
                    "                             COMPARISON OF ROC AREAS",
                    "",
                    "                   Surrogates = A, B, Gold Standard = Disease",
                    "",
                    "    Cases used = 4   Cases left out = 0",
                    "    Non-parametric areas of the same cases, covariances by DeLong's method",
                    "",
                    "    Surrogate         Area  Std. Error  95% Confidence Limits    Neg.    Pos.",
                    "    A               1.0000      0.0000                  (.,.)       2       2",
                    "    B               0.7500      0.3536        (0.0570,1.0000)       2       2",
                    "",
                    "    Differences of Areas (first minus second)",
                    "",
                    "    A - B",
                    "        Difference = 0.2500   Std. Error = 0.3536",
                    "        95% Confidence Limits of Difference = (-0.4430,0.9430)",
                    "        z = 0.7071   P = 0.4795   Holm-adjusted P = 0.4795",
                    "",
                    "    Test that all areas are equal",
                    "        Chi-Square = 0.5000 with 1 df   P(Chi-Square) = 0.4795",
                    RULE_LINE,
                });
}

// The same figures with names beyond ASCII: the columns and the centring
// count characters, not bytes ("東京東京" is 4 characters in 12 bytes).
TEST_F(ComparisonBlock, NamesBeyondAsciiTakeTheirWidthInCharacters)
{
    const ComparedAreas c = pairedExample("\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac", "Z\xc3\xbcrich");
    const std::vector<std::string> lines = reportLines(comparisonBlock(c));
    ASSERT_GE(lines.size(), 15u);
    EXPECT_EQ(lines[3], std::string(15, ' ') + "Surrogates = \xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac, Z\xc3\xbcrich, Gold Standard = Disease");
    EXPECT_EQ(lines[9], "    \xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac            1.0000      0.0000                  (.,.)       2       2");
    EXPECT_EQ(lines[10], "    Z\xc3\xbcrich          0.7500      0.3536        (0.0570,1.0000)       2       2");
    EXPECT_EQ(lines[14], "    \xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac - Z\xc3\xbcrich");
}

// Eight names of twelve characters do not fit one line: the list breaks
// between names before column 76, each line centred.
TEST_F(ComparisonBlock, LongListOfSurrogatesIsBrokenBetweenNames)
{
    ComparedAreas c;
    c.names = {"Surrogate001", "Surrogate002", "Surrogate003", "Surrogate004",
               "Surrogate005", "Surrogate006", "Surrogate007", "Surrogate008"};
    const std::vector<std::string> lines = reportLines(comparisonBlock(c));
    ASSERT_GE(lines.size(), 6u);
    // 13 + 13 + 3 x 14 = 68 characters, (80 - 68 + 1) / 2 = 6 blanks before;
    // a fifth name would make 82.
    EXPECT_EQ(lines[3], "      Surrogates = Surrogate001, Surrogate002, Surrogate003, Surrogate004,");
    // 4 x 13 + 3 = 55 characters, 13 blanks; with the gold standard's 24
    // more it would pass 76.
    EXPECT_EQ(lines[4], "             Surrogate005, Surrogate006, Surrogate007, Surrogate008,");
    EXPECT_EQ(lines[5], "                             Gold Standard = Disease");
}

// Areas .8 (.03) and .7 (.04) of two independent groups at 95%: limits
// .8 -+ .0588 and .7 -+ .0784; the difference .1 has SE .05, limits
// .1 -+ .098, z = 2 and P = 2(1 - Phi(2)) = 0.0455; the homogeneity
// chi-square of two groups is z^2 = 4.
TEST_F(ComparisonBlock, UnpairedGroupsOfTheGroupingVariable)
{
    TORVIK_VAR.SETTINGS.GROUP_VAR = 3;
    TORVIK_VAR.SETTINGS.GROUP_NAME = "Site";
    ComparedAreas c;
    c.paired = false;
    c.casesUsed = 115;
    c.casesLeftOut = 5;
    c.names = {"North", "South"};
    const double area[] = {0.8, 0.7}, se[] = {0.03, 0.04};
    const long long nNeg[] = {40, 30}, nPos[] = {20, 25};
    COMPAREUNPAIRED(2, area, se, nNeg, nPos, confidenceMultiplier(), c.result);
    expectBlock(comparisonBlock(c),
                after(
                    {
                        "",
                        "                             COMPARISON OF ROC AREAS",
                        "",
                        SURROGATE_LINE,
                        "                      Groups of Site as independent samples",
                        "",
                        "    Cases used = 115   Cases left out = 5",
                        "    Independent groups, areas of the non-parametric model",
                        "",
                        "    Group             Area  Std. Error  95% Confidence Limits    Neg.    Pos.",
                        "    North           0.8000      0.0300        (0.7412,0.8588)      40      20",
                        "    South           0.7000      0.0400        (0.6216,0.7784)      30      25",
                    },
                    {
                        "",
                        "    Differences of Areas (first minus second)",
                        "",
                        "    North - South",
                        "        Difference = 0.1000   Std. Error = 0.0500",
                        "        95% Confidence Limits of Difference = (0.0020,0.1980)",
                        "        z = 2.0000   P = 0.0455   Holm-adjusted P = 0.0455",
                        "",
                        "    Test of homogeneity of the areas",
                        "        Chi-Square = 4.0000 with 1 df   P(Chi-Square) = 0.0455",
                        RULE_LINE,
                    }));
}

TEST_F(ComparisonBlock, TooFewCasesOfAStateSaySoAfterTheCounts)
{
    ComparedAreas c;
    c.casesUsed = 3;
    c.casesLeftOut = 2;
    c.names = {"A", "B"};  // result left FIT_NOT_ESTIMABLE
    expectBlock(comparisonBlock(c),
                {
                    "",
                    "                             COMPARISON OF ROC AREAS",
                    "",
                    "                   Surrogates = A, B, Gold Standard = Disease",
                    "",
                    "    Cases used = 3   Cases left out = 2",
                    "",
                    "    There are not enough usable data to compare the areas.",
                    RULE_LINE,
                });
}

}  // namespace
