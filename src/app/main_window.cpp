#include "app/main_window.h"
#include "app/program_exit.h"

#include "analysis/analysis_dialog.h"
#include "analysis/compare_dialog.h"
#include "analysis/data_options.h"
#include "messages/about.h"
#include "messages/help_contents.h"
#include "app/global_options.h"
#include "state/global_state.h"
#include "app/splash.h"
#include "app/startup.h"
#include "messages/toolbar_icons.h"
#include "data/dataset_store.h"
#include "editor/editor_window.h"
#include "editor/editor_commands.h"
#include "files/recent_menu.h"
#include "messages/messages.h"
#include "reports/output_commands.h"

namespace {
constexpr int MAIN_WIDTH = 840;
constexpr int MAIN_HEIGHT = 682;
constexpr int BARS_HEIGHT = 102;  // caption, menu bar and toolbar above the frame

void setEnabled(int& flag, int value)
{
    flag = value;
    refresh(flag);
}

void menus(Window& w)
{
    GlobalVar& g = GLOBAL_VAR;
    Menu& file = w.menu("&File", &g.FILE_MENU_ENABLED);
    file.item("&New Data File", MA_NEW);
    file.submenu("&Open a File...").item("&Input Data", MA_OPEN).item("Saved &Output", MA_OPENOUT);
    file.separator();
    file.item("&Save Output...", MA_SAVOUT);
    file.item("&Print Output...", MA_PRNOUT);
    g.MAIN_RECENT_MENU = file.submenu("&Recent Data...").handle();
    file.separator();
    file.item("E&xit Torvik", [] { return 0; });  // closing the window runs MA_EXIT

    Menu& options = w.menu("&DataOptions");
    options.item("Analyze By &Group", MA_BYGROUP, &g.DATA_OPTIONS_ENABLED);
    options.item("&Select Cases", MA_SELECTCASE, &g.DATA_OPTIONS_ENABLED);
    options.separator();
    options.item("&Frequency", MA_FREQUENCYVAR, &g.DATA_OPTIONS_ENABLED);

    w.menuAction("&Analysis", TORVIKGO);
    w.menuAction("Co&mpare", TORVIKCOMPARE);

    Menu& view = w.menu("&View");
    view.item("&Data Window", MA_VIEWDATA);
    view.item("Data &Frequencies", MA_VIEWFREQ, &g.FREQ_WINDOW.hasReport);
    view.item("ROC &Probabilities", MA_VIEWPROB, &g.PROB_WINDOW.hasReport);
    view.item("ROC &Statistics", MA_VIEWSTAT, &g.STAT_WINDOW.hasReport);
    view.item("&Threshold Data", MA_VIEWTHRESH, &g.THRESH_WINDOW.hasReport);
    view.item("ROC &Graph(s)", MA_VIEWPLOT, &g.ROC_WINDOW.hasReport);
    view.item("&Confidence Interval Plot", MA_VIEWCIPLOT, &g.CI_WINDOW.hasReport);
    view.item("Co&mparison of ROC Areas", MA_VIEWCOMPARE, &g.COMPARE_WINDOW.hasReport);
    view.item("&Accuracy at Cut-offs", MA_VIEWACCURACY, &g.ACCURACY_WINDOW.hasReport);

    w.menuAction("&GlobalOptions", MA_OPTIONS);

    Menu& help = w.menu("&Help");
    help.item("&Help for Torvik", MA_HELP);
    help.item("&About Torvik...", ABOUTTORVIK);
}

void toolbar(Window& w)
{
    // Greyed while start-up runs (state 3), usable from state 4 on.
    addToolButtons(w,
                   {
                       {ToolImage::New, "Open a blank data sheet", MA_NEW},
                       {ToolImage::Open, "Open a data file ", MA_OPEN},
                       {ToolImage::Analysis, "Analyze the data", TORVIKGO},
                       {ToolImage::Compare, "Compare ROC areas", TORVIKCOMPARE},
                       {ToolImage::Save, "Save the output", MA_SAVOUT},
                       {ToolImage::Print, "Print the output", MA_PRNOUT},
                       {ToolImage::Help, "Open the help file", MA_HELP},
                   },
                   &GLOBAL_VAR.TOOLBAR_STATE, 4);
}

void viewReport(const ReportWindow& w)
{
    if (w.keepOpen >= 0) return;
    moveWindow(w.windowHandle, w.savedX, w.savedY);
    if (isMinimised(w.windowHandle)) restoreWindow(w.windowHandle);
    bringToTop(w.windowHandle);
}

}  // namespace

void MAINWIN()
{
    GlobalVar& g = GLOBAL_VAR;
    g.ERROR_NUMBER = 0;
    FILE_SPEC.DATA_FILE_NAME.blank();
    FILE_SPEC.OPEN_NAME.blank();
    FILE_SPEC.OUTPUT_FILE_NAME.blank();

    int x = (g.WORK_WIDTH - MAIN_WIDTH) / 2 + g.WORK_LEFT;
    int y = (g.WORK_HEIGHT - MAIN_HEIGHT) / 2 + g.WORK_TOP;
    int frameWidth = MAIN_WIDTH, frameHeight = MAIN_HEIGHT - BARS_HEIGHT;
    g.FONT_SCALE = 1.0;
    if (g.SCREEN_HEIGHT < 700) {
        x = 0;
        y = 0;
        frameWidth = g.SCREEN_WIDTH;
        frameHeight = g.SCREEN_HEIGHT - BARS_HEIGHT;
        g.FONT_SCALE = 0.9;
    }

    setFocusMonitor([] { MA_FOCUS(); });

    Graphics logo;
    drawTorvikLogo(logo);
    setProgramIcon(logo);  // the report and graph windows carry the logo too
    {
        Window w("Torvik Main Window");
        w.icon(logo).font("Arial", g.FONT_SCALE).textColour(Colour::Black).noMaximise().fixedSize();
        w.background(Colour::LightGrey).position(x, y).openFlag(g.MAIN_OPEN);
        menus(w);
        toolbar(w);
        w.frame(frameWidth, frameHeight, Colour::DarkGrey);
        w.accelerator("F1", MA_HELP);
        w.onClose(MA_EXIT);
        w.onFileDrop(ED_OPENPATH);  // as Open Data, like the editor
        g.MAIN_HANDLE = w.show();
    }
    setEnabled(g.FILE_MENU_ENABLED, 0);
    setEnabled(g.TOOLBAR_STATE, 3);

    FILLRECENTMENU(g.MAIN_RECENT_MENU, MA_OPENCB);
    TORVIKSPLASH();
    EDITOR();

    setEnabled(g.FILE_MENU_ENABLED, 1);
    setEnabled(g.TOOLBAR_STATE, 4);
}

// New and Open do in the main window what they do in the editor.
int MA_NEW() { return ED_NEW(); }
int MA_OPEN() { return ED_OPEN(); }
int MA_OPENCB() { return ED_OPENCB(); }

int MA_VIEWDATA()
{
    if (EDITOR_VAR.EDITOR_OPEN != 0)
        bringToTop(EDITOR_VAR.EDITOR_HANDLE);
    else
        EDITOR();
    return KEEP_WINDOW_OPEN;
}

int MA_VIEWFREQ() { viewReport(GLOBAL_VAR.FREQ_WINDOW); return KEEP_WINDOW_OPEN; }
int MA_VIEWPROB() { viewReport(GLOBAL_VAR.PROB_WINDOW); return KEEP_WINDOW_OPEN; }
int MA_VIEWSTAT() { viewReport(GLOBAL_VAR.STAT_WINDOW); return KEEP_WINDOW_OPEN; }
int MA_VIEWTHRESH() { viewReport(GLOBAL_VAR.THRESH_WINDOW); return KEEP_WINDOW_OPEN; }
int MA_VIEWPLOT() { viewReport(GLOBAL_VAR.ROC_WINDOW); return KEEP_WINDOW_OPEN; }
int MA_VIEWCOMPARE() { viewReport(GLOBAL_VAR.COMPARE_WINDOW); return KEEP_WINDOW_OPEN; }
int MA_VIEWACCURACY() { viewReport(GLOBAL_VAR.ACCURACY_WINDOW); return KEEP_WINDOW_OPEN; }
int MA_VIEWCIPLOT() { viewReport(GLOBAL_VAR.CI_WINDOW); return KEEP_WINDOW_OPEN; }

int MA_FOCUS()
{
    GLOBAL_VAR.FOCUS_WINDOW = focusWindow();
    return KEEP_WINDOW_OPEN;
}

int MA_HELP() { return showHelpContents(); }
