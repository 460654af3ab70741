// The partial area and bootstrap limits of an analysis on real windows: the
// settings that ask for them, the figures each group carries, the report
// window and its place among the others, and the shaded range of the graph.

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_dialog.h"
#include "analysis/analysis_fixture.h"
#include "analysis/gui_fixture.h"
#include "analysis/initvars.h"
#include "analysis/run.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "reports/output_commands.h"
#include "reports/report_window.h"
#include "reports/roc_graph.h"
#include "reports/save_output.h"
#include "support/gui_support.h"

namespace {

const char* GOLD_DIALOG = "Values for State of the Gold Standard";

// Four negatives 1..4 and four positives 3, 5, 6, 7 (high values positive).
// The empirical ROC runs (0,0) (0,.25) (0,.5) (0,.75) (.25,.75) (.5,1) (.75,1)
// (1,1): area 14.5 / 16; over specificity .75..1 (FPR 0..0.25) it is
// 0.75 x 0.25 = 0.1875, which McClish maps with the diagonal's 0.03125 and
// the square's 0.25 to 0.5 (1 + 0.15625 / 0.21875) = 6/7; over sensitivity
// .25...75 the curve stands on FPR 0, so the area to the right edge is 0.5,
// the most there is: McClish's 1.
const std::vector<std::vector<std::string>> kCases = {{"0", "1"}, {"0", "2"}, {"0", "3"}, {"0", "4"},
                                                      {"1", "3"}, {"1", "5"}, {"1", "6"}, {"1", "7"}};

// The gold standard and the surrogate as the analysis dialog chooses them.
void chooseVariables()
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    s.GOLD_VAR = 1;
    s.GOLD_NAME = "Gold";
    s.SURROGATE_VAR = 2;
    s.SURROGATE_NAME = "Score";
}

class PartialRun : public AnalysisGuiTest {
protected:
    std::vector<GroupResult> groups;

    void SetUp() override
    {
        AnalysisGuiTest::SetUp();
        loadTable({"Gold", "Score"}, "NN", kCases);
        chooseVariables();
    }
    void run()
    {
        TestUser user;
        user.expect(GOLD_DIALOG).choose("1.0").choose("High Values").press("OK");
        groups = runAnalysis();
        ASSERT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
        ASSERT_EQ(groups.size(), 1u);
    }
    static void askPartial(bool sensitivity, double from, double to)
    {
        AnalysisSettings& s = TORVIK_VAR.SETTINGS;
        s.PARTIAL_AREA = 1;
        s.PARTIAL_SENSITIVITY = sensitivity ? 1 : 0;
        s.PARTIAL_SPECIFICITY = sensitivity ? 0 : 1;
        s.PARTIAL_FROM = from;
        s.PARTIAL_TO = to;
    }
    static void binormal(int categories)
    {
        TORVIK_VAR.SETTINGS.MODEL_BINORMAL = 1;
        TORVIK_VAR.SETTINGS.MODEL_NONPARAMETRIC = 0;
        TORVIK_VAR.SETTINGS.MAX_CATEGORIES = categories;
    }
    static std::string partialText()
    {
        const ReportWindow& w = GLOBAL_VAR.PARTIAL_WINDOW;
        return w.textBox ? w.textBox->text() : std::string();
    }
};

bool has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

// How many pixels of a column of the ROC graph have the shade's colour.
int shadedInColumn(int x)
{
    const Graphics& g = rocGraphRegion();
    int n = 0;
    for (int y = 0; y < g.height(); ++y) n += g.pixel(x, y) == Colour::LightGrey ? 1 : 0;
    return n;
}

TEST_F(PartialRun, OffByDefaultNothingIsBootstrappedAndNoWindowOrShadeAppears)
{
    run();
    EXPECT_FALSE(groups[0].bootstrapped);
    EXPECT_EQ(GLOBAL_VAR.PARTIAL_WINDOW.hasReport, 0);
    EXPECT_EQ(GLOBAL_VAR.PARTIAL_WINDOW.keepOpen, 0);
    for (int x : {160, 200, 300, 450}) EXPECT_EQ(shadedInColumn(x), 0) << x;
}

TEST_F(PartialRun, TheFiguresOfBothFocusesAndBothModelsAreTheEmpiricalCurvesWorkedByHand)
{
    struct Case {
        const char* what;
        bool sensitivity;
        double from, to;
        int binormalCategories;  // 0: the nonparametric model
        double partial, standardized;
        const char* partialLine;
        const char* standardizedLine;
    } cases[] = {
        {"specificity", false, 0.75, 1.0, 0, 0.1875, 6.0 / 7.0, "Partial Area = 0.1875",
         "McClish Standardized Partial Area = 0.8571"},
        {"sensitivity", true, 0.25, 0.75, 0, 0.5, 1.0, "Partial Area = 0.5000",
         "McClish Standardized Partial Area = 1.0000"},
        // Two binormal categories would give another curve: the bootstrap keeps the empirical one.
        {"specificity, binormal", false, 0.75, 1.0, 2, 0.1875, 6.0 / 7.0, "Partial Area = 0.1875",
         "McClish Standardized Partial Area = 0.8571"},
        {"whole range", false, 0.0, 1.0, 0, 14.5 / 16.0, 14.5 / 16.0, "Range of specificity = 0.0000 to 1.0000",
         "Partial area focus = specificity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGlobalState();
        loadTable({"Gold", "Score"}, "NN", kCases);
        chooseVariables();
        askPartial(c.sensitivity, c.from, c.to);
        if (c.binormalCategories) binormal(c.binormalCategories);
        run();
        const GroupResult& g = groups[0];
        if (c.binormalCategories) {
            EXPECT_LE(g.K, c.binormalCategories);
        }
        ASSERT_TRUE(g.bootstrapped);
        const AreaBootstrap& b = g.bootstrap;
        ASSERT_EQ(b.status, FIT_ESTIMATED);
        EXPECT_TRUE(b.hasPartial);
        EXPECT_DOUBLE_EQ(b.area.estimate, 14.5 / 16.0);
        EXPECT_DOUBLE_EQ(b.partialArea.estimate, c.partial);
        EXPECT_NEAR(b.standardized.estimate, c.standardized, 1e-12);
        EXPECT_LE(b.partialArea.lower, b.partialArea.estimate);
        EXPECT_GE(b.partialArea.upper, b.partialArea.estimate);
        EXPECT_EQ(b.replicates, 2000);
        EXPECT_EQ(b.seed, 1989u);
        EXPECT_DOUBLE_EQ(b.level, 0.95);
        EXPECT_EQ(b.nNeg, 4);
        EXPECT_EQ(b.nPos, 4);

        const ReportWindow& w = GLOBAL_VAR.PARTIAL_WINDOW;
        EXPECT_EQ(w.hasReport, 1);
        ASSERT_TRUE(windowExists(w.windowHandle));
        EXPECT_EQ(windowCaption(w.windowHandle), "Partial Area and Bootstrap Limits");
        const std::string text = partialText();
        EXPECT_TRUE(has(text, "PARTIAL AREA AND BOOTSTRAP LIMITS"));
        EXPECT_TRUE(has(text, "Surrogate = Score, Gold Standard = Gold"));
        EXPECT_TRUE(has(text, "Bootstrap replicates (stratified) = 2000\r\n"));
        EXPECT_TRUE(has(text, "Random number seed = 1989\r\n"));
        EXPECT_TRUE(has(text, c.partialLine)) << text;
        EXPECT_TRUE(has(text, c.standardizedLine)) << text;
    }
}

TEST_F(PartialRun, TheBootstrapAloneGivesTheWholeAreasLimitsAtTheRunsLevelWithItsReplicatesAndSeed)
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    s.BOOTSTRAP_AREA = 1;
    s.PARTIAL_REPLICATES = 300;
    s.PARTIAL_SEED = 4294967295.0;
    s.CONF_95 = 0;
    s.CONF_90 = 1;
    run();
    const AreaBootstrap& b = groups[0].bootstrap;
    ASSERT_TRUE(groups[0].bootstrapped);
    EXPECT_FALSE(b.hasPartial);
    EXPECT_EQ(b.replicates, 300);
    EXPECT_EQ(b.seed, 4294967295u);
    EXPECT_DOUBLE_EQ(b.level, 0.90);
    const std::string text = partialText();
    EXPECT_TRUE(has(text, "Random number seed = 4294967295\r\n"));
    EXPECT_TRUE(has(text, "90% Percentile Limits of Area = ("));
    EXPECT_FALSE(has(text, "Partial Area ="));
    // No range was asked for: nothing is shaded.
    for (int x : {160, 200, 300, 450}) EXPECT_EQ(shadedInColumn(x), 0) << x;
}

TEST_F(PartialRun, TheGraphShadesTheRangeAcrossThePlotOnlyForItsFocus)
{
    // The plot is 340 pixels square, 150 pixels from the left of the 640.
    askPartial(false, 0.75, 1.0);  // FPR 0..0.25: x 150..235
    run();
    EXPECT_GT(shadedInColumn(200), 250);
    EXPECT_EQ(shadedInColumn(300), 0);
    EXPECT_EQ(shadedInColumn(450), 0);

    resetGlobalState();
    loadTable({"Gold", "Score"}, "NN", kCases);
    chooseVariables();
    askPartial(true, 0.25, 0.75);  // a band across, 170 pixels high, in every column of the plot
    run();
    for (int x : {200, 300, 450}) {
        EXPECT_GT(shadedInColumn(x), 150) << x;
        EXPECT_LT(shadedInColumn(x), 180) << x;
    }
    EXPECT_EQ(shadedInColumn(100), 0);  // left of the plot
}

TEST_F(PartialRun, TheWindowIsClosedWithTheOthersAndSavedWithTheChosenReports)
{
    askPartial(false, 0.75, 1.0);
    run();
    ASSERT_EQ(GLOBAL_VAR.PARTIAL_WINDOW.hasReport, 1);
    const std::string block = partialText();

    TestUser user;
    user.expect("Save Output")
        .check([](LiveWindow& w) {
            EXPECT_TRUE(w.isEnabled("Partial Area and Bootstrap Limits"));
            EXPECT_TRUE(w.isChecked("Partial Area and Bootstrap Limits"));
        })
        .untick("Frequencies of Input Data by Surrogate Value")
        .untick("ROC Probabilities by Surrogate Value")
        .untick("ROC Statistics")
        .untick("Decision Threshold Data by Surrogate Value")
        .untick("ROC Graphics")
        .untick("Plot of Confidence Interval(s) for ROC Area")
        .press("OK");
    user.expectSaveFile("Save Textual Data As:").returns("partial");
    MA_SAVOUT();
    QFile saved("partial.txt");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), block);

    user.expect("Print Output")
        .check([](LiveWindow& w) {
            EXPECT_TRUE(w.isEnabled("Partial Area and Bootstrap Limits"));
            EXPECT_TRUE(w.isChecked("Partial Area and Bootstrap Limits"));
        })
        .press("Cancel");
    MA_PRNOUT();

    // The close box only hides it; new data close it for good.
    EXPECT_EQ(EXITPARTIAL(), 2);
    EXPECT_EQ(GLOBAL_VAR.PARTIAL_WINDOW.hasReport, 1);
    INITVARS();
    EXPECT_EQ(GLOBAL_VAR.PARTIAL_WINDOW.keepOpen, 0);
    EXPECT_EQ(GLOBAL_VAR.PARTIAL_WINDOW.hasReport, 0);
}

TEST_F(PartialRun, ARunWithTheChoiceOffClosesTheWindowOfAnEarlierRun)
{
    askPartial(false, 0.75, 1.0);
    run();
    ASSERT_EQ(GLOBAL_VAR.PARTIAL_WINDOW.hasReport, 1);
    // The analysis dialog's run closes every report window before it runs.
    TORVIK_VAR.SETTINGS.PARTIAL_AREA = 0;
    TestUser user;
    user.expect("ROC Analysis").press("Go!");
    user.expect(GOLD_DIALOG).choose("1.0").choose("High Values").press("OK");
    TORVIKGO();
    EXPECT_EQ(GLOBAL_VAR.PARTIAL_WINDOW.hasReport, 0);
}

}  // namespace
