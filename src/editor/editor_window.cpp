/*
 * Builds the data editor's window and the table of menus, toolbar buttons and keys that drive it.
 * EDITOR checks that a dataset exists, then either refreshes an editor already open or resets the
 * editing state, settles the geometry, lays out the window and hands over to ED_STARTUP. The
 * commands share state with the window through flags and handles in EDITOR_VAR and GLOBAL_VAR, so
 * those are set before the table is built. Once the window is shown, EDITOR_HANDLE is how the
 * other functions reach it.
 */
#include "editor/editor_window.h"

#include "editor/editor_commands.h"
#include "editor/editor_entry.h"
#include "editor/editor_grid.h"
#include "files/recent_menu.h"
#include "messages/about.h"
#include "messages/command_table.h"
#include "messages/help_contents.h"
#include "messages/messages.h"
#include "messages/toolbar_icons.h"
#include "platform/window.h"
#include "state/global_state.h"

namespace {

// The name is trimmed so that padding does not reach the title: a blank name, replaced by EDITOR
// beforehand, gives "Data: Untitled".
std::string caption() { return "Data: " + FILE_SPEC.DATA_FILE_NAME.trimmed(); }

// Every command of the editor, in menu order. The toolbar's buttons carry
// their place; the commands on no menu are the grid's keys.
CommandTable commands()
{
    EditorVar& e = EDITOR_VAR;
    // Greying takes the address of a flag, not its value, so an item can follow later changes.
    // Code that changes such a flag calls refresh on it, as SETSELECTBOX does for COPY_ENABLED.
    const int* dataOptions = &GLOBAL_VAR.DATA_OPTIONS_ENABLED;
    CommandTable t;
    t.menu("&File");
    t.command("&New Data", ED_NEW).help("  Open a blank worksheet").tool(ToolImage::New, "Open a blank worksheet", 1);
    t.command("&Open Data", ED_OPEN).help("  Open a data file").keys("Ctrl+O").tool(ToolImage::Open, "Open a data file ", 2);
    t.separator();
    // Ctrl+S, like its greyed item, does nothing without data.
    t.command("&Save Data", [] { return GLOBAL_VAR.DATA_OPTIONS_ENABLED != 0 ? ED_SAVDTA() : KEEP_WINDOW_OPEN; })
        .help("  Save into current file")
        .greyedBy(dataOptions)
        .keys("Ctrl+S")
        .tool(ToolImage::Save, "Save into current file", 3);
    t.command("Save &As", ED_SAVAS).help("  Choose file into which to save").greyedBy(dataOptions);
    t.command("&Export for other programs (plain CSV)", ED_EXPORTCSV)
        .help("  Save a copy that pandas, R and spreadsheets read")
        .greyedBy(dataOptions);
    t.command("&Print Data", ED_PRN).help("  Print data currently in memory").greyedBy(dataOptions)
        .tool(ToolImage::Print, "Print the data currently in memory", 4);
    // Left empty here: EDITOR fills it through RECENT_MENU after the window is shown.
    t.submenu("&Recent Data...", nullptr, &e.RECENT_MENU).endSubmenu();
    t.separator();
    t.command("&Close", ED_EXIT).help("  Close the data editor");

    t.menu("&Edit");
    t.command("&Undo", ED_UNDO).help("  Undo most recent operation").greyedBy(&e.UNDO_ENABLED).keys("Ctrl+Z")
        .tool(ToolImage::Undo, "Undo most recent change", 5);
    // Recording a new operation greys Redo again, because the journal cuts off the undone
    // operations at that point.
    t.command("&Redo", ED_REDO).help("  Reverse most recent Undo operation").greyedBy(&e.REDO_ENABLED).keys("Ctrl+Y")
        .tool(ToolImage::Redo, "Redo most recent Undo", 6);
    t.separator();
    t.command("&Select...", ED_SELECT).help("  Select data entries to copy or cut").greyedBy(dataOptions);
    t.command("&Copy", ED_COPY).help("  Copy selected data to clipboard").greyedBy(&e.COPY_ENABLED).keys("Ctrl+C")
        .tool(ToolImage::Copy, "Copy selected data to clipboard", 7);
    t.command("Cu&t", ED_CUT).help("  Move the selected data to clipboard").greyedBy(&e.COPY_ENABLED).keys("Ctrl+X")
        .tool(ToolImage::Cut, "Move the selected data to clipboard", 8);
    t.command("&Paste", ED_PASTE).help("  Paste clipboard data to current location").greyedBy(&e.PASTE_ENABLED)
        .keys("Ctrl+V").tool(ToolImage::Paste, "Paste clipboard data to current location", 9);
    t.separator();
    // Delete is the edit box's own key: in typed text it deletes a character.
    t.command("&Delete Content", ED_DELETESELECTION).help("  Delete the selected data").greyedBy(&e.INSERT_ENABLED)
        .keys("Delete", KeyUse::LabelOnly);
    // The submenu's flag stands for both items, which name none of their own. It is the flag Copy
    // and Cut use, whereas Insert follows INSERT_ENABLED.
    t.submenu("Re&move", &e.COPY_ENABLED);
    t.command("Current &Column(s)", ED_REMOVECOL).help("  Entirely remove current column(s)")
        .tool(ToolImage::DeleteCol, "Remove entire column(s)", 10);
    t.command("Current &Row(s)", ED_REMOVEROW).help("  Entirely remove current row(s)")
        .tool(ToolImage::DeleteRow, "Remove entire row(s)", 11);
    t.endSubmenu();
    t.submenu("&Insert", &e.INSERT_ENABLED);
    t.command("New &Column", ED_INSERTCOL).help("  Insert a new column at the present location")
        .tool(ToolImage::InsertCol, "Insert a new column", 12);
    t.command("New &Row", ED_INSERTROW).help("  Insert a new row at the present location")
        .tool(ToolImage::InsertRow, "Insert a new row", 13);
    t.endSubmenu();
    t.separator();
    t.command("&Find/Replace", ED_FINDREPLACE).help("  Find/Replace items in the worksheet").greyedBy(dataOptions)
        .keys("Ctrl+F").tool(ToolImage::Find, "Find/Replace data", 14);

    t.menu("&Settings");
    t.command("Decimal &Format", DECIMALS).help("  Number of decimal places to show")
        .tool(ToolImage::Format, "Decimal places shown", 15);
    t.command("&Type of Variable", ED_TYPE).help("  View or change type of variable")
        .tool(ToolImage::Type, "Type of variable", 16);

    t.menu("&View");
    t.command("&Main Window", ED_VIEWMAIN).help("  View the main window");

    t.menu("&Help");
    t.command("&Help for Torvik", showHelpContents).keys("F1", KeyUse::Unlabelled)
        .tool(ToolImage::Help, "Open the help file", 17);
    t.command("&About Torvik...", ABOUTTORVIK);

    // The grid's keys (editor_entry.h, editor_select.h).
    t.keyCommand(ED_ESC).keys("Esc");
    t.keyCommand(ED_ENTERKEY).keys("Return").keys("Enter").keys("Tab");
    t.keyCommand(ED_DOWN).keys("Down");
    t.keyCommand(ED_UP).keys("Up");
    t.keyCommand(ED_CTRLDOWN).keys("Ctrl+Down");
    t.keyCommand(ED_CTRLUP).keys("Ctrl+Up");
    t.keyCommand(ED_HOME).keys("Home").keys("Ctrl+Left");
    t.keyCommand(ED_CTRLHOME).keys("Ctrl+Home");
    t.keyCommand(ED_END).keys("End").keys("Ctrl+Right");
    t.keyCommand(ED_CTRLEND).keys("Ctrl+End");
    t.keyCommand(ED_PGDN).keys("PgDown");
    t.keyCommand(ED_PGUP).keys("PgUp");
    // The four Shift keys move the selection's far corner one cell and leave the focus cell where
    // it is.
    t.keyCommand(ED_SHIFTRIGHT).keys("Shift+Right");
    t.keyCommand(ED_SHIFTLEFT).keys("Shift+Left");
    t.keyCommand(ED_SHIFTDOWN).keys("Shift+Down");
    t.keyCommand(ED_SHIFTUP).keys("Shift+Up");
    return t;
}

// Where the window starts and how large it is, from the kept geometry and
// the screen.
void placeWindow()
{
    EditorVar& e = EDITOR_VAR;
    const GlobalVar& g = GLOBAL_VAR;
    // Kept geometry is replaced only where it is too small, zero included, and each size brings
    // its own position with it. With WORK_WIDTH 1920, a kept width of 300 becomes 552 and EDITOR_X
    // (1920 - 840) / 2 - 50 = 490.
    if (e.EDITOR_WIDTH < 552) {
        e.EDITOR_WIDTH = 552;
        e.EDITOR_X = (g.WORK_WIDTH - 840) / 2 - 50;
    }
    if (e.EDITOR_HEIGHT < 404) {
        e.EDITOR_HEIGHT = 404;
        e.EDITOR_Y = (g.WORK_HEIGHT - 650) / 2 + 80;
    }
    // Must follow the defaults, which can be negative: WORK_WIDTH 900 gives (900 - 840) / 2 - 50 =
    // -20, pulled back to WORK_LEFT when that is 0.
    if (e.EDITOR_X < g.WORK_LEFT || g.SCREEN_WIDTH < 900) e.EDITOR_X = g.WORK_LEFT;
    if (e.EDITOR_Y < g.WORK_TOP || g.SCREEN_HEIGHT < 700) e.EDITOR_Y = g.WORK_TOP;
    // One side too large resets both sizes and the position. On a 1366 by 768 screen, a 1400 by
    // 600 window becomes 1356 by 728.
    if (e.EDITOR_WIDTH > g.SCREEN_WIDTH || e.EDITOR_HEIGHT > g.SCREEN_HEIGHT) {
        e.EDITOR_WIDTH = g.SCREEN_WIDTH - 10;
        e.EDITOR_HEIGHT = g.SCREEN_HEIGHT - 40;
        e.EDITOR_X = g.WORK_LEFT + 5;
        e.EDITOR_Y = g.WORK_TOP + 5;
    }
}

}  // namespace

void EDITOR()
{
    GlobalVar& g = GLOBAL_VAR;
    EditorVar& e = EDITOR_VAR;
    FileSpec& f = FILE_SPEC;
    g.ERROR_NUMBER = 0;
    // Tested before anything else is touched, so a call without a cell block leaves an open editor
    // and the file name as they were.
    if (!g.DATA.CELL_STORE) {
        g.ERROR_NUMBER = 1;
        SHOERR(1);
        return;
    }
    if (f.DATA_FILE_NAME.isBlank()) f.DATA_FILE_NAME = "Untitled";
    // Cleared ahead of the open test, so an editor that is merely refreshed also starts with its
    // data counted as unchanged.
    e.DATA_CHANGED = 0;
    if (e.EDITOR_OPEN == 1) {
        setEditorCaption();
        FILLCELLS();
        return;
    }
    placeWindow();
    // Types are numbered from 1, and anything but 'C' becomes 'N'. The journal relies on this: its
    // replay rejects a record whose type is neither letter.
    for (int v = 1; v <= MAX_VARS_LIMIT; ++v)
        if (g.DATA.VAR_TYPE[v] != 'C') g.DATA.VAR_TYPE[v] = 'N';
    for (int& i : e.EDIT_INFO) i = 0;
    e.FOCUS_X = e.FOCUS_Y = -100;
    // The flags go to 0 before the table is built, so the commands tied to them start greyed.
    g.DATA_OPTIONS_ENABLED = 0;
    e.COPY_ENABLED = e.PASTE_ENABLED = e.INSERT_ENABLED = 0;
    e.EDIT_TEXT.blank();
    e.EDIT_TEXT[0] = '\0';
    e.DATA_CHANGED = 0;
    e.KEEP_SELECTION = 0;

    Graphics logo;
    drawTorvikLogo(logo);
    Window w(caption());
    w.icon(logo).font("Arial", 1.0).background(GLOBAL_CON.LIGHT_GREY).textColour(GLOBAL_CON.BLACK);
    w.position(e.EDITOR_X, e.EDITOR_Y).sizable(e.EDITOR_WIDTH, e.EDITOR_HEIGHT).onMove(ED_MOVE);
    commands().build(w);
    DATAFRAME(w);
    // The calls follow the layout: the vertical bar comes beside the grid, the horizontal one on
    // the next row, the status line below.
    w.scrollBar(true, e.PAGE_ROWS, e.VSCROLL_RANGE, e.VSCROLL_POS, ED_VSCROLLBAR);
    w.newline();
    w.scrollBar(false, e.PAGE_COLUMNS, e.HSCROLL_RANGE, e.HSCROLL_POS, ED_HSCROLLBAR);
    w.newline();
    w.statusLine(e.STATUS_TEXT.data(), 80);
    w.timer(500, ED_DRAGTICK);
    w.onClose(ED_EXITCHECK).openFlag(e.EDITOR_CONTROL);
    w.onFileDrop(ED_OPENPATH);
    e.EDITOR_HANDLE = w.show();

    FILLRECENTMENU(e.RECENT_MENU, ED_OPENCB);
    ED_STARTUP();
}

// The return value does not decide the closing. closeWindow makes the request, and ED_EXITCHECK,
// registered in EDITOR, may still refuse it.
int ED_EXIT()
{
    closeWindow(EDITOR_VAR.EDITOR_HANDLE);
    return KEEP_WINDOW_OPEN;
}

void setEditorCaption()
{
    // EDITOR_HANDLE is meaningful only while the editor is open, so a change of file name without
    // an editor does nothing here.
    if (EDITOR_VAR.EDITOR_OPEN != 0) setWindowCaption(EDITOR_VAR.EDITOR_HANDLE, caption());
}

int ED_VIEWMAIN()
{
    // Without a main window handle the command quietly does nothing.
    if (GLOBAL_VAR.MAIN_HANDLE > 0) bringToTop(GLOBAL_VAR.MAIN_HANDLE);
    return KEEP_WINDOW_OPEN;
}
