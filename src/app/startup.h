#pragma once
// Start-up of the program: the main program TORVIK and its steps.

#include <string>


// Sets the colour palette of GLOBAL_CON.
void SETPALETTE();
// Reads SCREEN_WIDTH and SCREEN_HEIGHT and the desktop's work area (the
// whole screen when the system cannot tell) into GLOBAL_VAR.
void MEASURESCREEN();
// Checks that the files the program needs are where FILE_SPEC.HELP_PATH and
// HISTORY_PATH say (the current folder of a run folder): the help file (else
// 215), then the history file (else 209). Returns the number of the first
// error, or 0. A check that cannot be made counts as a missing file.
int CHECKFILES();

// The main program: palette, screen, where its files are (FINDPROGRAMFILES,
// app/program_files.h; error 1 when an installed program cannot make its
// folders or first history file), the file checks,
// the history file (error 1 when it cannot be read), the two scratch files
// (error 1), the cell block (error 11), UNSET_CELL, the column letters and
// the main window; then the program runs on window events until the main
// window closes. Every failure is a fatal error: its message is shown and
// the process ends with status 1. Returns 0 after a normal exit. A file
// given (`torvik FILE`) is opened once the windows are up, as File > Open
// Data opens a file (ED_OPENPATH).
int TORVIK(const std::string& openFile = {});
