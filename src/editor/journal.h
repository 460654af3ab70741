#pragma once
// The undo journal (written by the editing commands, replayed by Undo and Redo).
void SAVEPRIORPARMS();
void SAVEPRIORS(int c, int v);
void SAVECHANGE(int c, int v);
void SAVECURRPARMS();
void UNDOCHANGES();
void REDOCHANGES();
void EMPTYJOURNAL();
