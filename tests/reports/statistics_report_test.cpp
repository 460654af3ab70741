// The "ROC Statistics" block, line by line, under both models.

#include "reports/statistics_report.h"

#include "report_test_support.h"

namespace {

// Checks the lines that statisticsBlock returns for a category count and a set of results. The
// model and the confidence level are not arguments: the block takes them from the global settings,
// which the two helpers here change before the call. A test that calls neither relies on the
// fixture starting with the nonparametric model at 95%. Expected blocks are the common head plus
// the lines of the case, compared through expectBlock.
class StatisticsBlock : public ReportBlock {
protected:
    // Sets both flags, so that the two models are not switched on together.
    void binormal()
    {
        TORVIK_VAR.SETTINGS.MODEL_NONPARAMETRIC = 0;
        TORVIK_VAR.SETTINGS.MODEL_BINORMAL = 1;
    }
    // Writes all three flags, so the level of an earlier case in a loop is cleared. Callers pass 1
    // for exactly one of them.
    static void level(int conf90, int conf95, int conf99)
    {
        TORVIK_VAR.SETTINGS.CONF_90 = conf90;
        TORVIK_VAR.SETTINGS.CONF_95 = conf95;
        TORVIK_VAR.SETTINGS.CONF_99 = conf99;
    }
};

// The lines that open the block under both models, even when no statistics can be given. The
// helper after joins the lines of a case to them.
const std::vector<std::string> kHead = {
    "",
    "                       STATISTICS ASSOCIATED WITH THE ROC",
    "",
    SURROGATE_LINE,
};

// Fills just the two values that the nonparametric block prints; the other fields keep their
// defaults.
RocStatistics nonparametric(double area, double seArea)
{
    RocStatistics s;
    s.area = area;
    s.seArea = seArea;
    return s;
}

// The limits are the area minus and plus z times its standard error. At 95% that is 1.959964 times
// 0.05, or 0.0980, which gives 0.6520 and 0.8480.
TEST_F(StatisticsBlock, NonparametricAreaWithLimitsAtEachLevel)
{
    // 0.75 -+ z 0.05 with z = 1.959964, 2.575829 and 1.644854.
    const struct {
        // In the order of the parameters of level, while the cases themselves start with 95%.
        int c90, c95, c99;
        const char* limits;
    } cases[] = {
        {0, 1, 0, "           95% Confidence Limits of Area = (0.6520,0.8480)"},
        {0, 0, 1, "           99% Confidence Limits of Area = (0.6212,0.8788)"},
        {1, 0, 0, "           90% Confidence Limits of Area = (0.6678,0.8322)"},
    };
    for (const auto& c : cases) {
        level(c.c90, c.c95, c.c99);
        expectBlock(statisticsBlock(3, nonparametric(0.75, 0.05)),
                    after(kHead, {
                                     "",
                                     "        Area under the non-parametric ROC = 0.7500",
                                     "                   Standard Error of Area = 0.0500",
                                     c.limits,
                                     RULE_LINE,
                                 }));
    }
}

// The upper limit would be 0.98 + 1.959964 times 0.03 = 1.0388 and is cut to 1. The lower one,
// 0.9212, is left as computed, so the interval is no longer symmetric about the area.
TEST_F(StatisticsBlock, NonparametricUpperLimitStopsAtOne)
{
    expectBlock(statisticsBlock(2, nonparametric(0.98, 0.03)),
                after(kHead, {
                                 "",
                                 "        Area under the non-parametric ROC = 0.9800",
                                 "                   Standard Error of Area = 0.0300",
                                 "           95% Confidence Limits of Area = (0.9212,1.0000)",
                                 RULE_LINE,
                             }));
}

// The value -1.0e36 marks a missing number and prints as a full stop. Without a standard error
// both limits are missing too, but the area is still shown.
TEST_F(StatisticsBlock, NonparametricWithTooFewCasesInOneStateShowsFullStops)
{
    expectBlock(statisticsBlock(2, nonparametric(0.875, -1.0e36)),
                after(kHead, {
                                 "",
                                 "        Area under the non-parametric ROC = 0.8750",
                                 "                   Standard Error of Area = .",
                                 "           95% Confidence Limits of Area = (.,.)",
                                 RULE_LINE,
                             }));
}

// One category leaves nothing to estimate. A single sentence takes the place of all the
// statistics, and the closing rule still follows.
TEST_F(StatisticsBlock, NonparametricWithFewerThanTwoCategories)
{
    expectBlock(statisticsBlock(1, nonparametric(-1.0e36, -1.0e36)),
                after(kHead, {"", "    There are not enough usable data to calculate statistics.", RULE_LINE}));
}

// The full binormal block, with several lines that can be checked against each other. The standard
// error of A is the root of its variance, 0.3121 from 0.09740641, and D-Prime is A divided by B:
// 1.656782 / 0.713002 = 2.3237. The P value belongs to chi-square 0.2090 with 5 - 3 = 2 degrees of
// freedom. The binormal label for the area's standard error has two blanks before the equals sign
// where the nonparametric one has one, and the comparison includes them.
TEST_F(StatisticsBlock, BinormalFiveCategories)
{
    binormal();
    expectBlock(statisticsBlock(5, fiveCategoryStatistics()),
                after(kHead, {
                                 "",
                                 "      Number of iterations to convergence = 4",
                                 "               Goodness of fit Chi-Square = 0.2090",
                                 "                            P(Chi-Square) = 0.9008 with 2 df",
                                 "                          Log(Likelihood) = -123.6486",
                                 "",
                                 "   A = [Mean(Pos GoldStd)-Mean(Neg GoldStd)]/StdDev(Pos GoldStd)",
                                 "   B = StdDev(Neg GoldStd)/StdDev(Pos GoldStd)",
                                 "",
                                 "                   A = 1.65678200  Var(A) = 0.09740641",
                                 "                   B = 0.71300200  Var(B) = 0.04674244",
                                 "",
                                 "                      Standard Error of A = 0.3121",
                                 "               95% Confidence Limits of A = (1.0451,2.2685)",
                                 "",
                                 "                      Standard Error of B = 0.2162",
                                 "               95% Confidence Limits of B = (0.2893,1.1367)",
                                 "",
                                 "              Area under the binormal ROC = 0.9113",
                                 "                  Standard Error of Area  = 0.0296",
                                 "            95% Confidence Limits of Area = (0.8533,0.9693)",
                                 "",
                                 "                                  D(Area) = 1.9078",
                                 "                Standard Error of D(Area) = 0.2113",
                                 "         95% Confidence Limits of D(Area) = (1.4937,2.3219)",
                                 "",
                                 "                     D-Prime [or Delta M] = 2.3237",
                                 "                Standard Error of D-Prime = 0.5036",
                                 "         95% Confidence Limits of D-Prime = (1.3366,3.3107)",
                                 RULE_LINE,
                             }));
}

// With two categories the block leaves out the iterations, the fit and the lines for A and B, and
// goes from the head straight to the area.
TEST_F(StatisticsBlock, BinormalWithTwoCategoriesHasNoIterationsNorAAndB)
{
    binormal();
    RocStatistics s;  // what the fit leaves for K = 2
    s.area = 0.8;
    s.seArea = 0.06;
    // With b at 1 the two distances coincide, so both get 1.190232, the root of 2 times the normal
    // quantile of the area 0.8. Their limits are therefore the same as well.
    s.dArea = 1.190232;
    s.seDArea = 0.31;
    s.dPrime = 1.190232;
    s.seDPrime = 0.31;
    s.b = 1.0;
    expectBlock(statisticsBlock(2, s),
                after(kHead, {
                                 "",
                                 "              Area under the binormal ROC = 0.8000",
                                 "                  Standard Error of Area  = 0.0600",
                                 "            95% Confidence Limits of Area = (0.6824,0.9176)",
                                 "",
                                 "                                  D(Area) = 1.1902",
                                 "                Standard Error of D(Area) = 0.3100",
                                 "         95% Confidence Limits of D(Area) = (0.5826,1.7978)",
                                 "",
                                 "                     D-Prime [or Delta M] = 1.1902",
                                 "                Standard Error of D-Prime = 0.3100",
                                 "         95% Confidence Limits of D-Prime = (0.5826,1.7978)",
                                 RULE_LINE,
                             }));
}

// Covers each way in which the binormal statistics are withheld. The first two cases share status
// 1 and the missing values, so the category count alone decides between their reasons. Status 2
// and 3 withhold the numbers even though an area and a standard error are present. With status 0
// an area or a standard error of exactly zero also counts as unavailable, and then no reason is
// printed.
TEST_F(StatisticsBlock, BinormalWithoutAFitGivesTheReason)
{
    binormal();
    const struct {
        int K, status;
        double area, seArea;
        const char* reason;  // nullptr: no reason line
    } cases[] = {
        {1, 1, -1.0e36, -1.0e36, "    there are not enough useable data points."},
        {5, 1, -1.0e36, -1.0e36, "    the parameters could not be estimated."},
        {5, 2, 0.9, 0.03, "    a singular covariance matrix was encountered."},
        {5, 3, 0.9, 0.03, "    max iterations were used without convergence."},
        {5, 0, 0.9, 0.0, nullptr},  // estimated, but without a standard error
        {5, 0, 0.0, 0.03, nullptr},
    };
    for (const auto& c : cases) {
        // Adds the case to a failure's message, as all the cases share one expectBlock call.
        SCOPED_TRACE("K " + std::to_string(c.K) + ", status " + std::to_string(c.status));
        // Starts from a complete fit and changes three fields, so the block has to hold back the
        // remaining valid numbers and cannot merely find them missing.
        RocStatistics s = fiveCategoryStatistics();
        s.status = c.status;
        s.area = c.area;
        s.seArea = c.seArea;
        expectBlock(statisticsBlock(c.K, s), after(kHead, unavailableEnd(c.reason)));
    }
}

// Shows that the cut to the range of a probability belongs to the area alone. D(Area) and D-Prime
// are distances and may be negative: 0.1 - 2.575829 times 0.2 gives -0.4152, which is printed as
// it is.
TEST_F(StatisticsBlock, BinormalLimitsOfAreaStayWithinZeroAndOneOnly)
{
    // At 99% (z = 2.575829) the area's limits 0.95 -+ 0.1288 are clamped;
    // those of D(Area) and D-Prime, which go below 0, are not.
    binormal();
    // Takes the place of the 95% level, so the labels must change to 99% along with the limits.
    level(0, 0, 1);
    RocStatistics s;
    s.area = 0.95;
    s.seArea = 0.05;
    s.dArea = 0.1;
    s.seDArea = 0.2;
    s.dPrime = 0.1;
    s.seDPrime = 0.2;
    // A count of two keeps the lines for A and B out of the block, so no values for them are
    // needed above.
    expectBlock(statisticsBlock(2, s),
                after(kHead, {
                                 "",
                                 "              Area under the binormal ROC = 0.9500",
                                 "                  Standard Error of Area  = 0.0500",
                                 "            99% Confidence Limits of Area = (0.8212,1.0000)",
                                 "",
                                 "                                  D(Area) = 0.1000",
                                 "                Standard Error of D(Area) = 0.2000",
                                 "         99% Confidence Limits of D(Area) = (-0.4152,0.6152)",
                                 "",
                                 "                     D-Prime [or Delta M] = 0.1000",
                                 "                Standard Error of D-Prime = 0.2000",
                                 "         99% Confidence Limits of D-Prime = (-0.4152,0.6152)",
                                 RULE_LINE,
                             }));
}

}  // namespace
