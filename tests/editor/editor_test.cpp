// The editor driven as a person drives it: keys, typing and clicks on the
// real window, checked against the dataset, the focus and the status line.
#include "editor/editor_fixture.h"

#include "editor/editor_select.h"
#include <QClipboard>
#include <QGuiApplication>
#include "support/scripted_user.h"
#include <QWidget>

#include <functional>

namespace {

TEST_F(EditorTest, AnEmptySheetHasItsFocusOnTheFirstNameCell)
{
    open();
    const EditorVar& e = EDITOR_VAR;
    EXPECT_EQ(windowCaption(e.EDITOR_HANDLE), "Data: Untitled");
    EXPECT_EQ(e.FOCUS_ON_NAMES, 1);
    EXPECT_EQ(e.FOCUS_VAR, 1);
    // 30 columns and 60 rows beyond the (empty) data.
    EXPECT_EQ(e.HSCROLL_RANGE, 30);
    EXPECT_EQ(e.VSCROLL_RANGE, 60);
    EXPECT_EQ(GLOBAL_VAR.DATA_OPTIONS_ENABLED, 0);
    EXPECT_EQ(e.COPY_ENABLED, 0);
    EXPECT_EQ(e.INSERT_ENABLED, 0);
    EXPECT_EQ(status(), "      A   Type = Numeric");
}

TEST_F(EditorTest, EnteringAValueBeyondTheDataAddsANamedVariableAndMovesRight)
{
    load({"Age", "Sex", "Score"}, "NCN", {{"34", "M", "2.5"}, {"51", "F", "."}});
    open();
    click(1, 4);  // case 1 of the fourth column, right of the last variable
    EXPECT_EQ(status(), "      D,1   Type = Numeric");
    type("5");
    EXPECT_TRUE(cellEditBox().visible());
    keys("Return");
    const Dataset& d = GLOBAL_VAR.DATA;
    EXPECT_EQ(d.N_VARS, 4);
    EXPECT_EQ(d.VAR_NAME[4].trimmed(), "Var00004");
    EXPECT_EQ(REALVM(1, 4), 5.0);
    EXPECT_EQ(REALVM(2, 4), MISSING_VALUE);  // the other case gets a missing value
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 1);
    EXPECT_EQ(EDITOR_VAR.FOCUS_VAR, 5);      // Enter moves across the row
    EXPECT_EQ(EDITOR_VAR.FOCUS_CASE, 1);
    EXPECT_FALSE(cellEditBox().visible());
    // One operation: the value, the new variable's name and its other cell.
    EXPECT_EQ(EDITOR_VAR.OP_COUNT, 1);
    EXPECT_EQ(EDITOR_VAR.UNDO_ENABLED, 1);
    EXPECT_EQ(status(), "      E,1   Type = Numeric");
}

TEST_F(EditorTest, AnEntryThatIsNotANumberIsRefusedAndStaysInTheBox)
{
    load({"Age"}, "N", {{"34"}});
    open();
    TestUser user;
    user.always("Torvik Error Message").press("OK");
    type("abc");
    keys("Return");
    EXPECT_EQ(user.numbers("error"), std::vector<int>{116});
    EXPECT_EQ(cellEditBox().text(), "abc");
    EXPECT_TRUE(cellEditBox().visible());
    EXPECT_EQ(EDITOR_VAR.FOCUS_CASE, 1);
    EXPECT_EQ(EDITOR_VAR.FOCUS_VAR, 1);
    EXPECT_EQ(REALVM(1, 1), 34.0);
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 0);
    EXPECT_EQ(EDITOR_VAR.OP_COUNT, 0);  // nothing journalled
    EXPECT_EQ(EDITOR_VAR.UNDO_ENABLED, 0);
    // Escape drops the typing; the cell keeps its value.
    keys("Esc");
    EXPECT_FALSE(cellEditBox().visible());
    EXPECT_EQ(cellEditBox().text(), "");
    EXPECT_EQ(REALVM(1, 1), 34.0);
}

TEST_F(EditorTest, TypingThreeCasesBelowTheDataAddsThemWithMissingValuesBetween)
{
    load({"Age", "Sex"}, "NC", {{"34", "M"}});
    open();
    click(4, 1);
    type("7");
    keys("Return");
    const Dataset& d = GLOBAL_VAR.DATA;
    EXPECT_EQ(d.N_CASES, 4);
    EXPECT_EQ(REALVM(4, 1), 7.0);
    for (int c = 2; c <= 3; ++c) {
        EXPECT_EQ(REALVM(c, 1), MISSING_VALUE) << c;
        EXPECT_TRUE(CHARVM(c, 2).isBlank()) << c;
    }
    EXPECT_TRUE(CHARVM(4, 2).isBlank());
}

TEST_F(EditorTest, NamesTypedOnTheNameRow)
{
    load({"Age"}, "N", {{"34"}, {"40"}});
    open();
    TestUser user;
    user.always("Warning Message").press("OK");
    user.always("Torvik Error Message").press("OK");
    click(0, 4);  // the name cell three columns right of the last variable
    EXPECT_EQ(EDITOR_VAR.FOCUS_ON_NAMES, 1);
    type("Weight");
    keys("Return");
    const Dataset& d = GLOBAL_VAR.DATA;
    EXPECT_EQ(d.N_VARS, 4);
    EXPECT_EQ(d.VAR_NAME[2].trimmed(), "Var00002");
    EXPECT_EQ(d.VAR_NAME[3].trimmed(), "Var00003");
    EXPECT_EQ(d.VAR_NAME[4].trimmed(), "Weight");
    EXPECT_EQ(REALVM(2, 4), MISSING_VALUE);
    EXPECT_EQ(EDITOR_VAR.FOCUS_VAR, 5);
    EXPECT_EQ(EDITOR_VAR.FOCUS_ON_NAMES, 1);

    // A name that another variable has is refused; a long one is cut with a
    // warning. (The grid has scrolled to show variable 5: Home goes back.)
    keys("Home");
    type("Weight");
    keys("Return");
    EXPECT_EQ(d.VAR_NAME[1].trimmed(), "Age");
    keys("Esc");
    type("Circumference");  // 13 characters
    keys("Return");
    EXPECT_EQ(d.VAR_NAME[1].trimmed(), "Circumferenc");
    EXPECT_EQ(user.numbers("error"), std::vector<int>{107});
    EXPECT_EQ(user.numbers("warning"), std::vector<int>{103});
}

TEST_F(EditorTest, TheNavigationKeysMoveTheFocusAsTheTableSays)
{
    std::vector<std::vector<std::string>> rows;
    for (int c = 1; c <= 100; ++c) rows.push_back({std::to_string(c), std::to_string(2 * c), "x"});
    load({"A1", "B2", "C3"}, "NNC", rows);
    open();
    const EditorVar& e = EDITOR_VAR;
    struct Step {
        const char* keys;
        int focusVar, focusCase, onNames;
    };
    const Step steps[] = {
        {"Up", 1, 0, 1},          // from case 1, nothing scrolled: the name row
        {"Up", 1, 0, 1},          // nothing at all on the name row
        {"Down", 1, 1, 0},
        {"Down", 1, 2, 0},
        {"Ctrl+Down", 1, 100, 0},
        {"Ctrl+Up", 1, 1, 0},
        {"End", 3, 1, 0},
        {"Home", 1, 1, 0},
        {"Ctrl+Right", 3, 1, 0},
        {"Ctrl+Left", 1, 1, 0},
        {"Ctrl+End", 3, 100, 0},
        {"Ctrl+Home", 1, 1, 0},
        {"Tab", 2, 1, 0},
        {"Return", 3, 1, 0},
    };
    for (const Step& s : steps) {
        keys(s.keys);
        EXPECT_EQ(e.FOCUS_VAR, s.focusVar) << s.keys;
        EXPECT_EQ(e.EDIT_ON_NAMES, s.onNames) << s.keys;
        if (s.onNames == 0) {
            EXPECT_EQ(e.FOCUS_CASE, s.focusCase) << s.keys;
        }
    }
    // The page keys move by a page of rows and keep the screen row.
    const int page = e.PAGE_ROWS;
    keys("PgDown");
    EXPECT_EQ(e.VSCROLL_POS, page);
    EXPECT_EQ(e.FOCUS_CASE, 1 + page);
    EXPECT_EQ(e.EDIT_ROW, 1);
    keys("PgUp");
    EXPECT_EQ(e.VSCROLL_POS, 0);
    EXPECT_EQ(e.FOCUS_CASE, 1);
    // Down from the name row goes to case 1 even when the grid is scrolled down.
    keys("Ctrl+Down");
    EXPECT_GT(e.VSCROLL_POS, 0);
    keys("Ctrl+Up");
    keys("Up");
    EXPECT_EQ(e.EDIT_ON_NAMES, 1);
    keys("Ctrl+Down");  // nothing on the name row
    EXPECT_EQ(e.EDIT_ON_NAMES, 1);
}

TEST_F(EditorTest, ArrowsInsideTheTypedTextMoveTheCaretAndCommitAtItsEnds)
{
    load({"Age", "Score"}, "NN", {{"34", "1"}});
    open();
    type("12");
    keys("Left");
    EXPECT_EQ(EDITOR_VAR.FOCUS_VAR, 1);  // the caret moved inside the text
    EXPECT_EQ(cellEditBox().caret(), 1);
    keys("Right");                       // back to the end of the text
    EXPECT_EQ(EDITOR_VAR.FOCUS_VAR, 1);
    keys("Right");                       // at the end: commits and moves right
    EXPECT_EQ(REALVM(1, 1), 12.0);
    EXPECT_EQ(EDITOR_VAR.FOCUS_VAR, 2);
    type("9");
    keys("Home");  // the caret is not at the start: Home is the editor's key and commits
    EXPECT_EQ(REALVM(1, 2), 9.0);
    EXPECT_EQ(EDITOR_VAR.FOCUS_VAR, 1);
}

TEST_F(EditorTest, TheFiftyFirstCharacterIsTakenBack)
{
    load({"Name"}, "C", {{"a"}});
    open();
    type(std::string(50, '7'));
    EXPECT_EQ(cellEditBox().text().size(), 50u);
    type("8");
    EXPECT_EQ(cellEditBox().text(), std::string(50, '7'));
}

// However a long text reaches the box, it holds at most 50 characters: a
// typed 51st is taken back, a pasted text is cut to its first 50 with
// warning 103, and the entry is what the box holds.
TEST_F(EditorTest, EveryWayIntoTheBoxKeepsTheFiftyCharacterLimit)
{
    const std::string fifty = "3." + std::string(48, '1');
    const std::string pasted = fifty + "99999";
    struct Case {
        const char* way;
        bool warned;
        std::function<bool()> enter;  // false when the way is not there
        double value;                 // what the 50 characters read as
        bool afterSeven = false;      // the box held "7" before
    };
    const Case cases[] = {
        {"typed", false,
         [&] {
             type(pasted);
             return true;
         },
         28.0 / 9.0},
        {"the context menu's Paste", true,
         [&] {
             QGuiApplication::clipboard()->setText(QString::fromStdString(pasted));
             const bool done = userContextMenu(EDITOR_VAR.EDITOR_HANDLE, "Paste");
             settle();
             return done;
         },
         28.0 / 9.0},
        {"Shift+Insert", true,
         [&] {
             QGuiApplication::clipboard()->setText(QString::fromStdString(pasted));
             keys("Shift+Insert");
             return true;
         },
         28.0 / 9.0},
        {"a paste after typed text", true,
         [&] {
             type("7");
             QGuiApplication::clipboard()->setText(QString::fromStdString(pasted));
             const bool done = userContextMenu(EDITOR_VAR.EDITOR_HANDLE, "Paste");
             settle();
             return done;
         },
         658.0 / 9.0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.way);
        TearDown();
        SetUp();
        load({"Big"}, "N", {{"1"}});
        open();
        click(1, 1);
        TestUser user;
        if (k.warned) user.expect("Warning Message").press("OK");
        ASSERT_TRUE(k.enter());
        const std::string held = cellEditBox().text();
        EXPECT_EQ(held.size(), 50u);
        EXPECT_EQ(held, k.afterSeven ? "7" + fifty.substr(0, 49) : fifty);
        EXPECT_EQ(user.numbers("warning"), k.warned ? std::vector<int>{103} : std::vector<int>{});
        keys("Return");
        EXPECT_EQ(REALVM(1, 1), k.value);
    }
}

TEST_F(EditorTest, TheStatusLineShowsTheFocusCell)
{
    load({"Age", "Sex"}, "NC", {{"0.1", "M"}, {".", " "}});
    open();
    EXPECT_EQ(status(), "      A,1 = 0.1   Type = Numeric");
    keys("Down");
    EXPECT_EQ(status(), "      A,2 = .   Type = Numeric");
    keys("Tab");
    EXPECT_EQ(status(), "      B,2 =    Type = Character");
    keys("Up");
    EXPECT_EQ(status(), "      B,1 = M   Type = Character");
    keys("Up");
    EXPECT_EQ(status(), "      B = Sex   Type = Character");
    keys("Tab");
    EXPECT_EQ(status(), "      C   Type = Numeric");
}

TEST_F(EditorTest, ClicksOnLettersRowNumbersAndTheCornerSelect)
{
    load({"Age", "Sex"}, "NC", {{"34", "M"}, {"51", "F"}, {"29", "F"}});
    open();
    const EditorVar& e = EDITOR_VAR;
    const int lw = e.LABEL_WIDTH, cw = e.CELL_WIDTH, rh = e.ROW_HEIGHT;
    // The letter of column B: the whole column is selected.
    userMouse(e.GRID_HANDLE, UserMouse::Click, lw + cw + cw / 2, rh / 2);
    settle();
    EXPECT_EQ(e.SELECTION_ON, 1);
    EXPECT_EQ(e.FOCUS_VAR, 2);
    EXPECT_EQ(e.FOCUS_CASE, 1);
    EXPECT_EQ(e.SEL_END_VAR, 2);
    EXPECT_EQ(e.SEL_END_CASE, 3);
    // The number of row 2: the whole row.
    userMouse(e.GRID_HANDLE, UserMouse::Click, lw / 2, 3 * rh + rh / 2);
    settle();
    EXPECT_EQ(e.FOCUS_VAR, 1);
    EXPECT_EQ(e.FOCUS_CASE, 2);
    EXPECT_EQ(e.SEL_END_VAR, 2);
    EXPECT_EQ(e.SEL_END_CASE, 2);
    // The corner: everything.
    userMouse(e.GRID_HANDLE, UserMouse::Click, lw / 2, rh / 2);
    settle();
    EXPECT_EQ(e.FOCUS_CASE, 1);
    EXPECT_EQ(e.SEL_END_VAR, 2);
    EXPECT_EQ(e.SEL_END_CASE, 3);
    EXPECT_EQ(e.COPY_ENABLED, 1);
    // A letter beyond the last variable does nothing.
    userMouse(e.GRID_HANDLE, UserMouse::Click, lw + 3 * cw + cw / 2, rh / 2);
    settle();
    EXPECT_EQ(e.SELECTION_ON, 1);
    EXPECT_EQ(e.FOCUS_VAR, 1);
    // A plain click on a cell removes the selection.
    click(3, 2);
    EXPECT_EQ(e.SELECTION_ON, 0);
    EXPECT_EQ(e.FOCUS_CASE, 3);
    // Shift-click extends from the focus; on the name row it is error 104.
    click(1, 1, true);
    EXPECT_EQ(e.SELECTION_ON, 1);
    EXPECT_EQ(e.SEL_END_VAR, 1);
    EXPECT_EQ(e.SEL_END_CASE, 1);
    TestUser user;
    user.always("Torvik Error Message").press("OK");
    click(0, 1, true);
    EXPECT_EQ(user.numbers("error"), std::vector<int>{104});
    EXPECT_EQ(e.SEL_END_CASE, 1);
}

TEST_F(EditorTest, TheCornerDoesNothingWithoutCases)
{
    load({"Age"}, "N", {});
    open();
    const EditorVar& e = EDITOR_VAR;
    userMouse(e.GRID_HANDLE, UserMouse::Click, e.LABEL_WIDTH / 2, e.ROW_HEIGHT / 2);
    settle();
    EXPECT_EQ(e.SELECTION_ON, 0);
}

TEST_F(EditorTest, ADragSelectsAndScrollsOneColumnAtATimeBeyondTheEdge)
{
    std::vector<std::string> names;
    std::string types;
    std::vector<std::string> row;
    for (int v = 1; v <= 40; ++v) {
        names.push_back("V" + std::to_string(v));
        types += 'N';
        row.push_back(std::to_string(v));
    }
    load(names, types, {row, row, row});
    open();
    const EditorVar& e = EDITOR_VAR;
    const auto [x1, y1] = cellMiddle(1, 1);
    const auto [x2, y2] = cellMiddle(2, 3);
    userMouse(e.GRID_HANDLE, UserMouse::Press, x1, y1);
    userMouse(e.GRID_HANDLE, UserMouse::Move, x2, y2);
    settle();
    EXPECT_EQ(e.SELECTION_ON, 1);
    EXPECT_EQ(e.SEL_END_VAR, 3);
    EXPECT_EQ(e.SEL_END_CASE, 2);
    // Beyond the last fully visible column: one column per step.
    const int beyond = e.LABEL_WIDTH + e.PAGE_COLUMNS * e.CELL_WIDTH + 2;
    userMouse(e.GRID_HANDLE, UserMouse::Move, beyond, y2);
    settle();
    EXPECT_EQ(e.HSCROLL_POS, 1);
    EXPECT_EQ(e.SEL_END_VAR, e.PAGE_COLUMNS + 1);
    ED_DRAGTICK();
    ED_DRAGTICK();
    EXPECT_EQ(e.HSCROLL_POS, 3);
    EXPECT_EQ(e.SEL_END_VAR, e.PAGE_COLUMNS + 3);
    EXPECT_EQ(e.FOCUS_VAR, 1);  // the focus stays where the drag began
    userMouse(e.GRID_HANDLE, UserMouse::Release, beyond, y2);
    settle();
    ED_DRAGTICK();  // released: no more scrolling
    EXPECT_EQ(e.HSCROLL_POS, 3);
}

TEST_F(EditorTest, ClosingWithTextPendingAsksAboutTheEntryThenAboutSaving)
{
    load({"Age"}, "N", {{"34"}});
    open();
    type("35");
    TestUser user;
    user.expect("Message").press("Yes");  // 104: enter it
    user.expect("Message").press("Cancel");  // 101: do not close
    ED_EXIT();
    settle();
    EXPECT_EQ(user.numbers("message"), (std::vector<int>{104, 101}));
    EXPECT_EQ(REALVM(1, 1), 35.0);
    EXPECT_EQ(EDITOR_VAR.EDITOR_OPEN, 1);
    EXPECT_TRUE(windowExists(EDITOR_VAR.EDITOR_HANDLE));

    user.expect("Message").press("No");  // 101: close without saving
    ED_EXIT();
    settle();
    EXPECT_EQ(EDITOR_VAR.EDITOR_OPEN, 0);
    EXPECT_GE(EDITOR_VAR.EDITOR_WIDTH, 552);  // the geometry is kept for the next opening
}

}  // namespace

namespace {

TEST_F(EditorTest, TheWindowIsPlacedByTheKeptGeometryAndTheScreen)
{
    GlobalVar& g = GLOBAL_VAR;
    EditorVar& e = EDITOR_VAR;
    struct Case {
        int screenWidth, screenHeight, x, y, width, height;
        int wantX, wantY, wantWidth, wantHeight;
    };
    // Work area 0,0 to the screen's size. Too small a window gets the least
    // size and a place worked out from the work area; a narrow or low screen
    // puts it at the work area's edge; one larger than the screen shrinks.
    const Case cases[] = {
        {1280, 1024, 100, 90, 700, 500, 100, 90, 700, 500},
        {1280, 1024, 100, 90, 300, 200, (1280 - 840) / 2 - 50, (1024 - 650) / 2 + 80, 552, 404},
        {800, 1024, 100, 90, 700, 500, 0, 90, 700, 500},
        {1280, 650, 100, 90, 700, 500, 100, 0, 700, 500},
        {1280, 1024, 100, 90, 1400, 500, 5, 5, 1270, 984},
    };
    for (const Case& c : cases) {
        g.SCREEN_WIDTH = g.WORK_WIDTH = g.WORK_RIGHT = c.screenWidth;
        g.SCREEN_HEIGHT = g.WORK_HEIGHT = g.WORK_BOTTOM = c.screenHeight;
        g.WORK_LEFT = g.WORK_TOP = 0;
        e.EDITOR_X = c.x;
        e.EDITOR_Y = c.y;
        e.EDITOR_WIDTH = c.width;
        e.EDITOR_HEIGHT = c.height;
        open();
        EXPECT_EQ(e.EDITOR_X, c.wantX) << c.screenWidth << "x" << c.screenHeight << " " << c.width;
        EXPECT_EQ(e.EDITOR_Y, c.wantY) << c.screenWidth << "x" << c.screenHeight << " " << c.width;
        EXPECT_EQ(e.EDITOR_WIDTH, c.wantWidth);
        EXPECT_EQ(e.EDITOR_HEIGHT, c.wantHeight);
        const Rect r = outerRect(e.EDITOR_HANDLE);
        EXPECT_EQ(r.right - r.left, c.wantWidth);
        closeEditor();
    }
}

TEST_F(EditorTest, AFirstVariableWithoutANameCountsAsNoVariables)
{
    load({"Age"}, "N", {{"34"}});
    GLOBAL_VAR.DATA.VAR_NAME[1].blank();
    open();
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 0);
    EXPECT_EQ(EDITOR_VAR.EDIT_ON_NAMES, 1);
    EXPECT_EQ(GLOBAL_VAR.DATA_OPTIONS_ENABLED, 0);
}

// Whatever the mouse or Shift+Tab did in the grid, the next key typed goes to
// the edit box: a right-click, a Ctrl+click, a click on a column letter or a
// row number beyond the data, none of which moves the focus cell.
TEST_F(EditorTest, TheKeyboardStaysWithTheEditBox)
{
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    auto at = [](int x, int y, bool control, UserButton button) {
        userMouse(EDITOR_VAR.GRID_HANDLE, UserMouse::Click, x, y, false, control, button);
        settle();
    };
    const Case cases[] = {
        {"a right-click on a cell",
         [&] {
             const auto [x, y] = cellMiddle(2, 2);
             at(x, y, false, UserButton::Right);
         }},
        {"a Ctrl+click on a cell",
         [&] {
             const auto [x, y] = cellMiddle(2, 2);
             at(x, y, true, UserButton::Left);
         }},
        {"a click on a column letter beyond the data",
         [&] { at(cellMiddle(1, 5).first, EDITOR_VAR.ROW_HEIGHT / 2, false, UserButton::Left); }},
        {"a click on a row number beyond the data",
         [&] { at(EDITOR_VAR.LABEL_WIDTH / 2, cellMiddle(6, 1).second, false, UserButton::Left); }},
        {"Shift+Tab", [] { keys("Shift+Tab"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        load({"A", "B"}, "NN", {{"1", "2"}, {"3", "4"}});
        open();
        click(1, 1);
        k.act();
        EXPECT_EQ(EDITOR_VAR.FOCUS_CASE, 1);
        EXPECT_EQ(EDITOR_VAR.FOCUS_VAR, 1);
        type("7");
        keys("Return");
        EXPECT_EQ(REALVM(1, 1), 7.0);
    }
}

}  // namespace
