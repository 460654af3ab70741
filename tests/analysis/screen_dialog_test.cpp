// The Screen Surrogates dialog driven by the scripted user on real widgets,
// and the screen it starts: the report window's text line by line, the ROC
// graph of the best eight, the direction and order chosen, and the errors
// of a choice or a run. The figures were worked out by hand (areas over all
// pairs) and DeLong's variance by its definition, outside the program.

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/gui_fixture.h"
#include "analysis/screen_dialog.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "reports/print_output.h"
#include "reports/roc_graph.h"
#include "reports/output_commands.h"
#include "reports/save_output.h"
#include "support/gui_support.h"

namespace {

const char* DIALOG = "Screen Surrogates";
const char* ERROR = "Torvik Error Message";
const char* GOLD_VALUES = "Values for State of the Gold Standard";

class ScreenDialog : public AnalysisGuiTest {
protected:
    void SetUp() override
    {
        AnalysisGuiTest::SetUp();
        // B misses case 8 and K case 2: each is screened over its own cases.
        loadTable({"Disease", "A", "B", "K", "Sex", "Flat"}, "NNNNCN",
                  {{"0", "1", "4", "2", "F", "7"},
                   {"0", "2", "3", ".", "M", "7"},
                   {"0", "3", "5", "1", "F", "7"},
                   {"0", "2", "2", "3", "M", "7"},
                   {"1", "4", "1", "4", "F", "7"},
                   {"1", "5", "2", "2", "M", "7"},
                   {"1", "3", "1", "5", "F", "7"},
                   {"1", "6", ".", "3", "M", "7"}});
    }
    static const AnalysisSettings& settings() { return TORVIK_VAR.SETTINGS; }
    static std::vector<std::string> reportLines()
    {
        const ReportWindow& w = GLOBAL_VAR.SCREEN_WINDOW;
        std::vector<std::string> lines;
        if (!w.textBox) return lines;
        const std::string& text = w.textBox->text();
        for (std::size_t from = 0; from < text.size();) {
            const std::size_t end = text.find("\r\n", from);
            EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
            if (end == std::string::npos) break;
            lines.push_back(text.substr(from, end - from));
            from = end + 2;
        }
        return lines;
    }
    static std::string graphSvg()
    {
        std::string bytes;
        rocGraphRegion().drawing().encode(PictureFormat::Svg, bytes);
        return bytes;
    }
    static std::string spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
};

TEST_F(ScreenDialog, EveryNumericVariableIsScreenedIntoTheReportWindowAndTheGraph)
{
    TestUser user;
    ScriptStep& step = user.expect(DIALOG);
    step.check([](LiveWindow& w) {
        EXPECT_EQ(w.texts(), (std::vector<std::string>{"Click on a variable name and then Choose or Add:", "Variables",
                                                       "Gold Standard", "Surrogates",
                                                       "With none added, every numeric variable is screened.",
                                                       "Positive state", "Report sorted"}));
        EXPECT_EQ(w.buttons(),
                  (std::vector<std::string>{"Choose->", "Add->", "Remove", "Go!", "Settings", "Cancel"}));
        EXPECT_EQ(w.radios(), (std::vector<std::string>{"High values", "Low values", "Either: each Surrogate its own",
                                                        "By area", "By name"}));
        EXPECT_TRUE(w.isChecked("High values"));
        EXPECT_TRUE(w.isChecked("By area"));
        EXPECT_TRUE(w.isDefault("Go!"));
    });
    step.select(1, "Disease").press("Choose->").check([](LiveWindow& w) { EXPECT_EQ(w.fieldText(1), "Disease"); });
    step.press("Go!");
    user.expect(GOLD_VALUES)
        .check([](LiveWindow& w) { EXPECT_TRUE(w.isChecked("High Values")); })
        .choose("1.0")
        .press("OK");
    EXPECT_EQ(TORVIKSCREEN(), 2);
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    EXPECT_EQ(GLOBAL_VAR.SCREEN_WINDOW.hasReport, 1);
    EXPECT_TRUE(windowExists(GLOBAL_VAR.SCREEN_WINDOW.windowHandle));
    EXPECT_EQ(windowCaption(GLOBAL_VAR.SCREEN_WINDOW.windowHandle), "Screening of Surrogates");

    // A: positives 4, 5, 3, 6 over negatives 1, 2, 3, 2: 15.5 of 16 pairs.
    // K: positives 4, 2, 5, 3 over 2, 1, 3: 10 of 12. B: positives 1, 2, 1
    // over 4, 3, 5, 2: 0.5 of 12. Flat has one value. Sex is a text.
    const std::vector<std::string> expected = {
        "",
        spaces(29) + "SCREENING OF SURROGATES",
        "",
        spaces(19) + "Gold Standard = Disease, positive value 1.0",
        "",
        "    Cases used = 8   Surrogates screened = 4   Tested = 3",
        "    Non-parametric areas, standard errors by DeLong's method; each surrogate",
        "    over the cases that have a value of it.",
        "    High values of every surrogate indicate a positive state.",
        "",
        "  Rank Surrogate       Area    S.E.  95% Conf. Limits   Neg.   Pos.  Dir.",
        "     1 A             0.9688  0.0442   (0.8821,1.0000)      4      4  high",
        "     2 K             0.8333  0.1614   (0.5170,1.0000)      3      4  high",
        "     3 B             0.0417  0.0589   (0.0000,0.1572)      4      3  high",
        "     4 Flat               .       .                 .      4      4  high",
        "",
        "  Rank Surrogate            z           P      Holm P        BH q",
        "     1 A              10.6066    2.78E-26    8.33E-26    8.33E-26",
        "     2 K               2.0656      0.0389      0.0389      0.0389",
        "     3 B              -7.7782    7.36E-15    1.47E-14    1.10E-14",
        "     4 Flat                 .           .           .           .",
        "",
        "    Not tested:",
        "      Flat          a single value: no ROC",
        "",
        "    P: two-sided test that the area is 0.5. Holm P: adjusted by Holm's step-down",
        "    over the 3 surrogates tested. BH q: Benjamini-Hochberg false-discovery",
        "    rate over the same 3.",
        std::string(80, '_'),
    };
    EXPECT_EQ(reportLines(), expected);

    // The graph: the three curves with an area, in the multiple form with
    // the surrogates' legend; the analysis's graph choices are back.
    EXPECT_EQ(GLOBAL_VAR.ROC_WINDOW.hasReport, 1);
    EXPECT_TRUE(rocGraphMultiple());
    const std::string svg = graphSvg();
    for (const char* text : {">Surrogates<", ">A<", ">K<", ">B<", "Gold Standard = Disease"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    EXPECT_EQ(svg.find(">Flat<"), std::string::npos);
    EXPECT_EQ(settings().GRAPH_MULTIPLE, 0);
    EXPECT_EQ(settings().GRAPH_INDIVIDUAL, 1);

    // Save Output writes the window's text; Print Output offers the report;
    // --print-items names it.
    {
        TestUser saving;
        saving.expect("Save Output")
            .check([](LiveWindow& w) { EXPECT_TRUE(w.isChecked("Screening of Surrogates")); })
            .untick("ROC Graphics")
            .press("OK");
        saving.expectSaveFile("Save Textual Data As:").returns(QDir::current().filePath("screen").toStdString());
        EXPECT_EQ(MA_SAVOUT(), 2);
        QFile saved(QDir::current().filePath("screen.txt"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll().toStdString(), GLOBAL_VAR.SCREEN_WINDOW.textBox->text());
        saving.expect("Print Output")
            .check([](LiveWindow& w) {
                EXPECT_TRUE(w.isChecked("Screening of Surrogates"));
                EXPECT_FALSE(w.isChecked("Comparison of ROC Areas"));
            })
            .press("Cancel");
        EXPECT_EQ(MA_PRNOUT(), 2);
    }
    EXPECT_TRUE(existingPrintItems().screening);
    PrintItems named;
    EXPECT_TRUE(printItemsNamed("screen", named));
    EXPECT_TRUE(named.screening);
    EXPECT_FALSE(named.comparison);
}

// Two surrogates chosen, low values positive and the report by name: the
// rank stays the one by area. The Gold Standard values dialog starts from
// the dialog's direction and its answer is the run's.
TEST_F(ScreenDialog, ChosenSurrogatesLowValuesAndTheOrderByName)
{
    TestUser user;
    user.expect(DIALOG)
        .select(1, "Disease")
        .press("Choose->")
        .select(1, "B")
        .press("Add->")
        .select(1, "A")
        .press("Add->")
        .choose("Low values")
        .choose("By name")
        .check([](LiveWindow& w) {
            const auto lists = w.widget()->findChildren<QListWidget*>();
            ASSERT_EQ(lists.size(), 2);
            ASSERT_EQ(lists[1]->count(), 2);
            EXPECT_EQ(lists[1]->item(0)->text(), "B");
            EXPECT_EQ(lists[1]->item(1)->text(), "A");
        })
        .press("Go!");
    user.expect(GOLD_VALUES)
        .check([](LiveWindow& w) { EXPECT_TRUE(w.isChecked("Low Values")); })
        .choose("1.0")
        .press("OK");
    EXPECT_EQ(TORVIKSCREEN(), 2);
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    const std::vector<std::string> lines = reportLines();
    ASSERT_GE(lines.size(), 20u);
    EXPECT_EQ(lines[5], "    Cases used = 8   Surrogates screened = 2   Tested = 2");
    EXPECT_EQ(lines[8], "    Low values of every surrogate indicate a positive state.");
    // Low values positive: B 11.5 of 12, A 0.5 of 16 (0.03125, the half
    // rounded up as the reports round it).
    EXPECT_EQ(lines[11], "     2 A             0.0313  0.0442   (0.0000,0.1179)      4      4   low");
    EXPECT_EQ(lines[12], "     1 B             0.9583  0.0589   (0.8428,1.0000)      4      3   low");
    EXPECT_EQ(lines[15], "     2 A             -10.6066    2.78E-26    5.55E-26    5.55E-26");
    EXPECT_EQ(lines[16], "     1 B               7.7782    7.36E-15    7.36E-15    7.36E-15");
    EXPECT_EQ(settings().SCREEN_LOW, 1);
    EXPECT_EQ(settings().SCREEN_COUNT, 2);

    // The next screen: "High Values" in the Gold Standard values dialog is
    // the answer, and the dialog shows it the time after.
    user.expect(DIALOG).check([](LiveWindow& w) { EXPECT_TRUE(w.isChecked("Low values")); }).press("Go!");
    user.expect(GOLD_VALUES).choose("High Values").press("OK");
    user.expect(DIALOG).check([](LiveWindow& w) { EXPECT_TRUE(w.isChecked("High values")); }).closeBox();
    EXPECT_EQ(TORVIKSCREEN(), 2);
    EXPECT_EQ(reportLines()[8], "    High values of every surrogate indicate a positive state.");
    TORVIKSCREEN();
}

// Either direction: each surrogate its own, whatever the Gold Standard
// values dialog says of high and low values; the level is the Settings
// sheet's (90%: z = 1.6449).
TEST_F(ScreenDialog, EitherDirectionTakesEachSurrogatesOwnAtTheSheetsLevel)
{
    TestUser user;
    ScriptStep& step = user.expect(DIALOG);
    step.select(1, "Disease").press("Choose->").choose("Either: each Surrogate its own").press("Settings");
    user.expect("Settings").page("Parameters").choose("90%").press("OK");
    step.press("Go!");
    user.expect(GOLD_VALUES).choose("1.0").choose("Low Values").press("OK");
    EXPECT_EQ(TORVIKSCREEN(), 2);
    const std::vector<std::string> lines = reportLines();
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[8], "    Either direction: each surrogate's direction (Dir.) was chosen from");
    EXPECT_EQ(lines[13], "  Rank Surrogate       Area    S.E.  90% Conf. Limits   Neg.   Pos.  Dir.");
    EXPECT_EQ(lines[14], "     1 A             0.9688  0.0442   (0.8961,1.0000)      4      4  high");
    EXPECT_EQ(lines[15], "     2 B             0.9583  0.0589   (0.8614,1.0000)      4      3   low");
    EXPECT_EQ(settings().SCREEN_EITHER, 1);
    EXPECT_EQ(settings().SCREEN_HIGH, 0);
}

TEST_F(ScreenDialog, RefusedChoicesShowTheirErrorAndKeepTheDialog)
{
    const struct {
        const char* what;
        std::vector<std::string> added;
        const char* gold;  // chosen after the surrogates
        bool go;
        int error;
        int count;  // surrogates chosen after the step
    } cases[] = {
        {"no gold standard", {}, nullptr, true, 168, 0},
        {"the gold standard", {"Disease"}, nullptr, false, 151, 0},
        {"twice the same", {"A", "A"}, nullptr, false, 151, 1},
        {"a character variable", {"Sex"}, nullptr, false, 202, 0},
        {"the grouping variable", {"Flat"}, nullptr, false, 151, 0},
        {"a surrogate made the gold standard", {"A"}, "A", false, 151, 1},
        {"the grouping variable made the gold standard", {}, "Flat", false, 216, 0},
        {"a surrogate made a text since it was added", {"K"}, nullptr, true, 202, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TORVIK_VAR.SETTINGS = AnalysisSettings{};
        TORVIK_VAR.SETTINGS.GROUP_VAR = 6;
        TestUser user;
        ScriptStep& step = user.expect(DIALOG);
        if (std::string(c.what) != "no gold standard") step.select(1, "Disease").press("Choose->");
        for (const std::string& name : c.added) step.select(1, name).press("Add->");
        if (c.error == 202 && c.go)
            step.check([](LiveWindow&) { GLOBAL_VAR.DATA.VAR_TYPE[4] = 'C'; });  // as the editor's Type does
        if (c.gold) step.select(1, c.gold).press("Choose->");
        if (c.go) step.press("Go!");
        step.closeBox();
        user.expect(ERROR).press("OK");
        EXPECT_EQ(TORVIKSCREEN(), 2);
        EXPECT_EQ(user.numbers("error"), std::vector<int>{c.error});
        EXPECT_EQ(settings().SCREEN_COUNT, c.count);
        EXPECT_EQ(GLOBAL_VAR.SCREEN_WINDOW.hasReport, 0);
    }
}

// Nothing numeric is left besides the gold standard and the data options'
// variables: 169 at Go!. Then a selection that no case passes: the run
// stops with 203 (no value of the gold standard) and the dialog comes back, from which Remove and Cancel
// forget the choices.
TEST_F(ScreenDialog, NothingToScreenAndNoUsableCase)
{
    {
        loadTable({"Disease", "Sex", "W"}, "NCN", {{"0", "F", "1"}, {"1", "M", "2"}});
        TORVIK_VAR.SETTINGS.FREQ_VAR = 3;
        TestUser user;
        user.expect(DIALOG).select(1, "Disease").press("Choose->").press("Go!").closeBox();
        user.expect(ERROR).press("OK");
        EXPECT_EQ(TORVIKSCREEN(), 2);
        EXPECT_EQ(user.numbers("error"), std::vector<int>{169});
    }
    SetUp();
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    s.SELECT_VAR1 = 2;  // A > 10: no case
    s.SELECT_NAME1 = "A";
    s.SELECT_FUNC1 = 2;
    s.SELECT_VALUE1 = 10;
    TestUser user;
    user.expect(DIALOG).select(1, "Disease").press("Choose->").select(1, "K").press("Add->").press("Go!");
    user.expect(ERROR).press("OK");
    user.expect(DIALOG)
        .check([](LiveWindow& w) { EXPECT_EQ(w.fieldText(1), "Disease"); })
        .select(2, "K")
        .press("Remove")
        .press("Cancel");
    EXPECT_EQ(TORVIKSCREEN(), 2);
    EXPECT_EQ(user.numbers("error"), std::vector<int>{203});
    EXPECT_EQ(settings().SCREEN_COUNT, 0);
    EXPECT_EQ(settings().GOLD_VAR, 0);
    EXPECT_EQ(GLOBAL_VAR.SCREEN_WINDOW.hasReport, 0);
}

// Ten surrogates: the graph shows the eight largest areas, in their order,
// whatever the order of the columns. Over negatives 1, 2, 3, M1 to M10 have
// the areas 9, 8.5, 8, 7, 6, 5, 4, 3.5, 2.5, 1.5 of 9 pairs.
TEST_F(ScreenDialog, TheGraphShowsTheEightLargestAreas)
{
    const std::vector<std::string> names = {"Gold", "M7", "M2", "M10", "M5", "M1", "M9", "M3", "M8", "M6", "M4"};
    const std::vector<std::vector<std::string>> positives = {
        {"1", "1", "6"}, {"3", "5", "6"}, {"1", "1", "1"}, {"2", "2", "6"}, {"4", "5", "6"},
        {"1", "1", "2"}, {"3", "3", "6"}, {"1", "1", "3"}, {"1", "2", "6"}, {"2", "3", "6"}};
    std::vector<std::vector<std::string>> rows;
    for (int c = 0; c < 6; ++c) {
        std::vector<std::string> row{c < 3 ? "0" : "1"};
        for (const auto& p : positives) row.push_back(c < 3 ? std::to_string(c + 1) : p[static_cast<std::size_t>(c - 3)]);
        rows.push_back(row);
    }
    loadTable(names, std::string(names.size(), 'N'), rows);
    TestUser user;
    user.expect(DIALOG).select(1, "Gold").press("Choose->").press("Go!");
    user.expect(GOLD_VALUES).choose("1.0").press("OK");
    EXPECT_EQ(TORVIKSCREEN(), 2);
    const std::vector<std::string> lines = reportLines();
    ASSERT_GE(lines.size(), 21u);
    EXPECT_EQ(lines[11].substr(0, 27), "     1 M1            1.0000");
    EXPECT_EQ(lines[20].substr(0, 27), "    10 M10           0.1667");
    const std::string svg = graphSvg();
    std::size_t last = 0;
    for (const char* name : {">M1<", ">M2<", ">M3<", ">M4<", ">M5<", ">M6<", ">M7<", ">M8<"}) {
        const std::size_t at = svg.find(name);
        EXPECT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, last) << name << " in the legend's order";
        last = at;
    }
    EXPECT_EQ(svg.find(">M9<"), std::string::npos);
    EXPECT_EQ(svg.find(">M10<"), std::string::npos);
}

}  // namespace
