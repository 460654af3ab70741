// The "ROC Probabilities" blocks, line by line.

#include "reports/probability_report.h"

#include "report_test_support.h"

namespace {

using ProbabilityBlock = ReportBlock;

// The head opens and closes with an empty line because expectBlock compares empty lines too.
// after() takes its own copy of the head, so the tests can share this one.
const std::vector<std::string> kEmpiricalHead = {
    "",
    "              ROC CUMULATIVE PROBABILITIES FOR EACH SURROGATE VALUE",
    "",
    SURROGATE_LINE,
    "",
    "            Surrogate          Cumulative Probabilities",
    "              Value     True Pos  True Neg    False Pos  False Neg",
    "",
};

// Here False Pos stands before True Pos, the reverse of the nonparametric head, and each row gives
// the fitted pair before the observed pair.
const std::vector<std::string> kBinormalHead = {
    "",
    "      CUMULATIVE PROBABILITIES ON THE ROC AND FOR EACH EMPIRICAL DATA POINT",
    "",
    SURROGATE_LINE,
    "",
    "        Surrogate  Estimated   ROC Probabilities    Empirical Probabilities",
    "          Value       Z       False Pos  True Pos     False Pos  True Pos",
    "",
};

// nNeg = (3, 1), nPos = (1, 3): X = (1, 1/4), Y = (1, 3/4).
const double kTwoValues[] = {0, 1.0, 2.0};
// Entry 0 is a filler, since categories count from 1. X[i] is the share of negatives in category i
// or a later one: 4 / 4 = 1 for the first, 1 / 4 for the second.
const double kTwoX[] = {0, 1.0, 0.25};
// The same share for the positives: 4 / 4, then 3 / 4.
const double kTwoY[] = {0, 1.0, 0.75};

TEST_F(ProbabilityBlock, NonparametricRowsAreTheCumulativeFractions)
{
    expectBlock(cumProbBlock(2, kTwoValues, kTwoX, kTwoY),
                after(kEmpiricalHead, {
                                          "              1.000       1.0000    0.0000      1.0000     0.0000",
                                          "              2.000       0.7500    0.7500      0.2500     0.2500",
                                          RULE_LINE,
                                      }));
}

TEST_F(ProbabilityBlock, NonparametricLowValuesPositiveStillListsFromTheLowestValue)
{
    TORVIK_VAR.RUN.LOW_VALUES_POSITIVE = 1;
    // Category 1 now holds the highest value, yet the rows must still rise by value. The row for
    // 1.000 therefore carries the fractions of category 2, and the row for 2.000 those of category
    // 1.
    const double values[] = {0, 2.0, 1.0};
    expectBlock(cumProbBlock(2, values, kTwoX, kTwoY),
                after(kEmpiricalHead, {
                                          "              1.000       0.7500    0.7500      0.2500     0.2500",
                                          "              2.000       1.0000    0.0000      1.0000     0.0000",
                                          RULE_LINE,
                                      }));
}

TEST_F(ProbabilityBlock, NonparametricWithoutPositiveCasesShowsFullStops)
{
    const double values[] = {0, 1.5, 2.5};
    const double X[] = {0, 1.0, 0.5};
    // -1.0e36 marks a fraction that does not exist. Both columns worked out from Y show a full
    // stop, while those from X keep their numbers, such as 1 - 0.5 = 0.5 in the second row.
    const double Y[] = {0, -1.0e36, -1.0e36};
    expectBlock(cumProbBlock(2, values, X, Y),
                after(kEmpiricalHead, {
                                          "              1.500        .        0.0000      1.0000      .",
                                          "              2.500        .        0.5000      0.5000      .",
                                          RULE_LINE,
                                      }));
}

TEST_F(ProbabilityBlock, NonparametricWithoutCategories)
{
    // With no categories the arrays may be null, and the message takes the place of the rows.
    expectBlock(cumProbBlock(0, nullptr, nullptr, nullptr),
                after(kEmpiricalHead, {"    There are no useable data points.", "", RULE_LINE}));
}

TEST_F(ProbabilityBlock, BinormalBoundaryZeroWithAAndBOne)
{
    // Phi(-0) = 0.5 and Phi(1 * (1 - 0)) = 0.8413.
    const double X[] = {0, 1.0, 0.5};
    // 0.8 differs from the fitted 0.8413 on purpose, so a mix-up of the fitted and the empirical
    // True Pos columns would show.
    const double Y[] = {0, 1.0, 0.8};
    // There is one boundary fewer than there are categories: z[1] belongs to the second row, and
    // the first row leaves Z blank with both fitted probabilities at 1.
    const double z[] = {0, 0.0};
    expectBlock(cumProbZBlock(2, kTwoValues, X, Y, z, 1.0, 1.0, 0),
                after(kBinormalHead, {
                                         "          1.000                  1.0000    1.0000        1.0000    1.0000",
                                         "          2.000      0.0000      0.5000    0.8413        0.5000    0.8000",
                                         RULE_LINE,
                                     }));
}

// Row i takes boundary z[i - 1]. For the value 2.000 that is 0.169768: Phi(-0.169768) = 0.4326 and
// Phi(0.713002 * (2.323671 - 0.169768)) = 0.9377, beside the observed 25 / 58 = 0.4310 and 48 / 51
// = 0.9412.
TEST_F(ProbabilityBlock, BinormalFiveCategories)
{
    expectBlock(cumProbZBlock(5, FIVE_VALUES, FIVE_X, FIVE_Y, FIVE_Z, FIVE_DPRIME, FIVE_B, 0),
                after(kBinormalHead, {
                                         "          1.000                  1.0000    1.0000        1.0000    1.0000",
                                         "          2.000      0.1698      0.4326    0.9377        0.4310    0.9412",
                                         "          3.000      0.4632      0.3216    0.9077        0.3276    0.9020",
                                         "          4.000      0.7669      0.2216    0.8665        0.2241    0.8627",
                                         "          5.000      1.7979      0.0361    0.6461        0.0345    0.6471",
                                         RULE_LINE,
                                     }));
}

TEST_F(ProbabilityBlock, BinormalLowValuesPositiveEndsWithTheRowWithoutZ)
{
    TORVIK_VAR.RUN.LOW_VALUES_POSITIVE = 1;
    // The boundaries stay with their categories when the listing is turned round. Value 1 is
    // category 5 and shows z[4] = 1.7979, and value 5 is category 1, which has no boundary.
    const double values[] = {0, 5, 4, 3, 2, 1};
    expectBlock(cumProbZBlock(5, values, FIVE_X, FIVE_Y, FIVE_Z, FIVE_DPRIME, FIVE_B, 0),
                after(kBinormalHead, {
                                         "          1.000      1.7979      0.0361    0.6461        0.0345    0.6471",
                                         "          2.000      0.7669      0.2216    0.8665        0.2241    0.8627",
                                         "          3.000      0.4632      0.3216    0.9077        0.3276    0.9020",
                                         "          4.000      0.1698      0.4326    0.9377        0.4310    0.9412",
                                         "          5.000                  1.0000    1.0000        1.0000    1.0000",
                                         RULE_LINE,
                                     }));
}

TEST_F(ProbabilityBlock, BinormalWithoutAFitGivesTheReasonAndNoRows)
{
    // One category with status 2 must give the reason about data points, so the number of
    // categories counts before the status. Status 4 has no reason line at all.
    for (const UnavailableCase& c : UNAVAILABLE_CASES) {
        // expectBlock names only the line that differs, so the trace tells which case failed.
        SCOPED_TRACE("K " + std::to_string(c.K) + ", status " + std::to_string(c.status));
        expectBlock(cumProbZBlock(c.K, FIVE_VALUES, FIVE_X, FIVE_Y, FIVE_Z, FIVE_DPRIME, FIVE_B, c.status),
                    after(kBinormalHead, unavailableEnd(c.reason)));
    }
}

}  // namespace
