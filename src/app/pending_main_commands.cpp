// Routines of other parts that the main window calls and that do not exist
// yet. Each behaves as if there were nothing to do: without a data editor
// there is no pending cell entry, no altered data and no editor window, so
// EDITOR_OPEN stays 0. Each definition here goes away in the commit that adds
// the real routine.
#include "editor/editor_window.h"
#include "files/data_save.h"

void EDITOR() {}
int ED_EXIT() { return 2; }
void ENTERQUERY() {}
void SAVEQUERY(int&) {}
