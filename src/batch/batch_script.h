#pragma once
// What the batch commands that run an analysis (analyze, compare) share of
// playing the program from the command line: the working folder, the
// answers given to every message, the open sequence, the data options
// through their dialogs and the answer of the Gold Standard values dialog.

#include <QString>

#include <initializer_list>
#include <optional>
#include <string>

#include "batch/analyze_options.h"

class ScriptedUser;
class ScriptStep;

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

// Whether the script has recorded an error dialog; printErrors writes each
// error shown on standard error under the command's name.
bool errorShown(const ScriptedUser& user);
void printErrors(const ScriptedUser& user, const char* command);

// The answers a run may need at any time: the File Structure dialog from
// the options, OK to every warning, error and message, and the close box of
// `dialog` (the dialog a failed run brings back). Anything else is reported
// under the command's name and sets `unexpected`.
void answerAlways(ScriptedUser& user, const AnalyzeOptions& o, const char* command, const std::string& dialog,
                  bool& unexpected);

// Whether the options change the Settings sheet, and the sheet's step that
// sets them (its fields are the three binormal ones, the prior, and the two
// costs and two benefits), ending with OK.
bool wantsSettings(const AnalyzeOptions& o);
void fillSettings(ScriptStep& step, const AnalyzeOptions& o);

// Whether o.file is a file that can be read; if not, on standard error the
// error that says why (5, 145 or 146).
bool fileReadable(const AnalyzeOptions& o, const char* command);

// Opens o.file as File > Open does and sets the data options (grouping,
// selection, frequency) through their dialogs, after checking that the
// file has every variable the options name (the gold standard and
// `others` included). Returns 0, or the exit status: 1 after an error of
// the program (printed), 2 after a usage error.
int openWithOptions(ScriptedUser& user, const AnalyzeOptions& o, const QStringList& others, const char* command,
                    const bool& unexpected);

// The answer of the Gold Standard values dialog: --positive's value (the
// first value found without it) and --low-positive's direction. A value
// that is not one of the two sets `noSuchValue`, having said so.
void answerGoldValues(ScriptedUser& user, const AnalyzeOptions& o, const char* command, bool& noSuchValue);
// Without --positive the first value found is positive, whatever an earlier
// run chose.
void chooseFirstValueUnlessTold(const AnalyzeOptions& o);
