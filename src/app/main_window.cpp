/*
 * Builds the main window and takes the program through its start-up. MAINWIN clears the file
 * names, shows the window, fills the recent list, runs the splash and opens the editor, and only
 * then enables the File menu and the toolbar. The command table ties menu items and toolbar
 * buttons to callbacks and to flags in GLOBAL_VAR that grey them. The analysis commands first
 * settle a value still being typed in the editor; the View commands bring a report window or the
 * editor to the front.
 */
#include "app/main_window.h"
#include "app/program_exit.h"

#include "analysis/analysis_dialog.h"
#include "analysis/compare_dialog.h"
#include "analysis/screen_dialog.h"
#include "analysis/data_options.h"
#include "messages/about.h"
#include "messages/command_table.h"
#include "messages/help_contents.h"
#include "app/global_options.h"
#include "state/global_state.h"
#include "app/splash.h"
#include "app/startup.h"
#include "messages/toolbar_icons.h"
#include "data/dataset_store.h"
#include "editor/editor_window.h"
#include "editor/editor_commands.h"
#include "editor/editor_entry.h"
#include "files/recent_menu.h"
#include "messages/messages.h"
#include "reports/output_commands.h"

namespace {
constexpr int MAIN_WIDTH = 840;
constexpr int MAIN_HEIGHT = 682;
constexpr int BARS_HEIGHT = 102;  // caption, menu bar and toolbar above the frame

// The flag is taken by reference because the controls were given its address; it must change
// before refresh, which makes them follow the new value.
void setEnabled(int& flag, int value)
{
    flag = value;
    refresh(flag);
}

// A value typed into the editor and not yet entered is settled first
// (question 104), as New, Open, Save and Close do, so that the run counts
// what the grid shows; the main window is then brought back over the editor.
bool entrySettled()
{
    // With the editor closed or its entry empty there is nothing to ask, and ERROR_NUMBER, which
    // may hold an older value, is not looked at.
    if (EDITOR_VAR.EDITOR_OPEN == 0 || editTextEmpty()) return true;
    ENTERQUERY();
    if (GLOBAL_VAR.ERROR_NUMBER != 0) return false;
    bringToTop(GLOBAL_VAR.MAIN_HANDLE);
    return true;
}

// These three wrappers stand in the table instead of the plain routines, so no run starts on an
// unsettled entry; a refusal just leaves the main window open.
int analyse() { return entrySettled() ? TORVIKGO() : KEEP_WINDOW_OPEN; }
int compare() { return entrySettled() ? TORVIKCOMPARE() : KEEP_WINDOW_OPEN; }
int screen() { return entrySettled() ? TORVIKSCREEN() : KEEP_WINDOW_OPEN; }

// Every command of the main window, in menu order; the toolbar's buttons
// carry their place.
CommandTable commands()
{
    // The table keeps addresses of flags, so they must outlive this function; fields of the global
    // record do, a local copy would not.
    GlobalVar& g = GLOBAL_VAR;
    const int* dataOptions = &g.DATA_OPTIONS_ENABLED;
    CommandTable t;
    t.menu("&File", &g.FILE_MENU_ENABLED);
    // The last number is the button's place on the toolbar, which differs from menu order: Save is
    // 5 and Print 6, while Analysis and Compare, further down, take 3 and 4.
    t.command("&New Data File", MA_NEW).tool(ToolImage::New, "Open a blank data sheet", 1);
    t.submenu("&Open a File...");
    t.command("&Input Data", MA_OPEN).tool(ToolImage::Open, "Open a data file ", 2);
    t.command("Saved &Output", MA_OPENOUT);
    t.endSubmenu();
    t.separator();
    t.command("&Save Output...", MA_SAVOUT).tool(ToolImage::Save, "Save the output", 5);
    t.command("&Print Output...", MA_PRNOUT).tool(ToolImage::Print, "Print the output", 6);
    // Built empty here; its handle lands in MAIN_RECENT_MENU, through which MAINWIN fills it
    // later.
    t.submenu("&Recent Data...", nullptr, &g.MAIN_RECENT_MENU).endSubmenu();
    t.separator();
    t.command("E&xit Torvik", [] { return 0; });  // closing the window runs MA_EXIT

    t.menu("&DataOptions");
    t.command("Analyze By &Group", MA_BYGROUP).greyedBy(dataOptions);
    t.command("&Select Cases", MA_SELECTCASE).greyedBy(dataOptions);
    t.separator();
    t.command("&Frequency", MA_FREQUENCYVAR).greyedBy(dataOptions);

    t.barCommand("&Analysis", analyse).tool(ToolImage::Analysis, "Analyze the data", 3);
    t.menu("Co&mpare");
    t.command("&Compare ROC Areas...", compare).tool(ToolImage::Compare, "Compare ROC areas", 4);
    t.command("&Screen Surrogates...", screen);

    t.menu("&View");
    t.command("&Data Window", MA_VIEWDATA);
    // Each report item is greyed by its own window's hasReport. Data Window needs no such flag,
    // since MA_VIEWDATA opens the editor when it is closed.
    t.command("Data &Frequencies", MA_VIEWFREQ).greyedBy(&g.FREQ_WINDOW.hasReport);
    t.command("ROC &Probabilities", MA_VIEWPROB).greyedBy(&g.PROB_WINDOW.hasReport);
    t.command("ROC &Statistics", MA_VIEWSTAT).greyedBy(&g.STAT_WINDOW.hasReport);
    t.command("&Threshold Data", MA_VIEWTHRESH).greyedBy(&g.THRESH_WINDOW.hasReport);
    t.command("ROC &Graph(s)", MA_VIEWPLOT).greyedBy(&g.ROC_WINDOW.hasReport);
    t.command("&Confidence Interval Plot", MA_VIEWCIPLOT).greyedBy(&g.CI_WINDOW.hasReport);
    t.command("Co&mparison of ROC Areas", MA_VIEWCOMPARE).greyedBy(&g.COMPARE_WINDOW.hasReport);
    t.command("Partial Area and Bootstrap &Limits", MA_VIEWPARTIAL).greyedBy(&g.PARTIAL_WINDOW.hasReport);
    t.command("&Accuracy at Cut-offs", MA_VIEWACCURACY).greyedBy(&g.ACCURACY_WINDOW.hasReport);
    t.command("Sc&reening of Surrogates", MA_VIEWSCREEN).greyedBy(&g.SCREEN_WINDOW.hasReport);

    t.barCommand("&GlobalOptions", MA_OPTIONS);

    t.menu("&Help");
    t.command("&Help for Torvik", MA_HELP).keys("F1", KeyUse::Unlabelled).tool(ToolImage::Help, "Open the help file", 7);
    t.command("&About Torvik...", ABOUTTORVIK);
    return t;
}

void viewReport(const ReportWindow& w)
{
    // Only a negative keepOpen lets the window be shown; with zero or more the command does
    // nothing.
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

    // Centres the window in the work area: one of 1920 x 1040 at 0, 0 gives x = (1920 - 840) / 2 =
    // 540 and y = (1040 - 682) / 2 = 179.
    int x = (g.WORK_WIDTH - MAIN_WIDTH) / 2 + g.WORK_LEFT;
    int y = (g.WORK_HEIGHT - MAIN_HEIGHT) / 2 + g.WORK_TOP;
    int frameWidth = MAIN_WIDTH, frameHeight = MAIN_HEIGHT - BARS_HEIGHT;
    g.FONT_SCALE = 1.0;
    // The normal window is 682 high, so a lower screen is filled from its corner instead: 1024 x
    // 600 gives a frame of 1024 x 498 and a font scale of 0.9. The scale must be set before the
    // window is built with it.
    if (g.SCREEN_HEIGHT < 700) {
        x = 0;
        y = 0;
        frameWidth = g.SCREEN_WIDTH;
        frameHeight = g.SCREEN_HEIGHT - BARS_HEIGHT;
        g.FONT_SCALE = 0.9;
    }

    // Set before the window is shown, so that FOCUS_WINDOW follows the focus from the start.
    setFocusMonitor([] { MA_FOCUS(); });

    Graphics logo;
    drawTorvikLogo(logo);
    setProgramIcon(logo);  // the report and graph windows carry the logo too
    {
        Window w("Torvik Main Window");
        w.icon(logo).font("Arial", g.FONT_SCALE).textColour(Colour::Black).noMaximise().fixedSize();
        w.background(Colour::LightGrey).position(x, y).openFlag(g.MAIN_OPEN);
        // The buttons are greyed while start-up runs (state 3), usable from state 4 on.
        commands().build(w, &g.TOOLBAR_STATE, 4);
        w.frame(frameWidth, frameHeight, Colour::DarkGrey);
        w.onClose(MA_EXIT);
        w.onFileDrop(ED_OPENPATH);  // as Open Data, like the editor
        // Not modal, so start-up goes on below while the window stands. The builder ends with this
        // block; later code reaches the window through MAIN_HANDLE.
        g.MAIN_HANDLE = w.show();
    }
    // Both stay off until the splash and editor calls below have returned.
    setEnabled(g.FILE_MENU_ENABLED, 0);
    setEnabled(g.TOOLBAR_STATE, 3);

    FILLRECENTMENU(g.MAIN_RECENT_MENU, MA_OPENCB);
    TORVIKSPLASH();
    EDITOR();

    // State 4 is the threshold given to build, so the toolbar buttons become usable here.
    setEnabled(g.FILE_MENU_ENABLED, 1);
    setEnabled(g.TOOLBAR_STATE, 4);
}

// New and Open do in the main window what they do in the editor.
int MA_NEW() { return ED_NEW(); }
int MA_OPEN() { return ED_OPEN(); }
// Also the callback MAINWIN gives to the entries of the recent list.
int MA_OPENCB() { return ED_OPENCB(); }

int MA_VIEWDATA()
{
    // An open editor is only raised, so its contents and any entry in progress are not disturbed
    // by opening it again.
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
int MA_VIEWPARTIAL() { viewReport(GLOBAL_VAR.PARTIAL_WINDOW); return KEEP_WINDOW_OPEN; }
int MA_VIEWSCREEN() { viewReport(GLOBAL_VAR.SCREEN_WINDOW); return KEEP_WINDOW_OPEN; }
int MA_VIEWACCURACY() { viewReport(GLOBAL_VAR.ACCURACY_WINDOW); return KEEP_WINDOW_OPEN; }
int MA_VIEWCIPLOT() { viewReport(GLOBAL_VAR.CI_WINDOW); return KEEP_WINDOW_OPEN; }

int MA_FOCUS()
{
    GLOBAL_VAR.FOCUS_WINDOW = focusWindow();
    return KEEP_WINDOW_OPEN;
}

int MA_HELP() { return showHelpContents(); }
