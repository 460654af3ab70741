// The Undo and Redo commands: the journal's replay, then the grid as the
// editor had it before, or after, the operation.
#include <algorithm>

#include "data/dataset_store.h"
#include "editor/editor_commands.h"
#include "editor/editor_entry.h"
#include "editor/editor_grid.h"
#include "editor/editor_select.h"
#include "editor/journal.h"
#include "platform/window.h"
#include "state/global_state.h"

namespace {

// Steps shared by both commands; false when the command stops there.
bool prepareReplay(bool stopWhenNothingToUndo)
{
    EditorVar& e = EDITOR_VAR;
    bringToTop(e.GRID_HANDLE);
    // The first Undo while typing only takes back the typing.
    if (!editTextEmpty()) {
        ED_ESC();
        return false;
    }
    cellEditBox().hideBox();
    if (e.SELECTION_ON != 0) {
        e.FOCUS_ROW = e.EDIT_ROW;
        e.FOCUS_COL = e.EDIT_COL;
        e.FOCUS_ON_NAMES = e.EDIT_ON_NAMES;
        SETFOCUSBOX();
        if (stopWhenNothingToUndo && e.OP_COUNT <= 0) return false;
    }
    return true;
}

}  // namespace

void UPDATEUNDOSCREEN()
{
    EditorVar& e = EDITOR_VAR;
    refresh(e.VSCROLL_RANGE);
    refresh(e.HSCROLL_RANGE);
    refresh(e.VSCROLL_POS);
    refresh(e.HSCROLL_POS);
    // The restored focus must not be drawn over by the repaint.
    e.SELECTION_ON = 0;
    ED_HSCROLL();
    ED_VSCROLL();
    repaintAllCells();
    const int keptCase = e.SEL_END_CASE, keptVar = e.SEL_END_VAR;
    e.FOCUS_COL = e.FOCUS_VAR - e.HSCROLL_POS;
    e.FOCUS_ROW = e.FOCUS_CASE - e.VSCROLL_POS;
    e.FOCUS_ON_NAMES = e.EDIT_ON_NAMES;
    SETFOCUSBOX();
    if ((keptCase != e.FOCUS_CASE || keptVar != e.FOCUS_VAR) && e.EDIT_ON_NAMES == 0) {
        e.SEL_END_ROW = keptCase - e.VSCROLL_POS;
        e.SEL_END_COL = keptVar - e.HSCROLL_POS;
        SETSELECTBOX();
    }
    showGrid();
}

int ED_UNDO()
{
    if (!prepareReplay(true)) return KEEP_WINDOW_OPEN;
    UNDOCHANGES();
    UPDATEUNDOSCREEN();
    raiseFindReplace();
    return KEEP_WINDOW_OPEN;
}

int ED_REDO()
{
    if (!prepareReplay(false)) return KEEP_WINDOW_OPEN;
    REDOCHANGES();
    UPDATEUNDOSCREEN();
    raiseFindReplace();
    return KEEP_WINDOW_OPEN;
}
