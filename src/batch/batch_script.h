#pragma once
// What the batch commands that run an analysis (analyze, compare) share of
// making the program's request from the command line: the working folder,
// the open sequence, the data options, the Settings sheet's choices and the
// answer to the Gold Standard values question. The dialogs' own checks run
// on the choices (the same callbacks), but no dialog is shown.

#include <QString>

#include <initializer_list>
#include <optional>
#include <string>

#include "batch/analyze_options.h"

#include "analysis/gold_values.h"
#include "batch/batch_session.h"

// The graphs' temporary bitmaps go to the current folder: a folder of the
// run's own, so that nothing is left behind and runs side by side stay
// apart. ok() is false, having said so under the command's name, when it
// cannot be made; the old current folder comes back at the end.
class WorkFolder {
public:
    explicit WorkFolder(const char* command);
    ~WorkFolder();
    bool ok() const { return ok_; }

private:
    struct Data;
    Data* d_;
    bool ok_ = false;
};

// An output must never be written over the data it was made from: the
// output (--print, --json, one of `outFiles` in --out, or a graph of --out
// in the run's form, numbered or not) that is the input file itself, or empty.
QString outputNamingInput(const AnalyzeOptions& o, std::initializer_list<const char*> outFiles);

// The variable of that name, or 0.
int variableNumber(const QString& name);

// The names row the options give the structure question: 1 (--names), 0
// (--no-names), or none (the guess stands).
std::optional<int> namesOption(const AnalyzeOptions& o);

// Whether the options change the Settings sheet, and the sheet's choices
// made from them (the model, the three binormal fields, the graphs, the
// level, the prior, the two costs and two benefits, the partial area and
// the bootstrap), checked as its OK
// checks them. Returns the error shown, or 0.
bool wantsSettings(const AnalyzeOptions& o);
int applySettings(const AnalyzeOptions& o);

// Whether o.file is a file that can be read; if not, on standard error the
// error that says why (5, 145 or 146).
bool fileReadable(const AnalyzeOptions& o, const char* command);

// Opens o.file as File > Open does and sets the data options (grouping,
// selection, frequency) through their dialogs' checks, after checking that the
// file has every variable the options name (the gold standard and
// `others` included). Returns 0, or the exit status: 1 after an error of
// the program (printed), 2 after a usage error.
int openWithOptions(BatchSession& session, const AnalyzeOptions& o, const QStringList& others);

// The answer to the Gold Standard values question: --positive's value (the
// first value found without it) and --low-positive's direction. A value
// that is not one of the two stops the run, having said so; noSuchValue()
// then tells.
class CommandLineDecisions : public RunDecisions {
public:
    CommandLineDecisions(const AnalyzeOptions& o, const char* command) : o_(o), command_(command) {}
    bool goldValues(const std::string& first, const std::string& second) override;
    bool noSuchValue() const { return noSuchValue_; }

private:
    const AnalyzeOptions& o_;
    const char* command_;
    bool noSuchValue_ = false;
};
