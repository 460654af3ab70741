#pragma once
// torvik-batch inspect: reads a data file the way File > Open does, with the
// File Structure dialog answered from the command line, and reports what was
// found and loaded as one JSON object.

#include <QStringList>

// arguments: what follows the word "inspect". Returns the exit status: 0
// after a load, 1 after a scan error (or a file that cannot be read), 2 for
// wrong usage.
int runInspect(const QStringList& arguments);
