#pragma once
// Cell entry and navigation in the editor grid: the edit box over the focus
// cell, committing what was typed (one undoable operation, growing the table
// when the entry lies beyond the data), the navigation keys, mouse clicks and
// drags, and the closing of the editor window.

#include <string>

struct MouseEvent;

// EDIT_TEXT: empty means its first character is code 0; clearing writes code
// 0 and 99 blanks, empties the edit box and hides it.
void clearEditText();
bool editTextEmpty();

// The edit box's callback after each key it received.
void ED_EDBOX_CB();
// The edit box's callback after each change of its text (a paste too).
void ED_EDBOX_CHANGED();
// Checks an entry (50 characters) for the settled focus cell; sets
// ERROR_NUMBER and shows the error, leaving the typed text in the box, when
// it is not acceptable.
void ED_CHECKERROR(std::string& text);
// Commits the edit box's text to the focus cell. ERROR_NUMBER is 0 when it
// was stored or there was nothing to store, non-zero when it was rejected
// (nothing stored, nothing journalled).
void ED_ENTERDATA();

// The key callbacks; each returns 2.
int ED_ESC();
int ED_ENTERKEY();
int ED_DOWN();
int ED_UP();
int ED_CTRLDOWN();
int ED_CTRLUP();
int ED_HOME();
int ED_CTRLHOME();
int ED_END();
int ED_CTRLEND();
int ED_PGDN();
int ED_PGUP();

// Told of every change of keyboard focus while the editor is open.
void ED_FOCUS();
// The grid region's mouse callback.
int ED_MOUSEINFO(const MouseEvent& event);
// The half-second step of an automatic scroll while a drag holds the pointer
// beyond the visible cells (the editor window's timer).
int ED_DRAGTICK();
// What a click on a cell, a column letter, a row number or the corner does;
// previous is the MOUSE_FLAGS of the event before.
void ED_CLICKEDCELL(int previous);
void ED_CLICKEDCOL(int previous);
void ED_CLICKEDROW(int previous);
void ED_CLICKEDALL(int previous);

// The editor window's close callback: 0 lets it close, 2 keeps it open.
int ED_EXITCHECK();

// Settles a cell entry typed but not yet entered (message 104 asks).
// ERROR_NUMBER is 0 afterwards unless entering it failed; callers stop when
// it is not 0. Does nothing while the editor is closed.
void ENTERQUERY();
// Offers to save altered data (message 101, Yes/No/Cancel) while the editor
// is open, the data have changed and there is a variable. answer (set to 0 by
// the caller) becomes 3 when the user cancelled, or answered Yes and Save As
// saved nothing: the calling command stops. Otherwise answer is left as it was.
void SAVEQUERY(int& answer);
