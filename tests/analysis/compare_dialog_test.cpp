// The Compare ROC Areas dialog driven by the scripted user on real widgets,
// and the comparison run it starts: its report window and graph, the cases
// it leaves out, and the errors of a choice or a run.

#include <QListWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/compare_dialog.h"
#include "analysis/gui_fixture.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "support/gui_support.h"

namespace {

// These titles and labels are what the script looks for, so they must match the text on screen
// character for character. UNPAIRED is both compared with the dialog's radio list and clicked.
const char* DIALOG = "Compare ROC Areas";
const char* ERROR = "Torvik Error Message";
const char* GOLD_VALUES = "Values for State of the Gold Standard";
const char* UNPAIRED = "Unpaired: one Surrogate, the groups as independent samples";

// Variables are known by their column in the loaded table: Disease is 1, M1 2, M2 3, Sex 4, Clinic
// 5 and Empty 6. The numbers expected in the settings below depend on that order.
class CompareDialog : public AnalysisGuiTest {
protected:
    void SetUp() override
    {
        // The base class resets the global state, so it has to run before the table is loaded.
        AnalysisGuiTest::SetUp();
        // Case 6 misses M2: a paired comparison with M2 leaves it out.
        loadTable({"Disease", "M1", "M2", "Sex", "Clinic", "Empty"}, "NNNCNN",
                  {{"0", "1", "1", "F", "1", "."},
                   {"0", "2", "3", "M", "1", "."},
                   {"1", "3", "2", "F", "1", "."},
                   {"1", "4", "4", "M", "1", "."},
                   {"0", "2", "2", "F", "2", "."},
                   {"1", "3", ".", "M", "2", "."},
                   {"0", "1", "2", "F", "2", "."},
                   {"1", "5", "3", "M", "2", "."}});
    }
    static const AnalysisSettings& settings() { return TORVIK_VAR.SETTINGS; }
    // Gives an empty string while the window has no text box, so that a search for a report line
    // fails as an ordinary expectation instead of following a null pointer.
    static std::string report()
    {
        const ReportWindow& w = GLOBAL_VAR.COMPARE_WINDOW;
        return w.textBox ? w.textBox->text() : std::string();
    }
};

TEST_F(CompareDialog, ChoicesAndGoRunThePairedComparison)
{
    // The whole script is laid down before TORVIKCOMPARE opens the dialog. Windows are listed in
    // the order they appear.
    TestUser user;
    ScriptStep& step = user.expect(DIALOG);
    step.check([](LiveWindow& w) {
        EXPECT_EQ(w.texts(), (std::vector<std::string>{"Click on a variable name and then Choose or Add:", "Variables",
                                                       "Gold Standard", "Surrogates"}));
        EXPECT_EQ(w.buttons(),
                  (std::vector<std::string>{"Choose->", "Add->", "Remove", "Go!", "Settings", "Cancel"}));
        EXPECT_EQ(w.radios(), (std::vector<std::string>{"Paired: the Surrogates measured on the same cases", UNPAIRED}));
        EXPECT_TRUE(w.isChecked("Paired: the Surrogates measured on the same cases"));
        EXPECT_TRUE(w.isDefault("Go!"));
    });
    // List 1 holds the variables. Choose-> takes the selected one as the gold standard, and each
    // Add-> appends one to the surrogates.
    step.select(1, "Disease").press("Choose->").select(1, "M1").press("Add->").select(1, "M2").press("Add->");
    step.check([](LiveWindow& w) { EXPECT_EQ(w.fieldText(1), "Disease"); })
        .screenshot(screenshotPath("compare-dialog.png"))
        .press("Go!");
    user.expect(GOLD_VALUES).choose("1.0").press("OK");
    EXPECT_EQ(TORVIKCOMPARE(), 2);
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    EXPECT_EQ(settings().GOLD_VAR, 1);
    // COMPARE_VAR is filled from entry 1 in the order of adding, so M1 (column 2) comes before M2
    // (column 3).
    EXPECT_EQ(settings().COMPARE_COUNT, 2);
    EXPECT_EQ(settings().COMPARE_VAR[1], 2);
    EXPECT_EQ(settings().COMPARE_VAR[2], 3);
    EXPECT_EQ(GLOBAL_VAR.COMPARE_WINDOW.hasReport, 1);
    EXPECT_EQ(GLOBAL_VAR.ROC_WINDOW.hasReport, 1);
    const std::string text = report();
    EXPECT_NE(text.find("Surrogates = M1, M2, Gold Standard = Disease\r\n"), std::string::npos);
    EXPECT_NE(text.find("    Cases used = 7   Cases left out = 1\r\n"), std::string::npos);
    // M1 of the seven cases: positives 3, 4, 5 over negatives 1, 2, 2, 1
    // (12 of 12 pairs) = 1; M2: positives 2, 4, 3 over 1, 3, 2, 2: 2 > 1,
    // 2 = 2 twice, 4 > all, 3 = 3 and over the rest: (1 + 1 + 4 + 3.5) / 12.
    EXPECT_NE(text.find("    M1              1.0000"), std::string::npos) << text;
    // The sum is 9.5 / 12 = 0.79167, shown to four places; a tied pair counts one half.
    EXPECT_NE(text.find("    M2              0.7917"), std::string::npos) << text;
}

// Each row makes one refused choice, and the surrogates accepted before it must survive. Adding M1
// twice gives error 151 and leaves a count of 1.
TEST_F(CompareDialog, RefusedChoicesShowTheirErrorAndKeepTheDialog)
{
    const struct {
        const char* what;
        std::vector<std::string> added;
        bool unpaired;
        int error;
        int count;  // surrogates chosen after the step
    } cases[] = {
        {"the gold standard", {"Disease"}, false, 151, 0},
        {"twice the same", {"M1", "M1"}, false, 151, 1},
        {"a character variable", {"Sex"}, false, 202, 0},
        {"the grouping variable", {"Clinic"}, false, 151, 0},
        {"only one, paired", {"M1"}, false, 150, 1},
        {"two, unpaired", {"M1", "M2"}, true, 155, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings outlast the dialog, so the surrogates of one row would otherwise still be
        // chosen in the next.
        TORVIK_VAR.SETTINGS = AnalysisSettings{};
        // Column 5 is Clinic, which makes it the grouping variable that the fourth row tries to
        // add.
        TORVIK_VAR.SETTINGS.GROUP_VAR = 5;
        TestUser user;
        ScriptStep& step = user.expect(DIALOG);
        step.select(1, "Disease").press("Choose->");
        if (c.unpaired) step.choose(UNPAIRED);
        for (const std::string& name : c.added) step.select(1, name).press("Add->");
        // Errors 150 and 155 concern the number of surrogates and come up at Go!; the others come
        // up at Add-> already.
        if (c.error == 150 || c.error == 155) step.press("Go!");
        // The close box is pressed after the error has been answered, which needs the dialog to be
        // still open.
        step.closeBox();
        user.expect(ERROR).press("OK");
        EXPECT_EQ(TORVIKCOMPARE(), 2);
        EXPECT_EQ(user.numbers("error"), std::vector<int>{c.error});
        EXPECT_EQ(settings().COMPARE_COUNT, c.count);
        EXPECT_EQ(GLOBAL_VAR.COMPARE_WINDOW.hasReport, 0);
    }
}

TEST_F(CompareDialog, RemoveTakesTheSelectedSurrogateOut)
{
    TestUser user;
    user.expect(DIALOG)
        .select(1, "M1")
        .press("Add->")
        .select(1, "M2")
        .press("Add->")
        .check([](LiveWindow& w) {
            const auto lists = w.widget()->findChildren<QListWidget*>();
            // A failed ASSERT leaves just this lambda, but that is enough to keep lists[1] from
            // being read when it does not exist.
            ASSERT_EQ(lists.size(), 2);
            ASSERT_EQ(lists[1]->count(), 2);  // the list shows what Add chose, in order
            EXPECT_EQ(lists[1]->item(0)->text(), "M1");
            EXPECT_EQ(lists[1]->item(1)->text(), "M2");
        })
        .select(2, "M1")
        .press("Remove")
        .closeBox();
    TORVIKCOMPARE();
    EXPECT_EQ(settings().COMPARE_COUNT, 1);
    // M2 (column 3) moves up from entry 2 into the freed entry 1, and the entry behind it is
    // cleared to 0.
    EXPECT_EQ(settings().COMPARE_VAR[1], 3);
    EXPECT_EQ(settings().COMPARE_VAR[2], 0);
}

// Every case misses Empty: error 152, and the dialog comes back with the
// choices made, from which the unpaired form of M1 by clinic then runs.
TEST_F(CompareDialog, AFailedRunBringsTheDialogBackAndTheUnpairedFormRuns)
{
    // The group is set directly, number and name together: the number picks the column, the name
    // appears in the report's heading.
    TORVIK_VAR.SETTINGS.GROUP_VAR = 5;
    TORVIK_VAR.SETTINGS.GROUP_NAME = "Clinic";
    TestUser user;
    // The paired form needs both surrogates in a case. Empty is missing in all eight, so no case
    // is left and the run fails after the gold standard values are confirmed.
    user.expect(DIALOG).select(1, "Disease").press("Choose->").select(1, "M1").press("Add->").select(1, "Empty")
        .press("Add->").press("Go!");
    user.expect(GOLD_VALUES).press("OK");
    user.expect(ERROR).press("OK");
    // Empty has to go before Go!, since the unpaired form takes one surrogate and would answer two
    // with error 155.
    user.expect(DIALOG)
        .check([](LiveWindow& w) { EXPECT_EQ(w.fieldText(1), "Disease"); })
        .select(2, "Empty")
        .press("Remove")
        .choose(UNPAIRED)
        .press("Go!");
    user.expect(GOLD_VALUES).press("OK");
    // One call covers both runs, the failed one and the one after it.
    EXPECT_EQ(TORVIKCOMPARE(), 2);
    EXPECT_EQ(user.numbers("error"), std::vector<int>{152});
    // The error list still holds 152 from the first run, while the global number is back to 0
    // after the second.
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    EXPECT_EQ(settings().SURROGATE_VAR, 2);
    // M1 separates the states in both clinics: areas 1 with standard errors
    // 0, so the difference 0 has no z.
    const std::string text = report();
    EXPECT_NE(text.find("        z = .   P = .   Holm-adjusted P = .\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Groups of Clinic as independent samples\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    Group             Area"), std::string::npos) << text;
    // Case 6 counts again, because M2, its missing value, has no part in this run.
    EXPECT_NE(text.find("    Cases used = 8   Cases left out = 0\r\n"), std::string::npos) << text;
}

TEST_F(CompareDialog, ThePartialAreaOfTheSettingsSheetComparesPartialAreasByTheBootstrap)
{
    TestUser user;
    ScriptStep& step = user.expect(DIALOG);
    step.select(1, "Disease").press("Choose->").select(1, "M1").press("Add->").select(1, "M2").press("Add->");
    // The settings sheet opens on top of the dialog, whose own script goes on with Go! once the
    // sheet is closed.
    step.press("Settings");
    user.expect("Settings").page("Partial Area").tick("Partial area under the ROC, with bootstrap limits").press("OK");
    step.press("Go!");
    user.expect(GOLD_VALUES).choose("1.0").press("OK");
    TORVIKCOMPARE();
    ASSERT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    const std::string text = report();
    // The script just ticks the box, so the range, the 2000 replicates and the seed are the
    // defaults.
    EXPECT_NE(text.find("    Partial areas of the same cases over specificity 0.9000 to 1.0000,\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("    paired bootstrap of 2000 replicates (seed 1989), percentile limits\r\n"), std::string::npos);
    EXPECT_EQ(text.find("DeLong"), std::string::npos);
    // Over FPR 0..0.1: M1 separates the states, TPR 1 throughout: 0.1; M2
    // rises from (0, 1/3) to (0.25, 2/3): 0.1 / 3 + (4 / 3) 0.005 = 0.04.
    EXPECT_NE(text.find("    M1              0.1000"), std::string::npos);
    // The slope is (1/3) / 0.25 = 4/3 and the triangle's factor 0.1 x 0.1 / 2 = 0.005, so 0.0333 +
    // 0.0067 = 0.04.
    EXPECT_NE(text.find("    M2              0.0400"), std::string::npos);
    // 0.1 - 0.04 = 0.06. The match stops before the standard error, which comes from the
    // resampling and has no value worked by hand.
    EXPECT_NE(text.find("        Difference = 0.0600   Std. Error = "), std::string::npos);
}

}  // namespace
