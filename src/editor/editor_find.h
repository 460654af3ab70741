#pragma once
// Find and replace in the data editor: the always-on-top Find/Replace tool
// window (ED_FINDREPLACE, closeFindReplace and raiseFindReplace are in
// editor_commands.h) and its buttons. Matching is by whole value: a name or
// a character value equals the search text (in capitals unless Match Case),
// a number equals the number the text reads as (within a relative 1e-15, so
// "2.50" finds 2.5; "." finds missing values). The window's choices and
// histories are in EDITOR_VAR and outlive the window.

#include <string>

// Find Next: moves the focus to the next match in the chosen scope and
// direction (wrapping when asked); FOUND says whether there was one. Outside
// Replace all, nothing found is said by messages 111-119.
int FIND_CB();
// Replace: replaces the focus cell or name when it matches (or was just
// found there), as one undoable operation. A replacement that the cell
// cannot take is refused with ERROR_NUMBER set: 105-107, 109 on the name
// row, 118 in a numeric variable; shown unless in Replace all.
int RPL_CB();
// Replace all: asks message 107, then finds and replaces until nothing more
// matches, the search is back where it began, or a replacement is refused;
// every replacement is one operation for Undo, and messages 126-134 give
// the count.
int RPLALL_CB();

// 1 when the search text (left-adjusted; `length` its length without
// trailing blanks) matches the name of variable v (onNames != 0) or cell
// (c, v); 0 otherwise, also outside the data. A match moves the editor's
// focus there.
int CHECKFORMATCH(const std::string& text, int matchCase, int c, int v, int onNames, int length);
