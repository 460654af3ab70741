#pragma once
// torvik-batch analyze: the program's analysis driven from the command line,
// so that an analysis can be repeated exactly and run over many files.
//
// The file is opened through the program's open sequence, the data options
// and the ROC Analysis dialog with its Settings sheet are set through their
// own dialogs, played by a script built from the options, and "Go!" runs the
// analysis; the Gold Standard values dialog is answered from --positive (the
// first value found by default) and --low-positive. With --out DIR the text
// of each report window and the graphs' pictures are written as Save Output
// writes them; with --json OUT (or - for standard output) one JSON object
// describes the run. With --print FILE.pdf the reports and graphs (or those
// --print-items names) go into one PDF file as Print Output prints them.
// Temporary bitmaps are made in a folder of their own, so runs side by side
// in one folder do not meet.

#include <QStringList>

// arguments: what follows the word "analyze". Returns the exit status: 0
// after a complete run, 1 when the open or the run ended with an error of
// the program's catalogue (its text on standard error), 2 for wrong usage.
int runAnalyze(const QStringList& arguments);
