#pragma once
// The data editor's window, as the main window uses it.

// Opens the editor window, or refreshes it with the dataset when it is open.
void EDITOR();
// The editor's Close command: asks the platform to close the editor window,
// whose close check may ask about a pending entry and unsaved data and may
// keep it open (EDITOR_OPEN stays 1). Returns 2.
int ED_EXIT();
// Sets the editor's caption, "Data: " and DATA_FILE_NAME, while it is open.
void setEditorCaption();
