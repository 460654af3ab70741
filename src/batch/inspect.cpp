/*
 * Loads one data file with the File Structure question settled in advance, then turns what the
 * load left in the global state into a JSON object. runInspect checks the options, attaches the
 * dataset, opens a BatchSession and calls readLikeInspect, which gives the session its answers
 * before READDATAFILE runs. report then reads FILE_SPEC and GLOBAL_VAR.DATA, so it has to follow
 * the read. A scan error still yields a JSON object, with the error filled in and no variables.
 */
#include "batch/inspect.h"

#include <QCommandLineParser>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>

#include "state/global_state.h"
#include "batch/batch_start.h"
#include "data/dataset_store.h"
#include "files/open_data_file.h"
#include "messages/message_catalogue.h"

namespace {

const char* const USAGE =
    "usage: torvik-batch inspect FILE [--delimiter comma|blank|tab|semicolon|none] [--names|--no-names]\n"
    "                            [--decimal-comma] [--json OUT] [--values]\n";

// Returns the exit status 2, so a caller can say what is wrong and leave in one return statement.
int usageError(const QString& what)
{
    QTextStream err(stderr);
    err << "torvik-batch inspect: " << what << "\n" << USAGE;
    return 2;
}

// Any character outside the four cases comes out as "none", the word --delimiter takes for a file
// with one variable.
const char* delimiterName(char d)
{
    switch (d) {
    case ',': return "comma";
    case ' ': return "blank";
    case '\t': return "tab";
    case ';': return "semicolon";
    default: return "none";
    }
}

// The radio button of the File Structure dialog for a delimiter name.
QString radioFor(const QString& name)
{
    if (name == "comma") return "Commas";
    if (name == "blank") return "Spaces";
    if (name == "tab") return "Tabs";
    if (name == "semicolon") return "Semicolons";
    if (name == "none") return "None (Only 1 variable)";
    // The empty text means "no such name", and StructureOptions::usageError relies on it. The
    // match is exact, so "Comma" is unknown too.
    return {};
}

// c and v count from 1, as the loops in report do.
QJsonValue cellValue(int c, int v)
{
    if (GLOBAL_VAR.DATA.VAR_TYPE[v] == 'C') return QString::fromStdString(CHARVM(c, v).trimmed());
    const double x = REALVM(c, v);
    // A missing value is stored as an ordinary number; without this test that number would appear
    // in the JSON as if it were data.
    if (x == MISSING_VALUE) return QJsonValue(QJsonValue::Null);
    return x;  // QJsonDocument writes the shortest text that reads back as x
}

QJsonObject report(int scanError, const std::vector<int>& warnings, bool withValues)
{
    QJsonObject o;
    o["delimiter"] = delimiterName(FILE_SPEC.DELIMITER);
    o["names"] = FILE_SPEC.NAMES_IN_FILE == 1;
    // Only when on, so that what the other files give stays as it was.
    if (FILE_SPEC.DECIMAL_COMMA == 1) o["decimalComma"] = true;
    o["fileVars"] = FILE_SPEC.FILE_VARS;
    o["fileCases"] = FILE_SPEC.FILE_CASES;
    if (scanError != 0) {
        QJsonObject e;
        e["number"] = scanError;
        e["row"] = FILE_SPEC.LINE_NO;
        e["column"] = FILE_SPEC.LINE_POS;
        e["text"] = QString::fromStdString(errorText(scanError, FILE_SPEC.LINE_NO, FILE_SPEC.LINE_POS));
        o["error"] = e;
    } else {
        // The key is present after a good load too, as null, so a reader can test it without first
        // asking whether it exists.
        o["error"] = QJsonValue(QJsonValue::Null);
    }
    QJsonArray w;
    for (int n : warnings) w.append(n);
    o["warnings"] = w;

    QJsonArray variables, values;
    // After a scan error the dataset is not looked at and both arrays stay empty.
    if (scanError == 0) {
        const Dataset& d = GLOBAL_VAR.DATA;
        for (int v = 1; v <= FILE_SPEC.FILE_VARS; ++v) {
            QJsonObject var;
            var["name"] = QString::fromStdString(d.VAR_NAME[v].trimmed());
            var["type"] = QString(QChar(d.VAR_TYPE[v]));
            variables.append(var);
        }
        if (withValues) {
            for (int c = 1; c <= d.N_CASES; ++c) {
                QJsonArray row;
                for (int v = 1; v <= d.N_VARS; ++v) row.append(cellValue(c, v));
                values.append(row);
            }
        }
    }
    o["variables"] = variables;
    // Without --values the key is absent; with it, a failed scan gives an empty array.
    if (withValues) o["values"] = values;
    return o;
}

}  // namespace

QString StructureOptions::usageError(const QCommandLineParser& parser) const
{
    if (parser.isSet(names) && parser.isSet(noNames)) return "--names and --no-names together";
    const QString name = parser.value(delimiter);
    // isSet is asked first because an option that was not given has an empty value, which radioFor
    // would report as unknown.
    if (parser.isSet(delimiter) && radioFor(name).isEmpty())
        return "--delimiter takes comma, blank, tab, semicolon or none, not \"" + name + "\"";
    return {};
}

int readLikeInspect(const QCommandLineParser& parser, const StructureOptions& options, const QString& path,
                    BatchSession& session)
{
    // Left empty for an option that was not given, so that the session can tell "not said" from
    // the 0 of --no-names.
    std::optional<QString> delimiter;
    std::optional<int> names;
    if (parser.isSet(options.delimiter)) delimiter = parser.value(options.delimiter);
    if (parser.isSet(options.names)) names = 1;
    if (parser.isSet(options.noNames)) names = 0;
    // The answers must be in place before READDATAFILE. Nothing is checked here: the caller runs
    // StructureOptions::usageError first, or --no-names would silently win over --names.
    session.answerStructureWith(delimiter, names, parser.isSet(options.decimalComma));
    return READDATAFILE(path.toStdString());
}

int runInspect(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const StructureOptions structure;
    structure.addTo(parser);
    const QCommandLineOption jsonOpt("json", "write the JSON to OUT", "OUT");
    const QCommandLineOption valuesOpt("values", "include every stored value");
    parser.addOptions({jsonOpt, valuesOpt});
    parser.addPositionalArgument("FILE", "the data file");
    // QCommandLineParser takes the first entry for the program's name and skips it, hence the
    // "inspect" in front. parse leaves errors to the caller, where process would end the program
    // itself.
    if (!parser.parse(QStringList{"inspect"} + arguments)) return usageError(parser.errorText());
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) return usageError(files.isEmpty() ? "no FILE given" : "more than one FILE given");
    const QString wrong = structure.usageError(parser);
    if (!wrong.isEmpty()) return usageError(wrong);
    const bool withValues = parser.isSet(valuesOpt);
    // Checked before anything is read or written, since writing the JSON there would replace the
    // data.
    if (parser.isSet(jsonOpt) && sameFile(parser.value(jsonOpt), files.first()))
    {
        std::fprintf(stderr, "torvik-batch inspect: %s is the input file: write the JSON elsewhere\n",
                     qPrintable(parser.value(jsonOpt)));
        return 1;
    }

    if (!attachDataset("inspect")) return 1;

    BatchSession session("inspect");
    const int scanError = readLikeInspect(parser, structure, files.first(), session);

    const QByteArray json = QJsonDocument(report(scanError, session.numbers("warning"), withValues)).toJson();
    // Empty when --json was not given, which means standard output, as "-" does.
    const QString out = parser.value(jsonOpt);
    std::string why;
    if (!writeOutputFile(json, out, why)) {
        std::fprintf(stderr, "torvik-batch inspect: cannot write %s: %s\n",
                     out.isEmpty() || out == "-" ? "the JSON to standard output" : qPrintable(out), why.c_str());
        return 1;
    }
    // The JSON has been written by now even after a scan error; the status still tells the two
    // outcomes apart.
    return scanError == 0 ? 0 : 1;
}
