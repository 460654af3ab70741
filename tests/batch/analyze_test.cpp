// torvik-batch analyze run as a separate process, as a script or a person at
// a shell would run it: its JSON, its report files and its exit status.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "support/pdf_page.h"

#include "support/batch_run.h"

namespace {

// Checks the figures, messages and files of the analysis against values worked out beforehand. A
// test builds an argument list, analyze() runs the tool to its end and returns an Outcome, and the
// test reads the figures from the parsed JSON or from files written into a temporary folder. The
// tests share no state: a run starts its own process, and its output goes to folders that the test
// itself made. Exit status 0 means a finished run, 1 an error met by the run (bad data, a file
// that cannot be read or written) and 2 wrong usage, and the tests keep 1 and 2 strictly apart.
const QString FILES = QStringLiteral(TORVIK_TEST_FILES "/analysis/");

// What one run left behind. The status stays -1 when the tool did not start, ran past the time
// limit or crashed, so no expected status of 0, 1 or 2 can match such a run by accident.
struct Outcome {
    int status = -1;
    QByteArray out, err;
    // Filled only when the arguments hold "-". Otherwise, or when the output does not parse, it is
    // an empty object, and looking up a key gives an undefined value that converts to 0, false or
    // "".
    QJsonObject json;
};

// Runs in a fresh folder of its own unless told where.
Outcome analyze(const QStringList& arguments, const QString& folder = {})
{
    // Declared before the process so that it is destroyed after it: the folder must still be there
    // while the tool runs in it. It is removed when this function returns, so a test that wants to
    // look at files gives absolute paths or passes a folder of its own.
    QTemporaryDir fresh;
    QProcess p;
    p.setWorkingDirectory(folder.isEmpty() ? fresh.path() : folder);
    p.setProgram(QStringLiteral(TORVIK_BATCH));
    p.setArguments(QStringList{"analyze"} + arguments);
    // Starts from the full environment, so that the library paths and the like still reach the
    // tool, and takes away only the two variables that would steer Qt to a particular screen.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");  // the tool chooses its screen itself
    env.remove("DISPLAY");
    p.setProcessEnvironment(env);
    p.start();
    Outcome o;
    // One minute covers the whole run. When it runs out, the outcome goes back with status -1 and
    // empty output, and the QProcess destructor kills the tool if it is still running.
    if (!p.waitForFinished(60000)) return o;
    // exitCode() means something only after a normal end, so a crash is turned into -1 here.
    o.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.out = p.readAllStandardOutput();
    o.err = p.readAllStandardError();
    // The JSON is parsed whatever the status, because a run that ends in an error writes one too,
    // with its messages and no groups.
    if (arguments.contains("-")) o.json = QJsonDocument::fromJson(o.out).object();
    return o;
}

// The usual command line on ratings.txt with the JSON on standard output. The extra options come
// last, so a test names only what it changes, but it cannot leave out the gold standard, the
// surrogate or the JSON; tests that must do so build their own list.
QStringList ratings(QStringList more = {})
{
    return QStringList{FILES + "ratings.txt", "--gold", "Disease", "--surrogate", "Rating", "--json", "-"} + more;
}

// The single group of a run without --group. The function returns a value, so it can use only
// EXPECT and not ASSERT; with no group it hands back an empty object, and the caller's checks then
// fail one by one instead of indexing an empty array.
QJsonObject onlyGroup(const Outcome& o)
{
    const QJsonArray groups = o.json["groups"].toArray();
    EXPECT_EQ(groups.size(), 1);
    return groups.isEmpty() ? QJsonObject() : groups[0].toObject();
}

TEST(BatchAnalyze, NonparametricFiguresOfTheFiveCategoryExample)
{
    const Outcome o = analyze(ratings());
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.json["gold"].toString(), "Disease");
    EXPECT_EQ(o.json["surrogate"].toString(), "Rating");
    EXPECT_EQ(o.json["model"].toString(), "nonparametric");
    EXPECT_EQ(o.json["positive"].toString(), "1.0");  // the first value in the file
    // The default is the opposite of what is expected here and in the next check, so a key that is
    // absent from the JSON fails instead of passing as false or 0.
    EXPECT_EQ(o.json["lowValuesPositive"].toBool(true), false);
    EXPECT_EQ(o.json["excludedCases"].toInt(-1), 0);
    EXPECT_EQ(o.json["groupCount"].toInt(), 1);
    EXPECT_TRUE(o.json["messages"].toArray().isEmpty());
    const QJsonObject g = onlyGroup(o);
    // Without a grouping variable the one group still has the key "value", and it is null. An
    // absent key would be undefined, which isNull() does not accept.
    EXPECT_TRUE(g["value"].isNull());
    EXPECT_EQ(g["K"].toInt(), 5);
    EXPECT_EQ(g["NNeg"].toInt(), 58);
    EXPECT_EQ(g["NPos"].toInt(), 51);
    const int neg[] = {33, 6, 6, 11, 2}, pos[] = {3, 2, 2, 11, 33};
    const QJsonArray categories = g["categories"].toArray();
    ASSERT_EQ(categories.size(), 5);
    // Running totals of the cases at the current rating or above. Calling ratings from 1 up
    // positive takes in everyone, so the first point is 58/58 and 51/51; after rating 1 is
    // subtracted the second is (58 - 33)/58 = 25/58 and (51 - 3)/51 = 48/51.
    int negAbove = 58, posAbove = 51;
    for (int k = 0; k < 5; ++k) {
        const QJsonObject c = categories[k].toObject();
        EXPECT_EQ(c["value"].toDouble(), k + 1);
        EXPECT_EQ(c["nNeg"].toInt(), neg[k]);
        EXPECT_EQ(c["nPos"].toInt(), pos[k]);
        EXPECT_DOUBLE_EQ(c["fpf"].toDouble(), negAbove / 58.0);
        EXPECT_DOUBLE_EQ(c["tpf"].toDouble(), posAbove / 51.0);
        negAbove -= neg[k];
        posAbove -= pos[k];
    }
    const QJsonObject fit = g["fit"].toObject();
    EXPECT_EQ(fit["status"].toInt(-1), 0);
    EXPECT_NEAR(fit["area"].toDouble(), 0.8932, 5e-5);
    EXPECT_NEAR(fit["seArea"].toDouble(), 0.0307, 5e-5);
    // The figures that only the binormal fit has are present as null in a nonparametric run, so a
    // reader of the JSON finds the same keys under both models. Presence is asserted first, which
    // tells a missing key from one with a value.
    for (const char* binormalOnly : {"a", "seA", "b", "seB", "covAB", "dArea", "seDArea", "dPrime", "seDPrime",
                                     "logLikelihood", "chiSquare", "pChiSquare", "df", "iterations", "boundaries"}) {
        ASSERT_TRUE(fit.contains(binormalOnly)) << binormalOnly;
        EXPECT_TRUE(fit[binormalOnly].isNull()) << binormalOnly;
    }
    const QJsonObject ci = g["confidence"].toObject();
    EXPECT_EQ(ci["level"].toInt(), 95);
    // The limits are checked against the area and standard error of the same JSON, not against
    // rounded constants, and that allows the narrow tolerance of 1e-6. With the normal quantile
    // 1.959964 they come to about 0.8932 - 0.0602 = 0.833 and 0.953.
    const double area = fit["area"].toDouble(), se = fit["seArea"].toDouble();
    EXPECT_NEAR(ci["lower"].toDouble(), area - 1.959964 * se, 1e-6);
    EXPECT_NEAR(ci["upper"].toDouble(), area + 1.959964 * se, 1e-6);
}

TEST(BatchAnalyze, BinormalFiguresOfTheFiveCategoryExample)
{
    const Outcome o = analyze(ratings({"--model", "binormal", "--confidence", "99"}));
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.json["model"].toString(), "binormal");
    const QJsonObject g = onlyGroup(o);
    const QJsonObject fit = g["fit"].toObject();
    EXPECT_EQ(fit["status"].toInt(-1), 0);
    // Published precision differs from figure to figure, so each has its own tolerance. The fit is
    // iterative, and the wider 5e-3 is for the log likelihood and the chi-square figures, which
    // are given to fewer digits relative to their size.
    const struct {
        const char* field;
        double value, within;
    } expected[] = {
        {"a", 1.6568, 5e-4},      {"seA", 0.3121, 5e-4},   {"b", 0.7130, 5e-4},
        {"seB", 0.2162, 5e-4},    {"area", 0.9113, 5e-4},  {"seArea", 0.0296, 5e-4},
        {"dArea", 1.9078, 5e-4},  {"dPrime", 2.3237, 5e-4}, {"logLikelihood", -123.649, 5e-3},
        {"chiSquare", 0.209, 5e-3}, {"pChiSquare", 0.90, 5e-3},
    };
    for (const auto& e : expected) EXPECT_NEAR(fit[e.field].toDouble(), e.value, e.within) << e.field;
    // Five categories give 4 free cells for the negatives and 4 for the positives. The fit uses up
    // a, b and 4 boundaries, which leaves 8 - 6 = 2 degrees of freedom.
    EXPECT_EQ(fit["df"].toInt(), 2);
    EXPECT_LE(fit["iterations"].toInt(), 10);
    // Five categories are parted by four boundaries, and they must rise strictly: two equal ones
    // would leave a category with no probability between them.
    const QJsonArray z = fit["boundaries"].toArray();
    ASSERT_EQ(z.size(), 4);
    for (int k = 1; k < 4; ++k) EXPECT_LT(z[k - 1].toDouble(), z[k].toDouble());
    const QJsonObject ci = g["confidence"].toObject();
    EXPECT_EQ(ci["level"].toInt(), 99);
    // About 0.835 and 0.988. The tolerance follows from those allowed above: 5e-4 in the area plus
    // 2.5758 times 5e-4 in its standard error make about 1.8e-3, just inside 2e-3.
    EXPECT_NEAR(ci["lower"].toDouble(), 0.9113 - 2.5758 * 0.0296, 2e-3);
    EXPECT_NEAR(ci["upper"].toDouble(), 0.9113 + 2.5758 * 0.0296, 2e-3);
}

TEST(BatchAnalyze, ThePositiveValueAndTheDirectionComeFromTheOptions)
{
    // Calling 0 positive with low ratings pointing to it describes the same
    // test from the other side: the same area.
    const Outcome o = analyze(ratings({"--positive", "0", "--low-positive"}));
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.json["positive"].toString(), "0.0");
    EXPECT_TRUE(o.json["lowValuesPositive"].toBool());
    const QJsonObject g = onlyGroup(o);
    // The 58 cases that were the negatives are now the positives.
    EXPECT_EQ(g["NPos"].toInt(), 58);
    EXPECT_EQ(g["categories"].toArray()[0].toObject()["value"].toDouble(), 5);  // descending
    EXPECT_NEAR(g["fit"].toObject()["area"].toDouble(), 0.8932, 5e-5);

    // 7 is no value of the gold standard. The tool can know that only after it has read the file,
    // yet it counts as wrong usage (2), and the message names the two values that could have been
    // given.
    const Outcome wrong = analyze(ratings({"--positive", "7"}));
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.indexOf("1.0 and 0.0"), -1) << wrong.err.toStdString();
}

TEST(BatchAnalyze, DataOptionsThroughTheirDialogs)
{
    // Weights from a frequency variable give the same figures as the cases one by one.
    const Outcome o = analyze({FILES + "rating_counts.csv", "--gold", "Disease", "--surrogate", "Rating", "--freq",
                               "Count", "--positive", "1", "--json", "-"});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.json["excludedCases"].toInt(), 1);  // the row of weight 0
    EXPECT_NEAR(onlyGroup(o)["fit"].toObject()["area"].toDouble(), 0.8932, 5e-5);

    // Ratings 2 to 4 only: 23 negatives and 15 positives.
    const Outcome s = analyze(ratings({"--select", "Rating >= 2", "--and", "Rating<5"}));
    // From the counts by rating: 6 + 6 + 11 = 23 negatives and 2 + 2 + 11 = 15 positives remain,
    // 38 of the 109 cases, so the other 71 are reported as excluded.
    ASSERT_EQ(s.status, 0) << s.err.toStdString();
    const QJsonObject g = onlyGroup(s);
    EXPECT_EQ(g["NNeg"].toInt(), 23);
    EXPECT_EQ(g["NPos"].toInt(), 15);
    EXPECT_EQ(s.json["excludedCases"].toInt(), 109 - 38);
    const QJsonArray messages = s.json["messages"].toArray();
    // The selection leaves one notice behind. It belongs to the family "message", not to "warning"
    // or "error", and the run still ends with status 0. Numbers are told apart by their family, so
    // both are checked.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].toObject()["family"].toString(), "message");
    EXPECT_EQ(messages[0].toObject()["number"].toInt(), 6);

    // Groups in the order of their values, each with its own area (Mann-Whitney by hand).
    const Outcome w = analyze({FILES + "wards.csv", "--gold", "Gold", "--surrogate", "Score", "--group", "Ward",
                               "--json", "-"});
    ASSERT_EQ(w.status, 0) << w.err.toStdString();
    EXPECT_EQ(w.json["groupCount"].toInt(), 3);
    const QJsonArray groups = w.json["groups"].toArray();
    ASSERT_EQ(groups.size(), 3);
    const char* wards[] = {"A", "B", "C"};
    // Indexed like the ward names. The JSON numbers its groups from 1, hence i + 1 below, while
    // the arrays count from 0.
    const double areas[] = {0.75, 1.0, 0.5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(groups[i].toObject()["group"].toInt(), i + 1);
        EXPECT_EQ(groups[i].toObject()["value"].toString(), wards[i]);
        EXPECT_DOUBLE_EQ(groups[i].toObject()["fit"].toObject()["area"].toDouble(), areas[i]);
    }
}

TEST(BatchAnalyze, OutWritesTheReportTextsAndTheGraphsAsSaveOutputDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Only the folder the tool runs in is made beforehand; the output folder is left for the tool
    // to create. The first must belong to the test, since the default folder of analyze() is gone
    // by the time anything could be looked for in it.
    const QString out = dir.path() + "/one", ranIn = dir.path() + "/ran-in";
    ASSERT_TRUE(QDir().mkpath(ranIn));
    const Outcome o = analyze({FILES + "ratings.txt", "--gold", "Disease", "--surrogate", "Rating", "--out", out}, ranIn);
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    for (const char* name : {"frequencies.txt", "probabilities.txt", "statistics.txt", "thresholds.txt"}) {
        QFile f(out + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray text = f.readAll();
        EXPECT_TRUE(text.startsWith("\r\n")) << name;  // every report opens with an empty line
        // A report closes with a rule of 80 underscores and a CRLF line end. Finding both the
        // opening and this end shows that the text was written whole.
        EXPECT_TRUE(text.endsWith(QByteArray(80, '_') + "\r\n")) << name;
    }
    QFile stats(out + "/statistics.txt");
    ASSERT_TRUE(stats.open(QIODevice::ReadOnly));
    // The complete line is compared, with its indent of eight spaces and its CRLF, so a change of
    // layout shows here as well as a change of the area.
    EXPECT_NE(stats.readAll().indexOf("        Area under the non-parametric ROC = 0.8932\r\n"), -1);
    for (const char* name : {"ROC.bmp", "CIplot.bmp"}) {
        QFile f(out + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        // "BM" are the two bytes every Windows bitmap begins with; an empty file or one of another
        // form fails.
        EXPECT_TRUE(f.read(2) == "BM") << name;
    }
    // No temporary bitmaps are left where the tool ran.
    EXPECT_TRUE(QDir(ranIn).entryList(QDir::Files).isEmpty());

    // One picture per group for individual graphs, one for all on one graph.
    const QString groups = dir.path() + "/groups";
    ASSERT_EQ(analyze({FILES + "wards.csv", "--gold", "Gold", "--surrogate", "Score", "--group", "Ward", "--out",
                       groups}).status, 0);
    // The filter and the sort by name give a fixed list, so one bitmap too many fails as surely as
    // a missing one. The confidence interval plot is a single picture however many groups there
    // are.
    EXPECT_EQ(QDir(groups).entryList({"*.bmp"}, QDir::Files, QDir::Name),
              (QStringList{"CIplot.bmp", "ROC(1).bmp", "ROC(2).bmp", "ROC(3).bmp"}));
    const QString multiple = dir.path() + "/multiple";
    ASSERT_EQ(analyze({FILES + "wards.csv", "--gold", "Gold", "--surrogate", "Score", "--group", "Ward", "--graphs",
                       "multiple", "--curve-only", "--out", multiple}).status, 0);
    // With the three curves on one graph there is one picture, and its name carries no group
    // number.
    EXPECT_EQ(QDir(multiple).entryList({"*.bmp"}, QDir::Files, QDir::Name), (QStringList{"CIplot.bmp", "ROC.bmp"}));
}

TEST(BatchAnalyze, GraphFormatChoosesTheFormOfTheGraphFilesOfOut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* format;  // none: the default
        const char* ending;
        QByteArray start;    // of each file's bytes
    };
    // The first bytes show that the content matches the ending, not merely the file name. In the
    // PNG entry the escape \x89 stops before the P because P is no hexadecimal digit.
    const Case cases[] = {{nullptr, ".bmp", "BM"},
                          {"bmp", ".bmp", "BM"},
                          {"png", ".png", "\x89PNG"},
                          {"svg", ".svg", "<?xml"},
                          {"pdf", ".pdf", "%PDF"}};
    for (const Case& c : cases) {
        // A folder for each case. The default and the explicit "bmp" give files of the same names,
        // so in a shared folder the second run could pass on what the first had left.
        const QString out = dir.path() + "/" + (c.format ? c.format : "default");
        QStringList arguments{FILES + "ratings.txt", "--gold", "Disease", "--surrogate", "Rating", "--out", out};
        if (c.format) arguments << "--graph-format" << c.format;
        const Outcome o = analyze(arguments);
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        // Looks for all four endings, not only the expected one, so that a bitmap written in
        // addition to the chosen form would make the lists differ.
        const QStringList graphs = QDir(out).entryList({"*.bmp", "*.png", "*.svg", "*.pdf"}, QDir::Files, QDir::Name);
        EXPECT_EQ(graphs, (QStringList{QString("CIplot") + c.ending, QString("ROC") + c.ending})) << c.ending;
        for (const QString& name : graphs) {
            QFile f(out + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            EXPECT_EQ(f.read(c.start.size()), c.start) << name.toStdString();
        }
    }
    QFile svg(dir.path() + "/svg/ROC.svg");
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    // The axis title must be in the SVG as a text element. If it were drawn as outlines the words
    // could not be found or edited in the file.
    EXPECT_NE(svg.readAll().indexOf(">False Positive Rate</text>"), -1);

    // One file per group, numbered as Save Output numbers them.
    const QString groups = dir.path() + "/groups";
    ASSERT_EQ(analyze({FILES + "wards.csv", "--gold", "Gold", "--surrogate", "Score", "--group", "Ward", "--out",
                       groups, "--graph-format", "pdf"}).status, 0);
    // The filter takes in bitmaps too: with PDF chosen, none may be left next to the numbered
    // files.
    EXPECT_EQ(QDir(groups).entryList({"*.pdf", "*.bmp"}, QDir::Files, QDir::Name),
              (QStringList{"CIplot.pdf", "ROC(1).pdf", "ROC(2).pdf", "ROC(3).pdf"}));
}

TEST(BatchAnalyze, AGraphFormatThatNamesNoFormOrHasNoOutIsWrongUsage)
{
    const QStringList base{FILES + "ratings.txt", "--gold", "Disease", "--surrogate", "Rating"};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.path() + "/out";
    // The format is taken only in the exact spelling of the four names: an unknown one, capitals,
    // a leading dot, an empty word and a missing word are refused. The last case has a good format
    // but no --out, and so no graph file for it to apply to.
    const QStringList cases[] = {
        base + QStringList{"--out", out, "--graph-format", "jpg"},
        base + QStringList{"--out", out, "--graph-format", "SVG"},
        base + QStringList{"--out", out, "--graph-format", ".pdf"},
        base + QStringList{"--out", out, "--graph-format", ""},
        base + QStringList{"--out", out, "--graph-format"},
        base + QStringList{"--graph-format", "png"},
    };
    for (const QStringList& c : cases) {
        const Outcome o = analyze(c);
        EXPECT_EQ(o.status, 2) << c.join(' ').toStdString();
        // The usage text must come with the status, so that a person at a shell sees what the
        // command takes.
        EXPECT_NE(o.err.indexOf("usage: torvik-batch analyze"), -1) << c.join(' ').toStdString();
        EXPECT_FALSE(QDir(out).exists()) << c.join(' ').toStdString();  // nothing was run
    }
}

// The pages of a PDF as pdftotext reads them.
QStringList pdfPages(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    // When pdftotext is not installed or hangs, the list is empty, and the callers' checks on the
    // pages then fail.
    if (!p.waitForFinished(30000)) return {};
    // pdftotext ends each page with a form feed, so splitting "one\ftwo\f" gives three parts, the
    // last one empty. Only that last part is removed; a blank page in the middle stays and keeps
    // the page positions right.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

TEST(BatchAnalyze, PrintPutsTheChosenItemsIntoOnePdfAsPrintOutputDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList wards{FILES + "wards.csv", "--gold", "Gold", "--surrogate", "Score", "--group", "Ward"};

    // Everything by default: the four reports, a page per group's graph, the plot.
    const QString all = dir.path() + "/all.pdf";
    Outcome o = analyze(wards + QStringList{"--print", all});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    QStringList pages = pdfPages(all);
    const char* titles[] = {"Input Data Frequencies", "ROC Probabilities", "ROC Statistics", "ROC Threshold Data",
                            "ROC Graphics", "Confidence Interval Plot for ROC Area"};
    // Moves only forward through the titles, so the pages must come in that order. Several pages
    // with one title leave it where it is; a page whose title lies before the current one, or that
    // has none of them, runs it to 6 and stops the test.
    int title = 0;
    QStringList order;
    for (const QString& page : pages) {
        while (title < 6 && !page.contains(titles[title])) ++title;
        ASSERT_LT(title, 6) << page.toStdString();
        order << titles[title];
    }
    // One page for each ward's graph; the other items may take as many pages as they need.
    EXPECT_EQ(order.count("ROC Graphics"), 3);
    for (const char* t : titles) EXPECT_TRUE(order.contains(t)) << t;
    EXPECT_TRUE(pages[order.indexOf("ROC Graphics") + 2].contains("Page 3"));

    // A chosen set, in the fixed order whatever the order of the list.
    const QString some = dir.path() + "/some.pdf";
    o = analyze(wards + QStringList{"--print", some, "--print-items", "roc,stat"});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    pages = pdfPages(some);
    // One page of statistics and three of graphs, although the list named the graphs first. The
    // graph pages count from 1 again after the statistics page, so pages[1] is the one that says
    // "Page 1".
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains("ROC Statistics"));
    for (int p = 1; p <= 3; ++p) {
        EXPECT_TRUE(pages[p].contains("ROC Graphics"));
        EXPECT_TRUE(pages[p].contains(QString("Page %1").arg(p)));
    }

    // A printout where no file can be written.
    QFile plain(dir.path() + "/plain");
    // An ordinary file stands where the path of the printout needs a folder, so nothing can be
    // created below it. That fails for a user with full rights too, which a folder without write
    // permission would not. It is an error of the run (1), not of usage.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    o = analyze(wards + QStringList{"--print", dir.path() + "/plain/out.pdf"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.indexOf("cannot write"), -1) << o.err.toStdString();

    // Items without --print have no printout to go into, and a list with one unknown item is
    // refused whole even though "stat" in it is good.
    for (const QStringList& wrong : {QStringList{"--print-items", "stat"},
                                     QStringList{"--print", some, "--print-items", "stat,graphs"}}) {
        o = analyze(wards + wrong);
        EXPECT_EQ(o.status, 2) << wrong.join(' ').toStdString();
        EXPECT_NE(o.err.indexOf("usage: torvik-batch analyze"), -1);
    }
}

TEST(BatchAnalyze, TheJsonSaysThePaperThePrintoutIsOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.path() + "/stat.pdf";
    const Outcome o = analyze(ratings({"--print", pdf, "--print-items", "stat"}));
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    const QString paper = o.json["paper"].toString();
    // The printer's default paper, in points: 72 to the inch, 25.4 millimetres to the inch.
    const double mm = 72.0 / 25.4;
    // In points A4 is about 595.3 by 841.9 and Letter 612 by 792. The default paper depends on the
    // machine, so the test takes the name from the JSON and looks up its size instead of expecting
    // one paper; a default outside these five fails the search below.
    const std::pair<QString, std::pair<double, double>> sizes[] = {
        {"A4", {210 * mm, 297 * mm}}, {"Letter", {8.5 * 72, 11 * 72}}, {"Legal", {8.5 * 72, 14 * 72}},
        {"A3", {297 * mm, 420 * mm}}, {"A5", {148 * mm, 210 * mm}}};
    const auto known = std::find_if(std::begin(sizes), std::end(sizes), [&](const auto& s) { return s.first == paper; });
    ASSERT_NE(known, std::end(sizes)) << paper.toStdString();
    // The size is read from the PDF itself and set against the name in the JSON, so the two cannot
    // drift apart. Half a point leaves room for rounding of the page size, yet no two of the
    // papers are that close.
    const auto [width, height] = pdfPageSize(pdf);
    EXPECT_NEAR(width, known->second.first, 0.5);
    EXPECT_NEAR(height, known->second.second, 0.5);

    // Without --print nothing was printed on any paper.
    EXPECT_FALSE(analyze(ratings()).json.contains("paper"));
}

TEST(BatchAnalyze, TheSampleDataGiveTheFiguresOfTheFiveCategoryExample)
{
    const QString sample = QStringLiteral(TORVIK_SAMPLE_DATA "/");
    // The positive value is given explicitly, so the figures do not hang on which value comes
    // first in this file.
    const Outcome np = analyze({sample + "rating_example.txt", "--gold", "Disease", "--surrogate", "Rating",
                                "--positive", "1", "--json", "-"});
    ASSERT_EQ(np.status, 0) << np.err.toStdString();
    const QJsonObject g = onlyGroup(np);
    EXPECT_EQ(g["NNeg"].toInt(), 58);
    EXPECT_EQ(g["NPos"].toInt(), 51);
    EXPECT_NEAR(g["fit"].toObject()["area"].toDouble(), 0.8932, 5e-5);
    EXPECT_NEAR(g["fit"].toObject()["seArea"].toDouble(), 0.0307, 5e-5);

    const Outcome bn = analyze({sample + "rating_example.txt", "--gold", "Disease", "--surrogate", "Rating",
                                "--positive", "1", "--model", "binormal", "--json", "-"});
    ASSERT_EQ(bn.status, 0) << bn.err.toStdString();
    const QJsonObject fit = onlyGroup(bn)["fit"].toObject();
    EXPECT_NEAR(fit["a"].toDouble(), 1.6568, 5e-4);
    EXPECT_NEAR(fit["b"].toDouble(), 0.7130, 5e-4);
    EXPECT_NEAR(fit["area"].toDouble(), 0.9113, 5e-4);
    EXPECT_NEAR(fit["dPrime"].toDouble(), 2.3237, 5e-4);
    EXPECT_NEAR(fit["logLikelihood"].toDouble(), -123.649, 5e-3);

    // The study in three clinics: a report block per clinic and a picture per clinic.
    QTemporaryDir dir;
    const QString out = dir.path() + "/troponin";
    const Outcome t = analyze({sample + "troponin_example.csv", "--gold", "Infarct", "--surrogate", "Troponin",
                               "--positive", "1", "--group", "Site", "--out", out, "--json", "-"});
    ASSERT_EQ(t.status, 0) << t.err.toStdString();
    EXPECT_EQ(t.json["groupCount"].toInt(), 3);
    // The complete contents of the folder: names sort with capitals before small letters, so the
    // pictures come first. A report that was not asked for, such as accuracy.txt, would fail here.
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
              (QStringList{"CIplot.bmp", "ROC(1).bmp", "ROC(2).bmp", "ROC(3).bmp", "frequencies.txt",
                           "probabilities.txt", "statistics.txt", "thresholds.txt"}));
    QFile stats(out + "/statistics.txt");
    ASSERT_TRUE(stats.open(QIODevice::ReadOnly));
    EXPECT_EQ(stats.readAll().count("STATISTICS ASSOCIATED WITH THE ROC"), 3);
}

// A character gold standard and group whose values differ only after their
// 12th byte, all 12 characters or fewer: two values each, told apart in the
// run, the JSON and the reports. Areas by hand: clinic 1 positives 3, 4, 5
// over negatives 1, 2, 3.5 win 8 of 9 pairs; clinic 2 positives 2, 5 over
// negatives 1, 4 win 3 of 4.
TEST(BatchAnalyze, CharacterValuesOfTwelveCharactersInMoreBytesAreToldApart)
{
    // Nine characters in 25 bytes: eight of three bytes each and a final letter. The literal is
    // broken before "A" and "B" because both are hexadecimal digits and would otherwise be read as
    // part of the \xac escape.
    const QString tokyoA = QString::fromUtf8("\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac" "A");
    const QString tokyoB = QString::fromUtf8("\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac" "B");
    // Twelve characters in 13 bytes, since the first letter takes two. Cut at 12 bytes the names
    // would both lose their last digit and the two clinics would become one group.
    const QString site1 = QString::fromUtf8("\xc3\x98rstedsvej_1"), site2 = QString::fromUtf8("\xc3\x98rstedsvej_2");
    QTemporaryDir dir;
    const QString path = dir.path() + "/sites.csv";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QString text = "Status,Marker,Site\n";
    // The rows refer to the strings above instead of copying them, which holds because those
    // strings live to the end of the test.
    const struct { const QString& gold; const char* x; const QString& site; } rows[] = {
        {tokyoA, "3", site1}, {tokyoA, "4", site1}, {tokyoA, "5", site1},
        {tokyoB, "1", site1}, {tokyoB, "2", site1}, {tokyoB, "3.5", site1},
        {tokyoA, "2", site2}, {tokyoA, "5", site2}, {tokyoB, "1", site2}, {tokyoB, "4", site2},
    };
    for (const auto& r : rows) text += r.gold + "," + r.x + "," + r.site + "\n";
    f.write(text.toUtf8());
    f.close();

    const QString out = dir.path() + "/report";
    const Outcome o = analyze({path, "--gold", "Status", "--surrogate", "Marker", "--positive", tokyoA, "--group", "Site",
                               "--out", out, "--json", "-"});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.json["positive"].toString(), tokyoA);
    const QJsonArray groups = o.json["groups"].toArray();
    ASSERT_EQ(groups.size(), 2);
    const double areas[] = {8.0 / 9.0, 0.75};
    const QString sites[] = {site1, site2};
    const int positives[] = {3, 2};
    for (int k = 0; k < 2; ++k) {
        const QJsonObject g = groups[k].toObject();
        EXPECT_EQ(g["value"].toString(), sites[k]) << k;
        EXPECT_EQ(g["NPos"].toInt(), positives[k]) << k;
        EXPECT_NEAR(g["fit"].toObject()["area"].toDouble(), areas[k], 1e-9) << k;
    }
    QFile stats(out + "/statistics.txt");
    ASSERT_TRUE(stats.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(stats.readAll());
    // The whole name must stand in the report, down to the last digit: a report that cut it by
    // bytes would show the same heading for both clinics.
    EXPECT_TRUE(report.contains("Site = " + site1)) << report.toStdString();
    EXPECT_TRUE(report.contains("Site = " + site2)) << report.toStdString();

    // The other value, named as positive, turns the areas over.
    const Outcome b = analyze({path, "--gold", "Status", "--surrogate", "Marker", "--positive", tokyoB, "--group", "Site",
                               "--low-positive", "--json", "-"});
    ASSERT_EQ(b.status, 0) << b.err.toStdString();
    const QJsonArray turned = b.json["groups"].toArray();
    ASSERT_EQ(turned.size(), 2);
    // Swapping the positive value would turn an area A into 1 - A, and --low-positive turns it
    // back, so the same expected areas serve for both runs.
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(turned[k].toObject()["fit"].toObject()["area"].toDouble(), areas[k], 1e-9) << k;

    // Selections compare the whole values: "Ørstedsvej_2" is the later one,
    // and a value of 13 characters can match no case (error 20).
    const struct { QString select; int status; } selections[] = {
        {"Site = " + site2, 0}, {"Site > " + site1, 0}, {"Site = " + site2 + "3", 1}};
    // The first two selections keep the same four cases of clinic 2, two of them positive, with
    // the area 3/4. The third value is the name of clinic 2 with one more character; cut to 12 it
    // would match that clinic, so an error here proves that it was not cut.
    for (const auto& sel : selections) {
        SCOPED_TRACE(sel.select.toStdString());
        const Outcome s = analyze({path, "--gold", "Status", "--surrogate", "Marker", "--positive", tokyoA, "--select",
                                   sel.select, "--json", "-"});
        ASSERT_EQ(s.status, sel.status) << s.err.toStdString();
        const QJsonArray only = s.json["groups"].toArray();
        if (sel.status != 0) {
            EXPECT_TRUE(only.isEmpty());
            EXPECT_TRUE(s.err.contains("error 20")) << s.err.toStdString();
            // After an error there are no groups to look at, and the checks below would index an
            // empty array.
            continue;
        }
        ASSERT_EQ(only.size(), 1);
        EXPECT_EQ(only[0].toObject()["NPos"].toInt(), 2);
        EXPECT_NEAR(only[0].toObject()["fit"].toObject()["area"].toDouble(), 0.75, 1e-9);
    }
}

TEST(BatchAnalyze, AnErrorOfTheRunExitsWithOneAndItsText)
{
    // The error has to reach both readers: a person through the text on standard error, a script
    // through one entry in the JSON. No group is reported next to it.
    const Outcome o = analyze({FILES + "three_values.csv", "--gold", "Gold", "--surrogate", "Score", "--json", "-"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.indexOf("See Case number 4 for example."), -1) << o.err.toStdString();
    const QJsonArray messages = o.json["messages"].toArray();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].toObject()["family"].toString(), "error");
    EXPECT_EQ(messages[0].toObject()["number"].toInt(), 214);
    EXPECT_TRUE(o.json["groups"].toArray().isEmpty());

    // Both names are good variables, so the command line itself is in order and the refusal comes
    // from the run: status 1, not 2.
    const Outcome same = analyze({FILES + "ratings.txt", "--gold", "Rating", "--surrogate", "Rating"});
    EXPECT_EQ(same.status, 1);
    EXPECT_NE(same.err.indexOf("cannot be the same variable"), -1) << same.err.toStdString();

    const Outcome missing = analyze({FILES + "no_such_file.txt", "--gold", "A", "--surrogate", "B"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.indexOf("The requested file cannot be found."), -1);

    // A prior the Settings sheet refuses is refused with the option before any dialog.
    const Outcome prior = analyze(ratings({"--prior", "1.5"}));
    EXPECT_EQ(prior.status, 2);
    EXPECT_NE(prior.err.indexOf("--prior takes a probability from 0 to below 1"), -1) << prior.err.toStdString();
}

// A path that names no readable file says which of the reasons it is.
TEST(BatchAnalyze, AFileThatCannotBeReadSaysWhy)
{
    QTemporaryDir dir;
    const QString locked = unreadableFile(dir.path());
    const struct {
        QString path;
        const char* said;
    } cases[] = {
        {dir.path() + "/absent.csv", "error 5: The requested file cannot be found."},
        {dir.path(), "error 146: The requested name is a folder (or a device),\nnot a file of data that can be read."},
        {locked, "error 145: The requested file exists but cannot be read:\nyou do not have permission to read it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        if (c.path.isEmpty()) continue;  // no unreadable file can be made here
        const Outcome o = analyze({c.path, "--gold", "a", "--surrogate", "b"});
        EXPECT_EQ(o.status, 1);
        // Said exactly once: a reader of a script's log should not find one failure reported
        // twice. The full text with its line break is compared, so the three reasons cannot be
        // confused.
        EXPECT_EQ(o.err.count(c.said), 1) << o.err.toStdString();
        EXPECT_EQ(o.err.indexOf("cannot recover"), -1) << o.err.toStdString();
    }
}

// A data file written for one test, in a folder that lives as long as it.
struct DataFile {
    // Must stay before the path: members are initialised in the order of their declaration, and
    // the path is built from this folder's name.
    QTemporaryDir dir;
    QString path;
    explicit DataFile(const QByteArray& text, const QString& name = "data.csv") : path(dir.path() + "/" + name)
    {
        QFile f(path);
        // The file is flushed and closed when f goes out of scope at the end of the constructor,
        // so the tool finds it complete. If it cannot be opened nothing is thrown, and the run
        // that follows reports a missing file.
        if (f.open(QIODevice::WriteOnly)) f.write(text);
    }
};

// Weights whose total reaches the largest int would wrap the run's counts:
// the run stops with error 143 before any figure. A total just below it is
// counted exactly.
// A name the file does not hold as given: the reader's warnings are said,
// a name cut to 12 characters is named as it stands, and a names row alone
// is said to have no cases.
TEST(BatchAnalyze, AVariableNotFoundSaysWhatTheFileHolds)
{
    // The name decides the status. When the file holds no such variable it is wrong usage (2);
    // when the name is there but no case follows, the run itself fails (1). In the second case one
    // letter and twelve symbols make 13 characters, and the expected text shows the letter and
    // eleven symbols with the line end straight after, so the cut counts characters and not bytes
    // or UTF-16 units.
    const struct {
        const char* what;
        QByteArray file;
        QString gold;
        int status;
        std::vector<const char*> said;
    } cases[] = {
        {"a name cut to 12", "DiseaseStatus,Score\n0,1\n1,2\n0,1\n1,3\n", "DiseaseStatus", 2,
         {"warning 1: One or more variable names are longer", "no variable DiseaseStatus: names are cut to 12",
          "reads DiseaseStatu"}},
        // Each of these characters beyond U+FFFF is two UTF-16 units but one character.
        {"a name of 13 characters in 49 bytes cut to 12",
         "A\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c"
         "\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c,Score\n"
         "0,1\n1,2\n0,1\n1,3\n",
         "A" + QString("\xf0\x9d\x92\x9c").repeated(12), 2,
         {"warning 1: One or more variable names are longer", "names are cut to 12 characters, and this one reads "
          "A\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c"
          "\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\xf0\x9d\x92\x9c\n"}},
        {"a names row alone", "Gold,Score\n", "Gold", 1, {"error 13: There are no data cases to use."}},
        {"a names row alone without the name", "Gold,Score\n", "Disease", 2,
         {"no variable Disease (and no cases: it holds only its names row)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DataFile data(c.file);
        const Outcome o = analyze({data.path, "--gold", c.gold, "--surrogate", "Score"});
        EXPECT_EQ(o.status, c.status) << o.err.toStdString();
        for (const char* part : c.said) EXPECT_NE(o.err.indexOf(part), -1) << part << "\n" << o.err.toStdString();
    }
}

// A blank comparison value is one the Select Cases dialog takes: not a usage error.
TEST(BatchAnalyze, ABlankSelectionValueIsNoUsageError)
{
    const DataFile data("G,S,Sex\n0,1,M\n1,2,F\n0,1,F\n1,3,M\n");
    // With a space after the operator, without one, and with an operator of two characters:
    // trimming the text must not make the comparison look incomplete. The test rules out only the
    // usage error and leaves open how the run itself ends.
    for (const char* select : {"Sex = ", "Sex =", "Sex <> "}) {
        const Outcome o = analyze({data.path, "--gold", "G", "--surrogate", "S", "--select", select, "--json", "-"});
        EXPECT_NE(o.status, 2) << select << "\n" << o.err.toStdString();
        EXPECT_EQ(o.err.indexOf("usage:"), -1) << select << "\n" << o.err.toStdString();
    }
}

TEST(BatchAnalyze, FrequencyWeightsBeyondTheCountsAreRefusedNotWrapped)
{
    QByteArray tenBillion = "G,S,W\n";
    // Ten cases of weight 1e9 with the two gold values in turn. Each weight fits an int, and only
    // the total of 10,000,000,000 does not, so checking the weights one at a time would not be
    // enough.
    for (int i = 0; i <= 9; ++i) tenBillion += QByteArray::number(i % 2) + "," + QByteArray::number(i) + ",1e9\n";
    const struct {
        const char* what;
        QByteArray file;
    } refused[] = {
        {"ten weights of 1e9", tenBillion},
        {"one weight beyond the largest int", "G,S,W\n0,1,1e12\n1,2,1\n"},
        {"a total of exactly the largest int", "G,S,W\n0,1,1073741823\n1,2,1073741823\n0,3,1\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const DataFile data(c.file);
        const Outcome o = analyze({data.path, "--gold", "G", "--surrogate", "S", "--freq", "W", "--json", "-"});
        EXPECT_EQ(o.status, 1) << o.err.toStdString();
        EXPECT_NE(o.err.indexOf("error 143"), -1) << o.err.toStdString();
        EXPECT_TRUE(o.json["groups"].toArray().isEmpty());
        const QJsonArray messages = o.json["messages"].toArray();
        // Exactly one entry: the run stops at this error and adds no further warnings or errors
        // that follow from it.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].toObject()["number"].toInt(), 143);
    }

    // 2147483646 in all: 1073741823 positive (the first value, 0) and as many negative.
    const DataFile fits("G,S,W\n0,1,1073741822\n1,2,1073741823\n0,3,1\n");
    const Outcome o = analyze({fits.path, "--gold", "G", "--surrogate", "S", "--freq", "W", "--json", "-"});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    const QJsonObject g = onlyGroup(o);
    EXPECT_EQ(g["NPos"].toInt(), 1073741823);
    EXPECT_EQ(g["NNeg"].toInt(), 1073741823);
    // Positives at S = 1 and 3, the negative mass at S = 2: of the pairs
    // (1073741822 + 1) x 1073741823 the positive is higher in 1 x 1073741823.
    const double area = g["fit"].toObject()["area"].toDouble();
    // The area is about 9.3e-10, so the tolerance has to be far smaller than usual: with 1e-9 an
    // area of plain 0 would pass.
    EXPECT_NEAR(area, 1.0 / 1073741823.0, 1e-12);
}

// A value the Settings sheet or Select Cases would refuse or clamp is a usage
// error that names the option and what it takes, said once; the sheet's own
// rounding of a prior just below 1 is said once and the run goes on.
TEST(BatchAnalyze, AnOptionValueOutsideItsRangeIsAUsageError)
{
    // Every entry is complete but for the one value under test, and where an option needs another,
    // such as --model binormal for the tolerance, that one is given too, so the refusal can come
    // only from the range. "1e3" is refused as a spelling of an integer although 1000 is in range.
    // 2147483648 is inside the general range of --seed and is refused only because --accuracy has
    // the lower limit.
    const struct {
        QStringList options;
        const char* said;
    } refused[] = {
        {{"--select", "Rating => 3"}, "--select takes \"NAME OP VALUE\", OP one of =, >, <, >=, <=, <>"},
        {{"--select", "Rating == 3"}, "--select takes \"NAME OP VALUE\""},
        {{"--select", "Rating >< 3"}, "--select takes \"NAME OP VALUE\""},
        {{"--select", "Rating > 1", "--or", "Rating =< 3"}, "--or takes \"NAME OP VALUE\""},
        {{"--prior", "1"}, "--prior takes a probability from 0 to below 1 (0: estimated from the data), not \"1\""},
        {{"--prior", "inf"}, "--prior takes a probability from 0 to below 1"},
        {{"--prior", "-0.5"}, "--prior takes a probability from 0 to below 1"},
        {{"--prior", "nan"}, "--prior takes a probability from 0 to below 1"},
        {{"--cost-fp", "nan"}, "--cost-fp takes a number of 0 or more, not \"nan\""},
        {{"--cost-fn", "inf"}, "--cost-fn takes a number of 0 or more"},
        {{"--benefit-tp", "-inf"}, "--benefit-tp takes a number of 0 or more"},
        {{"--benefit-tn", "-1"}, "--benefit-tn takes a number of 0 or more"},
        {{"--cost-fp", "0", "--benefit-tn", "0"}, "--cost-fp and --benefit-tn cannot both be 0"},
        {{"--cost-fn", "0", "--benefit-tp", "0"}, "--cost-fn and --benefit-tp cannot both be 0"},
        {{"--model", "binormal", "--tolerance", "nan"}, "--tolerance takes a number from 0 to 1, not \"nan\""},
        {{"--model", "binormal", "--tolerance", "1.5"}, "--tolerance takes a number from 0 to 1"},
        {{"--model", "binormal", "--tolerance", "-0.001"}, "--tolerance takes a number from 0 to 1"},
        {{"--model", "binormal", "--max-iterations", "1001"}, "--max-iterations takes an integer from 0 to 1000"},
        {{"--model", "binormal", "--max-iterations", "-1"}, "--max-iterations takes an integer from 0 to 1000"},
        {{"--model", "binormal", "--max-categories", "1"}, "--max-categories takes an integer from 2 to 10000"},
        {{"--model", "binormal", "--max-categories", "10001"}, "--max-categories takes an integer from 2 to 10000"},
        {{"--accuracy", "--bootstrap", "199"}, "--bootstrap takes an integer from 200 to 100000, not \"199\""},
        {{"--accuracy", "--bootstrap", "100001"}, "--bootstrap takes an integer from 200 to 100000"},
        {{"--accuracy", "--bootstrap", "1e3"}, "--bootstrap takes an integer from 200 to 100000"},
        {{"--accuracy", "--seed", "-1"}, "--seed takes an integer from 0 to 4294967295, not \"-1\""},
        {{"--accuracy", "--seed", "2147483648"}, "--seed with --accuracy takes an integer from 0 to 2147483647"},
        {{"--seed", "5"}, "--seed needs --partial-area or --bootstrap"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const QStringList file{FILES + "ratings.txt", "--gold", "Disease", "--surrogate", "Rating"};
        const Outcome o = analyze(file + c.options);
        EXPECT_EQ(o.status, 2);
        // The message must name the option and come once. The two checks after it make sure that
        // the value was caught before a run: neither a numbered error nor a complaint about a
        // window left open may follow.
        EXPECT_EQ(o.err.count(c.said), 1) << o.err.toStdString();
        EXPECT_EQ(o.err.indexOf("error "), -1) << o.err.toStdString();
        EXPECT_EQ(o.err.indexOf("left the window open"), -1) << o.err.toStdString();
    }

    // The limits themselves are taken.
    const Outcome edges = analyze(ratings({"--model", "binormal", "--max-iterations", "1000", "--tolerance", "1",
                                           "--max-categories", "2", "--prior", "0", "--cost-fp", "0"}));
    EXPECT_EQ(edges.status, 0) << edges.err.toStdString();
    // A limit that is taken as given causes no remark at all. Output here would mean that a value
    // was changed or warned about on its way into the run.
    EXPECT_TRUE(edges.err.isEmpty()) << edges.err.toStdString();

    // Below 1, so it passes the range check, but it is closer to 1 than the six decimals of the
    // sheet can show. The run uses 0.999999 and must say so, since the result no longer rests on
    // the figure typed.
    const Outcome rounded = analyze(ratings({"--prior", "0.9999995"}));
    EXPECT_EQ(rounded.status, 0) << rounded.err.toStdString();
    EXPECT_EQ(rounded.err.count("--prior 0.9999995 is taken as 0.999999"), 1) << rounded.err.toStdString();
}

TEST(BatchAnalyze, WrongUsageExitsWithTwo)
{
    const QString file = FILES + "ratings.txt";
    // Besides missing, unknown and malformed words there are options that make no sense alone:
    // --and without --select, multiple graphs without groups, --tolerance without the binormal
    // model. A variable that is not in the file belongs here too, and so does an empty command
    // line.
    const QStringList cases[] = {
        {file, "--gold", "Disease"},
        {file, "--gold", "Disease", "--surrogate", "Rating", "--model", "logistic"},
        {file, "--gold", "Disease", "--surrogate", "Rating", "--select", "Rating"},
        {file, "--gold", "Disease", "--surrogate", "Rating", "--and", "Rating = 1"},
        {file, "--gold", "Disease", "--surrogate", "Nothing"},
        {file, "--gold", "Disease", "--surrogate", "Rating", "--confidence", "80"},
        {file, "--gold", "Disease", "--surrogate", "Rating", "--graphs", "multiple"},
        {file, "--gold", "Disease", "--surrogate", "Rating", "--tolerance", "0.01"},
        {file, "--gold", "Disease", "--surrogate", "Rating", "--prior", "half"},
        {file, "--gold", "Disease", "--surrogate", "Rating", "--frobnicate"},
        {},
    };
    for (const QStringList& c : cases) {
        const Outcome o = analyze(c);
        EXPECT_EQ(o.status, 2) << c.join(' ').toStdString();
        EXPECT_NE(o.err.indexOf("usage: torvik-batch analyze"), -1) << c.join(' ').toStdString();
    }
}

}  // namespace

namespace {

// An area below one half says that the positive value or the direction may
// be the wrong way round: once for the run, however many groups show it.
TEST(BatchAnalyze, AnAreaBelowOneHalfIsWarnedOncePerRun)
{
    const QString troponin = QStringLiteral(TORVIK_SAMPLE_DATA "/troponin_example.csv");
    // Counts by family and number together, because each family has numbers of its own and the
    // same number may mean something else in another.
    auto warnings204 = [](const Outcome& o) {
        int n = 0;
        for (const QJsonValue m : o.json["messages"].toArray())
            if (m.toObject()["family"].toString() == "warning" && m.toObject()["number"].toInt() == 204) ++n;
        return n;
    };
    struct Case {
        const char* positive;
        // Calling 0 positive without changing the direction turns the areas of the same data over,
        // so one file serves for both the silent case and the warned one.
        int warned;
    } cases[] = {{"1", 0}, {"0", 1}};
    for (const Case& c : cases) {
        const Outcome o = analyze({troponin, "--gold", "Infarct", "--surrogate", "Troponin", "--group", "Site",
                                   "--positive", c.positive, "--json", "-"});
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        // With 0 as positive three clinics lie below one half and the count is still 1, which
        // tells a warning for the run from one for each group.
        EXPECT_EQ(warnings204(o), c.warned) << "positive " << c.positive;
        // Every clinic's area is below one half when 0 is taken as positive.
        for (const QJsonValue g : o.json["groups"].toArray())
            EXPECT_EQ(g.toObject()["fit"].toObject()["area"].toDouble() < 0.5, c.warned == 1) << c.positive;
    }
}

}  // namespace

namespace {

// --- accuracy at cut-offs

// The Hanley-McNeil ratings: negatives 33/6/6/11/2 and positives 3/2/2/11/33
// at ratings 1..5, positive the first value of the file (1). Calling ratings
// r and above positive gives TP = positives at r and above, FP = negatives at
// r and above; the Youden criterion is rating 4 (Se 44/51, Sp 45/58) and so
// is the closest-to-corner one ((7/51)^2 + (13/58)^2 = 0.0691 against 0.1169
// at 3 and 0.1257 at 5).
TEST(BatchAnalyze, AccuracyWritesItsReportAndARecordInEachGroup)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.path() + "/out";
    const Outcome o = analyze(ratings({"--accuracy", "--bootstrap", "300", "--seed", "99", "--out", out}));
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    const QJsonObject a = onlyGroup(o)["accuracy"].toObject();
    // With no --prior given, the prior is the share of positives in the data, 51 of 109.
    EXPECT_DOUBLE_EQ(a["prior"].toDouble(), 51.0 / 109.0);
    const QJsonArray rows = a["rows"].toArray();
    ASSERT_EQ(rows.size(), 5);
    // Summed from the highest rating down: the positives give 33, 33 + 11 = 44, 46, 48 and 51, the
    // negatives 2, 2 + 11 = 13, 19, 25 and 58. The rows run from the lowest cut-off up, so the
    // arrays begin with the totals.
    const int tp[] = {51, 48, 46, 44, 33}, fp[] = {58, 25, 19, 13, 2};
    for (int i = 0; i < 5; ++i) {
        const QJsonObject r = rows[i].toObject();
        EXPECT_EQ(r["value"].toDouble(), i + 1.0);
        EXPECT_EQ(r["tp"].toInt(), tp[i]);
        EXPECT_EQ(r["fn"].toInt(), 51 - tp[i]);
        EXPECT_EQ(r["fp"].toInt(), fp[i]);
        EXPECT_EQ(r["tn"].toInt(), 58 - fp[i]);
        EXPECT_NEAR(r["sensitivity"].toObject()["est"].toDouble(), tp[i] / 51.0, 1e-15);
        // Sensitivity plus specificity less 1, written as the true positive rate less the false
        // positive rate. At rating 4 it is 44/51 - 13/58 = 0.8627 - 0.2241 = 0.6386, the largest
        // of the five.
        EXPECT_NEAR(r["youden"].toDouble(), tp[i] / 51.0 - fp[i] / 58.0, 1e-15);
    }
    // Everyone called positive: no specificity to divide LR- by, no negative call for the NPV.
    EXPECT_TRUE(rows[0].toObject()["lrNegative"].toObject()["est"].isNull());
    EXPECT_TRUE(rows[0].toObject()["npv"].toObject()["est"].isNull());
    const QJsonObject y = a["youden"].toObject();
    // The row is an index from 0 into "rows", so 3 is the fourth row, rating 4. The value is given
    // as well, which lets a reader do without the index.
    EXPECT_EQ(y["row"].toInt(), 3);
    EXPECT_EQ(y["value"].toDouble(), 4.0);
    EXPECT_NEAR(y["j"].toDouble(), 0.6386, 5e-5);
    // Only the order is checked, not the figures: the limits come from random resampling, and
    // exact numbers would tie the test to one random sequence.
    EXPECT_LE(y["jLower"].toDouble(), y["j"].toDouble());
    EXPECT_GE(y["jUpper"].toDouble(), y["j"].toDouble());
    EXPECT_EQ(y["bootstrap"].toInt(), 300);
    EXPECT_EQ(y["seed"].toInt(), 99);
    EXPECT_EQ(a["closestToCorner"].toObject()["row"].toInt(), 3);
    // Beside --accuracy alone, --bootstrap is the accuracy's: no bootstrap of the area.
    EXPECT_FALSE(onlyGroup(o).contains("bootstrapArea"));
    // The report of the partial area was not asked for, and sharing the --bootstrap option must
    // not bring its file into being.
    EXPECT_FALSE(QFile::exists(out + "/partial.txt"));

    QFile report(out + "/accuracy.txt");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    EXPECT_TRUE(text.startsWith("\r\n"));
    EXPECT_TRUE(text.endsWith(QByteArray(80, '_') + "\r\n"));
    // The table row carries both marks, Y and C, because both criteria settle on rating 4. After
    // them come the counts 44, 7, 13 and 45 (51 - 44 = 7 and 58 - 13 = 45) and the Youden index.
    for (const char* line : {"ACCURACY OF EACH SURROGATE VALUE AS A BINARY DECISION THRESHOLD\r\n",
                             "        4.000 YC         44          7         13         45    0.6386\r\n",
                             "Youden Criterion (Y), Cut-off = 4.000\r\n",
                             "Bootstrap Replicates (stratified) = 300\r\n", "Bootstrap Seed = 99\r\n"})
        EXPECT_NE(text.indexOf(line), -1) << line;

    // The same seed gives the same figures; another seed other limits.
    const Outcome again = analyze(ratings({"--accuracy", "--bootstrap", "300", "--seed", "99"}));
    // Compares the whole record, limits included. The first run also wrote files and this one does
    // not, so writing the reports must not disturb the random sequence.
    EXPECT_EQ(onlyGroup(again)["accuracy"], onlyGroup(o)["accuracy"]);
    const Outcome other = analyze(ratings({"--accuracy", "--bootstrap", "300", "--seed", "100"}));
    const QJsonObject otherYouden = onlyGroup(other)["accuracy"].toObject()["youden"].toObject();
    // One differing limit is enough: with only 300 replicates of a five-step scale, two seeds may
    // well arrive at the same value for the other.
    EXPECT_TRUE(otherYouden["jLower"] != y["jLower"] || otherYouden["jUpper"] != y["jUpper"]);

    // Without the option: no record, no report file.
    const QString plain = dir.path() + "/plain";
    const Outcome without = analyze(ratings({"--out", plain}));
    ASSERT_EQ(without.status, 0);
    // The key is absent, not null: a group has an accuracy record only when it was asked for.
    EXPECT_FALSE(onlyGroup(without).contains("accuracy"));
    EXPECT_FALSE(QFile::exists(plain + "/accuracy.txt"));
}

// Under the binormal model the run merges the categories (three here), but
// the accuracy is that of every distinct value, as the nonparametric
// decision threshold table has it: the same record as the nonparametric run's.
TEST(BatchAnalyze, AccuracyUnderTheBinormalModelIsThatOfEveryDistinctValue)
{
    const Outcome np = analyze(ratings({"--accuracy"}));
    const Outcome bn = analyze(ratings({"--accuracy", "--model", "binormal", "--max-categories", "3"}));
    ASSERT_EQ(np.status, 0) << np.err.toStdString();
    ASSERT_EQ(bn.status, 0) << bn.err.toStdString();
    // Makes sure that the merging really took place. With five categories in the fit, the
    // comparison below would prove nothing.
    EXPECT_EQ(onlyGroup(bn)["K"].toInt(), 3);
    EXPECT_EQ(onlyGroup(bn)["accuracy"].toObject()["rows"].toArray().size(), 5);
    // Equal as a whole, bootstrap figures included. Neither run names a seed, so this also needs
    // the default to be the same from run to run.
    EXPECT_EQ(onlyGroup(bn)["accuracy"], onlyGroup(np)["accuracy"]);
}

// Each group has its record; the printout's last pages are the report.
TEST(BatchAnalyze, AccuracyOfEachGroupAndItsPrintout)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.path() + "/accuracy.pdf";
    const Outcome o = analyze({FILES + "wards.csv", "--gold", "Gold", "--surrogate", "Score", "--group", "Ward",
                               "--accuracy", "--json", "-", "--print", pdf, "--print-items", "stat,accuracy"});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    const QJsonArray groups = o.json["groups"].toArray();
    ASSERT_EQ(groups.size(), 3);
    for (const QJsonValue& g : groups) {
        const QJsonObject a = g.toObject()["accuracy"].toObject();
        ASSERT_FALSE(a.isEmpty());
        // Adds up the group's own categories and uses the sums as the expected first row, so the
        // two parts of the JSON are checked against each other without ward figures written into
        // the test.
        int NNeg = 0, NPos = 0;
        for (const QJsonValue& c : g.toObject()["categories"].toArray()) {
            NNeg += c.toObject()["nNeg"].toInt();
            NPos += c.toObject()["nPos"].toInt();
        }
        const QJsonArray rows = a["rows"].toArray();
        ASSERT_FALSE(rows.isEmpty());
        // The first cut-off calls everyone positive.
        EXPECT_EQ(rows[0].toObject()["tp"].toInt(), NPos);
        EXPECT_EQ(rows[0].toObject()["fp"].toInt(), NNeg);
    }
    const QStringList pages = pdfPages(pdf);
    // Two items were chosen, and they do not share a page. The check also keeps first() and last()
    // below from being called on an empty list.
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages.first().contains("ROC Statistics"));
    EXPECT_TRUE(pages.last().contains("Accuracy at Cut-offs"));
    // The pages are joined before counting, because a report may put several wards on one page or
    // spread over more; the heading stands once for each of the three wards.
    EXPECT_EQ(pages.join("\n").count("ACCURACY OF EACH SURROGATE VALUE AS A BINARY DECISION THRESHOLD"), 3);
}

}  // namespace

namespace {

// With the partial area asked for as well, --bootstrap and --seed serve both
// bootstraps, and each report has its file.
TEST(BatchAnalyze, AccuracyAndThePartialAreaShareTheBootstrapsReplicatesAndSeed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.path() + "/out";
    // --partial-area is what makes the difference to --accuracy alone, where the same --bootstrap
    // leaves the group without a bootstrapArea record.
    const Outcome o = analyze(ratings({"--accuracy", "--partial-area", "0.8,1", "--bootstrap", "300", "--seed", "5",
                                       "--out", out}));
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    const QJsonObject g = onlyGroup(o);
    const QJsonObject youden = g["accuracy"].toObject()["youden"].toObject();
    // The replicates and the seed are read back from both records: 300 and 5 must have reached
    // each bootstrap, not one of them with the other left at its defaults.
    EXPECT_EQ(youden["bootstrap"].toInt(), 300);
    EXPECT_EQ(youden["seed"].toInt(), 5);
    EXPECT_EQ(g["bootstrapArea"].toObject()["bootstrap"].toInt(), 300);
    EXPECT_EQ(g["bootstrapArea"].toObject()["seed"].toInt(), 5);
    EXPECT_TRUE(QFile::exists(out + "/accuracy.txt"));
    EXPECT_TRUE(QFile::exists(out + "/partial.txt"));
}

}  // namespace
