/*
 * Paints the data editor's grid into one off-screen region, scrolls it and keeps the edit box over
 * the focus cell. DATAFRAME builds the controls, ED_STARTUP measures fonts and window, and
 * FILLCELLS then paints the dataset from its first cell. After that, a focus move is a request
 * left in FOCUS_ROW, FOCUS_COL and FOCUS_ON_NAMES, which SETFOCUSBOX turns into the settled EDIT_
 * values, FOCUS_VAR and FOCUS_CASE, scrolling through ED_SCROLLCHECK when needed. Geometry, scroll
 * positions and focus are shared through EDITOR_VAR, so cell sizes must be measured before pages,
 * and pages before scroll ranges. Painted changes are shown by showGrid, which ends the repaint
 * routines.
 */
#include "editor/editor_grid.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/dataset_store.h"
#include "data/utf8_text.h"
#include "data/value_text.h"
#include "editor/editor_entry.h"
#include "editor/editor_select.h"
#include "editor/journal.h"
#include "messages/messages.h"
#include "platform/window.h"
#include "state/global_state.h"

namespace {

// The region and the box live as long as the program: the editor window is
// built and torn down many times, and what was painted must never point at a
// region that is gone.
Graphics* theRegion = nullptr;
EditBox* theBox = nullptr;

EditorVar& ed() { return EDITOR_VAR; }
Dataset& data() { return GLOBAL_VAR.DATA; }

const FontSpec& labelFont()
{
    static const FontSpec font{"Arial", NORMAL_FONT_POINTS * 0.9, false, false};
    return font;
}

// A text of the store's "no text" form (code 0 first) paints as blanks.
std::string shownText(const std::string& text, std::size_t length)
{
    if (!text.empty() && text[0] == '\0') return std::string(length, ' ');
    return padToCharacters(text, length);  // `length` characters, whatever their bytes
}

// Rows are numbered up to MAX_CASES, not just N_CASES, so empty rows below the data carry numbers
// too. Six places match the 6 characters that DRAWNEWCASE paints.
std::string rowLabel(int k)
{
    if (k < 1 || k > data().MAX_CASES) return std::string(6, ' ');
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%6d", k);
    return buffer;
}

std::string columnLabel(int v)
{
    // The bound is the size limit of the letters table, so columns to the right of the last
    // variable still get letters; only an index outside the table gives blanks.
    if (v < 1 || v > MAX_VARS_LIMIT) return std::string(12, ' ');
    return GLOBAL_CON.COLUMN_LETTERS[v].str();
}

std::string nameText(int v)
{
    if (v < 1 || v > data().N_VARS) return std::string(12, ' ');
    return CENTERTEXT(data().VAR_NAME[v].trimmed(), 12);
}

// The columns and rows that are fully visible, grid lines and focus box
// included, counted from the part of the grid that can be seen. Counted
// from the window's width less a fixed allowance for the scroll bar and the
// margins, as the documented formula does, the last column counted whole
// lay half under the scroll bar: the focus could move into it unseen.
void measurePages()
{
    EditorVar& e = ed();
    const Rect seen = visibleRect(e.GRID_HANDLE);
    // A cell's right and bottom lines are one pixel beyond its width and height.
    const int width = seen.right - seen.left - 1, height = seen.bottom - seen.top - 1;
    // Integer division drops a partly visible column: a width of 700 with labels of 88 and cells
    // of 110 gives 612 / 110 = 5. The floor of 1 keeps the page usable in a very small window.
    // CELL_WIDTH and ROW_HEIGHT must already be non-zero.
    e.PAGE_COLUMNS = std::max(1, (width - e.LABEL_WIDTH) / e.CELL_WIDTH);
    // Two row heights come off first, for the column letters and the variable names, which do not
    // scroll.
    e.PAGE_ROWS = std::max(1, (height - 2 * e.ROW_HEIGHT) / e.ROW_HEIGHT);
}

void refreshScrollBars()
{
    EditorVar& e = ed();
    refresh(e.PAGE_COLUMNS);
    refresh(e.PAGE_ROWS);
    refresh(e.HSCROLL_RANGE);
    refresh(e.VSCROLL_RANGE);
    refresh(e.HSCROLL_POS);
    refresh(e.VSCROLL_POS);
}

void paintFixedParts()
{
    EditorVar& e = ed();
    Graphics& g = gridRegion();
    const int w = e.CELL_WIDTH, h = e.ROW_HEIGHT, lw = e.LABEL_WIDTH;
    // Fills first and outlines second, since the fill would otherwise cover the black border.
    auto cell = [&](int x1, int y1, int x2, int y2, Rgb fill) {
        g.rectangle(x1, y1, x2, y2, fill, true);
        g.rectangle(x1, y1, x2, y2, GLOBAL_CON.BLACK);
    };
    for (int c = 1; c <= e.DRAWN_COLUMNS; ++c) cell(lw + (c - 1) * w, 0, lw + c * w, h, GLOBAL_CON.SILVER);
    cell(0, 0, lw, h, GLOBAL_CON.SILVER);
    cell(0, h, lw, 2 * h, GLOBAL_CON.SILVER);
    g.text(0, h + e.TEXT_DEPTH, " Variable->", labelFont(), GLOBAL_CON.BLACK);
    for (int r = 1; r <= e.DRAWN_ROWS; ++r) cell(0, (r + 1) * h, lw, (r + 2) * h, GLOBAL_CON.SILVER);
    for (int c = 1; c <= e.DRAWN_COLUMNS; ++c) cell(lw + (c - 1) * w, h, lw + c * w, 2 * h, GLOBAL_CON.LIGHT_GREY);
    // The lines start one pixel below 2 * h so that they leave the black bottom border of the name
    // row intact.
    for (int c = 1; c <= e.DRAWN_COLUMNS; ++c)
        g.line(lw + c * w, 2 * h + 1, lw + c * w, g.height() - 1, GLOBAL_CON.SILVER);
    for (int r = 1; r <= e.DRAWN_ROWS; ++r)
        g.line(lw, 2 * h + r * h, g.width() - 1, 2 * h + r * h, GLOBAL_CON.SILVER);
}

// Repaints every drawn data cell of screen column c (or row r) from the data.
void paintColumn(int c)
{
    // Used for horizontal scrolling, where the case of each row stays the same. Rows past the last
    // case are therefore already blank and the loop for an existing variable can stop at N_CASES.
    EditorVar& e = ed();
    const int v = c + e.HSCROLL_POS;
    int x = 0, y = 0;
    GETCELLXY(0, c, 1, x, y);
    DRAWNEWCOLLAB(columnLabel(v), x, 0);
    if (v <= data().N_VARS) {
        DRAWNEWDATA(nameText(v), x, y, 0);
        for (int r = 1; r <= e.DRAWN_ROWS && e.VSCROLL_POS + r <= data().N_CASES; ++r)
            paintDataCell(e.VSCROLL_POS + r, v, 0);
    } else {
        DRAWNEWDATA(std::string(12, ' '), x, y, 0);
        // A screen row r shows data only while VSCROLL_POS + r <= N_CASES, so no row beyond
        // N_CASES can hold an old value, and clearing up to there is enough.
        for (int r = 1; r <= std::min(e.DRAWN_ROWS, data().N_CASES); ++r) {
            int cx = 0, cy = 0;
            GETCELLXY(r, c, 0, cx, cy);
            DRAWNEWDATA(std::string(12, ' '), cx, cy, 0);
        }
    }
}

// The counterpart of paintColumn for vertical scrolling: the variables stay in their columns, so
// only the row number and the cells of existing variables change, and the name row is left alone.
void paintRow(int r)
{
    EditorVar& e = ed();
    const int k = r + e.VSCROLL_POS;
    int x = 0, y = 0;
    GETCELLXY(r, 0, 0, x, y);
    DRAWNEWCASE(rowLabel(k), 0, y);
    if (k <= data().N_CASES) {
        for (int c = 1; c <= e.DRAWN_COLUMNS && e.HSCROLL_POS + c <= data().N_VARS; ++c)
            paintDataCell(k, e.HSCROLL_POS + c, 0);
    } else {
        for (int c = 1; c <= std::min(e.DRAWN_COLUMNS, data().N_VARS); ++c) {
            int cx = 0, cy = 0;
            GETCELLXY(r, c, 0, cx, cy);
            DRAWNEWDATA(std::string(12, ' '), cx, cy, 0);
        }
    }
}

}  // namespace

// Created on the first call and kept from then on; DATAFRAME resizes this same region each time
// the editor window is built.
Graphics& gridRegion()
{
    if (!theRegion) theRegion = new Graphics;
    return *theRegion;
}

EditBox& cellEditBox()
{
    if (!theBox) theBox = new EditBox;
    return *theBox;
}

const FontSpec& gridFont()
{
    static const FontSpec font{"Courier New", NORMAL_FONT_POINTS * 1.125, false, false};
    return font;
}

void DATAFRAME(Window& editor)
{
    EditorVar& e = ed();
    Graphics& g = gridRegion();
    g.resize(std::max(1, GLOBAL_VAR.SCREEN_WIDTH), std::max(1, GLOBAL_VAR.SCREEN_HEIGHT), GLOBAL_CON.WHITE);
    editor.viewport(g, ED_MOUSEINFO);
    // The handle is taken directly after the viewport is added and before the edit box is, because
    // lastControl refers to the most recent control.
    e.GRID_HANDLE = editor.lastControl();
    e.GRID_CONTROL = -1;
    editor.editBox(cellEditBox(), gridFont());
    e.EDIT_BOX_HANDLE = cellEditBox().handle();
    cellEditBox().onKey([] { ED_EDBOX_CB(); });
    cellEditBox().onChange([] { ED_EDBOX_CHANGED(); });
}

void ED_STARTUP()
{
    EditorVar& e = ed();
    // Must be set before FILLCELLS is called below, which returns at once while EDITOR_OPEN is 0.
    e.EDITOR_OPEN = 1;
    e.DATA_CHANGED = 0;
    e.EDIT_ON_NAMES = 0;
    e.KEEP_SELECTION = 0;
    clearEditText();

    // The cell holds the edit box with a pixel of grid line around it, and
    // the box is wide enough for 12 characters and the caret.
    Graphics& g = gridRegion();
    const auto [boxWidth, boxHeight] = g.textSize(std::string(13, 'X'), gridFont());
    cellEditBox().place(0, 0, boxWidth, boxHeight);
    // The same 3 pixels are subtracted again when SETFOCUSBOX places the box: a box 107 wide gives
    // cells 110 wide, and the box, starting 2 pixels in, fits inside the two lines of the focus
    // frame.
    e.CELL_WIDTH = boxWidth + 3;
    e.ROW_HEIGHT = boxHeight + 3;
    e.TEXT_DEPTH = e.ROW_HEIGHT - 3;
    e.LABEL_WIDTH = g.textSize("yyXXXXXX", gridFont()).first - 1;

    const Rect editor = outerRect(e.EDITOR_HANDLE);
    const Rect grid = outerRect(e.GRID_HANDLE);
    // Counted for the whole screen, not the present window, so that enlarging the window uncovers
    // cells already painted. The extra 1 covers the partly visible last column: (1920 - 88) / 110
    // = 16, so 17 are drawn.
    e.DRAWN_COLUMNS = (GLOBAL_VAR.SCREEN_WIDTH - e.LABEL_WIDTH) / e.CELL_WIDTH + 1;
    e.DRAWN_ROWS = (GLOBAL_VAR.SCREEN_HEIGHT - (grid.top - editor.top) - 2 * e.ROW_HEIGHT) / e.ROW_HEIGHT + 1;
    measurePages();
    setScrollRanges();
    e.HSCROLL_POS = 0;
    e.VSCROLL_POS = 0;
    refreshScrollBars();

    paintFixedParts();
    setFocus(e.GRID_HANDLE);
    GLOBAL_VAR.FOCUS_WINDOW = e.GRID_HANDLE;
    FILLCELLS();
    setFocusMonitor([] { ED_FOCUS(); });
}

// Valid positions are 0 to range - 1. The first bound leaves room to scroll past the data, the
// second stops at the capacity: with MAX_VARS 1000 and 8 page columns it is 993, so the last
// position is 992 and page column 8 then shows variable 1000. Needs current page sizes.
void setScrollRanges()
{
    EditorVar& e = ed();
    const Dataset& d = data();
    e.HSCROLL_RANGE = std::min(d.N_VARS + 30, d.MAX_VARS - e.PAGE_COLUMNS + 1);
    e.VSCROLL_RANGE = std::min(d.N_CASES + 60, d.MAX_CASES - e.PAGE_ROWS + 1);
}

void FILLCELLS()
{
    EditorVar& e = ed();
    Dataset& d = data();
    if (e.EDITOR_OPEN == 0) return;
    // The old focus box or selection has to be erased while FOCUS_X, FOCUS_Y and the scroll
    // positions still describe where it was drawn.
    if (e.SELECTION_ON == 0) {
        ERASEFOCUSBOX(e.FOCUS_X, e.FOCUS_Y);
    } else {
        ERASESELECTBOX();
        e.SELECTION_ON = 0;
    }
    // Everything is painted from the first variable and case on.
    e.HSCROLL_POS = 0;
    e.VSCROLL_POS = 0;
    for (int c = 1; c <= e.DRAWN_COLUMNS; ++c) {
        int x = 0, y = 0;
        GETCELLXY(0, c, 1, x, y);
        DRAWNEWCOLLAB(columnLabel(c), x, 0);
    }
    for (int r = 1; r <= e.DRAWN_ROWS; ++r) {
        int x = 0, y = 0;
        GETCELLXY(r, 0, 0, x, y);
        DRAWNEWCASE(rowLabel(r), 0, y);
    }
    // A blank first name means an empty dataset. This is settled before the repaint and the scroll
    // ranges, which both depend on N_VARS, and it sends the focus to the first name cell below.
    if (d.VAR_NAME[1].isBlank()) d.N_VARS = 0;
    // Every name and data cell once: the data's texts, blanks beyond them.
    repaintAllCells();
    setScrollRanges();
    refreshScrollBars();

    clearEditText();
    e.KEEP_SELECTION = 0;
    e.FOCUS_COL = 1;
    if (d.N_VARS == 0) {
        e.FOCUS_ON_NAMES = 1;
        e.FOCUS_ROW = 0;
    } else {
        e.FOCUS_ON_NAMES = 0;
        e.FOCUS_ROW = 1;
    }
    GETCELLXY(e.FOCUS_ROW, e.FOCUS_COL, e.FOCUS_ON_NAMES, e.FOCUS_X, e.FOCUS_Y);
    SETFOCUSBOX();

    // Clipboard and journal belong to the replaced data; replaying an old record would write
    // former values into the new table.
    emptyClipboard();
    EMPTYJOURNAL();
    showGrid();
}

// The two coordinates are worked out separately, so a caller that wants only y can pass column 0
// and ignore x = -500. Data row 1 starts at two row heights, below letters and names: with cells
// 110 by 20 and labels 88 wide, row 2, column 3 gives x = 2 * 110 + 88 = 308 and y = 3 * 20 = 60.
void GETCELLXY(int row, int col, int onNames, int& x, int& y)
{
    const EditorVar& e = ed();
    x = -500;
    y = -500;
    if (col >= 1 && col <= e.DRAWN_COLUMNS) x = (col - 1) * e.CELL_WIDTH + e.LABEL_WIDTH;
    if (onNames != 0) {
        if (col >= 1 && col <= e.DRAWN_COLUMNS) y = e.ROW_HEIGHT;
        return;
    }
    if (row >= 1 && row <= e.DRAWN_ROWS) y = (row + 1) * e.ROW_HEIGHT;
}

void paintDataCell(int c, int v, int highlight)
{
    const EditorVar& e = ed();
    int x = 0, y = 0;
    GETCELLXY(c - e.VSCROLL_POS, v - e.HSCROLL_POS, 0, x, y);
    // A case or variable scrolled out of the drawn area comes back as -500 and is skipped, so
    // callers may pass cells without checking visibility.
    if (x < 0 || y < 0) return;
    std::string text = GETVIRTUAL(c, v);
    // Character values are shown left-aligned. A text starting with code 0 is passed on unchanged,
    // because shownText recognises it by that first byte and paints blanks.
    if (data().VAR_TYPE[v] == 'C' && !text.empty() && text[0] != '\0') {
        Name12 left(text);
        left.leftAdjust();
        text = left.str();
    }
    DRAWNEWDATA(text, x, y, highlight);
}

void repaintAllCells()
{
    const EditorVar& e = ed();
    const Dataset& d = data();
    for (int c = 1; c <= e.DRAWN_COLUMNS; ++c) {
        paintNameCell(c);
        for (int r = 1; r <= e.DRAWN_ROWS; ++r) {
            const int k = e.VSCROLL_POS + r, v = e.HSCROLL_POS + c;
            if (k <= d.N_CASES && v <= d.N_VARS) {
                paintDataCell(k, v, 0);
            } else {
                int x = 0, y = 0;
                GETCELLXY(r, c, 0, x, y);
                DRAWNEWDATA(std::string(12, ' '), x, y, 0);
            }
        }
    }
    showGrid();
}

void paintNameCell(int col)
{
    int x = 0, y = 0;
    GETCELLXY(0, col, 1, x, y);
    DRAWNEWDATA(nameText(col + ed().HSCROLL_POS), x, y, 0);
}

// The row is recognised by y alone: at one ROW_HEIGHT it is the name row, always light grey,
// whatever the highlight. Coordinates of -500 fail the first test. The fill stays 2 pixels inside
// the cell, so repainting a cell neither removes a focus frame nor damages the grid lines.
void DRAWNEWDATA(const std::string& text, int x, int y, int highlight)
{
    const EditorVar& e = ed();
    if (x < e.LABEL_WIDTH || y < e.ROW_HEIGHT) return;
    Graphics& g = gridRegion();
    Rgb fill = GLOBAL_CON.WHITE;
    if (y == e.ROW_HEIGHT) fill = GLOBAL_CON.LIGHT_GREY;
    else if (highlight != 0) fill = GLOBAL_CON.CYAN;
    const int x2 = x + e.CELL_WIDTH - 2, y2 = y + e.ROW_HEIGHT - 2;
    g.rectangle(x + 2, y + 2, x2, y2, fill, true);
    g.clippedText(x + 3, y + e.TEXT_DEPTH, shownText(text, 12), gridFont(), GLOBAL_CON.BLACK, x + 2, y + 2, x2, y2);
}

void DRAWNEWCASE(const std::string& text, int x, int y)
{
    const EditorVar& e = ed();
    if (x < 0 || y < 2 * e.ROW_HEIGHT) return;
    Graphics& g = gridRegion();
    const int x2 = x + e.LABEL_WIDTH - 1, y2 = y + e.ROW_HEIGHT - 1;
    g.rectangle(x + 1, y + 1, x2, y2, GLOBAL_CON.SILVER, true);
    g.clippedText(x, y + e.TEXT_DEPTH, shownText(text, 6), gridFont(), GLOBAL_CON.BLACK, x + 1, y + 1, x2, y2);
}

void DRAWNEWCOLLAB(const std::string& text, int x, int y)
{
    const EditorVar& e = ed();
    if (x < 0 || y != 0) return;
    Graphics& g = gridRegion();
    const int x2 = x + e.CELL_WIDTH - 1, y2 = e.ROW_HEIGHT - 1;
    g.rectangle(x + 1, 1, x2, y2, GLOBAL_CON.SILVER, true);
    g.clippedText(x, e.TEXT_DEPTH, shownText(text, 12), gridFont(), GLOBAL_CON.BLACK, x + 1, 1, x2, y2);
}

// The two nested frames lie exactly where ERASEFOCUSBOX redraws; a change of thickness must be
// made in both, and in the 2-pixel inset of DRAWNEWDATA.
void DRAWFOCUSBOX(int x, int y)
{
    const EditorVar& e = ed();
    if (x < e.LABEL_WIDTH || y < e.ROW_HEIGHT) return;
    Graphics& g = gridRegion();
    g.rectangle(x, y, x + e.CELL_WIDTH, y + e.ROW_HEIGHT, GLOBAL_CON.RED);
    g.rectangle(x + 1, y + 1, x + e.CELL_WIDTH - 1, y + e.ROW_HEIGHT - 1, GLOBAL_CON.RED);
}

// Restores what the red frames covered: the outer one in the border colour, black for names and
// silver for data, the inner one in the cell's own background. The cell's text is not touched.
void ERASEFOCUSBOX(int x, int y)
{
    const EditorVar& e = ed();
    if (x < 0 || y < 0) return;
    Graphics& g = gridRegion();
    const int x2 = x + e.CELL_WIDTH, y2 = y + e.ROW_HEIGHT;
    if (y == e.ROW_HEIGHT) {
        g.rectangle(x, y, x2, y2, GLOBAL_CON.BLACK);
        g.rectangle(x + 1, y + 1, x2 - 1, y2 - 1, GLOBAL_CON.LIGHT_GREY);
    } else if (y > e.ROW_HEIGHT) {
        g.rectangle(x, y, x2, y2, GLOBAL_CON.SILVER);
        g.rectangle(x + 1, y + 1, x2 - 1, y2 - 1, GLOBAL_CON.WHITE);
        // The neighbouring header cells keep their black borders.
        if (y == 2 * e.ROW_HEIGHT) g.line(x, y, x2, y, GLOBAL_CON.BLACK);
        if (x == e.LABEL_WIDTH) g.line(x, y, x, y2, GLOBAL_CON.BLACK);
    }
}

// The order matters: erase at the old pixel position, settle the focus, scroll, and only then
// compute the new position and draw. Callers set the FOCUS_ fields and leave FOCUS_X and FOCUS_Y
// alone, since these still tell where the old box is.
void SETFOCUSBOX()
{
    EditorVar& e = ed();
    const Dataset& d = data();
    if (e.SELECTION_ON == 0) {
        ERASEFOCUSBOX(e.FOCUS_X, e.FOCUS_Y);
    } else {
        ERASESELECTBOX();
        if (e.KEEP_SELECTION != 1) e.SELECTION_ON = 0;
    }
    // At the last scroll position there is nothing further to scroll to, so a focus beyond the
    // page stays on its last column. With range 35, position 34 and 8 page columns, a requested
    // column 9 becomes 8, which is variable 42.
    if (e.FOCUS_COL > e.PAGE_COLUMNS && e.HSCROLL_POS == e.HSCROLL_RANGE - 1) e.FOCUS_COL = e.PAGE_COLUMNS;
    if (e.FOCUS_ROW > e.PAGE_ROWS && e.VSCROLL_POS == e.VSCROLL_RANGE - 1) e.FOCUS_ROW = e.PAGE_ROWS;

    e.EDIT_ON_NAMES = e.FOCUS_ON_NAMES;
    e.EDIT_COL = e.FOCUS_COL;
    e.EDIT_ROW = e.FOCUS_ROW;
    e.FOCUS_VAR = e.HSCROLL_POS + e.EDIT_COL;
    e.FOCUS_CASE = e.VSCROLL_POS + e.EDIT_ROW;
    // Without a selection the block's end equals the focus, so commands that take abs(SEL_END_VAR
    // - FOCUS_VAR) + 1 columns get exactly one.
    if (e.SELECTION_ON == 0) {
        e.SEL_END_VAR = e.FOCUS_VAR;
        e.SEL_END_CASE = e.FOCUS_CASE;
    }
    UPDATEINFOBAR();

    GlobalVar& g = GLOBAL_VAR;
    g.DATA_OPTIONS_ENABLED = 0;
    e.COPY_ENABLED = 0;
    e.INSERT_ENABLED = 0;
    if (d.N_VARS > 0) {
        g.DATA_OPTIONS_ENABLED = 1;
        if (e.FOCUS_VAR <= d.N_VARS && e.FOCUS_CASE <= d.N_CASES) {
            e.COPY_ENABLED = 1;
            e.INSERT_ENABLED = 1;
        }
    }
    refresh(g.DATA_OPTIONS_ENABLED);
    refresh(e.COPY_ENABLED);
    refresh(e.INSERT_ENABLED);

    // After a scroll bar move the view must stay where the user put it; this check would scroll
    // straight back to the focus cell.
    if (e.KEEP_SELECTION != 1) ED_SCROLLCHECK();

    EditBox& box = cellEditBox();
    box.focus();
    // Read after ED_SCROLLCHECK, which may have changed EDIT_ROW and EDIT_COL. A focus outside the
    // drawn cells gives -500, which moves the edit box out of sight and makes DRAWFOCUSBOX do
    // nothing.
    GETCELLXY(e.EDIT_ROW, e.EDIT_COL, e.EDIT_ON_NAMES, e.FOCUS_X, e.FOCUS_Y);
    const int error = g.ERROR_NUMBER;
    if (editTextEmpty() && (error == 0 || error == 104 || error == 105)) box.hideBox();
    box.place(e.FOCUS_X + 2, e.FOCUS_Y + 2, e.CELL_WIDTH - 3, e.ROW_HEIGHT - 3);

    if (e.SELECTION_ON == 0) {
        DRAWFOCUSBOX(e.FOCUS_X, e.FOCUS_Y);
    } else {
        // The selection's end is kept as variable and case; its screen row and column are derived
        // anew because the scroll position may have changed.
        e.SEL_END_ROW = e.SEL_END_CASE - e.VSCROLL_POS;
        e.SEL_END_COL = e.SEL_END_VAR - e.HSCROLL_POS;
        SETSELECTBOX();
    }
    // The flag holds for one call only, so the next focus move drops the selection again unless
    // its caller sets it.
    e.KEEP_SELECTION = 0;
    box.raiseBox();
    showGrid();
}

void UPDATEINFOBAR()
{
    EditorVar& e = ed();
    const Dataset& d = data();
    const int v = e.FOCUS_VAR;
    std::string letters = columnLabel(v).substr(0, 8);
    while (!letters.empty() && letters.back() == ' ') letters.pop_back();
    // The range test comes first because it protects the VAR_TYPE index. The type is also shown
    // for positions beyond N_VARS, while a name or value is added only inside the table.
    const bool character = v >= 1 && v <= MAX_VARS_LIMIT && d.VAR_TYPE[v] == 'C';
    std::string type = character ? "Character" : "Numeric";
    type.resize(12, ' ');
    const std::string kind = "   Type = " + type;
    const bool inVars = v >= 1 && v <= d.N_VARS;
    std::string status;
    if (e.EDIT_ON_NAMES == 0) {
        status = letters + "," + std::to_string(e.FOCUS_CASE);
        if (inVars && e.FOCUS_CASE >= 1 && e.FOCUS_CASE <= d.N_CASES) {
            std::string value;
            if (character) {
                value = CHARVM(e.FOCUS_CASE, v).str();
            } else {
                value = FLOATTOCHAR(REALVM(e.FOCUS_CASE, v));
            }
            Text129 trimmed(value);
            trimmed.leftAdjust();
            status += " = " + trimmed.trimmed();
        }
    } else {
        status = letters;
        if (inVars) status += " = " + d.VAR_NAME[v].trimmed();
    }
    const std::string line = status + kind;
    // The cut is made through utf8Prefix, as a plain byte cut could split a multi-byte character
    // at the end of the fixed-size field.
    e.STATUS_TEXT = line.substr(0, utf8Prefix(line, FixedText<80>::size()));
    refresh(e.STATUS_TEXT);
}

namespace {
// The user moved a scroll bar: the position kept within the capacity, the
// grid repainted, and the focus kept on the same variable and case (it may
// then lie outside the visible cells).
int scrollBarMoved(int& position, int capacity, int page, void (*repaint)())
{
    EditorVar& e = ed();
    const int last = std::max(0, capacity - page);
    if (position > last) {
        position = last;
        refresh(position);
    }
    repaint();
    // Computed after the repaint, which may have clamped the position once more. The result may
    // lie off the page: variable 5 at position 20 gives column -15, and SETFOCUSBOX adds the
    // position back to reach variable 5 again.
    e.FOCUS_COL = e.FOCUS_VAR - e.HSCROLL_POS;
    e.FOCUS_ROW = e.FOCUS_CASE - e.VSCROLL_POS;
    e.KEEP_SELECTION = 1;
    SETFOCUSBOX();
    return KEEP_WINDOW_OPEN;
}
}  // namespace

int ED_HSCROLLBAR() { return scrollBarMoved(ed().HSCROLL_POS, data().MAX_VARS, ed().PAGE_COLUMNS, ED_HSCROLL); }
int ED_VSCROLLBAR() { return scrollBarMoved(ed().VSCROLL_POS, data().MAX_CASES, ed().PAGE_ROWS, ED_VSCROLL); }

void ED_HSCROLL()
{
    EditorVar& e = ed();
    // The outer max also yields 0 when the range is below 1. The corrected position is refreshed
    // so that the scroll bar agrees with the grid.
    const int clamped = std::max(0, std::min(e.HSCROLL_POS, e.HSCROLL_RANGE - 1));
    if (clamped != e.HSCROLL_POS) {
        e.HSCROLL_POS = clamped;
        refresh(e.HSCROLL_POS);
    }
    for (int c = 1; c <= e.DRAWN_COLUMNS; ++c) paintColumn(c);
    showGrid();
}

void ED_VSCROLL()
{
    EditorVar& e = ed();
    const int clamped = std::max(0, std::min(e.VSCROLL_POS, e.VSCROLL_RANGE - 1));
    if (clamped != e.VSCROLL_POS) {
        e.VSCROLL_POS = clamped;
        refresh(e.VSCROLL_POS);
    }
    for (int r = 1; r <= e.DRAWN_ROWS; ++r) paintRow(r);
    showGrid();
}

void ED_SCROLLCHECK()
{
    EditorVar& e = ed();
    if (e.EDIT_COL < 1) {
        // A focus left of the view becomes the first column: at position 10, column 0 is variable
        // 10, so the position becomes 9 and column 1 shows it.
        e.HSCROLL_POS = e.FOCUS_VAR - 1;
        refresh(e.HSCROLL_POS);
        ED_HSCROLL();
        e.EDIT_COL = e.FOCUS_COL = 1;
    } else if (e.EDIT_COL > e.PAGE_COLUMNS) {
        // The last position, range - 1, puts variable range + page - 1 in the last page column, so
        // the focus may go no further. With range 35 and 8 page columns the limit is 42; variable
        // 25 gives position 17 and column 8.
        e.FOCUS_VAR = std::min(e.FOCUS_VAR, e.HSCROLL_RANGE + e.PAGE_COLUMNS - 1);
        e.HSCROLL_POS = e.FOCUS_VAR - e.PAGE_COLUMNS;
        refresh(e.HSCROLL_POS);
        ED_HSCROLL();
        e.EDIT_COL = e.FOCUS_COL = e.FOCUS_VAR - e.HSCROLL_POS;
    }
    // The name row does not scroll vertically. Its row can be 0, which the test below would take
    // for a cell above the view and turn into a wrong scroll position.
    if (e.EDIT_ON_NAMES != 0) return;
    if (e.EDIT_ROW < 1) {
        e.VSCROLL_POS = e.FOCUS_CASE - 1;
        refresh(e.VSCROLL_POS);
        ED_VSCROLL();
        e.EDIT_ROW = e.FOCUS_ROW = 1;
    } else if (e.EDIT_ROW > e.PAGE_ROWS) {
        e.FOCUS_CASE = std::min(e.FOCUS_CASE, e.VSCROLL_RANGE + e.PAGE_ROWS - 1);
        e.VSCROLL_POS = e.FOCUS_CASE - e.PAGE_ROWS;
        refresh(e.VSCROLL_POS);
        ED_VSCROLL();
        e.EDIT_ROW = e.FOCUS_ROW = e.FOCUS_CASE - e.VSCROLL_POS;
    }
}

int ED_MOVE()
{
    EditorVar& e = ed();
    // Until ED_STARTUP has measured the font the cell size may be 0, and measurePages divides by
    // it.
    if (e.EDITOR_OPEN == 0 || e.CELL_WIDTH <= 0) return KEEP_WINDOW_OPEN;
    // No repaint is needed: the region already covers the whole screen, so a new window size
    // changes only how much of it counts as a page.
    measurePages();
    setScrollRanges();
    refreshScrollBars();
    return KEEP_WINDOW_OPEN;
}

void showGrid() { gridRegion().update(); }

void focusGrid() { cellEditBox().focus(); }
