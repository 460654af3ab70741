// torvik-batch convert, run as a person runs it: the files it writes for
// small inputs worked out by hand, its PDF, and how it refuses what it must.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    };
    for (const QStringList& arguments : cases) {
        const BatchOutcome r = convert(arguments);
        EXPECT_EQ(r.status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage: torvik-batch convert IN OUT")) << r.err.constData();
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
    const BatchOutcome names = convert({FIXTURES + "names_bad.csv", at("out.csv"), "--names"});
    EXPECT_EQ(names.status, 1);
    EXPECT_TRUE(names.err.contains("See row 1, column 8 in your file.")) << names.err.constData();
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
