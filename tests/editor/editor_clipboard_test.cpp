// Selection, the editor's clipboard, Delete Content, and the insertion and
// removal of rows and columns, driven as a person drives them: clicks,
// Shift-clicks, Shift and the arrows, the commands of the Edit menu.
#include "editor/editor_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <unistd.h>

#include <cstdlib>

#include "editor/editor_clipboard.h"
#include "editor/editor_commands.h"
#include "editor/editor_select.h"
#include "editor/journal.h"

namespace {

// Variable numbers start at 1, so the loop runs to N_VARS inclusive. The names come back trimmed,
// and positions after N_VARS are left out, which is why tests of freed positions read VAR_NAME
// directly.
std::vector<std::string> namesOf()
{
    std::vector<std::string> names;
    for (int v = 1; v <= GLOBAL_VAR.DATA.N_VARS; ++v) names.push_back(GLOBAL_VAR.DATA.VAR_NAME[v].trimmed());
    return names;
}

// One letter per variable in column order, so a numeric, a character and a numeric column give
// "NCN".
std::string typesOf()
{
    std::string types;
    for (int v = 1; v <= GLOBAL_VAR.DATA.N_VARS; ++v) types.push_back(GLOBAL_VAR.DATA.VAR_TYPE[v]);
    return types;
}

// Every cell's display text without blanks, row by row, "|" between cells.
std::string cellsOf()
{
    const Dataset& d = GLOBAL_VAR.DATA;
    std::string all;
    for (int c = 1; c <= d.N_CASES; ++c) {
        for (int v = 1; v <= d.N_VARS; ++v) {
            // GETVIRTUAL gives the text as the grid shows it, rounded to the column's decimals.
            // Tests that care about the stored number compare REALVM instead.
            Name12 t(GETVIRTUAL(c, v));
            t.leftAdjust();
            // The last cell of a row gets no bar, and an empty character cell adds nothing between
            // its bars: a case of 34, an empty cell and a missing number reads "34.000||./".
            all += t.trimmed() + (v < d.N_VARS ? "|" : "");
        }
        all += "/";
    }
    return all;
}

std::string desktopText() { return QGuiApplication::clipboard()->text().toStdString(); }

// Compares the raw bytes of a cell with UNSET_CELL. It goes past N_CASES and N_VARS on purpose, to
// look at positions that a removal has given up; c and v start at 1 and must lie within the
// capacities.
bool isUnset(int c, int v)
{
    const Dataset& d = GLOBAL_VAR.DATA;
    // Cells lie case after case with a stride of MAX_VARS, not N_VARS. With 20 variables of
    // capacity, case 2 of variable 3 is cell 1 * 20 + 2 = 22. The cast makes the product a size_t.
    const unsigned char* cell = d.CELL_STORE + ((c - 1) * std::size_t(d.MAX_VARS) + (v - 1)) * CELL_BYTES;
    return std::memcmp(cell, d.UNSET_CELL, CELL_BYTES) == 0;
}

// Each value tells where it came from: case 2 of variable 3 holds 23, case 10 of variable 2 holds
// 102. The values are distinct as long as there are fewer than ten variables.
std::vector<std::vector<std::string>> numberedRows(int cases, int vars)
{
    std::vector<std::vector<std::string>> rows(cases);
    for (int c = 1; c <= cases; ++c)
        for (int v = 1; v <= vars; ++v) rows[c - 1].push_back(std::to_string(10 * c + v));
    return rows;
}

// The focus settled on case c (0: the name row) of variable v, as a click
// there does after scrolling it into view.
void goTo(int c, int v)
{
    EditorVar& e = EDITOR_VAR;
    e.FOCUS_ON_NAMES = c == 0 ? 1 : 0;
    // FOCUS_COL and FOCUS_ROW count from the scrolled edge of the grid: variable 20 with
    // HSCROLL_POS at 5 is column 15. The name row has no case, so FOCUS_ROW keeps its value there.
    e.FOCUS_COL = v - e.HSCROLL_POS;
    if (c > 0) e.FOCUS_ROW = c - e.VSCROLL_POS;
    SETFOCUSBOX();
}

// The editor over the smallest cell block.
class SmallEditorTest : public EditorTest {
public:
    void SetUp() override
    {
        // The allocator has to be in place before the base class sets up, or the store would not
        // have the small size. The two assertions are fatal, so no test body runs with capacities
        // other than 60 cases and 20 variables.
        setCellAllocator(smallBlockOnly);
        EditorTest::SetUp();
        ASSERT_EQ(GLOBAL_VAR.DATA.MAX_CASES, 60);
        ASSERT_EQ(GLOBAL_VAR.DATA.MAX_VARS, 20);
    }
    void TearDown() override
    {
        EditorTest::TearDown();
        // The hook is cleared after the base class has finished, so that later tests are not held
        // to the small block.
        setCellAllocator(nullptr);
    }
};

// ------------------------------------------------------------ selection

TEST_F(EditorTest, ShiftAndTheArrowsGrowTheBlockAndScrollItsCornerIntoView)
{
    std::vector<std::vector<std::string>> rows;
    for (int c = 1; c <= 100; ++c) rows.push_back(std::vector<std::string>(30, std::to_string(c)));
    load(std::vector<std::string>(30, "x"), std::string(30, 'N'), rows);
    // The load gave all thirty variables the name "x"; here each gets a name of its own, V1 to
    // V30.
    for (int v = 1; v <= 30; ++v) GLOBAL_VAR.DATA.VAR_NAME[v] = ("V" + std::to_string(v)).c_str();
    open();
    EditorVar& e = EDITOR_VAR;
    click(1, 1);
    keys("Shift+Up");    // case 1: nothing to grow into
    keys("Shift+Left");  // variable 1 likewise
    EXPECT_EQ(e.SELECTION_ON, 0);

    keys("Shift+Down");
    keys("Shift+Right");
    EXPECT_EQ(e.SELECTION_ON, 1);
    EXPECT_EQ(e.SEL_END_CASE, 2);
    EXPECT_EQ(e.SEL_END_VAR, 2);
    EXPECT_EQ(e.COPY_ENABLED, 1);
    // A selected cell is cyan, the focus cell stays white.
    const auto [x, y] = cellMiddle(2, 2);
    // The sample lies 4 pixels inside the right edge of the cell, level with its middle, so it
    // reads the cell's background rather than its border.
    EXPECT_EQ(gridRegion().pixel(x + e.CELL_WIDTH / 2 - 4, y), GLOBAL_CON.CYAN);
    const auto [fx, fy] = cellMiddle(1, 1);
    EXPECT_EQ(gridRegion().pixel(fx + e.CELL_WIDTH / 2 - 4, fy), GLOBAL_CON.WHITE);

    // Down past the page: the corner becomes the last fully visible row.
    const int rowsDown = e.PAGE_ROWS + 5;
    for (int i = 0; i < rowsDown; ++i) keys("Shift+Down");
    EXPECT_EQ(e.SEL_END_CASE, 2 + rowsDown);
    EXPECT_EQ(e.VSCROLL_POS, e.SEL_END_CASE - e.PAGE_ROWS);
    EXPECT_EQ(e.FOCUS_CASE, 1);  // the focus is the other corner
    // Right past the page: the last fully visible column; and with the view
    // scrolled below the block, its upper row is brought back as the first.
    e.VSCROLL_POS = 80;
    // This stands in for a drag of the scroll bar: the position is written, refreshed, and then
    // the bar's own command runs. The selection has to survive it, since only a move of the focus
    // ends a selection.
    refresh(e.VSCROLL_POS);
    ED_VSCROLLBAR();
    const int colsRight = e.PAGE_COLUMNS + 2;
    for (int i = 0; i < colsRight; ++i) keys("Shift+Right");
    EXPECT_EQ(e.SEL_END_VAR, 2 + colsRight);
    EXPECT_EQ(e.HSCROLL_POS, e.SEL_END_VAR - e.PAGE_COLUMNS);
    // The upper row of the block is case 1, and the first visible case is VSCROLL_POS + 1, so the
    // position goes back to 0.
    EXPECT_EQ(e.VSCROLL_POS, 0);
    // Back left: the corner, off the left edge after a scroll home, is the first visible column.
    e.HSCROLL_POS = 0;
    refresh(e.HSCROLL_POS);
    ED_HSCROLLBAR();
    keys("Shift+Left");
    EXPECT_EQ(e.SEL_END_VAR, 1 + colsRight);
    // With a page of 8 columns the corner had reached variable 12. One step left makes it 11, and
    // a position of 10 puts variable 11 in the first visible column.
    EXPECT_EQ(e.HSCROLL_POS, e.SEL_END_VAR - 1);
    for (int i = 0; i < 40; ++i) keys("Shift+Right");
    EXPECT_EQ(e.SEL_END_VAR, 30);  // not beyond the last variable

    // Any move of the focus ends the selection.
    keys("Ctrl+Home");
    // Without a selection the end corner coincides with the focus, here case 1 of variable 1, so
    // SEL_END_CASE and SEL_END_VAR hold usable values even then.
    EXPECT_EQ(e.SELECTION_ON, 0);
    EXPECT_EQ(e.SEL_END_VAR, 1);
    EXPECT_EQ(e.SEL_END_CASE, 1);
}

TEST_F(EditorTest, SelectionScreenshotShowsTheBlockAcrossColumns)
{
    load({"Age", "Sex", "Score", "Group"}, "NCNN",
         {{"34", "M", "2.5", "1"}, {"51", "F", ".", "2"}, {"27", "M", "3.1", "1"}, {"45", "F", "4", "2"}});
    open();
    click(2, 1);
    keys("Shift+Right");
    keys("Shift+Right");
    keys("Shift+Down");
    keys("Shift+Down");
    // Two steps right from variable 1 and two down from case 2 give cases 2 to 4 of variables 1 to
    // 3, nine cells for the picture.
    ASSERT_EQ(EDITOR_VAR.SELECTION_ON, 1);
    EXPECT_TRUE(screenshot(EDITOR_VAR.EDITOR_HANDLE, screenshotPath("editor-selection.png")));
}

TEST_F(EditorTest, SelectExplainsTheWaysToSelectInItsOwnDialog)
{
    load({"Age"}, "N", {{"34"}});
    open();
    // The text is compared as a whole, blanks and line breaks included, so even the blank after
    // "combination." counts.
    const std::string expected =
        "To select data you want to copy, cut, paste, or delete do one of the following:\n\n"
        "  1. Drag the cursor (the cross) across a block of cells while\n"
        "     keeping the left mouse button depressed.\n\n"
        "  2. Press any of the Arrow keys while keeping the Shift key depressed.\n\n"
        "  3. To select a large block of cells, click on the first cell in the\n"
        "     block. Then hold the Shift Key down while clicking on the last cell\n"
        "     in the block. If the last cell is not visible, use the scroll bar(s)\n"
        "     to reveal it before performing the Shift-Click combination. \n\n"
        "  4. The currently focussed cell is selected by default, so no\n"
        "     action is required to select only the data in that cell.\n\n"
        "  5. To select an entire row or column of data move the mouse cursor\n"
        "     to a displayed row number or column letter and left-click. Drag the\n"
        "     resulting arrow cursor to adjacent rows or columns while holding the\n"
        "     left mouse button down if you wish to select more than one row or column.\n\n"
        "Moving the focus to a new cell will deselect any current selection.\n\n";
    TestUser user;
    // The answer is registered before ED_SELECT is called, because the dialog has to be checked
    // and closed while that call is still running.
    user.expect("Select Data Cells")
        .check([&](LiveWindow& w) {
            EXPECT_EQ(w.texts(), std::vector<std::string>{expected});
            EXPECT_EQ(w.buttons(), std::vector<std::string>{"OK"});
            EXPECT_TRUE(w.isDefault("OK"));
            int r = 0, g = 0, b = 0;
            EXPECT_TRUE(w.buttonColour("OK", r, g, b));
            EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({0, 255, 0}));
        })
        .press("OK");
    ED_SELECT();
}

// ------------------------------------------------------------ the clipboard

TEST_F(EditorTest, ABlockOfTwoTypesIsCopiedWithItsValuesAndPastedOnlyOntoTheSameTypes)
{
    load({"Age", "Sex", "Score"}, "NCN", {{"34", "M", "2.5"}, {"51", "F", "."}, {"27", "M", "3.14159"}});
    // Only Score gets two decimals, so its 3.14159 is shown as 3.14 while Age keeps three
    // decimals. That is how the test tells shown text from stored value.
    GLOBAL_VAR.DATA.VAR_DECIMALS[3] = 2;
    open();
    TestUser user;
    // Unlike an expected dialog, this answer holds for every error box of that title, and the
    // numbers are read from the record afterwards.
    user.always("Torvik Error Message").press("OK");
    EditorVar& e = EDITOR_VAR;

    click(1, 1);
    // The third argument makes it a Shift-click: the focus stays at case 1 of variable 1, and the
    // clicked cell becomes the opposite corner.
    click(2, 2, true);
    ED_COPY();
    EXPECT_EQ(e.CLIP_COLS, 2);
    EXPECT_EQ(e.CLIP_ROWS, 2);
    EXPECT_EQ(e.CLIP_TYPES, "NC");
    EXPECT_EQ(e.PASTE_ENABLED, 1);
    EXPECT_EQ(e.SELECTION_ON, 1);  // Copy leaves the selection shown
    EXPECT_EQ(e.OP_COUNT, 0);      // and is not journalled
    // Tabs stand between cells and a newline ends each row, the last one too. The number goes out
    // as 34.0, not as the 34.000 of the grid.
    EXPECT_EQ(desktopText(), "34.0\tM\n51.0\tF\n");

    // Onto Sex and Score: the numeric column would land on a character one.
    click(3, 2);
    // The types N and C of the clipboard meet C and N. The whole paste is refused with error 117,
    // so not even a part of the block is written or journalled.
    ED_PASTE();
    EXPECT_EQ(user.numbers("error"), std::vector<int>{117});
    EXPECT_EQ(cellsOf(), "34.000|M|2.50/51.000|F|./27.000|M|3.14/");
    EXPECT_EQ(e.OP_COUNT, 0);

    // Onto Age and Sex of the last case: one case more, Score missing in it.
    click(3, 1);
    ED_PASTE();
    // Two rows pasted at case 3 need case 4, so N_CASES grows by one. The 27 is overwritten, while
    // the 3.14 of case 3 stays because Score is outside the block.
    EXPECT_EQ(cellsOf(), "34.000|M|2.50/51.000|F|./34.000|M|3.14/51.000|F|./");
    EXPECT_EQ(e.OP_COUNT, 1);
    EXPECT_EQ(e.SELECTION_ON, 0);
    EXPECT_EQ(e.FOCUS_CASE, 3);
    EXPECT_EQ(e.FOCUS_VAR, 1);

    // A number goes whole, not as it is shown: 3.14159 with two decimals.
    click(3, 3);
    // No block is selected here, so Copy takes the single cell under the focus.
    ED_COPY();
    EXPECT_EQ(desktopText(), "3.14159\n");
    click(1, 3);
    ED_PASTE();
    EXPECT_EQ(REALVM(1, 3), 3.14159);

    // One Undo each; the clipboard stays for the next paste.
    ED_UNDO();
    ED_UNDO();
    EXPECT_EQ(cellsOf(), "34.000|M|2.50/51.000|F|./27.000|M|3.14/");
    // Undo takes back the cells but not the clipboard: it still holds the one column of the last
    // copy, not the earlier block of two.
    EXPECT_EQ(e.CLIP_COLS, 1);
}

// Copy and paste keep the number, whatever the decimals the grid shows, and
// the desktop gets the text saving writes.
TEST_F(EditorTest, CopyAndPasteKeepTheNumberNotItsShownDecimals)
{
    // The number as typed, the decimals the grid shows, the value that must arrive exactly, and
    // the text for the desktop clipboard. A null desktop means that its text is not checked.
    struct Case {
        const char* typed;
        int decimals;
        double value;
        const char* desktop;
    };
    // The decimals are chosen to hide digits where they can: 0.0035 at three decimals and
    // 1234567.891 at none would both come back changed if the paste used the shown text.
    const Case cases[] = {
        {"3.14159", 3, 3.14159, "3.14159"},
        {"0.0035", 3, 0.0035, "0.0035"},
        {"1234567.891", 0, 1234567.891, "1234567.891"},
        {"0.333333333333333", 2, 0.333333333333333, "0.333333333333333"},
        {"-2.5e-12", 3, -2.5e-12, nullptr},
        {"123456789012345", 9, 123456789012345.0, "123456789012345.0"},
        {".", 3, MISSING_VALUE, "."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // Each entry of the table gets a fresh editor and journal within the one test, so neither
        // data nor operations carry over from the entry before.
        TearDown();
        SetUp();
        load({"X", "Y"}, "NN", {{k.typed, "0"}});
        GLOBAL_VAR.DATA.VAR_DECIMALS[1] = k.decimals;
        open();
        click(1, 1);
        ED_COPY();
        if (k.desktop) {
            EXPECT_EQ(desktopText(), std::string(k.desktop) + "\n");
        }
        click(1, 2);
        ED_PASTE();
        // The comparison is exact, with no tolerance, so any rounding on the way through the
        // clipboard fails. A missing value goes through the same check, as MISSING_VALUE.
        EXPECT_EQ(REALVM(1, 2), k.value);
        // A paste beyond the data into a new variable keeps it too.
        click(2, 3);
        ED_PASTE();
        EXPECT_EQ(REALVM(2, 3), k.value);
        ED_UNDO();
        ED_UNDO();
        EXPECT_EQ(REALVM(1, 2), 0.0);
    }
}

TEST_F(EditorTest, APasteBeyondTheLastVariableMakesGenericVariablesOfTheClipboardsTypes)
{
    load({"Age", "Sex"}, "NC", {{"34", "M"}, {"51", "F"}});
    open();
    click(1, 2);
    click(2, 2, true);
    ED_COPY();
    click(1, 4);  // one column of gap after Sex
    ED_PASTE();
    // Only Sex is on the clipboard. It lands in variable 4 with type C, and the gap at variable 3
    // becomes a numeric column of missing values. A generic name carries the number of its
    // position.
    EXPECT_EQ(namesOf(), (std::vector<std::string>{"Age", "Sex", "Var00003", "Var00004"}));
    EXPECT_EQ(typesOf(), "NCNC");
    EXPECT_EQ(cellsOf(), "34.000|M|.|M/51.000|F|.|F/");
    ED_UNDO();
    EXPECT_EQ(namesOf(), (std::vector<std::string>{"Age", "Sex"}));
    // Beyond N_VARS the undone positions are back to type N and a blank name, so a later new
    // variable does not inherit the type C.
    EXPECT_EQ(GLOBAL_VAR.DATA.VAR_TYPE[4], 'N');
    EXPECT_TRUE(GLOBAL_VAR.DATA.VAR_NAME[3].isBlank());
}

TEST_F(SmallEditorTest, APastePastTheCapacitiesIsRefusedAndOneReachingTheLastVariableWarns)
{
    load({"A", "B", "C"}, "NNN", numberedRows(2, 3));
    open();
    TestUser user;
    user.always("Torvik Error Message").press("OK");
    user.always("Warning Message").press("OK");
    EditorVar& e = EDITOR_VAR;
    click(1, 2);
    click(2, 3, true);
    // The clipboard now holds 12 and 13 above 22 and 23. These values are looked for again at the
    // far corner of the store.
    ED_COPY();
    const std::string before = cellsOf();

    struct Case {
        int c, v, error;
    };
    // 2 x 2 at variable 20 needs 21; at case 60 needs 61.
    for (const Case& k : {Case{1, 20, 121}, Case{60, 1, 119}, Case{60, 20, 121}}) {
        // These places lie outside the data and may lie outside the page, so the focus is put
        // there directly rather than by a click.
        goTo(k.c, k.v);
        user.clearRecords();
        ED_PASTE();
        // Where both capacities are exceeded, at case 60 of variable 20, error 121 for the
        // variables comes up and 119 for the cases does not.
        EXPECT_EQ(user.numbers("error"), std::vector<int>{k.error}) << k.c << "," << k.v;
        EXPECT_EQ(cellsOf(), before);
        EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 3);
        EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 2);
        EXPECT_EQ(e.OP_COUNT, 0);
    }

    // Exactly up to variable 20 and case 60: accepted, with warning 101 after it.
    user.clearRecords();
    goTo(59, 19);
    ED_PASTE();
    EXPECT_EQ(user.numbers("error"), std::vector<int>{});
    EXPECT_EQ(user.numbers("warning"), std::vector<int>{101});
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 20);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 60);
    EXPECT_EQ(REALVM(60, 20), 23.0);
    EXPECT_EQ(REALVM(59, 19), 12.0);
    // Cells between the old data and the pasted block, which nobody filled, read as missing.
    EXPECT_EQ(REALVM(30, 10), MISSING_VALUE);
}

TEST_F(EditorTest, CutEmptiesTheBlockIntoTheClipboardAndUndoAndRedoTakeItBackAndAgain)
{
    load({"Age", "Sex", "Score"}, "NCN", {{"34", "M", "2.5"}, {"51", "F", "."}, {"27", "M", "3"}});
    open();
    EditorVar& e = EDITOR_VAR;
    click(1, 2);
    click(2, 3, true);
    ED_CUT();
    // An emptied character cell is blank and an emptied numeric one is missing, hence "||." after
    // the 34.000. The selection stays on, so the emptied block remains marked.
    EXPECT_EQ(cellsOf(), "34.000||./51.000||./27.000|M|3.000/");
    EXPECT_EQ(desktopText(), "M\t2.5\nF\t.\n");
    EXPECT_EQ(e.DATA_CHANGED, 1);
    EXPECT_EQ(e.SELECTION_ON, 1);
    EXPECT_EQ(e.OP_COUNT, 1);

    ED_UNDO();
    EXPECT_EQ(cellsOf(), "34.000|M|2.500/51.000|F|./27.000|M|3.000/");
    EXPECT_EQ(e.SELECTION_ON, 1);  // the selection of before the cut
    EXPECT_EQ(e.SEL_END_CASE, 2);
    EXPECT_EQ(e.SEL_END_VAR, 3);
    ED_REDO();
    EXPECT_EQ(cellsOf(), "34.000||./51.000||./27.000|M|3.000/");
    // Leaves the cells as before the cut, so that the paste below can get its values only from the
    // clipboard.
    ED_UNDO();

    // The clipboard still holds what was cut.
    click(3, 2);
    ED_PASTE();
    // The block covers cases 3 and 4 of Sex and Score. Case 4 is new, so its Age, which the block
    // does not reach, is missing.
    EXPECT_EQ(cellsOf(), "34.000|M|2.500/51.000|F|./27.000|M|2.500/.|F|./");
}

TEST_F(EditorTest, DeleteContentEmptiesTheSelectedCellsInOneUndoableOperation)
{
    load({"A", "B", "C", "D", "E"}, "NCNNN", numberedRows(4, 5));
    open();
    EditorVar& e = EDITOR_VAR;
    const std::string before = cellsOf();
    click(1, 2);
    click(3, 5, true);  // 3 cases x 4 variables
    keys("Delete");     // an empty edit box: the selection's content goes
    EXPECT_EQ(cellsOf(), "11.000||.|.|./21.000||.|.|./31.000||.|.|./41.000|42|43.000|44.000|45.000/");
    // The twelve cells make one operation, so the single Undo below brings all of them back.
    EXPECT_EQ(e.OP_COUNT, 1);
    EXPECT_EQ(e.CHANGE_COUNT, -1);
    ED_UNDO();
    EXPECT_EQ(cellsOf(), before);

    // Nothing on the name row, nor with the focus beyond the data.
    click(0, 1);
    ED_DELETESELECTION();
    click(2, 6);
    ED_DELETESELECTION();
    EXPECT_EQ(cellsOf(), before);
    // The Undo above took the count back to 0, and neither refused deletion has added to it.
    EXPECT_EQ(e.OP_COUNT, 0);
}

TEST_F(EditorTest, CopyCutAndPasteOnTheNameRowOrAnEmptyClipboardAreRefused)
{
    load({"Age"}, "N", {{"34"}});
    open();
    TestUser user;
    user.always("Torvik Error Message").press("OK");
    ED_PASTE();  // nothing copied yet
    click(0, 1);
    ED_COPY();
    ED_CUT();
    ED_PASTE();
    // The last ED_PASTE meets both faults, since the copy on the name row was refused and the
    // clipboard is still empty. It reports 115, so the name row is tested before the clipboard.
    EXPECT_EQ(user.numbers("error"), (std::vector<int>{122, 115, 115, 115}));
    EXPECT_EQ(EDITOR_VAR.CLIP_COLS, 0);
    EXPECT_EQ(EDITOR_VAR.OP_COUNT, 0);
}

// ------------------------------------------------------------ the mend

// What one test (or one run of the editor) leaves armed or half-written is
// gone after resetGlobalState: a clipboard fault and a journal fault never
// met, and journal records of an operation that was never closed.
TEST_F(EditorTest, AResetLeavesNoFaultArmedAndNoJournalRecordPending)
{
    injectClipboardFault(ClipboardFault::Write);
    injectJournalFault(JournalFault::Write, 0);
    // Prior parameters, a prior cell and a change are recorded, but no operation is closed over
    // them. The entry made after the reset must count as the first operation.
    SAVEPRIORPARMS();
    SAVEPRIORS(1, 1);
    SAVECHANGE(1, 1);
    TearDown();
    SetUp();

    load({"Age"}, "N", {{"34"}, {"51"}});
    open();
    TestUser user;
    click(1, 1);
    ED_COPY();
    EXPECT_EQ(EDITOR_VAR.CLIP_COLS, 1);
    click(2, 1);
    type("7");
    keys("Return");
    EXPECT_EQ(EDITOR_VAR.OP_COUNT, 1);
    EXPECT_EQ(EDITOR_VAR.UNDO_ENABLED, 1);
    ED_UNDO();
    EXPECT_EQ(REALVM(2, 1), 51.0);
    // A fault that was still armed would have brought up a message at the copy or at the entry.
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(EditorTest, AClipboardThatCannotBeUsedRefusesTheCommandAndChangesNothing)
{
    load({"Age", "Sex"}, "NC", {{"34", "M"}, {"51", "F"}});
    open();
    EditorVar& e = EDITOR_VAR;
    TestUser user;
    user.always("Message").press("OK");
    click(1, 1);
    ED_COPY();  // something to paste, journalled nowhere
    click(1, 1);
    // This leaves case 1 of Age missing and OP_COUNT at 1. Each round below expects exactly this
    // count, which shows that a refused command neither adds an operation nor drops the earlier
    // one.
    ED_DELETESELECTION();  // one operation in the journal

    struct Case {
        const char* what;
        int (*command)();
        ClipboardFault fault;
    };
    const Case cases[] = {
        {"copy, type table", ED_COPY, ClipboardFault::Types},
        {"copy, rewind", ED_COPY, ClipboardFault::Rewind},
        {"copy, write", ED_COPY, ClipboardFault::Write},
        {"cut, type table", ED_CUT, ClipboardFault::Types},
        {"cut, write", ED_CUT, ClipboardFault::Write},
        {"paste, rewind", ED_PASTE, ClipboardFault::Rewind},
        {"paste, read", ED_PASTE, ClipboardFault::Read},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        click(2, 1);
        // A failed command empties the clipboard, so each round fills it again with a working
        // copy. That this copy succeeds also shows that the fault of the round before is spent.
        ED_COPY();
        ASSERT_EQ(e.CLIP_COLS, 1);
        click(1, 1);
        click(2, 2, true);
        const std::string cells = cellsOf();
        // Seeking by 0 from the current position reports the offset of the journal's descriptor
        // without moving it. The same reading after the command must agree.
        const off_t journal = lseek(fileno(e.JOURNAL_FILE), 0, SEEK_CUR);
        user.clearRecords();
        // The fault is armed after the good copy, so that it strikes the command under test and
        // not the preparation.
        injectClipboardFault(k.fault);
        k.command();
        EXPECT_EQ(user.numbers("message"), std::vector<int>{142});
        EXPECT_EQ(cellsOf(), cells);
        EXPECT_EQ(e.OP_COUNT, 1);
        EXPECT_EQ(e.REDO_COUNT, 0);
        EXPECT_EQ(lseek(fileno(e.JOURNAL_FILE), 0, SEEK_CUR), journal);
        // After a failure the clipboard counts as empty and Paste is greyed, so a half-written
        // block cannot be pasted later.
        EXPECT_EQ(e.CLIP_COLS, 0);
        EXPECT_EQ(e.PASTE_ENABLED, 0);
        EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
    }
    // The program goes on: the next copy and paste work, and Undo still
    // takes back the one operation.
    click(2, 1);
    ED_COPY();
    click(3, 1);
    ED_PASTE();
    // Case 3 is new, so its Sex is blank. The missing Age of case 1 comes from the deletion before
    // the loop, which the second Undo takes back.
    EXPECT_EQ(cellsOf(), ".|M/51.000|F/51.000|/");
    ED_UNDO();
    EXPECT_EQ(cellsOf(), ".|M/51.000|F/");
    ED_UNDO();
    EXPECT_EQ(cellsOf(), "34.000|M/51.000|F/");
}

TEST_F(EditorTest, AFullDiskUnderTheClipboardIsTheSameRefusal)
{
    // On Linux this device can be opened, but writes to it fail as on a full disk. Systems without
    // it skip the test.
    std::FILE* full = std::fopen("/dev/full", "w+");
    if (!full) GTEST_SKIP() << "no /dev/full";
    load({"Age"}, "N", {{"34"}, {"51"}});
    open();
    // The editor's own file is closed before the field is replaced, or its handle would be lost.
    // The test does not close the new one itself.
    std::fclose(EDITOR_VAR.CLIPBOARD_FILE);
    EDITOR_VAR.CLIPBOARD_FILE = full;
    TestUser user;
    user.always("Message").press("OK");
    click(1, 1);
    click(2, 1, true);
    ED_CUT();
    EXPECT_EQ(user.numbers("message"), std::vector<int>{142});
    // The cut has to have its data in the clipboard before the cells are emptied, otherwise a
    // failed write would lose them.
    EXPECT_EQ(cellsOf(), "34.000/51.000/");
    EXPECT_EQ(EDITOR_VAR.OP_COUNT, 0);
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 0);
}

// ------------------------------------------------------------ rows and columns

TEST_F(EditorTest, RemovingColumnsMovesTheRestLeftAndGenericNamesFollowTheirColumns)
{
    struct Case {
        std::vector<std::string> names;
        int first, last;  // the selected columns
        std::vector<std::string> after;
    };
    // A name is renumbered only if it matched its position. Removing columns 1 and 2 turns
    // Var00005 at position 5 into Var00003, while Var00009 at position 4 keeps its name at
    // position 2.
    const Case cases[] = {
        {{"Age", "Sex", "Score", "Var00004"}, 1, 2, {"Score", "Var00002"}},
        {{"Var00001", "Var00002", "Var00003", "Var00009", "Var00005"}, 1, 2, {"Var00001", "Var00009", "Var00003"}},
        {{"Var00001", "Var00002", "Var00003", "Age"}, 2, 2, {"Var00001", "Var00002", "Age"}},
        {{"Var00001", "Var00002", "Var00003", "Var00009"}, 3, 3, {"Var00001", "Var00002", "Var00009"}},
        {{"A", "B"}, 1, 2, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.names.front() + " " + std::to_string(k.first) + "-" + std::to_string(k.last));
        TearDown();
        SetUp();
        const int n = int(k.names.size());
        // Only the last column is of type C, and the decimals set below cycle through 1, 2, 3, 0,
        // so a type or format left behind at its old position shows.
        load(k.names, std::string(n - 1, 'N') + "C", numberedRows(3, n));
        Dataset& d = GLOBAL_VAR.DATA;
        for (int v = 1; v <= n; ++v) d.VAR_DECIMALS[v] = v % 4;
        open();
        const std::string before = cellsOf();
        // The block is drawn from its last column back to its first, so the command cannot take
        // the focus for the left edge.
        click(1, k.last);
        click(3, k.first, true);
        ED_REMOVECOL();
        EXPECT_EQ(namesOf(), k.after);
        const int removed = k.last - k.first + 1;
        EXPECT_EQ(d.N_VARS, n - removed);
        // Removing the last remaining column takes the cases with it, since N_CASES goes to 0 as
        // well.
        EXPECT_EQ(d.N_CASES, n == removed ? 0 : 3);
        for (int v = k.first; v <= d.N_VARS; ++v) {
            // Position v now holds what was at v + removed: with two columns gone, variable 1 must
            // have the 3 decimals of the former variable 3.
            EXPECT_EQ(d.VAR_DECIMALS[v], (v + removed) % 4) << v;
            EXPECT_EQ(d.VAR_TYPE[v], v + removed == n ? 'C' : 'N') << v;
        }
        // The positions freed at the right end go back to the defaults of an unused variable, with
        // their cells unset in the store, so nothing old reappears when a column is added there.
        for (int v = d.N_VARS + 1; v <= n; ++v) {
            EXPECT_TRUE(d.VAR_NAME[v].isBlank());
            EXPECT_EQ(d.VAR_TYPE[v], 'N');
            EXPECT_EQ(d.VAR_DECIMALS[v], 3);
            for (int c = 1; c <= 3; ++c) EXPECT_TRUE(isUnset(c, v)) << c << "," << v;
        }
        if (d.N_VARS > 0 && k.first <= d.N_VARS) {
            // The moved column's cells: case 2 of the column that was k.last + 1.
            const int was = k.last + 1;
            Name12 shown(GETVIRTUAL(2, k.first));
            shown.leftAdjust();
            if (d.VAR_TYPE[k.first] == 'C')
                EXPECT_EQ(shown.trimmed(), std::to_string(20 + was));
            else
                EXPECT_EQ(REALVM(2, k.first), 20.0 + was);
        }
        ED_UNDO();
        EXPECT_EQ(namesOf(), k.names);
        EXPECT_EQ(cellsOf(), before);
        for (int v = 1; v <= n; ++v) EXPECT_EQ(d.VAR_DECIMALS[v], v % 4) << v;
        ED_REDO();
        EXPECT_EQ(namesOf(), k.after);
    }
}

TEST_F(EditorTest, TheGridAfterAColumnRemovalShowsTheMovedColumns)
{
    load({"Age", "Sex", "Score", "Var00004", "Group"}, "NCNNN",
         {{"34", "M", "2.5", "7", "1"}, {"51", "F", ".", "8", "2"}, {"27", "M", "3.1", "9", "1"}});
    open();
    click(1, 2);
    // With no block selected, the column of the focus goes. Var00004 moves to position 3 and is
    // renamed, while Group keeps its name.
    ED_REMOVECOL();
    EXPECT_EQ(namesOf(), (std::vector<std::string>{"Age", "Score", "Var00003", "Group"}));
    EXPECT_TRUE(screenshot(EDITOR_VAR.EDITOR_HANDLE, screenshotPath("editor-column-removed.png")));
}

TEST_F(EditorTest, RemovingSelectedRowsLeavesTheLastPositionsUnset)
{
    load({"A", "B"}, "NC", numberedRows(10, 2));
    open();
    EditorVar& e = EDITOR_VAR;
    TestUser user;
    user.always("Torvik Error Message").press("OK");
    const std::string before = cellsOf();
    click(5, 2);
    // The block runs upwards from case 5 to case 3, so three cases go and ten become seven. The
    // former case 6 closes up to position 3.
    click(3, 1, true);
    type("99");  // a pending entry is dropped without a question
    ED_REMOVEROW();
    const Dataset& d = GLOBAL_VAR.DATA;
    EXPECT_EQ(d.N_CASES, 7);
    EXPECT_EQ(cellsOf(), "11.000|12/21.000|22/61.000|62/71.000|72/81.000|82/91.000|92/101.000|102/");
    // The rows moved up from the end must not leave copies behind, so the raw cells of cases 8 to
    // 10 are checked although they are no longer data.
    for (int c = 8; c <= 10; ++c)
        for (int v = 1; v <= 2; ++v) EXPECT_TRUE(isUnset(c, v)) << c << "," << v;
    EXPECT_EQ(e.SELECTION_ON, 0);
    EXPECT_FALSE(cellEditBox().visible());
    ED_UNDO();
    EXPECT_EQ(cellsOf(), before);
    ED_REDO();
    EXPECT_EQ(d.N_CASES, 7);

    click(0, 1);
    ED_REMOVEROW();
    EXPECT_EQ(user.numbers("error"), std::vector<int>{114});
    EXPECT_EQ(d.N_CASES, 7);
}

TEST_F(EditorTest, InsertingAColumnShiftsTheRestRightAndPutsTheFocusOnTheNewName)
{
    load({"Var00001", "Var00002", "Sex"}, "NNC", numberedRows(2, 3));
    open();
    click(2, 2);
    ED_INSERTCOL();
    const Dataset& d = GLOBAL_VAR.DATA;
    // The new column takes the generic name of position 2. The former Var00002 moves to position 3
    // and is renamed Var00003, while Sex keeps its name.
    EXPECT_EQ(namesOf(), (std::vector<std::string>{"Var00001", "Var00002", "Var00003", "Sex"}));
    EXPECT_EQ(typesOf(), "NNNC");
    EXPECT_EQ(cellsOf(), "11.000|.|12.000|13/21.000|.|22.000|23/");
    EXPECT_EQ(d.VAR_DECIMALS[2], 3);
    EXPECT_EQ(EDITOR_VAR.FOCUS_ON_NAMES, 1);
    EXPECT_EQ(EDITOR_VAR.FOCUS_VAR, 2);
    type("Weight");  // the name can be typed at once
    keys("Return");
    EXPECT_EQ(d.VAR_NAME[2].trimmed(), "Weight");
    // Entering the name is an operation of its own, so the first Undo takes back "Weight" and the
    // second the inserted column.
    ED_UNDO();
    ED_UNDO();
    EXPECT_EQ(namesOf(), (std::vector<std::string>{"Var00001", "Var00002", "Sex"}));
    EXPECT_EQ(cellsOf(), "11.000|12.000|13/21.000|22.000|23/");
}

TEST_F(EditorTest, InsertingARowOffersThePendingEntryAndLeavesAnEmptyRowAtTheFocus)
{
    load({"A", "B"}, "NC", numberedRows(3, 2));
    open();
    TestUser user;
    user.expect("Message").press("Yes");  // 104: enter it first
    click(3, 1);
    type("5");
    ED_INSERTROW();
    EXPECT_EQ(user.numbers("message"), std::vector<int>{104});
    // The 5 is first entered in case 3, then the insertion pushes that row down to case 4. The
    // other order would have put the 5 into the new row.
    EXPECT_EQ(cellsOf(), "11.000|12/21.000|22/.|/5.000|32/");
    EXPECT_EQ(EDITOR_VAR.FOCUS_CASE, 3);
    EXPECT_EQ(EDITOR_VAR.OP_COUNT, 2);  // the entry, then the insertion
    ED_UNDO();
    EXPECT_EQ(cellsOf(), "11.000|12/21.000|22/5.000|32/");
}

TEST_F(SmallEditorTest, InsertionsAtTheCapacitiesOrOnTheNameRowAreRefused)
{
    load(std::vector<std::string>(20, "x"), std::string(20, 'N'), numberedRows(60, 20));
    for (int v = 1; v <= 20; ++v) GLOBAL_VAR.DATA.VAR_NAME[v] = ("V" + std::to_string(v)).c_str();
    open();
    TestUser user;
    user.always("Torvik Error Message").press("OK");
    click(1, 1);
    ED_INSERTCOL();
    ED_INSERTROW();
    click(0, 1);
    ED_INSERTROW();  // both faults: the capacity wins
    // Setting the count down to 59 leaves room for a row without moving the focus, so the last
    // ED_INSERTROW gets past the capacity test and is refused with 111 for the name row.
    GLOBAL_VAR.DATA.N_CASES = 59;
    ED_INSERTROW();
    EXPECT_EQ(user.numbers("error"), (std::vector<int>{112, 113, 113, 111}));
    EXPECT_EQ(EDITOR_VAR.OP_COUNT, 0);
}

}  // namespace
