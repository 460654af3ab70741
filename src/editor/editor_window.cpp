#include "editor/editor_window.h"

#include "editor/editor_commands.h"
#include "editor/editor_entry.h"
#include "editor/editor_grid.h"
#include "files/recent_menu.h"
#include "messages/about.h"
#include "messages/help_contents.h"
#include "messages/messages.h"
#include "messages/toolbar_icons.h"
#include "platform/window.h"
#include "state/global_state.h"

namespace {

std::string caption() { return "Data: " + FILE_SPEC.DATA_FILE_NAME.trimmed(); }

void menus(Window& w)
{
    EditorVar& e = EDITOR_VAR;
    int* dataOptions = &GLOBAL_VAR.DATA_OPTIONS_ENABLED;
    Menu& file = w.menu("&File");
    file.item("&New Data", ED_NEW, nullptr, "  Open a blank worksheet");
    file.item("&Open Data (ctrl+o)", ED_OPEN, nullptr, "  Open a data file");
    file.separator();
    file.item("&Save Data (ctrl+s)", ED_SAVDTA, dataOptions, "  Save into current file");
    file.item("Save &As", ED_SAVAS, dataOptions, "  Choose file into which to save");
    file.item("&Print Data", ED_PRN, dataOptions, "  Print data currently in memory");
    e.RECENT_MENU = file.submenu("&Recent Data...").handle();
    file.separator();
    file.item("&Close", ED_EXIT, nullptr, "  Close the data editor");

    Menu& edit = w.menu("&Edit");
    edit.item("&Undo (ctrl+z)", ED_UNDO, &e.UNDO_ENABLED, "  Undo most recent operation");
    edit.item("&Redo (ctrl+y)", ED_REDO, &e.REDO_ENABLED, "  Reverse most recent Undo operation");
    edit.separator();
    edit.item("&Select...", ED_SELECT, dataOptions, "  Select data entries to copy or cut");
    edit.item("&Copy (ctrl+c)", ED_COPY, &e.COPY_ENABLED, "  Copy selected data to clipboard");
    edit.item("Cu&t (ctrl+x)", ED_CUT, &e.COPY_ENABLED, "  Move the selected data to clipboard");
    edit.item("&Paste (ctrl+v)", ED_PASTE, &e.PASTE_ENABLED, "  Paste clipboard data to current location");
    edit.separator();
    edit.item("&Delete Content (Delete)", ED_DELETESELECTION, &e.INSERT_ENABLED, "  Delete the selected data");
    Menu& remove = edit.submenu("Re&move", &e.COPY_ENABLED);
    remove.item("Current &Column(s)", ED_REMOVECOL, nullptr, "  Entirely remove current column(s)");
    remove.item("Current &Row(s)", ED_REMOVEROW, nullptr, "  Entirely remove current row(s)");
    Menu& insert = edit.submenu("&Insert", &e.INSERT_ENABLED);
    insert.item("New &Column", ED_INSERTCOL, nullptr, "  Insert a new column at the present location");
    insert.item("New &Row", ED_INSERTROW, nullptr, "  Insert a new row at the present location");
    edit.separator();
    edit.item("&Find/Replace (ctrl+f)", ED_FINDREPLACE, dataOptions, "  Find/Replace items in the worksheet");

    Menu& settings = w.menu("&Settings");
    settings.item("Decimal &Format", DECIMALS, nullptr, "  Number of decimal places to show");
    settings.item("&Type of Variable", ED_TYPE, nullptr, "  View or change type of variable");

    Menu& view = w.menu("&View");
    view.item("&Main Window", ED_VIEWMAIN, nullptr, "  View the main window");

    Menu& help = w.menu("&Help");
    help.item("&Help for Torvik", showHelpContents);
    help.item("&About Torvik...", ABOUTTORVIK);
}

void toolbar(Window& w)
{
    addToolButtons(w, {
                          {ToolImage::New, "Open a blank worksheet", ED_NEW},
                          {ToolImage::Open, "Open a data file ", ED_OPEN},
                          {ToolImage::Save, "Save into current file", ED_SAVDTA},
                          {ToolImage::Print, "Print the data currently in memory", ED_PRN},
                          {ToolImage::Undo, "Undo most recent change", ED_UNDO},
                          {ToolImage::Redo, "Redo most recent Undo", ED_REDO},
                          {ToolImage::Copy, "Copy selected data to clipboard", ED_COPY},
                          {ToolImage::Cut, "Move the selected data to clipboard", ED_CUT},
                          {ToolImage::Paste, "Paste clipboard data to current location", ED_PASTE},
                          {ToolImage::DeleteCol, "Remove entire column(s)", ED_REMOVECOL},
                          {ToolImage::DeleteRow, "Remove entire row(s)", ED_REMOVEROW},
                          {ToolImage::InsertCol, "Insert a new column", ED_INSERTCOL},
                          {ToolImage::InsertRow, "Insert a new row", ED_INSERTROW},
                          {ToolImage::Find, "Find/Replace data", ED_FINDREPLACE},
                          {ToolImage::Format, "Decimal places shown", DECIMALS},
                          {ToolImage::Type, "Type of variable", ED_TYPE},
                          {ToolImage::Help, "Open the help file", showHelpContents},
                      });
}

// Where the window starts and how large it is, from the kept geometry and
// the screen.
void placeWindow()
{
    EditorVar& e = EDITOR_VAR;
    const GlobalVar& g = GLOBAL_VAR;
    if (e.EDITOR_WIDTH < 552) {
        e.EDITOR_WIDTH = 552;
        e.EDITOR_X = (g.WORK_WIDTH - 840) / 2 - 50;
    }
    if (e.EDITOR_HEIGHT < 404) {
        e.EDITOR_HEIGHT = 404;
        e.EDITOR_Y = (g.WORK_HEIGHT - 650) / 2 + 80;
    }
    if (e.EDITOR_X < g.WORK_LEFT || g.SCREEN_WIDTH < 900) e.EDITOR_X = g.WORK_LEFT;
    if (e.EDITOR_Y < g.WORK_TOP || g.SCREEN_HEIGHT < 700) e.EDITOR_Y = g.WORK_TOP;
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
    if (!g.DATA.CELL_STORE) {
        g.ERROR_NUMBER = 1;
        SHOERR(1);
        return;
    }
    if (f.DATA_FILE_NAME.isBlank()) f.DATA_FILE_NAME = "Untitled";
    e.DATA_CHANGED = 0;
    if (e.EDITOR_OPEN == 1) {
        setEditorCaption();
        FILLCELLS();
        return;
    }
    placeWindow();
    for (int v = 1; v <= MAX_VARS_LIMIT; ++v)
        if (g.DATA.VAR_TYPE[v] != 'C') g.DATA.VAR_TYPE[v] = 'N';
    for (int& i : e.EDIT_INFO) i = 0;
    e.FOCUS_X = e.FOCUS_Y = -100;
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
    menus(w);
    toolbar(w);
    // The keys people press for Open and Save; Save, like its item, only with data.
    w.accelerator("Ctrl+O", ED_OPEN);
    w.accelerator("Ctrl+S", [] { return GLOBAL_VAR.DATA_OPTIONS_ENABLED != 0 ? ED_SAVDTA() : 2; });
    DATAFRAME(w);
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

int ED_EXIT()
{
    closeWindow(EDITOR_VAR.EDITOR_HANDLE);
    return 2;
}

void setEditorCaption()
{
    if (EDITOR_VAR.EDITOR_OPEN != 0) setWindowCaption(EDITOR_VAR.EDITOR_HANDLE, caption());
}

int ED_VIEWMAIN()
{
    if (GLOBAL_VAR.MAIN_HANDLE > 0) bringToTop(GLOBAL_VAR.MAIN_HANDLE);
    return 2;
}
