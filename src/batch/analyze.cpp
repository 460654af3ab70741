/*
 * Runs one analysis as a straight sequence: options, dataset, opening the file, the dialog's
 * choices, the run, the outputs. The first step that fails ends it with that step's status. From
 * the opening of the file on, failed runs leave through finish, so that --json describes them too,
 * while wrong usage returns 2 without any JSON.
 */
#include "batch/analyze.h"

#include <QJsonArray>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis_dialog.h"
#include "analysis/run.h"
#include "batch/analyze_options.h"
#include "batch/analyze_output.h"
#include "batch/batch_script.h"
#include "batch/batch_session.h"
#include "batch/batch_start.h"
#include "reports/report_window.h"

namespace {

// The ROC Analysis dialog's choices, made as its "Choose->" buttons make
// them (their checks included). Returns whether no error was shown.
bool chooseVariables(const AnalyzeOptions& o, const BatchSession& session)
{
    TORVIK_VAR.LIST_SELECTION = variableNumber(o.gold);
    STDCB();
    TORVIK_VAR.LIST_SELECTION = variableNumber(o.surrogate);
    SURCB();
    applySettings(o);
    return !session.errorShown();
}

}  // namespace

int runAnalyze(const QStringList& arguments)
{
    AnalyzeOptions o;
    if (const int status = parseAnalyzeOptions(arguments, o)) return status;

    // Compared before the dataset is attached or anything is written; accuracy.txt counts just
    // when --accuracy asks for it.
    QString out = outputNamingInput(o, {"frequencies.txt", "probabilities.txt", "statistics.txt", "thresholds.txt",
                                        "ROC.bmp", "CIplot.bmp", "partial.txt"});
    if (out.isEmpty() && o.accuracy) out = outputNamingInput(o, {"accuracy.txt"});
    if (!out.isEmpty()) {
        std::fprintf(stderr, "torvik-batch analyze: %s is the input file: write the output elsewhere\n",
                     qPrintable(out));
        return 1;
    }
    if (!attachDataset("analyze")) return 1;
    WorkFolder work("analyze");
    if (!work.ok()) return 1;

    BatchSession session("analyze", o.delimiter, namesOption(o), o.decimalComma);
    std::vector<GroupResult> groups;
    // groups is captured by reference: it is still empty when the open or the choices fail, and
    // holds the result of runAnalysis afterwards. JSON that cannot be written turns even status 0
    // into 1.
    auto finish = [&](int status) {
        if (o.json && !writeRunJson(o, session, groups)) return 1;
        return status;
    };

    if (!fileReadable(o, "analyze")) return 1;
    if (const int status = openWithOptions(session, o, {o.surrogate}))
        return status == 2 ? status : finish(status);

    if (!chooseVariables(o, session)) {
        session.printErrors();
        return finish(1);
    }
    CommandLineDecisions decisions(o, "analyze");
    GLOBAL_VAR.ERROR_NUMBER = 0;
    groups = runAnalysis(&decisions);
    // Tested before errorShown, so that a --positive matching no value ends as wrong usage (2) and
    // not as a failed analysis (1).
    if (decisions.noSuchValue()) return analyzeUsageError("--positive names no value of the gold standard");
    if (session.errorShown()) {
        session.printErrors();
        return finish(1);
    }

    if (!o.outDir.isEmpty() && !writeOutputs(o.outDir, o.graphEnding)) {
        session.printErrors();
        std::fprintf(stderr, "torvik-batch analyze: cannot write the output into %s\n", qPrintable(o.outDir));
        return finish(1);
    }
    if (!o.printPdf.isEmpty() && !printToPdf(o)) return finish(1);
    return finish(0);
}
