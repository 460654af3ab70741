// The batch tool runs the engine: an analysis and a comparison made in
// process open no window and play no person, yet write their outputs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "batch/analyze.h"
#include "batch/compare.h"
#include "files/open_data_file.h"
#include "platform/script_hook.h"
#include "platform/window.h"
#include "reports/report_window.h"
#include "state/global_state.h"

namespace {

// The path is joined when the test is compiled, so TORVIK_TEST_FILES has to be a string literal.
const QString RATINGS = QStringLiteral(TORVIK_TEST_FILES "/analysis/ratings.txt");
const QString COMPARE = QStringLiteral(TORVIK_TEST_FILES "/analysis/compare.txt");

// Counts every window that is shown, and whether a script played the person then.
class ShownWindows : public QObject {
public:
    // A filter on the application object sees each event before its receiver does, so qApp must
    // exist before a ShownWindows is made.
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    int shown = 0;
    bool scripted = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A child widget that becomes visible gets a Show event too; isWindow() keeps it out of
        // the count.
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) ++shown;
        // Looked at on every event, not only on Show, and never set back to false within one
        // watch.
        if (ScriptHook::active()) scripted = true;
        // False lets the event go on to its receiver, so watching does not change the run.
        return false;
    }
};

class BatchEngine : public ::testing::Test {
protected:
    // The engine runs inside the test process, so what one test leaves in the global state would
    // reach the next.
    void SetUp() override { resetGlobalState(); }
    void TearDown() override
    {
        // What attachDataset set for a program nobody watches.
        setReportWindowsShown(true);
        setTextBoxesShown(true);
        setWindowsOnScreen(true);
        setCellBlockFitted(false);
        resetGlobalState();
    }
};

TEST_F(BatchEngine, AnAnalysisOpensNoWindowAndPlaysNoOne)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // Made just before the run and destroyed before the folder, so it watches only what the engine
    // does.
    ShownWindows watch;
    const int status = runAnalyze({RATINGS, "--gold", "Disease", "--surrogate", "Rating", "--model", "binormal",
                                   "--out", out.path(), "--json", out.filePath("run.json")});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(watch.shown, 0);
    EXPECT_FALSE(watch.scripted);
    // QFile::size() is 0 for a file that does not exist, so this one check catches both a missing
    // and an empty output.
    for (const char* name : {"frequencies.txt", "probabilities.txt", "statistics.txt", "thresholds.txt", "ROC.bmp",
                             "CIplot.bmp", "run.json"})
        EXPECT_GT(QFile(out.filePath(name)).size(), 0) << name;
}

TEST_F(BatchEngine, AComparisonOpensNoWindowAndPlaysNoOne)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    ShownWindows watch;
    const int status = runCompare({COMPARE, "--gold", "Gold", "--surrogate", "A", "--surrogate", "B", "--out",
                                   out.path(), "--json", out.filePath("run.json")});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(watch.shown, 0);
    EXPECT_FALSE(watch.scripted);
    for (const char* name : {"comparison.txt", "ROC.bmp", "run.json"})
        EXPECT_GT(QFile(out.filePath(name)).size(), 0) << name;
}

TEST_F(BatchEngine, AnErrorOfTheRunIsPrintedNotShown)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    ShownWindows watch;
    // Three values of the gold standard: error 214, printed on standard error.
    const int status = runAnalyze({QStringLiteral(TORVIK_TEST_FILES "/analysis/three_values.csv"), "--gold", "Gold",
                                   "--surrogate", "Score", "--json", out.filePath("run.json")});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(watch.shown, 0);
    // A run that fails still writes its JSON, and the error number is read from there.
    QFile json(out.filePath("run.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    // Matches the raw text, so it counts on compact JSON with no space after the colon.
    EXPECT_TRUE(json.readAll().contains("\"number\":214"));
}

}  // namespace
