// Stand-ins for the undo journal until it lands.
#include "editor/journal.h"
void SAVEPRIORPARMS() {}
void SAVEPRIORS(int, int) {}
void SAVECHANGE(int, int) {}
void SAVECURRPARMS() {}
void UNDOCHANGES() {}
void REDOCHANGES() {}
void EMPTYJOURNAL() {}
