// Printing results into a PDF file through the scripted printer dialog, read
// back with poppler's pdftotext (text and word positions), pdffonts and
// pdftoppm (the pages as pictures).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/file_replace.h"
#include "state/global_state.h"
#include "output_support.h"
#include "reports/output_commands.h"
#include "reports/print_output.h"
#include "reports/statistics_report.h"
#include "support/gui_support.h"

namespace {

using namespace outputtest;

// Prints reports and graphs into a PDF in the test's temporary folder and checks the result with
// the poppler tools. A test fills the global report records or writes graph bitmaps, scripts the
// user's answers and then calls the print command. The helpers turn the finished PDF back into
// page texts, positioned lines or counts of coloured pixels. The script has to be complete before
// the command starts, because the dialogs are answered while it runs. Further tests cover refused
// or cancelled printing, a PDF that cannot be written, and the parsing of item names.
std::string run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // A tool that is not installed or runs longer than 30 seconds gives an empty string, so the
    // callers find no pages and their page counts fail. The exit code is not looked at.
    if (!p.waitForFinished(30000)) return {};
    return p.readAllStandardOutput().toStdString();
}

// The pages' texts as pdftotext lays them out.
std::vector<std::string> pdfPages(const QString& pdf)
{
    const std::string text = run("pdftotext", {"-layout", pdf, "-"});
    std::vector<std::string> pages;
    std::size_t start = 0;
    // pdftotext ends each page with a form feed, so a page is the text before one: "A\fB\f" gives
    // "A" and "B". Anything after the last form feed is not taken as a page.
    for (std::size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(text.substr(start, ff - start));
    return pages;
}

// The printed lines of each page from the words' positions: words whose top
// edges lie within a point of each other are one line, read left to right
// and joined by one blank. Lines are in order from the top.
struct PrintedLine {
    double top = 0, left = 0;
    std::string text;
};
// Blank lines hold no words and therefore do not appear in the result; a test sees them only as a
// larger gap between the tops of two neighbours.
std::vector<std::vector<PrintedLine>> pdfLines(const QString& pdf)
{
    struct Word {
        double x, y;
        std::string text;
    };
    const QString html = QString::fromStdString(run("pdftotext", {"-bbox", pdf, "-"}));
    static const QRegularExpression tag(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    std::vector<std::vector<Word>> words;
    // A page tag opens a new list even if no word follows, so an empty page still counts as a
    // page.
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == "<page ") words.emplace_back();
        else if (!words.empty())
            words.back().push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toStdString()});
    }
    std::vector<std::vector<PrintedLine>> pages;
    for (auto& page : words) {
        // Sorting by x before grouping makes the first word met on a line its leftmost, which
        // gives the line its left edge, and lets later words simply be appended.
        std::sort(page.begin(), page.end(), [](const Word& a, const Word& b) { return a.x < b.x; });
        std::vector<PrintedLine> lines;
        for (const Word& w : page) {
            auto line = std::find_if(lines.begin(), lines.end(),
                                     [&](const PrintedLine& l) { return std::abs(l.top - w.y) < 1.0; });
            if (line == lines.end()) {
                lines.push_back({w.y, w.x, w.text});
            } else {
                line->text += ' ' + w.text;
            }
        }
        // The lines were created in the order of their leftmost words, not down the page, so they
        // need sorting by height before tests can address them by index.
        std::sort(lines.begin(), lines.end(), [](const PrintedLine& a, const PrintedLine& b) { return a.top < b.top; });
        pages.push_back(lines);
    }
    return pages;
}

// How many pixels of a page, rendered at 30 dots per inch, are close to a colour.
int pixelsOf(const QString& pdf, int page, Rgb colour)
{
    // With -singlefile pdftoppm adds only ".png" to the stem and no page number of its own, so the
    // page number is put into the stem here.
    const QString stem = QFileInfo(pdf).absolutePath() + "/page" + QString::number(page);
    run("pdftoppm", {"-r", "30", "-png", "-singlefile", "-f", QString::number(page), "-l", QString::number(page),
                     pdf, stem});
    QImage image(stem + ".png");
    // A picture that could not be loaded has height 0 and counts as 0 pixels. Tests that expect a
    // colour to be absent therefore also require another one to be present.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be off by up to 39, which allows for blending when the bitmap is
            // scaled to the page.
            if (std::abs(c.red() - colour.r) < 40 && std::abs(c.green() - colour.g) < 40 &&
                std::abs(c.blue() - colour.b) < 40)
                ++n;
        }
    return n;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Printing again within one test replaces the same PDF, so a test has to read it before the next
// call.
class PrintOutput : public OutputTest {
protected:
    QString pdf() const { return path("printout.pdf"); }

    // Runs the Print Output dialog with the boxes as they start, untick
    // aside, and the printer dialog answered with the PDF file.
    void printThroughDialog(std::vector<const char*> untick = {})
    {
        TestUser user;
        ScriptStep& dialog = user.expect("Print Output");
        for (const char* label : untick) dialog.untick(label);
        dialog.press("OK");
        user.expectPrinter().returns(pdf().toStdString());
        EXPECT_EQ(MA_PRNOUT(), 2);
        EXPECT_TRUE(user.numbers("error").empty());
    }
};

TEST_F(PrintOutput, AReportThatFitsOnOnePageCarriesTheHeaderButNoPageNumber)
{
    // 60 lines fill the page exactly: no number, and no empty second page.
    for (int count : {25, 60}) {
        // The box is cleared before it is filled, so the pass with 60 lines does not contain the
        // 25 of the first.
        fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, numberedLines(count));
        printThroughDialog();
        const auto pages = pdfPages(pdf());
        ASSERT_EQ(pages.size(), 1u) << count;
        EXPECT_FALSE(contains(pages[0], "Page")) << count;
        EXPECT_TRUE(contains(pages[0], "ROC Statistics"));
        static const QRegularExpression header(R"(Date:\d\d/\d\d/\d\d Time:\d\d:\d\d)");
        EXPECT_TRUE(header.match(QString::fromStdString(pages[0])).hasMatch()) << pages[0];

        const auto lines = pdfLines(pdf());
        ASSERT_EQ(lines.size(), 1u);
        // Index 0 is the header, so report line i stands at index i in the checks below.
        ASSERT_EQ(int(lines[0].size()), count + 1);  // the header line and the report's lines
        for (int i = 1; i <= count; ++i)
            EXPECT_EQ(lines[0][i].text, "Line " + std::to_string(i) + " of the report");
        // Equal line spacing, and every report line starts in the same column.
        const double pitch = lines[0][2].top - lines[0][1].top;
        EXPECT_GT(pitch, 0);
        for (int i = 2; i <= count; ++i) {
            EXPECT_NEAR(lines[0][i].top - lines[0][i - 1].top, pitch, 0.5) << i;
            EXPECT_NEAR(lines[0][i].left, lines[0][1].left, 0.5) << i;
        }
    }
    // The title is bold.
    EXPECT_TRUE(contains(run("pdffonts", {pdf()}), "Bold"));
}

TEST_F(PrintOutput, ALongReportRunsOver60LinePagesEachNumbered)
{
    // 130 lines make pages of 60, 60 and 10 lines.
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, numberedLines(130));
    printThroughDialog();
    const auto pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 3u);
    const auto lines = pdfLines(pdf());
    ASSERT_EQ(lines.size(), 3u);
    const int first[] = {1, 61, 121}, last[] = {60, 120, 130};
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(contains(pages[p], "Page " + std::to_string(p + 1))) << pages[p];
        const auto& page = lines[p];
        // Header included, the first two pages have 61 lines and the last has 1 + 130 - 121 + 1 =
        // 11.
        ASSERT_EQ(int(page.size()), 1 + last[p] - first[p] + 1) << "page " << p + 1;
        // The number shares the header's line, at its right.
        EXPECT_TRUE(contains(page[0].text, "ROC Statistics Page " + std::to_string(p + 1))) << page[0].text;
        for (int i = first[p]; i <= last[p]; ++i)
            EXPECT_EQ(page[1 + i - first[p]].text, "Line " + std::to_string(i) + " of the report");
    }
}

TEST_F(PrintOutput, LinesAreCutAfter80CharactersAndBlankLinesKeepTheirPlace)
{
    // The 95 characters of A's and B's become a line of 80 and one of 15. The rule of exactly 80
    // tests the boundary: it must not be followed by an empty remainder.
    const std::string a80(80, 'A'), b15(15, 'B'), rule(80, '_');
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_,
               "first\r\n" + a80 + b15 + "\r\n" + rule + "\r\nafter the rule\r\n\r\n      \r\nlast   \r\n");
    printThroughDialog();
    const auto lines = pdfLines(pdf());
    ASSERT_EQ(lines.size(), 1u);
    const auto& page = lines[0];
    // Eight lines are printed below the header, but the empty and the blank one contain no words,
    // which leaves six and the header.
    ASSERT_EQ(page.size(), 7u);  // header, first, A's, B's, rule, after the rule, last
    EXPECT_EQ(page[1].text, "first");
    EXPECT_EQ(page[2].text, a80);
    EXPECT_EQ(page[3].text, b15);
    EXPECT_EQ(page[4].text, rule);
    EXPECT_EQ(page[5].text, "after the rule");
    EXPECT_EQ(page[6].text, "last");
    const double pitch = page[2].top - page[1].top;
    for (int i = 2; i <= 5; ++i) EXPECT_NEAR(page[i].top - page[i - 1].top, pitch, 0.5) << i;
    // The empty and the blank line are printed as lines of their own.
    EXPECT_NEAR(page[6].top - page[5].top, 3 * pitch, 0.5);
    // The rest of a cut line starts in the same column as its beginning, without an indent.
    EXPECT_NEAR(page[3].left, page[2].left, 0.5);
}

TEST_F(PrintOutput, ThreeGroupsGraphsPrintOnThreeNumberedPages)
{
    individualGraphs({Colour::Red, Colour::Green, Colour::Blue});
    printThroughDialog();
    const auto pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 3u);
    const Rgb colours[] = {Colour::Red, Colour::Green, Colour::Blue};
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(contains(pages[p], "ROC Graphics")) << pages[p];
        EXPECT_TRUE(contains(pages[p], "Page " + std::to_string(p + 1))) << pages[p];
        for (int c = 0; c < 3; ++c) {
            // At 30 dots per inch a square inch has 900 pixels, so more than 1000 means a block of
            // over one square inch. The zero for the other two colours shows that no group's graph
            // lands on another group's page.
            const int n = pixelsOf(pdf(), p + 1, colours[c]);
            if (c == p) EXPECT_GT(n, 1000) << "page " << p + 1;
            else EXPECT_EQ(n, 0) << "page " << p + 1 << " colour " << c;
        }
    }
}

TEST_F(PrintOutput, TheChosenItemsPrintInTheirFixedOrderIntoOneJob)
{
    fillReport(GLOBAL_VAR.FREQ_WINDOW, freq_, numberedLines(3));
    fillReport(GLOBAL_VAR.PROB_WINDOW, prob_, numberedLines(3));
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, numberedLines(3));
    fillReport(GLOBAL_VAR.THRESH_WINDOW, thresh_, numberedLines(3));
    // All groups on one graph: one unnumbered page from tmpROCall.bmp.
    individualGraphs({Colour::Red, Colour::Red});
    // This has to come after individualGraphs, which sets the value to 0. The red group bitmaps
    // stay in the folder, so red on page 5 would mean that the wrong files were printed.
    TORVIK_VAR.SETTINGS.GRAPH_MULTIPLE = 1;
    writeGraphBitmap("tmpROCall.bmp", Colour::Blue);
    writeGraphBitmap("tmpCIplot.bmp", Colour::Green);
    GLOBAL_VAR.CI_WINDOW.hasReport = 1;
    GLOBAL_VAR.CI_WINDOW.keepOpen = -1;
    printThroughDialog();
    const auto pages = pdfPages(pdf());
    const char* titles[] = {"Input Data Frequencies", "ROC Probabilities", "ROC Statistics", "ROC Threshold Data",
                            "ROC Graphics", "Confidence Interval Plot for ROC Area"};
    ASSERT_EQ(pages.size(), 6u);
    // The job has six pages and none is numbered: numbers depend on how many pages an item fills
    // itself, not on the length of the job.
    for (int p = 0; p < 6; ++p) {
        EXPECT_TRUE(contains(pages[p], titles[p])) << pages[p];
        EXPECT_FALSE(contains(pages[p], "Page")) << pages[p];
    }
    EXPECT_GT(pixelsOf(pdf(), 5, Colour::Blue), 1000);
    EXPECT_EQ(pixelsOf(pdf(), 5, Colour::Red), 0);
    EXPECT_GT(pixelsOf(pdf(), 6, Colour::Green), 1000);
}

TEST_F(PrintOutput, TheDialogTicksWhatExistsAndGreysTheRest)
{
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, numberedLines(2));
    TestUser user;
    user.expect("Print Output")
        .check([](LiveWindow& w) {
            EXPECT_TRUE(w.isChecked("ROC Statistics"));
            EXPECT_TRUE(w.isEnabled("ROC Statistics"));
            for (const char* label : {"Frequencies of Input Data by Surrogate Value",
                                      "ROC Probabilities by Surrogate Value",
                                      "Decision Threshold Data by Surrogate Value", "ROC Graphics",
                                      "Plot of Confidence Interval(s) for ROC Area"}) {
                // Tick and grey state are checked separately, since a greyed box could still be
                // ticked and its item be taken as chosen.
                EXPECT_FALSE(w.isChecked(label)) << label;
                EXPECT_FALSE(w.isEnabled(label)) << label;
            }
            EXPECT_TRUE(w.isDefault("OK"));
            const std::vector<std::string> texts = w.texts();
            EXPECT_NE(std::find(texts.begin(), texts.end(), "Check or uncheck the boxes to print the desired output."),
                      texts.end());
        })
        .screenshot(screenshotPath("print-output-dialog.png"))
        .press("Cancel");
    MA_PRNOUT();
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintOutput, NothingTickedOrACancelledPrinterDialogPrintsNothingAndSaysNothing)
{
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, numberedLines(2));
    {
        TestUser user;  // no printer dialog is expected
        // With its only available item unticked, OK must end the command before the printer dialog
        // is reached.
        user.expect("Print Output").untick("ROC Statistics").press("OK");
        MA_PRNOUT();
    }
    {
        TestUser user;
        user.expect("Print Output").press("OK");
        user.expectPrinter().cancel();
        MA_PRNOUT();
        // The record of what was shown may hold only the two dialogs, so a message of another kind
        // after the cancel would fail here.
        for (const ShownRecord& r : user.shown()) EXPECT_TRUE(r.kind == "window" || r.kind == "printer") << r.kind;
    }
    EXPECT_FALSE(QFile::exists(pdf()));
}

// A PDF file that cannot be written (a full disk, a read-only file) is
// error 17, which the program survives; the old file stays as it was.
TEST_F(PrintOutput, APdfThatCannotBeWrittenIsError17AndTheOldFileStays)
{
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, numberedLines(200));
    const QString locked = path("locked.pdf");
    // The two targets fail in different ways: the first through the fault set for saving, the
    // second because its owner may only read it.
    for (const QString& target : {pdf(), locked}) {
        SCOPED_TRACE(target.toStdString());
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old printout\n");
        // The old text is written out and the file closed before printing starts, so the later
        // comparison is with bytes that are really in the file.
        old.close();
        if (target == locked) {
            ASSERT_TRUE(old.setPermissions(QFileDevice::ReadOwner));
        } else {
            setSaveFault({4000, false, false});
        }
        TestUser user;
        user.expect("Print Output").press("OK");
        user.expectPrinter().returns(target.toStdString());
        user.expect("Torvik Error Message").press("OK");
        MA_PRNOUT();
        // The fault is set outside the fixture and would otherwise still be in force for the
        // second target and for later tests.
        setSaveFault({});
        EXPECT_EQ(user.numbers("error"), std::vector<int>{17});
        QFile back(target);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), QByteArray("the old printout\n"));
    }
}

TEST_F(PrintOutput, GraphsOfClosedWindowsAndEmptyTextsPrintNothing)
{
    individualGraphs({Colour::Red});
    // The bitmap and hasReport are still there; only keepOpen says that the window was closed, and
    // that alone must keep the graph out.
    GLOBAL_VAR.ROC_WINDOW.keepOpen = 0;
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, numberedLines(1));
    TestUser user;
    user.expectPrinter().returns(pdf().toStdString());
    // The graph is asked for along with the statistics. Leaving it out is no failure, so the call
    // still returns true and the PDF has the one page of text.
    EXPECT_TRUE(printOutputItems(PrintItems{false, false, true, false, true, false}));
    EXPECT_EQ(pdfPages(pdf()).size(), 1u);

    // PRINTOUTPUT itself: no text, or no length, draws no page.
    user.expectPrinter().returns(path("empty.pdf").toStdString());
    Printer printer;
    ASSERT_TRUE(printer.open());
    // Each call has only one reason to print nothing: the first has a length but no text, the
    // second a text but length 0.
    PRINTOUTPUT(printer, nullptr, 10, "Nothing");
    PRINTOUTPUT(printer, "text\r\n", 0, "Nothing");
    printer.close();
    // A job that is opened and closed without a page leaves no file behind.
    EXPECT_FALSE(QFile::exists(path("empty.pdf")));
}

TEST(PrintItemNames, ACommaSeparatedListNamesTheItemsAndAnUnknownNameChangesNothing)
{
    PrintItems items;
    ASSERT_TRUE(printItemsNamed("stat,roc,freq", items));
    EXPECT_TRUE(items.frequencies && items.statistics && items.rocGraph);
    EXPECT_FALSE(items.probabilities || items.thresholds || items.ciPlot);
    ASSERT_TRUE(printItemsNamed("freq,prob,stat,thresh,roc,ci", items));
    EXPECT_TRUE(items.frequencies && items.probabilities && items.statistics && items.thresholds &&
                items.rocGraph && items.ciPlot);
    // The same record is used again with six items still set, so this shows that a list replaces
    // the earlier choice instead of adding to it.
    ASSERT_TRUE(printItemsNamed("accuracy,compare", items));
    EXPECT_TRUE(items.accuracy && items.comparison);
    EXPECT_FALSE(items.frequencies || items.statistics || items.rocGraph);
    // Names must match exactly, in case and without blanks, and a comma must have a name on both
    // sides.
    for (const char* bad : {"", "stat,", "stats", "STAT", "stat, roc", "roc,,ci", "accuracy,"}) {
        PrintItems kept;
        kept.ciPlot = true;
        EXPECT_FALSE(printItemsNamed(bad, kept)) << bad;
        // In "stat," and "roc,,ci" a valid name comes before the faulty part, yet its flag stays
        // off: the record is changed only once the whole list has been accepted.
        EXPECT_TRUE(kept.ciPlot && !kept.statistics && !kept.rocGraph) << bad;
    }
}

TEST_F(PrintOutput, APrintedStatisticsReportHoldsTheWindowsLinesAsTheyStand)
{
    // Two groups of a binormal run, as the statistics window holds them.
    TORVIK_VAR.SETTINGS.SURROGATE_NAME = "CK_MB";
    TORVIK_VAR.SETTINGS.GOLD_NAME = "Infarct";
    TORVIK_VAR.SETTINGS.GROUP_VAR = 3;
    TORVIK_VAR.SETTINGS.GROUP_NAME = "Clinic";
    TORVIK_VAR.SETTINGS.MODEL_NONPARAMETRIC = 0;
    TORVIK_VAR.SETTINGS.MODEL_BINORMAL = 1;
    // The index has to equal GROUP_VAR, so that the type belongs to the grouping variable.
    GLOBAL_VAR.DATA.VAR_TYPE[3] = 'N';
    RocStatistics fit;
    fit.area = 0.8632, fit.seArea = 0.0318, fit.dArea = 1.5412, fit.seDArea = 0.1877;
    fit.dPrime = 1.5507, fit.seDPrime = 0.2083, fit.a = 1.4921, fit.seA = 0.1902;
    fit.b = 0.9622, fit.seB = 0.1431, fit.covAB = 0.0101, fit.logLikelihood = -112.4186;
    fit.chiSquare = 2.3104, fit.pChiSquare = 0.5104, fit.df = 3, fit.iterations = 6;
    TORVIK_VAR.RUN.GROUP_VALUE = 1;
    std::string text = statisticsBlock(5, fit);
    TORVIK_VAR.RUN.GROUP_VALUE = 2;
    // Only the group value and the status differ from the first block; the figures are kept.
    fit.status = 3;
    text += statisticsBlock(5, fit);
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, text);
    printThroughDialog();

    // Every line of the window, in order, blanks between words as one.
    std::vector<std::string> expected;
    // Each step moves past the two characters of the line end. Simplifying trims a line and joins
    // its words by one blank, as pdfLines does, and empty lines are skipped because pdfLines
    // cannot see them.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const QString line = QString::fromStdString(text.substr(start, end - start)).simplified();
        if (!line.isEmpty()) expected.push_back(line.toStdString());
    }
    const auto lines = pdfLines(pdf());
    ASSERT_EQ(lines.size(), 1u);
    // The header accounts for the extra line, and report line i is therefore found at index i + 1.
    ASSERT_EQ(lines[0].size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[0][i + 1].text, expected[i]) << i;

    const QString png = QString::fromStdString(screenshotPath("printed-statistics-report"));
    // The path is passed without an ending because pdftoppm adds ".png" itself.
    run("pdftoppm", {"-r", "100", "-png", "-singlefile", "-f", "1", "-l", "1", pdf(), png});
    EXPECT_TRUE(QFile::exists(png + ".png"));
}

}  // namespace
