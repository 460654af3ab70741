#pragma once
// torvik-batch compare: the comparison of ROC areas driven from the command
// line. As analyze, it plays the program: the open sequence, the data
// options through their dialogs, the Compare ROC Areas dialog (and its
// Settings sheet for --confidence and --model), "Go!" and the Gold Standard
// values dialog. With --out DIR the report is written as comparison.txt and
// the graph as ROC.bmp; with --json OUT (- for standard output) one JSON
// object describes every comparison.

#include <QStringList>

// arguments: what follows the word "compare". Returns the exit status: 0
// after a complete run, 1 when the open or the run ended with an error of
// the program's catalogue (its text on standard error), 2 for wrong usage.
int runCompare(const QStringList& arguments);
