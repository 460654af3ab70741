#pragma once
// torvik-batch convert: reads a data file as inspect does and writes the data
// again, as Save As writes them (a names row, commas, character values
// quoted; an SPSS or Stata file for an output ending in ".sav" or ".dta"),
// or, for an output ending in ".pdf", prints them into that PDF file
// as Print Data prints them. With --plain (and --crlf) it writes the plain
// CSV for other programs instead (files/plain_csv.h). The File Structure
// dialog is answered from the same options as inspect's; nothing else is asked.

#include <QStringList>

// arguments: what follows the word "convert". Returns the exit status: 0 when
// the output was written, 1 after an error (the input cannot be read or holds
// a fault, no data, the output is the input, or it cannot be written; a
// message on standard error), 2 for wrong usage.
int runConvert(const QStringList& arguments);
