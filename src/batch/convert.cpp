/*
 * Reads one data file into the program's dataset and writes it out again as a PDF, a plain CSV or
 * a data file, chosen by --plain and the ending of OUT. The command line is checked in full before
 * the dataset is attached, so wrong usage ends with status 2 and no file read. From then on,
 * failures end with status 1 and one line on standard error. Reading fills global state which the
 * writers take up, so it has to succeed before any of them is called.
 */
#include "batch/convert.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

#include "state/global_state.h"
#include "batch/batch_start.h"
#include "batch/inspect.h"
#include "files/data_print.h"
#include "files/data_writer.h"
#include "files/plain_csv.h"
#include "files/stat_file_reader.h"
#include "files/stat_file_writer.h"
#include "messages/message_catalogue.h"

namespace {

const char* const USAGE =
    "usage: torvik-batch convert IN OUT [--delimiter comma|blank|tab|semicolon|none] [--names|--no-names]\n"
    "                            [--decimal-comma] [--plain [--crlf]]\n"
    "       (OUT ending in .pdf: the data printed into that PDF file;\n"
    "        in .sav or .dta: an SPSS or a Stata data file)\n"
    "       --plain: a plain CSV for other programs (an empty field for a missing value,\n"
    "                the shortest exact numbers), lines ended by LF, or CR LF with --crlf\n";

int usageError(const QString& what)
{
    QTextStream err(stderr);
    err << "torvik-batch convert: " << what << "\n" << USAGE;
    return 2;
}

int failure(const std::string& what)
{
    std::fprintf(stderr, "torvik-batch convert: %s\n", what.c_str());
    return 1;
}

// Prints the warnings alone; errors are reported by runConvert from the reader's return code, and
// printing them here too would say them twice.
void reportShown(const BatchSession& session)
{
    for (const ShownMessage& m : session.shown())
        if (m.family == "warning")
            std::fprintf(stderr, "torvik-batch convert: warning %d: %s\n", m.number, m.text.c_str());
}

}  // namespace

int runConvert(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Makes -plain mean --plain; by default Qt would read it as the single letters p, l, a, i, n.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const StructureOptions structure;
    structure.addTo(parser);
    const QCommandLineOption plain("plain", "write a plain CSV file for other programs");
    const QCommandLineOption crlf("crlf", "end the plain CSV's lines with CR LF");
    parser.addOptions({plain, crlf});
    parser.addPositionalArgument("IN", "the data file to read");
    parser.addPositionalArgument("OUT", "the data file to write, or a PDF file to print into");
    // parse() takes the first entry for the program's name and skips it, so a word is put in front
    // to keep IN from being lost.
    if (!parser.parse(QStringList{"convert"} + arguments)) return usageError(parser.errorText());
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2) return usageError(files.size() < 2 ? "IN and OUT are needed" : "more than IN and OUT given");
    const QString wrong = structure.usageError(parser);
    if (!wrong.isEmpty()) return usageError(wrong);
    if (parser.isSet(crlf) && !parser.isSet(plain)) return usageError("--crlf goes with --plain");
    if (parser.isSet(plain) && files[1].endsWith(".pdf", Qt::CaseInsensitive))
        return usageError("--plain writes a CSV file, not a PDF");
    if (parser.isSet(plain) && isStatFileName(files[1].toStdString()))
        return usageError("--plain writes a CSV file, not a statistics program's file");
    const QString in = files[0];
    const QString out = files[1];
    // An OUT that does not exist yet cannot be examined, so sameFile is false and the run goes on.
    // A link to IN, or another path to it, is caught.
    if (sameFile(in, out))
        return failure(out.toStdString() + " is the input file " + in.toStdString() + ": write the output elsewhere");

    if (!attachDataset("convert")) return 1;
    BatchSession session("convert");
    const int scanError = readLikeInspect(parser, structure, in, session);
    // Code 1 with no error recorded by the session gets the bare text, with no catalogue number;
    // with an error recorded, it falls through to the numbered message below.
    if (scanError == 1 && session.numbers("error").empty()) return failure("cannot read " + in.toStdString());
    // These three concern the file as a whole, so the path is named; the other errors below are
    // given the line and position where reading stopped.
    if (scanError == 5 || scanError == 145 || scanError == 146)
        return failure("cannot read " + in.toStdString() + ": error " + std::to_string(scanError) + ": " +
                       errorText(scanError));
    if (scanError != 0)
        return failure("error " + std::to_string(scanError) + ": " +
                       errorText(scanError, FILE_SPEC.LINE_NO, FILE_SPEC.LINE_POS));
    reportShown(session);

    // The ending is compared without regard to case, so OUT.PDF is printed too. This branch
    // returns before the folder check and the data writers.
    if (out.endsWith(".pdf", Qt::CaseInsensitive)) {
        if (!printDataToPdf(out.toStdString())) return failure("cannot write " + out.toStdString());
        return 0;
    }
    // Caught here so that the reason given is plain, instead of a writer's error number.
    if (QFileInfo(out).isDir()) return failure("cannot write " + out.toStdString() + ": it is a folder, not a file");
    if (parser.isSet(plain)) {
        if (writePlainCsv(out.toStdString(), parser.isSet(crlf) ? LineEnding::CrLf : LineEnding::Lf) != 0)
            return failure("cannot write " + out.toStdString() + ": error 120: " + errorText(120));
        return 0;
    }
    // The writer picks the format from the file name. On an error, refusedCell() supplies the two
    // details for the message text, so it is read only after the writer has failed.
    if (const int error = writeDataFileAs(out.toStdString()))
        return failure("cannot write " + out.toStdString() + ": error " + std::to_string(error) + ": " +
                       errorText(error, refusedCell().first, refusedCell().second));
    return 0;
}
