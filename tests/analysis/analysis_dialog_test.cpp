// The ROC Analysis dialog and its Settings sheet, driven by the scripted
// user on real widgets.

#include <QGroupBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis_dialog.h"
#include "analysis/analysis_fixture.h"
#include "analysis/gui_fixture.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "messages/messages.h"
#include "reports/roc_graph.h"
#include "stats/cutoff_accuracy.h"
#include "support/gui_support.h"

namespace {

const char* DIALOG = "ROC Analysis";
const char* ERROR = "Torvik Error Message";

// SetUp loads one small table whose columns serve as variable numbers 1 to 4, and the tests count
// on both the order and the values: Disease is 1, Marker 2, Sex 3, Clinic 4. A new column has to
// go at the end, or the numbers 3 and 4 used in the cases below would point to other variables.
class AnalysisDialog : public AnalysisGuiTest {
protected:
    void SetUp() override
    {
        AnalysisGuiTest::SetUp();
        // Marker separates the two states completely: Disease 0 has 0.5 and 1.5, Disease 1 has 2.5
        // and 3.5. Sex is the one column of letters, needed for the refusal of a character
        // surrogate, and Clinic splits the four rows into two groups with one case of each state.
        loadTable({"Disease", "Marker", "Sex", "Clinic"}, "NNCN",
                  {{"0", "1.5", "F", "1"}, {"1", "2.5", "M", "1"}, {"0", "0.5", "F", "2"}, {"1", "3.5", "M", "2"}});
    }
    // A constant reference to the live settings, so a call after TORVIKGO sees what the dialog
    // left there. Tests that prepare settings write to TORVIK_VAR.SETTINGS directly.
    static const AnalysisSettings& settings() { return TORVIK_VAR.SETTINGS; }
};

// Chooses the gold standard and the surrogate from the list.
ScriptStep& chooseBoth(ScriptStep& step, const std::string& gold, const std::string& surrogate)
{
    // Both buttons carry the same caption, so the number after it tells them apart: 1 puts the
    // selected variable into the gold standard, 2 into the surrogate. The 1 given to select is the
    // list, not the field that fieldText(1) reads. The step is returned so that the caller can go
    // on with the same chain.
    return step.select(1, gold).press("Choose->", 1).select(1, surrogate).press("Choose->", 2);
}

// The red pixels of a picture: the ROC graph's only red is the Youden mark.
int redPixels(const Graphics& g)
{
    int red = 0;
    // The comparison is for exact equality, so a pixel blended from red and its background is not
    // counted. The tests therefore ask for 0 or for more than 0, not for a certain number.
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x) red += g.pixel(x, y) == Colour::Red ? 1 : 0;
    return red;
}

TEST_F(AnalysisDialog, ChoicesShowInTheFieldsAndGoRunsTheAnalysis)
{
    // The script is written down completely before TORVIKGO is called; its checks run while the
    // dialogs are open, and the expectations after TORVIKGO see what the run left behind. The
    // other tests follow the same order.
    TestUser user;
    ScriptStep& step = user.expect(DIALOG);
    step.check([](LiveWindow& w) {
        EXPECT_EQ(w.texts(), (std::vector<std::string>{"Click on a variable name and then Choose:", "Variables",
                                                       "Gold Standard", "Surrogate"}));
        EXPECT_EQ(w.buttons(), (std::vector<std::string>{"Choose->", "Choose->", "Go!", "Settings", "Cancel"}));
        EXPECT_TRUE(w.isDefault("Go!"));
        int r, g, b;
        // r, g and b have no value until buttonColour fills them, hence ASSERT rather than EXPECT
        // before they are read. Within a lambda a failed ASSERT leaves the lambda and not the
        // whole test.
        ASSERT_TRUE(w.buttonColour("Go!", r, g, b));
        EXPECT_EQ((Rgb{r, g, b}), Colour::Green);
        ASSERT_TRUE(w.buttonColour("Settings", r, g, b));
        EXPECT_EQ((Rgb{r, g, b}), Colour::Yellow);
        ASSERT_TRUE(w.buttonColour("Cancel", r, g, b));
        EXPECT_EQ((Rgb{r, g, b}), Colour::Red);
    });
    chooseBoth(step, "Disease", "Marker")
        .check([](LiveWindow& w) {
            EXPECT_EQ(w.fieldText(1), "Disease");
            EXPECT_EQ(w.fieldText(2), "Marker");
        })
        .screenshot(screenshotPath("roc-analysis-dialog.png"))
        .press("Go!");
    // With 1.0 as the positive state the positive cases have the higher markers, 2.5 and 3.5
    // against 0.5 and 1.5, so no warning is scripted here. The test of the failed run takes the
    // other state and has to answer one.
    user.expect("Values for State of the Gold Standard").choose("1.0").press("OK");
    // The return value is 2 after Cancel as well (see GoIsGreyedWithoutData), so it does not show
    // that an analysis ran. The error number and the group count below do that.
    EXPECT_EQ(TORVIKGO(), 2);
    EXPECT_EQ(settings().GOLD_VAR, 1);
    EXPECT_EQ(settings().GOLD_NAME.trimmed(), "Disease");
    EXPECT_EQ(settings().SURROGATE_VAR, 2);
    EXPECT_EQ(settings().SURROGATE_NAME.trimmed(), "Marker");
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    // No grouping variable is chosen, so the whole table counts as one group.
    EXPECT_EQ(TORVIK_VAR.RUN.GROUP_COUNT, 1);
    // Without the accuracy at cut-offs: no report of it, no mark on the graph.
    EXPECT_EQ(GLOBAL_VAR.ACCURACY_WINDOW.hasReport, 0);
    EXPECT_EQ(redPixels(rocGraphRegion()), 0);
}

TEST_F(AnalysisDialog, RefusedChoicesShowTheirErrorAndAreCleared)
{
    // The choices are made in the order listed, and that order decides what stays: in the first
    // row Marker is already the surrogate when it is refused as gold standard, leaving 0 and 2;
    // the second row is the mirror image, leaving 2 and 0. A refused choice thus empties its own
    // field and leaves the other alone.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> choices;  // variable, Choose-> button (1 gold, 2 surrogate)
        int groupVar;
        int error;
        int gold, surrogate;  // what stays chosen
    } cases[] = {
        {"same as surrogate", {{"Marker", 2}, {"Marker", 1}}, 0, 201, 0, 2},
        {"same as gold", {{"Marker", 1}, {"Marker", 2}}, 0, 201, 2, 0},
        {"character surrogate", {{"Sex", 2}}, 0, 202, 0, 0},
        {"character gold standard is accepted", {{"Sex", 1}}, 0, 0, 3, 0},
        {"grouping variable as surrogate", {{"Clinic", 2}}, 4, 216, 0, 0},
        {"grouping variable as gold standard", {{"Clinic", 1}}, 4, 216, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The close box at the end of each case keeps the choices, so without this reset the
        // surrogate of the first row would still be there in the second and change its outcome.
        TORVIK_VAR.SETTINGS = AnalysisSettings{};
        TORVIK_VAR.SETTINGS.GROUP_VAR = c.groupVar;
        TestUser user;
        ScriptStep& step = user.expect(DIALOG);
        for (const auto& [name, button] : c.choices) step.select(1, name).press("Choose->", button);
        const int error = c.error;
        // Number 0 stands for no choice, which must show as an empty field; VAR_NAME is read for a
        // real variable number only.
        const std::string gold = c.gold ? GLOBAL_VAR.DATA.VAR_NAME[c.gold].trimmed() : "";
        const std::string surrogate = c.surrogate ? GLOBAL_VAR.DATA.VAR_NAME[c.surrogate].trimmed() : "";
        // The two names are captured by value because the check does not run here but later,
        // inside TORVIKGO.
        step.check([gold, surrogate](LiveWindow& w) {
                EXPECT_EQ(w.fieldText(1), gold);
                EXPECT_EQ(w.fieldText(2), surrogate);
            })
            .closeBox();
        // An error window is scripted just for the rows that expect one. It is answered before the
        // dialog's check runs, since the refusal comes from a press earlier in the same step.
        if (error) user.expect(ERROR).press("OK");
        // The error comes while the dialog's step runs, so its step follows it in the
        // script only in order of appearance: the dialog's step is matched first.
        TORVIKGO();
        // The list must match as a whole, so an error shown twice fails the case just as a missing
        // one does, and an accepted choice must leave the list empty.
        EXPECT_EQ(user.numbers("error"), error ? std::vector<int>{error} : std::vector<int>{});
        EXPECT_EQ(settings().GOLD_VAR, c.gold);
        EXPECT_EQ(settings().SURROGATE_VAR, c.surrogate);
        EXPECT_EQ(settings().GOLD_NAME.trimmed(), gold);
    }
}

TEST_F(AnalysisDialog, GoIsGreyedWithoutData)
{
    // Drops the table that SetUp loaded, which is the condition under test.
    resetGlobalState();
    TestUser user;
    user.expect(DIALOG).check([](LiveWindow& w) { EXPECT_FALSE(w.isEnabled("Go!")); }).press("Cancel");
    EXPECT_EQ(TORVIKGO(), 2);
}

// The failed run is followed by a second dialog window, so the script needs a second step with the
// same title. That step adds just the missing surrogate, which works because the gold standard
// chosen the first time is still in the settings.
TEST_F(AnalysisDialog, AFailedRunBringsTheDialogBackWithTheChoicesMade)
{
    TestUser user;
    user.expect(DIALOG).select(1, "Disease").press("Choose->", 1).press("Go!");
    user.expect(ERROR).press("OK");  // 217: no surrogate
    user.expect(DIALOG)
        .check([](LiveWindow& w) {
            EXPECT_EQ(w.fieldText(1), "Disease");
            EXPECT_EQ(w.fieldText(2), "");
        })
        .select(1, "Marker")
        .press("Choose->", 2)
        .press("Go!");
    // No value is chosen, so the one offered first is taken. Its cases have the markers 0.5 and
    // 1.5, below the 2.5 and 3.5 of the others, and that direction is what brings the warning.
    user.expect("Values for State of the Gold Standard").press("OK");
    // The first value, 0, taken as positive: its markers are the lower ones.
    user.expect("Warning Message").press("OK");
    EXPECT_EQ(TORVIKGO(), 2);
    // The user's record keeps the 217 of the first attempt, while ERROR_NUMBER must be back at 0
    // after the successful second one.
    EXPECT_EQ(user.numbers("error"), std::vector<int>{217});
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    EXPECT_EQ(TORVIK_VAR.RUN.GROUP_COUNT, 1);
}

TEST_F(AnalysisDialog, CancelResetsTheSettingsButNotTheDataOptionsAndTheCloseBoxKeepsAll)
{
    // A reference, not a copy: the expectations further down read the settings as the dialog left
    // them.
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    // The settings hold one flag for each radio button, so the two flags of a choice are changed
    // together; setting one alone would leave both at 1. The last four lines are the data options,
    // which must outlive Cancel, and the rest is what Cancel must reset.
    auto change = [&s] {
        s.MODEL_BINORMAL = 1;
        s.MODEL_NONPARAMETRIC = 0;
        s.CONF_99 = 1;
        s.CONF_95 = 0;
        s.MAX_ITERATIONS = 7;
        s.PRIOR_PROBABILITY = 0.25;
        s.COST_FALSE_NEGATIVE = 3;
        s.GRAPH_CURVE_ONLY = 1;
        s.GRAPH_POINTS_AND_CURVE = 0;
        s.GROUP_VAR = 4;
        s.GROUP_NAME = "Clinic";
        s.FREQ_VAR = 4;
        s.SELECT_VAR1 = 3;
    };
    change();
    {
        // Each opening has its own TestUser in its own block, so the first script is gone before
        // the second is written. The settings are not prepared again in between: the second
        // opening starts from what the close box kept.
        TestUser user;
        chooseBoth(user.expect(DIALOG), "Disease", "Marker").closeBox();
        TORVIKGO();
    }
    EXPECT_EQ(s.GOLD_VAR, 1);
    EXPECT_EQ(s.CONF_99, 1);
    EXPECT_EQ(s.MODEL_BINORMAL, 1);
    {
        TestUser user;
        // The field already shows Disease before anything is chosen, which proves that the dialog
        // fills itself from the settings and that Cancel has something to clear.
        user.expect(DIALOG).check([](LiveWindow& w) { EXPECT_EQ(w.fieldText(1), "Disease"); }).press("Cancel");
        TORVIKGO();
    }
    // A fresh record supplies the default where the number itself does not matter here. The prior,
    // the cost and the flags are compared with literal values, so a changed default for one of
    // them fails this test.
    const AnalysisSettings d{};
    EXPECT_EQ(s.GOLD_VAR, 0);
    EXPECT_EQ(s.SURROGATE_VAR, 0);
    EXPECT_TRUE(s.GOLD_NAME.isBlank());
    EXPECT_EQ(TORVIK_VAR.LIST_SELECTION, 0);
    EXPECT_EQ(s.MODEL_NONPARAMETRIC, 1);
    EXPECT_EQ(s.MODEL_BINORMAL, 0);
    EXPECT_EQ(s.CONF_95, 1);
    EXPECT_EQ(s.CONF_99, 0);
    EXPECT_EQ(s.MAX_ITERATIONS, d.MAX_ITERATIONS);
    EXPECT_EQ(s.PRIOR_PROBABILITY, 0.0);
    EXPECT_EQ(s.COST_FALSE_NEGATIVE, 1.0);
    EXPECT_EQ(s.GRAPH_POINTS_AND_CURVE, 1);
    EXPECT_EQ(s.GROUP_VAR, 4);  // the data options stay
    EXPECT_EQ(s.GROUP_NAME.trimmed(), "Clinic");
    EXPECT_EQ(s.FREQ_VAR, 4);
    EXPECT_EQ(s.SELECT_VAR1, 3);
}

TEST_F(AnalysisDialog, OpeningTheDialogClosesTheReportWindows)
{
    // Both flags are set by hand, without a report being produced. The dialog is closed at once
    // and no analysis runs, so it is the opening itself that must clear them.
    GLOBAL_VAR.STAT_WINDOW.keepOpen = -1;
    GLOBAL_VAR.CI_WINDOW.keepOpen = -1;
    TestUser user;
    user.expect(DIALOG).closeBox();
    TORVIKGO();
    EXPECT_EQ(GLOBAL_VAR.STAT_WINDOW.keepOpen, 0);
    EXPECT_EQ(GLOBAL_VAR.CI_WINDOW.keepOpen, 0);
}

// --- the Settings sheet

const char* SHEET = "Settings";

// Opens the sheet from the dialog; the sheet's own step is returned.
ScriptStep& openSheet(TestUser& user)
{
    // The sheet opens while the dialog's step is at press("Settings"), and closeBox follows once
    // the sheet has gone. The close box is used because Cancel would reset what the sheet has just
    // stored, and the tests read it after TORVIKGO. The returned step belongs to the user's
    // script, so the user must outlive it.
    user.expect(DIALOG).press("Settings").closeBox();
    return user.expect(SHEET);
}

std::vector<std::string> sorted(std::vector<std::string> texts)
{
    // Sorting removes the order but keeps duplicates, so two sorted lists are equal only when each
    // text occurs equally often in both.
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Fields of the sheet, in order.
enum Field {
    // The numbers run on through the pages without starting again: PRIOR is 4, PARTIAL_FROM 9,
    // SEED 12 and ACCURACY_SEED 14. A field added to an earlier page must be added here at the
    // same place, or the names after it would address the wrong field.
    ITERATIONS = 1, TOLERANCE, CATEGORIES, PRIOR, COST_FP, COST_FN, BENEFIT_TP, BENEFIT_TN,
    PARTIAL_FROM, PARTIAL_TO, REPLICATES, SEED, ACCURACY_REPLICATES, ACCURACY_SEED
};

TEST_F(AnalysisDialog, TheSheetHasFourPagesWithAcceleratorsAndOpensOnModel)
{
    TestUser user;
    openSheet(user)
        .check([](LiveWindow& w) {
            // The titles are read with their ampersands, which mark the accelerator letter:
            // Partial Area uses R because P belongs to Parameters. The name given by currentPage
            // has no ampersand.
            EXPECT_EQ(w.pageTitles(),
                      (std::vector<std::string>{"&Model", "&Graphics", "&Parameters", "Pa&rtial Area", "&Accuracy"}));
            // Every label and radio button of the four pages (the order in which the
            // pages' widgets are found is no order of the sheet's).
            EXPECT_EQ(sorted(w.texts()), sorted({"Use the: ",
                                                "These settings are for the binormal",
                                                "maximum likelihood solution.",
                                                "Maximum number of iterations = ",
                                                "Convergence Tolerance = ",
                                                "Maximum number of categories = ",
                                                "Confidence Limits: ",
                                                "Prior Probability of Positive Gold Std = ",
                                                "(Zero means \"Estimate this probability from the data\")",
                                                "Cost of a False Positive   = ",
                                                "Cost of a False Negative   = ",
                                                "Benefit of a True Positive = ",
                                                "Benefit of a True Negative = ",
                                                "Range of: ",
                                                "From = ",
                                                "  To = ",
                                                "Stratified resampling, percentile limits.",
                                                "Number of replicates (200 to 100000) = ",
                                                "Seed of the random numbers = ",

                                                "Sensitivity, specificity, likelihood ratios and",
                                                "predictive values at every cut-off, and the",
                                                "Youden criterion with bootstrap limits.",
                                                "Bootstrap replicates = ",
                                                "Bootstrap seed = "}));
            EXPECT_EQ(sorted(w.radios()), sorted({"Nonparametric Model", "Bivariate Normal Model",
                                                 "Display individual ROC Graph(s)",
                                                 "Display multiple ROC's on a single Graph",
                                                 "Display data points and ROC curve",
                                                 "Display ROC curve only", "90%", "95%", "99%", "Specificity",
                                                 "Sensitivity"}));
            std::vector<std::string> boxes;
            // findChildren goes down through the whole widget tree, so boxes on pages not in front
            // are found too. Boxes without a title are passed over, since they have no text to
            // compare.
            for (QGroupBox* b : w.widget()->findChildren<QGroupBox*>())
                if (!b->title().isEmpty()) boxes.push_back(b->title().toStdString());
            EXPECT_EQ(sorted(boxes), sorted({"Binormal Settings", "Parameters to Determine Best Threshold", "Bootstrap",
                                             "Accuracy at Cut-offs"}));
            EXPECT_EQ(w.currentPage(), "Model");
            EXPECT_EQ(w.buttons(), std::vector<std::string>{"OK"});
            EXPECT_TRUE(w.isDefault("OK"));
        })
        .screenshot(screenshotPath("settings-model.png"))
        .check([](LiveWindow& w) {
            // The keys go round the pages and back: G, P, R, A and at last M. Each leads to a page
            // other than the one in front, so a key that did nothing would fail its check.
            QTest::keyClick(w.widget(), Qt::Key_G, Qt::AltModifier);
            EXPECT_EQ(w.currentPage(), "Graphics");
        })
        .screenshot(screenshotPath("settings-graphics.png"))
        .check([](LiveWindow& w) {
            QTest::keyClick(w.widget(), Qt::Key_P, Qt::AltModifier);
            EXPECT_EQ(w.currentPage(), "Parameters");
        })
        .screenshot(screenshotPath("settings-parameters.png"))
        .check([](LiveWindow& w) {
            QTest::keyClick(w.widget(), Qt::Key_R, Qt::AltModifier);
            EXPECT_EQ(w.currentPage(), "Partial Area");
        })
        .check([](LiveWindow& w) {
            QTest::keyClick(w.widget(), Qt::Key_A, Qt::AltModifier);
            EXPECT_EQ(w.currentPage(), "Accuracy");
        })
        .check([](LiveWindow& w) {
            QTest::keyClick(w.widget(), Qt::Key_M, Qt::AltModifier);
            EXPECT_EQ(w.currentPage(), "Model");
        })
        .press("OK");
    TORVIKGO();
}

TEST_F(AnalysisDialog, BinormalFieldsAreGreyedForTheNonparametricModelAndKeepTheirValues)
{
    TestUser user;
    openSheet(user)
        .check([](LiveWindow& w) {
            EXPECT_TRUE(w.isChecked("Nonparametric Model"));
            // The field number is streamed into the message, since the line alone would not tell
            // which of the three failed. PRIOR is checked next to them to show that the greying is
            // confined to the binormal fields.
            for (int f : {ITERATIONS, TOLERANCE, CATEGORIES}) EXPECT_FALSE(w.isFieldEnabled(f)) << f;
            EXPECT_TRUE(w.isFieldEnabled(PRIOR));
        })
        .choose("Bivariate Normal Model")
        .check([](LiveWindow& w) {
            // The three values are typed between the two changes of model, because greyed fields
            // take no typing. Going back to the nonparametric model must neither clear them nor
            // keep OK from storing them.
            for (int f : {ITERATIONS, TOLERANCE, CATEGORIES}) EXPECT_TRUE(w.isFieldEnabled(f)) << f;
        })
        .type(ITERATIONS, "20")
        .type(TOLERANCE, "0.0005")
        .type(CATEGORIES, "9")
        .choose("Nonparametric Model")
        .check([](LiveWindow& w) {
            EXPECT_FALSE(w.isFieldEnabled(ITERATIONS));
            EXPECT_EQ(w.fieldText(ITERATIONS), "20");
        })
        .press("OK");
    TORVIKGO();
    EXPECT_EQ(settings().MODEL_NONPARAMETRIC, 1);
    EXPECT_EQ(settings().MAX_ITERATIONS, 20);
    EXPECT_DOUBLE_EQ(settings().TOLERANCE, 0.0005);
    EXPECT_EQ(settings().MAX_CATEGORIES, 9);
    EXPECT_EQ(TORVIK_VAR.BINORMAL_FIELDS_ENABLED, 0);
}

TEST_F(AnalysisDialog, FieldLimitsBringOutOfRangeEntriesToTheNearerLimit)
{
    // The binormal model is set beforehand so that the three fields are open when the sheet
    // appears.
    TORVIK_VAR.SETTINGS.MODEL_BINORMAL = 1;
    TORVIK_VAR.SETTINGS.MODEL_NONPARAMETRIC = 0;
    TestUser user;
    // Two entries lie above their range and one below: 5000 becomes 1000, 2 becomes 1.0, and 1
    // category becomes 2. No error window is scripted, as the values are corrected without one.
    openSheet(user).type(ITERATIONS, "5000").type(TOLERANCE, "2").type(CATEGORIES, "1").press("OK");
    TORVIKGO();
    EXPECT_EQ(settings().MAX_ITERATIONS, 1000);
    EXPECT_DOUBLE_EQ(settings().TOLERANCE, 1.0);
    EXPECT_EQ(settings().MAX_CATEGORIES, 2);
}

// The accuracy at cut-offs: off by default with its fields greyed; ticked,
// its fields take the bootstrap within their limits and Go! opens its report.
// The table separates the states (negatives 0.5 and 1.5, positives 2.5 and
// 3.5), so the cut-off 2.5 has Se = Sp = 1, J = 1, and every replicate drawn
// from the two states apart has J = 1 there too: its limits are (1, 1).
TEST_F(AnalysisDialog, TheAccuracyChoiceIsOffByDefaultAndOpensItsReport)
{
    const AnalysisSettings d{};
    EXPECT_EQ(d.ACCURACY_AT_CUTOFFS, 0);
    EXPECT_EQ(d.ACCURACY_REPLICATES, ACCURACY_DEFAULT_REPLICATES);
    EXPECT_EQ(d.ACCURACY_SEED, static_cast<int>(ACCURACY_DEFAULT_SEED));
    TestUser user;
    ScriptStep& dialog = user.expect(DIALOG);
    // openSheet is not used here because it ends with the close box. Settings and Go! are pressed
    // in one step: Go! follows when the sheet has been closed with OK, so the analysis runs with
    // the settings just stored.
    chooseBoth(dialog, "Disease", "Marker").press("Settings").press("Go!");
    user.expect(SHEET)
        .page("Accuracy")
        .check([](LiveWindow& w) {
            EXPECT_FALSE(w.isChecked("Accuracy at cut-offs"));
            EXPECT_FALSE(w.isFieldEnabled(ACCURACY_REPLICATES));
            EXPECT_FALSE(w.isFieldEnabled(ACCURACY_SEED));
            EXPECT_EQ(w.fieldText(ACCURACY_REPLICATES), "1000");
            EXPECT_EQ(w.fieldText(ACCURACY_SEED), "20250917");
        })
        .tick("Accuracy at cut-offs")
        .check([](LiveWindow& w) {
            EXPECT_TRUE(w.isFieldEnabled(ACCURACY_REPLICATES));
            EXPECT_TRUE(w.isFieldEnabled(ACCURACY_SEED));
        })
        .type(ACCURACY_REPLICATES, "150")  // below the limit: the nearer limit, 200
        .type(ACCURACY_SEED, "12345")
        .screenshot(screenshotPath("settings-accuracy.png"))
        .press("OK");
    user.expect("Values for State of the Gold Standard").choose("1.0").press("OK");
    EXPECT_EQ(TORVIKGO(), 2);
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    EXPECT_EQ(settings().ACCURACY_AT_CUTOFFS, 1);
    EXPECT_EQ(settings().ACCURACY_REPLICATES, 200);
    EXPECT_EQ(settings().ACCURACY_SEED, 12345);
    // The cut-off 2.5 is the single best one. At 1.5 specificity falls to 0.5 because the negative
    // 1.5 is then called positive, and at 3.5 sensitivity falls to 0.5 because the positive 2.5 is
    // missed; both give J = 0.5 against 1 at 2.5. The same point has distance 0 from the corner,
    // so both criteria name it.
    const ReportWindow& r = GLOBAL_VAR.ACCURACY_WINDOW;
    EXPECT_EQ(r.hasReport, 1);
    EXPECT_EQ(windowCaption(r.windowHandle), "Accuracy at Cut-offs");
    // The text box is dereferenced in the next line, so a null pointer must end the test here.
    ASSERT_NE(r.textBox, nullptr);
    const std::string& text = r.textBox->text();
    // Each line is searched for by itself, so their order in the report is not tested. The line
    // end belongs to the text sought: without it "= 200" would also be found in "= 2000".
    for (const char* line : {"Youden Criterion (Y), Cut-off = 2.500\r\n", "Youden's J = 1.0000\r\n",
                             "95% Bootstrap Limits of J = (1.0000,1.0000)\r\n",
                             "Bootstrap Replicates (stratified) = 200\r\n", "Bootstrap Seed = 12345\r\n",
                             "Closest-to-Corner Criterion (C), Cut-off = 2.500\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The graph marks the Youden point in red; nothing else on it is red.
    EXPECT_GT(redPixels(rocGraphRegion()), 0);
}

TEST_F(AnalysisDialog, CancelTurnsTheAccuracyChoiceOffAgain)
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    // The starting values differ from the defaults, so the expectations cannot be met by a Cancel
    // that leaves the settings alone.
    s.ACCURACY_AT_CUTOFFS = 1;
    s.ACCURACY_REPLICATES = 500;
    s.ACCURACY_SEED = 3;
    TestUser user;
    user.expect(DIALOG).press("Cancel");
    TORVIKGO();
    const AnalysisSettings d{};
    EXPECT_EQ(s.ACCURACY_AT_CUTOFFS, 0);
    EXPECT_EQ(s.ACCURACY_REPLICATES, d.ACCURACY_REPLICATES);
    EXPECT_EQ(s.ACCURACY_SEED, d.ACCURACY_SEED);
}

TEST_F(AnalysisDialog, TheMultipleGraphNeedsAGroupingVariable)
{
    TORVIK_VAR.SETTINGS.GRAPH_MULTIPLE = 1;  // left over: no grouping variable any more
    TORVIK_VAR.SETTINGS.GRAPH_INDIVIDUAL = 0;
    {
        TestUser user;
        openSheet(user)
            .page("Graphics")
            .check([](LiveWindow& w) {
                // A multiple graph left over without a grouping variable is greyed, and the sheet
                // falls back to individual graphs. OK must then store the fallback, not the flag
                // that was there when the sheet opened.
                EXPECT_FALSE(w.isEnabled("Display multiple ROC's on a single Graph"));
                EXPECT_TRUE(w.isChecked("Display individual ROC Graph(s)"));
            })
            .press("OK");
        TORVIKGO();
    }
    EXPECT_EQ(settings().GRAPH_INDIVIDUAL, 1);
    EXPECT_EQ(settings().GRAPH_MULTIPLE, 0);

    // Setting the variable's number is enough to open the choice. The second block starts from the
    // fallback stored above, individual 1 and multiple 0, so the values expected after it show a
    // real change.
    TORVIK_VAR.SETTINGS.GROUP_VAR = 4;
    {
        TestUser user;
        // Choices are made on two pages and OK is pressed once, which shows that OK stores the
        // whole sheet and not just the page in front.
        openSheet(user)
            .page("Graphics")
            .choose("Display multiple ROC's on a single Graph")
            .choose("Display ROC curve only")
            .page("Parameters")
            .choose("90%")
            .press("OK");
        TORVIKGO();
    }
    EXPECT_EQ(settings().GRAPH_MULTIPLE, 1);
    EXPECT_EQ(settings().GRAPH_INDIVIDUAL, 0);
    EXPECT_EQ(settings().GRAPH_CURVE_ONLY, 1);
    EXPECT_EQ(settings().GRAPH_POINTS_AND_CURVE, 0);
    EXPECT_EQ(settings().CONF_90, 1);
    EXPECT_EQ(settings().CONF_95, 0);
}

TEST_F(AnalysisDialog, ParameterFaultsTurnToTheirPageAndHighlightTheirField)
{
    // The rows fix the limits of the parameters. A prior may be 0 but not negative or 1; one just
    // under 1 is brought down to 0.999999, while 1e-16 below 1 already counts as 1 and is refused.
    // Costs and benefits may not be negative, and when two are wrong the earlier field is
    // highlighted. The false positive and true negative may not both be 0, nor the false negative
    // and true positive.
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> typed;
        int error;  // 0: accepted
        int field;
        double prior = 0.0;  // the prior afterwards
    } cases[] = {
        {"prior 1.0", {{PRIOR, "1.0"}}, 208, PRIOR, 1.0},
        {"prior -0.5", {{PRIOR, "-0.5"}}, 208, PRIOR, -0.5},
        {"prior 0 is estimated from the data", {{PRIOR, "0"}}, 0, 0},
        {"prior just below one", {{PRIOR, "0.9999995"}}, 0, 0, 0.999999},
        {"prior 2e-15 below one", {{PRIOR, "0.999999999999998"}}, 0, 0, 0.999999},
        {"prior 1e-16 below one", {{PRIOR, "0.9999999999999999"}}, 208, PRIOR, 0.9999999999999999},
        {"negative cost of a false negative", {{COST_FP, "-1"}, {COST_FN, "-2"}}, 207, COST_FP},
        {"negative benefit of a true negative", {{BENEFIT_TN, "-1"}}, 207, BENEFIT_TN},
        {"false positive and true negative both 0", {{COST_FP, "0"}, {BENEFIT_TN, "0"}}, 205, BENEFIT_TN},
        {"false negative and true positive both 0", {{COST_FN, "0"}, {BENEFIT_TP, "0"}}, 206, BENEFIT_TP},
        // An emptied field is 0, whatever it held before.
        {"benefit of a true negative erased", {{COST_FP, "0"}, {BENEFIT_TN, ""}}, 205, BENEFIT_TN},
        {"cost of a false negative and benefit of a true positive erased", {{COST_FN, ""}, {BENEFIT_TP, ""}}, 206,
         BENEFIT_TP},
        {"prior erased", {{PRIOR, ""}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TORVIK_VAR.SETTINGS = AnalysisSettings{};
        TestUser user;
        // The reference is kept because the sheet's step is extended after the error steps have
        // been added. What is appended later still belongs to the same sheet window.
        ScriptStep& sheet = openSheet(user);
        sheet.page("Parameters");
        for (const auto& [field, text] : c.typed) sheet.type(field, text);
        sheet.page("Model");  // the fault turns the sheet back to its page
        sheet.press("OK");
        if (c.error) {
            const int field = c.field;
            // The sheet is refused twice, by OK and then by the close box, and goes back to Model
            // in between so that the second turn to Parameters can be seen too. This is why two
            // error windows are answered and the error number is expected twice.
            sheet.check([field](LiveWindow& w) {
                     EXPECT_EQ(w.currentPage(), "Parameters");
                     EXPECT_TRUE(w.fieldHighlighted(field)) << "focus on field " << w.focusedField();
                 })
                .page("Model")
                .closeBox();  // the close box checks as OK does: a bad value never reaches the settings
            user.expect(ERROR).press("OK");
            user.expect(ERROR).press("OK");
            sheet.check([field](LiveWindow& w) {
                EXPECT_EQ(w.currentPage(), "Parameters");
                EXPECT_TRUE(w.fieldHighlighted(field));
            });
            // The sheet cannot be left until its values are valid, so the typed fields are
            // corrected: the prior to 0, the others to 1. That is neither negative nor a pair of
            // zeros, so this OK is accepted. The prior expected after a refused row is therefore
            // 0.
            for (const auto& [typedField, text] : c.typed) sheet.type(typedField, typedField == PRIOR ? "0" : "1");
            sheet.press("OK");
        }
        TORVIKGO();
        const std::vector<int> shown = c.error ? std::vector<int>{c.error, c.error} : std::vector<int>{};
        EXPECT_EQ(user.numbers("error"), shown);
        EXPECT_DOUBLE_EQ(settings().PRIOR_PROBABILITY, c.error ? 0.0 : c.prior);
    }
}

// --- the page "Partial Area"

TEST_F(AnalysisDialog, PartialAreaIsOffByDefaultAndItsFieldsFollowTheTwoChoices)
{
    TestUser user;
    openSheet(user)
        .page("Partial Area")
        .check([](LiveWindow& w) {
            EXPECT_FALSE(w.isChecked("Partial area under the ROC, with bootstrap limits"));
            EXPECT_FALSE(w.isChecked("Bootstrap limits of the whole area"));
            // The range keeps its default choice, Specificity, while it is greyed: checked and
            // enabled are separate states.
            EXPECT_TRUE(w.isChecked("Specificity"));
            EXPECT_FALSE(w.isEnabled("Specificity"));
            EXPECT_FALSE(w.isEnabled("Sensitivity"));
            for (int f : {PARTIAL_FROM, PARTIAL_TO, REPLICATES, SEED}) EXPECT_FALSE(w.isFieldEnabled(f)) << f;
            EXPECT_EQ(w.fieldText(PARTIAL_FROM), "0.9");
            EXPECT_EQ(w.fieldText(PARTIAL_TO), "1");
            EXPECT_EQ(w.fieldText(REPLICATES), "2000");
            EXPECT_EQ(w.fieldText(SEED), "1989");
        })
        // The whole area's bootstrap opens the replicates and seed, not the range.
        .tick("Bootstrap limits of the whole area")
        .check([](LiveWindow& w) {
            EXPECT_FALSE(w.isFieldEnabled(PARTIAL_FROM));
            EXPECT_FALSE(w.isEnabled("Sensitivity"));
            EXPECT_TRUE(w.isFieldEnabled(REPLICATES));
            EXPECT_TRUE(w.isFieldEnabled(SEED));
        })
        .untick("Bootstrap limits of the whole area")
        .tick("Partial area under the ROC, with bootstrap limits")
        .check([](LiveWindow& w) {
            // Unlike the whole area's bootstrap, the partial area opens all four fields, as it
            // needs a range as well as the replicates and seed.
            for (int f : {PARTIAL_FROM, PARTIAL_TO, REPLICATES, SEED}) EXPECT_TRUE(w.isFieldEnabled(f)) << f;
            EXPECT_TRUE(w.isEnabled("Sensitivity"));
        })
        .choose("Sensitivity")
        .type(PARTIAL_FROM, "0.25")
        .type(PARTIAL_TO, "0.75")
        .type(REPLICATES, "50")       // below the limit: the nearer limit
        .type(SEED, "4294967295")
        .screenshot(screenshotPath("settings-partial-area.png"))
        .press("OK");
    TORVIKGO();
    const AnalysisSettings& s = settings();
    EXPECT_EQ(s.PARTIAL_AREA, 1);
    EXPECT_EQ(s.BOOTSTRAP_AREA, 0);
    EXPECT_EQ(s.PARTIAL_SENSITIVITY, 1);
    EXPECT_EQ(s.PARTIAL_SPECIFICITY, 0);
    EXPECT_DOUBLE_EQ(s.PARTIAL_FROM, 0.25);
    EXPECT_DOUBLE_EQ(s.PARTIAL_TO, 0.75);
    EXPECT_EQ(s.PARTIAL_REPLICATES, 200);
    // The seed typed is 2^32 - 1, more than a signed 32-bit integer can hold. A double represents
    // it exactly, so plain equality is right here.
    EXPECT_EQ(s.PARTIAL_SEED, 4294967295.0);
    EXPECT_EQ(TORVIK_VAR.BOOTSTRAP_FIELDS_ENABLED, 1);
}

TEST_F(AnalysisDialog, PartialAreaFaultsTurnToItsPageAndAreCheckedOnlyWhenUsed)
{
    // From must lie strictly below To: 0.5 to 0.5 is refused and 0 to 1 accepted. The range is
    // checked only with the partial area on, the seed with either bootstrap on, and the seed must
    // be a whole number, 0 included. The rows with both choices off hold the same faulty values
    // and must pass.
    struct Case {
        const char* what;
        bool partial, bootstrap;
        std::vector<std::pair<int, const char*>> typed;
        int error;  // 0: accepted
        int field;
    } cases[] = {
        {"from above to", true, false, {{PARTIAL_FROM, "0.8"}, {PARTIAL_TO, "0.2"}}, 166, PARTIAL_FROM},
        {"from equal to to", true, false, {{PARTIAL_FROM, "0.5"}, {PARTIAL_TO, "0.5"}}, 166, PARTIAL_FROM},
        {"an empty range left with the choice off", false, false, {{PARTIAL_FROM, "0.5"}, {PARTIAL_TO, "0.5"}}, 0, 0},
        {"a fractional seed", false, true, {{SEED, "12.5"}}, 167, SEED},
        {"a fractional seed with the partial area", true, false, {{SEED, "0.5"}}, 167, SEED},
        {"a fractional seed with no bootstrap", false, false, {{SEED, "12.5"}}, 0, 0},
        {"a range over the whole square", true, false, {{PARTIAL_FROM, "0"}, {PARTIAL_TO, "1"}}, 0, 0},
        {"seed 0", false, true, {{SEED, "0"}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TORVIK_VAR.SETTINGS = AnalysisSettings{};
        TORVIK_VAR.SETTINGS.PARTIAL_AREA = c.partial ? 1 : 0;
        TORVIK_VAR.SETTINGS.BOOTSTRAP_AREA = c.bootstrap ? 1 : 0;
        TestUser user;
        // The choices set above are in place before the sheet opens. Ticking the partial area
        // again leaves it ticked, and unticking it later does not touch the whole area's
        // bootstrap, so in that case the seed is still in use and still checked.
        ScriptStep& sheet = openSheet(user);
        // Greyed fields take no typing: open them, type, then put the choice back.
        sheet.page("Partial Area").tick("Partial area under the ROC, with bootstrap limits");
        for (const auto& [field, text] : c.typed) sheet.type(field, text);
        if (!c.partial) sheet.untick("Partial area under the ROC, with bootstrap limits");
        // OK is pressed from another page, so the check that follows shows that the fault itself
        // turned the sheet to Partial Area.
        sheet.page("Model").press("OK");
        if (c.error) {
            const int field = c.field;
            sheet.check([field](LiveWindow& w) {
                EXPECT_EQ(w.currentPage(), "Partial Area");
                EXPECT_TRUE(w.fieldHighlighted(field)) << "focus on field " << w.focusedField();
            });
            user.expect(ERROR).press("OK");
            // The corrections make the sheet acceptable whatever the fault was: the range becomes
            // 0 to 1 and the seed 7. The close box is not tried here, so the error is expected
            // once.
            for (const auto& [typedField, text] : c.typed)
                sheet.type(typedField, typedField == PARTIAL_FROM ? "0" : typedField == PARTIAL_TO ? "1" : "7");
            sheet.press("OK");
        }
        TORVIKGO();
        EXPECT_EQ(user.numbers("error"), c.error ? std::vector<int>{c.error} : std::vector<int>{});
    }
}

}  // namespace
