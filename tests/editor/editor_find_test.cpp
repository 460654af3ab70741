// Find and replace driven through the real windows: ctrl+f in the grid, the
// Find/Replace window's fields, choices and buttons, the messages answered
// by the scripted user, checked against the dataset, the focus and Undo.
#include "editor/editor_fixture.h"

#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "editor/editor_commands.h"
#include "editor/editor_find.h"

namespace {

const char* const FIND_CAPTION = " Find / Replace";

class FindTest : public EditorTest {
public:
    // The window ctrl+f opens in the grid.
    static WindowHandle openFind()
    {
        keys("Ctrl+F");
        return EDITOR_VAR.FIND_WINDOW_HANDLE;
    }
    static QWidget* findWidget()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == FIND_CAPTION) return w;
        return nullptr;
    }
    static WindowHandle find() { return EDITOR_VAR.FIND_WINDOW_HANDLE; }
    static void press(const std::string& label)
    {
        ASSERT_TRUE(userPress(find(), label)) << label;
        settle();
    }
    static void findText(const std::string& text)
    {
        ASSERT_TRUE(userTypeField(find(), 1, text));
        settle();
    }
    static void replaceText(const std::string& text)
    {
        ASSERT_TRUE(userTypeField(find(), 2, text));
        settle();
    }
    // A check box of the window set as wanted, by a click when it is not.
    static void setCheck(const std::string& label, const int& var, bool on)
    {
        if ((var != 0) != on) press(label);
    }
    // The choices of the window, by clicks on its radio buttons and check boxes.
    static void choose(const std::string& scope, bool backward, bool wrap, bool matchCase = false)
    {
        press(scope);
        press(backward ? "Backward" : "Forward");
        setCheck("Wrap Search", EDITOR_VAR.WRAP_SEARCH, wrap);
        setCheck("Match Case", EDITOR_VAR.MATCH_CASE, matchCase);
    }
    // The focus moved by a click on a cell (row 0: its name), the grid unscrolled.
    static void focusOn(int c, int v) { click(c, v); }

    struct Focus {
        int c, v, onNames;
    };
    static Focus focus()
    {
        const EditorVar& e = EDITOR_VAR;
        return {e.EDIT_ON_NAMES != 0 ? 0 : e.FOCUS_CASE, e.FOCUS_VAR, e.EDIT_ON_NAMES};
    }
};

bool operator==(const FindTest::Focus& a, const FindTest::Focus& b)
{
    return a.c == b.c && a.v == b.v && a.onNames == b.onNames;
}
std::ostream& operator<<(std::ostream& os, const FindTest::Focus& f)
{
    return os << (f.onNames ? "name of variable " : "case " + std::to_string(f.c) + ", variable ") << f.v;
}

// Score is numeric, Name and Tag are character variables.
void loadFindData()
{
    EditorTest::load({"Score", "Name", "Tag"}, "NCC",
                     {{"2.5", "abc", "ABC"},
                      {"2.0000001", "ABC", "y"},
                      {"2.5", "abcd", "2.50"},
                      {".", "", "abcdefghijkl"},
                      {"9", "Abc", "Score"}});
}

TEST_F(FindTest, TheWindowOpensWithItsControlsAndKeepsItsChoicesAndHistoriesWhenReopened)
{
    // Without variables the command does nothing.
    open();
    keys("Ctrl+F");
    EXPECT_EQ(EDITOR_VAR.FIND_WINDOW_OPEN, 0);
    EXPECT_EQ(findWidget(), nullptr);
    closeEditor();

    loadFindData();
    open();
    openFind();
    QWidget* w = findWidget();
    ASSERT_NE(w, nullptr);
    EXPECT_LT(EDITOR_VAR.FIND_WINDOW_OPEN, 0);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ((w->windowFlags() & Qt::WindowType_Mask), Qt::Tool);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    const GlobalVar& g = GLOBAL_VAR;
    EXPECT_EQ(windowPosition(find()), std::make_pair(g.WORK_WIDTH - 402, g.WORK_TOP + 2));

    LiveWindow live(w);
    EXPECT_EQ(live.texts(), (std::vector<std::string>{"Find item:    ", "Replace with (optional):  "}));
    EXPECT_EQ(live.buttons(), (std::vector<std::string>{"Find Next", "Replace", "Replace all", "Close"}));
    EXPECT_EQ(live.radios(),
              (std::vector<std::string>{"Current column", "Current row", "All data", "Forward", "Backward"}));
    struct Colour {
        const char* button;
        int r, g, b;
    };
    for (const Colour& c : {Colour{"Find Next", 0, 255, 0}, Colour{"Replace", 255, 255, 0},
                            Colour{"Replace all", 255, 255, 0}, Colour{"Close", 255, 0, 0}}) {
        int r = 0, gr = 0, b = 0;
        ASSERT_TRUE(live.buttonColour(c.button, r, gr, b));
        EXPECT_EQ(std::make_tuple(r, gr, b), std::make_tuple(c.r, c.g, c.b)) << c.button;
    }
    // At first: the current column, forward, wrapped, case ignored.
    EXPECT_TRUE(live.isChecked("Current column"));
    EXPECT_TRUE(live.isChecked("Forward"));
    EXPECT_TRUE(live.isChecked("Wrap Search"));
    EXPECT_FALSE(live.isChecked("Match Case"));
    EXPECT_EQ(live.fieldText(1), "");

    choose("All data", true, false, true);
    findText("  2.50");
    replaceText("7");
    {
        TestUser user;
        user.always("Message").press("OK");
        press("Find Next");
        press("Replace");
    }
    press("Close");
    EXPECT_EQ(EDITOR_VAR.FIND_WINDOW_OPEN, 0);
    EXPECT_EQ(findWidget(), nullptr);

    openFind();
    w = findWidget();
    ASSERT_NE(w, nullptr);
    LiveWindow again(w);
    EXPECT_TRUE(again.isChecked("All data"));
    EXPECT_TRUE(again.isChecked("Backward"));
    EXPECT_FALSE(again.isChecked("Wrap Search"));
    EXPECT_TRUE(again.isChecked("Match Case"));
    // The field keeps its text left-adjusted, as Find Next left it.
    EXPECT_EQ(again.fieldText(1), "2.50");
    EXPECT_EQ(again.fieldText(2), "7");
    EXPECT_EQ(EDITOR_VAR.FIND_LIST, std::vector<std::string>{"2.50"});
    EXPECT_EQ(EDITOR_VAR.REPLACE_LIST, std::vector<std::string>{"7"});

    // Closing the editor closes the window.
    closeEditor();
    EXPECT_EQ(EDITOR_VAR.FIND_WINDOW_OPEN, 0);
    EXPECT_EQ(findWidget(), nullptr);
}

// The text of the message with that number the user was shown ("" for none).
std::string messageShown(const ScriptedUser& user, int number)
{
    for (const ShownRecord& r : user.shown())
        if (r.kind == "message" && r.number == number) return r.text;
    return {};
}

// The texts of messages 111 to 119, as they must read.
const char* notFoundText(int number)
{
    switch (number) {
    case 111: return "The search item was not found while searching forward (down)\n"
                     "in the current column without wrapping the search.";
    case 112: return "The search item was not found while searching backward (up)\n"
                     "in the current column without wrapping the search.";
    case 113: return "The search item was not found while searching all\n"
                     "data in the current column (wrapped search).";
    case 114: return "The search item was not found while searching forward\n"
                     "in the current row without wrapping the search.";
    case 115: return "The search item was not found while searching backward\n"
                     "in the current row without wrapping the search.";
    case 116: return "The search item was not found while searching all\n"
                     "data in the current row (wrapped search).";
    case 117: return "The search item was not found while searching forward in all\n"
                     "data after the starting cell without wrapping the search.";
    case 118: return "The search item was not found while searching backward in all\n"
                     "data before the starting cell without wrapping the search.";
    case 119: return "The search item was not found while searching all\n"
                     "of the data in the editor in a wrapped search.";
    default: return "";
    }
}

TEST_F(FindTest, FindNextMovesToTheNextWholeValueMatchInItsScopeAndDirection)
{
    // Score    Name   Tag
    // 2.5      abc    ABC
    // 2.0000001 ABC   y
    // 2.5      abcd   2.50
    // .        (blank) abcdefghijkl
    // 9        Abc    Score
    struct Case {
        const char* scope;
        bool backward, wrap, matchCase;
        const char* text;
        Focus from;
        Focus to;        // where the focus ends
        int message;     // the "not found" message, 0 when something was found
    };
    const Focus name1{0, 1, 1}, name3{0, 3, 1};
    const Case cases[] = {
        // The current column.
        {"Current column", false, false, false, "2.50", {1, 1, 0}, {3, 1, 0}, 0},
        {"Current column", false, false, false, "2.50", {3, 1, 0}, {3, 1, 0}, 111},
        {"Current column", false, true, false, "2.50", {3, 1, 0}, {1, 1, 0}, 0},
        {"Current column", true, false, false, "2.5", {3, 1, 0}, {1, 1, 0}, 0},
        {"Current column", true, false, false, "2.5", {1, 1, 0}, {1, 1, 0}, 112},
        {"Current column", true, true, false, "2.5", {1, 1, 0}, {3, 1, 0}, 0},
        {"Current column", false, true, false, "score", {2, 1, 0}, name1, 0},  // the name, in the wrapped pass
        {"Current column", true, false, false, "score", {3, 1, 0}, name1, 0},  // the name ends a backward pass
        {"Current column", false, false, false, "2.5", name1, {1, 1, 0}, 0},   // from the name: case 1 first
        {"Current column", false, true, false, "2", {1, 1, 0}, {1, 1, 0}, 113},   // 2 is not 2.0000001
        {"Current column", false, false, false, ".", {1, 1, 0}, {4, 1, 0}, 0},    // "." finds a missing value
        {"Current column", false, false, false, "", {1, 1, 0}, {1, 1, 0}, 111},   // blank finds no number
        {"Current column", true, false, false, "9", {7, 1, 0}, {5, 1, 0}, 0},     // from below the data
        {"Current column", false, false, false, "abc", {1, 2, 0}, {2, 2, 0}, 0},  // case ignored
        {"Current column", false, false, false, "abc", {2, 2, 0}, {5, 2, 0}, 0},  // abcd is not abc
        {"Current column", false, false, true, "abc", {1, 2, 0}, {1, 2, 0}, 111},
        {"Current column", false, true, true, "abc", {2, 2, 0}, {1, 2, 0}, 0},
        {"Current column", false, false, true, "'Abc'", {1, 2, 0}, {5, 2, 0}, 0},  // the quotes go
        {"Current column", false, false, false, "", {1, 2, 0}, {4, 2, 0}, 0},      // blank finds a blank value
        {"Current column", false, false, false, "abcdefghijkl", {1, 3, 0}, {4, 3, 0}, 0},
        {"Current column", false, false, false, "abcdefghijklm", {1, 3, 0}, {1, 3, 0}, 111},
        // The current row (case 1: 2.5, abc, ABC; case 3: 2.5, abcd, 2.50).
        {"Current row", false, false, false, "abc", {1, 1, 0}, {1, 2, 0}, 0},
        {"Current row", false, false, false, "abc", {1, 3, 0}, {1, 3, 0}, 114},
        {"Current row", false, true, false, "abc", {1, 3, 0}, {1, 2, 0}, 0},
        {"Current row", true, false, false, "abc", {1, 3, 0}, {1, 2, 0}, 0},
        {"Current row", true, false, false, "abc", {1, 2, 0}, {1, 2, 0}, 115},
        {"Current row", true, true, false, "abc", {1, 2, 0}, {1, 3, 0}, 0},
        {"Current row", false, true, false, "zzz", {1, 1, 0}, {1, 1, 0}, 116},
        {"Current row", false, false, false, "2.50", {3, 1, 0}, {3, 3, 0}, 0},  // text, not a number, in Tag
        {"Current row", false, false, false, "tag", name1, name3, 0},           // the row of names
        // All data, column by column, each from its name down.
        {"All data", false, false, false, "score", {1, 1, 0}, {5, 3, 0}, 0},
        {"All data", false, true, false, "score", {5, 3, 0}, name1, 0},
        {"All data", false, false, false, "score", {5, 3, 0}, {5, 3, 0}, 117},
        {"All data", true, false, false, "score", {1, 1, 0}, name1, 0},
        {"All data", true, false, false, "score", name1, name1, 118},
        {"All data", true, true, false, "score", name1, {5, 3, 0}, 0},
        {"All data", false, true, false, "nothing", {2, 2, 0}, {2, 2, 0}, 119},
        {"All data", false, false, false, "abc", {5, 2, 0}, {1, 3, 0}, 0},  // past the name Tag
        {"All data", false, false, false, "abc", {7, 1, 0}, {1, 2, 0}, 0},  // from below the data
        {"All data", true, false, false, "9", {7, 1, 0}, {5, 1, 0}, 0},
    };
    loadFindData();
    open();
    openFind();
    ASSERT_NE(findWidget(), nullptr);
    TestUser user;
    user.always("Message").press("OK");
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.scope) + (k.backward ? ", backward" : ", forward") + (k.wrap ? ", wrap" : "") +
                     (k.matchCase ? ", match case" : "") + ": \"" + k.text + "\"");
        user.clearRecords();
        choose(k.scope, k.backward, k.wrap, k.matchCase);
        focusOn(k.from.onNames ? 0 : k.from.c, k.from.v);
        ASSERT_EQ(focus(), k.from);
        findText(k.text);
        press("Find Next");
        EXPECT_EQ(focus(), k.to);
        EXPECT_EQ(EDITOR_VAR.FOUND, k.message == 0 ? 1 : 0);
        if (k.message == 0) {
            EXPECT_TRUE(user.numbers("message").empty());
        } else {
            ASSERT_EQ(user.numbers("message"), std::vector<int>{k.message});
            EXPECT_EQ(messageShown(user, k.message), notFoundText(k.message));
        }
    }
}

}  // namespace
