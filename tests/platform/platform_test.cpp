// The windowing layer on real widgets: windows from descriptions, bound
// variables, open flags, menus, graphics regions, bitmaps and text boxes.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "state/global_state.h"
#include "platform/window.h"
#include "support/gui_support.h"
#include "support/scripted_user.h"

namespace {

// Finds a window by its caption among widgets that are visible and have no parent, so a child
// window inside a frame is not found. The first match wins. A hidden or closed window gives null,
// which the tests read as "gone from the screen".
QWidget* visibleWindow(const QString& caption)
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && w->windowTitle() == caption && !w->parentWidget()) return w;
    return nullptr;
}

// The script is queued first and runs while showModal() blocks, so the checks after it see what
// the steps left in the bound variables. Fields and buttons are numbered from 1 in the order the
// description adds them.
TEST(Windows, ScriptActsOnBoundControlsAndTheButtonNumberIsReturned)
{
    int first = 1, second = 0, ticked = 0, count = 7;
    double ratio = 0.5;
    std::string name = "abc";
    TestUser user;
    user.expect("Choices")
        .check([](LiveWindow& w) {
            // This check comes before any acting step, so it sees the starting values: first = 1
            // shows as a ticked radio button, and field 1 shows count as "7".
            EXPECT_TRUE(w.isChecked("First"));
            EXPECT_FALSE(w.isChecked("Second"));
            EXPECT_EQ(w.fieldText(1), "7");
            EXPECT_EQ(w.fieldText(3), "abc");
        })
        .choose("Second")
        .tick("Tick me")
        .type(1, "42")
        .type(2, "0.25")
        .type(3, "xyz")
        .press("Apply");
    Window w("Choices");
    w.radio("First", first).radio("Second", second).newline();
    w.check("Tick me", ticked).newline();
    w.intField(count, 5).realField(ratio, 8).textField(name, 12).newline();
    w.button("OK").button("Apply").button("Cancel");
    // "Apply" is the second button and has no callback, so pressing it closes the window and
    // returns 2.
    EXPECT_EQ(w.showModal(), 2);
    // Choosing "Second" writes both variables of the group: its own becomes 1 and the one that was
    // chosen drops to 0.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(ticked, 1);
    EXPECT_EQ(count, 42);
    EXPECT_DOUBLE_EQ(ratio, 0.25);
    EXPECT_EQ(name, "xyz");
}

// A button callback's result decides whether the modal window goes on: 2 keeps it open, so the
// script can press "Apply" twice, and it takes the close box to end showModal(), with 0.
TEST(Windows, CallbackKeepsTheWindowOpenWithAPositiveNumberAndCloseBoxGivesZero)
{
    int applied = 0;
    TestUser user;
    user.expect("Keep").press("Apply").press("Apply").closeBox();
    Window w("Keep");
    w.button("Apply", [&] {
        ++applied;
        return 2;
    });
    EXPECT_EQ(w.showModal(), 0);
    EXPECT_EQ(applied, 2);
}

// The close callback's non-zero result turns the close box down, and the script can still press
// "Done". That button returns its own number, 1, without asking the callback, so asked stays at 1.
TEST(Windows, CloseCallbackCanRefuseTheCloseBox)
{
    int asked = 0;
    TestUser user;
    user.expect("Refuse").closeBox().press("Done");
    Window w("Refuse");
    w.button("Done").onClose([&] {
        ++asked;
        return 2;
    });
    EXPECT_EQ(w.showModal(), 1);
    EXPECT_EQ(asked, 1);
}

// One callback changes three variables, and the next script step looks at the controls bound to
// them. "Go!" starts greyed because enabled is 0, and it can be pressed only after the refresh.
TEST(Windows, RefreshUpdatesEveryControlBoundToTheVariable)
{
    int enabled = 0, choice = 0, other = 1;
    TestUser user;
    user.expect("Refresh")
        .check([](LiveWindow& w) { EXPECT_FALSE(w.isEnabled("Go!")); })
        .press("Enable")
        .check([](LiveWindow& w) {
            EXPECT_TRUE(w.isEnabled("Go!"));
            EXPECT_TRUE(w.isChecked("A"));
        })
        .press("Go!");
    Window w("Refresh");
    w.radio("A", choice).radio("B", other).newline();
    w.button("Enable", [&] {
        enabled = 1;
        choice = 1;
        other = 0;
        // Each changed variable is refreshed by itself, since refresh() takes the one variable
        // whose controls are to be brought up to date.
        refresh(enabled);
        refresh(choice);
        refresh(other);
        return 2;
    });
    // The last argument ties the button's enabled state to the variable. With an empty callback
    // the button closes the window, and as the second one described it returns 2.
    w.button("Go!", {}, Colour::Green, Default, &enabled);
    EXPECT_EQ(w.showModal(), 2);
}

// Both ways of closing go through the same callback, which tells them apart by the flag. With the
// close box the flag is still negative, so it returns 2 and the window stays. When the program has
// set the flag to 0 it returns 0 and the window goes, which makes two calls in all.
TEST(Windows, OpenFlagIsNegativeWhileOpenAndZeroWithRefreshClosesThroughTheCloseCallback)
{
    // These stand outside the block because the window outlives its description: the callback and
    // the open flag go on using them after w is destroyed.
    int flag = 0, closes = 0;
    {
        Window w("Report");
        w.text("a report").openFlag(flag).onClose([&] {
            ++closes;
            return flag == 0 ? 0 : 2;  // the close box only hides, the program closes
        });
        w.show();
    }
    processEvents();
    EXPECT_LT(flag, 0);
    QWidget* live = visibleWindow("Report");
    ASSERT_NE(live, nullptr);

    live->close();  // the close box: refused
    processEvents();
    EXPECT_EQ(closes, 1);
    EXPECT_LT(flag, 0);
    EXPECT_NE(visibleWindow("Report"), nullptr);

    flag = 0;
    refresh(flag);
    processEvents();
    // processEvents() does not deliver deferred deletions, so they are sent by hand. This makes
    // the deletion happen here and not at some later point outside the test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(visibleWindow("Report"), nullptr);
}

// A window given another window's handle becomes its child. Its position reads back exactly as
// set, and a move to negative coordinates, out of the frame's sight, is kept and not clamped.
TEST(Windows, ChildWindowsLiveInTheFrameAndMove)
{
    int mainOpen = 0, childOpen = 0;
    WindowHandle main;
    {
        Window w("Main");
        w.frame(400, 300, Colour::DarkGrey).openFlag(mainOpen);
        main = w.show();
    }
    WindowHandle child;
    {
        Window c("Child", main);
        c.text("inside").openFlag(childOpen);
        c.position(30, 40);
        child = c.show();
    }
    processEvents();
    EXPECT_EQ(windowPosition(child), (std::pair<int, int>{30, 40}));
    moveWindow(child, -1000, -1000);
    EXPECT_EQ(windowPosition(child), (std::pair<int, int>{-1000, -1000}));
    EXPECT_EQ(windowCaption(child), "Child");
    // The child is closed before the window that holds it, each through its own flag, and both
    // handles must then be unknown to the layer.
    childOpen = 0;
    refresh(childOpen);
    mainOpen = 0;
    refresh(mainOpen);
    processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(windowExists(child));
    EXPECT_FALSE(windowExists(main));
}

// A shown window that closes and is deleted while its Window object still
// lives (an event loop ran in between) leaves that object nothing to free.
TEST(Windows, AShownWindowDeletedBeforeItsDescriptionGoesIsNotFreedTwice)
{
    int open = 0;
    WindowHandle handle;
    {
        Window w("Gone early");
        w.text("soon closed").openFlag(open);
        handle = w.show();
        open = 0;
        refresh(open);
        processEvents();
        // The deletion has to happen inside this block, while w is still alive; after the block
        // there would be no early deletion to test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(windowExists(handle));
    }
    // w's destructor has run by now. Getting here without a crash is as much the test as the
    // handle still being unknown.
    EXPECT_FALSE(windowExists(handle));
}

// The windows left open at the end go with releaseWindows(); a window that
// a Window object still owns stays.
TEST(Windows, ReleaseWindowsDeletesTheShownWindowsStillOpen)
{
    int open = 0;
    WindowHandle left;
    {
        Window w("Left open");
        w.openFlag(open);
        left = w.show();
    }
    processEvents();
    // This window is described but not shown, so its Window object still owns it and
    // releaseWindows() must pass it over.
    Window kept("Not shown");
    releaseWindows();
    EXPECT_FALSE(windowExists(left));
    EXPECT_TRUE(windowExists(kept.handle()));
}

// In this form of scrollBar() the range is the highest position itself: 3 gives 0 to 3. The longer
// form, tested further down, counts positions instead, so there 10 gives a maximum of 9.
TEST(Windows, ScrollBarWritesItsPositionOnTheUsersMoveAndFollowsTheProgramsRefresh)
{
    // seen starts at -1, a value the bar cannot take, so a callback that did not run cannot pass
    // for one that read a position.
    int open = 0, range = 3, position = 0, calls = 0, seen = -1;
    {
        Window w("Scrolled");
        w.scrollBar(1, range, position, [&] {
            ++calls;
            seen = position;
            return 2;
        });
        w.openFlag(open);
        w.show();
    }
    QWidget* live = visibleWindow("Scrolled");
    ASSERT_NE(live, nullptr);
    auto* bar = live->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 3);

    // triggerAction() moves the bar as a person would, which is what must write the variable and
    // call back. The refreshes below move the same bar silently.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the user's click on the arrow
    EXPECT_EQ(position, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, 1);  // the callback sees the new position

    range = 10;
    position = 7;
    // The range goes first: a scroll bar clamps its value to its maximum, and 7 does not fit while
    // that is still 3.
    refresh(range);
    refresh(position);
    EXPECT_EQ(bar->maximum(), 10);
    EXPECT_EQ(bar->value(), 7);
    EXPECT_EQ(calls, 1);  // the program's own moves do not call back

    // A page is one position here, so the step takes 7 to 6.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(position, 6);
    EXPECT_EQ(calls, 2);
    // Setting the flag to 0 and refreshing it closes the window before the test returns. The flag,
    // the bound variables and the callback's captures are locals, and an open window would be left
    // with references to dead ones.
    open = 0;
    refresh(open);
    processEvents();
}

// No expectation is queued, so the window itself is the surprise. The handler collects the report,
// the window is closed with 0 as by its close box, and the report names its caption.
TEST(Windows, UnexpectedWindowIsReportedAndClosed)
{
    ScriptedUser user;
    std::vector<std::string> seen;
    user.onUnexpected([&](const std::string& what) { seen.push_back(what); });
    Window w("Surprise");
    w.text("hello").button("OK");
    EXPECT_EQ(w.showModal(), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("Surprise"), std::string::npos);
}

// Each chooser is matched to an expectation by its caption, in the order queued. A cancelled one
// returns an empty string, yet it still counts among the three dialogs the user was shown.
TEST(Windows, ChoosersAreAnsweredByTheScript)
{
    TestUser user;
    user.expectOpenFile("Open an Input Data File:").returns("/tmp/data.txt");
    user.expectSaveFile("Save").cancel();
    user.expectFolder("Choose a New Folder for Input Data").returns("/tmp");
    EXPECT_EQ(openFileDialog("Open an Input Data File:", "All Files", "*.*", "/tmp"), "/tmp/data.txt");
    EXPECT_EQ(saveFileDialog("Save", "Text", "*.txt", "/tmp"), "");
    EXPECT_EQ(chooseFolder("Choose a New Folder for Input Data", "/"), "/tmp");
    EXPECT_EQ(user.shown().size(), 3u);
}

// The menu bar is described once, but the submenu goes on changing afterwards through its handle.
// The test covers greying by a variable, items added later, and how a callback learns which item
// was chosen.
TEST(Menus, ItemsGreyedByAVariableDynamicItemsAndTheChosenText)
{
    int enabled = 0, open = 0;
    std::string chosen;
    WindowHandle recent = 0;
    WindowHandle h;
    {
        Window w("Menus");
        Menu& file = w.menu("&File");
        file.item("&New", [] { return 2; });
        Menu& sub = file.submenu("&Recent Data...");
        // The handle is kept because the Menu reference belongs to the description, while items
        // are added after the block has ended.
        recent = sub.handle();
        // Here the variable greys the whole "&Options" menu and not a single item; it is checked
        // on the menu's action in the bar.
        w.menu("&Options", &enabled).item("&Group", [] { return 2; });
        w.openFlag(open);
        h = w.show();
    }
    // Both items have the same callback body, so chosenMenuItemText() is the one thing that tells
    // them apart.
    addMenuItem(recent, "/data/a.txt", [&] {
        chosen = chosenMenuItemText();
        return 2;
    });
    addMenuItem(recent, "/data/b.txt", [&] {
        chosen = chosenMenuItemText();
        return 2;
    });
    auto* top = qobject_cast<QWidget*>(QApplication::activeWindow());
    (void)top;
    QWidget* win = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Menus") win = w;
    ASSERT_NE(win, nullptr);
    auto* bar = win->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QList<QAction*> menus = bar->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_FALSE(menus[1]->isEnabled());
    enabled = 1;
    refresh(enabled);
    EXPECT_TRUE(menus[1]->isEnabled());

    QMenu* recentMenu = nullptr;
    for (QMenu* m : win->findChildren<QMenu*>())
        if (m->title() == "&Recent Data...") recentMenu = m;
    ASSERT_NE(recentMenu, nullptr);
    ASSERT_EQ(recentMenu->actions().size(), 2);
    // trigger() runs the item as if it had been clicked. Index 1 is the second item added, so the
    // text must be that of b.txt.
    recentMenu->actions()[1]->trigger();
    EXPECT_EQ(chosen, "/data/b.txt");
    // The call names the menu but no item. It takes away the first one, a.txt, and leaves b.txt.
    removeMenuItem(recent);
    ASSERT_EQ(recentMenu->actions().size(), 1);
    EXPECT_EQ(recentMenu->actions()[0]->text(), "/data/b.txt");

    open = 0;
    refresh(open);
    processEvents();
    (void)h;
}

// Shapes are drawn, written to a file, loaded and painted elsewhere, and then compared pixel by
// pixel. The Picture's failures are checked too: nothing to write after release(), and no file to
// load.
TEST(GraphicsRegions, DrawingWritesABitmapThatReadsBackPixelForPixel)
{
    QTemporaryDir dir;
    Graphics g(60, 40, Colour::White);
    // Both corners belong to the rectangle, so 0,0 to 59,39 frames the 60 by 40 region exactly,
    // and its last pixel is black.
    g.rectangle(0, 0, 59, 39, Colour::Black);
    g.line(0, 39, 59, 0, Colour::Silver);
    // Later shapes cover earlier ones. The silver diagonal passes close to 30,20, and the filled
    // circle drawn after it makes that pixel red.
    g.circle(30, 20, 4, Colour::Red, true);
    g.rectangle(50, 30, 54, 34, Colour::Blue, true);
    EXPECT_EQ(g.pixel(0, 0), Colour::Black);
    EXPECT_EQ(g.pixel(59, 39), Colour::Black);
    EXPECT_EQ(g.pixel(59, 20), Colour::Black);
    EXPECT_EQ(g.pixel(30, 20), Colour::Red);
    EXPECT_EQ(g.pixel(52, 32), Colour::Blue);
    EXPECT_EQ(g.pixel(10, 10), Colour::White);

    const std::string path = (dir.path() + "/region.bmp").toStdString();
    ASSERT_TRUE(g.writeBmp(path));
    Picture p;
    ASSERT_TRUE(p.load(path));
    EXPECT_EQ(p.width(), 60);
    EXPECT_EQ(p.height(), 40);
    Graphics copy(80, 60, Colour::White);
    copy.paint(p, 10, 10);
    // The picture was painted at 10,10, so each point is looked up that much further on: 59,39
    // becomes 69,49, still inside the 80 by 60 copy.
    for (auto [x, y] : {std::pair{0, 0}, {30, 20}, {52, 32}, {10, 10}, {59, 39}})
        EXPECT_EQ(copy.pixel(x + 10, y + 10), g.pixel(x, y)) << x << "," << y;
    const std::string again = (dir.path() + "/again.bmp").toStdString();
    EXPECT_TRUE(p.write(again));
    p.release();
    EXPECT_FALSE(p.loaded());
    EXPECT_FALSE(p.write(again));
    EXPECT_FALSE(p.load((dir.path() + "/missing.bmp").toStdString()));
}

TEST(GraphicsRegions, TextHasASizeAndRotatedTextStandsUpright)
{
    Graphics g(200, 200, Colour::White);
    FontSpec font{"Arial", 12, false, false};
    auto [w, h] = g.textSize("False positive fraction", font);
    EXPECT_GT(w, 100);
    EXPECT_GT(h, 10);
    auto [w2, h2] = g.textSize("FPF", font);
    EXPECT_LT(w2, w);
    // The height belongs to the font and not to the text, so a short string is as high as a long
    // one.
    EXPECT_EQ(h2, h);
    g.text(100, 190, "Sensitivity", font, Colour::Black, 90);
    // Rotated by 90 degrees the text runs upwards from its start point: the
    // ink lies above y = 190 in a narrow column left of x = 100.
    int inkAbove = 0, inkRight = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (g.pixel(x, y) == Colour::Black) {
                // Ink is counted only in a column one text height wide that ends at x = 100. Only
                // pure black pixels count, so softened edges are left out, and the threshold of 20
                // is kept low.
                if (y < 190 && x <= 100 && x > 100 - h) ++inkAbove;
                // Text that had not been rotated would run right from x = 100 and leave ink here.
                // The pixels from 101 to 110 are left uncounted as a margin.
                if (x > 110) ++inkRight;
            }
    EXPECT_GT(inkAbove, 20);
    EXPECT_EQ(inkRight, 0);
}

TEST(TextBoxes, TheBufferHoldsEveryLineWithCrLfAndTheViewFollows)
{
    TextBox box;
    int open = 0;
    {
        Window w("Text");
        w.textBox(box, 80, 24, FontSpec{"Courier New", 9, false, false}).openFlag(open);
        w.show();
    }
    box.append("first line\r\n");
    box.append("\r\n");
    box.append("third\r\n");
    EXPECT_EQ(box.text(), "first line\r\n\r\nthird\r\n");
    // Line ends count as two characters each: 10 + 2, then 2, then 5 + 2 make 21. The later line
    // adds 16 + 2, which gives 39.
    EXPECT_EQ(box.length(), 21u);
    box.toTop();
    open = 0;
    refresh(open);
    processEvents();
    box.append("after the window\r\n");  // the buffer outlives its window
    EXPECT_EQ(box.length(), 39u);
}

}  // namespace

#include <QLineEdit>
#include <QTest>

namespace {

// Unlike visibleWindow(), this looks through top-level widgets and accepts one that has a parent,
// so an owned window of its own is found too.
QWidget* shownWindow(const char* caption)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == caption) return w;
    return nullptr;
}

// Mouse events reach the region's callback in the region's own coordinates, while keys sent to the
// window run its accelerators.
TEST(EditorSupport, RegionReportsMouseEventsAndAcceleratorsRunTheirCallbacks)
{
    Graphics grid(300, 200, Colour::White);
    std::vector<MouseEvent> events;
    int open = 0, downs = 0, copies = 0;
    {
        Window w("Grid");
        w.graphics(grid, [&](const MouseEvent& e) {
            events.push_back(e);
            return 2;
        });
        // The comma expression counts the call and then gives 2 as the callback's result.
        w.accelerator("Down", [&] { return ++downs, 2; });
        w.accelerator("Ctrl+C", [&] { return ++copies, 2; });
        w.openFlag(open);
        w.show();
    }
    QWidget* win = shownWindow("Grid");
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    win->activateWindow();
    // Offscreen, activation may not be reported; the test does not depend on it.
    (void)QTest::qWaitForWindowActive(win);
    QWidget* view = nullptr;
    // The region's widget is recognised by its size alone, which is that of the Graphics it shows.
    // Another child of exactly 300 by 200 would confuse the search.
    for (QWidget* c : win->findChildren<QWidget*>())
        if (c->size() == QSize(300, 200)) view = c;
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 25));
    // A click is a press followed by a release, so two events are the least to expect; the
    // indexing below depends on it.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].action, MouseAction::Press);
    EXPECT_EQ(events[0].x, 40);
    EXPECT_EQ(events[0].y, 25);
    EXPECT_TRUE(events[0].left);
    EXPECT_TRUE(events[0].shift);
    EXPECT_EQ(events[1].action, MouseAction::Release);

    QTest::keyClick(win, Qt::Key_Down);
    QTest::keyClick(win, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(copies, 1);
    open = 0;
    refresh(open);
    processEvents();
}

// The box is placed before its window exists and must keep that place once shown. After that,
// typed keys drive the text, caret, last key and change count together.
TEST(EditorSupport, EditBoxOverTheRegionKeepsTextCaretLastKeyAndItsOwnUndo)
{
    Graphics grid(300, 200, Colour::White);
    EditBox box;
    int open = 0, changes = 0;
    box.place(20, 30, 100, 18);
    {
        Window w("Entry");
        w.graphics(grid).editBox(box, FontSpec{"Arial", 9, false, false}).openFlag(open);
        w.show();
    }
    QWidget* win = shownWindow("Entry");
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    win->activateWindow();
    // Offscreen, activation may not be reported; the test does not depend on it.
    (void)QTest::qWaitForWindowActive(win);
    // The callback is set before setText() so that the count proves something: it ends at 2, for
    // the keys 3 and 4, and the program's own "12" is not counted.
    box.onChange([&] { ++changes; });
    box.setText("12");
    box.showBox();
    box.focus();
    EXPECT_TRUE(box.visible());
    auto* edit = win->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->geometry(), QRect(20, 30, 100, 18));
    // The caret goes behind "12", so the typed keys are appended and give "1234".
    box.setCaret(2);
    QTest::keyClicks(edit, "34");
    EXPECT_EQ(box.text(), "1234");
    EXPECT_EQ(box.length(), 4);
    EXPECT_EQ(box.caret(), 4);
    EXPECT_EQ(box.lastKey(), int(Qt::Key_4));
    EXPECT_EQ(changes, 2);
    box.undo();  // one step: the text as it was before the last key
    EXPECT_EQ(box.text(), "123");
    EXPECT_EQ(box.caret(), 3);
    box.hideBox();
    EXPECT_FALSE(box.visible());
    open = 0;
    refresh(open);
    processEvents();
}

}  // namespace

#include <QProcess>

namespace {

// The text of a PDF as pdftotext reads it, pages separated by form feeds.
std::string pdfText(const QString& path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    // A missing pdftotext or one that takes more than 20 seconds gives an empty string, so the
    // searches for page text fail instead of the test hanging.
    if (!p.waitForFinished(20000)) return {};
    return p.readAllStandardOutput().toStdString();
}

// The two printer answers are used up in order: the first open() gets the PDF path, the second is
// cancelled.
TEST(Printing, AScriptedPrinterWritesPagesToAPdfAndACancelPrintsNothing)
{
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/out.pdf";
    TestUser user;
    user.expectPrinter().returns(pdf.toStdString());
    user.expectPrinter().cancel();

    Printer printer;
    ASSERT_TRUE(printer.open());
    FontSpec courier{"Courier New", 10, false, false};
    ASSERT_TRUE(printer.newPage());
    // Positions are worked out from the size of one Courier character, so the layout does not
    // depend on the printer's resolution. The page must hold more than 80 such characters across.
    auto [w, h] = printer.textSize("X", courier);
    EXPECT_GT(w, 0);
    EXPECT_GT(printer.pageWidth(), 80 * w);
    printer.text(10 * w, 3 * h, "First page", courier);
    ASSERT_TRUE(printer.newPage());
    printer.text(10 * w, 3 * h, "Second page", courier);
    Graphics g(40, 30, Colour::Red);
    ASSERT_TRUE(g.writeBmp((dir.path() + "/g.bmp").toStdString()));
    Picture pic;
    ASSERT_TRUE(pic.load((dir.path() + "/g.bmp").toStdString()));
    EXPECT_TRUE(printer.drawPicture(pic, 10 * w, 5 * h, 400, 0));
    // The document has to be closed before the PDF is read back.
    ASSERT_TRUE(printer.close());

    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("First page"), std::string::npos);
    EXPECT_NE(text.find("Second page"), std::string::npos);
    // pdftotext ends each page with a form feed, the last one included, so two pages give two.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);

    Printer cancelled;
    EXPECT_FALSE(cancelled.open());
    // After a cancelled dialog there is no document, and newPage() must refuse instead of starting
    // one.
    EXPECT_FALSE(cancelled.newPage());
}

}  // namespace

#include <QScrollBar>

namespace {

// In this longer form, false asks for a horizontal bar, and the page size is a bound variable like
// the range and the position.
TEST(EditorSupport, HorizontalScrollBarFollowsItsPageRangeAndPositionVariables)
{
    int page = 4, range = 10, position = 2, moves = 0, open = 0;
    {
        Window w("Scroll");
        w.scrollBar(false, page, range, position, [&] { return ++moves, 2; }).openFlag(open);
        w.show();
    }
    QWidget* win = shownWindow("Scroll");
    ASSERT_NE(win, nullptr);
    auto* bar = win->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    EXPECT_EQ(bar->pageStep(), 4);
    EXPECT_EQ(bar->maximum(), 9);  // the range counts the positions
    EXPECT_EQ(bar->value(), 2);

    page = 6;
    range = 30;
    position = 25;
    refresh(page);
    refresh(range);
    // The position is refreshed last, since 25 lies beyond the old maximum of 9 and fits only once
    // the range of 30 has raised it to 29.
    refresh(position);
    EXPECT_EQ(bar->pageStep(), 6);
    EXPECT_EQ(bar->maximum(), 29);
    EXPECT_EQ(bar->value(), 25);
    EXPECT_EQ(moves, 0);  // the program's own moves call nothing back

    // One page back is now 6 positions, the refreshed page size: 25 becomes 19.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);  // a click in the trough
    EXPECT_EQ(position, 19);
    EXPECT_EQ(moves, 1);
    open = 0;
    refresh(open);
    processEvents();
}

}  // namespace

#include <QLabel>
#include <QPushButton>

namespace {

TEST(Windows, RealFieldsShowPlainDecimalsDownToOneHundredThousandth)
{
    // The first two values stand on either side of the switch in notation: 0.00005 is written out,
    // where the usual short format would give 5e-05, and 0.000001 appears as 1e-06.
    double values[] = {0.00005, 0.000001, 0.001, 50.0, 0.0, 2.5};
    const char* shown[] = {"0.00005", "1e-06", "0.001", "50", "0", "2.5"};
    TestUser user;
    user.expect("Reals").check([&](LiveWindow& w) {
        for (int i = 0; i < 6; ++i) EXPECT_EQ(w.fieldText(i + 1), shown[i]) << values[i];
    }).closeBox();
    Window w("Reals");
    // The loop takes references so that each field is bound to its array element and not to a copy
    // that ends with the iteration.
    for (double& v : values) w.realField(v, 10);
    w.showModal();
}

// font() holds for the controls described after it until the next call. The last button returns to
// Arial to show that a change does not reach back to the controls before it.
TEST(Windows, AControlKeepsTheFontInForceWhereItStandsInTheDescription)
{
    TestUser user;
    user.expect("Fonts").check([](LiveWindow& w) {
        std::vector<std::string> families;
        // findChildren() gives the buttons in the order they were created, so the families can be
        // compared as one list in the order of the description.
        for (QPushButton* b : w.widget()->findChildren<QPushButton*>()) families.push_back(b->font().family().toStdString());
        EXPECT_EQ(families, (std::vector<std::string>{"Arial", "Courier New", "Arial"}));
        for (QLabel* l : w.widget()->findChildren<QLabel*>())
            if (l->text() == "Big") {
                EXPECT_TRUE(l->font().bold());
                EXPECT_DOUBLE_EQ(l->font().pointSizeF(), 27.0);
            }
    }).closeBox();
    Window w("Fonts");
    w.styledText("Big", FontSpec{"Arial", 27, true, false}, Colour::Blue).newline();
    w.font("Arial", 1.0).button("First").newline();
    w.font("Courier New", 1.0).button("Choose->").newline();
    w.font("Arial", 1.0).button("Last");
    w.showModal();
}

// The field is bound to two variables, its text and its list. The test follows typing, Return, the
// window's accelerator, the program's refreshes and a choice from the list, and checks that each
// changes only what it should.
TEST(EditorSupport, DropDownFieldKeepsTheProgramsHistoryAndLetsTheWindowsKeysWin)
{
    std::string text = "first";
    std::vector<std::string> history{"9", "abc"};
    int open = 0, undos = 0, presses = 0;
    WindowHandle handle = 0;
    {
        Window w("History");
        w.noSystemMenu().toolWindow().alwaysOnTop();
        // The last argument limits the text to 6 characters, which is why the 8 typed below arrive
        // as "2.5000".
        w.text("Item: ").comboField(text, history, 10, 5, FontSpec{"Courier New", 9.0}, 6);
        w.button("Go", [&] { return ++presses, 2; });
        w.accelerator("Ctrl+Z", [&] { return ++undos, 2; });
        w.openFlag(open);
        handle = w.show();
    }
    QWidget* win = shownWindow("History");
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    // noSystemMenu() must take away the close box together with the system menu, so both hints are
    // checked.
    EXPECT_FALSE(win->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(win->windowFlags() & Qt::WindowSystemMenuHint);
    auto* combo = win->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "first");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "abc");

    // Typed text reaches the variable, cut at the field's length; Return
    // does not add it to the list, which stays the program's.
    ASSERT_TRUE(userTypeField(handle, 1, "2.50000x"));
    EXPECT_EQ(text, "2.5000");
    userKeys("Return", handle);
    EXPECT_EQ(combo->count(), 2);
    // Ctrl+Z is the window's, not the field's own undo.
    userKeys("Ctrl+Z", handle);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(text, "2.5000");
    EXPECT_EQ(combo->currentText(), "2.5000");

    // The program's refreshes: a new list keeps the text; a new text shows.
    history.insert(history.begin(), "2.5000");
    refresh(history);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "2.5000");
    EXPECT_EQ(combo->currentText(), "2.5000");
    text = "new";
    refresh(text);
    EXPECT_EQ(combo->currentText(), "new");

    // Choosing an entry of the drop-down puts it in the field and the variable.
    combo->showPopup();
    // The list needs a moment to open and be laid out before the rectangle of an entry can be
    // clicked.
    QTest::qWait(20);
    QAbstractItemView* list = combo->view();
    // Row 2 is "abc" because the refresh put "2.5000" in front of "9". The rectangle is in the
    // viewport's coordinates, so the click goes to the viewport and not to the list.
    const QRect item = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(combo->currentText(), "abc");

    EXPECT_TRUE(userPress(handle, "Go"));
    EXPECT_EQ(presses, 1);
    // userPress() reports whether it found something to press; the window has no "Stop" button, so
    // it returns false.
    EXPECT_FALSE(userPress(handle, "Stop"));
    open = 0;
    refresh(open);
    processEvents();
}

}  // namespace
