#pragma once
// torvik-batch inspect: reads a data file the way File > Open does, with the
// structure question answered from the command line, and reports what was
// found and loaded as one JSON object.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include "batch/batch_session.h"

// arguments: what follows the word "inspect". Returns the exit status: 0
// after a load, 1 after a scan error (or a file that cannot be read), 2 for
// wrong usage.
int runInspect(const QStringList& arguments);

// The options with which inspect, and every command that reads a data file
// as inspect does, answer the File Structure dialog.
struct StructureOptions {
    QCommandLineOption delimiter{"delimiter", "comma, blank, tab, semicolon or none", "name"};
    QCommandLineOption names{"names", "the first row holds names"};
    QCommandLineOption noNames{"no-names", "the first row holds data"};
    QCommandLineOption decimalComma{"decimal-comma", "numbers are written 2,5"};

    void addTo(QCommandLineParser& parser) const { parser.addOptions({delimiter, names, noNames, decimalComma}); }
    // Empty when the parsed options go together, else what is wrong with them.
    QString usageError(const QCommandLineParser& parser) const;
};

// Reads `path` as File > Open does, the structure question answered from
// the options and every warning and error kept by `session`. Returns the
// scan's error number: 0 when the file was loaded, 1 also for a file that
// cannot be read (not shown: opening it would be the program's fatal error).
int readLikeInspect(const QCommandLineParser& parser, const StructureOptions& options, const QString& path,
                    BatchSession& session);
