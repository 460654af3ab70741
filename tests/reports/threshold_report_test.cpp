// The "Decision Threshold Data" blocks, line by line, and the prior they use.

#include "reports/threshold_report.h"

#include "report_test_support.h"

namespace {

using ThresholdBlock = ReportBlock;

// Both heads below contain this line, so a change of its wording is made here once. The two
// columns it means are Bayesian Prob and Expected Value, which depend on the prior or on the costs
// and benefits.
const char* const kNote = "  The last two columns below are based on the Parameters set for the analysis.";

const std::vector<std::string> kEmpiricalHead = {
    "",
    " ANALYTIC DATA FOR USING A GIVEN SURROGATE VALUE AS A BINARY DECISION THRESHOLD",
    "",
    SURROGATE_LINE,
    "",
    kNote,
    "",
    "            Surrogate                             Bayesian   Expected",
    "              Value     Sensitivity Specificity     Prob      Value",
    "",
};

// Beta* stands left of the two columns the note speaks of because it comes from the fit alone: the
// two five-category tests below expect the same Beta* values under different priors, costs and
// benefits.
const std::vector<std::string> kBinormalHead = {
    "",
    "    ANALYTIC DATA FOR USING ANY GIVEN Z VALUE AS A BINARY DECISION THRESHOLD",
    "",
    SURROGATE_LINE,
    "",
    kNote,
    "    Z = standard normal deviate on the distribution for Gold Std = Negative.",
    "",
    "     Surrogate  Estimated                                   Bayesian  Expected",
    "        Value    Z-Value   Sensitivity Specificity   Beta*     Prob     Value",
    "",
};

// The line after this one carries the number, so each test writes it out itself. The expected
// numbers follow Beta_opt = ((1 - p) / p) * (cFP + bTN) / (cFN + bTP), which needs no data beyond
// the prior.
const char* const kBetaOptHead = "                * The value of Beta that maximizes the expected value";

TEST_F(ThresholdBlock, PriorZeroUsesTheSamplePrevalenceForThisCallOnly)
{
    // NPos = 30, NNeg = 70: p = 0.3. Category 2: Se 0.6, Sp 0.8, PPV
    // 0.18 / 0.32, EV 0.56 + 0.18 - 0.14 - 0.12; category 1: PPV = p,
    // EV = 0.3 - 0.7.
    TORVIK_VAR.SETTINGS.PRIOR_PROBABILITY = 0.0;
    // Element 0 is a filler: categories count from 1, so values[k], X[k] and Y[k] belong to
    // category k.
    const double values[] = {0, 1.0, 2.0};
    // X holds false-positive fractions and Y true-positive fractions, so the block prints Y as
    // sensitivity and 1 - X as specificity: 0.2 becomes 0.8000. Category 1 has both at 1, since
    // every case is called positive there.
    const double X[] = {0, 1.0, 0.2};
    const double Y[] = {0, 1.0, 0.6};
    expectBlock(thresholdBlock(2, values, X, Y, 70, 30, 0),
                after(kEmpiricalHead, {
                                          "              1.000         1.0000     0.0000     0.3000    -0.4000",
                                          "              2.000         0.6000     0.8000     0.5625     0.4800",
                                          RULE_LINE,
                                      }));
    // The prevalence of 0.3 must not be written back into the settings. If it were, a later block
    // for another sample would find a usable prior and keep 0.3 instead of taking its own
    // prevalence.
    EXPECT_EQ(TORVIK_VAR.SETTINGS.PRIOR_PROBABILITY, 0.0);
}

TEST_F(ThresholdBlock, PriorOutsideItsRangeIsReplaced)
{
    // The rows sit on both sides of the limits. 1e-16 is replaced while 1e-15 is kept, and 1.0 is
    // replaced while 0.999999 is kept. The replacement is NPos / (NNeg + NPos), here 3 / 4 = 0.75,
    // and with no cases at all, where that would be 0 / 0, it is 0.5.
    const struct {
        double setting;
        int NNeg, NPos;
        double used;
    } cases[] = {
        {0.0, 70, 30, 0.3},  {0.0, 0, 0, 0.5},   {1e-16, 1, 3, 0.75}, {1.0, 1, 3, 0.75},
        {1e-15, 1, 3, 1e-15}, {0.999999, 1, 3, 0.999999}, {0.2, 1, 3, 0.2},
    };
    for (const auto& c : cases) {
        TORVIK_VAR.SETTINGS.PRIOR_PROBABILITY = c.setting;
        EXPECT_DOUBLE_EQ(decisionPrior(c.NNeg, c.NPos), c.used) << c.setting << " " << c.NNeg << "/" << c.NPos;
        // An exact comparison, because the setting has to come through untouched whether or not it
        // was replaced for the calculation.
        EXPECT_EQ(TORVIK_VAR.SETTINGS.PRIOR_PROBABILITY, c.setting);
    }
}

// The heading is still printed in full, and the reason takes the place of the rows.
TEST_F(ThresholdBlock, NonparametricWithoutAnEstimate)
{
    const double values[] = {0, 1.0, 2.0};
    const double X[] = {0, 1.0, 0.2};
    const double Y[] = {0, 1.0, 0.6};
    // Either condition is enough alone: a single category with a good status, or two categories
    // with status 1. Both give the same message.
    for (auto [K, status] : {std::pair{1, 0}, std::pair{2, 1}}) {
        SCOPED_TRACE(K);
        expectBlock(thresholdBlock(K, values, X, Y, 70, 30, status),
                    after(kEmpiricalHead, {"", "    The parameters cannot be estimated because",
                                           "    there are too few usable data points.", RULE_LINE}));
    }
}

// The prior of 0.5 differs from the sample's 30 / 40 = 0.75, so the 0.5000 in the first row shows
// that a usable setting wins over the prevalence.
TEST_F(ThresholdBlock, BinormalWithAAndBOneAtEvenOdds)
{
    // z = 0.5: Se = Sp = Phi(0.5), Beta* = exp(0) = 1; with p = 0.5 and unit
    // costs and benefits EV = Se + Sp - 1 and Beta_opt = 1.
    TORVIK_VAR.SETTINGS.PRIOR_PROBABILITY = 0.5;
    const double values[] = {0, 1.0, 2.0};
    // K categories have K - 1 boundaries, and row k takes z[k - 1]. Row 1 has no boundary below
    // it, so its Z and Beta* stay blank, with sensitivity 1 and specificity 0.
    const double z[] = {0, 0.5};
    expectBlock(thresholdZBlock(2, values, z, 1.0, 1.0, 10, 30, 0),
                after(kBinormalHead, {
                                         "        1.000                1.0000      0.0000               0.5000     0.0000",
                                         "        2.000     0.5000     0.6915      0.6915     1.0000    0.6915     0.3829",
                                         "",
                                         kBetaOptHead,
                                         "                  for your parameters is 1.0000",
                                         RULE_LINE,
                                     }));
}

// Rows are printed by rising surrogate value in both directions of the scale. When low values are
// positive that means from the last category to the first, so the row without a boundary moves to
// the end.
TEST_F(ThresholdBlock, BinormalLowValuesPositiveEndsWithTheRowWithoutBeta)
{
    TORVIK_VAR.RUN.LOW_VALUES_POSITIVE = 1;
    TORVIK_VAR.SETTINGS.PRIOR_PROBABILITY = 0.5;
    // The values fall with the category number: category 1 is 2.0 and category 2 is 1.0. The
    // boundary z = 0.5 still belongs to category 2, whose figures match those of the test above.
    const double values[] = {0, 2.0, 1.0};
    const double z[] = {0, 0.5};
    expectBlock(thresholdZBlock(2, values, z, 1.0, 1.0, 10, 30, 0),
                after(kBinormalHead, {
                                         "        1.000     0.5000     0.6915      0.6915     1.0000    0.6915     0.3829",
                                         "        2.000                1.0000      0.0000               0.5000     0.0000",
                                         "",
                                         kBetaOptHead,
                                         "                  for your parameters is 1.0000",
                                         RULE_LINE,
                                     }));
}

// The switch is made number by number within the row, for Beta* and the expected value.
// Sensitivity is just as small in row 3 but stays 0.0000, and the expected value of exactly 0 in
// row 1 keeps its fixed form as well.
TEST_F(ThresholdBlock, BinormalLargeBetaAndSmallValueSwitchToScientificForThatRowOnly)
{
    // D = 2, B = 1: Beta* = exp(2z - 2); z = 6.0633 gives about 25000, with
    // Se = Phi(-4.0633) and EV = Se + Sp - 1 about 2.4e-5.
    TORVIK_VAR.SETTINGS.PRIOR_PROBABILITY = 0.5;
    const double values[] = {0, 1.0, 2.0, 3.0};
    // Sensitivity is Phi(B * (D - z)) and specificity Phi(z). For z = 0.5 that gives Phi(1.5) =
    // 0.9332 and Phi(0.5) = 0.6915, with Beta* = exp(-1) = 0.3679.
    const double z[] = {0, 0.5, 6.0633};
    expectBlock(thresholdZBlock(3, values, z, 2.0, 1.0, 10, 30, 0),
                after(kBinormalHead, {
                                         "        1.000                1.0000      0.0000               0.5000     0.0000",
                                         "        2.000     0.5000     0.9332      0.6915     0.3679    0.7515     0.6247",
                                         "        3.000     6.0633     0.0000      1.0000  2.500E+04    1.0000  2.419E-05",
                                         "",
                                         kBetaOptHead,
                                         "                  for your parameters is 1.0000",
                                         RULE_LINE,
                                     }));
}

TEST_F(ThresholdBlock, BinormalBetaStarAndExpectedValueAreKeptWithinTheirLimits)
{
    // D = 12, B = 1: Beta* = exp(12z - 72) is exp(-132) at z = -5 (raised to
    // 1e-15) and exp(84) at z = 13 (lowered to 1e35).
    TORVIK_VAR.SETTINGS.PRIOR_PROBABILITY = 0.5;
    const double values[] = {0, 1.0, 2.0, 3.0};
    // At z = -5 the expected value is Phi(-5), about 2.9e-7, and at z = 13 it is Phi(-1) = 0.1587.
    // Neither is near a limit, so these rows test the limits of Beta* alone.
    const double z[] = {0, -5.0, 13.0};
    expectBlock(thresholdZBlock(3, values, z, 12.0, 1.0, 10, 30, 0),
                after(kBinormalHead, {
                                         "        1.000                1.0000      0.0000               0.5000     0.0000",
                                         "        2.000    -5.0000     1.0000      0.0000  1.000E-15    0.5000  2.867E-07",
                                         "        3.000    13.0000     0.1587      1.0000  1.000E+35    1.0000     0.1587",
                                         "",
                                         kBetaOptHead,
                                         "                  for your parameters is 1.0000",
                                         RULE_LINE,
                                     }));

    // A benefit of a true positive of 1e36 drives both expected values above
    // 1e35, a cost of a false negative of 1e36 the second below -1e35.
    const double one[] = {0, 0.5};
    // Row 1 misses no positive case, so the cost of a false negative is multiplied by 0 and its
    // expected value stays 0. In row 2 it counts 0.5 * 0.3085 * 1e36, about 1.5e35, which is cut
    // to -1e35.
    const struct {
        double* setting;
        const char *first, *second;
    } cases[] = {
        {&TORVIK_VAR.SETTINGS.BENEFIT_TRUE_POSITIVE,
         "        1.000                1.0000      0.0000               0.5000  1.000E+35",
         "        2.000     0.5000     0.6915      0.6915     1.0000    0.6915  1.000E+35"},
        {&TORVIK_VAR.SETTINGS.COST_FALSE_NEGATIVE,
         "        1.000                1.0000      0.0000               0.5000     0.0000",
         "        2.000     0.5000     0.6915      0.6915     1.0000    0.6915 -1.000E+35"},
    };
    // Each setting goes back to 1 before the next case. With the huge benefit still in place, the
    // second case would no longer show the effect of the cost alone.
    for (const auto& c : cases) {
        *c.setting = 1.0e36;
        // Beta_opt is 2 / 1e36 here. It prints as 0.0000, so the closing line does not switch to
        // scientific form as the rows do.
        expectBlock(thresholdZBlock(2, values, one, 1.0, 1.0, 10, 30, 0),
                    after(kBinormalHead, {c.first, c.second, "", kBetaOptHead,
                                          "                  for your parameters is 0.0000", RULE_LINE}));
        *c.setting = 1.0;
    }
}

// No prior is set here; row 1 shows p = 51 / 109 = 0.4679 and p - (1 - p) = -0.0642. As a
// cross-check, the expected value is highest in row 4, and the Beta* of rows 4 and 5, 0.5167 and
// 3.3460, enclose the optimum 1.1373.
TEST_F(ThresholdBlock, BinormalFiveCategoriesWithTheSamplePrevalence)
{
    // p = 51 / 109; Beta_opt = (58 / 51) * (2 / 2).
    expectBlock(thresholdZBlock(5, FIVE_VALUES, FIVE_Z, FIVE_DPRIME, FIVE_B, 58, 51, 0),
                after(kBinormalHead, {
                                         "        1.000                1.0000      0.0000               0.4679    -0.0642",
                                         "        2.000     0.1698     0.9377      0.5674     0.2224    0.6559     0.4813",
                                         "        3.000     0.4632     0.9077      0.6784     0.3293    0.7128     0.5713",
                                         "        4.000     0.7669     0.8665      0.7784     0.5167    0.7747     0.6393",
                                         "        5.000     1.7979     0.6461      0.9639     3.3460    0.9403     0.6304",
                                         "",
                                         kBetaOptHead,
                                         "                  for your parameters is 1.1373",
                                         RULE_LINE,
                                     }));
}

// Same fit as above, so Z, sensitivity, specificity and Beta* repeat, and only the last two
// columns and the optimum change. Row 1 is 0.25 * 2 - 0.75 * 1 = -0.25. Every Beta* lies below
// 4.5, and the expected value accordingly rises down to the last row.
TEST_F(ThresholdBlock, BinormalFiveCategoriesWithCostsAndBenefits)
{
    // p = 0.25, cFP 1, cFN 2, bTP 2, bTN 5: Beta_opt = 3 * 6 / 4.
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    s.PRIOR_PROBABILITY = 0.25;
    s.COST_FALSE_POSITIVE = 1.0;
    s.COST_FALSE_NEGATIVE = 2.0;
    s.BENEFIT_TRUE_POSITIVE = 2.0;
    s.BENEFIT_TRUE_NEGATIVE = 5.0;
    expectBlock(thresholdZBlock(5, FIVE_VALUES, FIVE_Z, FIVE_DPRIME, FIVE_B, 58, 51, 0),
                after(kBinormalHead, {
                                         "        1.000                1.0000      0.0000               0.2500    -0.2500",
                                         "        2.000     0.1698     0.9377      0.5674     0.2224    0.4195     2.2410",
                                         "        3.000     0.4632     0.9077      0.6784     0.3293    0.4847     2.7104",
                                         "        4.000     0.7669     0.8665      0.7784     0.5167    0.5659     3.1194",
                                         "        5.000     1.7979     0.6461      0.9639     3.3460    0.8565     3.7337",
                                         "",
                                         kBetaOptHead,
                                         "                  for your parameters is 4.5000",
                                         RULE_LINE,
                                     }));
}

TEST_F(ThresholdBlock, BinormalWithoutAFitGivesTheReasonAndNoOptimalBeta)
{
    for (const UnavailableCase& c : UNAVAILABLE_CASES) {
        SCOPED_TRACE("K " + std::to_string(c.K) + ", status " + std::to_string(c.status));
        // The arrays and counts are the same for every case, so only K and the status can decide
        // which reason is printed.
        expectBlock(thresholdZBlock(c.K, FIVE_VALUES, FIVE_Z, FIVE_DPRIME, FIVE_B, 58, 51, c.status),
                    after(kBinormalHead, unavailableEnd(c.reason)));
    }
}

}  // namespace
