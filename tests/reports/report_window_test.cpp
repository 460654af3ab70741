// The report windows inside a main window's frame: created by the first
// group, one block per group, the view at the top after the last group, the
// close box hiding the window and the View menu bringing it back, the
// program closing it for good.

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "platform/window.h"
#include "report_test_support.h"
#include "reports/report_routines.h"
#include "reports/report_window.h"
#include "support/gui_support.h"

namespace {

// A stand-in for the main window: a frame for the report windows and a View
// menu whose items do what the main window's View commands do.
class ReportWindows : public ReportBlock {
protected:
    // Builds the frame after the base fixture has reset the global state and set the names, and
    // leaves its handle in MAIN_HANDLE for the report windows.
    void SetUp() override
    {
        ReportBlock::SetUp();
        Window w("Torvik Main Window");
        Menu& view = w.menu("&View");
        // The comma operator runs showReportWindow first and then makes 2 the result of the
        // callback. The pointer to hasReport ties the item to that flag, so it is enabled only
        // while there is a report to show.
        view.item("Data &Frequencies", [] { return showReportWindow(GLOBAL_VAR.FREQ_WINDOW), 2; },
                  &GLOBAL_VAR.FREQ_WINDOW.hasReport);
        view.item("ROC &Probabilities", [] { return showReportWindow(GLOBAL_VAR.PROB_WINDOW), 2; },
                  &GLOBAL_VAR.PROB_WINDOW.hasReport);
        view.item("ROC &Statistics", [] { return showReportWindow(GLOBAL_VAR.STAT_WINDOW), 2; },
                  &GLOBAL_VAR.STAT_WINDOW.hasReport);
        view.item("&Threshold Data", [] { return showReportWindow(GLOBAL_VAR.THRESH_WINDOW), 2; },
                  &GLOBAL_VAR.THRESH_WINDOW.hasReport);
        // The frame is tied to mainOpen_, through which TearDown closes it again.
        w.frame(840, 580, Colour::DarkGrey).openFlag(mainOpen_);
        GLOBAL_VAR.MAIN_HANDLE = w.show();
        processEvents();
    }
    // Closes the reports before the frame that holds them, and resets the global state last,
    // because the closing still works on the window records kept there.
    void TearDown() override
    {
        // The program has to close these windows itself, as their close box only hides them.
        for (Report r : {Report::Frequencies, Report::Probabilities, Report::Statistics, Report::Thresholds})
            closeReportWindow(reportWindow(r));
        mainOpen_ = 0;
        refresh(mainOpen_);
        processEvents();
        // processEvents leaves deferred deletions waiting, so they are sent by hand. A widget left
        // over could be found by the next test, since the lookups below search the whole
        // application by text or caption.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReportBlock::TearDown();
    }

    // Searches the menus of the whole application for the exact text, the ampersand of the
    // shortcut included, and gives nullptr when no item matches.
    static QAction* viewItem(const QString& text)
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w))
                for (QAction* a : menu->actions())
                    if (a->text() == text) return a;
        return nullptr;
    }
    // Finds a report window by its caption. allWidgets also lists widgets that are out of sight,
    // so a window put away by its close box is still found.
    static QMdiSubWindow* subWindow(const QString& caption)
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
                if (sub->windowTitle() == caption) return sub;
        return nullptr;
    }
    // Gives nullptr when either the window or its text box is missing, so a test must check the
    // result before using it.
    static QScrollBar* viewScrollBar(const QString& caption)
    {
        QMdiSubWindow* sub = subWindow(caption);
        auto* edit = sub ? sub->findChild<QPlainTextEdit*>() : nullptr;
        return edit ? edit->verticalScrollBar() : nullptr;
    }

    TestUser user_;  // the half-second pauses pass at once while a script plays the user
    // Must outlive the frame that is tied to it; as a member of the fixture it lasts until
    // TearDown is over.
    int mainOpen_ = 0;
};

// One category: value 1, one negative and three positive cases.
const double kValues[] = {0, 1.0};
// Entry 0 is a filler here as well; the counts start at 1.
const int kNeg[] = {0, 1};
const int kPos[] = {0, 3};

// Ten categories 1..10 with one case of each state: a block longer than the
// 24 lines the window shows.
const double kTenValues[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// Serves as both the negative and the positive counts, which makes 20 cases in all.
const int kOnes[] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// Builds the 25 lines expected for one group, with only the group line differing. The relative
// frequencies are shares of all 20 cases, not of one state: 1 / 20 = 0.0500 for each state and 2 /
// 20 = 0.1000 for the sum.
std::vector<std::string> siteBlock(const std::string& groupLine)
{
    return {
        "",
        "                    DATA FREQUENCIES FOR EACH SURROGATE VALUE",
        "",
        SURROGATE_LINE,
        groupLine,
        "",
        "                      Frequencies               Relative Frequencies",
        "      Surrogate    for Gold Standard             for Gold Standard",
        "        Value      Positive Negative    Sum      Positive Negative        Sum",
        "",
        "        1.000          1        1         2      0.0500     0.0500     0.1000",
        "        2.000          1        1         2      0.0500     0.0500     0.1000",
        "        3.000          1        1         2      0.0500     0.0500     0.1000",
        "        4.000          1        1         2      0.0500     0.0500     0.1000",
        "        5.000          1        1         2      0.0500     0.0500     0.1000",
        "        6.000          1        1         2      0.0500     0.0500     0.1000",
        "        7.000          1        1         2      0.0500     0.0500     0.1000",
        "        8.000          1        1         2      0.0500     0.0500     0.1000",
        "        9.000          1        1         2      0.0500     0.0500     0.1000",
        "       10.000          1        1         2      0.0500     0.0500     0.1000",
        "",
        "          Sum         10       10        20      0.5000     0.5000     1.0000",
        "",
        "          Number of Surrogate Categories = 10",
        RULE_LINE,
    };
}

TEST_F(ReportWindows, TwoGroupsMakeOneWindowWithTwoBlocksAndTheViewEndsAtTheTop)
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    // With a grouping variable set, each block carries a line made of GROUP_NAME and the current
    // GROUP_VALUE.
    s.GROUP_VAR = 3;
    s.GROUP_NAME = "Site";
    ReportWindow& freq = GLOBAL_VAR.FREQ_WINDOW;
    QAction* item = viewItem("Data &Frequencies");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());

    TORVIK_VAR.RUN.GROUP_VALUE = 1.0;
    SHOFREQ(1, 10, kTenValues, kOnes, kOnes, 10, 10);
    // Kept to show that the second group writes into the same window.
    const WindowHandle first = freq.windowHandle;
    // keepOpen is negative while the window is there and 0 once the program has closed it.
    EXPECT_LT(freq.keepOpen, 0);
    EXPECT_EQ(freq.hasReport, 1);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(windowCaption(first), "Data Frequencies");
    EXPECT_EQ(freq.savedX, 130);
    EXPECT_EQ(freq.savedY, 130);
    ASSERT_NE(freq.textBox, nullptr);
    expectBlock(freq.textBox->text(), siteBlock("                                 For Site = 1.0"));

    // Scrolled down before the last group, the view must come back up.
    QScrollBar* bar = viewScrollBar("Data Frequencies");
    ASSERT_NE(bar, nullptr);
    bar->setValue(bar->maximum());
    // Without this check the final test for 0 would pass even if the view had never moved.
    ASSERT_GT(bar->value(), 0);

    TORVIK_VAR.RUN.GROUP_VALUE = 2.0;
    // The group number 2 now equals the count, which makes the next call the last of the run.
    TORVIK_VAR.RUN.GROUP_COUNT = 2;
    SHOFREQ(2, 10, kTenValues, kOnes, kOnes, 10, 10);
    EXPECT_EQ(freq.windowHandle, first);
    std::vector<std::string> both = siteBlock("                                 For Site = 1.0");
    const std::vector<std::string> second = siteBlock("                                 For Site = 2.0");
    // The second block follows the first directly, with no separator beyond its own empty first
    // line.
    both.insert(both.end(), second.begin(), second.end());
    expectBlock(freq.textBox->text(), both);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(ReportWindows, CloseBoxHidesTheWindowAndTheViewMenuBringsItBack)
{
    TORVIK_VAR.RUN.GROUP_COUNT = 1;
    // A single category has no fit: status is 1 and -1.0e36 fills the figures that do not exist.
    // What remains is an area of 0.5, a D-Prime of 0 and a B of 1.
    SHOSTATS(1, 1, 0.5, -1.0e36, -1.0e36, -1.0e36, 0.0, -1.0e36, -1.0e36, -1.0e36, 1.0, -1.0e36, -1.0e36, -1.0e36,
             -1.0e36, -1.0e36, 0, 0, 1);
    ReportWindow& stat = GLOBAL_VAR.STAT_WINDOW;
    // Text and position are copied now, since stat refers to the live record and both are compared
    // after the window has come back.
    const std::string text = stat.textBox->text();
    const std::pair<int, int> first{stat.savedX, stat.savedY};
    EXPECT_EQ(windowPosition(stat.windowHandle), first);

    QMdiSubWindow* sub = subWindow("ROC Statistics");
    ASSERT_NE(sub, nullptr);
    // close() returns false because the window refuses to close. It is moved to (-1000, -1000)
    // instead, and its record still counts it as open.
    EXPECT_FALSE(sub->close());  // the close box
    processEvents();
    EXPECT_TRUE(windowExists(stat.windowHandle));
    EXPECT_LT(stat.keepOpen, 0);
    EXPECT_EQ(stat.hasReport, 1);
    EXPECT_EQ(windowPosition(stat.windowHandle), (std::pair<int, int>{-1000, -1000}));

    QAction* item = viewItem("ROC &Statistics");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    // Goes through the same callback as a user's click. The window can return to its first place
    // only if hiding it left savedX and savedY alone.
    item->trigger();
    EXPECT_EQ(windowPosition(stat.windowHandle), first);
    EXPECT_EQ(stat.textBox->text(), text);
    auto* edit = subWindow("ROC Statistics")->findChild<QPlainTextEdit*>();
    ASSERT_NE(edit, nullptr);
    // The text box keeps CR LF, but Qt's plain text has bare LF, so the line ends are made alike
    // before the comparison.
    EXPECT_EQ(edit->toPlainText().toStdString(), QString::fromStdString(text).replace("\r\n", "\n").toStdString());
}

TEST_F(ReportWindows, TheProgramClosesTheWindowForGood)
{
    TORVIK_VAR.RUN.GROUP_COUNT = 1;
    const double X[] = {0, 1.0};
    const double Y[] = {0, 1.0};
    SHOCUMPROB(1, 1, kValues, X, Y);
    ReportWindow& prob = GLOBAL_VAR.PROB_WINDOW;
    // Copied because the checks need the old handle after the record has been closed.
    const WindowHandle handle = prob.windowHandle;
    ASSERT_TRUE(windowExists(handle));
    QAction* item = viewItem("ROC &Probabilities");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());

    closeReportWindow(prob);
    processEvents();
    // The window is gone for certain only after the deferred deletions have run, so they come
    // before windowExists is asked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(windowExists(handle));
    EXPECT_EQ(prob.keepOpen, 0);
    EXPECT_EQ(prob.hasReport, 0);
    // Closing clears hasReport, and the menu item follows. Qt ignores trigger() on a disabled
    // action, so the next step must not create a window.
    EXPECT_FALSE(item->isEnabled());
    item->trigger();  // nothing to bring back
    EXPECT_FALSE(windowExists(handle));
}

TEST_F(ReportWindows, TheFirstGroupOfANewRunStartsAFreshWindow)
{
    TORVIK_VAR.RUN.GROUP_COUNT = 1;
    SHOFREQ(1, 1, kValues, kNeg, kPos, 1, 3);
    const WindowHandle old = GLOBAL_VAR.FREQ_WINDOW.windowHandle;
    // Group number 1 marks the start of a run, so this second call replaces the window instead of
    // adding to it. With no categories the arrays may be null.
    SHOFREQ(1, 0, nullptr, nullptr, nullptr, 0, 0);
    processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(windowExists(old));
    EXPECT_TRUE(windowExists(GLOBAL_VAR.FREQ_WINDOW.windowHandle));
    EXPECT_EQ(GLOBAL_VAR.FREQ_WINDOW.hasReport, 1);
    const std::vector<std::string> lines = reportLines(GLOBAL_VAR.FREQ_WINDOW.textBox->text());
    // An exact count, because lines of the old block left in the text would make it longer. It
    // also guards the access to lines[10].
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[10], "    There are no useable data points.");
}

// The pictures in docs/screenshots were taken by this test on a virtual display:
//   Xvfb :57 -screen 0 1280x1024x24 &  DISPLAY=:57 openbox &
//   DISPLAY=:57 QT_QPA_PLATFORM=xcb TORVIK_SCREENSHOTS=docs/screenshots reports_window_test --gtest_filter='*FiveCategoryExample'
TEST_F(ReportWindows, TheFourReportsOfTheFiveCategoryExample)
{
    // The binormal run of one group calls the reports in this order.
    TORVIK_VAR.SETTINGS.MODEL_NONPARAMETRIC = 0;
    TORVIK_VAR.SETTINGS.MODEL_BINORMAL = 1;
    TORVIK_VAR.RUN.GROUP_COUNT = 1;
    const RocStatistics s = fiveCategoryStatistics();
    // 58 and 51 are the numbers of negative and positive cases: 33 + 6 + 6 + 11 + 2 and 3 + 2 + 2
    // + 11 + 33.
    SHOTHRESHOLDSZ(1, 5, FIVE_VALUES, FIVE_Z, FIVE_DPRIME, FIVE_B, 58, 51, 0);
    SHOSTATS(1, 5, s.area, s.seArea, s.dArea, s.seDArea, s.dPrime, s.seDPrime, s.a, s.seA, s.b, s.seB, s.covAB,
             s.logLikelihood, s.chiSquare, s.pChiSquare, s.df, s.iterations, s.status);
    SHOCUMPROBZ(1, 5, FIVE_VALUES, FIVE_X, FIVE_Y, FIVE_Z, FIVE_DPRIME, FIVE_B, 0);
    SHOFREQ(1, 5, FIVE_VALUES, FIVE_NEG, FIVE_POS, 58, 51);

    const struct {
        Report report;
        const char* caption;
        const char* title;
        const char* picture;
    } reports[] = {
        {Report::Thresholds, "Decision Threshold Data",
         "    ANALYTIC DATA FOR USING ANY GIVEN Z VALUE AS A BINARY DECISION THRESHOLD", "report-thresholds.png"},
        {Report::Statistics, "ROC Statistics", "                       STATISTICS ASSOCIATED WITH THE ROC",
         "report-statistics.png"},
        {Report::Probabilities, "ROC Probabilities",
         "      CUMULATIVE PROBABILITIES ON THE ROC AND FOR EACH EMPIRICAL DATA POINT", "report-probabilities.png"},
        {Report::Frequencies, "Data Frequencies", "                    DATA FREQUENCIES FOR EACH SURROGATE VALUE",
         "report-frequencies.png"},
    };
    // All four windows must still be open together after the run, each with its own caption and
    // text.
    for (const auto& r : reports) {
        SCOPED_TRACE(r.caption);
        const ReportWindow& w = reportWindow(r.report);
        ASSERT_TRUE(windowExists(w.windowHandle));
        EXPECT_EQ(windowCaption(w.windowHandle), r.caption);
        EXPECT_EQ(w.hasReport, 1);
        const std::vector<std::string> lines = reportLines(w.textBox->text());
        // lines[1] and lines.back() need these lines to exist. The title is the second line
        // because a block starts with an empty one.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], r.title);
        EXPECT_EQ(lines.back(), RULE_LINE);
        // Each report on top in the main window's frame, for a person to look at.
        bringToTop(w.windowHandle);
        // Lets the new stacking order be painted before the picture is taken.
        processEvents();
        EXPECT_TRUE(screenshot(GLOBAL_VAR.MAIN_HANDLE, screenshotPath(r.picture)));
    }
}

// The first number gives the empty lines before the text and the second those after it. Blanks are
// cut only at the end, so the indent of "  second" stays.
TEST_F(ReportWindows, WritelineTrimsTheLineAndAddsTheEmptyLines)
{
    TextBox box;
    box.append("first\r\n");
    WRITELINE(2, 1, box, "  second   ");
    WRITELINE(0, 0, box, "    ");
    // After "  second" come its own line end, the one empty line asked for, and the second call's
    // line, which is trimmed to nothing but still ends with CR LF.
    EXPECT_EQ(box.text(), "first\r\n\r\n\r\n  second\r\n\r\n\r\n");
}

}  // namespace
