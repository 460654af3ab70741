// Printing the data into a PDF file, read back as text with pdftotext: which
// variables and cases each page holds and in what order, the page-count
// question, a dataset without cases, and the title.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "data/file_replace.h"
#include "files/data_print.h"
#include "save_support.h"
#include "support/gui_support.h"

namespace {

using namespace save_support;

// What a printed page shows, as far as the tests look.
struct PageText {
    std::string text;
    std::vector<int> cases;  // the numbers that begin the table's rows
};

// Runs pdftotext with "-" as the output name, so the text arrives on standard output, and -layout
// keeps each table row on one line. A program that cannot start, takes over 60 seconds or exits
// with an error gives an empty list, which looks the same as a PDF without pages.
std::vector<PageText> pdfPages(const std::string& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    const std::string all = p.readAllStandardOutput().toStdString();
    std::vector<PageText> pages;
    std::size_t start = 0;
    // pdftotext ends each page with a form feed, so a page is the text up to the next one, and
    // whatever follows the last is dropped.
    for (std::size_t ff; (ff = all.find('\f', start)) != std::string::npos; start = ff + 1) {
        PageText page{all.substr(start, ff - start), {}};
        std::istringstream lines(page.text);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string first;
            // Only a line whose first word is all digits counts as a table row: "51  51.01" gives
            // case 51, while "Page", "Date:" or a first word such as "51.01" is passed over.
            if (words >> first && first.find_first_not_of("0123456789") == std::string::npos)
                page.cases.push_back(std::stoi(first));
        }
        pages.push_back(page);
    }
    return pages;
}

bool shows(const PageText& page, const std::string& s) { return page.text.find(s) != std::string::npos; }

class PrintData : public ::testing::Test {
protected:
    void SetUp() override { freshStore(); }
    void TearDown() override { resetGlobalState(); }

    // Variables Col01, Col02, ...; cell (c, v) holds c + v / 100.
    void makeDataset(int nVars, int nCases)
    {
        Dataset& d = GLOBAL_VAR.DATA;
        d.N_VARS = nVars;
        d.N_CASES = nCases;
        for (int v = 1; v <= nVars; ++v) {
            char name[16];
            std::snprintf(name, sizeof name, "Col%02d", v);
            d.VAR_NAME[v] = name;
            d.VAR_TYPE[v] = 'N';
            // Two decimals keep both digits of the variable number in print, which the "%d.%02d"
            // text expected by the page test relies on.
            d.VAR_DECIMALS[v] = 2;
            // name + 3 skips "Col", so case 51 of Col06 is stored as "51.06" and each value tells
            // which cell it came from.
            for (int c = 1; c <= nCases; ++c) PUTVIRTUAL(std::to_string(c) + "." + (name + 3), c, v);
        }
    }

    // The pages of the whole job printed into a PDF file; none when it failed.
    std::vector<PageText> printed(const std::string& name)
    {
        const std::string pdf = temp / name;
        // A failed print gives no pages, so the callers' ASSERT_EQ on the page count stops the
        // test before pages[0] is touched.
        return printDataToPdf(pdf) ? pdfPages(pdf) : std::vector<PageText>();
    }

    TempFolder temp;
};

// Down the cases first, then across the variables: 3 x 3 pages.
TEST_F(PrintData, PagesRunDownTheCasesThenAcrossTheVariables)
{
    makeDataset(12, 120);
    const std::vector<PageText> pages = printed("data.pdf");
    ASSERT_EQ(pages.size(), 9u);
    struct Block { int firstVar, lastVar, firstCase, lastCase; };
    // A page takes 5 variables and 50 cases, so 12 variables split as 5, 5, 2 and 120 cases as 50,
    // 50, 20. The list is in page order, with the case range changing fastest.
    const Block blocks[] = {
        {1, 5, 1, 50}, {1, 5, 51, 100}, {1, 5, 101, 120},
        {6, 10, 1, 50}, {6, 10, 51, 100}, {6, 10, 101, 120},
        {11, 12, 1, 50}, {11, 12, 51, 100}, {11, 12, 101, 120},
    };
    for (int n = 0; n < 9; ++n) {
        const PageText& page = pages[static_cast<std::size_t>(n)];
        const Block& b = blocks[n];
        EXPECT_TRUE(shows(page, "Page " + std::to_string(n + 1) + " of 9")) << page.text;
        for (int v = 1; v <= 12; ++v) {
            char name[16];
            std::snprintf(name, sizeof name, "Col%02d", v);
            // Comparing the two truths checks absence as well as presence. The zero-padded names
            // matter here, since "Col1" would also be found inside "Col10".
            EXPECT_EQ(shows(page, name), v >= b.firstVar && v <= b.lastVar) << "page " << n + 1 << " " << name;
        }
        std::vector<int> expected;
        for (int c = b.firstCase; c <= b.lastCase; ++c) expected.push_back(c);
        // Equal vectors mean no case is missing, repeated, out of order or from another page.
        EXPECT_EQ(page.cases, expected) << "page " << n + 1;
        // The value of the block's first cell, with the variable's two decimals.
        char first[32];
        // Page 5 starts at case 51 and variable 6, so it must show "51.06".
        std::snprintf(first, sizeof first, "%d.%02d", b.firstCase, b.firstVar);
        EXPECT_TRUE(shows(page, first)) << page.text;
    }
    EXPECT_TRUE(shows(pages[0], "Date:")) << pages[0].text;
    EXPECT_TRUE(shows(pages[0], "Time:")) << pages[0].text;
    EXPECT_TRUE(shows(pages[0], "Case")) << pages[0].text;
}

// 30 variables by 200 cases make 6 x 4 = 24 pages: message 109 asks first.
TEST_F(PrintData, MoreThanTwentyPagesAskFirst)
{
    makeDataset(30, 200);
    EXPECT_EQ(dataPageCount(), 24);
    for (const bool yes : {false, true}) {
        // Each answer has its own file name, so neither run can read the other's output.
        const std::string pdf = temp / (yes ? "yes.pdf" : "no.pdf");
        TestUser user;
        user.expectPrinter().returns(pdf);
        user.expect("Message").check([](LiveWindow& w) {
            EXPECT_EQ(w.texts(), (std::vector<std::string>{"Printing will produce 24 pages.\nDo you wish to continue?"}));
        }).press(yes ? "Yes" : "No");
        Printer printer;
        ASSERT_TRUE(printer.open());
        PRINTDATA(printer);
        // The printer is closed before the PDF is read back, because the document is complete only
        // then.
        printer.close();
        EXPECT_EQ(user.numbers("message"), std::vector<int>{109});
        // After No, pdfPages finds nothing to read and returns its empty list, hence 0.
        EXPECT_EQ(pdfPages(pdf).size(), yes ? 24u : 0u);
    }
}

TEST_F(PrintData, VariablesWithoutCasesPrintTheirHeadingsOnOnePage)
{
    makeDataset(3, 0);
    const std::vector<PageText> pages = printed("empty.pdf");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(shows(pages[0], "Page 1 of 1"));
    for (const char* name : {"Case", "Col01", "Col02", "Col03"}) EXPECT_TRUE(shows(pages[0], name)) << name;
    EXPECT_EQ(pages[0].cases, std::vector<int>());

    // Without variables there are not even headings to print, so the count is 0 and printing
    // reports failure, unlike the one page above.
    makeDataset(0, 0);
    EXPECT_EQ(dataPageCount(), 0);
    EXPECT_FALSE(printDataToPdf(temp / "nothing.pdf"));
}

// A PDF is printed into a draft and put in place only when whole: a full
// disk, /dev/full or a read-only file fail the printout and leave what
// stood there as it was, and no draft stays in the temporary folder.
TEST_F(PrintData, APrintoutThatCannotBeWrittenLeavesTheOldFile)
{
    makeDataset(3, 120);
    // The drafts go to the temporary folder: one of the test's own, which
    // tests running beside it do not share.
    TempFolder tmp;
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", QByteArray::fromStdString(tmp.path()));
    auto drafts = [] {
        return QDir(QDir::tempPath()).entryList({"torvik-printout.*"}, QDir::Files | QDir::Hidden).size();
    };
    const std::string old = temp / "old.pdf";
    const std::string readOnly = temp / "locked.pdf";
    const std::string full = temp / "full.pdf";
    spill(old, "the old printout\n");
    spill(readOnly, "the old printout\n");
    ::chmod(readOnly.c_str(), 0444);
    ASSERT_EQ(::symlink("/dev/full", full.c_str()), 0);
    const struct {
        std::string path;
        SaveFault fault;
    } cases[] = {{old, {2000, false, false}}, {old, {-1, true, false}}, {readOnly, {}}, {full, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        setSaveFault(c.fault);
        EXPECT_FALSE(printDataToPdf(c.path));
        setSaveFault({});
        if (c.path != full) {
            EXPECT_EQ(slurp(c.path), "the old printout\n");
        }
        EXPECT_EQ(QDir(QString::fromStdString(temp.path())).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
    }
    EXPECT_EQ(drafts(), 0);
    qputenv("TMPDIR", tmpBefore);
    EXPECT_EQ(printed("old.pdf").size(), 3u);  // and with room, the new printout takes its place
}

TEST_F(PrintData, TheTitleSaysWhereTheDataCameFrom)
{
    makeDataset(2, 3);
    struct Case { const char* file; int changed; std::string title; };
    const std::string path = temp / "trial.csv";
    // An empty file name decides the title whatever the changed flag says; with a name, the flag
    // chooses between "Unsaved" and the full path. The test never creates trial.csv, as only its
    // name matters.
    const Case cases[] = {
        {"", 0, "Untitled Data in Current Memory"},
        {"", 1, "Untitled Data in Current Memory"},
        {path.c_str(), 1, "Unsaved Data in Current Memory"},
        {path.c_str(), 0, path},
    };
    for (const Case& c : cases) {
        FILE_SPEC.DATA_FILE_NAME = c.file;
        EDITOR_VAR.DATA_CHANGED = c.changed;
        const std::vector<PageText> pages = printed("title.pdf");
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(shows(pages[0], c.title)) << pages[0].text;
    }
}

// The first page rendered at 300 dpi, as a printer would put it on paper,
// in grey levels; a null image when it cannot be rendered.
QImage renderedPage(const std::string& pdf, const std::string& prefix)
{
    QProcess p;
    p.start("pdftoppm", {"-r", "300", "-gray", "-f", "1", "-l", "1", QString::fromStdString(pdf),
                         QString::fromStdString(prefix)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    for (const char* ending : {"-1.pgm", "-01.pgm", "-001.pgm"}) {
        QImage image(QString::fromStdString(prefix + ending));
        if (!image.isNull()) return image;
    }
    return {};
}

bool dark(const QImage& page, int x, int y) { return qGray(page.pixel(x, y)) < 128; }

// At printer resolution the digits stand clear of the rules, above the rule
// under their row and right of their column's rule, as 3 and 15 pixels of
// the layout put them on a screen; and fifty rows still fit a page (above).
TEST_F(PrintData, AtPrinterResolutionTheDigitsStandClearOfTheRules)
{
    makeDataset(2, 3);
    const std::string pdf = temp / "page.pdf";
    ASSERT_TRUE(printDataToPdf(pdf));
    const QImage page = renderedPage(pdf, temp / "page");
    ASSERT_FALSE(page.isNull());
    page.save(QString::fromStdString(screenshotPath("data-print-300dpi.png")));

    // The table's horizontal rules: rows of pixels dark over a long run.
    auto longestRun = [&](int y) {
        int best = 0, run = 0;
        for (int x = 0; x < page.width(); ++x) {
            run = dark(page, x, y) ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    };
    struct Rule { int top, bottom; };
    std::vector<Rule> rules;
    for (int y = 0; y < page.height(); ++y)
        if (longestRun(y) > 400) {
            if (!rules.empty() && rules.back().bottom == y - 1) rules.back().bottom = y;
            else rules.push_back({y, y});
        }
    // The grid's top, the two rules between the three rows, its bottom.
    ASSERT_EQ(rules.size(), 4u);
    for (const Rule& r : rules) EXPECT_LE(r.bottom - r.top + 1, 5) << "at " << r.top;
    for (std::size_t k = 0; k + 1 < rules.size(); ++k) {
        const int top = rules[k].bottom + 1, bottom = rules[k + 1].top - 1;
        // The vertical rules: columns dark from the row's top to its bottom.
        std::vector<bool> vertical(std::size_t(page.width()), false);
        for (int x = 0; x < page.width(); ++x) {
            bool all = true;
            for (int y = top; y <= bottom && all; ++y) all = dark(page, x, y);
            vertical[std::size_t(x)] = all;
        }
        int lowestInk = -1, clearRight = page.width();
        int lastRule = -1;
        for (int x = 0; x < page.width(); ++x) {
            if (vertical[std::size_t(x)]) {
                lastRule = x;
                continue;
            }
            if (lastRule < 0) continue;  // left of the grid: the case numbers
            for (int y = top; y <= bottom; ++y)
                if (dark(page, x, y)) {
                    lowestInk = std::max(lowestInk, y);
                    clearRight = std::min(clearRight, x - lastRule - 1);
                }
        }
        ASSERT_GE(lowestInk, 0) << "row " << k + 1 << " shows no digits";
        // 3 pixels of the layout are at least 3 at 300 dpi; 3 printer pixels
        // of 1200 dpi are less than one.
        EXPECT_GE(bottom - lowestInk, 3) << "row " << k + 1 << ": the digits sit on the rule";
        EXPECT_GE(clearRight, 15) << "row " << k + 1 << ": a digit touches the border";
    }
}

}  // namespace
