#pragma once
// The Global Options dialog: the folders in which the file dialogs start.

// Shows the dialog with DATA_FOLDER and OUTPUT_FOLDER and their Change
// buttons. Returns 2.
int MA_OPTIONS();
// The two Change buttons: a folder chosen in the folder chooser becomes
// DATA_FOLDER (OUTPUT_FOLDER) and the dialog shows it; a cancelled chooser,
// a blank path or one longer than the 129 characters the folder holds
// changes nothing. Return 2 (the dialog stays).
int DTAPATHCHANGE();
int OUTPATHCHANGE();
