/*
 * Runs the screen of many markers against one gold standard from the command line.
 * parseScreenOptions takes out the options that belong to screen and leaves the others to
 * analyze's parser. runScreen then opens the file through a BatchSession, fills the global
 * settings, lets screenSurrogates fill a ScreenReport and passes that to the writers of
 * batch/screen_output.h. Variable numbers exist only once the file is loaded, so names stay text
 * until then. A run that stops on the way leaves through failed, which still writes the JSON if
 * one was asked for.
 */
#include "batch/screen.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/case_order.h"
#include "analysis/case_selection.h"
#include "analysis/gold_values.h"
#include "analysis/run.h"
#include "analysis/screen_run.h"
#include "state/global_state.h"
#include "batch/analyze_options.h"
#include "batch/analyze_output.h"
#include "batch/batch_script.h"
#include "batch/batch_session.h"
#include "batch/batch_start.h"
#include "batch/inspect.h"
#include "batch/screen_output.h"
#include "data/dataset_store.h"
#include "data/value_text.h"
#include "files/input_load.h"
#include "messages/message_catalogue.h"
#include "messages/messages.h"
#include "stats/confidence.h"

namespace {

const char* const USAGE =
    "usage: torvik-batch screen FILE --gold NAME [--surrogate NAME ...] [--exclude NAME ...]\n"
    "         [--either-direction] [--positive VALUE] [--low-positive] [--freq NAME]\n"
    "         [--select \"NAME OP VALUE\" [--and|--or \"NAME OP VALUE\"]] [--confidence 90|95|99]\n"
    "         [--delimiter comma|blank|tab|none] [--names|--no-names] [--json OUT] [--csv OUT] [--out DIR]\n"
    "  OP is one of =, >, <, >=, <=, <>; without --surrogate every numeric variable but the gold\n"
    "  standard, frequency and selection variables is screened; without --json, --csv or --out\n"
    "  the report goes to standard output\n";

// The options of analyze that have no meaning for a screen.
const char* const NOT_TAKEN[] = {"model", "max-iterations", "max-categories", "tolerance", "prior", "cost-fp",
                                 "cost-fn", "benefit-tp", "benefit-tn", "graphs", "curve-only", "print",
                                 "print-items", "group", "graph-format", "partial-area", "partial-focus",
                                 "bootstrap", "seed", "accuracy"};

// What parseScreenOptions found. `either` and analysis.lowPositive exclude each other; the parser
// refuses the pair.
struct ScreenOptions {
    AnalyzeOptions analysis;  // its surrogate is a stand-in: the list is `surrogates`
    QStringList surrogates, excluded;
    bool either = false;
    // Empty when no CSV is wanted, "-" for standard output, otherwise an absolute path.
    QString csvOut;
};

// One dash or two, as the parser of inspect also allows. The whole argument must match, so the
// --NAME=VALUE form needs a test of its own.
bool isOption(const QString& a, const QString& name) { return a == "--" + name || a == "-" + name; }

// --NAME VALUE or --NAME=VALUE of a repeatable option, gathered in order;
// false after a usage error.
bool takeRepeated(const QStringList& arguments, int& i, const char* name, QStringList& into, bool& taken, int& status)
{
    const QString& a = arguments[i];
    taken = false;
    if (isOption(a, name)) {
        taken = true;
        // The next argument is taken as the value whatever it looks like, which lets "--csv -"
        // through; only the end of the list is an error.
        if (i + 1 >= arguments.size()) {
            status = analyzeUsageError(QString("--%1 needs a value").arg(name));
            return false;
        }
        // Moves the caller's index onto the value, so that its loop goes on after the pair.
        into << arguments[++i];
    } else if (a.startsWith(QString("--") + name + "=")) {
        taken = true;
        // The 3 stands for the two dashes and the equals sign: for "--csv=a.csv" the name has 3
        // characters, so the value starts at position 6.
        into << a.mid(static_cast<int>(std::strlen(name)) + 3);
    }
    return true;
}

// Returns 0 when the options can be used, otherwise the exit status, with the error already said.
int parseScreenOptions(const QStringList& arguments, ScreenOptions& o)
{
    // Comes first because the errors below are told through analyze's analyzeUsageError, which has
    // to show the usage of screen.
    setUsage("screen", USAGE);
    QStringList rest, csv;
    bool goldGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        int status = 0;
        bool taken = false;
        // --csv is gathered like the repeatable options so that a second one can be noticed and
        // refused after the loop.
        for (const auto& [name, list] : {std::pair<const char*, QStringList*>{"surrogate", &o.surrogates},
                                         {"exclude", &o.excluded}, {"csv", &csv}}) {
            if (!takeRepeated(arguments, i, name, *list, taken, status)) return status;
            if (taken) break;
        }
        if (taken) continue;
        if (isOption(a, "either-direction")) {
            o.either = true;
            continue;
        }
        // These must be caught before they reach `rest`: analyze's parser knows them and would
        // accept them without effect on a screen.
        for (const char* name : NOT_TAKEN)
            if (isOption(a, name) || a.startsWith(QString("--") + name + "="))
                return analyzeUsageError(QString("--%1 is not an option of screen").arg(name));
        // Only notes that the option is there; the argument still goes into `rest`, and its value
        // follows on the next turn.
        if (isOption(a, "gold") || a.startsWith("--gold=")) goldGiven = true;
        rest << a;
    }
    if (!goldGiven) return analyzeUsageError("--gold is needed");
    if (csv.size() > 1) return analyzeUsageError("--csv is given twice");
    // Made absolute at once, so that the place does not depend on the working folder at the time
    // of writing.
    if (!csv.isEmpty()) o.csvOut = csv.first() == "-" ? csv.first() : QFileInfo(csv.first()).absoluteFilePath();
    // removeDuplicates returns how many entries it dropped: for A, B, A that is 1, and the command
    // is refused.
    if (o.surrogates.removeDuplicates() > 0) return analyzeUsageError("a surrogate is named twice");
    // analyze's parser reads the rest; the surrogate it insists on is not used.
    if (const int status = parseAnalyzeOptions(rest + QStringList{"--surrogate", "-"}, o.analysis)) return status;
    // This check and the two after it compare with what analyze's parser filled in, so they cannot
    // come before it.
    if (o.either && o.analysis.lowPositive) return analyzeUsageError("--either-direction and --low-positive together");
    if (o.surrogates.contains(o.analysis.gold)) return analyzeUsageError("a surrogate cannot be the gold standard");
    if (o.analysis.json && o.csvOut == "-" && o.analysis.jsonOut == "-")
        return analyzeUsageError("--json - and --csv - together: one of them goes to a file");
    return 0;
}

// An output named like the input file, or empty.
QString outputNamingInput(const ScreenOptions& o)
{
    // The file name must stay the one writeScreenText uses, or the check would miss that output.
    QStringList outputs{o.csvOut};
    if (o.analysis.json) outputs << o.analysis.jsonOut;
    if (!o.analysis.outDir.isEmpty()) outputs << o.analysis.outDir + "/screening.txt";
    // Entries that are empty or "-" name no file and are passed over.
    for (const QString& out : outputs)
        if (!out.isEmpty() && out != "-" && sameFile(out, o.analysis.file)) return out;
    return {};
}

bool isCharacter(int v) { return isCharacterVariable(v); }

// The markers: those named, or every numeric variable but the gold
// standard, frequency and selection variables (there is no grouping
// variable here); less those excluded.
std::vector<int> chooseMarkers(const ScreenOptions& o)
{
    // Needs the loaded file, as the names are looked up among its variables. An empty `named`
    // stands for "no --surrogate given".
    std::vector<int> named, excluded;
    for (const QString& name : o.surrogates) named.push_back(variableNumber(name));
    for (const QString& name : o.excluded) excluded.push_back(variableNumber(name));
    return screenMarkers(named, excluded);
}

// A run that stopped: what was shown is on standard error, and in the JSON.
int failed(const BatchSession& session, ScreenReport& report, const ScreenOptions& o)
{
    session.printErrors();
    // Copied before writing, because writeScreenJson takes its messages from the report.
    for (const QJsonValue m : session.messageTexts()) report.messages << m.toString();
    // The status is 1 either way: a JSON that was written does not turn the stopped run into a
    // success.
    if (o.analysis.json && !writeScreenJson(report, o.analysis.jsonOut)) return 1;
    return 1;
}

}  // namespace

// Usage errors and outputs that would overwrite the input are refused before the file is opened.
int runScreen(const QStringList& arguments)
{
    ScreenOptions o;
    if (const int status = parseScreenOptions(arguments, o)) return status;
    if (const QString out = outputNamingInput(o); !out.isEmpty()) {
        std::fprintf(stderr, "torvik-batch screen: %s is the input file: write the output elsewhere\n",
                     qPrintable(out));
        return 1;
    }
    if (!attachDataset("screen")) return 1;
    if (!fileReadable(o.analysis, "screen")) return 1;

    BatchSession session("screen", o.analysis.delimiter, namesOption(o.analysis), o.analysis.decimalComma);
    ScreenReport report;
    report.file = o.analysis.fileAsGiven;
    report.gold = o.analysis.gold;
    // Set before the file is opened because failed may write the JSON, direction included, without
    // any marker having been screened.
    report.screen.direction = o.either ? ScreenDirection::Either
                              : o.analysis.lowPositive ? ScreenDirection::Low
                                                       : ScreenDirection::High;
    // The file, the frequency variable and the selection as analyze takes
    // them: through the checks of their dialogs.
    if (const int status = openWithOptions(session, o.analysis, o.surrogates + o.excluded)) {
        // A usage error is passed on as it is, without a JSON; other failures go through failed.
        if (status == 2) return status;
        // If a message was shown, failed prints it; this line speaks for the case in which nothing
        // was.
        if (!session.errorShown())
            std::fprintf(stderr, "torvik-batch screen: cannot read %s\n", qPrintable(o.analysis.fileAsGiven));
        return failed(session, report, o);
    }
    // The type of a variable is known only after the load, so this usage error cannot be found
    // while parsing.
    for (const QString& name : o.surrogates)
        if (isCharacter(variableNumber(name))) return analyzeUsageError("the surrogate " + name + " is not numeric");

    // A reference into the global state: what is set here is what the analysis code sees.
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    s.GOLD_VAR = variableNumber(o.analysis.gold);
    s.GOLD_NAME = GLOBAL_VAR.DATA.VAR_NAME[s.GOLD_VAR];
    applySettings(o.analysis);
    // Read after applySettings, so that the percentage reported is the one the command line asked
    // for.
    const ConfidenceLevel level = confidenceLevel(s);
    report.confidence = level.percent;

    CommandLineDecisions decisions(o.analysis, "screen");
    ScreenData data;
    const ScreenStop stop =
        screenSurrogates(chooseMarkers(o), o.either, &decisions, loadThreads(), data, report.screen);
    // Asked before the stop is looked at, so that a wrong --positive ends as a usage error, status
    // 2, however the run stopped.
    if (decisions.noSuchValue()) return analyzeUsageError("--positive names no value of the gold standard");
    if (stop == ScreenStop::Stopped) return failed(session, report, o);
    // Must stay below the Stopped case: failed copies the messages itself, and they would appear
    // twice in the JSON.
    for (const QJsonValue m : session.messageTexts()) report.messages << m.toString();
    if (stop == ScreenStop::NoMarker) return analyzeUsageError("no numeric variable is left to screen");
    if (stop == ScreenStop::NoMemory) {
        std::fprintf(stderr, "torvik-batch screen: no memory for the markers' values\n");
        return 1;
    }

    // "--json -" and "--csv -" count as files here, which keeps the text report out of a standard
    // output that carries one of them.
    const bool anyFile = o.analysis.json || !o.csvOut.isEmpty() || !o.analysis.outDir.isEmpty();
    bool ok = true;
    // Each writer is called on the left of &&, so a failed output does not keep the next one from
    // being tried; one failure is enough for status 1.
    if (!o.analysis.outDir.isEmpty()) ok = writeScreenText(report, o.analysis.outDir) && ok;
    if (!o.csvOut.isEmpty()) ok = writeScreenCsv(report, o.csvOut) && ok;
    if (o.analysis.json) ok = writeScreenJson(report, o.analysis.jsonOut) && ok;
    if (!anyFile) ok = writeScreenText(report, QString());
    return ok ? 0 : 1;
}
