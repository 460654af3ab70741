#pragma once
// The command line of torvik-batch compare: the options of analyze that a
// comparison takes, read by analyze's own parser, and the surrogates.

#include <QStringList>

#include "batch/analyze_options.h"

struct CompareOptions {
    AnalyzeOptions analysis;  // o.analysis.surrogate is the first surrogate
    QStringList surrogates;   // every --surrogate, in order
    bool paired = true;       // two or more surrogates; one surrogate with --group is unpaired
};

// Returns the exit status 2 after a usage error (said on standard error
// under "compare"), else 0 with `o` filled.
int parseCompareOptions(const QStringList& arguments, CompareOptions& o);
