// The plot of confidence limits for the area: the axis range, the intervals
// with their end bars and their clipping at the frame, the red notes, and
// when the picture is drawn and written, read back from tmpCIplot.bmp.

#include "graph_support.h"

namespace {

using namespace graphtest;

// The layout worked out from the rules: x0 = 128, W = 340,
// y0 = (ch + 3) * 5; group g's interval on y = y0 + 2 g ch.
struct Plot {
    // x0 and W are fixed, while the vertical measures follow the size of a character, so the
    // constructor asks charSize() for it.
    int x0 = 128, W = 340, y0, cw, ch;
    Plot()
    {
        auto [w, h] = charSize();
        cw = w;
        ch = h;
        y0 = (ch + 3) * 5;
    }
    int row(int group) const { return y0 + 2 * group * ch; }
    // The frame ends where one more group would have its row: with one group that is y0 + 4 ch.
    int bottom(int groups) const { return y0 + 2 * (groups + 1) * ch; }
};

// The rows that carry the axis labels, drawn by hand from the given texts.
bool axisLabelsRead(const Graphics& pic, int groups, const std::vector<std::string>& labels)
{
    // Six labels are needed, 68 pixels apart; the one for k = 2 starts two and a half characters
    // left of 264. The comparison starts at yb + 6, just below the 5-pixel ticks, so that the
    // ticks do not disturb it.
    const Plot p;
    const FontSpec font{"Courier New", NORMAL_FONT_POINTS * 1.125};
    Graphics expected(640, 480, Colour::White);
    const int yb = p.bottom(groups);
    for (int k = 0; k <= 5; ++k)
        expected.text(p.x0 + (p.W / 5) * k - 2 * p.cw - p.cw / 2, yb + p.ch + 5, labels[k], font, Colour::Black);
    return sameRows(pic, expected, yb + 6, yb + p.ch + 5);
}

// An interval's end bar: 11 pixels from y - 5 to y + 5, none beyond.
bool endBar(const Graphics& g, int x, int y)
{
    return countColour(g, x, y - 5, x, y + 5, Colour::Black) == 11 && g.pixel(x, y - 6) == Colour::White &&
           g.pixel(x, y + 6) == Colour::White;
}

class CiPlot : public GraphTest {
protected:
    // Estimates come as pairs of area and standard error; the remaining figures stay those of
    // fiveCategories(), so the groups differ in these two alone.
    std::vector<GroupData> groups(const std::vector<std::pair<double, double>>& estimates)
    {
        std::vector<GroupData> out;
        for (auto [area, se] : estimates) {
            GroupData d = fiveCategories();
            d.area = area;
            d.seArea = se;
            out.push_back(d);
        }
        return out;
    }
};

TEST_F(CiPlot, OneGroupWithAreaPointEightAndSePointZeroFive)
{
    run(groups({{0.8, 0.05}}));
    auto pic = readBitmap("tmpCIplot.bmp");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width(), 640);
    EXPECT_EQ(pic->height(), 480);
    const Plot p;
    const int yb = p.bottom(1);
    for (auto [x, y] : {std::pair{p.x0, p.y0}, {p.x0 + p.W, p.y0}, {p.x0, yb}, {p.x0 + p.W, yb}})
        EXPECT_EQ(pic->pixel(x, y), Colour::Black) << "corner " << x << "," << y;
    // Ticks below the frame every 34 pixels, 5 long.
    for (int d = 1; d <= 5; ++d) EXPECT_EQ(pic->pixel(p.x0 + 34 * 3, yb + d), Colour::Black);
    // x0 + 102 = 230 is the third tick after the edge; one pixel below its end is white, and so is
    // the point halfway to the next.
    EXPECT_EQ(pic->pixel(p.x0 + 34 * 3, yb + 6), Colour::White);
    EXPECT_EQ(pic->pixel(p.x0 + 34 * 3 + 17, yb + 3), Colour::White);

    // Range [0.65, 0.95], so the axis runs from 0.5 to 1.0.
    EXPECT_TRUE(axisLabelsRead(*pic, 1, {"0.50", "0.60", "0.70", "0.80", "0.90", "1.00"}));
    // At 95% the interval runs from 0.702 to 0.898: x = 128 + 340 (v - 0.5) / 0.5.
    const int y = p.row(1);
    EXPECT_TRUE(endBar(*pic, 265, y));  // 128 + 137.4
    EXPECT_TRUE(endBar(*pic, 398, y));  // 128 + 270.6
    // 134 black pixels in a row: positions are cut to whole pixels, not rounded, so 128 + 270.6 is
    // drawn at 398.
    EXPECT_EQ(countColour(*pic, 265, y, 398, y, Colour::Black), 398 - 265 + 1);
    EXPECT_EQ(pic->pixel(264, y), Colour::White);
    EXPECT_EQ(pic->pixel(399, y), Colour::White);
    EXPECT_EQ(countColour(*pic, 332 - 2, y - 2, 332 + 2, y + 2, Colour::Black), 25);  // the area, 128 + 204
    EXPECT_EQ(countColour(*pic, 0, 0, 639, 479, Colour::Red), 0);

    EXPECT_EQ(GLOBAL_VAR.CI_WINDOW.hasReport, 1);
    EXPECT_EQ(windowCaption(GLOBAL_VAR.CI_WINDOW.windowHandle), "Plot of Confidence Limits for Area");
    EXPECT_TRUE(samePixels(*pic, ciPlotRegion()));
}

// The range of the axis comes from three standard errors on each side of the area, 0.8 -+ 0.15,
// not from the interval, so it stays 0.5 to 1.0 at the three levels and the pixels can be
// compared.
TEST_F(CiPlot, TheConfidenceLevelSetsTheWidthOfTheInterval)
{
    struct Case {
        int c90, c95, c99;
        int lower, upper;  // 0.8 -+ z 0.05 on the axis 0.5 to 1.0
    };
    // z = 1.644854: 0.717757 and 0.882243; z = 2.575829: 0.671209 and 0.928791.
    for (Case c : {Case{1, 0, 0, 276, 387}, Case{0, 1, 0, 265, 398}, Case{0, 0, 1, 244, 419}}) {
        auto& s = TORVIK_VAR.SETTINGS;
        // The three flags are written on each pass, so exactly one is on whatever the pass before
        // left.
        s.CONF_90 = c.c90;
        s.CONF_95 = c.c95;
        s.CONF_99 = c.c99;
        run(groups({{0.8, 0.05}}));
        auto pic = readBitmap("tmpCIplot.bmp");
        ASSERT_TRUE(pic);
        const int y = Plot().row(1);
        EXPECT_TRUE(endBar(*pic, c.lower, y)) << c.lower;
        EXPECT_TRUE(endBar(*pic, c.upper, y)) << c.upper;
        EXPECT_EQ(pic->pixel(c.lower - 1, y), Colour::White);
        EXPECT_EQ(pic->pixel(c.upper + 1, y), Colour::White);
    }
}

TEST_F(CiPlot, WithNothingEstimatedTheAxisRunsFromAQuarterToThreeQuartersAndEveryGroupHasTheNote)
{
    groupBySite();
    // Three ways of having no limits: both figures missing, both zero, and an area without its
    // standard error.
    run(groups({{MISSING, MISSING}, {0.0, 0.0}, {0.7, MISSING}}));
    auto pic = readBitmap("tmpCIplot.bmp");
    ASSERT_TRUE(pic);
    const Plot p;
    EXPECT_TRUE(axisLabelsRead(*pic, 3, {"0.25", "0.35", "0.45", "0.55", "0.65", "0.75"}));
    for (int g = 1; g <= 3; ++g) {
        // "Limits for these data are not available ->" with its baseline at (x0 + 5, y + 5).
        const int y = p.row(g);
        EXPECT_GT(countColour(*pic, p.x0 + 5, y + 5 - p.ch, p.x0 + 5 + 42 * p.cw, y + 7, Colour::Red), 150) << g;
        // An interval's end bars would cross the row above its centre line, so one row without
        // black shows that none was drawn beside the note.
        EXPECT_EQ(countColour(*pic, p.x0 + 1, y - 1, p.x0 + p.W - 1, y - 1, Colour::Black), 0) << g;
    }
}

TEST_F(CiPlot, LimitsBeyondTheAxisAreCutAtTheFrame)
{
    // Together the ranges reach [0, 1]: the axis runs from 0 to 1.
    run(groups({{0.1, 0.1}, {0.98, 0.05}}));
    auto pic = readBitmap("tmpCIplot.bmp");
    ASSERT_TRUE(pic);
    const Plot p;
    const int y1 = p.row(1), y2 = p.row(2), left = p.x0, right = p.x0 + p.W;
    EXPECT_TRUE(axisLabelsRead(*pic, 2, {"0.00", "0.20", "0.40", "0.60", "0.80", "1.00"}));
    // Group 1 from -0.096 (cut at the left edge, not 95) to 0.296 (x = 228).
    EXPECT_TRUE(endBar(*pic, 228, y1));
    // The count starts at the frame's left edge itself: 228 - 128 + 1 = 101 pixels without a gap.
    EXPECT_EQ(countColour(*pic, left, y1, 228, y1, Colour::Black), 228 - left + 1);
    EXPECT_EQ(countColour(*pic, 0, y1 - 6, left - 1, y1 + 6, Colour::Black), 0);
    // Group 2 from 0.882 (x = 427) to 1.078 (cut at the right edge, not 494).
    EXPECT_TRUE(endBar(*pic, 427, y2));
    EXPECT_EQ(countColour(*pic, 427, y2, right, y2, Colour::Black), right - 427 + 1);
    EXPECT_EQ(countColour(*pic, right + 1, y2 - 6, right + p.cw, y2 + 6, Colour::Black), 0);  // up to the labels
}

TEST_F(CiPlot, AGroupWithoutEstimateTakesNoPartInTheRange)
{
    // Group 2 alone spans [0.81, 0.99]: the axis runs from 0.75 to 1.0.
    run(groups({{MISSING, MISSING}, {0.9, 0.03}}));
    auto pic = readBitmap("tmpCIplot.bmp");
    ASSERT_TRUE(pic);
    // The axis ends lie on quarters, so 0.81 goes down to 0.75 and 0.99 up to 1.0.
    EXPECT_TRUE(axisLabelsRead(*pic, 2, {"0.75", "0.80", "0.85", "0.90", "0.95", "1.00"}));
}

TEST_F(CiPlot, LabelsAreWrittenAsTheGroupsComeAndThePlotWithTheLastGroup)
{
    groupBySite();
    auto data = groups({{0.8, 0.05}, {0.71, 0.04}, {0.91, 0.02}});
    const Plot p;
    const int labelX = p.x0 + p.W + 2 * p.cw;
    // A count of 0 says that the number of groups is not known yet, so the calls below record and
    // label their groups without drawing the plot.
    TORVIK_VAR.RUN.GROUP_COUNT = 0;
    for (int g = 1; g <= 2; ++g) {
        TORVIK_VAR.RUN.GROUP_VALUE = g;
        SHOAREACONF(g, data[g - 1].area, data[g - 1].seArea);
    }
    const Graphics& shown = ciPlotRegion();
    EXPECT_FALSE(fileExists("tmpCIplot.bmp"));
    EXPECT_EQ(GLOBAL_VAR.CI_WINDOW.hasReport, 0);
    EXPECT_EQ(shown.pixel(p.x0, p.y0), Colour::White);  // no frame yet
    for (int g = 1; g <= 2; ++g)
        EXPECT_GT(countColour(shown, labelX, p.row(g) + 6 - p.ch, labelX + 3 * p.cw, p.row(g) + 6, Colour::Black), 10)
            << "label " << g;
    // The grouping variable's name heads the labels.
    EXPECT_GT(countColour(shown, labelX + p.cw, p.y0 - p.ch, labelX + 5 * p.cw, p.y0, Colour::Black), 10);

    TORVIK_VAR.RUN.GROUP_VALUE = 3;
    // Now the count equals the group's number, which is what makes this call draw the frame and
    // the intervals and write the file.
    TORVIK_VAR.RUN.GROUP_COUNT = 3;
    SHOAREACONF(3, data[2].area, data[2].seArea);
    auto pic = readBitmap("tmpCIplot.bmp");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->pixel(p.x0, p.y0), Colour::Black);
    EXPECT_EQ(pic->pixel(p.x0 + p.W, p.bottom(3)), Colour::Black);
    // 451 lies halfway between the ticks at 434 and 468, so no tick can blacken this pixel.
    EXPECT_EQ(pic->pixel(p.x0 + p.W - 17, p.bottom(3) + 1), Colour::White);  // the frame ends there
    // Three intervals on the axis 0.5 to 1.0 (range [0.59, 0.97]), centres at 128 + 680 (area - 0.5).
    for (auto [g, centre] : {std::pair{1, 332}, {2, 270}, {3, 406}})
        EXPECT_EQ(countColour(*pic, centre - 2, p.row(g) - 2, centre + 2, p.row(g) + 2, Colour::Black), 25) << g;
    EXPECT_EQ(GLOBAL_VAR.CI_WINDOW.hasReport, 1);
}

TEST_F(CiPlot, WithTwelveGroupsThePlotIsDrawnAtGroupEightAndLaterGroupsChangeNothing)
{
    groupBySite();
    std::vector<std::pair<double, double>> estimates;
    for (int g = 1; g <= 12; ++g) estimates.push_back({0.6 + 0.03 * g, 0.02});
    auto data = groups(estimates);
    // Left at 0 for eight groups, the count cannot trigger the plot; reaching group 8 does.
    TORVIK_VAR.RUN.GROUP_COUNT = 0;
    for (int g = 1; g <= 8; ++g) {
        TORVIK_VAR.RUN.GROUP_VALUE = g;
        SHOAREACONF(g, data[g - 1].area, data[g - 1].seArea);
    }
    auto pic = readBitmap("tmpCIplot.bmp");
    ASSERT_TRUE(pic);
    const Plot p;
    EXPECT_EQ(pic->pixel(p.x0, p.bottom(8)), Colour::Black);
    EXPECT_EQ(pic->pixel(p.x0 + p.W, p.bottom(8)), Colour::Black);
    for (int g = 1; g <= 8; ++g)
        EXPECT_GT(countColour(*pic, p.x0 + 1, p.row(g), p.x0 + p.W - 1, p.row(g), Colour::Black), 10) << g;
    // The bytes are kept before the later groups arrive; comparing them afterwards shows that the
    // file was not changed, and the pixels that the region was not either.
    const std::string written = fileBytes("tmpCIplot.bmp");
    for (int g = 9; g <= 12; ++g) {
        TORVIK_VAR.RUN.GROUP_VALUE = g;
        if (g == 12) TORVIK_VAR.RUN.GROUP_COUNT = 12;
        SHOAREACONF(g, data[g - 1].area, data[g - 1].seArea);
    }
    EXPECT_EQ(fileBytes("tmpCIplot.bmp"), written);
    EXPECT_TRUE(samePixels(*pic, ciPlotRegion()));
}

TEST_F(CiPlot, TitleLinesAndTheGroupColumn)
{
    auto& s = TORVIK_VAR.SETTINGS;
    s.CONF_95 = 0;
    s.CONF_99 = 1;
    s.SELECT_VAR1 = 4;
    s.SELECT_NAME1 = "Age";
    // These settings come out as the third title line: function 2 is printed as >, and the value
    // 40 as 40.0.
    s.SELECT_FUNC1 = 2;
    s.SELECT_VALUE1 = 40;
    run(groups({{0.8, 0.05}}));
    auto pic = readBitmap("tmpCIplot.bmp");
    ASSERT_TRUE(pic);
    const Plot p;
    const FontSpec font{"Courier New", NORMAL_FONT_POINTS * 1.125};
    Graphics expected(640, 480, Colour::White);
    const std::vector<std::string> lines = {"99% CONFIDENCE INTERVALS FOR AREA UNDER THE ROC",
                                            "Surrogate = Test, Gold Standard = Disease", "Selected by Age > 40.0"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto [w, h] = expected.textSize(lines[i], font);
        expected.text((640 - w) / 2, (h + 3) * int(i + 2), lines[i], font, Colour::Black);
    }
    // The comparison stops one row above the column heading, whose letters reach up from y0.
    EXPECT_TRUE(sameRows(*pic, expected, 0, p.y0 - p.ch - 1));
    // Without a grouping variable the column is headed "Group" and the row reads "All Data".
    Graphics column(640, 480, Colour::White);
    column.text(p.x0 + p.W + 3 * p.cw, p.y0, "Group", font, Colour::Black);
    column.text(p.x0 + p.W + 2 * p.cw, p.row(1) + 6, "All Data", font, Colour::Black);
    // The assertion inside ends the test at the first different pixel instead of reporting
    // thousands.
    for (int y = p.y0 - p.ch; y <= p.row(1) + 10; ++y)
        for (int x = p.x0 + p.W + 1; x < 640; ++x)
            ASSERT_EQ(pic->pixel(x, y), column.pixel(x, y)) << x << "," << y;
}

TEST_F(CiPlot, TheCloseBoxHidesTheWindowAndOnlyTheProgramClosesIt)
{
    run(groups({{0.8, 0.05}}));
    ReportWindow& r = GLOBAL_VAR.CI_WINDOW;
    EXPECT_EQ(windowPosition(r.windowHandle), (std::pair{r.savedX, r.savedY}));
    QMdiSubWindow* sub = subWindow("Plot of Confidence Limits for Area");
    ASSERT_NE(sub, nullptr);
    sub->close();
    processEvents();
    // The close box moves the window out of sight and keeps it: keepOpen stays negative and the
    // report is still there.
    EXPECT_EQ(windowPosition(r.windowHandle), (std::pair{-1000, -1000}));
    EXPECT_LT(r.keepOpen, 0);
    EXPECT_EQ(r.hasReport, 1);
    // closeReportWindow() is the program's way out; it clears both marks.
    closeReportWindow(r);
    processEvents();
    EXPECT_EQ(r.hasReport, 0);
    EXPECT_EQ(r.keepOpen, 0);
}

using CiPlotDeathTest = CiPlot;

TEST_F(CiPlotDeathTest, APlotThatCannotBeWrittenEndsTheProgram)
{
    // A directory of the same name is in the way, so the bitmap file cannot be created.
    QDir().mkdir("tmpCIplot.bmp");
    // The block runs in a child process. The count of 2 makes the second call write the plot,
    // which fails; the scripted user answers the message, and the program leaves with 1. Coming
    // back would reach exit(0) and fail the test. The empty pattern accepts any output.
    EXPECT_EXIT(
        {
            ScriptedUser user;
            user.always("Torvik Error Message").press("OK");
            SHOAREACONF(1, 0.8, 0.05);
            TORVIK_VAR.RUN.GROUP_COUNT = 2;
            SHOAREACONF(2, 0.7, 0.05);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
