#pragma once
// What torvik-batch analyze writes after a run: the reports and graphs of
// --out, the JSON object of --json and the printout of --print.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <string>

#include "analysis/run.h"
#include "batch/analyze_options.h"

class ScriptedUser;

// One analysed group, as the JSON's list of groups holds it.
QJsonObject groupJson(const AnalysedGroup& g);

// The reports and graphs of the run, as Save Output writes them, the graphs
// in the form their ending (".bmp", ".png", ".svg", ".pdf") names.
bool writeOutputs(const QString& dir, const std::string& graphEnding);

// The JSON object of the run, with the groups and the messages the user was
// shown, and with --print the paper printed on, into o.jsonOut (- for
// standard output). False, having said so on
// standard error, when it cannot be written.
bool writeRunJson(const AnalyzeOptions& o, const ScriptedUser& user, const QJsonArray& groups);

// The printout, through the same dialog and print job as Print Output,
// the printer dialog answered with the PDF file o.printPdf. False, having
// said so on standard error, when the file cannot be written or nothing was
// printed.
bool printToPdf(const AnalyzeOptions& o, ScriptedUser& user);
