#include "batch/analyze.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_dialog.h"
#include "analysis/data_options.h"
#include "analysis/run.h"
#include "state/global_state.h"
#include "platform/scripted_user.h"
#include "platform/window.h"
#include "batch/analyze_options.h"
#include "batch/analyze_output.h"
#include "batch/batch_start.h"
#include "data/dataset_store.h"
#include "files/open_data_file.h"
#include "messages/message_catalogue.h"
#include "messages/messages.h"

namespace {

// --- the script that plays the user

int variableNumber(const QString& name)
{
    for (int v = 1; v <= GLOBAL_VAR.DATA.N_VARS; ++v)
        if (QString::fromStdString(GLOBAL_VAR.DATA.VAR_NAME[v].trimmed()) == name) return v;
    return 0;
}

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

// An output must never be written over the data it was made from.
QString outputNamingInput(const AnalyzeOptions& o)
{
    QStringList outputs{o.printPdf};
    if (o.json && o.jsonOut != "-") outputs << o.jsonOut;
    if (!o.outDir.isEmpty())
        for (const char* name : {"frequencies.txt", "probabilities.txt", "statistics.txt", "thresholds.txt",
                                 "ROC.bmp", "CIplot.bmp"})
            outputs << o.outDir + "/" + name;
    for (const QString& out : outputs)
        if (!out.isEmpty() && sameFile(out, o.file)) return out;
    return {};
}

bool errorShown(const ScriptedUser& user) { return !user.numbers("error").empty(); }

void printErrors(const ScriptedUser& user)
{
    for (const ShownRecord& r : user.shown())
        if (r.kind == "error") std::fprintf(stderr, "torvik-batch analyze: error %d: %s\n", r.number, r.text.c_str());
}

}  // namespace

int runAnalyze(const QStringList& arguments)
{
    AnalyzeOptions o;
    if (const int status = parseAnalyzeOptions(arguments, o)) return status;

    if (const QString out = outputNamingInput(o); !out.isEmpty()) {
        std::fprintf(stderr, "torvik-batch analyze: %s is the input file: write the output elsewhere\n",
                     qPrintable(out));
        return 1;
    }
    if (!attachDataset("analyze")) return 1;

    // The graphs' temporary bitmaps go to the current folder: one of the
    // run's own, so that nothing is left behind and parallel runs stay apart.
    QTemporaryDir work;
    const QString startFolder = QDir::currentPath();
    if (!work.isValid() || !QDir::setCurrent(work.path())) {
        std::fprintf(stderr, "torvik-batch analyze: cannot make a working folder\n");
        return 1;
    }
    struct BackHome {
        QString folder;
        ~BackHome() { QDir::setCurrent(folder); }
    } backHome{startFolder};

    ScriptedUser user;
    bool unexpected = false;
    user.onUnexpected([&unexpected](const std::string& what) {
        unexpected = true;
        std::fprintf(stderr, "torvik-batch analyze: the program showed what no option answers: %s\n", what.c_str());
    });
    ScriptStep& structure = user.always("File Structure");
    if (o.delimiter) structure.choose(structureRadio(*o.delimiter));
    if (o.names) structure.tick("Names of variables are at the top of the file.");
    if (o.noNames) structure.untick("Names of variables are at the top of the file.");
    structure.press("OK");
    user.always("Warning Message").press("OK");
    user.always("Torvik Error Message").press("OK");
    user.always("Message").press("OK");
    // A failed run brings the ROC Analysis dialog back: the script leaves it.
    user.always("ROC Analysis").closeBox();

    QJsonArray groups;
    setGroupListener([&groups](const AnalysedGroup& g) { groups.append(groupJson(g)); });
    struct Unlisten {
        ~Unlisten() { setGroupListener({}); }
    } unlisten;

    auto finish = [&](int status) {
        if (o.json && !writeRunJson(o, user, groups)) return 1;
        return status;
    };

    // Open the file as File > Open does.
    const QFileInfo info(o.file);
    if (!info.isFile() || !info.isReadable()) {
        std::fprintf(stderr, "torvik-batch analyze: error 5: %s\n", errorText(5).c_str());
        return 1;
    }
    if (READDATAFILE(o.file.toStdString()) != 0 || errorShown(user)) {
        printErrors(user);
        return finish(1);
    }
    GLOBAL_VAR.DATA_OPTIONS_ENABLED = GLOBAL_VAR.DATA.N_VARS > 0 ? 1 : 0;

    for (const QString& name : {o.gold, o.surrogate, o.group, o.freq, o.upper ? o.upper->name : QString(),
                                o.lower ? o.lower->name : QString()})
        if (!name.isEmpty() && variableNumber(name) == 0) return analyzeUsageError("the file has no variable " + name);

    // The data options, each through its dialog.
    auto option = [&](const char* caption, const std::function<void(ScriptStep&)>& fill, int (*command)()) {
        fill(user.expect(caption));
        command();
        return !errorShown(user) && !unexpected;
    };
    const auto chooseOne = [](const QString& name) {
        return [name](ScriptStep& step) { step.select(1, name.toStdString()).press("Choose->").press("OK"); };
    };
    if (!o.group.isEmpty() && !option("Analyze by Groups", chooseOne(o.group), MA_BYGROUP)) {
        printErrors(user);
        return finish(1);
    }
    if (o.upper && !option("Select Cases", [&o](ScriptStep& step) { fillSelection(step, o); }, MA_SELECTCASE)) {
        printErrors(user);
        return finish(1);
    }
    if (!o.freq.isEmpty() && !option("Frequency Variable", chooseOne(o.freq), MA_FREQUENCYVAR)) {
        printErrors(user);
        return finish(1);
    }

    // The ROC Analysis dialog: first the choices and the Settings sheet, left
    // by the close box (which keeps them), then "Go!".
    ScriptStep& choices = user.expect("ROC Analysis");
    choices.select(1, o.gold.toStdString()).press("Choose->", 1);
    choices.select(1, o.surrogate.toStdString()).press("Choose->", 2);
    if (wantsSettings(o)) {
        choices.press("Settings");
        fillSettings(user.expect("Settings"), o);
    }
    choices.closeBox();
    TORVIKGO();
    if (errorShown(user) || unexpected) {
        printErrors(user);
        return finish(1);
    }

    user.expect("ROC Analysis").press("Go!");
    bool noSuchValue = false;
    const std::optional<QString> wanted = o.positive;
    user.expect("Values for State of the Gold Standard")
        .check([&noSuchValue, wanted](LiveWindow& w) {
            const std::vector<std::string> radios = w.radios();  // the two values, then the directions
            if (!wanted || radios.size() < 2) return;
            const int button = positiveButton(radios[0], radios[1], *wanted);
            if (button == 0) {
                noSuchValue = true;
                std::fprintf(stderr, "torvik-batch analyze: the gold standard's values are %s and %s, not %s\n",
                             radios[0].c_str(), radios[1].c_str(), qPrintable(*wanted));
                return;
            }
            w.choose(radios[button - 1]);
        })
        .choose(o.lowPositive ? "Low Values" : "High Values")
        .press("OK");
    if (!o.positive) {
        // The first value found unless told otherwise, whatever an earlier run chose.
        TORVIK_VAR.RUN.FIRST_VALUE_CHOSEN = 1;
        TORVIK_VAR.RUN.SECOND_VALUE_CHOSEN = 0;
    }
    TORVIKGO();
    if (noSuchValue) return analyzeUsageError("--positive names no value of the gold standard");
    if (errorShown(user) || unexpected) {
        printErrors(user);
        return finish(1);
    }

    if (!o.outDir.isEmpty() && !writeOutputs(o.outDir, o.graphEnding)) {
        printErrors(user);
        std::fprintf(stderr, "torvik-batch analyze: cannot write the output into %s\n", qPrintable(o.outDir));
        return finish(1);
    }
    if (!o.printPdf.isEmpty() && !printToPdf(o, user)) return finish(1);
    return finish(0);
}
