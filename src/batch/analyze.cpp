/*
 * Runs one analysis by playing a scripted user against the program's own dialogs. Dialog answers
 * are queued on user before the call that opens the dialog, and errors are looked for after it.
 * TORVIKGO runs twice: once to store the choices, once to press "Go!". Results reach the JSON
 * through a group listener and the files through writeOutputs and printToPdf.
 */
#include "batch/analyze.h"

#include <QJsonArray>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "analysis/analysis_dialog.h"
#include "analysis/run.h"
#include "platform/scripted_user.h"
#include "batch/analyze_options.h"
#include "batch/analyze_output.h"
#include "batch/batch_script.h"
#include "batch/batch_start.h"

int runAnalyze(const QStringList& arguments)
{
    AnalyzeOptions o;
    if (const int status = parseAnalyzeOptions(arguments, o)) return status;

    // Checked before the dataset is opened, so a clash stops the run with nothing written.
    if (const QString out = outputNamingInput(o, {"frequencies.txt", "probabilities.txt", "statistics.txt",
                                                  "thresholds.txt", "ROC.bmp", "CIplot.bmp"});
        !out.isEmpty()) {
        std::fprintf(stderr, "torvik-batch analyze: %s is the input file: write the output elsewhere\n",
                     qPrintable(out));
        return 1;
    }
    if (!attachDataset("analyze")) return 1;
    WorkFolder work("analyze");
    if (!work.ok()) return 1;

    ScriptedUser user;
    bool unexpected = false;
    // A failed run brings the ROC Analysis dialog back: the script leaves it.
    answerAlways(user, o, "analyze", "ROC Analysis", unexpected);

    QJsonArray groups;
    setGroupListener([&groups](const AnalysedGroup& g) { groups.append(groupJson(g)); });
    // The listener holds a reference to the local groups. Being declared after it, unlisten is
    // destroyed first and clears the listener on each return path.
    struct Unlisten {
        ~Unlisten() { setGroupListener({}); }
    } unlisten;

    // Writes the JSON for failed runs too. A JSON that cannot be written turns even status 0 into
    // 1.
    auto finish = [&](int status) {
        if (o.json && !writeRunJson(o, user, groups)) return 1;
        return status;
    };

    if (!fileReadable(o, "analyze")) return 1;
    // Status 2 means wrong usage and leaves without JSON; other failures go through finish.
    if (const int status = openWithOptions(user, o, {o.surrogate}, "analyze", unexpected))
        return status == 2 ? status : finish(status);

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
        printErrors(user, "analyze");
        return finish(1);
    }

    user.expect("ROC Analysis").press("Go!");
    bool noSuchValue = false;
    answerGoldValues(user, o, "analyze", noSuchValue);
    chooseFirstValueUnlessTold(o);
    TORVIKGO();
    // Tested before the error check, so an unknown value is reported as wrong usage, without JSON.
    if (noSuchValue) return analyzeUsageError("--positive names no value of the gold standard");
    if (errorShown(user) || unexpected) {
        printErrors(user, "analyze");
        return finish(1);
    }

    if (!o.outDir.isEmpty() && !writeOutputs(o.outDir, o.graphEnding)) {
        printErrors(user, "analyze");
        std::fprintf(stderr, "torvik-batch analyze: cannot write the output into %s\n", qPrintable(o.outDir));
        return finish(1);
    }
    if (!o.printPdf.isEmpty() && !printToPdf(o, user)) return finish(1);
    return finish(0);
}
