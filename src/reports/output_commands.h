#pragma once
// The main window's commands for results: saving them to files, showing a
// saved file again and printing them. Each is a window callback (File menu
// and toolbar) and returns 2, keeping the main window open.

// "Save Output...": the dialog that chooses which reports go into one text
// file and which graphs into bitmap files, then the saving itself.
int MA_SAVOUT();
// "Print Output...": the dialog that chooses which reports and graphs to
// print, then one print job through the printer dialog.
int MA_PRNOUT();
// "Saved Output": shows a saved text or bitmap file in the viewer window
// inside the main window's frame (one viewer at a time).
int MA_OPENOUT();
