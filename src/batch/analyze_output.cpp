/*
 * Turns the state a finished analyze run leaves behind into its outputs: text reports and graphs
 * in a folder, one JSON object, and a PDF printout. The run's settings and results come from the
 * global state, while the per-group figures arrive as GroupResult records that groupJson turns
 * into nested objects. Reports, JSON and PDF all end in writeOutputFile, and a failure there is
 * told on standard error and returned as false. printToPdf and writeRunJson share the name of the
 * paper, so the printout has to come before the JSON for the paper to appear in it.
 */
#include "batch/analyze_output.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <cstdio>
#include <string>
#include <utility>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "data/value_text.h"
#include "batch/batch_start.h"
#include "reports/partial_area_json.h"
#include "reports/accuracy_report.h"
#include "reports/print_output.h"
#include "reports/save_output.h"

namespace {

QJsonValue number(double x)
{
    // The first test is written negated so that NaN, for which every comparison is false, becomes
    // null as well; JSON has no form for it.
    if (!(x > MISSING_VALUE) || x >= MISSING_LIMIT) return QJsonValue(QJsonValue::Null);
    return x;
}

// Character values lose the padding of their fixed-length name, and numbers the blanks at the end
// of their formatted text.
QString valueText(bool character, double value, const Name12& text)
{
    if (character) return QString::fromStdString(text.trimmed());
    return QString::fromStdString(trimRight(FLOATTOCHAR(value, 50)));
}

// The paper the printout of --print went on, for the JSON.
std::string printedPaper;
// Clears the paper with the rest of the state, so that a later run in the same process cannot
// report the paper of an earlier one.
const bool printedPaperReset = registerStateReset([] { printedPaper.clear(); });

// The limits of the area at the run's level, as the statistics report gives them.
QJsonObject confidence(const GroupResult& g)
{
    // The level is given even when the limits are unknown; only the two limits turn null then.
    QJsonObject c;
    c["level"] = g.level.percent;
    c["lower"] = g.areaLimits.known ? QJsonValue(g.areaLimits.lower) : QJsonValue(QJsonValue::Null);
    c["upper"] = g.areaLimits.known ? QJsonValue(g.areaLimits.upper) : QJsonValue(QJsonValue::Null);
    return c;
}

}  // namespace

QJsonValue jsonNumber(double x) { return number(x); }

QString jsonValueText(int v, double value, const Name12& text) { return valueText(isCharacterVariable(v), value, text); }

bool writeJson(const QJsonObject& j, const QString& path, const char* command)
{
    std::string why;
    if (writeOutputFile(QJsonDocument(j).toJson(QJsonDocument::Compact), path, why)) return true;
    std::fprintf(stderr, "torvik-batch %s: cannot write %s: %s\n", command,
                 path == "-" ? "the JSON to standard output" : qPrintable(path), why.c_str());
    return false;
}

bool writeReportText(const ReportWindow& window, const QString& path, const char* command)
{
    // A window without a text box counts as empty text, so its file is still written, with nothing
    // in it.
    const std::string text = window.textBox ? window.textBox->text() : std::string();
    std::string why;
    if (writeOutputFile(QByteArray(text.data(), static_cast<qsizetype>(text.size())), path, why)) return true;
    std::fprintf(stderr, "torvik-batch %s: cannot write %s: %s\n", command, qPrintable(path), why.c_str());
    return false;
}

QJsonObject groupJson(const GroupResult& g)
{
    QJsonObject o;
    o["group"] = g.group;
    // Without a grouping variable the key stays and holds null, which a reader can tell from a
    // group whose value is an empty text.
    if (g.grouped)
        o["value"] = valueText(g.characterGroup, g.groupValue, g.groupText);
    else
        o["value"] = QJsonValue(QJsonValue::Null);
    o["K"] = g.K;
    o["NNeg"] = g.NNeg;
    o["NPos"] = g.NPos;
    // Thousands of categories: keys made once, not once per category.
    static const QString VALUE = QStringLiteral("value"), NNEG = QStringLiteral("nNeg"),
                         NPOS = QStringLiteral("nPos"), FPF = QStringLiteral("fpf"), TPF = QStringLiteral("tpf");
    QJsonArray categories;
    // The category arrays are read from index 1 to K; with K = 0 the list is empty, not null.
    for (int k = 1; k <= g.K; ++k)
        categories.append(QJsonObject{{VALUE, g.values[k]}, {NNEG, g.nNeg[k]}, {NPOS, g.nPos[k]},
                                      {FPF, number(g.X[k])}, {TPF, number(g.Y[k])}});
    o["categories"] = categories;

    const QJsonValue none(QJsonValue::Null);
    const RocFigures& f = g.fit;
    QJsonObject fit;
    fit["status"] = f.status;
    fit["area"] = number(f.area);
    fit["seArea"] = number(f.seArea);
    if (g.binormal) {
        fit["a"] = number(f.a);
        fit["seA"] = number(f.seA);
        fit["b"] = number(f.b);
        fit["seB"] = number(f.seB);
        fit["covAB"] = number(f.covAB);
        fit["dArea"] = number(f.dArea);
        fit["seDArea"] = number(f.seDArea);
        fit["dPrime"] = number(f.dPrime);
        fit["seDPrime"] = number(f.seDPrime);
        fit["logLikelihood"] = number(f.logLikelihood);
        fit["chiSquare"] = number(f.chiSquare);
        fit["pChiSquare"] = number(f.pChiSquare);
        fit["df"] = f.df;
        fit["iterations"] = f.iterations;
        // K categories are parted by K - 1 boundaries, so K = 4 lists boundaries 1 to 3. With
        // fewer than two categories, or no negative or no positive cases, the field is null
        // instead of a list.
        if (g.K >= 2 && g.NNeg >= 1 && g.NPos >= 1) {
            QJsonArray z;
            for (int k = 1; k < g.K; ++k) z.append(number(g.boundaries[k]));
            fit["boundaries"] = z;
        } else {
            fit["boundaries"] = none;
        }
    } else {
        // The nonparametric model has no curve: its fields are there, without figures.
        for (const char* field : {"a", "seA", "b", "seB", "covAB", "dArea", "seDArea", "dPrime", "seDPrime",
                                  "logLikelihood", "chiSquare", "pChiSquare", "df", "iterations", "boundaries"})
            fit[field] = none;
    }
    o["confidence"] = confidence(g);
    o["fit"] = fit;
    // Unlike the fields of the fit, these keys are left out altogether when the run did not
    // compute them, so a reader must test for their presence.
    if (g.bootstrapped) {
        o["bootstrapArea"] = bootstrapAreaJson(g.bootstrap);
        if (g.bootstrap.hasPartial) o["partialArea"] = partialAreaJson(g.bootstrap);
    }
    if (g.accuracyShown) o["accuracy"] = accuracyJson(g.accuracy);
    return o;
}

bool writeOutputs(const QString& dir, const std::string& graphEnding)
{
    // The folder has to exist before it can be locked; the lock is then held until the function
    // returns, over reports and graphs alike.
    if (!QDir().mkpath(dir)) return false;
    const FolderLock lock(dir);
    const std::pair<const ReportWindow*, const char*> reports[] = {
        {&GLOBAL_VAR.FREQ_WINDOW, "frequencies.txt"},
        {&GLOBAL_VAR.PROB_WINDOW, "probabilities.txt"},
        {&GLOBAL_VAR.STAT_WINDOW, "statistics.txt"},
        {&GLOBAL_VAR.THRESH_WINDOW, "thresholds.txt"},
    };
    // The first report that fails ends the writing; those written before it stay in the folder.
    for (const auto& [window, name] : reports)
        if (!writeReportText(*window, dir + "/" + name, "analyze")) return false;
    // Only a run that asked for the bootstrap has this report.
    if (GLOBAL_VAR.PARTIAL_WINDOW.hasReport == 1 &&
        !writeReportText(GLOBAL_VAR.PARTIAL_WINDOW, dir + "/partial.txt", "analyze"))
        return false;
    if (TORVIK_VAR.SETTINGS.ACCURACY_AT_CUTOFFS == 1 &&
        !writeReportText(GLOBAL_VAR.ACCURACY_WINDOW, dir + "/accuracy.txt", "analyze"))
        return false;
    // The graph writers report failure only through this global number. An error left from earlier
    // would otherwise skip the CIplot graph and make the whole call return false.
    GLOBAL_VAR.ERROR_NUMBER = 0;
    // A graph without a report is passed over and does not count as a failure.
    if (GLOBAL_VAR.ROC_WINDOW.hasReport == 1) MA_SAVOUT4(dir.toStdString() + "/ROC" + graphEnding);
    if (GLOBAL_VAR.ERROR_NUMBER == 0 && GLOBAL_VAR.CI_WINDOW.hasReport == 1)
        MA_SAVOUT3(dir.toStdString() + "/CIplot" + graphEnding);
    return GLOBAL_VAR.ERROR_NUMBER == 0;
}

bool writeRunJson(const AnalyzeOptions& o, const BatchSession& session, const std::vector<GroupResult>& groups)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const RunResults& r = TORVIK_VAR.RUN;
    QJsonObject j;
    j["file"] = o.fileAsGiven;
    j["gold"] = o.gold;
    j["surrogate"] = o.surrogate;
    j["model"] = s.MODEL_BINORMAL == 1 ? "binormal" : "nonparametric";
    // The variable number is tested first, so its type is asked for only when a gold standard is
    // set. A character variable counts as found by its text, a numeric one by a value above the
    // missing mark.
    const bool found = s.GOLD_VAR > 0 && (isCharacterVariable(s.GOLD_VAR) ? !r.POSITIVE_TEXT.isBlank()
                                                                  : r.POSITIVE_VALUE > MISSING_VALUE);
    if (found)
        j["positive"] = valueText(isCharacterVariable(s.GOLD_VAR), r.POSITIVE_VALUE, r.POSITIVE_TEXT);
    else
        j["positive"] = QJsonValue(QJsonValue::Null);
    j["lowValuesPositive"] = r.LOW_VALUES_POSITIVE == 1;
    j["excludedCases"] = r.EXCLUDED_CASES;
    j["groupCount"] = r.GROUP_COUNT;
    j["messages"] = session.messagesJson();
    QJsonArray list;
    for (const GroupResult& g : groups) list.append(groupJson(g));
    j["groups"] = list;
    // The key appears only with --print; null there means that no paper was recorded.
    if (!o.printPdf.isEmpty())
        j["paper"] = printedPaper.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(printedPaper));
    return writeJson(j, o.jsonOut, "analyze");
}

// Qt's PDF writer does not tell of a write that failed, so the printout
// goes into the run's own folder first and is taken only when it is whole (a
// PDF ends with its %%EOF line); then it replaces the target as every other
// output does. Until then whatever stands at the target is untouched.
bool printToPdf(const AnalyzeOptions& o)
{
    // The path is made absolute from the current folder, which must still be the run's own working
    // folder at this point.
    const QString draft = QDir::current().absoluteFilePath("printout.pdf");
    printOutputItemsToPdf(o.printItems ? *o.printItems : existingPrintItems(), draft.toStdString(), printedPaper);
    QFile pdf(draft);
    if (!pdf.exists()) {
        std::fprintf(stderr, "torvik-batch analyze: nothing to print\n");
        return false;
    }
    QByteArray bytes;
    // A draft that cannot be opened leaves the bytes empty, so it fails the check for the end
    // marker below and needs no branch of its own.
    if (pdf.open(QIODevice::ReadOnly)) bytes = pdf.readAll();
    pdf.close();
    // The draft is removed before the check, so it is gone whether the printout is taken or
    // refused.
    pdf.remove();
    std::string why = "the printout was cut short";
    // Trimming allows for a line break after the marker. When the marker is missing,
    // writeOutputFile is not called, so the target is untouched and the reason set above is the
    // one printed.
    if (!bytes.trimmed().endsWith("%%EOF") || !writeOutputFile(bytes, o.printPdf, why)) {
        std::fprintf(stderr, "torvik-batch analyze: cannot write %s: %s\n", qPrintable(o.printPdf), why.c_str());
        return false;
    }
    return true;
}
