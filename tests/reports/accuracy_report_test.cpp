// The "Accuracy at Cut-offs" block line by line, and its JSON record, for a
// small table whose figures were worked out apart (exact limits as beta
// quantiles and the ratios' limits from their formulas, by scipy 1.10 in a
// script not kept here). Negatives 13, 3, 4 and positives 0, 1, 4 over
// the values 1, 2, 3: the cut-off 2 has Se 1, Sp 0.65, J 0.65 (the Youden
// criterion) and (1-Se)^2 + (1-Sp)^2 = 0.1225; the cut-off 3 Se 0.8,
// Sp 0.8, J 0.6 and 0.08 (the closest to the corner).

#include "reports/accuracy_report.h"

#include <QJsonArray>

#include "report_test_support.h"

namespace {

using AccuracyBlock = ReportBlock;

// Centres on a line of 80 columns, an odd blank going to the left: 5 characters get (81 - 5) / 2 =
// 38 blanks, and so do 4. The subtraction is unsigned, so a text longer than 81 characters would
// wrap round to an enormous count; the length is in bytes, so the text has to be plain ASCII.
std::string centred(const std::string& s) { return std::string((81 - s.size()) / 2, ' ') + s; }

// The fixture of three of the tests. The table goes through the real calculation, then the
// bootstrap fields are overwritten with fixed figures, so the expected lines and JSON don't hang
// on random draws. The overwriting has to come after the call, which fills the whole result.
CutoffAccuracy smallTable(int replicates = 1000)
{
    // Arrays count from 1 and entry 0 is a filler, so three values need four entries. The counts
    // add up to 20 negatives and 5 positives, hence the sample prevalence 5/25 = 0.2000 in the
    // block.
    const double values[] = {0, 1.0, 2.0, 3.0};
    const int neg[] = {0, 13, 3, 4}, pos[] = {0, 0, 1, 4};
    CutoffAccuracy a = CUTOFFACCURACY(3, values, neg, pos, 0, 0.95, 0.25, 0, 99, 1);
    // The bootstrap's figures are the block's to show, not to check here.
    a.replicates = replicates;
    // More than four decimals on purpose: the block has to round these to 0.4123 and 0.8001, while
    // the JSON record has to keep them whole.
    a.jLower = 0.41234;
    a.jUpper = 0.80005;
    a.valueLower = 1.0;
    a.valueUpper = 3.0;
    return a;
}

// A pointer, not a std::string, so it must be wrapped in std::string before a literal can be added
// to it. The column headings added to it differ from table to table; the label line below serves
// all four tables with limits.
const char* const kSurrogateValue = "    Surrogate";
const char* const kPairLabels = "        Value     Estimate     Lower     Upper    Estimate     Lower     Upper";

// The seven lines that open the block whether or not the table can be estimated. Only the sentence
// on the direction of the cut-off varies; it lands at index 5, which the test by line numbers
// relies on.
std::vector<std::string> head(const char* rule)
{
    return {
        "",
        centred("ACCURACY OF EACH SURROGATE VALUE AS A BINARY DECISION THRESHOLD"),
        "",
        SURROGATE_LINE,
        "",
        centred(rule),
        centred("Y = Youden criterion (largest J), C = closest to the corner (0,1)."),
    };
}

const char* const kHigh = "A cut-off calls a case positive when its value is at or above the cut-off.";

}  // namespace

// Covers the rows where a figure drops out. At cut-off 1 every case is called positive, so LR- and
// the negative predictive value are 0/0 and print as dots. At cut-off 2 FN is 0: LR- is 0, whose
// logarithm does not exist, so the estimate stands without limits. Only cut-off 3 has four
// non-zero cells and all its limits. With the prior 0.25 its positive predictive value is 0.25 x
// 0.8 / (0.25 x 0.8 + 0.75 x 0.2) = 0.5714.
TEST_F(AccuracyBlock, SmallTableLineByLine)
{
    expectBlock(
        accuracyBlock(smallTable(), 0),
        after(head(kHigh),
              {
                  "",
                  centred("The 2 x 2 table of each cut-off and Youden's J = Se + Sp - 1"),
                  "",
                  "    Surrogate          True      False      False       True  Youden's",
                  "        Value      Positive   Negative   Positive   Negative         J",
                  "",
                  "        1.000             5          0         20          0    0.0000",
                  "        2.000 Y           5          0          7         13    0.6500",
                  "        3.000  C          4          1          4         16    0.6000",
                  "",
                  centred("Sensitivity and specificity with exact (Clopper-Pearson) 95% limits"),
                  "",
                  std::string(kSurrogateValue) + "   -------- Sensitivity ---------  -------- Specificity ---------",
                  kPairLabels,
                  "",
                  "        1.000       1.0000    0.4782    1.0000      0.0000    0.0000    0.1684",
                  "        2.000 Y     1.0000    0.4782    1.0000      0.6500    0.4078    0.8461",
                  "        3.000  C    0.8000    0.2836    0.9949      0.8000    0.5634    0.9427",
                  "",
                  centred("Likelihood ratios with 95% limits by the log method"),
                  "",
                  std::string(kSurrogateValue) + "   ------ LR+ = Se/(1-Sp) -------  ------ LR- = (1-Se)/Sp -------",
                  kPairLabels,
                  "",
                  "        1.000       1.0000    1.0000    1.0000           .         .         .",
                  "        2.000 Y     2.8571    1.5724    5.1918      0.0000         .         .",
                  "        3.000  C    4.0000    1.5013   10.6576      0.2500    0.0427    1.4629",
                  "",
                  centred("Predictive values at the sample prevalence 0.2000, exact 95% limits"),
                  "",
                  std::string(kSurrogateValue) + "   - Positive Predictive Value --  - Negative Predictive Value --",
                  kPairLabels,
                  "",
                  "        1.000       0.2000    0.0683    0.4070           .         .         .",
                  "        2.000 Y     0.4167    0.1517    0.7233      1.0000    0.7529    1.0000",
                  "        3.000  C    0.5000    0.1570    0.8430      0.9412    0.7131    0.9985",
                  "",
                  centred("Predictive values at the prior probability 0.2500, 95% logit limits"),
                  "",
                  std::string(kSurrogateValue) + "   - Positive Predictive Value --  - Negative Predictive Value --",
                  kPairLabels,
                  "",
                  "        1.000       0.2500         .         .           .         .         .",
                  "        2.000 Y     0.4878         .         .      1.0000         .         .",
                  "        3.000  C    0.5714    0.3335    0.7803      0.9231    0.6722    0.9860",
                  "",
                  "            Youden Criterion (Y), Cut-off = 2.000",
                  "                               Youden's J = 0.6500",
                  "                95% Bootstrap Limits of J = (0.4123,0.8001)",
                  "      95% Bootstrap Limits of the Cut-off = (1.000,3.000)",
                  "        Bootstrap Replicates (stratified) = 1000",
                  "                           Bootstrap Seed = 99",
                  "",
                  " Closest-to-Corner Criterion (C), Cut-off = 3.000",
                  "                      (1-Se)^2 + (1-Sp)^2 = 0.0800",
                  RULE_LINE,
              }));
}

TEST_F(AccuracyBlock, OneRowBothCriteriaLowValuesAndOtherLevels)
{
    // Low values positive: the rule reads "at or below"; the 99% label and
    // a row that is both criteria, marked YC. The figures too large or too
    // small for 4 decimals show in scientific form; no bootstrap shows (.,.).
    CutoffAccuracy a = smallTable(0);
    // Set after the calculation, so only the labels turn to 99%; the limits in the rows are still
    // those computed at 95%, such as 0.0427 and 1.4629 below.
    a.level = 0.99;
    // Moves the corner criterion to the row of cut-off 2. The block must then print that row's own
    // distance, 0.35^2 = 0.1225, and no longer 0.0800.
    a.cornerRow = a.youdenRow;
    a.jLower = a.jUpper = a.valueLower = a.valueUpper = MISSING_VALUE;
    // Rows count from 0 here, so this is cut-off 3. With four decimals 0.00002 would print as
    // 0.0000 and lose its value.
    a.rows[2].lrPositive = {25000.0, 0.00002, 123456.0};
    const std::vector<std::string> lines = reportLines(accuracyBlock(a, 1));
    // Stops the test before the fixed indexes, up to 33, and the step back of 11 from the end
    // could reach outside the vector.
    ASSERT_GT(lines.size(), 40u);
    EXPECT_EQ(lines[5], centred("A cut-off calls a case positive when its value is at or below the cut-off."));
    EXPECT_EQ(lines[17], centred("Sensitivity and specificity with exact (Clopper-Pearson) 99% limits"));
    EXPECT_EQ(lines[14], "        2.000 YC          5          0          7         13    0.6500");
    EXPECT_EQ(lines[33], "        3.000    2.500E+04 2.000E-05 1.235E+05      0.2500    0.0427    1.4629");
    const std::vector<std::string> end(lines.end() - 11, lines.end());
    EXPECT_EQ(end, (std::vector<std::string>{
                    "",
                    "            Youden Criterion (Y), Cut-off = 2.000",
                    "                               Youden's J = 0.6500",
                    "                99% Bootstrap Limits of J = (.,.)",
                    "      99% Bootstrap Limits of the Cut-off = (.,.)",
                    "        Bootstrap Replicates (stratified) = 0",
                    "                           Bootstrap Seed = 99",
                    "",
                    " Closest-to-Corner Criterion (C), Cut-off = 2.000",
                    "                      (1-Se)^2 + (1-Sp)^2 = 0.1225",
                    RULE_LINE,
                }));
}

// With no positives sensitivity has a zero denominator. The head still appears, then the message
// takes the place of every table and of both criteria, although 1000 is passed where the other
// calls pass 0.
TEST_F(AccuracyBlock, NotEstimable)
{
    const double values[] = {0, 1.0, 2.0};
    const int neg[] = {0, 3, 4}, pos[] = {0, 0, 0};
    expectBlock(accuracyBlock(CUTOFFACCURACY(2, values, neg, pos, 0, 0.95, 0.25, 1000, 1, 1), 0),
                after(head(kHigh), {"", "    The parameters cannot be estimated because",
                                    "    there are too few usable data points.", RULE_LINE}));
}

TEST_F(AccuracyBlock, LevelOfTheSettings)
{
    // One flag at a time picks its level; with none set the level falls back to 0.95. Each case
    // writes all three flags, so nothing carries over from the case before.
    struct Case {
        int c90, c95, c99;
        double level;
    } cases[] = {{0, 1, 0, 0.95}, {1, 0, 0, 0.90}, {0, 0, 1, 0.99}, {0, 0, 0, 0.95}};
    for (const Case& c : cases) {
        TORVIK_VAR.SETTINGS.CONF_90 = c.c90;
        TORVIK_VAR.SETTINGS.CONF_95 = c.c95;
        TORVIK_VAR.SETTINGS.CONF_99 = c.c99;
        // Exact comparison of doubles: the function has to return the very literal, not a computed
        // value such as 1 - 0.05.
        EXPECT_EQ(accuracyLevel(), c.level);
    }
}

TEST_F(AccuracyBlock, JsonRecord)
{
    const QJsonObject o = accuracyJson(smallTable());
    EXPECT_EQ(o["prior"].toDouble(), 0.25);
    const QJsonArray rows = o["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    const QJsonObject first = rows[0].toObject(), third = rows[2].toObject();
    EXPECT_EQ(first["value"].toDouble(), 1.0);
    EXPECT_EQ(first["tp"].toInt(), 5);
    EXPECT_EQ(first["fn"].toInt(), 0);
    EXPECT_EQ(first["fp"].toInt(), 20);
    EXPECT_EQ(first["tn"].toInt(), 0);
    // What cannot be computed is null, an estimate without limits too.
    for (const char* key : {"est", "lower", "upper"}) {
        EXPECT_TRUE(first["lrNegative"].toObject()[key].isNull()) << key;
        EXPECT_TRUE(first["npv"].toObject()[key].isNull()) << key;
        EXPECT_TRUE(first["npvPrior"].toObject()[key].isNull()) << key;
    }
    // Calling everybody positive tells nothing, so the predictive value equals the prior: 0.25 x 1
    // / (0.25 x 1 + 0.75 x 1) = 0.25.
    EXPECT_EQ(first["ppvPrior"].toObject()["est"].toDouble(), 0.25);
    EXPECT_TRUE(first["ppvPrior"].toObject()["lower"].isNull());
    const QJsonObject se = third["sensitivity"].toObject();
    EXPECT_EQ(se["est"].toDouble(), 0.8);
    EXPECT_NEAR(se["lower"].toDouble(), 0.283582, 1e-6);
    EXPECT_NEAR(se["upper"].toDouble(), 0.994949, 1e-6);
    EXPECT_NEAR(third["lrNegative"].toObject()["upper"].toDouble(), 1.4629, 5e-5);
    // A tolerance is needed because 0.8 + 0.8 - 1 is not exactly 0.6 in binary.
    EXPECT_NEAR(third["youden"].toDouble(), 0.6, 1e-15);
    for (const char* key : {"specificity", "lrPositive", "ppv", "npv", "ppvPrior", "npvPrior"})
        EXPECT_TRUE(third[key].isObject()) << key;

    const QJsonObject y = o["youden"].toObject();
    // The row is an index from 0 into "rows": 1 is the second row, cut-off 2.
    EXPECT_EQ(y["row"].toInt(), 1);
    EXPECT_EQ(y["value"].toDouble(), 2.0);
    EXPECT_NEAR(y["j"].toDouble(), 0.65, 1e-15);
    EXPECT_EQ(y["jLower"].toDouble(), 0.41234);
    EXPECT_EQ(y["jUpper"].toDouble(), 0.80005);
    EXPECT_EQ(y["valueLower"].toDouble(), 1.0);
    EXPECT_EQ(y["valueUpper"].toDouble(), 3.0);
    EXPECT_EQ(y["bootstrap"].toInt(), 1000);
    EXPECT_EQ(y["seed"].toInteger(), 99);
    // Compares the whole object, so a key added to this record fails here as well as a changed
    // value.
    EXPECT_EQ(o["closestToCorner"].toObject(), (QJsonObject{{"row", 2}, {"value", 3.0}}));

    const double values[] = {0, 1.0, 2.0};
    const int neg[] = {0, 3, 4}, pos[] = {0, 0, 0};
    const QJsonObject none = accuracyJson(CUTOFFACCURACY(2, values, neg, pos, 0, 0.95, 0.25, 0, 1, 1));
    EXPECT_TRUE(none["rows"].toArray().isEmpty());
    // The object is const, so a key left out would give an undefined value, for which isNull() is
    // false: the record has to hold the key with an explicit null.
    EXPECT_TRUE(none["youden"].isNull());
    EXPECT_TRUE(none["closestToCorner"].isNull());
}
