#pragma once
// What the graph tests share: a temporary current folder for the bitmaps
// (tests run in parallel), a main-like window whose frame holds the graph
// windows, the state a run leaves for the graphs, and pictures read back from
// the written bitmap files.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "state/global_state.h"
#include "platform/window.h"
#include "reports/ci_plot.h"
#include "reports/report_routines.h"
#include "reports/report_window.h"
#include "reports/roc_graph.h"
#include "support/gui_support.h"

namespace graphtest {

constexpr double MISSING = -1.0e36;

// One group's figures as the run hands them over; arrays from 1, entry 0 unused.
struct GroupData {
    std::vector<double> X{0.0}, Y{0.0};
    double dPrime = 0.0, b = 1.0;
    int status = 0;
    double area = MISSING, seArea = MISSING;
    int K() const { return int(X.size()) - 1; }
};

// The five-category example: nNeg = (33, 6, 6, 11, 2), nPos = (3, 2, 2, 11, 33),
// so X(k) and Y(k) are the shares of negatives and positives in categories k..5.
inline GroupData fiveCategories()
{
    GroupData d;
    d.X = {0.0, 1.0, 25.0 / 58, 19.0 / 58, 13.0 / 58, 2.0 / 58};
    d.Y = {0.0, 1.0, 48.0 / 51, 46.0 / 51, 44.0 / 51, 33.0 / 51};
    d.dPrime = 2.3237;
    d.b = 0.7130;
    d.area = 0.8932;
    d.seArea = 0.0307;
    return d;
}

// A picture read back from a bitmap file, pixel by pixel.
inline std::unique_ptr<Graphics> readBitmap(const std::string& path)
{
    Picture p;
    if (!p.load(path)) return nullptr;
    auto g = std::make_unique<Graphics>(p.width(), p.height(), Colour::White);
    g->paint(p, 0, 0);
    return g;
}

inline bool fileExists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

inline std::string fileBytes(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// Pixels of a colour in the box [x1, x2] x [y1, y2].
inline int countColour(const Graphics& g, int x1, int y1, int x2, int y2, Rgb colour)
{
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (g.pixel(x, y) == colour) ++n;
    return n;
}

inline bool samePixels(const Graphics& a, const Graphics& b)
{
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y))) return false;
    return true;
}

// The same rows [y1, y2] of two pictures.
inline bool sameRows(const Graphics& a, const Graphics& b, int y1, int y2)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y))) return false;
    return true;
}

// The sub-window of the frame that shows a caption (the close box is on it).
inline QMdiSubWindow* subWindow(const QString& caption)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            if (sub->windowTitle() == caption) return sub;
    return nullptr;
}

// Width and height of "X" in the graphs' font: the cw and ch of the layout.
inline std::pair<int, int> charSize()
{
    Graphics g(10, 10);
    return g.textSize("X", FontSpec{"Courier New", NORMAL_FONT_POINTS * 1.125 * GLOBAL_VAR.FONT_SCALE});
}

class GraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(folder_.path());
        resetGlobalState();
        GLOBAL_VAR.SCREEN_WIDTH = 1280;
        GLOBAL_VAR.SCREEN_HEIGHT = 1024;
        GLOBAL_VAR.FONT_SCALE = 1.0;
        auto& s = TORVIK_VAR.SETTINGS;
        s.SURROGATE_VAR = 2;
        s.SURROGATE_NAME = "Test";
        s.GOLD_VAR = 1;
        s.GOLD_NAME = "Disease";
        openMainWindow();
    }

    void TearDown() override
    {
        closeReportWindow(GLOBAL_VAR.ROC_WINDOW);
        closeReportWindow(GLOBAL_VAR.CI_WINDOW);
        GLOBAL_VAR.MAIN_OPEN = 0;
        refresh(GLOBAL_VAR.MAIN_OPEN);
        processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(previous_);
    }

    // A window with the main window's frame (840 x 580), as start-up builds it.
    void openMainWindow()
    {
        Window w("Torvik Main Window");
        w.background(Colour::LightGrey).frame(840, 580, Colour::DarkGrey).openFlag(GLOBAL_VAR.MAIN_OPEN);
        GLOBAL_VAR.MAIN_HANDLE = w.show();
    }

    // Numeric grouping variable 3 named "Site"; group g has the value g.
    void groupBySite()
    {
        TORVIK_VAR.SETTINGS.GROUP_VAR = 3;
        TORVIK_VAR.SETTINGS.GROUP_NAME = "Site";
        GLOBAL_VAR.DATA.VAR_TYPE[3] = 'N';
    }

    void useMultipleGraph()
    {
        TORVIK_VAR.SETTINGS.GRAPH_INDIVIDUAL = 0;
        TORVIK_VAR.SETTINGS.GRAPH_MULTIPLE = 1;
    }

    // Calls the graphs for each group the way the analysis run does: the
    // last group sets GROUP_COUNT first; the plot of confidence limits comes
    // before the ROC graph, which the multiple graph skips above group 8.
    void run(const std::vector<GroupData>& groups)
    {
        TORVIK_VAR.RUN.GROUP_COUNT = 0;
        for (int g = 1; g <= int(groups.size()); ++g) {
            const GroupData& d = groups[g - 1];
            TORVIK_VAR.RUN.GROUP_VALUE = g;
            if (g == int(groups.size())) TORVIK_VAR.RUN.GROUP_COUNT = g;
            SHOAREACONF(g, d.area, d.seArea);
            if (!(TORVIK_VAR.SETTINGS.GRAPH_MULTIPLE == 1 && g > 8))
                SHOROCPLOT(g, d.K(), d.X.data(), d.Y.data(), d.dPrime, d.b, d.status);
        }
    }

    TestUser user_;

private:
    QTemporaryDir folder_;
    QString previous_;
};

}  // namespace graphtest
