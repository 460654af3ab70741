/*
 * Runs one comparison of ROC areas from parsed options to report, graph and JSON. The choices go
 * through the dialog's callbacks into the global settings, the run hands each finished comparison
 * to a listener that turns it into JSON at once, and the outputs are written last. The steps lean
 * on that shared global state, so their order matters: dataset, working folder, session, open,
 * choices, run, output. After each stage the session is asked whether an error was shown, and that
 * decides the exit status.
 */
#include "batch/compare.h"

#include <QJsonArray>
#include <QDir>
#include <QJsonObject>

#include <cstdio>

#include "analysis/compare_dialog.h"
#include "analysis/compare_run.h"
#include "state/global_state.h"
#include "batch/analyze_output.h"
#include "batch/batch_script.h"
#include "batch/batch_session.h"
#include "batch/batch_start.h"
#include "batch/compare_options.h"
#include "reports/partial_area_json.h"
#include "reports/save_output.h"

namespace {

// The Compare ROC Areas dialog's choices, made as its buttons make them
// (their checks included), and its "Go!". Returns whether no error was shown.
bool chooseVariables(const CompareOptions& c, const BatchSession& session)
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    // LIST_SELECTION is how the callbacks learn which variable is meant, so it has to be set anew
    // before each of them.
    TORVIK_VAR.LIST_SELECTION = variableNumber(c.analysis.gold);
    CMPSTDCB();
    for (const QString& name : c.surrogates) {
        TORVIK_VAR.LIST_SELECTION = variableNumber(name);
        CMPADDCB();
    }
    s.COMPARE_PAIRED = c.paired ? 1 : 0;
    s.COMPARE_UNPAIRED = c.paired ? 0 : 1;
    applySettings(c.analysis);
    // The callbacks return nothing here; their refusals gather in the session, so one test after
    // all the choices covers them. CMPGOCB runs only when none was refused.
    if (session.errorShown()) return false;
    CMPGOCB();
    return !session.errorShown();
}

// Names, case counts and the list shapes are given even when the fit was not estimated. For k
// names there are k curves, a k by k covariance and k(k-1)/2 pairs, so a reader can rely on the
// shape and finds the figures missing instead.
QJsonObject comparisonJson(const ComparedAreas& c)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const RunResults& r = TORVIK_VAR.RUN;
    const RocComparison& x = c.result;
    const bool estimated = x.status == FIT_ESTIMATED;
    QJsonObject o;
    if (c.paired && s.GROUP_VAR > 0)
        o["group"] = jsonValueText(s.GROUP_VAR, r.GROUP_VALUE, r.GROUP_TEXT);
    else
        o["group"] = QJsonValue(QJsonValue::Null);
    o["casesUsed"] = c.casesUsed;
    o["casesLeftOut"] = c.casesLeftOut;
    const int k = static_cast<int>(c.names.size());
    QJsonArray curves, covariance, pairs;
    for (int j = 0; j < k; ++j) {
        // Without an estimate x.curves is not indexed, as it may hold nothing; a default-made
        // curve supplies the fields. The pairs below do the same.
        const ComparedCurve none, &v = estimated ? x.curves[j] : none;
        curves.append(QJsonObject{{"name", QString::fromStdString(c.names[j])}, {"area", jsonNumber(v.area)},
                                  {"seArea", jsonNumber(v.seArea)}, {"lower", jsonNumber(v.lower)},
                                  {"upper", jsonNumber(v.upper)}, {"nNeg", v.nNeg}, {"nPos", v.nPos}});
        QJsonArray row;
        for (int i = 0; i < k; ++i) row.append(estimated ? jsonNumber(x.at(j, i)) : QJsonValue(QJsonValue::Null));
        covariance.append(row);
    }
    // q walks x.pairs beside the two loops: for three curves, (0,1), (0,2), (1,2) are q = 0, 1, 2.
    // The stored pairs must keep this order, or the figures would land under the wrong names.
    std::size_t q = 0;
    for (int a = 0; a < k; ++a)
        for (int b = a + 1; b < k; ++b, ++q) {
            const ComparedPair none, &p = estimated ? x.pairs[q] : none;
            pairs.append(QJsonObject{{"first", QString::fromStdString(c.names[a])},
                                     {"second", QString::fromStdString(c.names[b])},
                                     {"difference", jsonNumber(p.difference)},
                                     {"seDifference", jsonNumber(p.seDifference)}, {"lower", jsonNumber(p.lower)},
                                     {"upper", jsonNumber(p.upper)}, {"z", jsonNumber(p.z)}, {"p", jsonNumber(p.p)},
                                     {"pHolm", jsonNumber(p.pHolm)}});
        }
    o["curves"] = curves;
    o["covariance"] = covariance;
    o["pairs"] = pairs;
    // The joint test of k equal areas has k - 1 degrees of freedom: 2 for three curves.
    o["joint"] = QJsonObject{{"chiSquare", jsonNumber(x.joint.chiSquare)},
                             {"df", k - 1},
                             {"p", jsonNumber(x.joint.p)}};
    if (c.partial) addPartialComparisonJson(o, *c.partial);
    return o;
}

bool writeCompareJson(const CompareOptions& c, const BatchSession& session, const QJsonArray& comparisons)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const RunResults& r = TORVIK_VAR.RUN;
    QJsonObject j;
    j["kind"] = c.paired ? "paired" : "unpaired";
    j["gold"] = c.analysis.gold;
    const bool character = s.GOLD_VAR > 0 && GLOBAL_VAR.DATA.VAR_TYPE[s.GOLD_VAR] == 'C';
    // A run that stopped early may have settled no positive value: a blank text, or a number not
    // above MISSING_VALUE, is then written as null.
    const bool found = s.GOLD_VAR > 0 && (character ? !r.POSITIVE_TEXT.isBlank() : r.POSITIVE_VALUE > MISSING_VALUE);
    j["positive"] = found ? QJsonValue(jsonValueText(s.GOLD_VAR, r.POSITIVE_VALUE, r.POSITIVE_TEXT))
                          : QJsonValue(QJsonValue::Null);
    // 95 is what remains when neither the 90 nor the 99 flag is set.
    j["confidence"] = s.CONF_90 == 1 ? 90 : s.CONF_99 == 1 ? 99 : 95;
    j["model"] = !c.paired && s.MODEL_BINORMAL == 1 ? "binormal" : "nonparametric";
    j["comparisons"] = comparisons;
    j["messages"] = session.messageTexts();
    return writeJson(j, c.analysis.jsonOut, "compare");
}

bool writeCompareOutputs(const QString& dir, const std::string& graphEnding)
{
    if (!QDir().mkpath(dir)) return false;
    // The lock opens the folder, so it can only be taken once mkpath has made it. It is held until
    // both files are written.
    const FolderLock lock(dir);
    if (!writeReportText(GLOBAL_VAR.COMPARE_WINDOW, dir + "/comparison.txt", "compare")) return false;
    // Zeroed so that the final test sees only an error from saving the graph, not one left from
    // before.
    GLOBAL_VAR.ERROR_NUMBER = 0;
    if (GLOBAL_VAR.ROC_WINDOW.hasReport == 1) MA_SAVOUT4(dir.toStdString() + "/ROC" + graphEnding);
    return GLOBAL_VAR.ERROR_NUMBER == 0;
}

}  // namespace

int runCompare(const QStringList& arguments)
{
    CompareOptions c;
    if (const int status = parseCompareOptions(arguments, c)) return status;
    const AnalyzeOptions& o = c.analysis;

    // Checked before anything is opened or created, so a refused run leaves the input untouched.
    if (const QString out = outputNamingInput(o, {"comparison.txt", "ROC.bmp"}); !out.isEmpty()) {
        std::fprintf(stderr, "torvik-batch compare: %s is the input file: write the output elsewhere\n",
                     qPrintable(out));
        return 1;
    }
    if (!attachDataset("compare")) return 1;
    WorkFolder work("compare");
    if (!work.ok()) return 1;

    BatchSession session("compare", o.delimiter, namesOption(o), o.decimalComma);
    QJsonArray comparisons;
    setComparisonListener([&comparisons](int, const ComparedAreas& a) { comparisons.append(comparisonJson(a)); });
    // The listener refers to the local list of comparisons. Declared after that list, this guard
    // is destroyed before it, on every return path, so the listener never outlives what it writes
    // to.
    struct Unlisten {
        ~Unlisten() { setComparisonListener({}); }
    } unlisten;
    // Once the file has been found readable, the ends of the run go through here, so that --json
    // gets its object with the messages even after an error. Usage errors skip it. A JSON that
    // cannot be written turns any status into 1.
    auto finish = [&](int status) {
        if (o.json && !writeCompareJson(c, session, comparisons)) return 1;
        return status;
    };

    if (!fileReadable(o, "compare")) return 1;
    if (const int status = openWithOptions(session, o, c.surrogates))
        return status == 2 ? status : finish(status);

    if (!chooseVariables(c, session)) {
        session.printErrors();
        return finish(1);
    }
    CommandLineDecisions decisions(o, "compare");
    GLOBAL_VAR.ERROR_NUMBER = 0;
    runComparison(&decisions);
    // Asked before errorShown(), because a wrong --positive value is a usage error with status 2,
    // not an error of the run.
    if (decisions.noSuchValue()) return analyzeUsageError("--positive names no value of the gold standard");
    if (session.errorShown()) {
        session.printErrors();
        return finish(1);
    }
    if (!o.outDir.isEmpty() && !writeCompareOutputs(o.outDir, o.graphEnding)) {
        session.printErrors();
        std::fprintf(stderr, "torvik-batch compare: cannot write the output into %s\n", qPrintable(o.outDir));
        return finish(1);
    }
    return finish(0);
}
