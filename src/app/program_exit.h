#pragma once

// The close callback of the main window (File > Exit Torvik comes here too).
// Lets the data editor's close check ask about a pending entry and unsaved
// data; when the user cancels there, returns 2 and nothing else happens.
// Otherwise closes the progress notice and the splash, releases the cell
// block, deletes the temporary graph bitmaps (and an installed program's
// session folder, app/program_files.h) and writes the history file
// back, then returns 0 so that the main window closes and the program ends.
// A bitmap that cannot be deleted is error 1: the program stops at once and
// the history file keeps its previous content. A history file that cannot be
// written is error 148, and the program still ends normally.
int MA_EXIT();
