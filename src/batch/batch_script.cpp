#include "batch/batch_script.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

#include "analysis/data_options.h"
#include "batch/batch_start.h"
#include "state/global_state.h"
#include "platform/scripted_user.h"
#include "data/dataset_store.h"
#include "files/open_data_file.h"
#include "messages/message_catalogue.h"

namespace {

bool isCharacter(int v) { return GLOBAL_VAR.DATA.VAR_TYPE[v] == 'C'; }

// Select Cases: the list boxes are the variables, the upper functions, AND/OR
// and the lower functions; the fields the upper name and value, the lower
// name and value.
void fillSelection(ScriptStep& step, const AnalyzeOptions& o)
{
    step.select(1, o.upper->name.toStdString()).press("Choose->", 1);
    step.select(2, o.upper->function).type(2, o.upper->value.toStdString());
    if (o.lower) {
        step.select(1, o.lower->name.toStdString()).press("Choose->", 2);
        step.select(4, o.lower->function).type(4, o.lower->value.toStdString());
        step.select(3, o.orJoin ? "OR" : "AND");
    }
    step.press("OK");
}

// Which of the two values the dialog shows is --positive's: 1 or 2, 0 for neither.
int positiveButton(const std::string& first, const std::string& second, const QString& wanted)
{
    const std::string w = wanted.trimmed().toStdString();
    if (!isCharacter(TORVIK_VAR.SETTINGS.GOLD_VAR)) {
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

}  // namespace

bool wantsSettings(const AnalyzeOptions& o)
{
    return o.modelGiven || o.maxIterations || o.tolerance || o.maxCategories || o.graphs || o.curveOnly ||
           o.confidence || o.prior || o.costFp || o.costFn || o.benefitTp || o.benefitTn;
}

// The Settings sheet: its fields are the three binormal ones, the prior, and
// the two costs and two benefits.
void fillSettings(ScriptStep& step, const AnalyzeOptions& o)
{
    if (o.modelGiven) step.choose(o.binormal ? "Bivariate Normal Model" : "Nonparametric Model");
    if (o.maxIterations) step.type(1, o.maxIterations->toStdString());
    if (o.tolerance) step.type(2, o.tolerance->toStdString());
    if (o.maxCategories) step.type(3, o.maxCategories->toStdString());
    if (o.graphs || o.curveOnly) step.page("Graphics");
    if (o.graphs)
        step.choose(*o.graphs == "multiple" ? "Display multiple ROC's on a single Graph" : "Display individual ROC Graph(s)");
    if (o.curveOnly) step.choose("Display ROC curve only");
    if (o.confidence || o.prior || o.costFp || o.costFn || o.benefitTp || o.benefitTn) step.page("Parameters");
    if (o.confidence) step.choose(o.confidence->toStdString() + "%");
    const std::pair<const std::optional<QString>*, int> fields[] = {
        {&o.prior, 4}, {&o.costFp, 5}, {&o.costFn, 6}, {&o.benefitTp, 7}, {&o.benefitTn, 8}};
    for (const auto& [value, field] : fields)
        if (*value) step.type(field, (*value)->toStdString());
    step.press("OK");
}

struct WorkFolder::Data {
    QTemporaryDir work;
    QString startFolder = QDir::currentPath();
};

WorkFolder::WorkFolder(const char* command) : d_(new Data)
{
    ok_ = d_->work.isValid() && QDir::setCurrent(d_->work.path());
    if (!ok_) std::fprintf(stderr, "torvik-batch %s: cannot make a working folder\n", command);
}

WorkFolder::~WorkFolder()
{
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

int variableNumber(const QString& name)
{
    for (int v = 1; v <= GLOBAL_VAR.DATA.N_VARS; ++v)
        if (QString::fromStdString(GLOBAL_VAR.DATA.VAR_NAME[v].trimmed()) == name) return v;
    return 0;
}

bool errorShown(const ScriptedUser& user) { return !user.numbers("error").empty(); }

void printErrors(const ScriptedUser& user, const char* command)
{
    for (const ShownRecord& r : user.shown())
        if (r.kind == "error") std::fprintf(stderr, "torvik-batch %s: error %d: %s\n", command, r.number, r.text.c_str());
}

void answerAlways(ScriptedUser& user, const AnalyzeOptions& o, const char* command, const std::string& dialog,
                  bool& unexpected)
{
    user.onUnexpected([&unexpected, command](const std::string& what) {
        unexpected = true;
        std::fprintf(stderr, "torvik-batch %s: the program showed what no option answers: %s\n", command, what.c_str());
    });
    ScriptStep& structure = user.always("File Structure");
    if (o.delimiter) structure.choose(structureRadio(*o.delimiter));
    if (o.names) structure.tick("Names of variables are at the top of the file.");
    if (o.noNames) structure.untick("Names of variables are at the top of the file.");
    structure.press("OK");
    user.always("Warning Message").press("OK");
    user.always("Torvik Error Message").press("OK");
    user.always("Message").press("OK");
    user.always(dialog).closeBox();
}

namespace {

// Why a name given is none of the file's: the reader cuts names to 12
// characters (warning 1), so the name may stand there cut; a names row alone
// has variables but no cases.
QString noVariableText(const QString& name)
{
    QString text = "the file has no variable " + name;
    if (name.size() > 12 && variableNumber(name.left(12)) > 0)
        text += ": names are cut to 12 characters, and this one reads " + name.left(12);
    if (GLOBAL_VAR.DATA.N_CASES == 0) text += " (and no cases: it holds only its names row)";
    return text;
}

void printWarnings(const ScriptedUser& user, const char* command)
{
    for (const ShownRecord& r : user.shown())
        if (r.kind == "warning")
            std::fprintf(stderr, "torvik-batch %s: warning %d: %s\n", command, r.number, r.text.c_str());
}

}  // namespace

bool fileReadable(const AnalyzeOptions& o, const char* command)
{
    const int refusal = dataFileRefusal(o.file.toStdString());
    if (refusal == 0) return true;
    std::fprintf(stderr, "torvik-batch %s: error %d: %s\n", command, refusal, errorText(refusal).c_str());
    return false;
}

int openWithOptions(ScriptedUser& user, const AnalyzeOptions& o, const QStringList& others, const char* command,
                    const bool& unexpected)
{
    if (READDATAFILE(o.file.toStdString()) != 0 || errorShown(user)) {
        printErrors(user, command);
        return 1;
    }
    GLOBAL_VAR.DATA_OPTIONS_ENABLED = GLOBAL_VAR.DATA.N_VARS > 0 ? 1 : 0;

    QStringList names{o.gold};
    names << others << o.group << o.freq << (o.upper ? o.upper->name : QString())
          << (o.lower ? o.lower->name : QString());
    for (const QString& name : names)
        if (!name.isEmpty() && variableNumber(name) == 0) {
            printWarnings(user, command);
            return analyzeUsageError(noVariableText(name));
        }

    auto option = [&](const char* caption, const std::function<void(ScriptStep&)>& fill, int (*dialog)()) {
        fill(user.expect(caption));
        dialog();
        return !errorShown(user) && !unexpected;
    };
    const auto chooseOne = [](const QString& name) {
        return [name](ScriptStep& step) { step.select(1, name.toStdString()).press("Choose->").press("OK"); };
    };
    const bool set = (o.group.isEmpty() || option("Analyze by Groups", chooseOne(o.group), MA_BYGROUP)) &&
                     (!o.upper || option("Select Cases", [&o](ScriptStep& step) { fillSelection(step, o); },
                                         MA_SELECTCASE)) &&
                     (o.freq.isEmpty() || option("Frequency Variable", chooseOne(o.freq), MA_FREQUENCYVAR));
    if (!set) {
        printErrors(user, command);
        return 1;
    }
    return 0;
}

void answerGoldValues(ScriptedUser& user, const AnalyzeOptions& o, const char* command, bool& noSuchValue)
{
    const std::optional<QString> wanted = o.positive;
    user.expect("Values for State of the Gold Standard")
        .check([&noSuchValue, wanted, command](LiveWindow& w) {
            const std::vector<std::string> radios = w.radios();  // the two values, then the directions
            if (!wanted || radios.size() < 2) return;
            const int button = positiveButton(radios[0], radios[1], *wanted);
            if (button == 0) {
                noSuchValue = true;
                std::fprintf(stderr, "torvik-batch %s: the gold standard's values are %s and %s, not %s\n", command,
                             radios[0].c_str(), radios[1].c_str(), qPrintable(*wanted));
                return;
            }
            w.choose(radios[button - 1]);
        })
        .choose(o.lowPositive ? "Low Values" : "High Values")
        .press("OK");
}

void chooseFirstValueUnlessTold(const AnalyzeOptions& o)
{
    if (o.positive) return;
    TORVIK_VAR.RUN.FIRST_VALUE_CHOSEN = 1;
    TORVIK_VAR.RUN.SECOND_VALUE_CHOSEN = 0;
}
