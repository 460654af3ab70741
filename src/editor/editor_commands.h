#pragma once
// The editor's commands, as its menus, toolbar and keys call them. Each
// returns 2 (the editor stays open).

#include <string>

// File
int ED_NEW();
int ED_OPEN();
int ED_OPENCB();      // an item of the "Recent Data..." submenu
// Open with the file named from outside the program: given on the command
// line or dropped on the editor or the main window.
int ED_OPENPATH(const std::string& path);
int ED_SAVDTA();
int ED_SAVAS();
int ED_PRN();
int ED_EXPORTCSV();    // the plain CSV for other programs (editor_files.h)
int ED_EXIT();        // asks the editor window to close (its close check may refuse)
// Edit
int ED_UNDO();
int ED_REDO();
int ED_SELECT();
int ED_COPY();
int ED_CUT();
int ED_PASTE();
int ED_DELETESELECTION();
int ED_REMOVECOL();
int ED_REMOVEROW();
int ED_INSERTCOL();
int ED_INSERTROW();
int ED_FINDREPLACE();
// Shift with an arrow key: the selection grows by one column or row.
int ED_SHIFTRIGHT();
int ED_SHIFTLEFT();
int ED_SHIFTDOWN();
int ED_SHIFTUP();
// Settings and View
int DECIMALS();
int ED_TYPE();
int ED_VIEWMAIN();

// Closes the Find/Replace window when it is open.
void closeFindReplace();
// Brings the Find/Replace window back to the top when it is open.
void raiseFindReplace();
