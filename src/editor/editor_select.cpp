#include "editor/editor_select.h"

#include <algorithm>
#include <cstdio>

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
    const int v1 = std::max(std::min(e.FOCUS_VAR, e.SEL_END_VAR), e.HSCROLL_POS + 1);
    const int v2 = std::min(std::max(e.FOCUS_VAR, e.SEL_END_VAR), e.HSCROLL_POS + e.DRAWN_COLUMNS);
    const int c1 = std::max(std::min(e.FOCUS_CASE, e.SEL_END_CASE), e.VSCROLL_POS + 1);
    const int c2 = std::min(std::max(e.FOCUS_CASE, e.SEL_END_CASE), e.VSCROLL_POS + e.DRAWN_ROWS);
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
