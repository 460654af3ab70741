#pragma once
// The command line of torvik-batch analyze: its options read into a plain
// record and checked, and the usage errors.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "reports/print_output.h"

// One comparison of --select, --and or --or: the variable, the item of the
// dialog's list of functions, and the value as typed.
struct Comparison {
    QString name;
    std::string function;
    QString value;
};

// Everything the command line asks for, checked.
struct AnalyzeOptions {
    QString file, fileAsGiven;
    QString gold, surrogate, group, freq;
    std::optional<Comparison> upper, lower;
    bool orJoin = false;
    std::optional<QString> positive;
    bool lowPositive = false;
    bool binormal = false;
    bool modelGiven = false;
    std::optional<QString> maxIterations, tolerance, maxCategories;
    std::optional<QString> confidence, prior, costFp, costFn, benefitTp, benefitTn;
    std::optional<QString> graphs;
    bool curveOnly = false;
    std::optional<QString> delimiter;
    bool names = false, noNames = false;
    QString outDir, jsonOut;
    bool json = false;
    QString printPdf;                      // empty: no printout
    std::optional<PrintItems> printItems;  // none given: all that exist
};

// Returns the exit status 2 after a usage error, else 0 with `o` filled.
int parseAnalyzeOptions(const QStringList& arguments, AnalyzeOptions& o);

// Says what is wrong, and the usage, on standard error; returns the exit status 2.
int analyzeUsageError(const QString& what);
// The command and the usage analyzeUsageError names: "analyze" and its own
// until a command that shares these options (compare) sets its own.
void setUsage(const char* command, const char* usage);

// The radio button of the File Structure dialog for a delimiter name.
std::string structureRadio(const QString& name);
