#include "batch/screen.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <string>
#include <vector>

#include "analysis/case_order.h"
#include "analysis/case_selection.h"
#include "state/global_state.h"
#include "platform/scripted_user.h"
#include "batch/analyze_options.h"
#include "batch/analyze_output.h"
#include "batch/batch_script.h"
#include "batch/batch_start.h"
#include "batch/inspect.h"
#include "batch/screen_output.h"
#include "data/dataset_store.h"
#include "data/value_text.h"
#include "files/input_load.h"
#include "messages/message_catalogue.h"
#include "stats/distribution.h"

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
                                 "print-items", "group", "graph-format"};

const char* const FUNCTIONS[] = {" =", " >", " <", ">=", "<=", "<>"};

struct ScreenOptions {
    AnalyzeOptions analysis;  // its surrogate is a stand-in: the list is `surrogates`
    QStringList surrogates, excluded;
    bool either = false;
    QString csvOut;
};

bool isOption(const QString& a, const QString& name) { return a == "--" + name || a == "-" + name; }

// --NAME VALUE or --NAME=VALUE of a repeatable option, gathered in order;
// false after a usage error.
bool takeRepeated(const QStringList& arguments, int& i, const char* name, QStringList& into, bool& taken, int& status)
{
    const QString& a = arguments[i];
    taken = false;
    if (isOption(a, name)) {
        taken = true;
        if (i + 1 >= arguments.size()) {
            status = analyzeUsageError(QString("--%1 needs a value").arg(name));
            return false;
        }
        into << arguments[++i];
    } else if (a.startsWith(QString("--") + name + "=")) {
        taken = true;
        into << a.mid(static_cast<int>(std::strlen(name)) + 3);
    }
    return true;
}

int parseScreenOptions(const QStringList& arguments, ScreenOptions& o)
{
    setUsage("screen", USAGE);
    QStringList rest, csv;
    bool goldGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        int status = 0;
        bool taken = false;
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
        for (const char* name : NOT_TAKEN)
            if (isOption(a, name) || a.startsWith(QString("--") + name + "="))
                return analyzeUsageError(QString("--%1 is not an option of screen").arg(name));
        if (isOption(a, "gold") || a.startsWith("--gold=")) goldGiven = true;
        rest << a;
    }
    if (!goldGiven) return analyzeUsageError("--gold is needed");
    if (csv.size() > 1) return analyzeUsageError("--csv is given twice");
    if (!csv.isEmpty()) o.csvOut = csv.first() == "-" ? csv.first() : QFileInfo(csv.first()).absoluteFilePath();
    if (o.surrogates.removeDuplicates() > 0) return analyzeUsageError("a surrogate is named twice");
    // analyze's parser reads the rest; the surrogate it insists on is not used.
    if (const int status = parseAnalyzeOptions(rest + QStringList{"--surrogate", "-"}, o.analysis)) return status;
    if (o.either && o.analysis.lowPositive) return analyzeUsageError("--either-direction and --low-positive together");
    if (o.surrogates.contains(o.analysis.gold)) return analyzeUsageError("a surrogate cannot be the gold standard");
    if (o.analysis.json && o.csvOut == "-" && o.analysis.jsonOut == "-")
        return analyzeUsageError("--json - and --csv - together: one of them goes to a file");
    return 0;
}

// An output named like the input file, or empty.
QString outputNamingInput(const ScreenOptions& o)
{
    QStringList outputs{o.csvOut};
    if (o.analysis.json) outputs << o.analysis.jsonOut;
    if (!o.analysis.outDir.isEmpty()) outputs << o.analysis.outDir + "/screening.txt";
    for (const QString& out : outputs)
        if (!out.isEmpty() && out != "-" && sameFile(out, o.analysis.file)) return out;
    return {};
}

// The file read as inspect reads it: its File Structure answers from the
// same options.
int readFile(const ScreenOptions& o, ScriptedUser& user, bool& unexpected)
{
    QCommandLineParser parser;
    const StructureOptions structure;
    structure.addTo(parser);
    QStringList given{"screen"};
    if (o.analysis.delimiter) given << "--delimiter" << *o.analysis.delimiter;
    if (o.analysis.names) given << "--names";
    if (o.analysis.noNames) given << "--no-names";
    parser.parse(given);
    return readLikeInspect("screen", parser, structure, o.analysis.fileAsGiven, user, unexpected);
}

bool isCharacter(int v) { return GLOBAL_VAR.DATA.VAR_TYPE[v] == 'C'; }

// A failure of the data: said on standard error and kept for the JSON.
struct Failure {
    int number = 0, row = 0;
};

// One row of --select/--and/--or into the settings, its typed value turned
// into the comparison value as the Select Cases dialog's OK turns it.
int takeComparison(int row, const Comparison& c)
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const int v = variableNumber(c.name);
    (row == 1 ? s.SELECT_VAR1 : s.SELECT_VAR2) = v;
    (row == 1 ? s.SELECT_NAME1 : s.SELECT_NAME2) = GLOBAL_VAR.DATA.VAR_NAME[v];
    int function = 1;
    for (int f = 0; f < 6; ++f)
        if (c.function == FUNCTIONS[f]) function = f + 1;
    (row == 1 ? s.SELECT_FUNC1 : s.SELECT_FUNC2) = function;
    std::string text = fitText(c.value.toStdString(), 50);
    (row == 1 ? s.SELECT_INPUT1 : s.SELECT_INPUT2) = text;
    if (!isCharacter(v)) {
        const std::string value = trimBoth(text);
        double x = MISSING_VALUE;
        if (!value.empty() && value != std::string(1, MISSING_CHAR) &&
            (!isNumericText(value, &x) || !(std::fabs(x) < MISSING_LIMIT)))
            return 15;
        (row == 1 ? s.SELECT_VALUE1 : s.SELECT_VALUE2) = x;
        return 0;
    }
    if (STRIPQUOTES(text) != 0) return 110;
    const std::string value = trimRight(text);
    if (value.size() > CHAR_VALUE_LENGTH) return row == 1 ? 20 : 21;
    (row == 1 ? s.SELECT_TEXT1 : s.SELECT_TEXT2) = value;
    return 0;
}

// The settings a screen reads: the gold standard, the frequency variable,
// the selection (checked as the dialog checks it) and the level.
Failure setOptions(const ScreenOptions& so)
{
    const AnalyzeOptions& o = so.analysis;
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    s = AnalysisSettings{};
    s.GOLD_VAR = variableNumber(o.gold);
    s.GOLD_NAME = GLOBAL_VAR.DATA.VAR_NAME[s.GOLD_VAR];
    if (!o.freq.isEmpty()) {
        s.FREQ_VAR = variableNumber(o.freq);
        s.FREQ_NAME = GLOBAL_VAR.DATA.VAR_NAME[s.FREQ_VAR];
    }
    if (o.confidence) {
        s.CONF_95 = 0;
        (*o.confidence == "90" ? s.CONF_90 : *o.confidence == "99" ? s.CONF_99 : s.CONF_95) = 1;
    }
    if (!o.upper) return {};
    s.SELECT_JOIN = o.orJoin ? 2 : 1;
    if (const int e = takeComparison(1, *o.upper)) return {e};
    if (o.lower)
        if (const int e = takeComparison(2, *o.lower)) return {e};
    if (FIRSTSELECTED() == 0) return {o.lower ? (o.orJoin ? 22 : 24) : 20};
    return {};
}

bool sameValue(int gold, int c, double value, const Name12& text)
{
    return isCharacter(gold) ? CHARVM(c, gold) == text : REALVM(c, gold) == value;
}

// The two values of the gold standard among the selected cases, in the
// order met, as the run finds them: 214 (with the case) for a third, 203
// for fewer than two.
Failure findGoldValues(double value[2], Name12 text[2])
{
    const int gold = TORVIK_VAR.SETTINGS.GOLD_VAR;
    int found = 0;
    for (int c = 1; c <= GLOBAL_VAR.DATA.N_CASES; ++c) {
        if (!SELECTED(c) || VALUEMISSING(c, gold)) continue;
        if (found > 0 && sameValue(gold, c, value[0], text[0])) continue;
        if (found > 1 && sameValue(gold, c, value[1], text[1])) continue;
        if (found == 2) return {214, c};
        value[found] = isCharacter(gold) ? MISSING_VALUE : REALVM(c, gold);
        text[found] = isCharacter(gold) ? CHARVM(c, gold) : Name12();
        ++found;
    }
    if (found < 2) return {203};
    return {};
}

// Which of the two values --positive names: 0 or 1, -1 for neither.
int positiveIndex(const QString& wanted, const double value[2], const Name12 text[2])
{
    const std::string w = wanted.trimmed().toStdString();
    for (int i = 0; i < 2; ++i) {
        if (isCharacter(TORVIK_VAR.SETTINGS.GOLD_VAR)) {
            if (text[i].trimmed() == w) return i;
        } else {
            double x = 0;
            if (isNumericText(w, &x) && x == value[i]) return i;
        }
    }
    return -1;
}

// The markers: those named, or every numeric variable but the gold
// standard, frequency and selection variables; less those excluded.
std::vector<int> chooseMarkers(const ScreenOptions& o)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    std::vector<int> excluded;
    for (const QString& name : o.excluded) excluded.push_back(variableNumber(name));
    auto out = [&excluded](int v) { return std::find(excluded.begin(), excluded.end(), v) != excluded.end(); };
    std::vector<int> markers;
    if (!o.surrogates.isEmpty()) {
        for (const QString& name : o.surrogates)
            if (!out(variableNumber(name))) markers.push_back(variableNumber(name));
        return markers;
    }
    for (int v = 1; v <= GLOBAL_VAR.DATA.N_VARS; ++v)
        if (!isCharacter(v) && v != s.GOLD_VAR && v != s.FREQ_VAR && v != s.SELECT_VAR1 && v != s.SELECT_VAR2 &&
            !out(v))
            markers.push_back(v);
    return markers;
}

// The markers' values of the run's cases into `columns`, a column a
// marker, the markers shared among the threads. The cells of a case lie
// together in the block: each thread takes tiles of a few cases over its
// own markers, so that the cells read and the values written stay in the
// cache.
void gatherColumns(const std::vector<int>& cases, const std::vector<int>& markers, double* columns, int threads)
{
    const std::size_t n = cases.size(), k = markers.size();
    const std::size_t parts = static_cast<std::size_t>(std::max(1, std::min<int>(threads, static_cast<int>(k))));
    auto fill = [&](std::size_t part) {
        const std::size_t first = k * part / parts, last = k * (part + 1) / parts;
        constexpr std::size_t TILE = 64;
        for (std::size_t from = 0; from < n; from += TILE) {
            const std::size_t to = std::min(n, from + TILE);
            for (std::size_t j = first; j < last; ++j)
                for (std::size_t i = from; i < to; ++i) columns[j * n + i] = REALVM(cases[i], markers[j]);
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t part = 1; part < parts; ++part) helpers.emplace_back(fill, part);
    fill(0);
    for (std::thread& t : helpers) t.join();
}

int failed(const Failure& f, ScreenReport& report, const ScreenOptions& o)
{
    const std::string text = errorText(f.number, f.row);
    std::fprintf(stderr, "torvik-batch screen: error %d: %s\n", f.number, text.c_str());
    report.messages << QString::fromStdString(text);
    if (o.analysis.json && !writeScreenJson(report, o.analysis.jsonOut)) return 1;
    return 1;
}

}  // namespace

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

    ScriptedUser user;
    bool unexpected = false;
    const int scanError = readFile(o, user, unexpected);
    if (unexpected) return 1;
    if (scanError != 0 || errorShown(user)) {
        printErrors(user, "screen");
        if (scanError == 1 && !errorShown(user))
            std::fprintf(stderr, "torvik-batch screen: cannot read %s\n", qPrintable(o.analysis.fileAsGiven));
        return 1;
    }

    QStringList names{o.analysis.gold};
    names << o.surrogates << o.excluded << o.analysis.freq
          << (o.analysis.upper ? o.analysis.upper->name : QString())
          << (o.analysis.lower ? o.analysis.lower->name : QString());
    for (const QString& name : names)
        if (!name.isEmpty() && variableNumber(name) == 0) return analyzeUsageError("the file has no variable " + name);
    for (const QString& name : o.surrogates)
        if (isCharacter(variableNumber(name))) return analyzeUsageError("the surrogate " + name + " is not numeric");

    ScreenReport report;
    report.file = o.analysis.fileAsGiven;
    report.gold = o.analysis.gold;
    for (const QJsonValue m : messageTexts(user)) report.messages << m.toString();
    report.screen.direction = o.either ? ScreenDirection::Either
                              : o.analysis.lowPositive ? ScreenDirection::Low
                                                       : ScreenDirection::High;
    if (const Failure f = setOptions(o); f.number != 0) return failed(f, report, o);
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    report.confidence = s.CONF_90 == 1 ? 90 : s.CONF_99 == 1 ? 99 : 95;

    double value[2] = {MISSING_VALUE, MISSING_VALUE};
    Name12 text[2];
    if (const Failure f = findGoldValues(value, text); f.number != 0) return failed(f, report, o);
    int positive = 0;
    if (o.analysis.positive) {
        positive = positiveIndex(*o.analysis.positive, value, text);
        if (positive < 0) {
            std::fprintf(stderr, "torvik-batch screen: the gold standard's values are %s and %s, not %s\n",
                         qPrintable(jsonValueText(s.GOLD_VAR, value[0], text[0])),
                         qPrintable(jsonValueText(s.GOLD_VAR, value[1], text[1])), qPrintable(*o.analysis.positive));
            return analyzeUsageError("--positive names no value of the gold standard");
        }
    }
    const int negative = 1 - positive;
    report.screen.positive = jsonValueText(s.GOLD_VAR, value[positive], text[positive]).toStdString();

    // The cases of the run: selected, with the gold standard, the selection
    // variables and a count; each marker then takes those with its value.
    std::vector<int> cases;
    std::vector<unsigned char> isPositive;
    std::vector<int> weight;
    const int gold = s.GOLD_VAR;
    const double negativeValue = value[negative];
    for (int c = 1; c <= GLOBAL_VAR.DATA.N_CASES; ++c) {
        if (!SELECTED(c) || VALUEMISSING(c, gold)) continue;
        if ((s.SELECT_VAR1 > 0 && VALUEMISSING(c, s.SELECT_VAR1)) || (s.SELECT_VAR2 > 0 && VALUEMISSING(c, s.SELECT_VAR2)))
            continue;
        const int w = CASECOUNT(c);
        if (w < 1) continue;
        const bool neg = isCharacter(gold) ? CHARVM(c, gold) == text[negative]
                                           : std::fabs(REALVM(c, gold) - negativeValue) <=
                                                 std::fabs(negativeValue) * 1.0e-15;
        cases.push_back(c);
        isPositive.push_back(neg ? 0 : 1);
        weight.push_back(w);
    }
    if (cases.empty()) return failed({14}, report, o);
    report.screen.casesUsed = static_cast<int>(cases.size());

    const std::vector<int> markers = chooseMarkers(o);
    if (markers.empty()) return analyzeUsageError("no numeric variable is left to screen");
    const std::size_t n = cases.size();
    const int threads = loadThreads();
    // Not zeroed: every value is written once, and the pages are first
    // touched by the threads that fill them.
    const std::unique_ptr<double[]> columns(new (std::nothrow) double[markers.size() * n]);
    if (!columns) {
        std::fprintf(stderr, "torvik-batch screen: no memory for the markers' values\n");
        return 1;
    }
    gatherColumns(cases, markers, columns.get(), threads);

    ScreenInput input;
    input.n = static_cast<int>(n);
    for (std::size_t j = 0; j < markers.size(); ++j) {
        input.columns.push_back(columns.get() + j * n);
        report.screen.names.push_back(GLOBAL_VAR.DATA.VAR_NAME[markers[j]].trimmed());
    }
    input.positive = isPositive.data();
    input.weight = weight.data();
    input.direction = report.screen.direction;
    input.z = INVNOR(report.confidence == 90 ? 0.95 : report.confidence == 99 ? 0.995 : 0.975);
    input.threads = threads;
    SCREENMARKERS(input, report.screen.result);

    const bool anyFile = o.analysis.json || !o.csvOut.isEmpty() || !o.analysis.outDir.isEmpty();
    bool ok = true;
    if (!o.analysis.outDir.isEmpty()) ok = writeScreenText(report, o.analysis.outDir) && ok;
    if (!o.csvOut.isEmpty()) ok = writeScreenCsv(report, o.csvOut) && ok;
    if (o.analysis.json) ok = writeScreenJson(report, o.analysis.jsonOut) && ok;
    if (!anyFile) ok = writeScreenText(report, QString());
    return ok ? 0 : 1;
}
