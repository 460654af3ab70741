#pragma once
// The selection: a block of data cells from the focus cell to the corner
// (SEL_END_VAR, SEL_END_CASE), cyan with a red outline, never the name row.

// Makes the selection from the focus cell to (SEL_END_COL, SEL_END_ROW) and
// draws it; error 115 on the name row, nothing changed.
void SETSELECTBOX();
void DRAWSELECTBOX();
// Removes the outline and the highlighting (SELECTION_ON is the caller's).
void ERASESELECTBOX();
// Repaints the cells of the block that are on screen from the data:
// highlighted while the selection is shown, the focus cell never.
void repaintBlock();

// The block of a command: variables and cases from the focus cell to the
// selection's corner, whichever way round (the focus cell alone when no
// selection is shown, since the corner then follows the focus).
struct CellBlock {
    int firstVar, lastVar, firstCase, lastCase;
    int columns() const { return lastVar - firstVar + 1; }
    int rows() const { return lastCase - firstCase + 1; }
};
CellBlock commandBlock();

// Empties the editor's clipboard: the file rewound, CLIP_COLS 0, Paste greyed.
void emptyClipboard();
