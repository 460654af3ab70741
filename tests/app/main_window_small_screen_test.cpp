// The main window on a screen 600 pixels high (this binary runs on the
// 800 x 600 offscreen screen: TORVIK_SMALL_SCREEN=1).

#include <QMdiArea>

#include "main_window_fixture.h"

namespace {

TEST_F(MainWindowTest, OnASmallScreenTheWindowSitsAtTheCornerAndFontsShrink)
{
    ASSERT_EQ(GLOBAL_VAR.SCREEN_HEIGHT, 600);
    MAINWIN();
    settle();
    EXPECT_EQ(windowPosition(GLOBAL_VAR.MAIN_HANDLE), std::make_pair(0, 0));
    QMdiArea* frame = mainWidget()->findChild<QMdiArea*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->size(), QSize(800, 498));
    EXPECT_DOUBLE_EQ(GLOBAL_VAR.FONT_SCALE, 0.9);
    EXPECT_DOUBLE_EQ(mainWidget()->font().pointSizeF(), 9 * 0.9);
    // The whole window fits on the screen.
    auto [width, height] = windowSize(GLOBAL_VAR.MAIN_HANDLE);
    EXPECT_LE(width, 800);
    EXPECT_LE(height, 600);
    screenshot(GLOBAL_VAR.MAIN_HANDLE, screenshotPath("main-window-800x600.png"));
}

}  // namespace
