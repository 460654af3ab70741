// Commands of the editor whose behaviour is not written yet. Each does
// nothing and keeps the editor open; each definition here goes in the
// commit that adds the real command.
#include "editor/editor_commands.h"

int ED_NEW() { return 2; }
int ED_OPEN() { return 2; }
int ED_OPENCB() { return 2; }
int ED_SAVDTA() { return 2; }
int ED_SAVAS() { return 2; }
int ED_PRN() { return 2; }
int ED_SELECT() { return 2; }
int ED_COPY() { return 2; }
int ED_CUT() { return 2; }
int ED_PASTE() { return 2; }
int ED_DELETESELECTION() { return 2; }
int ED_REMOVECOL() { return 2; }
int ED_REMOVEROW() { return 2; }
int ED_INSERTCOL() { return 2; }
int ED_INSERTROW() { return 2; }
int ED_FINDREPLACE() { return 2; }
int ED_SHIFTRIGHT() { return 2; }
int ED_SHIFTLEFT() { return 2; }
int ED_SHIFTDOWN() { return 2; }
int ED_SHIFTUP() { return 2; }
int DECIMALS() { return 2; }
int ED_TYPE() { return 2; }
void closeFindReplace() {}
void raiseFindReplace() {}
