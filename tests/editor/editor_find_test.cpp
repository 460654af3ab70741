// Find and replace driven through the real windows: ctrl+f in the grid, the
// Find/Replace window's fields, choices and buttons, the messages answered
// by the scripted user, checked against the dataset, the focus and Undo.
#include "editor/editor_fixture.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "editor/editor_commands.h"
#include "editor/editor_find.h"
#include "support/scripted_user.h"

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
    // Replace all, the user answering Yes to its question and OK to the count.
    static void replaceAll(TestUser& user)
    {
        user.expect("Message").press("Yes");
        user.expect("Message").press("OK");
        press("Replace all");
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
    // The window manager's own caption, with its close box.
    EXPECT_FALSE(w->windowFlags() & Qt::CustomizeWindowHint);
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
        {"Current row", false, false, false, "tag", name3, name3, 114},         // past the focus name, as for cells
        {"Current row", false, false, false, "score", name1, name1, 114},
        {"Current row", false, true, false, "score", name1, name1, 0},          // back to it in the wrapped pass
        {"Current row", false, true, false, "name", name1, {0, 2, 1}, 0},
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

// Values of 12 characters in more bytes are found whole: those that share
// their first 12 bytes (or more) are told apart, and a search text longer
// than the field's 25 bytes is not cut inside a character.
TEST_F(FindTest, ValuesBeyondAsciiAreFoundByAllTheirCharacters)
{
    const std::string tokyo4 = "\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac";
    const std::string a = tokyo4 + "A", b = tokyo4 + "B", nine = tokyo4 + "\xe6\x9d\xb1";
    EditorTest::load({"Site"}, "C", {{a}, {b}, {tokyo4}, {nine}});
    open();
    openFind();
    TestUser user;
    user.always("Message").press("OK");
    struct Case {
        std::string text;
        int from, to;
        bool wrap;
        int message;
    };
    const Case cases[] = {
        {b, 1, 2, false, 0},
        {tokyo4, 1, 3, false, 0},
        {nine, 1, 4, false, 0},   // 27 bytes
        {a, 2, 1, true, 0},
        {a, 1, 1, false, 111},    // no other cell holds it
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        user.clearRecords();
        choose("Current column", false, k.wrap);
        focusOn(k.from, 1);
        findText(k.text);
        press("Find Next");
        EXPECT_EQ(focus(), (Focus{k.to, 1, 0}));
        EXPECT_EQ(user.numbers("message"), k.message ? std::vector<int>{k.message} : std::vector<int>());
    }
}

TEST_F(FindTest, ReplaceChangesOnlyAMatchingFocusCellAndRefusesWhatTheCellCannotHold)
{
    load({"Score", "Name"}, "NC", {{"9", "abc"}, {"3", "x"}, {"9", "y"}});
    open();
    openFind();
    TestUser user;
    user.always("Message").press("OK");
    user.always("Torvik Error Message").press("OK");
    const Dataset& d = GLOBAL_VAR.DATA;
    choose("Current column", false, false);
    findText("9");
    replaceText("7");

    // The focus cell (3) does not match: nothing changes, nothing is journalled.
    focusOn(2, 1);
    press("Replace");
    EXPECT_EQ(REALVM(2, 1), 3.0);
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 0);
    EXPECT_EQ(EDITOR_VAR.UNDO_ENABLED, 0);
    // A matching focus cell is replaced without a search first.
    focusOn(1, 1);
    press("Replace");
    EXPECT_EQ(REALVM(1, 1), 7.0);
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 1);
    EXPECT_EQ(EDITOR_VAR.UNDO_ENABLED, 1);
    EXPECT_EQ(status(), "      A,1 = 7.0   Type = Numeric");
    // After Find Next the found cell is replaced.
    press("Find Next");
    EXPECT_EQ(focus(), (Focus{3, 1, 0}));
    press("Replace");
    EXPECT_EQ(REALVM(3, 1), 7.0);
    EXPECT_EQ(cellText(3, 1), "       7.000");
    EXPECT_TRUE(user.numbers("error").empty());

    // What Find Next found is not taken on trust once the focus has moved
    // to a cell that does not match.
    choose("Current column", false, true);
    findText("abc");
    replaceText("new");
    focusOn(2, 2);
    press("Find Next");
    ASSERT_EQ(focus(), (Focus{1, 2, 0}));  // in the wrapped pass
    focusOn(2, 2);
    press("Replace");
    EXPECT_EQ(CHARVM(2, 2).trimmed(), "x");
    // A character cell takes the first 12 characters that are not blanks.
    focusOn(1, 2);
    replaceText("\"New York City\"");
    press("Replace");
    EXPECT_EQ(CHARVM(1, 2).trimmed(), "NewYorkCity");
    // Both quotation marks in what a cell would keep: no saved file could
    // hold it, so it is error 160 and the cell stays.
    user.clearRecords();
    replaceText("it's \"x\"");
    press("Replace");
    EXPECT_EQ(user.numbers("error"), std::vector<int>{160});
    EXPECT_EQ(CHARVM(1, 2).trimmed(), "NewYorkCity");
    user.clearRecords();

    // A number refuses a text: error 118, the cell as it was.
    findText("7");
    replaceText("abc");
    focusOn(1, 1);
    press("Replace");
    EXPECT_EQ(user.numbers("error"), std::vector<int>{118});
    EXPECT_EQ(REALVM(1, 1), 7.0);
    // Blank and "." store a missing value in a number.
    user.clearRecords();
    replaceText(".");
    press("Replace");
    EXPECT_EQ(REALVM(1, 1), MISSING_VALUE);
    EXPECT_TRUE(user.numbers("error").empty());

    // Names: the checks of a typed name, then the name itself.
    struct NameCase {
        const char* replacement;
        int error;
    };
    const NameCase names[] = {
        {"Name", 107}, {"Var00001", 105}, {"9lives", 106}, {"two words", 106},
        {"Dose,mg", 161},
    };
    findText("score");
    focusOn(0, 1);
    for (const NameCase& n : names) {
        SCOPED_TRACE(n.replacement);
        user.clearRecords();
        replaceText(n.replacement);
        press("Replace");
        EXPECT_EQ(user.numbers("error"), std::vector<int>{n.error});
        EXPECT_EQ(d.VAR_NAME[1].trimmed(), "Score");
    }
    user.clearRecords();
    replaceText("Points");
    press("Replace");
    EXPECT_TRUE(user.numbers("error").empty());
    EXPECT_EQ(d.VAR_NAME[1].trimmed(), "Points");
    EXPECT_EQ(status(), "      A = Points   Type = Numeric");

    // Each Replace is one operation: Undo takes back the last, then the one before.
    ED_UNDO();
    settle();
    EXPECT_EQ(d.VAR_NAME[1].trimmed(), "Score");
    ED_UNDO();
    settle();
    EXPECT_EQ(REALVM(1, 1), 7.0);
    EXPECT_LT(EDITOR_VAR.FIND_WINDOW_OPEN, 0);
}

// The texts of messages 126 to 134 with their count, as they must read.
std::string countText(int number, int count)
{
    const std::string n = std::to_string(count);
    switch (number) {
    case 126: return n + " replacements were made while searching forward (down) in the\n"
                         "current column without wrapping the search.";
    case 127: return n + " replacements were made while searching backward (up) in the\n"
                         "current column without wrapping the search.";
    case 128: return n + " replacements were made while searching all data\n"
                         "in the current column (wrapped search).";
    case 129: return n + " replacements were made while searching forward in the\n"
                         "current row without wrapping the search.";
    case 130: return n + " replacements were made while searching backward in the\n"
                         "current row without wrapping the search.";
    case 131: return n + " replacements were made while searching all\n"
                         "data in the current row (wrapped search).";
    case 132: return n + " replacements were made while searching forward in all data after\n"
                         "the starting cell without wrapping the search.";
    case 133: return n + " replacements were made while searching backward in all data before\n"
                         "the starting cell without wrapping the search.";
    case 134: return n + " replacements were made while searching all of the\n"
                         "data in the editor in a wrapped search.";
    default: return {};
    }
}

const char* const QUESTION_107 =
    "When Replace All is used, a numeric variable entry will not be replaced with an\n"
    "alphabetic entry. But a replacement that is legitimate for EITHER a Numeric or\n"
    "Character value (e.g.replace 9 with 7) will occur regardless of type.  Continue?";

TEST_F(FindTest, ReplaceAllCountsItsReplacementsInEachScopeAndOneUndoTakesThemAllBack)
{
    // A      B
    // 9      9
    // 1      9
    // 9      1
    struct Case {
        const char* scope;
        bool backward, wrap;
        std::vector<std::pair<int, int>> replaced;  // (case, variable)
        int message;
    };
    const Case cases[] = {
        {"Current column", false, false, {{3, 1}}, 126},
        {"Current column", true, false, {}, 127},
        {"Current column", false, true, {{3, 1}, {1, 1}}, 128},
        {"Current row", false, false, {{1, 2}}, 129},
        {"Current row", true, false, {}, 130},
        {"Current row", true, true, {{1, 2}, {1, 1}}, 131},
        {"All data", false, false, {{3, 1}, {1, 2}, {2, 2}}, 132},
        {"All data", true, false, {}, 133},
        {"All data", true, true, {{2, 2}, {1, 2}, {3, 1}, {1, 1}}, 134},
    };
    load({"A", "B"}, "NN", {{"9", "9"}, {"1", "9"}, {"9", "1"}});
    open();
    openFind();
    findText("9");
    replaceText("7");
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.scope) + (k.backward ? ", backward" : ", forward") + (k.wrap ? ", wrap" : ""));
        choose(k.scope, k.backward, k.wrap);
        focusOn(1, 1);
        const int operations = EDITOR_VAR.OP_COUNT;
        TestUser step;
        replaceAll(step);
        ASSERT_EQ(step.numbers("message"), (std::vector<int>{107, k.message}));
        EXPECT_EQ(messageShown(step, 107), QUESTION_107);
        EXPECT_EQ(messageShown(step, k.message), countText(k.message, int(k.replaced.size())));
        EXPECT_EQ(EDITOR_VAR.REPLACE_ALL_MODE, 0);
        EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
        for (int c = 1; c <= 3; ++c)
            for (int v = 1; v <= 2; ++v) {
                const bool was9 = (c == 1) || (c == 3 && v == 1) || (c == 2 && v == 2);
                const bool replaced = std::count(k.replaced.begin(), k.replaced.end(), std::make_pair(c, v)) > 0;
                EXPECT_EQ(REALVM(c, v), replaced ? 7.0 : (was9 ? 9.0 : 1.0)) << c << "," << v;
            }
        if (k.replaced.empty()) {
            EXPECT_EQ(EDITOR_VAR.OP_COUNT, operations);  // nothing to undo
            continue;
        }
        // One operation, undone in one step and redone in one.
        ASSERT_EQ(EDITOR_VAR.OP_COUNT, operations + 1);
        keys("Ctrl+Z");
        for (const auto& [c, v] : k.replaced) EXPECT_EQ(REALVM(c, v), 9.0) << c << "," << v;
        keys("Ctrl+Y");
        for (const auto& [c, v] : k.replaced) EXPECT_EQ(REALVM(c, v), 7.0) << c << "," << v;
        keys("Ctrl+Z");
        EXPECT_EQ(EDITOR_VAR.OP_COUNT, operations);
    }
}

TEST_F(FindTest, ReplaceAllStopsSilentlyAtARefusalAtItsStartOrWhenNoIsAnswered)
{
    // Tag is character, Score numeric: a replacement by a text is taken by
    // Tag and refused by Score.
    load({"Tag", "Score"}, "CN", {{"9", "9"}, {"9", "9"}});
    open();
    openFind();
    findText("9");
    replaceText("x");
    const Dataset& d = GLOBAL_VAR.DATA;
    {
        // No: nothing at all.
        TestUser user;
        user.expect("Message").press("No");
        press("Replace all");
        EXPECT_EQ(user.numbers("message"), std::vector<int>{107});
        EXPECT_EQ(CHARVM(2, 1).trimmed(), "9");
        EXPECT_EQ(EDITOR_VAR.UNDO_ENABLED, 0);
    }
    {
        // All data from case 1 of Tag: case 2 of Tag is replaced, case 1 of
        // Score refuses, and no error is shown.
        choose("All data", false, false);
        focusOn(1, 1);
        TestUser user;
        replaceAll(user);
        EXPECT_EQ(user.numbers("message"), (std::vector<int>{107, 132}));
        EXPECT_EQ(messageShown(user, 132), countText(132, 1));
        EXPECT_TRUE(user.numbers("error").empty());
        EXPECT_EQ(CHARVM(1, 1).trimmed(), "9");
        EXPECT_EQ(CHARVM(2, 1).trimmed(), "x");
        EXPECT_EQ(REALVM(1, 2), 9.0);
        EXPECT_EQ(REALVM(2, 2), 9.0);
        EXPECT_EQ(focus(), (Focus{1, 2, 0}));  // on the refusing cell
    }
    {
        // The first match refuses: 0 replacements, nothing journalled.
        const int operations = EDITOR_VAR.OP_COUNT;
        choose("Current column", false, true);
        focusOn(1, 2);
        TestUser user;
        replaceAll(user);
        EXPECT_EQ(messageShown(user, 128), countText(128, 0));
        EXPECT_EQ(EDITOR_VAR.OP_COUNT, operations);
        EXPECT_EQ(REALVM(1, 2), 9.0);
    }
    {
        // A replacement equal to the search item: each 9 once, then the
        // search is back at its first match.
        replaceText("9.000");
        choose("All data", false, true);
        focusOn(1, 2);
        TestUser user;
        replaceAll(user);
        // Score's 9s stay numbers equal to 9; Tag's "9" is now "9.000".
        EXPECT_EQ(messageShown(user, 134), countText(134, 3));
        EXPECT_EQ(CHARVM(1, 1).trimmed(), "9.000");
        EXPECT_EQ(CHARVM(2, 1).trimmed(), "x");
        EXPECT_EQ(d.VAR_NAME[1].trimmed(), "Tag");
    }
}

TEST_F(FindTest, AWrappedReplaceAllEndsWhenItsFirstReplacedCellNoLongerMatches)
{
    // The first match, a text "9", becomes "9.0", which no longer matches
    // "9"; the numbers 9 become 9.0 and still match. The run ends when it
    // meets the first of those again: 4 replacements, not a run round the
    // numbers without end.
    load({"Tag", "Score"}, "CN", {{"9", "9"}, {"9", "9"}});
    open();
    openFind();
    findText("9");
    replaceText("9.0");
    choose("All data", false, true);
    focusOn(0, 1);
    TestUser user;
    replaceAll(user);
    EXPECT_EQ(messageShown(user, 134), countText(134, 4));
    EXPECT_EQ(CHARVM(1, 1).trimmed(), "9.0");
    EXPECT_EQ(CHARVM(2, 1).trimmed(), "9.0");
    ED_UNDO();
    settle();
    EXPECT_EQ(CHARVM(1, 1).trimmed(), "9");
    EXPECT_EQ(CHARVM(2, 1).trimmed(), "9");
}

TEST_F(FindTest, TheWindowsCtrlZAndCtrlYUndoAndRedoInTheEditorAndItsFieldsKeepHistories)
{
    load({"Score"}, "N", {{"9"}, {"9"}, {"1"}});
    open();
    openFind();
    TestUser user;
    user.always("Message").press("OK");
    choose("Current column", false, false);
    findText("9");
    replaceText("7");
    press("Find Next");
    press("Replace");
    ASSERT_EQ(REALVM(2, 1), 7.0);
    // The keys typed in the window's field.
    ASSERT_TRUE(userTypeField(find(), 1, "9"));
    userKeys("Ctrl+Z", find());
    settle();
    EXPECT_EQ(REALVM(2, 1), 9.0);
    EXPECT_EQ(LiveWindow(findWidget()).fieldText(1), "9");  // not the field's own undo
    EXPECT_EQ(EDITOR_VAR.REDO_ENABLED, 1);
    userKeys("Ctrl+Y", find());
    settle();
    EXPECT_EQ(REALVM(2, 1), 7.0);

    // Histories: most recent first, an older copy moved up, at most ten.
    for (const char* t : {"1", "2", "1", "3", "4", "5", "6", "7", "8", "9", "10", "11"}) {
        findText(t);
        press("Find Next");
    }
    EXPECT_EQ(EDITOR_VAR.FIND_LIST,
              (std::vector<std::string>{"11", "10", "9", "8", "7", "6", "5", "4", "3", "1"}));
    auto* combo = findWidget()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 10);
    EXPECT_EQ(combo->itemText(0), "11");
    EXPECT_EQ(combo->itemText(9), "1");
    EXPECT_EQ(EDITOR_VAR.REPLACE_LIST, std::vector<std::string>{"7"});
}

TEST_F(FindTest, APendingEntryIsOfferedForEntryFirstAndAMatchFarDownIsScrolledIntoView)
{
    std::vector<std::vector<std::string>> rows(120, std::vector<std::string>{"1"});
    rows[99][0] = "42";
    load({"Score"}, "N", rows);
    open();
    openFind();
    findText("42");
    // Typing in the grid, then Find Next: message 104 asks, Yes enters it.
    focusOn(1, 1);
    type("5");
    TestUser user;
    user.expect("Message").press("Yes");
    press("Find Next");
    EXPECT_EQ(user.numbers("message"), std::vector<int>{104});
    EXPECT_EQ(REALVM(1, 1), 5.0);
    const EditorVar& e = EDITOR_VAR;
    EXPECT_EQ(focus(), (Focus{100, 1, 0}));
    EXPECT_GT(e.VSCROLL_POS, 0);
    EXPECT_GE(e.EDIT_ROW, 1);
    EXPECT_LE(e.EDIT_ROW, e.PAGE_ROWS);
    EXPECT_EQ(e.EDIT_ROW + e.VSCROLL_POS, 100);
}

TEST_F(FindTest, ScreenshotOfTheWindowOverTheGrid)
{
    load({"Age", "Sex", "Score", "Group"}, "NCNC",
         {{"34", "M", "2.5", "A"}, {"51", "F", "9", "B"}, {"47", "F", "2.5", "A"}, {"62", "M", ".", "B"},
          {"29", "F", "9", "A"}, {"55", "M", "2.50", "B"}});
    // Wide enough to reach under the Find/Replace window at the top right.
    EDITOR_VAR.EDITOR_WIDTH = 1100;
    EDITOR_VAR.EDITOR_HEIGHT = 500;
    open();
    openFind();
    choose("All data", false, true);
    findText("2.50");
    replaceText("2.75");
    focusOn(1, 1);
    press("Find Next");
    ASSERT_EQ(focus(), (Focus{1, 3, 0}));
    settle();
    // The part of the screen that holds both windows, the tool window over the editor.
    const Rect editor = outerRect(EDITOR_VAR.EDITOR_HANDLE), tool = outerRect(find());
    EXPECT_LT(tool.left, editor.right);  // over the grid, not beside it
    const int left = std::min(editor.left, tool.left), top = std::min(editor.top, tool.top);
    const int right = std::max(editor.right, tool.right), bottom = std::max(editor.bottom, tool.bottom);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen->grabWindow(0, left, top, right - left, bottom - top);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(screenshotPath("editor-find-replace.png")), "PNG"));
}

TEST_F(FindTest, ReplaceAllOverFullColumnsEndsOnTheLastMatchShownAndIsOneOperation)
{
    std::vector<std::vector<std::string>> rows(10000, std::vector<std::string>{"9", "9"});
    rows[5000][1] = "8";
    load({"A", "B"}, "NN", rows);
    open();
    openFind();
    findText("9");
    replaceText("7");
    choose("All data", false, false);
    // A selection goes with the first move of the focus.
    click(2, 1);
    click(4, 2, true);
    ASSERT_EQ(EDITOR_VAR.SELECTION_ON, 1);
    TestUser user;
    replaceAll(user);
    // Every 9 after the focus (case 2 of A) without wrapping: all 20000 but
    // cases 1 and 2 of A and the 8.
    EXPECT_EQ(messageShown(user, 132), countText(132, 19997));
    const EditorVar& e = EDITOR_VAR;
    EXPECT_EQ(e.SELECTION_ON, 0);
    EXPECT_EQ(REALVM(1, 1), 9.0);
    EXPECT_EQ(REALVM(2, 1), 9.0);
    EXPECT_EQ(REALVM(3, 1), 7.0);
    EXPECT_EQ(REALVM(5001, 2), 8.0);
    EXPECT_EQ(REALVM(10000, 2), 7.0);
    // The focus on the last replacement, scrolled into view.
    EXPECT_EQ(focus(), (Focus{10000, 2, 0}));
    EXPECT_GE(e.EDIT_ROW, 1);
    EXPECT_LE(e.EDIT_ROW, e.PAGE_ROWS);
    EXPECT_EQ(e.EDIT_ROW + e.VSCROLL_POS, 10000);
    EXPECT_EQ(status(), "      B,10000 = 7.0   Type = Numeric");
    keys("Ctrl+Z");
    EXPECT_EQ(REALVM(10000, 2), 9.0);
    EXPECT_EQ(REALVM(3, 1), 9.0);
    EXPECT_EQ(e.OP_COUNT, 0);
}

}  // namespace
