#pragma once
// Printing the dataset as a table: pages of at most 5 variables by 50 cases,
// running down the cases first (every case block of variables 1 to 5, then
// of variables 6 to 10, ...). Each page has a header (date, time, "Page n of
// N"), the title in bold, the "Case" heading and the variable names in bold
// over their columns, the case numbers in bold, each value as the editor
// shows it (GETVIRTUAL), and ruled lines around and between the values.
//
// Everything is measured in the printer's pixels from Courier New of 10
// points: W and H, the size of "gXXXXXXXXXXy"; a character cell c = W / 12;
// columns W + 31 wide; lines H + 8 high. The table is centred on the page.

#include <string>

#include "platform/window.h"

// The number of pages: ceil(N_VARS / 5) x ceil(N_CASES / 50), the second
// factor at least 1; 0 when there are no variables.
int dataPageCount();

// Prints the dataset on an open printer; the caller opens and closes it.
// Nothing when N_VARS is 0. With askPages, more than 20 pages asks message
// 109 first, and anything but Yes prints nothing. The title is "Untitled
// Data in Current Memory" without a data file (DATA_FILE_NAME blank or
// "Untitled"), "Unsaved Data in Current
// Memory" while DATA_CHANGED is 1, else DATA_FILE_NAME, centred in 100
// characters. ERROR_NUMBER is 0, or 1 when the printer would not start a
// page (the rest is then not printed).
void PRINTDATA(Printer& printer, bool askPages = true);

// The whole print job into a PDF file, without a dialog or a question.
// False when there is nothing to print or the file could not be written.
bool printDataToPdf(const std::string& path);
