#pragma once
// How Qt-free code shows an error. The dataset store and the other parts of
// torvik_core cannot open a dialog, yet some of their failures must be shown
// at once (WIPEMEM's error 1 ends the program). They set ERROR_NUMBER and
// call showError; the desktop program installs the error dialog (SHOERR) as
// the handler at start-up. Until then, and in tests that install nothing,
// showError does nothing and the caller's ERROR_NUMBER is all that remains.

// number, row, column: as SHOERR takes them.
using ErrorHandler = void (*)(int number, int row, int column);

// Installs the handler; nullptr restores the default, which does nothing.
void setErrorHandler(ErrorHandler handler);

// Passes the error to the installed handler. May not return: the program's
// handler ends the process after a fatal error.
void showError(int number, int row = 0, int column = 0);
