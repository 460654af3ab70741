// The painted grid, pixel by pixel: the fixed parts in their colours, where
// a cell's characters stand, the focus box, and the column letters after a
// scroll. Positions come from the geometry the editor measured.
#include "editor/editor_fixture.h"

#include <string>

namespace {

const Rgb Black{0, 0, 0}, Silver{192, 192, 192}, LightGrey{224, 224, 224}, White{255, 255, 255},
    Red{255, 0, 0};

bool isBlack(int x, int y) { return gridRegion().pixel(x, y) == Black; }

// The character positions (1..n) that hold any black pixel, in a text drawn
// with its left edge at `left` in the rows top..bottom.
std::string inkedPositions(int left, int top, int bottom, int n)
{
    // Position k runs from the end of k - 1 characters to the end of k: the
    // advance is not a whole number of pixels.
    auto edge = [left](int k) { return left + gridRegion().textSize(std::string(std::size_t(k), 'X'), gridFont()).first; };
    std::string marks;
    for (int k = 1; k <= n; ++k) {
        bool ink = false;
        // A pixel in from each side: a glyph may touch its neighbour's edge.
        for (int x = edge(k - 1) + 1; x < edge(k) - 1 && !ink; ++x)
            for (int y = top; y <= bottom && !ink; ++y) ink = isBlack(x, y);
        marks += ink ? '#' : '.';
    }
    return marks;
}

// The inked positions of data cell (screen row, col) or of the name cell (row 0).
std::string cellInk(int row, int col)
{
    const EditorVar& e = EDITOR_VAR;
    const int x = e.LABEL_WIDTH + (col - 1) * e.CELL_WIDTH, y = (row + 1) * e.ROW_HEIGHT;
    return inkedPositions(x + 3, y + 2, y + e.ROW_HEIGHT - 2, 12);
}

std::string letterInk(int col)
{
    const EditorVar& e = EDITOR_VAR;
    return inkedPositions(e.LABEL_WIDTH + (col - 1) * e.CELL_WIDTH, 1, e.ROW_HEIGHT - 1, 12);
}

TEST_F(EditorTest, TheFixedPartsAndTheFocusBoxInTheirColours)
{
    load({"Age", "Sex"}, "NC", {{"34", "M"}, {".", "F"}});
    open();
    const EditorVar& e = EDITOR_VAR;
    const Graphics& g = gridRegion();
    const int lw = e.LABEL_WIDTH, cw = e.CELL_WIDTH, rh = e.ROW_HEIGHT;
    EXPECT_EQ(g.pixel(2, 2), Silver);                    // the corner
    EXPECT_EQ(g.pixel(lw + 2, 2), Silver);               // a column letter
    EXPECT_EQ(g.pixel(2, 2 * rh + 2), Silver);           // a row number
    EXPECT_EQ(g.pixel(lw + cw + 2, rh + 2), LightGrey);  // a name cell
    EXPECT_EQ(g.pixel(lw + cw + 2, 3 * rh + 2), White);  // a data cell
    EXPECT_EQ(g.pixel(lw, rh / 2), Black);               // the outline between the corner and A
    EXPECT_EQ(g.pixel(lw + 2 * cw, 4 * rh + 3), Silver); // a grid line below the data
    EXPECT_EQ(g.pixel(lw + cw + 3, 5 * rh), Silver);
    // The focus box on case 1 of variable 1: two red rectangles.
    EXPECT_EQ(e.FOCUS_X, lw);
    EXPECT_EQ(e.FOCUS_Y, 2 * rh);
    for (auto [x, y] : {std::pair{lw, 2 * rh}, {lw + 1, 2 * rh + 1}, {lw + cw, 3 * rh}, {lw + cw - 1, 3 * rh - 1}})
        EXPECT_EQ(g.pixel(x, y), Red) << x << "," << y;
    // Moving the focus puts the borders back: black along the header, silver and white elsewhere.
    keys("Tab");
    EXPECT_EQ(g.pixel(lw + 5, 2 * rh), Black);
    EXPECT_EQ(g.pixel(lw, 2 * rh + 5), Black);
    EXPECT_EQ(g.pixel(lw + 1, 2 * rh + 1), White);
    EXPECT_EQ(g.pixel(lw + cw, 3 * rh + 5), Silver);
    EXPECT_EQ(g.pixel(lw + cw, 2 * rh), Red);  // the box on B1 begins there
}

TEST_F(EditorTest, CellTextsStandWhereTheirFormsPutThem)
{
    load({"Age", "Sex"}, "NC", {{"34", "M"}, {".", "F"}});
    GLOBAL_VAR.DATA.VAR_DECIMALS[1] = 2;
    open();
    keys("Ctrl+End");  // the focus box away from the cells looked at
    // "       34.00": a number right-adjusted; "M": a text left-adjusted.
    EXPECT_EQ(cellInk(1, 1), ".......#####");
    EXPECT_EQ(cellInk(1, 2), "#...........");
    // A missing number: the "." stands where the decimal point would.
    EXPECT_EQ(cellInk(2, 1), ".........#..");
    GLOBAL_VAR.DATA.VAR_DECIMALS[1] = 0;
    ED_HSCROLL();
    EXPECT_EQ(cellInk(2, 1), "...........#");
    // Names are centred: "Age" in 12 has 5 blanks before it, "Sex" too.
    EXPECT_EQ(cellInk(0, 1), ".....###....");
}

TEST_F(EditorTest, TheColumnLettersFollowTheScroll)
{
    load({"Age"}, "N", {{"34"}});
    open();
    EditorVar& e = EDITOR_VAR;
    // "A" centred in 12: six blanks before it.
    EXPECT_EQ(letterInk(1), "......#.....");
    e.HSCROLL_POS = 26;
    refresh(e.HSCROLL_POS);
    ED_HSCROLLBAR();
    settle();
    // Column 27 is AA: five blanks, then the two letters.
    EXPECT_EQ(letterInk(1), ".....##.....");
    EXPECT_EQ(cellInk(0, 1), "............");  // no variable there: a blank name
    EXPECT_EQ(e.FOCUS_VAR, 1);                  // the focus stays on its variable, off the screen
    EXPECT_LT(e.EDIT_COL, 1);
}

}  // namespace
