// torvik-batch inspect, run as a person runs it: the program's exit status
// and the JSON it prints, for fixture files whose contents are worked out by
// hand.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/batch_run.h"

#include <cstdlib>

namespace {

// Ends in a slash so that a test can append a bare file name. The macro has to be a QString first,
// because + cannot join two C strings.
const QString FIXTURES = QString(TORVIK_TEST_FILES) + "/fixtures/";

// Output that is not a JSON object parses to an empty one instead of failing. Numbers then read as
// 0 and strings as empty, so the tests also check the exit status or a value that an empty object
// cannot supply. The text is parsed again on each call.
struct Outcome : BatchOutcome {
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

// Runs the real program in a process of its own and wraps the result. The braces initialise the
// BatchOutcome base, so status, out and err are used directly on the Outcome.
Outcome batch(const QStringList& arguments) { return Outcome{runBatch(TORVIK_BATCH, arguments)}; }

QJsonArray numbers(std::initializer_list<double> xs)
{
    QJsonArray a;
    for (double x : xs) a.append(x);
    return a;
}

TEST(BatchInspect, ReportsTheDetectedStructureAndTheLoadedValues)
{
    const Outcome r = batch({"inspect", FIXTURES + "comma_names.csv", "--values"});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    // Const matters here: on a non-const QJsonObject, operator[] inserts a null for a key that is
    // absent. Looked up through a const object, a missing "error" is undefined, which is not null,
    // so the isNull check below demands that the key is present.
    const QJsonObject o = r.json();
    EXPECT_EQ(o["delimiter"].toString(), "comma");
    EXPECT_EQ(o["names"].toBool(), true);
    EXPECT_EQ(o["fileVars"].toInt(), 2);
    EXPECT_EQ(o["fileCases"].toInt(), 2);
    EXPECT_TRUE(o["error"].isNull());
    EXPECT_EQ(o["warnings"].toArray(), QJsonArray());
    const QJsonArray vars = o["variables"].toArray();
    ASSERT_EQ(vars.size(), 2);
    EXPECT_EQ(vars[0].toObject()["name"].toString(), "Age");
    EXPECT_EQ(vars[0].toObject()["type"].toString(), "N");
    EXPECT_EQ(vars[1].toObject()["name"].toString(), "Weight");
    // The outer array runs over cases and the inner ones over variables: values[1][0] is 41, the
    // Age of the second case.
    const QJsonArray values = o["values"].toArray();
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0].toArray(), numbers({30, 70.5}));
    EXPECT_EQ(values[1].toArray(), numbers({41, 82}));
}

// --delimiter semicolon and --decimal-comma answer the File Structure
// dialog where the guess is otherwise: commas, for a first line with a comma
// and no number with a decimal comma; no decimal comma, for a tab file.
TEST(BatchInspect, SemicolonsAndTheDecimalCommaFromTheCommandLine)
{
    QTemporaryDir dir;
    // Writes the bytes unchanged, with no line-end translation, and returns the full path. The
    // QFile closes as the lambda returns, so the content is on disk before the program is started
    // on it.
    auto write = [&](const char* name, const char* bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name);
    };
    const QString semi = write("semi.txt", "a;b,c\n1;2\n");
    // Split at commas, the first line gives two fields, "a;b" and "c", but the second gives only
    // "1;2". That mismatch ends in error 4. Split at semicolons, both lines have two fields and
    // the comma stays inside the name "b,c".
    const Outcome guessed = batch({"inspect", semi});
    EXPECT_EQ(guessed.json()["delimiter"].toString(), "comma");
    EXPECT_EQ(guessed.json()["error"].toObject()["number"].toInt(), 4);
    const Outcome semicolons = batch({"inspect", semi, "--delimiter", "semicolon", "--values"});
    ASSERT_EQ(semicolons.status, 0) << semicolons.err.constData();
    EXPECT_EQ(semicolons.json()["delimiter"].toString(), "semicolon");
    EXPECT_EQ(semicolons.json()["variables"].toArray()[1].toObject()["name"].toString(), "b,c");
    EXPECT_EQ(semicolons.json()["values"].toArray(), QJsonArray({numbers({1, 2})}));

    const QString tabs = write("tabs.txt", "x\ty\n1,5\t2\n");
    const Outcome text = batch({"inspect", tabs});
    // The key is left out, not set to false, when decimal commas are off. "1,5" is then no number,
    // which makes x a character variable; with the option the same field loads as 1.5.
    EXPECT_FALSE(text.json().contains("decimalComma"));
    EXPECT_EQ(text.json()["variables"].toArray()[0].toObject()["type"].toString(), "C");
    const Outcome comma = batch({"inspect", tabs, "--decimal-comma", "--values"});
    ASSERT_EQ(comma.status, 0) << comma.err.constData();
    EXPECT_EQ(comma.json()["decimalComma"].toBool(), true);
    EXPECT_EQ(comma.json()["values"].toArray(), QJsonArray({numbers({1.5, 2})}));
}

TEST(BatchInspect, CharacterValuesMissingNumbersAndWarnings)
{
    const Outcome r = batch({"inspect", FIXTURES + "char_values.csv", "--values"});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    const QJsonObject o = r.json();
    EXPECT_EQ(o["warnings"].toArray(), QJsonArray({3}));
    const QJsonArray values = o["values"].toArray();
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values[0].toArray(), QJsonArray({"New_York", 3, "12"}));
    EXPECT_EQ(values[1].toArray(), QJsonArray({"Los_Angeles,", 4, "7"}));
    // A missing number is written as JSON null. The third variable is a character one, so its
    // digits stay strings: "8", not 8.
    EXPECT_EQ(values[2].toArray(), QJsonArray({"x", QJsonValue(QJsonValue::Null), "8"}));

    const Outcome w = batch({"inspect", FIXTURES + "names_fixed.csv"});
    ASSERT_EQ(w.status, 0);
    // Warnings do not change the exit status, which is still 0. Without --values the key is absent
    // altogether, not an empty array.
    EXPECT_EQ(w.json()["warnings"].toArray(), QJsonArray({1, 2}));
    EXPECT_FALSE(w.json().contains("values"));
}

// The options answer the File Structure dialog in place of the guess.
TEST(BatchInspect, OptionsAnswerTheFileStructureDialog)
{
    const Outcome comma = batch({"inspect", FIXTURES + "comma_then_blank.txt", "--delimiter", "comma", "--values"});
    ASSERT_EQ(comma.status, 0) << comma.err.constData();
    EXPECT_EQ(comma.json()["delimiter"].toString(), "comma");
    EXPECT_EQ(comma.json()["values"].toArray(), QJsonArray({numbers({1, 23}), numbers({4, 56})}));

    // The same file without the option is taken as blank-delimited, which shows that the comma
    // result above came from the option and not from the guess.
    const Outcome guessed = batch({"inspect", FIXTURES + "comma_then_blank.txt"});
    EXPECT_EQ(guessed.json()["delimiter"].toString(), "blank");

    // Names where the first row holds none: error 8 at the line end after "2nd".
    const Outcome names = batch({"inspect", FIXTURES + "names_bad.csv", "--names", "--values"});
    // A load that fails still prints its JSON object: the structure that was tried, the error with
    // its position, and no variables or values.
    EXPECT_EQ(names.status, 1);
    const QJsonObject o = names.json();
    EXPECT_EQ(o["names"].toBool(), true);
    const QJsonObject e = o["error"].toObject();
    EXPECT_EQ(e["number"].toInt(), 8);
    EXPECT_EQ(e["row"].toInt(), 1);
    EXPECT_EQ(e["column"].toInt(), 8);
    EXPECT_TRUE(e["text"].toString().endsWith("See row 1, column 8 in your file."));
    EXPECT_EQ(o["variables"].toArray(), QJsonArray());
    EXPECT_EQ(o["values"].toArray(), QJsonArray());

    const Outcome noNames = batch({"inspect", FIXTURES + "comma_names.csv", "--no-names"});
    ASSERT_EQ(noNames.status, 0);
    // The names line now counts as data, so the two cases of the first test become three, and
    // "Age" in the first column turns that variable into a character one.
    EXPECT_EQ(noNames.json()["fileCases"].toInt(), 3);
    EXPECT_EQ(noNames.json()["variables"].toArray()[0].toObject()["type"].toString(), "C");
}

// A blank-delimited file whose later rows hold tabs: every value in its own variable.
TEST(BatchInspect, TabsSeparateFieldsOfABlankDelimitedFile)
{
    const Outcome r = batch({"inspect", FIXTURES + "tabs_blank_delim.txt", "--values"});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_EQ(r.json()["values"].toArray(),
              QJsonArray({numbers({1, 2, 3}), numbers({4, 5, 6}), numbers({7, 8, 9})}));
    const Outcome shifted = batch({"inspect", FIXTURES + "tabs_blank_shifted.txt"});
    EXPECT_EQ(shifted.status, 1);
    EXPECT_EQ(shifted.json()["error"].toObject()["number"].toInt(), 4);
    EXPECT_EQ(shifted.json()["error"].toObject()["row"].toInt(), 2);
}

// Numbers come out with enough digits to read back as the same double.
TEST(BatchInspect, NumbersReadBackAsTheSameDouble)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("numbers.txt");
    // Values that lose something when printed with too few digits: at six digits
    // 3.3333333333333333 would come back as 3.33333. The fourth is the negative normal double
    // nearest to zero, and 123456.789012345678 has more digits than a double can hold.
    const char* texts[] = {"0.1", "1e-300", "123456.789012345678", "-2.2250738585072014E-308", "3.3333333333333333"};
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x\n");
    for (const char* t : texts) f.write(QByteArray(t) + "\n");
    // Closing flushes the buffered lines; the program reads the file in another process and could
    // otherwise find it short.
    f.close();
    const QString out = dir.filePath("out.json");
    const Outcome r = batch({"inspect", path, "--values", "--json", out});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_TRUE(r.out.isEmpty()) << "with --json the object goes to the file";
    QFile o(out);
    ASSERT_TRUE(o.open(QIODevice::ReadOnly));
    const QJsonArray values = QJsonDocument::fromJson(o.readAll()).object()["values"].toArray();
    ASSERT_EQ(values.size(), 5);
    // The comparison is exact, with no tolerance. The expected value is parsed from the same text
    // that went into the file.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(values[i].toArray()[0].toDouble(), std::strtod(texts[i], nullptr)) << texts[i];
}

TEST(BatchInspect, WrongUsageIsStatusTwo)
{
    EXPECT_EQ(batch({}).status, 2);
    EXPECT_EQ(batch({"frobnicate"}).status, 2);
    EXPECT_EQ(batch({"inspect"}).status, 2);
    // From here on the first file is one that loads with status 0 in other tests, so status 2 can
    // only come from the arguments.
    EXPECT_EQ(batch({"inspect", FIXTURES + "comma_names.csv", "--delimiter", "pipe"}).status, 2);
    EXPECT_EQ(batch({"inspect", FIXTURES + "comma_names.csv", "--names", "--no-names"}).status, 2);
    EXPECT_EQ(batch({"inspect", FIXTURES + "comma_names.csv", FIXTURES + "crlf.csv"}).status, 2);
    EXPECT_EQ(batch({"inspect", FIXTURES + "comma_names.csv", "--colour"}).status, 2);
}

// A file that cannot be read is status 1 with an error that says why, not
// the fatal system error 1.
TEST(BatchInspect, AFileThatCannotBeReadSaysWhy)
{
    QTemporaryDir dir;
    // Lies inside dir, which is deleted with its contents when the QTemporaryDir goes out of
    // scope, so dir has to live until the loop is done.
    const QString locked = unreadableFile(dir.path());
    const struct {
        QString path;
        int error;
        const char* text;
    } cases[] = {
        {FIXTURES + "no-such-file.csv", 5, "The requested file cannot be found."},
        {dir.path(), 146, "The requested name is a folder (or a device),\nnot a file of data that can be read."},
        {locked, 145, "The requested file exists but cannot be read:\nyou do not have permission to read it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        if (c.path.isEmpty()) continue;  // no unreadable file can be made here
        const Outcome r = batch({"inspect", c.path});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.json()["error"].toObject()["number"].toInt(), c.error);
        // Converted to std::string so that the comparison is by content and a failure prints
        // readable text.
        EXPECT_EQ(r.json()["error"].toObject()["text"].toString().toStdString(), c.text);
    }
}

}  // namespace

// The statistics programs' files go through the same open as a text file
// and give the same report as the CSV of the same data; one under another
// kind's ending is refused with the reason.
TEST(BatchInspect, StatisticsProgramsFilesReportAsTheirCsv)
{
    const QString stat = FIXTURES + "stat/";
    const Outcome csv = batch({"inspect", stat + "basic.csv", "--values"});
    // The CSV report is the yardstick for the loop below. It must have succeeded, or two equally
    // failed runs could compare as equal.
    ASSERT_EQ(csv.status, 0) << csv.err.constData();
    for (const char* name : {"basic.sav", "basic.zsav", "basic.dta", "basic.sas7bdat", "basic.xpt"}) {
        const Outcome r = batch({"inspect", stat + name, "--values"});
        EXPECT_EQ(r.status, 0) << name << r.err.constData();
        // Compares the whole objects, so a difference in names, types, counts or warnings fails as
        // well as one in the values. Key order plays no part.
        EXPECT_EQ(r.json(), csv.json()) << name;
    }
    QTemporaryDir dir;
    const QString wrong = dir.filePath("stata.sav");
    // The Stata file loads under its own ending in the loop above, so the refusal here is due to
    // the .sav ending alone.
    ASSERT_TRUE(QFile::copy(stat + "basic.dta", wrong));
    const QJsonObject e = batch({"inspect", wrong}).json()["error"].toObject();
    EXPECT_EQ(e["number"].toInt(), 170);
    EXPECT_TRUE(e["text"].toString().contains("stata.sav is not an SPSS data file")) << e["text"].toString().toStdString();
}
