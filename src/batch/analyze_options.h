#pragma once
// The command line of torvik-batch analyze: its options read into a plain
// record and checked, and the usage errors.

#include <QCommandLineOption>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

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
    bool decimalComma = false;  // --decimal-comma: ticks the File Structure dialog's box
    QString outDir, jsonOut;
    std::string graphEnding = ".bmp";  // of the graph files of --out
    bool json = false;
    QString printPdf;                      // empty: no printout
    std::optional<PrintItems> printItems;  // none given: all that exist
    // --partial-area LOW,HIGH [--partial-focus specificity|sensitivity]
    // [--bootstrap B] [--seed S]: the Settings sheet's "Partial Area".
    std::optional<std::pair<double, double>> partialArea;
    bool partialSensitivity = false;
    std::optional<int> bootstrap;
    std::optional<std::uint32_t> seed;
    // --accuracy: the accuracy at cut-offs, its bootstrap with the
    // replicates and seed of --bootstrap and --seed.
    bool accuracy = false;
};

// --graph-format bmp|png|svg|pdf: the form of the graph files a command
// writes, for every command that writes them.
QCommandLineOption graphFormatOption();
// The ending of the graph files for a --graph-format value (".bmp" for
// "bmp"), or empty when the value names no form.
std::string graphFormatEnding(const QString& value);

// Returns the exit status 2 after a usage error, else 0 with `o` filled.
int parseAnalyzeOptions(const QStringList& arguments, AnalyzeOptions& o);

// Says what is wrong, and the usage, on standard error; returns the exit status 2.
int analyzeUsageError(const QString& what);
// Says in one line what is wrong with an option's value, on standard error;
// returns the exit status 2.
int optionValueError(const QString& what);
// The command and the usage analyzeUsageError names: "analyze" and its own
// until a command that shares these options (compare) sets its own.
void setUsage(const char* command, const char* usage);

// The radio button of the File Structure dialog for a delimiter name.
std::string structureRadio(const QString& name);
