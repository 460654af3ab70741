#pragma once
// The editor's grid: one painted region as large as the screen, showing the
// cases and variables that the scroll positions put on its fixed screen
// cells. Screen column c shows variable HSCROLL_POS + c, screen row r case
// VSCROLL_POS + r; screen row 0 with the on-names flag is the name row.
// Every routine works on EDITOR_VAR and the dataset.

#include <string>

class Graphics;
class EditBox;

// The grid's region and the edit box over it (the editor's other units paint
// and type through them).
Graphics& gridRegion();
EditBox& cellEditBox();
// The grid font (Courier New at 1.125 of the normal size) and its label font.
struct FontSpec;
const FontSpec& gridFont();

// Builds the grid inside the editor window that is being described; the
// window calls ED_STARTUP once it is shown.
class Window;
void DATAFRAME(Window& editor);
// Measures the geometry, paints the fixed parts and fills the cells.
void ED_STARTUP();
// Repaints the whole grid after the dataset was replaced; resets scrolling,
// focus, selection, the clipboard and the undo journal. Nothing while the
// editor is closed.
void FILLCELLS();
// The pixel corner of a screen cell (row and col; with onNames the name cell
// of col), or -500 for a coordinate outside the drawn area.
void GETCELLXY(int row, int col, int onNames, int& x, int& y);
// Settles the focus on (FOCUS_ROW, FOCUS_COL, FOCUS_ON_NAMES): scrolls it into
// view, moves the edit box, draws the focus box or the selection.
void SETFOCUSBOX();
// STATUS_TEXT for the settled focus; refreshes the status line.
void UPDATEINFOBAR();
void DRAWFOCUSBOX(int x, int y);
void ERASEFOCUSBOX(int x, int y);
// One data or name cell (12 characters); a non-zero highlight paints it selected.
void DRAWNEWDATA(const std::string& text, int x, int y, int highlight);
void DRAWNEWCASE(const std::string& text, int x, int y);    // a row-number cell, 6 characters
void DRAWNEWCOLLAB(const std::string& text, int x, int y);  // a column-letter cell, 12 characters
// The scroll bars' callbacks (the user moved one).
int ED_HSCROLLBAR();
int ED_VSCROLLBAR();
// Repaint for the current HSCROLL_POS or VSCROLL_POS (clamped into the range).
void ED_HSCROLL();
void ED_VSCROLL();
// Scrolls so that the settled focus cell is visible.
void ED_SCROLLCHECK();
// The editor window was moved or resized: page sizes and scroll ranges anew.
int ED_MOVE();

// The scroll ranges for the present counts, capacities and page sizes.
void setScrollRanges();
// Paints the display text of data cell (case c, variable v) at its screen
// position when it is drawn, highlighted or not.
void paintDataCell(int c, int v, int highlight);
// Paints the name cell of screen column col (the name centred; blank beyond N_VARS).
void paintNameCell(int col);
// Repaints every drawn name and data cell from the data, blank beyond it,
// none highlighted (after a command that changed many cells at once).
void repaintAllCells();
// Gives the grid the keyboard focus: its keys go to the edit box over the
// focus cell, which keeps any text being typed.
void focusGrid();
// Shows the painted cells on the screen (painting collects changes until then).
void showGrid();
// Repaints the grid after an Undo or Redo: scroll positions, names, cells,
// then the restored focus and selection.
void UPDATEUNDOSCREEN();
