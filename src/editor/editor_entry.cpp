/*
 * Turns keys, clicks and drags in the data grid into stored entries, focus moves and selections.
 * Movement follows one path: ED_ENTERDATA commits the text in the edit box, the caller writes the
 * wanted cell to FOCUS_COL and FOCUS_ROW, and SETFOCUSBOX settles on it. Screen positions and data
 * positions differ by the scroll offsets, so the same cell is held both as EDIT_COL/EDIT_ROW and
 * as FOCUS_VAR/FOCUS_CASE. ERROR_NUMBER carries a refusal back: a caller that finds it non-zero
 * after a commit must leave the focus alone. A press records in DRAG_SHAPE which kind of drag it
 * began, and later mouse events and timer ticks go on from there.
 */
#include "editor/editor_entry.h"

#include <algorithm>
#include <string>

#include "data/dataset_store.h"
#include "data/value_text.h"
#include "editor/editor_commands.h"
#include "editor/editor_grid.h"
#include "editor/editor_select.h"
#include "editor/journal.h"
#include "files/input_load.h"
#include "messages/messages.h"
#include "platform/window.h"
#include "state/global_state.h"

namespace {

EditorVar& ed() { return EDITOR_VAR; }
Dataset& data() { return GLOBAL_VAR.DATA; }

// Virtual-key codes of the keys the edit box's callback tells apart.
constexpr int KEY_LEFT = 37;
constexpr int KEY_RIGHT = 39;
constexpr int KEY_DELETE = 46;
constexpr int KEY_F1 = 112;
constexpr int KEY_LAST_FUNCTION = 127;
constexpr std::size_t ENTRY_LIMIT = 50;

// Reads the edit box into EDIT_TEXT and its information block.
void syncEditText()
{
    EditorVar& e = ed();
    const EditBox& box = cellEditBox();
    const std::string text = box.text();
    e.EDIT_TEXT.blank();
    // At most 99 bytes are copied, leaving room for the closing code 0, while EDIT_INFO[5] keeps
    // the full length. A reader that uses that length on EDIT_TEXT has to limit it to 99 again, as
    // ED_ENTERDATA does.
    const std::size_t n = std::min(text.size(), std::size_t(99));
    for (std::size_t i = 0; i < n; ++i) e.EDIT_TEXT[i] = text[i];
    e.EDIT_TEXT[n] = '\0';
    // The caret where the last key found it: the arrow keys commit when they
    // meet the end of the text, not when they reach it.
    e.EDIT_INFO[1] = box.caretBeforeKey();
    e.EDIT_INFO[5] = int(text.size());
    e.EDIT_INFO[10] = box.lastVirtualKey();
}

// The screen column and row under the pointer.
int columnUnderPointer()
{
    // Takes the first column whose right edge reaches the pointer. With LABEL_WIDTH 50, CELL_WIDTH
    // 100 and MOUSE_X 230, column 1 ends at 150 and column 2 at 250, so the result is 2. A pointer
    // over the labels gives 1, and one beyond the last column gives DRAWN_COLUMNS.
    const EditorVar& e = ed();
    for (int c = 1; c <= e.DRAWN_COLUMNS; ++c)
        if (e.LABEL_WIDTH + c * e.CELL_WIDTH >= e.MOUSE_X) return c;
    return e.DRAWN_COLUMNS;
}

// The first data row starts below two header rows, the column letters and the names. With
// ROW_HEIGHT 20 and MOUSE_Y 75, row 1 ends at 60 and row 2 at 80, so the result is 2. A pointer in
// the header gives 1.
int rowUnderPointer()
{
    const EditorVar& e = ed();
    for (int r = 1; r <= e.DRAWN_ROWS; ++r)
        if (2 * e.ROW_HEIGHT + r * e.ROW_HEIGHT >= e.MOUSE_Y) return r;
    return e.DRAWN_ROWS;
}

// The name row counts as part of the Cells zone here; ED_CLICKEDCELL separates it by MOUSE_Y. The
// value stored in CURSOR_SHAPE is also what ED_MOUSEINFO uses to pick the click handler, and it
// indexes the shapes table, so the order of that table must follow the GridZone values.
void setCursorByZone()
{
    EditorVar& e = ed();
    const int x = e.MOUSE_X, y = e.MOUSE_Y;
    if (x > e.LABEL_WIDTH && y > e.ROW_HEIGHT)
        e.CURSOR_SHAPE = GridZone::Cells;
    else if (y <= e.ROW_HEIGHT && x > e.LABEL_WIDTH)
        e.CURSOR_SHAPE = GridZone::ColumnLetters;
    else if (y > 2 * e.ROW_HEIGHT && x <= e.LABEL_WIDTH)
        e.CURSOR_SHAPE = GridZone::RowNumbers;
    else
        e.CURSOR_SHAPE = GridZone::Corner;
    static const CursorShape shapes[] = {CursorShape::Cross, CursorShape::Cross, CursorShape::DownArrow,
                                         CursorShape::RightArrow, CursorShape::Cross};
    setCursorShape(e.GRID_HANDLE, shapes[e.CURSOR_SHAPE]);
}

// Commits the pending entry; false when it was rejected.
bool committed()
{
    // An empty box also counts as committed, because ED_ENTERDATA then returns with ERROR_NUMBER
    // at 0. A second call straight after a successful one therefore does nothing.
    ED_ENTERDATA();
    return GLOBAL_VAR.ERROR_NUMBER == 0;
}

// A navigation key: commit, then settle on the requested focus.
int moveFocus(int col, int row)
{
    // On a refusal ED_CHECKERROR has already put the focus back on the entry's cell, so the
    // requested position must not be written over it.
    if (!committed()) return KEEP_WINDOW_OPEN;
    EditorVar& e = ed();
    e.FOCUS_COL = col;
    e.FOCUS_ROW = row;
    SETFOCUSBOX();
    return KEEP_WINDOW_OPEN;
}

// Screen row of a case, counted from 1 at the top of the visible cells. It may be zero or negative
// for a case scrolled out of view: with VSCROLL_POS 10, case 1 is row -9.
int caseRow(int k) { return k - ed().VSCROLL_POS; }
int varCol(int v) { return v - ed().HSCROLL_POS; }

// Writes a blank through the caller's operation, so that the cells added when the table grows are
// undone together with the entry that caused it.
void storeBlank(JournalOperation& op, int c, int v)
{
    op.record(c, v, [&] { PUTVIRTUAL(" ", c, v); });
    paintDataCell(c, v, 0);
}

// One step of a drag over cells, columns (wholeColumns) or rows (wholeRows):
// the automatic scroll when the pointer is beyond the visible cells, else
// the corner under the pointer. Returns true when it scrolled.
bool dragStep(bool horizontal, bool vertical, bool wholeColumns, bool wholeRows, bool scrollOnly)
{
    EditorVar& e = ed();
    const Dataset& d = data();
    bool scrolled = false;
    // A column drag must keep reaching down to the last case and a row drag across to the last
    // variable. The far end is a screen position, so it is recomputed from the scroll offset: 100
    // cases with VSCROLL_POS 30 give row 70, which is case 100.
    auto wholeBlock = [&] {
        if (wholeColumns) e.SEL_END_ROW = d.N_CASES - e.VSCROLL_POS;
        if (wholeRows) e.SEL_END_COL = d.N_VARS - e.HSCROLL_POS;
    };
    if (horizontal) {
        // Each call scrolls by one column at most. The test on SEL_END_VAR stops the scroll once
        // the selection has reached the last variable, even with the pointer still outside.
        if (e.MOUSE_X >= e.LABEL_WIDTH + e.PAGE_COLUMNS * e.CELL_WIDTH && e.SEL_END_VAR < d.N_VARS) {
            ++e.HSCROLL_POS;
            refresh(e.HSCROLL_POS);
            ED_HSCROLLBAR();
            e.SEL_END_COL = e.PAGE_COLUMNS;
            wholeBlock();
            SETSELECTBOX();
            scrolled = true;
        } else if (e.MOUSE_X <= e.LABEL_WIDTH && e.HSCROLL_POS >= 1 && e.SEL_END_VAR > 1) {
            --e.HSCROLL_POS;
            refresh(e.HSCROLL_POS);
            ED_HSCROLLBAR();
            e.SEL_END_COL = 1;
            wholeBlock();
            SETSELECTBOX();
            // The last branch below is skipped for timer ticks, which only scroll. For mouse
            // events it acts only when the pointer has entered another column that holds a
            // variable, so movement within one cell does not redraw the selection.
            scrolled = true;
        } else if (!scrollOnly) {
            const int c = columnUnderPointer();
            const int v = e.HSCROLL_POS + c;
            if (c != e.SEL_END_COL && v >= 1 && v <= d.N_VARS) {
                e.SEL_END_COL = c;
                wholeBlock();
                SETSELECTBOX();
            }
        }
    }
    if (vertical) {
        // The vertical part mirrors the horizontal one and is tested separately, so a pointer
        // beyond a corner of the cells scrolls both ways in one step.
        if (e.MOUSE_Y >= 2 * e.ROW_HEIGHT + e.PAGE_ROWS * e.ROW_HEIGHT && e.SEL_END_CASE < d.N_CASES) {
            ++e.VSCROLL_POS;
            refresh(e.VSCROLL_POS);
            ED_VSCROLLBAR();
            e.SEL_END_ROW = e.PAGE_ROWS;
            wholeBlock();
            SETSELECTBOX();
            scrolled = true;
        } else if (e.MOUSE_Y <= 2 * e.ROW_HEIGHT && e.VSCROLL_POS >= 1 && e.SEL_END_CASE > 1) {
            --e.VSCROLL_POS;
            refresh(e.VSCROLL_POS);
            ED_VSCROLLBAR();
            e.SEL_END_ROW = 1;
            wholeBlock();
            SETSELECTBOX();
            scrolled = true;
        } else if (!scrollOnly) {
            const int r = rowUnderPointer();
            const int k = e.VSCROLL_POS + r;
            if (r != e.SEL_END_ROW && k >= 1 && k <= d.N_CASES) {
                e.SEL_END_ROW = r;
                wholeBlock();
                SETSELECTBOX();
            }
        }
    }
    return scrolled;
}

// A drag step of the handler that the press started.
void dragBy(int shape, bool scrollOnly)
{
    switch (shape) {
    case GridZone::Cells: dragStep(true, true, false, false, scrollOnly); break;
    case GridZone::ColumnLetters: dragStep(true, false, true, false, scrollOnly); break;
    case GridZone::RowNumbers: dragStep(false, true, false, true, scrollOnly); break;
    default: break;
    }
}

// A selection is anchored at the focus cell, so that cell must lie inside the existing data. The
// name row and the empty cells beyond the last case or variable cannot be an anchor.
bool selectionMayStart()
{
    const EditorVar& e = ed();
    const Dataset& d = data();
    return d.N_CASES > 0 && e.EDIT_ON_NAMES == 0 && e.FOCUS_CASE <= d.N_CASES && e.FOCUS_VAR <= d.N_VARS &&
           e.FOCUS_CASE >= 1 && e.FOCUS_VAR >= 1;
}

}  // namespace

// The box has to be emptied along with EDIT_TEXT, because syncEditText copies the box back and
// would otherwise revive the old entry.
void clearEditText()
{
    EditorVar& e = ed();
    e.EDIT_TEXT.blank();
    e.EDIT_TEXT[0] = '\0';
    EditBox& box = cellEditBox();
    box.setText("");
    box.hideBox();
}

bool editTextEmpty()
{
    syncEditText();
    return ed().EDIT_TEXT[0] == '\0';
}

namespace {

// The box holds at most ENTRY_LIMIT characters however the text came: a
// 51st character typed is taken back, a longer text pasted (by a key, the
// context menu, the X selection or a drop) is cut to its first
// ENTRY_LIMIT characters with warning 103, as a longer entry is cut.
void limitEntry(bool typedKey)
{
    EditBox& box = cellEditBox();
    // Characters, not bytes: one typed beyond ASCII adds up to 4 bytes.
    const std::string text = box.text();
    const std::size_t chars = characterCount(text);
    if (chars <= ENTRY_LIMIT) return;
    // Growth of more than 4 bytes cannot be a single typed character, so it is handled as a paste
    // even when the total is 51. Fifty ASCII characters plus one two-byte letter make 51
    // characters and a growth of 2, and are undone.
    if (typedKey && chars == ENTRY_LIMIT + 1 && box.length() - box.lengthBeforeKey() <= 4) {
        box.undo();
    } else {
        box.setText(text.substr(0, characterPrefix(text, ENTRY_LIMIT)));
        box.setCaret(int(ENTRY_LIMIT));
        SHOWRN(103);
    }
    // EDIT_TEXT and EDIT_INFO still describe the text before the cut, so they are read again.
    syncEditText();
}

}  // namespace

void ED_EDBOX_CHANGED()
{
    // A key's change is judged after the key (ED_EDBOX_CB).
    if (!cellEditBox().changedByKey()) limitEntry(false);
}

void ED_EDBOX_CB()
{
    EditorVar& e = ed();
    GlobalVar& g = GLOBAL_VAR;
    g.ERROR_NUMBER = 0;
    syncEditText();
    const int key = e.EDIT_INFO[10];
    // Keys with codes below 32 and the function keys neither start an entry nor move the focus
    // here.
    if (key < 32 || (key >= KEY_F1 && key <= KEY_LAST_FUNCTION)) return;
    const int length = e.EDIT_INFO[5];
    const int caret = e.EDIT_INFO[1];
    // The box was empty when the key came: the first key of an entry.
    const bool first = cellEditBox().lengthBeforeKey() <= 0;
    const Dataset& d = data();
    // Before the first key of an entry takes effect, a focus cell that was scrolled out of view is
    // brought back. To the left it becomes column 1; to the right it becomes the last whole
    // column: FOCUS_VAR 12 with PAGE_COLUMNS 8 gives HSCROLL_POS 4, and 12 - 4 = 8. Rows follow
    // the same rule.
    if (first) {
        if (e.EDIT_COL <= 0 && d.N_VARS > 0) {
            e.HSCROLL_POS = e.FOCUS_VAR - 1;
            refresh(e.HSCROLL_POS);
            ED_HSCROLLBAR();
        } else if (e.EDIT_COL > e.PAGE_COLUMNS) {
            e.HSCROLL_POS = e.FOCUS_VAR - e.PAGE_COLUMNS;
            refresh(e.HSCROLL_POS);
            ED_HSCROLLBAR();
        }
        if (e.EDIT_ROW <= 0 && d.N_CASES > 0) {
            e.VSCROLL_POS = e.FOCUS_CASE - 1;
            refresh(e.VSCROLL_POS);
            ED_VSCROLLBAR();
        } else if (e.EDIT_ROW > e.PAGE_ROWS) {
            e.VSCROLL_POS = e.FOCUS_CASE - e.PAGE_ROWS;
            refresh(e.VSCROLL_POS);
            ED_VSCROLLBAR();
        }
    }
    // Delete in an empty box clears the selected cells; in typed text it
    // deletes a character.
    if (key == KEY_DELETE && caret == 0 && first) {
        // The length before the key decides this case. Deleting the only character of an entry
        // also leaves an empty box with the caret at 0, and must not clear cells.
        ED_DELETESELECTION();
        return;
    }
    if (key == KEY_RIGHT && length <= caret) {
        // The commit inside moveFocus then finds an empty box and passes.
        if (committed()) moveFocus(e.EDIT_COL + 1, e.EDIT_ROW);
        return;
    }
    if (key == KEY_LEFT && caret == 0) {
        if (!committed()) return;
        e.FOCUS_COL = e.EDIT_COL - 1;
        e.FOCUS_ROW = e.EDIT_ROW;
        // Column 0 is a valid request while the grid is scrolled: with HSCROLL_POS 3 it means
        // variable 3, just left of the view. Only with no scroll is there nothing to the left, and
        // the focus stays in column 1.
        if (e.HSCROLL_POS <= 0 && e.FOCUS_COL < 1) e.FOCUS_COL = 1;
        SETFOCUSBOX();
        return;
    }
    // Any other key belongs to the text being typed, so the box is shown and the length is judged
    // now that the key has taken effect.
    cellEditBox().showBox();
    limitEntry(true);
}

// Left-adjusts the text for the caller, then checks it as a name or as a value of the focus
// variable, depending on where the entry was made. ED_ENTERDATA tests ERROR_NUMBER after this
// call, so the number has to survive the error message.
void ED_CHECKERROR(std::string& text)
{
    EditorVar& e = ed();
    GlobalVar& g = GLOBAL_VAR;
    g.ERROR_NUMBER = 0;
    Text129 adjusted(text);
    adjusted.leftAdjust();
    text = adjusted.str().substr(0, text.size());
    if (e.EDIT_ON_NAMES != 0)
        CHECKNAME(text, EDITOR_VAR.FOCUS_VAR);
    else
        CHECKDATA(text, EDITOR_VAR.FOCUS_VAR);
    if (g.ERROR_NUMBER != 0) {
        // The settled cell is requested again, so the focus returns to the refused entry. The box
        // is not cleared, and the user can correct the text.
        e.FOCUS_ROW = e.EDIT_ROW;
        e.FOCUS_COL = e.EDIT_COL;
        e.FOCUS_ON_NAMES = e.EDIT_ON_NAMES;
        SHOERR(g.ERROR_NUMBER);
        cellEditBox().focus();
        SETFOCUSBOX();
    }
}

void ED_ENTERDATA()
{
    EditorVar& e = ed();
    GlobalVar& g = GLOBAL_VAR;
    Dataset& d = data();
    g.ERROR_NUMBER = 0;
    g.WARNING_NUMBER = 0;
    syncEditText();
    // Case 0 is allowed because an entry on the name row has no case. A focus outside the table's
    // limits discards the text, and the call then ends like one with nothing to store.
    if (e.FOCUS_VAR < 1 || e.FOCUS_VAR > d.MAX_VARS || e.FOCUS_CASE < 0 || e.FOCUS_CASE > d.MAX_CASES)
        clearEditText();
    if (e.EDIT_TEXT[0] == '\0') return;

    // The first ENTRY_LIMIT characters, blank-padded to at least as many bytes.
    const std::string_view typed(e.EDIT_TEXT.data(), std::min<std::size_t>(std::size_t(e.EDIT_INFO[5]), 99));
    std::string text(typed.substr(0, characterPrefix(typed, ENTRY_LIMIT)));
    // A short entry such as 12.5 is passed on as its 4 characters and 46 blanks.
    if (text.size() < ENTRY_LIMIT) text.resize(ENTRY_LIMIT, ' ');
    ED_CHECKERROR(text);
    // A refusal must leave before the operation begins and before the table grows, so that neither
    // the data nor the journal is touched.
    if (g.ERROR_NUMBER != 0) return;
    // What the check cut is said after the store; the journal's own
    // messages must not take its place.
    const int warning = g.WARNING_NUMBER;

    JournalOperation op;
    op.begin();
    // New cases are filled for the existing variables first, and new variables are filled for all
    // cases afterwards, so each added cell is blanked once. An entry at case 13, variable 5 of a
    // table with 10 cases and 3 variables blanks cases 11 to 13 of variables 1 to 3, then cases 1
    // to 13 of variables 4 and 5.
    if (e.EDIT_ON_NAMES == 0 && e.FOCUS_CASE > d.N_CASES) {
        const int oldCases = d.N_CASES;
        d.N_CASES = e.FOCUS_CASE;
        setScrollRanges();
        refresh(e.VSCROLL_RANGE);
        for (int c = oldCases + 1; c <= e.FOCUS_CASE; ++c)
            for (int v = 1; v <= d.N_VARS; ++v) storeBlank(op, c, v);
    }
    // A name typed beyond the last variable also grows the table, without adding cases. The
    // variables in between get generic names.
    if (e.FOCUS_VAR > d.N_VARS) {
        const int oldVars = d.N_VARS;
        d.N_VARS = e.FOCUS_VAR;
        setScrollRanges();
        refresh(e.HSCROLL_RANGE);
        for (int v = oldVars + 1; v <= e.FOCUS_VAR; ++v) {
            op.record(0, v, [&] { d.VAR_NAME[v] = genericName(v).c_str(); });
            paintNameCell(varCol(v));
            for (int c = 1; c <= d.N_CASES; ++c) storeBlank(op, c, v);
        }
    }
    if (e.EDIT_ON_NAMES == 0) {
        op.record(e.FOCUS_CASE, e.FOCUS_VAR, [&] { PUTVIRTUAL(text, e.FOCUS_CASE, e.FOCUS_VAR); });
        // The focus cell may lie outside the drawn part of the grid; then it is stored without
        // being painted.
        if (e.EDIT_ROW >= 1 && e.EDIT_ROW <= e.DRAWN_ROWS && e.EDIT_COL >= 1 && e.EDIT_COL <= e.DRAWN_COLUMNS)
            paintDataCell(e.FOCUS_CASE, e.FOCUS_VAR, 0);
    } else {
        // Names are journalled under case 0. The Name12 has to be built from the entry before it
        // is assigned to the variable.
        op.record(0, e.FOCUS_VAR, [&] {
            Name12 name(text);
            name.leftAdjust();
            d.VAR_NAME[e.FOCUS_VAR] = name;
        });
        if (e.EDIT_COL >= 1 && e.EDIT_COL <= e.DRAWN_COLUMNS) paintNameCell(e.EDIT_COL);
    }
    // SAVEQUERY asks about saving only while this flag is 1.
    e.DATA_CHANGED = 1;
    // The typed text is dropped only once it has been stored.
    clearEditText();
    if (warning != 0) SHOWRN(warning);
    op.commit();
    showGrid();
}

int ED_ESC()
{
    // Drops the typed text without checking it; the focus cell and its stored value stay as they
    // are.
    clearEditText();
    GLOBAL_VAR.ERROR_NUMBER = 0;
    return KEEP_WINDOW_OPEN;
}

// Moves one column to the right. On the name row it stays on that row, since moveFocus does not
// change FOCUS_ON_NAMES.
int ED_ENTERKEY() { return moveFocus(ed().EDIT_COL + 1, ed().EDIT_ROW); }

int ED_DOWN()
{
    EditorVar& e = ed();
    if (e.EDIT_ON_NAMES != 0) {
        // The name is committed before the focus leaves the name row, so a refused name keeps the
        // focus there. The second commit in moveFocus finds an empty box.
        if (!committed()) return KEEP_WINDOW_OPEN;
        e.FOCUS_ON_NAMES = 0;
        return moveFocus(e.EDIT_COL, caseRow(1));
    }
    return moveFocus(e.EDIT_COL, e.EDIT_ROW + 1);
}

int ED_UP()
{
    EditorVar& e = ed();
    if (e.EDIT_ON_NAMES != 0) return KEEP_WINDOW_OPEN;
    // Only from case 1 at the top of an unscrolled grid does Up lead to the name row.
    if (e.VSCROLL_POS == 0 && e.EDIT_ROW == 1) {
        if (!committed()) return KEEP_WINDOW_OPEN;
        e.FOCUS_ON_NAMES = 1;
        return moveFocus(e.EDIT_COL, 0);
    }
    // Row 0 or less is a case above the view, so the limit is the row of case 1 and not row 1.
    // With VSCROLL_POS 5, Up from row 1 asks for row 0, which is case 5.
    return moveFocus(e.EDIT_COL, std::max(e.EDIT_ROW - 1, caseRow(1)));
}

// The page keys and ctrl+Up/Down do nothing more on the name row, but a
// name typed there is committed as every other key commits it.
namespace {
int commitOnNames() { return moveFocus(ed().EDIT_COL, ed().EDIT_ROW); }
}  // namespace

int ED_CTRLDOWN()
{
    EditorVar& e = ed();
    if (e.EDIT_ON_NAMES != 0) return commitOnNames();
    // An empty table has no last case, so the focus goes to case 1.
    return moveFocus(e.EDIT_COL, caseRow(std::max(1, data().N_CASES)));
}

int ED_CTRLUP()
{
    EditorVar& e = ed();
    if (e.EDIT_ON_NAMES != 0) return commitOnNames();
    return moveFocus(e.EDIT_COL, caseRow(1));
}

int ED_HOME() { return moveFocus(varCol(1), ed().EDIT_ROW); }

int ED_CTRLHOME()
{
    EditorVar& e = ed();
    // On the name row only the column changes; elsewhere the focus also goes to case 1.
    return moveFocus(varCol(1), e.EDIT_ON_NAMES != 0 ? e.EDIT_ROW : caseRow(1));
}

int ED_END()
{
    const int n = data().N_VARS;
    return moveFocus(n == 0 ? 1 : varCol(n), ed().EDIT_ROW);
}

int ED_CTRLEND()
{
    EditorVar& e = ed();
    const Dataset& d = data();
    if (d.N_VARS == 0) return moveFocus(1, 1);
    // Without cases, or on the name row, there is no last case to go to, and row 1 is requested.
    const int row = (e.EDIT_ON_NAMES == 0 && d.N_CASES > 0) ? caseRow(d.N_CASES) : 1;
    return moveFocus(varCol(d.N_VARS), row);
}

namespace {
int pageBy(int rows)
{
    EditorVar& e = ed();
    if (e.EDIT_ON_NAMES != 0) return commitOnNames();
    if (!committed()) return KEEP_WINDOW_OPEN;
    // Keeps the offset between 0 and VSCROLL_RANGE - 1. From 90 with 20 rows and a range of 100,
    // the minimum of 110 and 99 gives 99; from 10 upwards, -10 becomes 0. The outer maximum also
    // covers a range of 0, where the upper limit would be -1.
    e.VSCROLL_POS = std::max(0, std::min(e.VSCROLL_POS + rows, e.VSCROLL_RANGE - 1));
    refresh(e.VSCROLL_POS);
    ED_VSCROLL();
    e.FOCUS_ROW = e.EDIT_ROW;
    e.FOCUS_COL = e.EDIT_COL;
    SETFOCUSBOX();
    return KEEP_WINDOW_OPEN;
}
}  // namespace

int ED_PGDN() { return pageBy(ed().PAGE_ROWS); }
int ED_PGUP() { return pageBy(-ed().PAGE_ROWS); }

void ED_FOCUS()
{
    EditorVar& e = ed();
    GlobalVar& g = GLOBAL_VAR;
    const WindowHandle w = focusWindow();
    g.FOCUS_WINDOW = w;
    // Focus on another window is only noted. When the editor window itself has it, the grid is
    // recorded in its place, and the pointer's position is read afresh so that the cursor shape
    // fits without waiting for a mouse event.
    if (e.EDITOR_OPEN == 0 || w != e.EDITOR_HANDLE) return;
    g.FOCUS_WINDOW = e.GRID_HANDLE;
    const auto [sx, sy] = cursorPosition();
    const auto [x, y] = toClient(e.GRID_HANDLE, sx, sy);
    e.MOUSE_X = x;
    e.MOUSE_Y = y;
    setCursorByZone();
}

int ED_MOUSEINFO(const MouseEvent& m)
{
    EditorVar& e = ed();
    const int previous = e.MOUSE_FLAGS;
    e.MOUSE_X = m.x;
    e.MOUSE_Y = m.y;
    e.MOUSE_FLAGS = 0;
    // A release, or an event without the left button, leaves the flags at 0. Control outranks
    // shift when both are held, and a control click ends below without selecting.
    if (m.left && m.action != MouseAction::Release)
        e.MOUSE_FLAGS = m.control ? MouseFlags::LeftControl : (m.shift ? MouseFlags::LeftShift : MouseFlags::Left);
    setCursorByZone();
    if (e.MOUSE_FLAGS != MouseFlags::Left && e.MOUSE_FLAGS != MouseFlags::LeftShift) {
        releaseMouse();
        ed().DRAG_SHAPE = 0;
        return KEEP_WINDOW_OPEN;
    }
    // The typed entry belongs to the old focus cell, so it is stored before a handler moves the
    // focus. A refused entry cancels the click.
    if (!committed()) return KEEP_WINDOW_OPEN;
    // A drag goes on with the handler its press started.
    const int shape = (previous == 1 && ed().DRAG_SHAPE != 0) ? ed().DRAG_SHAPE : e.CURSOR_SHAPE;
    switch (shape) {
    case GridZone::Cells: ED_CLICKEDCELL(previous); break;
    case GridZone::ColumnLetters: ED_CLICKEDCOL(previous); break;
    case GridZone::RowNumbers: ED_CLICKEDROW(previous); break;
    default: ED_CLICKEDALL(previous); break;
    }
    // Only a plain left press starts a drag. The shape is kept so that a drag begun on the column
    // letters goes on selecting whole columns when the pointer passes over the cells.
    if (previous <= 0) ed().DRAG_SHAPE = e.MOUSE_FLAGS == MouseFlags::Left ? shape : 0;
    return KEEP_WINDOW_OPEN;
}

int ED_DRAGTICK()
{
    // The capture brings the release here wherever it happens, so the flags
    // of the last event say whether the button is still down.
    if (ed().DRAG_SHAPE == 0 || ed().MOUSE_FLAGS != MouseFlags::Left) return KEEP_WINDOW_OPEN;
    // A pointer held still sends no mouse events, so the timer keeps the scroll going, one column
    // or row per tick.
    dragBy(ed().DRAG_SHAPE, true);
    return KEEP_WINDOW_OPEN;
}

// A press moves the focus and drops the selection, a continued press drags, and a shift click
// extends the selection from the focus cell to the pointer.
void ED_CLICKEDCELL(int previous)
{
    EditorVar& e = ed();
    if (previous <= 0 && e.MOUSE_FLAGS == MouseFlags::Left) {
        if (e.MOUSE_Y < 2 * e.ROW_HEIGHT) {
            e.FOCUS_ON_NAMES = 1;
        } else {
            e.FOCUS_ON_NAMES = 0;
            e.FOCUS_ROW = rowUnderPointer();
        }
        e.FOCUS_COL = columnUnderPointer();
        SETFOCUSBOX();
        // Set after SETFOCUSBOX, when the settled position is known. The selection's end starts on
        // the focus cell, and dragStep compares SEL_END_CASE and SEL_END_VAR with the table's size
        // to decide whether it may scroll.
        e.SEL_END_ROW = e.EDIT_ROW;
        e.SEL_END_COL = e.EDIT_COL;
        e.SEL_END_CASE = e.FOCUS_CASE;
        e.SEL_END_VAR = e.FOCUS_VAR;
        e.SELECTION_ON = 0;
        return;
    }
    if (!selectionMayStart()) return;
    if (previous == 1 && e.MOUSE_FLAGS == MouseFlags::Left) {
        // With the mouse captured, the grid still receives moves and the release outside its
        // borders, which the automatic scroll depends on.
        captureMouse(e.GRID_HANDLE);
        dragBy(GridZone::Cells, false);
    } else if (e.MOUSE_FLAGS == MouseFlags::LeftShift) {
        if (e.MOUSE_Y <= 2 * e.ROW_HEIGHT) {
            GLOBAL_VAR.ERROR_NUMBER = 104;
            SHOERR(104);
            return;
        }
        const Dataset& d = data();
        // A click beyond the data selects up to its edge: with 25 cases, VSCROLL_POS 10 and the
        // pointer on row 20, the end is row 15, which is case 25.
        e.SEL_END_ROW = std::min(rowUnderPointer(), d.N_CASES - e.VSCROLL_POS);
        e.SEL_END_COL = std::min(columnUnderPointer(), d.N_VARS - e.HSCROLL_POS);
        SETSELECTBOX();
    }
}

// The focus goes to case 1 of the column and the selection's end to its last case, which makes the
// whole column the selection. A later drag moves only the end column, and only while a selection
// is on.
void ED_CLICKEDCOL(int previous)
{
    EditorVar& e = ed();
    const Dataset& d = data();
    if (previous <= 0 && e.MOUSE_FLAGS == MouseFlags::Left) {
        e.FOCUS_COL = columnUnderPointer();
        if (e.HSCROLL_POS + e.FOCUS_COL > d.N_VARS) return;
        e.FOCUS_ROW = caseRow(1);
        e.FOCUS_ON_NAMES = 0;
        SETFOCUSBOX();
        if (d.N_CASES > 0) {
            e.SEL_END_COL = e.EDIT_COL;
            e.SEL_END_ROW = d.N_CASES - e.VSCROLL_POS;
            SETSELECTBOX();
        }
        return;
    }
    if (previous == 1 && e.MOUSE_FLAGS == MouseFlags::Left && d.N_CASES > 0 && e.SELECTION_ON != 0) {
        captureMouse(e.GRID_HANDLE);
        dragBy(GridZone::ColumnLetters, false);
    }
}

// The same scheme as ED_CLICKEDCOL turned round: the focus is on variable 1 and the selection's
// end on the last variable, while a drag moves the end row.
void ED_CLICKEDROW(int previous)
{
    EditorVar& e = ed();
    const Dataset& d = data();
    if (previous <= 0 && e.MOUSE_FLAGS == MouseFlags::Left) {
        e.FOCUS_ROW = rowUnderPointer();
        if (e.VSCROLL_POS + e.FOCUS_ROW > d.N_CASES) return;
        e.FOCUS_COL = varCol(1);
        e.FOCUS_ON_NAMES = 0;
        SETFOCUSBOX();
        if (d.N_CASES > 0) {
            e.SEL_END_ROW = e.EDIT_ROW;
            e.SEL_END_COL = d.N_VARS - e.HSCROLL_POS;
            SETSELECTBOX();
        }
        return;
    }
    if (previous == 1 && e.MOUSE_FLAGS == MouseFlags::Left && d.N_CASES > 0 && e.SELECTION_ON != 0) {
        captureMouse(e.GRID_HANDLE);
        dragBy(GridZone::RowNumbers, false);
    }
}

void ED_CLICKEDALL(int previous)
{
    EditorVar& e = ed();
    const Dataset& d = data();
    // Acts only on the press itself, so holding the button in the corner does not select
    // everything again with each move.
    if (d.N_CASES <= 0 || e.MOUSE_FLAGS != MouseFlags::Left || previous != 0) return;
    e.FOCUS_ON_NAMES = 0;
    e.FOCUS_ROW = caseRow(1);
    e.FOCUS_COL = varCol(1);
    SETFOCUSBOX();
    e.SEL_END_COL = d.N_VARS - e.HSCROLL_POS;
    e.SEL_END_ROW = d.N_CASES - e.VSCROLL_POS;
    SETSELECTBOX();
}

// Settles the typed entry first and offers to save afterwards, so that the entry is part of what
// is saved. Either step can keep the window open.
int ED_EXITCHECK()
{
    EditorVar& e = ed();
    GLOBAL_VAR.ERROR_NUMBER = 0;
    e.FOCUS_ROW = e.EDIT_ROW;
    e.FOCUS_COL = e.EDIT_COL;
    e.FOCUS_ON_NAMES = e.EDIT_ON_NAMES;
    SETFOCUSBOX();
    ENTERQUERY();
    if (GLOBAL_VAR.ERROR_NUMBER != 0) return KEEP_WINDOW_OPEN;
    int answer = 0;
    SAVEQUERY(answer);
    if (answer == 3) {
        e.EDITOR_CONTROL = -1;
        refresh(e.EDITOR_CONTROL);
        return KEEP_WINDOW_OPEN;
    }
    CLOSEWAIT();
    // The window's place and size are read while it still exists.
    const Rect r = outerRect(e.EDITOR_HANDLE);
    e.EDITOR_X = r.left;
    e.EDITOR_Y = r.top;
    e.EDITOR_WIDTH = r.right - r.left;
    e.EDITOR_HEIGHT = r.bottom - r.top;
    setFocusMonitor([] { GLOBAL_VAR.FOCUS_WINDOW = focusWindow(); });
    closeFindReplace();
    // Cleared only after both questions, since ENTERQUERY and SAVEQUERY do nothing once the editor
    // counts as closed.
    e.EDITOR_OPEN = 0;
    return 0;
}

void ENTERQUERY()
{
    EditorVar& e = ed();
    if (e.EDITOR_OPEN == 0) return;
    bringToTop(e.EDITOR_HANDLE);
    GLOBAL_VAR.ERROR_NUMBER = 0;
    if (editTextEmpty()) {
        cellEditBox().hideBox();
        return;
    }
    // Answer 1 enters the text, which may still be refused and then leaves ERROR_NUMBER set. With
    // another answer the text is discarded and the caller goes on.
    if (SHOMSG(104, 0, 2) == 1) {
        ED_ENTERDATA();
    } else {
        clearEditText();
    }
}

void SAVEQUERY(int& answer)
{
    EditorVar& e = ed();
    if (e.EDITOR_OPEN == 0 || e.DATA_CHANGED != 1 || data().N_VARS <= 0) return;
    answer = 3;
    bringToTop(e.EDITOR_HANDLE);
    answer = SHOMSG(101, 0, 3);
    if (answer == 1) {
        ED_SAVAS();
        // The user asked for the data to be kept: when nothing was saved (the
        // dialog cancelled, the overwrite declined, the write failed) the
        // command must not go on to discard them.
        if (e.DATA_CHANGED == 1) answer = 3;
    } else if (answer != 2) {
        // An answer other than 1 or 2 counts as a cancel. Answer 2 is passed back unchanged, and
        // editsSettled and ED_EXITCHECK stop only on 3.
        answer = 3;
    }
}
