// The "PARTIAL AREA AND BOOTSTRAP LIMITS" block line by line, and the JSON
// objects of the bootstrap and the partial area, from records filled here
// by hand.

#include "reports/partial_area_json.h"
#include "reports/partial_area_report.h"

#include <QJsonArray>

#include "report_test_support.h"

namespace {

// Checks the text block and the JSON built from bootstrap results against literal expectations,
// with no bootstrap run. Records filled by hand go through partialAreaBlock, and the resulting
// lines are compared with a shared head, a shared area part and the lines special to each case.
// The JSON tests pass the same kind of record to bootstrapAreaJson and partialAreaJson, and a
// comparison of two curves to addPartialComparisonJson. Default-constructed records and figures
// stand for results that could not be estimated, which the text reports in words or as a dot and
// the JSON as null.
class PartialAreaBlock : public ReportBlock {};

// The head opens the block whatever the outcome, so the test without usable data expects it as
// well.
const std::vector<std::string> kHead = {
    "",
    "                        PARTIAL AREA AND BOOTSTRAP LIMITS",  // 47 blanks around, the odd one to the left
    "",
    SURROGATE_LINE,
};

BootstrapFigure figures(double estimate, double se, double lower, double upper)
{
    BootstrapFigure f;
    f.estimate = estimate;
    f.se = se;
    f.lower = lower;
    f.upper = upper;
    return f;
}

// With partial false, the range and both partial figures keep their defaults, so hasPartial alone
// has to keep their lines out of the block.
AreaBootstrap record(bool partial)
{
    AreaBootstrap b;
    b.status = FIT_ESTIMATED;
    b.replicates = 2000;
    b.seed = 1989;
    b.level = 0.95;
    b.area = figures(0.8932, 0.0301, 0.8312, 0.9452);
    b.deLongSe = 0.0307;
    b.hasPartial = partial;
    if (partial) {
        b.range = PartialRange{PartialFocus::Specificity, 0.8, 1.0};
        b.partialArea = figures(0.1234, 0.01, 0.1012, 0.1456);
        b.standardized = figures(0.8123, 0.02, 0.75, 0.87);
    }
    return b;
}

// Labels end at column 44, so the equals signs stand below each other: 11 blanks and the 33
// characters of the replicates label, or 26 blanks and the 18 of the seed label. A changed label
// needs its indent changed too.
const std::vector<std::string> kArea = {
    "",
    "           Bootstrap replicates (stratified) = 2000",
    "                          Random number seed = 1989",
    "",
    "           Area under the non-parametric ROC = 0.8932",
    "             Standard Error of Area (DeLong) = 0.0307",
    "          Standard Error of Area (bootstrap) = 0.0301",
    "               95% Percentile Limits of Area = (0.8312,0.9452)",
};

TEST_F(PartialAreaBlock, AreaAndPartialAreaWithTheirLimits)
{
    std::vector<std::string> expected = after(kHead, kArea);
    // The partial area lines follow the area lines directly, and the closing rule comes once,
    // after the last part printed. That is why kArea holds no rule itself.
    expected = after(expected, {
                                   "",
                                   "                          Partial area focus = specificity",
                                   "                        Range of specificity = 0.8000 to 1.0000",
                                   "                                Partial Area = 0.1234",
                                   "  Standard Error of Partial Area (bootstrap) = 0.0100",
                                   "       95% Percentile Limits of Partial Area = (0.1012,0.1456)",
                                   "",
                                   "           McClish Standardized Partial Area = 0.8123",
                                   "  95% Percentile Limits of Standardized Area = (0.7500,0.8700)",
                                   RULE_LINE,
                               });
    expectBlock(partialAreaBlock(record(true)), expected);
}

TEST_F(PartialAreaBlock, BootstrapAloneSensitivityLevelAndMissingFigures)
{
    std::vector<std::string> expected = after(kHead, kArea);
    expected.push_back(RULE_LINE);
    expectBlock(partialAreaBlock(record(false)), expected);

    // One case in a state: no DeLong figure. A sensitivity range at 90%.
    AreaBootstrap b = record(true);
    // A missing figure prints as a lone dot and its line stays, so the line positions below do not
    // shift.
    b.deLongSe = MISSING_VALUE;
    b.level = 0.90;
    b.range = PartialRange{PartialFocus::Sensitivity, 0.9, 1.0};
    b.standardized.upper = MISSING_VALUE;
    const std::vector<std::string> lines = reportLines(partialAreaBlock(b));
    // The expected block without a partial area has 13 lines: 4 of head, 8 of area and the rule.
    // The partial area adds 9 before the rule, which makes 22, with the focus at index 13 and the
    // standardized limits at index 20.
    ASSERT_EQ(lines.size(), expected.size() + 9);
    EXPECT_EQ(lines[9], "             Standard Error of Area (DeLong) = .");
    EXPECT_EQ(lines[11], "               90% Percentile Limits of Area = (0.8312,0.9452)");
    EXPECT_EQ(lines[13], "                          Partial area focus = sensitivity");
    EXPECT_EQ(lines[14], "                        Range of sensitivity = 0.9000 to 1.0000");
    // Only the upper limit is missing here, so the dot takes its place inside the brackets while
    // the lower limit still prints.
    EXPECT_EQ(lines[20], "  90% Percentile Limits of Standardized Area = (0.7500,.)");
}

TEST_F(PartialAreaBlock, NotEstimableSaysSo)
{
    AreaBootstrap b;  // status FIT_NOT_ESTIMABLE
    expectBlock(partialAreaBlock(b),
                after(kHead, {"", "    There are not enough usable data to calculate statistics.", RULE_LINE}));
}

TEST_F(PartialAreaBlock, JsonObjectsInTheBatchToolsShapes)
{
    const AreaBootstrap b = record(true);
    // QJsonObject compares whole objects, so a key too many fails the test just as a missing or
    // wrong one does.
    EXPECT_EQ(bootstrapAreaJson(b), (QJsonObject{{"se", 0.0301},
                                                 {"lower", 0.8312},
                                                 {"upper", 0.9452},
                                                 {"bootstrap", 2000},
                                                 {"seed", 1989}}));
    EXPECT_EQ(partialAreaJson(b), (QJsonObject{{"focus", "specificity"},
                                               {"from", 0.8},
                                               {"to", 1.0},
                                               {"area", 0.1234},
                                               {"standardized", 0.8123},
                                               {"lower", 0.1012},
                                               {"upper", 0.1456},
                                               {"standardizedLower", 0.75},
                                               {"standardizedUpper", 0.87},
                                               {"bootstrap", 2000},
                                               {"seed", 1989}}));
    AreaBootstrap none;
    none.replicates = 500;
    // The largest 32-bit unsigned seed would turn negative in a signed int. A double holds it
    // exactly, so it must reach the JSON unchanged.
    none.seed = 4294967295u;
    none.range = PartialRange{PartialFocus::Sensitivity, 0.1, 0.2};
    // What was asked for, such as focus and seed, is still written when nothing was estimated; the
    // figures are present as null.
    const QJsonObject j = partialAreaJson(none);
    EXPECT_EQ(j["focus"], "sensitivity");
    EXPECT_TRUE(j["area"].isNull());
    EXPECT_TRUE(j["standardizedUpper"].isNull());
    EXPECT_EQ(j["seed"].toDouble(), 4294967295.0);
    EXPECT_TRUE(bootstrapAreaJson(none)["se"].isNull());
}

TEST_F(PartialAreaBlock, ComparisonJsonGainsTheMethodAndTheStandardisedAreas)
{
    PartialComparison c;
    c.range = PartialRange{PartialFocus::Sensitivity, 0.9, 1.0};
    c.replicates = 1000;
    c.seed = 7;
    // The standardized figures are matched to the curves by position: the first belongs to curve
    // A, and the empty second one to curve B.
    c.standardized = {figures(0.7, 0.01, 0.65, 0.75), BootstrapFigure{}};
    QJsonObject comparison{{"casesUsed", 40},
                           {"curves", QJsonArray{QJsonObject{{"name", "A"}}, QJsonObject{{"name", "B"}}}}};
    // The object is extended in place, so casesUsed and the curve names set above must survive the
    // call.
    addPartialComparisonJson(comparison, c);
    EXPECT_EQ(comparison["method"], "bootstrap");
    EXPECT_EQ(comparison["casesUsed"], 40);
    EXPECT_EQ(comparison["partialArea"].toObject(),
              (QJsonObject{{"focus", "sensitivity"}, {"from", 0.9}, {"to", 1.0}, {"bootstrap", 1000}, {"seed", 7}}));
    const QJsonArray curves = comparison["curves"].toArray();
    EXPECT_EQ(curves[0].toObject(), (QJsonObject{{"name", "A"},
                                                 {"standardized", 0.7},
                                                 {"standardizedLower", 0.65},
                                                 {"standardizedUpper", 0.75}}));
    EXPECT_TRUE(curves[1].toObject()["standardized"].isNull());
    EXPECT_EQ(curves[1].toObject()["name"], "B");
}

}  // namespace
