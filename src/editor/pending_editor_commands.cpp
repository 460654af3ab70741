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
int DECIMALS() { return 2; }
int ED_TYPE() { return 2; }
