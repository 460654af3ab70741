#pragma once
// torvik-batch screen: every candidate surrogate of a data file against one
// gold standard, ranked by area, with Holm and Benjamini-Hochberg control.
// The file is read as inspect reads it; the run itself shows no dialog.

#include <QStringList>

// arguments: what follows the word "screen". Returns the exit status: 0
// after a screen, 1 after an error of the file or the data (said on
// standard error, and in the JSON's messages when one is asked for), 2 for
// wrong usage.
int runScreen(const QStringList& arguments);
