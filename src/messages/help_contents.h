#pragma once
// The help file's contents page, as the Help items, the toolbar buttons and
// F1 of the main window (the report and graph windows inside it too) and of
// the data editor show it.

// Shows the contents page of HELP_FILE in the help window. A file that was
// moved, deleted or damaged since start-up (which checked it) is said with
// error 147 rather than ignored. Returns 2, so that the window stays.
int showHelpContents();
