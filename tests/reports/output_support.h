#pragma once
// What the tests of saving, reopening and printing output share: a
// temporary current folder (the temporary bitmaps live in the current
// folder, and tests run in parallel), report windows filled the way the
// report routines leave them, graph bitmaps written the way the graph
// windows leave them, and files read back.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include "state/global_state.h"
#include "platform/window.h"

namespace outputtest {

// The text of a report made of `count` numbered lines ("Line 1 ...").
inline std::string numberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + " of the report\r\n";
    return text;
}

inline std::string readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<cannot read " + path.toStdString() + ">";
    return f.readAll().toStdString();
}

inline bool writeFile(const QString& path, const std::string& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    return f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// A graph bitmap: white, with a block of one colour in its middle.
inline void writeGraphBitmap(const std::string& path, Rgb colour)
{
    Graphics g(640, 480, Colour::White);
    g.rectangle(120, 90, 520, 390, colour, true);
    ASSERT_TRUE(g.writeBmp(path)) << path;
}

inline Rgb middleColour(const std::string& path)
{
    Picture p;
    if (!p.load(path)) return Rgb{-1, -1, -1};
    Graphics g(p.width(), p.height());
    g.paint(p, 0, 0);
    return g.pixel(320, 240);
}

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobalState();
        GLOBAL_VAR.SCREEN_HEIGHT = 1024;
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    }
    void TearDown() override
    {
        if (GLOBAL_VAR.VIEWER_OPEN < 0) {
            GLOBAL_VAR.VIEWER_OPEN = 0;
            refresh(GLOBAL_VAR.VIEWER_OPEN);
            processEvents();
        }
        QDir::setCurrent(previous_);
        resetGlobalState();
    }

    // A report window as a run leaves it: its text in a box and hasReport 1.
    // The window itself is not needed: saving and printing read the record.
    void fillReport(ReportWindow& window, TextBox& box, const std::string& text)
    {
        box.clear();
        box.append(text);
        window.textBox = &box;
        window.hasReport = 1;
    }

    // The ROC window after a run of individual graphs, one group per
    // colour: group k's bitmap has colour k in its middle.
    void individualGraphs(const std::vector<Rgb>& colours)
    {
        for (std::size_t k = 1; k <= colours.size(); ++k)
            writeGraphBitmap("tmpROCgrp" + std::to_string(k) + ".bmp", colours[k - 1]);
        TORVIK_VAR.RUN.GROUP_COUNT = int(colours.size());
        TORVIK_VAR.SETTINGS.GRAPH_MULTIPLE = 0;
        GLOBAL_VAR.ROC_WINDOW.hasReport = 1;
        GLOBAL_VAR.ROC_WINDOW.keepOpen = -1;
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    TextBox freq_, prob_, stat_, thresh_;

private:
    QTemporaryDir dir_;
    QString previous_;
};

}  // namespace outputtest
