#include "editor/editor_select.h"

#include <algorithm>
#include <cstdio>

#include "editor/editor_commands.h"
#include "editor/editor_entry.h"
#include "editor/editor_grid.h"
#include "messages/messages.h"
#include "platform/window.h"
#include "state/global_state.h"

namespace {

// The outline with its edges moved onto the visible data area; `moved`
// says which edges were, so the header borders there can be restored.
struct Outline {
    int left, top, right, bottom;
    bool leftMoved, topMoved;
};

Outline visibleOutline()
{
    const EditorVar& e = EDITOR_VAR;
    Outline o{e.SEL_LEFT_X, e.SEL_TOP_Y, e.SEL_RIGHT_X, e.SEL_BOTTOM_Y, false, false};
    if (o.left < e.LABEL_WIDTH) {
        o.left = e.LABEL_WIDTH;
        o.leftMoved = true;
    }
    if (o.top < 2 * e.ROW_HEIGHT) {
        o.top = 2 * e.ROW_HEIGHT;
        o.topMoved = true;
    }
    return o;
}

bool outlineVisible()
{
    const EditorVar& e = EDITOR_VAR;
    return e.SEL_RIGHT_X > e.LABEL_WIDTH && e.SEL_BOTTOM_Y > 2 * e.ROW_HEIGHT;
}

void paintOutline(Rgb outer, Rgb inner)
{
    Graphics& g = gridRegion();
    const Outline o = visibleOutline();
    g.rectangle(o.left, o.top, o.right, o.bottom, outer);
    g.rectangle(o.left + 1, o.top + 1, o.right - 1, o.bottom - 1, inner);
    if (o.leftMoved) {
        g.line(o.left, o.top, o.left, o.bottom, GLOBAL_CON.BLACK);
        g.line(o.left + 1, o.top + 1, o.left + 1, o.bottom - 1, GLOBAL_CON.WHITE);
    }
    if (o.topMoved) {
        g.line(o.left, o.top, o.right, o.top, GLOBAL_CON.BLACK);
        g.line(o.left + 1, o.top + 1, o.right - 1, o.top + 1, GLOBAL_CON.WHITE);
    }
}

// Repaints the cells of the block that are on screen; the focus cell is
// never highlighted.
void paintBlock(bool highlighted)
{
    const EditorVar& e = EDITOR_VAR;
    const CellBlock b = commandBlock();
    const int v1 = std::max(b.firstVar, e.HSCROLL_POS + 1);
    const int v2 = std::min(b.lastVar, e.HSCROLL_POS + e.DRAWN_COLUMNS);
    const int c1 = std::max(b.firstCase, e.VSCROLL_POS + 1);
    const int c2 = std::min(b.lastCase, e.VSCROLL_POS + e.DRAWN_ROWS);
    for (int c = c1; c <= c2; ++c)
        for (int v = v1; v <= v2; ++v) {
            const bool focus = c == e.FOCUS_CASE && v == e.FOCUS_VAR;
            paintDataCell(c, v, highlighted && !focus ? 1 : 0);
        }
}

}  // namespace

void SETSELECTBOX()
{
    EditorVar& e = EDITOR_VAR;
    if (e.EDIT_ON_NAMES != 0) {
        GLOBAL_VAR.ERROR_NUMBER = 115;
        SHOERR(115);
        return;
    }
    if (e.KEEP_SELECTION != 1) {
        if (e.SELECTION_ON != 0)
            ERASESELECTBOX();
        else
            ERASEFOCUSBOX(e.FOCUS_X, e.FOCUS_Y);
        e.SEL_END_CASE = e.VSCROLL_POS + e.SEL_END_ROW;
        e.SEL_END_VAR = e.HSCROLL_POS + e.SEL_END_COL;
    }
    e.SELECTION_ON = 1;
    const int v1 = std::min(e.FOCUS_VAR, e.SEL_END_VAR), v2 = std::max(e.FOCUS_VAR, e.SEL_END_VAR);
    const int c1 = std::min(e.FOCUS_CASE, e.SEL_END_CASE), c2 = std::max(e.FOCUS_CASE, e.SEL_END_CASE);
    e.SEL_LEFT_X = e.LABEL_WIDTH + (v1 - e.HSCROLL_POS - 1) * e.CELL_WIDTH;
    e.SEL_RIGHT_X = e.LABEL_WIDTH + (v2 - e.HSCROLL_POS) * e.CELL_WIDTH;
    e.SEL_TOP_Y = 2 * e.ROW_HEIGHT + (c1 - e.VSCROLL_POS - 1) * e.ROW_HEIGHT;
    e.SEL_BOTTOM_Y = 2 * e.ROW_HEIGHT + (c2 - e.VSCROLL_POS) * e.ROW_HEIGHT;
    DRAWSELECTBOX();
    e.COPY_ENABLED = 1;
    refresh(e.COPY_ENABLED);
}

void DRAWSELECTBOX()
{
    // A Shift-click leaves the keyboard focus on the region it clicked: the
    // keys (Delete above all) must go on reaching the grid's edit box.
    cellEditBox().focus();
    if (!outlineVisible()) return;
    paintOutline(GLOBAL_CON.RED, GLOBAL_CON.RED);
    paintBlock(true);
    showGrid();
}

void ERASESELECTBOX()
{
    if (!outlineVisible()) return;
    paintOutline(GLOBAL_CON.SILVER, GLOBAL_CON.WHITE);
    paintBlock(false);
    showGrid();
}

void repaintBlock()
{
    paintBlock(EDITOR_VAR.SELECTION_ON != 0);
    showGrid();
}

CellBlock commandBlock()
{
    const EditorVar& e = EDITOR_VAR;
    return {std::min(e.FOCUS_VAR, e.SEL_END_VAR), std::max(e.FOCUS_VAR, e.SEL_END_VAR),
            std::min(e.FOCUS_CASE, e.SEL_END_CASE), std::max(e.FOCUS_CASE, e.SEL_END_CASE)};
}

void emptyClipboard()
{
    EditorVar& e = EDITOR_VAR;
    if (e.CLIPBOARD_FILE) std::rewind(e.CLIPBOARD_FILE);
    e.CLIP_COLS = 0;
    e.CLIP_ROWS = 0;
    e.CLIP_TYPES.clear();
    e.PASTE_ENABLED = 0;
    refresh(e.PASTE_ENABLED);
}

namespace {

// Scrolls horizontally (or vertically) to `position` as a move of the scroll
// bar does: the selection is kept and redrawn.
void scrollColumnsTo(int position)
{
    EDITOR_VAR.HSCROLL_POS = std::max(0, position);
    refresh(EDITOR_VAR.HSCROLL_POS);
    ED_HSCROLLBAR();
}

void scrollRowsTo(int position)
{
    EDITOR_VAR.VSCROLL_POS = std::max(0, position);
    refresh(EDITOR_VAR.VSCROLL_POS);
    ED_VSCROLLBAR();
}

// One direction of the grid: the selection's corner on it, in screen and
// dataset positions, the focus, the page and the scrolling.
struct Axis {
    int& corner;
    const int& end;
    const int& focus;
    const int& edit;
    const int& scroll;
    const int& page;
    void (*scrollTo)(int);
};

Axis columnAxis()
{
    EditorVar& e = EDITOR_VAR;
    return {e.SEL_END_COL, e.SEL_END_VAR, e.FOCUS_VAR, e.EDIT_COL, e.HSCROLL_POS, e.PAGE_COLUMNS, scrollColumnsTo};
}

Axis rowAxis()
{
    EditorVar& e = EDITOR_VAR;
    return {e.SEL_END_ROW, e.SEL_END_CASE, e.FOCUS_CASE, e.EDIT_ROW, e.VSCROLL_POS, e.PAGE_ROWS, scrollRowsTo};
}

// Moves the corner one step (+1 or -1) along one axis: first the moving
// corner is kept visible in the direction of movement (after the step it is
// the last, or the first, visible one), and the block across it.
void stepCorner(const Axis& along, const Axis& across, int step)
{
    if (step > 0 && (along.corner >= along.page || along.corner < 1))
        along.scrollTo(along.end - along.page + 1);
    else if (step < 0 && (along.corner <= 1 || along.corner > along.page))
        along.scrollTo(along.end - 2);
    along.corner = along.end - along.scroll;
    across.corner = across.end - across.scroll;
    if (across.corner < 1 || across.corner > across.page) {
        across.scrollTo(across.edit <= across.corner ? across.focus - 1 : across.end - 1);
        across.corner = across.end - across.scroll;
    }
    along.corner += step;
}

// Shift with an arrow key: the corner moves by (dCol, dRow), one of them 0,
// when the block can grow that way.
int extendSelection(int dCol, int dRow)
{
    EditorVar& e = EDITOR_VAR;
    const Dataset& d = GLOBAL_VAR.DATA;
    if (e.EDIT_ON_NAMES != 0) return KEEP_WINDOW_OPEN;
    const bool grows = dCol > 0   ? e.SEL_END_VAR < d.N_VARS
                       : dCol < 0 ? e.SEL_END_VAR > 1 && e.FOCUS_VAR <= d.N_VARS
                       : dRow > 0 ? e.SEL_END_CASE < d.N_CASES
                                  : e.SEL_END_CASE > 1 && e.FOCUS_CASE <= d.N_CASES;
    if (!grows) return KEEP_WINDOW_OPEN;
    ED_ENTERDATA();
    if (GLOBAL_VAR.ERROR_NUMBER != 0) return KEEP_WINDOW_OPEN;
    if (e.SELECTION_ON == 0) {
        e.SEL_END_ROW = e.EDIT_ROW;
        e.SEL_END_COL = e.EDIT_COL;
    }
    if (dCol != 0)
        stepCorner(columnAxis(), rowAxis(), dCol);
    else
        stepCorner(rowAxis(), columnAxis(), dRow);
    SETSELECTBOX();
    return KEEP_WINDOW_OPEN;
}

}  // namespace

int ED_SHIFTRIGHT() { return extendSelection(1, 0); }
int ED_SHIFTLEFT() { return extendSelection(-1, 0); }
int ED_SHIFTDOWN() { return extendSelection(0, 1); }
int ED_SHIFTUP() { return extendSelection(0, -1); }

namespace {
const char* const SELECT_HELP_TEXT =
    "To select data you want to copy, cut, paste, or delete do one of the following:\n\n"
    "  1. Drag the cursor (the cross) across a block of cells while\n"
    "     keeping the left mouse button depressed.\n\n"
    "  2. Press any of the Arrow keys while keeping the Shift key depressed.\n\n"
    "  3. To select a large block of cells, click on the first cell in the\n"
    "     block. Then hold the Shift Key down while clicking on the last cell\n"
    "     in the block. If the last cell is not visible, use the scroll bar(s)\n"
    "     to reveal it before performing the Shift-Click combination. \n\n"
    "  4. The currently focussed cell is selected by default, so no\n"
    "     action is required to select only the data in that cell.\n\n"
    "  5. To select an entire row or column of data move the mouse cursor\n"
    "     to a displayed row number or column letter and left-click. Drag the\n"
    "     resulting arrow cursor to adjacent rows or columns while holding the\n"
    "     left mouse button down if you wish to select more than one row or column.\n\n"
    "Moving the focus to a new cell will deselect any current selection.\n\n";
}  // namespace

int ED_SELECT()
{
    const double scale = 0.95 * GLOBAL_VAR.FONT_SCALE;
    Window w("Select Data Cells");
    w.noMaximise().background(Colour::LightGrey).textColour(Colour::Black).font("Arial", scale);
    w.styledText(SELECT_HELP_TEXT, FontSpec{"Arial", NORMAL_FONT_POINTS * scale, false, false}, Colour::Black);
    w.newline();
    w.button("OK", {}, Colour::Green, Default).centredRow();
    w.showModal();
    return KEEP_WINDOW_OPEN;
}
