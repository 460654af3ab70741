#pragma once
// What torvik-batch analyze writes after a run: the reports and graphs of
// --out, the JSON object of --json and the printout of --print.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <string>

#include "analysis/run.h"
#include "state/global_state.h"
#include "batch/analyze_options.h"

#include <vector>

#include "batch/batch_session.h"
#include "stats/group_result.h"

// The pieces the JSON of analyze and compare share: a figure (null when not
// set: MISSING_VALUE, a magnitude of 1e35 or more), the text of a value of
// variable v, the writing of
// the object (to standard output for "-"; false, said under the command's
// name, when it cannot be written), and a report window's text into a file
// (the same). Both replace a file only once the new one is whole.
QJsonValue jsonNumber(double x);
QString jsonValueText(int v, double value, const Name12& text);
bool writeJson(const QJsonObject& j, const QString& path, const char* command);
bool writeReportText(const ReportWindow& window, const QString& path, const char* command);

// One analysed group, as the JSON's list of groups holds it.
QJsonObject groupJson(const GroupResult& g);

// The reports and graphs of the run, as Save Output writes them, the graphs
// in the form their ending (".bmp", ".png", ".svg", ".pdf") names.
bool writeOutputs(const QString& dir, const std::string& graphEnding);

// The JSON object of the run, with the groups and the messages the user was
// shown, and with --print the paper printed on, into o.jsonOut (- for
// standard output). False, having said so on
// standard error, when it cannot be written.
bool writeRunJson(const AnalyzeOptions& o, const BatchSession& session, const std::vector<GroupResult>& groups);

// The printout, through the same print job as Print Output, into the PDF
// file o.printPdf without the printer dialog. False, having
// said so on standard error, when the file cannot be written or nothing was
// printed.
bool printToPdf(const AnalyzeOptions& o);
