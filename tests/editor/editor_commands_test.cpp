// The editor's commands as the window offers them: the menu bar with its
// labels, help texts and greying, the toolbar's tooltips in order, and the
// keys bound in the window, each against the tables of the editor's design.
#include "editor/editor_fixture.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

namespace {

QWidget* editorWidget()
{
    // The window is found by its caption and must be visible and hold a menu bar, which rules out
    // other top-level windows. Callers stop at the null that comes back when there is none.
    const QString caption = QString::fromStdString(windowCaption(EDITOR_VAR.EDITOR_HANDLE));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == caption && w->findChild<QMenuBar*>()) return w;
    return nullptr;
}

// A menu as lines "label | help text", "-" for a separator, a submenu's
// items indented under it.
std::vector<std::string> menuLines(QMenu* menu, const std::string& indent = "")
{
    std::vector<std::string> out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out.push_back(indent + "-");
            continue;
        }
        std::string line = indent + a->text().toStdString();
        // No blank is added after the bar: the two blanks seen in the expected lines belong to the
        // help text itself. An item without help text gets no bar at all.
        if (!a->statusTip().isEmpty()) line += " |" + a->statusTip().toStdString();
        out.push_back(line);
        // Recent Data is listed as one line and its submenu is not opened. Other submenus are
        // listed by recursion, indented by two more blanks per level.
        if (a->menu() && a->text() != "&Recent Data...") {
            const auto sub = menuLines(a->menu(), indent + "  ");
            out.insert(out.end(), sub.begin(), sub.end());
        }
    }
    return out;
}

QAction* topMenu(QWidget* w, const QString& title)
{
    // The title has to match with its ampersand, as "&File" does. A title that is not found gives
    // null, and the callers use the result at once.
    for (QAction* a : w->findChild<QMenuBar*>()->actions())
        if (a->text() == title) return a;
    return nullptr;
}

// The enabled state of the item with this label anywhere under the bar.
bool itemEnabled(QWidget* w, const QString& label)
{
    // Menus still to be searched are kept in a list instead of recursing: the bar's menus go in
    // first, and submenus are added as they are met. The first item with the label decides, so
    // labels must be unique under the bar.
    std::vector<QMenu*> menus;
    for (QAction* a : w->findChild<QMenuBar*>()->actions())
        if (a->menu()) menus.push_back(a->menu());
    while (!menus.empty()) {
        QMenu* m = menus.back();
        menus.pop_back();
        for (QAction* a : m->actions()) {
            // This is the item's own state. An item in a submenu can be enabled here although the
            // entry that opens the submenu is greyed.
            if (a->text() == label) return a->isEnabled();
            if (a->menu()) menus.push_back(a->menu());
        }
    }
    // A label that is not found is a test failure of its own. Otherwise a misspelt label would
    // pass wherever a greyed item is expected, since the function returns false.
    ADD_FAILURE() << "no item " << label.toStdString();
    return false;
}

TEST_F(EditorTest, TheMenusCarryTheirLabelsAndHelpTexts)
{
    open();
    QWidget* w = editorWidget();
    ASSERT_NE(w, nullptr);
    std::vector<std::string> titles;
    for (QAction* a : w->findChild<QMenuBar*>()->actions()) titles.push_back(a->text().toStdString());
    // The titles are compared first, which also makes sure that each topMenu call below finds its
    // menu.
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&Settings", "&View", "&Help"}));

    EXPECT_EQ(menuLines(topMenu(w, "&File")->menu()), (std::vector<std::string>{
                                                          "&New Data |  Open a blank worksheet",
                                                          "&Open Data (ctrl+o) |  Open a data file",
                                                          "-",
                                                          "&Save Data (ctrl+s) |  Save into current file",
                                                          "Save &As |  Choose file into which to save",
                                                          "&Export for other programs (plain CSV) |  Save a copy "
                                                          "that pandas, R and spreadsheets read",
                                                          "&Print Data |  Print data currently in memory",
                                                          "&Recent Data...",
                                                          "-",
                                                          "&Close |  Close the data editor",
                                                      }));
    EXPECT_EQ(menuLines(topMenu(w, "&Edit")->menu()),
              (std::vector<std::string>{
                  "&Undo (ctrl+z) |  Undo most recent operation",
                  "&Redo (ctrl+y) |  Reverse most recent Undo operation",
                  "-",
                  "&Select... |  Select data entries to copy or cut",
                  "&Copy (ctrl+c) |  Copy selected data to clipboard",
                  "Cu&t (ctrl+x) |  Move the selected data to clipboard",
                  "&Paste (ctrl+v) |  Paste clipboard data to current location",
                  "-",
                  "&Delete Content (Delete) |  Delete the selected data",
                  "Re&move",
                  "  Current &Column(s) |  Entirely remove current column(s)",
                  "  Current &Row(s) |  Entirely remove current row(s)",
                  "&Insert",
                  "  New &Column |  Insert a new column at the present location",
                  "  New &Row |  Insert a new row at the present location",
                  "-",
                  "&Find/Replace (ctrl+f) |  Find/Replace items in the worksheet",
              }));
    EXPECT_EQ(menuLines(topMenu(w, "&Settings")->menu()),
              (std::vector<std::string>{"Decimal &Format |  Number of decimal places to show",
                                        "&Type of Variable |  View or change type of variable"}));
    EXPECT_EQ(menuLines(topMenu(w, "&View")->menu()), (std::vector<std::string>{"&Main Window |  View the main window"}));
    // These two items have no help text, so their lines end with the label.
    EXPECT_EQ(menuLines(topMenu(w, "&Help")->menu()),
              (std::vector<std::string>{"&Help for Torvik", "&About Torvik..."}));
}

TEST_F(EditorTest, ItemsAreGreyedByTheirFlags)
{
    open();
    QWidget* w = editorWidget();
    ASSERT_NE(w, nullptr);
    EditorVar& e = EDITOR_VAR;
    // The flag is a pointer into the editor's or the program's state, so the test changes the very
    // variable that the item watches.
    struct Row {
        const char* label;
        int* flag;
    };
    const Row rows[] = {
        {"&Save Data (ctrl+s)", &GLOBAL_VAR.DATA_OPTIONS_ENABLED},
        {"Save &As", &GLOBAL_VAR.DATA_OPTIONS_ENABLED},
        {"&Export for other programs (plain CSV)", &GLOBAL_VAR.DATA_OPTIONS_ENABLED},
        {"&Print Data", &GLOBAL_VAR.DATA_OPTIONS_ENABLED},
        {"&Select...", &GLOBAL_VAR.DATA_OPTIONS_ENABLED},
        {"&Find/Replace (ctrl+f)", &GLOBAL_VAR.DATA_OPTIONS_ENABLED},
        {"&Undo (ctrl+z)", &e.UNDO_ENABLED},
        {"&Redo (ctrl+y)", &e.REDO_ENABLED},
        {"&Copy (ctrl+c)", &e.COPY_ENABLED},
        {"Cu&t (ctrl+x)", &e.COPY_ENABLED},
        {"Re&move", &e.COPY_ENABLED},
        {"&Paste (ctrl+v)", &e.PASTE_ENABLED},
        {"&Delete Content (Delete)", &e.INSERT_ENABLED},
        {"&Insert", &e.INSERT_ENABLED},
    };
    // Going from 0 to 1 and back to 0 checks that an item is enabled by its flag and also greyed
    // again, whatever state the window opened with.
    for (int value : {0, 1, 0}) {
        // Flags are shared: Copy, Cut and Remove all hang on COPY_ENABLED. So the whole table is
        // set before the first item is looked at.
        for (const Row& r : rows) {
            *r.flag = value;
            refresh(*r.flag);
        }
        for (const Row& r : rows) EXPECT_EQ(itemEnabled(w, r.label), value == 1) << r.label << " at " << value;
    }
    // Items without a flag are never greyed.
    for (const char* label : {"&New Data", "&Open Data (ctrl+o)", "&Close", "Decimal &Format", "&Type of Variable",
                              "&Main Window", "&Help for Torvik", "&About Torvik...", "Current &Column(s)"})
        EXPECT_TRUE(itemEnabled(w, label)) << label;
}

TEST_F(EditorTest, TheToolbarHasItsSeventeenButtonsInOrder)
{
    open();
    QWidget* w = editorWidget();
    ASSERT_NE(w, nullptr);
    QToolBar* bar = w->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> tips;
    for (QAction* a : bar->actions()) {
        tips.push_back(a->toolTip().toStdString());
        // The editor has just been opened without data, and still the buttons are enabled: unlike
        // the menu items, they are not greyed by the flags. A separator would fail the icon check,
        // as it carries none.
        EXPECT_TRUE(a->isEnabled()) << a->toolTip().toStdString();
        EXPECT_FALSE(a->icon().isNull());
    }
    // The comparison covers number, order and exact wording, including the blank at the end of
    // "Open a data file ".
    EXPECT_EQ(tips, (std::vector<std::string>{
                        "Open a blank worksheet", "Open a data file ", "Save into current file",
                        "Print the data currently in memory", "Undo most recent change", "Redo most recent Undo",
                        "Copy selected data to clipboard", "Move the selected data to clipboard",
                        "Paste clipboard data to current location", "Remove entire column(s)",
                        "Remove entire row(s)", "Insert a new column", "Insert a new row", "Find/Replace data",
                        "Decimal places shown", "Type of variable", "Open the help file"}));
}

TEST_F(EditorTest, TheWindowBindsTheGridKeysAndTheCommandKeys)
{
    open();
    QWidget* w = editorWidget();
    ASSERT_NE(w, nullptr);
    std::vector<std::string> bound;
    // The search goes down through all child widgets, so shortcuts that belong to a control inside
    // the window are filtered out by their parent.
    for (QShortcut* s : w->findChildren<QShortcut*>())
        if (s->parent() == w) bound.push_back(s->key().toString().toStdString());
    // The order in which shortcuts were created does not matter, so both lists are sorted.
    // Duplicates remain, and a key bound twice on the window fails the comparison.
    std::sort(bound.begin(), bound.end());
    std::vector<std::string> expected;
    // Return and Enter are separate keys, the latter on the numeric pad, and both are bound.
    // Delete is not in this list although the Edit menu names it in a label.
    for (const char* k : {"Esc", "Return", "Enter", "Tab", "Down", "Up", "Ctrl+Down", "Ctrl+Up", "Home",
                          "Ctrl+Left", "Ctrl+Home", "End", "Ctrl+Right", "Ctrl+End", "PgDown", "PgUp",
                          "Shift+Right", "Shift+Left", "Shift+Down", "Shift+Up", "Ctrl+F", "Ctrl+C", "Ctrl+X",
                          "Ctrl+V", "Ctrl+Z", "Ctrl+Y", "F1", "Ctrl+O", "Ctrl+S"})
        expected.push_back(QKeySequence(QString::fromLatin1(k)).toString().toStdString());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(bound, expected);
}

}  // namespace
