// Starts the program in the current folder (a run folder) and, once its main
// window is up, opens one of its windows as a person would: for looking at
// them on a real display (tools/xvfb-screenshot.sh).
//   show_main_window [options|about|help|recent
//                     |analysis FILE GOLD SURROGATE [binormal|partial|partial-graph] [accuracy] [graph]
//                     |editor FILE [typing|scrolled|default]
//                     |compare FILE GOLD SURROGATE SURROGATE... |compare-dialog FILE GOLD SURROGATE...
//                     |screen FILE GOLD [SURROGATE...] |screen-dialog FILE GOLD]
// "analysis" opens FILE and analyses it, the dialogs answered by a script as
// a person would answer them, and leaves the reports in the main window
// ("partial": with the partial area over specificity 0.8 to 1 and its
// bootstrap limits; "partial-graph": the same with the ROC graph on top;
// "accuracy" ticks the accuracy at cut-offs, "graph" brings the ROC graph to
// the top at the end; "values-dialog": the Gold Standard values dialog
// left open).
// "editor" opens FILE into the data editor and brings the editor up, with a
// value being typed into a cell or with the grid scrolled far right and down.
// "compare" opens FILE and compares the surrogates' areas, leaving the
// report and the graph in the main window; "compare-dialog" leaves the
// Compare ROC Areas dialog open with the choices made. "screen" opens FILE
// and screens the surrogates (every numeric variable but the first and the
// gold standard when none is named), leaving the report and the graph of the
// best eight; "screen-dialog" leaves the Screen Surrogates dialog open.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "analysis/gold_values.h"
#include "files/stat_file_reader.h"
#include "messages/about.h"
#include "app/global_options.h"
#include "app/main_window.h"
#include "platform/window.h"
#include "app/startup.h"
#include "analysis/analysis_dialog.h"
#include "analysis/compare_dialog.h"
#include "analysis/screen_dialog.h"
#include "editor/editor_grid.h"
#include "state/global_state.h"
#include "support/scripted_user.h"
#include "support/scripted_user.h"
#include "messages/messages.h"

namespace {
// Opens File > Recent Data... as a person pointing at it would.
void showRecentMenu()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* bar = w->findChild<QMenuBar*>();
        if (!bar || w->windowTitle() != "Torvik Main Window") continue;
        QAction* file = bar->actions().first();
        bar->setActiveAction(file);
        QTimer::singleShot(300, [file] {
            for (QAction* a : file->menu()->actions())
                if (a->text() == "&Recent Data...") file->menu()->setActiveAction(a);
        });
    }
}
int variable(const std::string& name);
// The Gold Standard values dialog of the file's gold standard, its first two
// values found on the buttons, waiting for a person.
void showValuesDialog(const std::string& file, const std::string& gold)
{
    {
        ScriptedUser opening;
        if (!isStatFileName(file)) opening.expect("File Structure").press("OK");
        FILE_SPEC.OPEN_NAME = file;
        MA_OPEN();
    }
    TORVIK_VAR.SETTINGS.GOLD_VAR = variable(gold);
    std::vector<int> order(static_cast<std::size_t>(GLOBAL_VAR.DATA.N_CASES) + 1);
    for (int c = 1; c <= GLOBAL_VAR.DATA.N_CASES; ++c) order[static_cast<std::size_t>(c)] = c;
    FINDSTDVALUES(order.data(), nullptr);
}
void analyse(const std::string& file, const std::string& gold, const std::string& surrogate,
             const std::vector<std::string>& flags)
{
    const auto flag = [&flags](const char* f) { return std::find(flags.begin(), flags.end(), f) != flags.end(); };
    const bool binormal = flag("binormal"), accuracy = flag("accuracy");
    if (flag("values-dialog")) return showValuesDialog(file, gold);
    static ScriptedUser user;
    if (!isStatFileName(file)) user.expect("File Structure").press("OK");
    FILE_SPEC.OPEN_NAME = file;
    MA_OPEN();
    ScriptStep& step = user.expect("ROC Analysis");
    step.select(1, gold).press("Choose->", 1).select(1, surrogate).press("Choose->", 2);
    // The Settings sheet opens inside the analysis dialog's step, so it is the next step.
    const bool partial = flag("partial") || flag("partial-graph");
    if (binormal || partial || accuracy) {
        step.press("Settings");
        ScriptStep& sheet = user.expect("Settings");
        if (binormal) sheet.choose("Bivariate Normal Model");
        // From, the ninth field of the sheet.
        if (partial)
            sheet.page("Partial Area").tick("Partial area under the ROC, with bootstrap limits").type(9, "0.8");
        if (accuracy) sheet.page("Accuracy").tick("Accuracy at cut-offs");
        sheet.press("OK");
    }
    step.press("Go!");
    ScriptStep& values = user.expect("Values for State of the Gold Standard");
    // The state a study calls positive, when the gold standard has it.
    if (partial || accuracy) values.check([](LiveWindow& w) { w.choose("1.0"); });
    values.press("OK");
    TORVIKGO();
    if (flag("graph") || flag("partial-graph")) MA_VIEWPLOT();
}
// args: FILE, GOLD, then the surrogates.
int variable(const std::string& name)
{
    for (int v = 1; v <= GLOBAL_VAR.DATA.N_VARS; ++v)
        if (GLOBAL_VAR.DATA.VAR_NAME[v].trimmed() == name) return v;
    return 0;
}
// Opens FILE, the File Structure question answered with OK.
void openAnswered(const std::string& file)
{
    ScriptedUser opening;
    opening.expect("File Structure").press("OK");
    FILE_SPEC.OPEN_NAME = file;
    MA_OPEN();
}
// The gold standard as "Choose->" makes it.
AnalysisSettings& takeGold(const std::string& name)
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    s.GOLD_VAR = variable(name);
    s.GOLD_NAME = name;
    return s;
}
void compare(const std::vector<std::string>& args, bool dialogOnly)
{
    if (dialogOnly) {
        openAnswered(args[0]);
        // The choices as the buttons make them; the dialog then waits for a person.
        AnalysisSettings& s = takeGold(args[1]);
        for (std::size_t i = 2; i < args.size(); ++i) s.COMPARE_VAR[++s.COMPARE_COUNT] = variable(args[i]);
        TORVIKCOMPARE();
        return;
    }
    static ScriptedUser user;
    user.expect("File Structure").press("OK");
    FILE_SPEC.OPEN_NAME = args[0];
    MA_OPEN();
    ScriptStep& step = user.expect("Compare ROC Areas");
    step.select(1, args[1]).press("Choose->");
    for (std::size_t i = 2; i < args.size(); ++i) step.select(1, args[i]).press("Add->");
    step.press("Go!");
    // The state a study of markers calls positive, when the gold standard has it.
    user.expect("Values for State of the Gold Standard")
        .check([](LiveWindow& w) { w.choose("1.0"); })
        .press("OK");
    TORVIKCOMPARE();
}
void screen(const std::vector<std::string>& args, bool dialogOnly)
{
    openAnswered(args[0]);
    AnalysisSettings& s = takeGold(args[1]);
    // The first column of a panel numbers the patients: not a marker.
    if (args.size() == 2)
        for (int v = 2; v <= GLOBAL_VAR.DATA.N_VARS; ++v)
            if (v != s.GOLD_VAR) s.SCREEN_VAR[++s.SCREEN_COUNT] = v;
    for (std::size_t i = 2; i < args.size(); ++i) s.SCREEN_VAR[++s.SCREEN_COUNT] = variable(args[i]);
    if (dialogOnly) {
        TORVIKSCREEN();
        return;
    }
    static ScriptedUser user;
    user.expect("Screen Surrogates").press("Go!");
    user.expect("Values for State of the Gold Standard")
        .check([](LiveWindow& w) { w.choose("1.0"); })
        .press("OK");
    TORVIKSCREEN();
}
void showEditor(const std::string& file, const std::string& how)
{
    static ScriptedUser user;
    user.expect("File Structure").press("OK");
    FILE_SPEC.OPEN_NAME = file;
    MA_OPEN();
    EditorVar& e = EDITOR_VAR;
    bringToTop(e.EDITOR_HANDLE);
    // "default" leaves the editor at the size it opened with.
    if (how != "default") resizeWindow(e.EDITOR_HANDLE, 760, 560);
    if (how == "typing") {
        userKeys("Down", e.EDITOR_HANDLE);
        userKeys("Tab", e.EDITOR_HANDLE);
        userType("0.37", e.EDITOR_HANDLE);
    } else if (how == "scrolled") {
        e.HSCROLL_POS = 700;
        e.VSCROLL_POS = 9000;
        refresh(e.HSCROLL_POS);
        refresh(e.VSCROLL_POS);
        ED_HSCROLLBAR();
        ED_VSCROLLBAR();
    }
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initPlatform();
    installMessageHandlers();
    const std::string what = argc > 1 ? argv[1] : "";
    std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    QTimer::singleShot(500, [what, args] {
        if (what == "options") QTimer::singleShot(4500, [] { MA_OPTIONS(); });  // once the splash has gone
        else if (what == "about") QTimer::singleShot(4500, [] { ABOUTTORVIK(); });
        else if (what == "help") QTimer::singleShot(4500, [] { MA_HELP(); });
        else if (what == "recent") QTimer::singleShot(4500, showRecentMenu);  // once the splash has gone
        else if (what == "analysis" && args.size() >= 3)
            QTimer::singleShot(4500, [args] {
                analyse(args[0], args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
            });
        else if ((what == "compare" || what == "compare-dialog") && args.size() >= 4)
            QTimer::singleShot(4500, [args, what] { compare(args, what == "compare-dialog"); });
        else if ((what == "screen" || what == "screen-dialog") && args.size() >= 2)
            QTimer::singleShot(4500, [args, what] { screen(args, what == "screen-dialog"); });
        else if (what == "editor" && !args.empty())
            QTimer::singleShot(4500, [args] { showEditor(args[0], args.size() > 1 ? args[1] : ""); });
    });
    return TORVIK();
}
