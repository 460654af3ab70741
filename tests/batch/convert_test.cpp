// torvik-batch convert, run as a person runs it: the files it writes for
// small inputs worked out by hand, its PDF, and how it refuses what it must.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>

#include "support/batch_run.h"

namespace {

const QString FIXTURES = QString(TORVIK_TEST_FILES) + "/fixtures/";

BatchOutcome convert(const QStringList& arguments, const QString& folder = {})
{
    return runBatch(TORVIK_BATCH, QStringList{"convert"} + arguments, folder);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class BatchConvert : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString at(const QString& name) const { return dir.filePath(name); }
};

// Character values quoted (inner blanks as "_", cut to 12 with warning 3),
// numbers in FLOATTOCHAR's form, the missing number as " ."; converting the
// output again gives the same bytes.
TEST_F(BatchConvert, WritesTheDataAsSaveAsDoes)
{
    const QByteArray expected = "City,Pop,Code\r\n"
                                "\"New_York\",3.0,\"12\"\r\n"
                                "\"Los_Angeles,\",4.0,\"7\"\r\n"
                                "\"x\", .,\"8\"\r\n";
    const BatchOutcome first = convert({FIXTURES + "char_values.csv", at("once.csv")});
    ASSERT_EQ(first.status, 0) << first.err.constData();
    EXPECT_EQ(bytesOf(at("once.csv")), expected);
    EXPECT_TRUE(first.err.contains("warning 3")) << first.err.constData();

    const BatchOutcome second = convert({at("once.csv"), at("twice.csv")});
    ASSERT_EQ(second.status, 0) << second.err.constData();
    EXPECT_EQ(bytesOf(at("twice.csv")), expected);
    EXPECT_EQ(second.err, QByteArray());
}

// Excel's UTF-16 text and its decimal-comma CSV in Windows-1252 come out as
// UTF-8 without a mark, in the form Save As writes; values worked out by hand.
TEST_F(BatchConvert, WritesTextBeyondAsciiAsUtf8)
{
    const BatchOutcome utf16 = convert({FIXTURES + "unicode_excel_text.txt", at("utf16.csv")});
    ASSERT_EQ(utf16.status, 0) << utf16.err.constData();
    EXPECT_EQ(bytesOf(at("utf16.csv")), QByteArray("y,score,R\xc3\xa9gion,\xe6\x9d\xb1\xe4\xba\xac\r\n"
                                                   "1.0,2.5,\"Z\xc3\xbcrich\",5.0\r\n"
                                                   "0.0, .,\"Gen\xc3\xa8ve\",6.0\r\n"
                                                   "1.0,3.75,\"\xc3\x98rsted\",7.0\r\n"
                                                   "0.0,1.25,\"\xe6\x9d\xb1\xe4\xba\xac\",8.0\r\n"));
    EXPECT_EQ(utf16.err, QByteArray());

    const BatchOutcome latin = convert({FIXTURES + "excel_csv_semicolon.csv", at("latin.csv")});
    ASSERT_EQ(latin.status, 0) << latin.err.constData();
    EXPECT_EQ(bytesOf(at("latin.csv")), QByteArray("y,score,R\xc3\xa9gion,\xc3\x98rsted\r\n"
                                                   "1.0,2.5,\"Z\xc3\xbcrich\",5.0\r\n"
                                                   "0.0, .,\"Gen\xc3\xa8ve\",6.0\r\n"));
    EXPECT_TRUE(latin.err.contains("warning 7")) << latin.err.constData();
}

// An output ending in .sav or .dta (any case) is an SPSS or a Stata file,
// and converted back it gives the very text the input converts to.
TEST_F(BatchConvert, WritesSpssAndStataFilesByTheOutputsEnding)
{
    const struct {
        const char* name;
        const char* signature;
    } outputs[] = {{"data.sav", "$FL2"}, {"DATA.DTA", "<stata_dta>"}, {"data.Sav", "$FL2"}};
    for (const char* input : {"char_values.csv", "unicode_excel_text.txt"}) {
        ASSERT_EQ(convert({FIXTURES + input, at("direct.csv")}).status, 0);
        for (const auto& out : outputs) {
            SCOPED_TRACE(std::string(input) + " " + out.name);
            const BatchOutcome r = convert({FIXTURES + input, at(out.name)});
            ASSERT_EQ(r.status, 0) << r.err.constData();
            EXPECT_TRUE(bytesOf(at(out.name)).startsWith(out.signature));
            const BatchOutcome back = convert({at(out.name), at("back.csv")});
            ASSERT_EQ(back.status, 0) << back.err.constData();
            EXPECT_EQ(back.err, QByteArray());
            EXPECT_EQ(bytesOf(at("back.csv")), bytesOf(at("direct.csv")));
            QFile::remove(at(out.name));
        }
    }
}

// Endings Torvik reads but does not write, and names the program of the
// ending refuses: status 1 with the error's text, and an old output kept.
TEST_F(BatchConvert, WhatAStatisticsProgramsFileCannotBeIsNotWritten)
{
    write(at("names.csv"), "ok,CA-125\n1,2\n");
    const QByteArray ending = "error 173: Torvik writes statistics programs' files only as SPSS (.sav)\n";
    const QByteArray name = "error 172: The data cannot be saved as this statistics program's file:\n"
                            "variable 2, CA-125: ";
    const struct {
        QString in;
        const char* out;
        QByteArray message;
    } cases[] = {
        {FIXTURES + "char_values.csv", "out.por", ending},     {FIXTURES + "char_values.csv", "out.XPT", ending},
        {FIXTURES + "char_values.csv", "out.zsav", ending},    {FIXTURES + "char_values.csv", "out.sas7bdat", ending},
        {at("names.csv"), "out.dta", name},                   {at("names.csv"), "out.sav", name},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        write(at(c.out), "the old output\n");
        const BatchOutcome r = convert({c.in, at(c.out)});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.constData();
        EXPECT_EQ(bytesOf(at(c.out)), QByteArray("the old output\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"names.csv", c.out}));
        QFile::remove(at(c.out));
    }
}

// A names row alone is its variables without cases: written back as that row.
TEST_F(BatchConvert, ANamesOnlyFileIsWrittenAsItsNamesRow)
{
    const BatchOutcome r = convert({FIXTURES + "names_only.csv", at("names.csv")});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_EQ(bytesOf(at("names.csv")), QByteArray("Age,Weight\r\n"));
    EXPECT_EQ(r.err, QByteArray());
}

// The options answer the File Structure dialog as inspect's do.
TEST_F(BatchConvert, StructureOptionsAsInspectTakesThem)
{
    const BatchOutcome r = convert({FIXTURES + "comma_then_blank.txt", at("out.csv"), "--delimiter", "comma"});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_EQ(bytesOf(at("out.csv")), QByteArray("Var00001,Var00002\r\n1.0,23.0\r\n4.0,56.0\r\n"));
}

TEST_F(BatchConvert, PrintsIntoAPdfFile)
{
    const BatchOutcome r = convert({FIXTURES + "char_values.csv", at("data.pdf")});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    QProcess text;
    text.start("pdftotext", {"-layout", at("data.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* shown : {"Page 1 of 1", "Case", "City", "Pop", "Code", "New_York", "3.000", "Los_Angeles,"})
        EXPECT_TRUE(page.contains(shown)) << shown << "\n" << page.toStdString();
}

TEST_F(BatchConvert, WrongUsageIsStatus2)
{
    const QStringList cases[] = {
        {},
        {FIXTURES + "char_values.csv"},
        {FIXTURES + "char_values.csv", at("a.csv"), at("b.csv")},
        {FIXTURES + "char_values.csv", at("a.csv"), "--delimiter", "pipe"},
        {FIXTURES + "char_values.csv", at("a.csv"), "--names", "--no-names"},
        {FIXTURES + "char_values.csv", at("a.csv"), "--json", at("j")},
        {FIXTURES + "char_values.csv", at("a.csv"), "--crlf"},
        {FIXTURES + "char_values.csv", at("a.pdf"), "--plain"},
        {FIXTURES + "char_values.csv", at("a.SAV"), "--plain"},
        {FIXTURES + "char_values.csv", at("a.xpt"), "--plain"},
    };
    for (const QStringList& arguments : cases) {
        const BatchOutcome r = convert(arguments);
        EXPECT_EQ(r.status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage: torvik-batch convert IN OUT")) << r.err.constData();
        EXPECT_TRUE(r.err.contains("in .sav or .dta: an SPSS or a Stata data file")) << r.err.constData();
        EXPECT_FALSE(QFile::exists(at("a.csv")));
    }
}

// A faulty or missing input: status 1, the reader's message, no output.
TEST_F(BatchConvert, AnInputThatCannotBeReadIsStatus1)
{
    write(at("rows.csv"), "1,2\r\n3,4,5\r\n");
    const struct {
        QString in;
        const char* message;
    } cases[] = {
        {at("rows.csv"), "error 4: Row 2 contains a different number of variables"},
        {at("absent.csv"), "cannot read"},
        {dir.path(), "error 146: The requested name is a folder"},
    };
    for (const auto& c : cases) {
        const BatchOutcome r = convert({c.in, at("out.csv")});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.constData();
        EXPECT_FALSE(QFile::exists(at("out.csv")));
    }
    // A folder as the output is said to be one.
    const BatchOutcome folder = convert({FIXTURES + "char_values.csv", dir.path()});
    EXPECT_EQ(folder.status, 1);
    EXPECT_TRUE(folder.err.contains("it is a folder, not a file")) << folder.err.constData();
    const BatchOutcome names = convert({FIXTURES + "names_bad.csv", at("out.csv"), "--names"});
    EXPECT_EQ(names.status, 1);
    EXPECT_TRUE(names.err.contains("See row 1, column 8 in your file.")) << names.err.constData();
}

// A value holding both quotation marks, or a name holding a comma, is legal
// in a file read but has no form the reader takes back: convert refuses it
// with the error that names the cell, and writes nothing.
TEST_F(BatchConvert, WhatTheReaderCouldNotReadBackIsNotWritten)
{
    const struct {
        QByteArray in;
        const char* message;
    } cases[] = {
        {"Code,Note\r\n1,it's\"x\"\r\n", "error 162: The value of case 1 of variable 2 holds both quotation"},
        {"Dose,mg Weight\n1 2\n", "error 163: The name of variable 1 holds a comma"},
    };
    for (const auto& c : cases) {
        write(at("in.txt"), c.in);
        write(at("out.csv"), "the old output\n");
        const BatchOutcome r = convert({at("in.txt"), at("out.csv")});
        EXPECT_EQ(r.status, 1) << c.in.constData();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.constData();
        EXPECT_EQ(bytesOf(at("out.csv")), QByteArray("the old output\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

// --plain writes the plain CSV for other programs, LF or with --crlf CR LF,
// and also what the own form cannot hold; a read-only output stays as it was.
TEST_F(BatchConvert, PlainWritesTheCsvForOtherPrograms)
{
    write(at("quotes.txt"), "Code,Note\r\n1,it's\"x\"\r\n");
    write(at("comma.txt"), "Dose,mg Weight\n1 2\n");
    write(at("single.txt"), "Dose\n1\n.\n2\n.\n");
    write(at("blank.txt"), "Code\nx\n\"\"\ny\n");
    const struct {
        QString in;
        QStringList options;
        QByteArray bytes;
    } cases[] = {
        {FIXTURES + "char_values.csv", {"--plain"}, "City,Pop,Code\nNew_York,3,12\n\"Los_Angeles,\",4,7\nx,,8\n"},
        {FIXTURES + "char_values.csv", {"--plain", "--crlf"},
         "City,Pop,Code\r\nNew_York,3,12\r\n\"Los_Angeles,\",4,7\r\nx,,8\r\n"},
        {at("quotes.txt"), {"--plain"}, "Code,Note\n1,\"it's\"\"x\"\"\"\n"},
        {at("comma.txt"), {"--plain"}, "\"Dose,mg\",\"Weight\"\n1,2\n"},
        // One variable: no case may become an empty line, which readers skip.
        {at("single.txt"), {"--plain"}, "Dose\n1\nNA\n2\nNA\n"},
        {at("blank.txt"), {"--plain"}, "Code\nx\n\"\"\ny\n"},
    };
    for (const auto& c : cases) {
        const BatchOutcome r = convert(QStringList{c.in, at("plain.csv")} + c.options);
        ASSERT_EQ(r.status, 0) << r.err.constData();
        EXPECT_EQ(bytesOf(at("plain.csv")), c.bytes) << c.in.toStdString();
        // The program reads its export back to the same data: the same
        // export again, doubled quotation marks and quoted names included.
        const BatchOutcome again = convert(QStringList{at("plain.csv"), at("again.csv")} + c.options);
        ASSERT_EQ(again.status, 0) << again.err.constData();
        EXPECT_EQ(bytesOf(at("again.csv")), c.bytes) << c.in.toStdString();
    }

    write(at("locked.csv"), "the old output\n");
    QFile::setPermissions(at("locked.csv"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const BatchOutcome r = convert({FIXTURES + "char_values.csv", at("locked.csv"), "--plain"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("error 120")) << r.err.constData();
    EXPECT_EQ(bytesOf(at("locked.csv")), QByteArray("the old output\n"));
}

// A convert ended by SIGTERM, SIGINT or SIGHUP while it writes leaves the
// old output as it was (or, when the signal came after the rename, the
// whole new one), no new file beside it and nothing in the temporary folder,
// and ends with the signal.
TEST_F(BatchConvert, ASignalWhileWritingLeavesTheOldOutputAndNothingElse)
{
    QByteArray big = "V1";
    for (int v = 2; v <= 200; ++v) big += ",V" + QByteArray::number(v);
    big += "\n";
    QByteArray row;
    for (int v = 1; v <= 200; ++v) row += (v > 1 ? "," : "") + QByteArray::number(v * 0.001234567, 'f', 7);
    row += "\n";
    QByteArray mid = big;
    for (int c = 0; c < 10000; ++c) big += row;
    // The printout takes a page per 50 cases of 5 variables: a tenth of the
    // cases keeps it long enough to be caught writing, and short enough for
    // a build with the sanitizers.
    for (int c = 0; c < 1000; ++c) mid += row;
    write(at("big.csv"), big);
    write(at("mid.csv"), mid);
    QDir(dir.path()).mkdir("out");
    QDir(dir.path()).mkdir("tmp");
    const QString tmp = at("tmp");
    for (const char* target : {"out/data.csv", "out/data.pdf"}) {
        const bool pdf = QString(target).endsWith(".pdf");
        const QString input = at(pdf ? "mid.csv" : "big.csv");
        ASSERT_EQ(convert({input, at(target)}).status, 0);
        const QByteArray whole = bytesOf(at(target));
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(target) + " " + strsignal(signal));
            int endedWhileWriting = 0;
            for (int attempt = 0; attempt < 8 && endedWhileWriting == 0; ++attempt) {
                write(at(target), "the old output\n");
                QProcess p;
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.remove("QT_QPA_PLATFORM");
                env.insert("TMPDIR", tmp);
                p.setProcessEnvironment(env);
                p.start(TORVIK_BATCH, {"convert", input, at(target)});
                ASSERT_TRUE(p.waitForStarted());
                // The moment the new file is being written: beside the target
                // for a data file, the printout's draft for a PDF.
                QElapsedTimer waited;
                waited.start();
                auto writing = [&] {
                    if (!pdf) return !QDir(at("out")).entryList({".data.csv.*.tmp"}, QDir::Files | QDir::Hidden).isEmpty();
                    for (const QString& run : QDir(tmp).entryList({"torvik-batch.*"}, QDir::Dirs))
                        if (!QDir(tmp + "/" + run).entryList({"torvik-printout.*"}, QDir::Files).isEmpty()) return true;
                    return false;
                };
                while (!writing() && p.state() == QProcess::Running && waited.elapsed() < 60000) QThread::usleep(200);
                ::kill(static_cast<pid_t>(p.processId()), signal);
                ASSERT_TRUE(p.waitForFinished(60000));
                const QByteArray now = bytesOf(at(target));
                if (p.exitStatus() == QProcess::CrashExit) {
                    EXPECT_EQ(p.exitCode(), signal);
                    if (now == "the old output\n") ++endedWhileWriting;
                }
                // PDFs carry the time they were made: a whole one is as long as the first.
                EXPECT_TRUE(now == "the old output\n" || (pdf ? now.size() == whole.size() : now == whole))
                    << now.left(40).toStdString();
                EXPECT_EQ(QDir(at("out")).entryList(QDir::Files | QDir::Hidden), QStringList{QString(target).mid(4)});
                EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
            }
            EXPECT_EQ(endedWhileWriting, 1);
        }
        QFile::remove(at(target));
    }
}

// The input as the output, by its own name, another path or a link to it,
// is refused and left as it was.
TEST_F(BatchConvert, TheInputIsNeverTheOutput)
{
    const QByteArray bytes = "A B\n1 2\n";
    write(at("in.txt"), bytes);
    QDir(dir.path()).mkdir("sub");
    ASSERT_TRUE(QFile::link(at("in.txt"), at("link.txt")));
    for (const QString& out : {at("in.txt"), at("sub/../in.txt"), at("link.txt"), QString("in.txt")}) {
        const BatchOutcome r = convert({"in.txt", out}, dir.path());
        EXPECT_EQ(r.status, 1) << out.toStdString();
        EXPECT_TRUE(r.err.contains("is the input file")) << r.err.constData();
        EXPECT_EQ(bytesOf(at("in.txt")), bytes);
    }
}

}  // namespace
