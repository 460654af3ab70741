#pragma once
// The selection: a block of data cells from the focus cell to the corner
// (SEL_END_VAR, SEL_END_CASE), cyan with a red outline, never the name row.

// Makes the selection from the focus cell to (SEL_END_COL, SEL_END_ROW) and
// draws it; error 115 on the name row, nothing changed.
void SETSELECTBOX();
void DRAWSELECTBOX();
// Removes the outline and the highlighting (SELECTION_ON is the caller's).
void ERASESELECTBOX();
// Empties the editor's clipboard: the file rewound, CLIP_COLS 0, Paste greyed.
void emptyClipboard();
