// Commands of the editor whose behaviour is not written yet. Each does
// nothing and keeps the editor open; each definition here goes in the
// commit that adds the real command.
#include "editor/editor_commands.h"

int ED_FINDREPLACE() { return 2; }
void closeFindReplace() {}
void raiseFindReplace() {}
