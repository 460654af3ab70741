// The editor window as a person meets it on a desktop whose windows have
// frames: the size it keeps over closings and starts, the columns it counts
// as visible against what the grid shows, the scroll bars' ends, the
// toolbar, the menu items' help texts in the status line, and the keys.
#include "editor/editor_fixture.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/history_file.h"
#include "editor/editor_commands.h"
#include "platform/layer_internal.h"

namespace {

QWidget* editorWidget() { return layer::widgetOf(EDITOR_VAR.EDITOR_HANDLE); }

struct Size {
    int width, height;
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};
std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.width << "x" << s.height; }

Size outerSize()
{
    const Rect r = outerRect(EDITOR_VAR.EDITOR_HANDLE);
    return {r.right - r.left, r.bottom - r.top};
}

// The size the editor starts with is the size it keeps: over three closings
// and reopenings, and over two starts through the history file.
TEST_F(EditorTest, TheWindowKeepsItsSizeOverClosingsAndStarts)
{
    EditorVar& e = EDITOR_VAR;
    for (const Size wanted : {Size{552, 404}, Size{700, 520}}) {
        e.EDITOR_WIDTH = wanted.width;
        e.EDITOR_HEIGHT = wanted.height;
        e.EDITOR_X = 100;
        e.EDITOR_Y = 80;
        for (int cycle = 1; cycle <= 3; ++cycle) {
            open();
            ASSERT_NE(editorWidget(), nullptr);
            EXPECT_EQ(outerSize(), wanted) << "opening " << cycle;
            closeEditor();
            EXPECT_EQ((Size{e.EDITOR_WIDTH, e.EDITOR_HEIGHT}), wanted) << "closing " << cycle;
            EXPECT_EQ(e.EDITOR_X, 100) << "closing " << cycle;
            EXPECT_EQ(e.EDITOR_Y, 80) << "closing " << cycle;
        }
        QTemporaryDir dir;
        const std::string history = dir.filePath("Torvik.hst").toStdString();
        { std::ofstream(history, std::ios::binary) << std::string(HISTORY_RECORD_BYTES, ' '); }
        for (int start = 1; start <= 2; ++start) {
            ASSERT_EQ(WRITEHISTORY(history), 0);
            e.EDITOR_WIDTH = e.EDITOR_HEIGHT = e.EDITOR_X = e.EDITOR_Y = 0;
            ASSERT_EQ(READHISTORY(history), 0);
            open();
            EXPECT_EQ(outerSize(), wanted) << "start " << start;
            closeEditor();
            EXPECT_EQ((Size{e.EDITOR_WIDTH, e.EDITOR_HEIGHT}), wanted) << "start " << start;
        }
    }
}

QWidget* gridView() { return layer::widgetOf(EDITOR_VAR.GRID_HANDLE); }

QScrollBar* editorScrollBar(Qt::Orientation orientation)
{
    for (QScrollBar* b : editorWidget()->findChildren<QScrollBar*>())
        if (b->orientation() == orientation) return b;
    return nullptr;
}

// What the person sees at a pixel of the grid region: the window's picture
// at that place, or nothing (false) when the place is not in the grid's
// visible part.
bool seenAt(const QImage& window, int x, int y, QRgb& colour)
{
    QWidget* view = gridView();
    QWidget* port = view->parentWidget();
    if (x < 0 || y < 0 || x >= port->width() || y >= port->height()) return false;
    const QPoint at = view->mapTo(editorWidget(), QPoint(x, y));
    colour = window.pixel(at);
    return true;
}

// The columns and rows counted as fully visible are those whose right and
// bottom grid lines the window shows; the next one's are hidden. Moving the
// focus into the next column scrolls, and the focus box is then seen whole.
TEST_F(EditorTest, TheColumnsCountedAsVisibleAreThoseTheGridShowsWhole)
{
    const QRgb silver = qRgb(192, 192, 192), red = qRgb(255, 0, 0);
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows(3);
    for (int v = 1; v <= 20; ++v) {
        names.push_back("V" + std::to_string(v));
        for (auto& row : rows) row.push_back(std::to_string(v));
    }
    load(names, std::string(20, 'N'), rows);
    open();
    const EditorVar& e = EDITOR_VAR;
    for (const Size size : {Size{552, 404}, Size{600, 450}, Size{700, 404}, Size{833, 600}, Size{1100, 700}}) {
        resizeWindow(e.EDITOR_HANDLE, size.width, size.height);
        settle();
        ASSERT_EQ(outerSize(), size);
        const QImage shown = editorWidget()->grab().toImage();
        QRgb c = 0;
        // Row 3 holds no focus box: its right grid lines are silver.
        const int y = 4 * e.ROW_HEIGHT + e.ROW_HEIGHT / 2;
        const int lastRight = e.LABEL_WIDTH + e.PAGE_COLUMNS * e.CELL_WIDTH;
        // Seen, so a drag reaches it too: its automatic scroll starts there.
        ASSERT_TRUE(seenAt(shown, lastRight, y, c)) << size << ": column " << e.PAGE_COLUMNS << " is cut";
        EXPECT_EQ(c, silver) << size;
        EXPECT_FALSE(seenAt(shown, lastRight + e.CELL_WIDTH, y, c))
            << size << ": column " << e.PAGE_COLUMNS + 1 << " is whole too";
        const int x = e.LABEL_WIDTH + e.CELL_WIDTH / 2;
        const int lastBottom = 2 * e.ROW_HEIGHT + e.PAGE_ROWS * e.ROW_HEIGHT;
        ASSERT_TRUE(seenAt(shown, x, lastBottom, c)) << size << ": row " << e.PAGE_ROWS << " is cut";
        EXPECT_EQ(c, silver) << size;
        EXPECT_FALSE(seenAt(shown, x, lastBottom + e.ROW_HEIGHT, c)) << size << ": row " << e.PAGE_ROWS + 1;

        // Tab from the first column to one beyond the last whole one.
        keys("Ctrl+Home");
        for (int k = 1; k <= e.PAGE_COLUMNS; ++k) keys("Tab");
        EXPECT_EQ(e.FOCUS_VAR, e.PAGE_COLUMNS + 1) << size;
        EXPECT_EQ(e.HSCROLL_POS, 1) << size;
        const QImage moved = editorWidget()->grab().toImage();
        ASSERT_TRUE(seenAt(moved, e.FOCUS_X + e.CELL_WIDTH, e.FOCUS_Y + e.ROW_HEIGHT / 2, c)) << size;
        EXPECT_EQ(c, red) << size << ": the focus box's right edge is hidden";
        keys("Ctrl+Home");
    }
}

// The scroll bars run over the positions the grid can take, 0 to range - 1:
// the thumb dragged to the end stays there.
TEST_F(EditorTest, AScrollBarDraggedToItsEndStaysThere)
{
    load({"A", "B"}, "NN", {{"1", "2"}});
    open();
    EditorVar& e = EDITOR_VAR;
    struct Bar {
        Qt::Orientation orientation;
        int* range;
        int* position;
    };
    for (const Bar& b : {Bar{Qt::Horizontal, &e.HSCROLL_RANGE, &e.HSCROLL_POS},
                         Bar{Qt::Vertical, &e.VSCROLL_RANGE, &e.VSCROLL_POS}}) {
        QScrollBar* bar = editorScrollBar(b.orientation);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), *b.range - 1);
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        settle();
        EXPECT_EQ(*b.position, *b.range - 1);
        EXPECT_EQ(bar->value(), *b.range - 1);
        // A range that grows with the data moves the end with it.
        const int before = *b.range;
        keys("Ctrl+Home");
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(bar->maximum(), before - 1);
    }
}

// Every toolbar button is on the bar itself, none behind the overflow
// arrow, at the window's default width and at the least width it takes.
TEST_F(EditorTest, EveryToolbarButtonIsVisibleAtTheDefaultAndTheLeastWidth)
{
    open();
    QToolBar* bar = editorWidget()->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 17);
    for (const int width : {552, 200}) {
        resizeWindow(EDITOR_VAR.EDITOR_HANDLE, width, 404);
        settle();
        // The least width holds the bar, and the default width is no less.
        EXPECT_GE(outerSize().width, std::min(width, 552));
        EXPECT_LE(outerSize().width, 552);
        for (QAction* a : bar->actions()) {
            QWidget* button = bar->widgetForAction(a);
            ASSERT_NE(button, nullptr) << a->toolTip().toStdString();
            EXPECT_TRUE(button->isVisible()) << width << ": " << a->toolTip().toStdString();
            EXPECT_LE(button->geometry().right(), bar->contentsRect().right()) << a->toolTip().toStdString();
        }
        for (QToolButton* b : bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            EXPECT_FALSE(b->isVisible()) << width << ": the overflow arrow is shown";
    }
}

// A menu item's help text stands in the status line while the pointer is
// on the item, and the line's own text comes back when the menu closes.
TEST_F(EditorTest, AMenuItemsHelpTextIsShownInTheStatusLineWhileItIsHighlighted)
{
    load({"Age"}, "N", {{"34"}});
    open();
    const std::string own = status();
    ASSERT_FALSE(own.empty());
    QMenuBar* bar = editorWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    struct Item {
        int menu;
        const char* label;
        const char* help;
    };
    for (const Item& item : {Item{0, "&New Data", "  Open a blank worksheet"},
                             Item{0, "&Close", "  Close the data editor"},
                             Item{1, "&Find/Replace (ctrl+f)", "  Find/Replace items in the worksheet"},
                             Item{3, "&Main Window", "  View the main window"}}) {
        QMenu* menu = bar->actions().at(item.menu)->menu();
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().at(item.menu)).center());
        settle();
        ASSERT_TRUE(menu->isVisible()) << item.label;
        QAction* action = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String(item.label)) action = a;
        ASSERT_NE(action, nullptr) << item.label;
        QTest::mouseMove(menu, menu->actionGeometry(action).center());
        settle();
        EXPECT_EQ(status(), item.help) << item.label;
        // Leaving the menu gives the line its own text back.
        menu->hide();
        settle();
        EXPECT_EQ(status(), own) << item.label;
    }
}

// The keys people press: ctrl+o and ctrl+s, named in their items; Escape
// in the Find/Replace window, which has a close box; the Decimal Places
// list has the keys when its dialog opens; the page keys and ctrl+Up/Down
// commit a name typed on the name row.
TEST_F(EditorTest, TheKeysPeoplePressDoWhatTheyExpect)
{
    // Without data ctrl+s does nothing, as its greyed item does.
    open();
    {
        TestUser user;
        keys("Ctrl+S");
        EXPECT_TRUE(user.shown().empty());
        user.expectOpenFile("Open an Input Data File:").cancel();
        keys("Ctrl+O");
    }
    closeEditor();

    load({"Age", "Sex"}, "NC", {{"34", "M"}, {"51", "F"}});
    open();
    QMenu* file = editorWidget()->findChild<QMenuBar*>()->actions().at(0)->menu();
    std::vector<std::string> labels;
    for (QAction* a : file->actions()) labels.push_back(a->text().toStdString());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "&Open Data (ctrl+o)"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "&Save Data (ctrl+s)"), labels.end());
    {
        TestUser user;
        user.expectSaveFile("Save As").cancel();
        keys("Ctrl+S");
    }

    keys("Ctrl+F");
    ASSERT_LT(EDITOR_VAR.FIND_WINDOW_OPEN, 0);
    userKeys("Esc", EDITOR_VAR.FIND_WINDOW_HANDLE);
    settle();
    EXPECT_EQ(EDITOR_VAR.FIND_WINDOW_OPEN, 0);
    EXPECT_EQ(EDITOR_VAR.EDITOR_OPEN, 1);

    // Down twice and Enter in the list: two decimals more.
    const int decimals = GLOBAL_VAR.DATA.VAR_DECIMALS[1];
    {
        TestUser user;
        user.expect("Decimal Places").check([](LiveWindow&) {
            userKeys("Down");
            userKeys("Down");
            userKeys("Return");
        });
        DECIMALS();
    }
    EXPECT_EQ(GLOBAL_VAR.DATA.VAR_DECIMALS[1], decimals + 2);

    struct Key {
        const char* key;
        const char* name;
    };
    for (const Key k : {Key{"PgDown", "Weight"}, Key{"PgUp", "Height"}, Key{"Ctrl+Down", "Pulse"},
                        Key{"Ctrl+Up", "Group"}}) {
        keys("Ctrl+Home");
        keys("Up");
        ASSERT_EQ(EDITOR_VAR.EDIT_ON_NAMES, 1);
        type(k.name);
        keys(k.key);
        EXPECT_EQ(GLOBAL_VAR.DATA.VAR_NAME[1].trimmed(), k.name) << k.key;
        EXPECT_TRUE(editTextEmpty()) << k.key;
        EXPECT_EQ(EDITOR_VAR.EDIT_ON_NAMES, 1) << k.key;  // the focus stays on the name row
        EXPECT_NE(status().find("A = " + std::string(k.name) + "   Type = Numeric"), std::string::npos) << status();
    }
}

// The printer dialog proposes the output folder at first, then the file
// printed into last.
TEST_F(EditorTest, PrintDataProposesTheOutputFolderThenTheLastFilePrintedInto)
{
    QTemporaryDir dir;
    FILE_SPEC.OUTPUT_FOLDER = dir.path().toStdString();
    load({"Age"}, "N", {{"34"}});
    open();
    const std::string first = dir.filePath("ages.pdf").toStdString();
    std::vector<std::string> proposed;
    for (const std::string& answer : {first, std::string()}) {
        TestUser user;
        if (answer.empty()) user.expectPrinter().cancel();
        else user.expectPrinter().returns(answer);
        ED_PRN();
        for (const ShownRecord& r : user.shown())
            if (r.kind == "printer") proposed.push_back(r.path);
    }
    EXPECT_EQ(proposed, (std::vector<std::string>{dir.filePath("print.pdf").toStdString(), first}));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(first)));
}

}  // namespace
