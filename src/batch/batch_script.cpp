#include "batch/batch_script.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

#include "analysis/data_options.h"
#include "analysis/option_dialog.h"
#include "analysis/select_cases.h"
#include "analysis/settings_sheet.h"
#include "batch/batch_start.h"
#include "state/global_state.h"
#include "data/dataset_store.h"
#include "data/value_text.h"
#include "files/open_data_file.h"
#include "messages/message_catalogue.h"

namespace {

// Which of the two values found is --positive's: 1 or 2, 0 for neither.
int positiveButton(const std::string& first, const std::string& second, const QString& wanted)
{
    const std::string w = wanted.trimmed().toStdString();
    if (!isCharacterVariable(TORVIK_VAR.SETTINGS.GOLD_VAR)) {
        double x = 0, a = 0, b = 0;
        if (!isNumericText(w, &x)) return 0;
        if (isNumericText(first, &a) && a == x) return 1;
        if (isNumericText(second, &b) && b == x) return 2;
        return 0;
    }
    if (first == w) return 1;
    if (second == w) return 2;
    return 0;
}

// A radio button chosen: it is 1 and the others of its group 0.
void choose(int& chosen, std::initializer_list<int*> others)
{
    for (int* other : others) *other = 0;
    chosen = 1;
}

// A number typed into a field of the sheet, as the field reads it.
void typeInto(int& field, const std::optional<QString>& typed)
{
    if (typed) field = typed->trimmed().toInt();
}
void typeInto(double& field, const std::optional<QString>& typed)
{
    if (typed) field = typed->trimmed().toDouble();
}

// A data option's dialog of one "Choose->": the variable chosen, then OK.
// The error shown (13 without cases), or 0.
int chooseOne(const QString& name, int (*choose)())
{
    if (!openDataOption()) return GLOBAL_VAR.ERROR_NUMBER;
    TORVIK_VAR.LIST_SELECTION = variableNumber(name);
    choose();
    return 0;
}

SelectionRow selectionRow(const Comparison& c)
{
    SelectionRow row;
    row.variable = variableNumber(c.name);
    row.function = c.function;
    row.typed = c.value.toStdString();
    return row;
}

}  // namespace

bool wantsSettings(const AnalyzeOptions& o)
{
    return o.modelGiven || o.maxIterations || o.tolerance || o.maxCategories || o.graphs || o.curveOnly ||
           o.confidence || o.prior || o.costFp || o.costFn || o.benefitTp || o.benefitTn || o.partialArea ||
           o.bootstrap || o.accuracy;
}

int applySettings(const AnalyzeOptions& o)
{
    if (!wantsSettings(o)) return 0;
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    // What the sheet does as it opens: without a grouping variable there is
    // only the individual graph.
    if (s.GROUP_VAR == 0) {
        s.GRAPH_INDIVIDUAL = 1;
        s.GRAPH_MULTIPLE = 0;
    }
    if (o.modelGiven) {
        if (o.binormal)
            choose(s.MODEL_BINORMAL, {&s.MODEL_NONPARAMETRIC});
        else
            choose(s.MODEL_NONPARAMETRIC, {&s.MODEL_BINORMAL});
    }
    typeInto(s.MAX_ITERATIONS, o.maxIterations);
    typeInto(s.TOLERANCE, o.tolerance);
    typeInto(s.MAX_CATEGORIES, o.maxCategories);
    if (o.graphs) {
        if (*o.graphs == "multiple")
            choose(s.GRAPH_MULTIPLE, {&s.GRAPH_INDIVIDUAL});
        else
            choose(s.GRAPH_INDIVIDUAL, {&s.GRAPH_MULTIPLE});
    }
    if (o.curveOnly) choose(s.GRAPH_CURVE_ONLY, {&s.GRAPH_POINTS_AND_CURVE});
    if (o.confidence) {
        int* level = *o.confidence == "90" ? &s.CONF_90 : *o.confidence == "99" ? &s.CONF_99 : &s.CONF_95;
        s.CONF_90 = s.CONF_95 = s.CONF_99 = 0;
        *level = 1;
    }
    typeInto(s.PRIOR_PROBABILITY, o.prior);
    typeInto(s.COST_FALSE_POSITIVE, o.costFp);
    typeInto(s.COST_FALSE_NEGATIVE, o.costFn);
    typeInto(s.BENEFIT_TRUE_POSITIVE, o.benefitTp);
    typeInto(s.BENEFIT_TRUE_NEGATIVE, o.benefitTn);
    // The page "Partial Area": --bootstrap alone bootstraps the whole area.
    if (o.partialArea) {
        s.PARTIAL_AREA = 1;
        if (o.partialSensitivity)
            choose(s.PARTIAL_SENSITIVITY, {&s.PARTIAL_SPECIFICITY});
        else
            choose(s.PARTIAL_SPECIFICITY, {&s.PARTIAL_SENSITIVITY});
        s.PARTIAL_FROM = o.partialArea->first;
        s.PARTIAL_TO = o.partialArea->second;
    }
    if (o.bootstrap) {
        // Beside --accuracy alone, the replicates are the accuracy's and ask
        // for no bootstrap of the area.
        if (!o.accuracy || o.partialArea) s.BOOTSTRAP_AREA = 1;
        s.PARTIAL_REPLICATES = *o.bootstrap;
    }
    if (o.seed) s.PARTIAL_SEED = *o.seed;
    // The page "Accuracy": its bootstrap takes the replicates and seed of
    // --bootstrap and --seed.
    if (o.accuracy) {
        s.ACCURACY_AT_CUTOFFS = 1;
        if (o.bootstrap) s.ACCURACY_REPLICATES = *o.bootstrap;
        if (o.seed) s.ACCURACY_SEED = static_cast<int>(*o.seed);
    }
    EXITSETTINGS();
    return GLOBAL_VAR.ERROR_NUMBER;
}

std::optional<int> namesOption(const AnalyzeOptions& o)
{
    if (o.names) return 1;
    if (o.noNames) return 0;
    return std::nullopt;
}

struct WorkFolder::Data {
    QTemporaryDir work;
    // Initialised when the object is built, before the constructor changes folders, so it holds
    // the folder to return to.
    QString startFolder = QDir::currentPath();
};

WorkFolder::WorkFolder(const char* command) : d_(new Data)
{
    // The change of folder is tried only if the temporary one could be made.
    ok_ = d_->work.isValid() && QDir::setCurrent(d_->work.path());
    if (!ok_) std::fprintf(stderr, "torvik-batch %s: cannot make a working folder\n", command);
}

WorkFolder::~WorkFolder()
{
    // The program leaves the folder before it is deleted, because some systems refuse to remove a
    // current folder. Deleting the data then removes the temporary folder and its contents.
    QDir::setCurrent(d_->startFolder);
    delete d_;
}

namespace {

// A graph of --out in the run's form, numbered for groups or not (ROC.png,
// ROC(3).png, CIplot.png): the number of groups is known only after the run,
// so every such name in the folder is looked at, links included.
QString graphNamingInput(const AnalyzeOptions& o)
{
    if (o.outDir.isEmpty()) return {};
    const QRegularExpression graph("^(ROC|CIplot)(\\([0-9]+\\))?" +
                                   QRegularExpression::escape(QString::fromStdString(o.graphEnding)) + "$");
    const QDir folder(o.outDir);
    for (const QString& name : folder.entryList(QDir::Files | QDir::System | QDir::Hidden))
        if (graph.match(name).hasMatch() && sameFile(folder.filePath(name), o.file)) return folder.filePath(name);
    return {};
}

}  // namespace

QString outputNamingInput(const AnalyzeOptions& o, std::initializer_list<const char*> outFiles)
{
    QStringList outputs{o.printPdf};
    if (o.json && o.jsonOut != "-") outputs << o.jsonOut;
    if (!o.outDir.isEmpty())
        for (const char* name : outFiles) outputs << o.outDir + "/" + name;
    for (const QString& out : outputs)
        if (!out.isEmpty() && sameFile(out, o.file)) return out;
    return graphNamingInput(o);
}

// Variables count from 1, which leaves 0 free for "not found". Stored names are trimmed before the
// comparison, and letter case counts.
int variableNumber(const QString& name)
{
    for (int v = 1; v <= GLOBAL_VAR.DATA.N_VARS; ++v)
        if (QString::fromStdString(GLOBAL_VAR.DATA.VAR_NAME[v].trimmed()) == name) return v;
    return 0;
}

namespace {

// Why a name given is none of the file's: the reader cuts names to 12
// characters (warning 1), so the name may stand there cut; a names row alone
// has variables but no cases.
QString noVariableText(const QString& name)
{
    QString text = "the file has no variable " + name;
    // Characters, not QString's UTF-16 units: one beyond U+FFFF is two of them.
    const std::string whole = name.toStdString();
    const QString cut = QString::fromStdString(whole.substr(0, characterPrefix(whole, Name12::LENGTH)));
    if (cut.size() < name.size() && variableNumber(cut) > 0)
        text += ": names are cut to 12 characters, and this one reads " + cut;
    if (GLOBAL_VAR.DATA.N_CASES == 0) text += " (and no cases: it holds only its names row)";
    return text;
}

}  // namespace

bool fileReadable(const AnalyzeOptions& o, const char* command)
{
    const int refusal = dataFileRefusal(o.file.toStdString());
    if (refusal == 0) return true;
    std::fprintf(stderr, "torvik-batch %s: error %d: %s\n", command, refusal, errorText(refusal).c_str());
    return false;
}

int openWithOptions(BatchSession& session, const AnalyzeOptions& o, const QStringList& others)
{
    if (READDATAFILE(o.file.toStdString()) != 0 || session.errorShown()) {
        session.printErrors();
        return 1;
    }
    GLOBAL_VAR.DATA_OPTIONS_ENABLED = GLOBAL_VAR.DATA.N_VARS > 0 ? 1 : 0;

    QStringList names{o.gold};
    names << others << o.group << o.freq << (o.upper ? o.upper->name : QString())
          << (o.lower ? o.lower->name : QString());
    for (const QString& name : names)
        if (!name.isEmpty() && variableNumber(name) == 0) {
            session.printWarnings();
            return analyzeUsageError(noVariableText(name));
        }

    // Analyze by Groups, Select Cases and Frequency Variable, in the order of the menu.
    int error = o.group.isEmpty() ? 0 : chooseOne(o.group, BYCB);
    if (error == 0 && o.upper) {
        const SelectionRow lower = o.lower ? selectionRow(*o.lower) : SelectionRow{};
        error = selectCasesAsTyped(selectionRow(*o.upper), o.lower ? &lower : nullptr, o.orJoin ? 2 : 1);
    }
    if (error == 0 && !o.freq.isEmpty()) error = chooseOne(o.freq, FRQCB);
    if (error != 0 || session.errorShown()) {
        session.printErrors();
        return 1;
    }
    return 0;
}

bool CommandLineDecisions::goldValues(const std::string& first, const std::string& second)
{
    RunResults& r = TORVIK_VAR.RUN;
    if (o_.positive) {
        const int button = positiveButton(first, second, *o_.positive);
        if (button == 0) {
            noSuchValue_ = true;
            std::fprintf(stderr, "torvik-batch %s: the gold standard's values are %s and %s, not %s\n", command_,
                         first.c_str(), second.c_str(), qPrintable(*o_.positive));
            return false;
        }
        r.FIRST_VALUE_CHOSEN = button == 1 ? 1 : 0;
        r.SECOND_VALUE_CHOSEN = button == 2 ? 1 : 0;
    } else {
        // Without --positive the first value found is positive, whatever an earlier run chose.
        r.FIRST_VALUE_CHOSEN = 1;
        r.SECOND_VALUE_CHOSEN = 0;
    }
    r.HIGH_VALUES_CHOSEN = o_.lowPositive ? 0 : 1;
    r.LOW_VALUES_CHOSEN = o_.lowPositive ? 1 : 0;
    return true;
}
