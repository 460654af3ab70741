// The ROC graph: geometry, colours and markers of its pictures read back
// from the temporary bitmaps, the files each mode writes, and the scroll bar
// that steps through the groups.

#include <QScrollBar>
#include <QWidget>

#include <cmath>

#include "graph_support.h"

namespace {

using namespace graphtest;

double normalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// The layout of a picture, worked out from the rules: the plot square of
// 340 at x0 (150 individual, 75 multiple) and y0 = (ch + 3) * 5 + 5.
struct Plot {
    int x0, y0, W = 340, H = 340, cw, ch;
    explicit Plot(bool multiple)
    {
        auto [w, h] = charSize();
        cw = w;
        ch = h;
        x0 = multiple ? 75 : 150;
        y0 = (ch + 3) * 5 + 5;
    }
    int x(double fpr) const { return int(x0 + W * fpr); }
    int y(double tpr) const { return int(y0 + H * (1.0 - tpr)); }
    int legendX() const { return x0 + W + 4 * cw + 3 * ch + 5; }
    int legendY(int group) const { return y0 + (2 * group - 1) * ch; }
};

// A filled marker covers the 5 x 5 square around its centre.
bool filledMarker(const Graphics& g, int x, int y, Rgb colour) { return countColour(g, x - 2, y - 2, x + 2, y + 2, colour) == 25; }

// A hollow marker: white inside, the outline 3 pixels out on each side.
bool hollowMarker(const Graphics& g, int x, int y, Rgb colour)
{
    return countColour(g, x - 1, y - 1, x + 1, y + 1, Colour::White) == 9 && g.pixel(x - 3, y) == colour &&
           g.pixel(x + 3, y) == colour && g.pixel(x, y - 3) == colour && g.pixel(x, y + 3) == colour;
}

class RocGraph : public GraphTest {};

TEST_F(RocGraph, IndividualPictureHasItsFrameDiagonalTicksCurveAndMarkers)
{
    run({fiveCategories()});
    auto pic = readBitmap("tmpROCgrp1.bmp");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width(), 640);
    EXPECT_EQ(pic->height(), 480);
    const Plot p(false);
    const int left = p.x0, top = p.y0, right = p.x0 + p.W, bottom = p.y0 + p.H;

    for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}})
        EXPECT_EQ(pic->pixel(x, y), Colour::Black) << "corner " << x << "," << y;
    EXPECT_EQ(pic->pixel(left - 1, top + 50), Colour::White);
    EXPECT_EQ(pic->pixel(left + 1, top + 50), Colour::White);
    // The chance line runs at 45 degrees from the bottom left to the top right.
    for (int k : {60, 100, 200, 300}) EXPECT_EQ(pic->pixel(left + k, bottom - k), Colour::Silver) << k;

    // Ticks every 34 pixels, 5 long, outside all four edges.
    const int tx = left + 34 * 5, ty = top + 34 * 3;
    for (int d = 1; d <= 5; ++d) {
        EXPECT_EQ(pic->pixel(tx, bottom + d), Colour::Black);
        EXPECT_EQ(pic->pixel(tx, top - d), Colour::Black);
        EXPECT_EQ(pic->pixel(left - d, ty), Colour::Black);
        EXPECT_EQ(pic->pixel(right + d, ty), Colour::Black);
    }
    EXPECT_EQ(pic->pixel(tx, bottom + 6), Colour::White);
    EXPECT_EQ(pic->pixel(left - 6, ty), Colour::White);
    EXPECT_EQ(pic->pixel(tx + 17, bottom + 3), Colour::White);  // between two ticks

    // The empirical points, each a filled black marker; a segment between
    // points 2 and 3 is black in its middle.
    const GroupData d = fiveCategories();
    for (int i = 1; i <= d.K(); ++i)
        EXPECT_TRUE(filledMarker(*pic, p.x(d.X[i]), p.y(d.Y[i]), Colour::Black)) << "point " << i;
    const int mx = (p.x(d.X[2]) + p.x(d.X[3])) / 2;
    EXPECT_GT(countColour(*pic, mx, top, mx, bottom, Colour::Black), 2);
    // From the last point the curve runs on to the bottom left corner.
    const int ex = (p.x(d.X[5]) + left) / 2, ey = (p.y(d.Y[5]) + bottom) / 2;
    EXPECT_GT(countColour(*pic, ex - 1, ey - 1, ex + 1, ey + 1, Colour::Black), 0);

    EXPECT_FALSE(fileExists("tmpROCall.bmp"));
    EXPECT_EQ(TORVIK_VAR.PLOT_SCROLL_MAX, 0);
    EXPECT_EQ(GLOBAL_VAR.ROC_WINDOW.hasReport, 1);
    EXPECT_LT(GLOBAL_VAR.ROC_WINDOW.keepOpen, 0);
    EXPECT_EQ(windowCaption(GLOBAL_VAR.ROC_WINDOW.windowHandle), "ROC Graph");
    EXPECT_TRUE(samePixels(*pic, rocGraphRegion()));  // the window shows what was written
}

TEST_F(RocGraph, BinormalCurveFollowsTheFittedModelInNinetyNineSteps)
{
    TORVIK_VAR.SETTINGS.MODEL_NONPARAMETRIC = 0;
    TORVIK_VAR.SETTINGS.MODEL_BINORMAL = 1;
    TORVIK_VAR.SETTINGS.GRAPH_POINTS_AND_CURVE = 0;
    TORVIK_VAR.SETTINGS.GRAPH_CURVE_ONLY = 1;
    struct Case {
        double dPrime, b;
    };
    for (Case c : {Case{0.0, 1.0}, Case{2.3237, 0.7130}, Case{1.0, 1.0}}) {
        GroupData d = fiveCategories();
        d.dPrime = c.dPrime;
        d.b = c.b;
        run({d});
        auto pic = readBitmap("tmpROCgrp1.bmp");
        ASSERT_TRUE(pic);
        const Plot p(false);
        // Vertices 25, 50 and 75 of the curve lie at x = 0.25, 0.5 and 0.75,
        // whose normal quantiles are -0.6744897501960817, 0 and 0.6744897501960817;
        // there the false negative rate is Phi(b (-z - dPrime)) = 1 - Phi(A + B z).
        const double zs[] = {-0.6744897501960817, 0.0, 0.6744897501960817};
        const double xs[] = {0.25, 0.5, 0.75};
        for (int i = 0; i < 3; ++i) {
            const double fnr = normalCdf(c.b * (-zs[i] - c.dPrime));
            const int px = int(p.x0 + p.W * xs[i]), py = int(p.y0 + p.H * fnr);
            EXPECT_GT(countColour(*pic, px - 1, py - 1, px + 1, py + 1, Colour::Black), 0)
                << "dPrime " << c.dPrime << " b " << c.b << " at x = " << xs[i];
        }
        // Curve only: no markers at the data points that lie off the curve.
        const int qx = p.x(d.X[3]), qy = p.y(d.Y[3]);
        EXPECT_FALSE(filledMarker(*pic, qx, qy, Colour::Black));
    }
}

}  // namespace

namespace {

using namespace graphtest;

// Three groups whose curves part well: the five-category example, a better
// test and a poorer one.
std::vector<GroupData> threeGroups()
{
    GroupData better;
    better.X = {0.0, 1.0, 0.30, 0.10, 0.02};
    better.Y = {0.0, 1.0, 0.97, 0.85, 0.60};
    better.area = 0.93;
    better.seArea = 0.02;
    GroupData poorer;
    poorer.X = {0.0, 1.0, 0.70, 0.45, 0.20};
    poorer.Y = {0.0, 1.0, 0.80, 0.55, 0.30};
    poorer.area = 0.64;
    poorer.seArea = 0.05;
    return {fiveCategories(), better, poorer};
}

TEST_F(RocGraph, MultipleGraphDrawsEachGroupInItsColourWithALegend)
{
    groupBySite();
    useMultipleGraph();
    auto groups = threeGroups();
    groups[2].status = 3;  // the third group's fit did not converge
    run(groups);
    auto pic = readBitmap("tmpROCall.bmp");
    ASSERT_TRUE(pic);
    const Plot p(true);
    EXPECT_EQ(pic->pixel(p.x0, p.y0), Colour::Black);
    EXPECT_EQ(pic->pixel(p.x0 + p.W, p.y0 + p.H), Colour::Black);
    EXPECT_EQ(pic->pixel(p.x0 + 100, p.y0 + p.H - 100), Colour::Silver);

    // Group 1 black, group 2 red; filled markers at their points (at (1, 1)
    // and where the red curve crosses, group 2 covers group 1).
    for (int i = 2; i <= 4; ++i)
        EXPECT_TRUE(filledMarker(*pic, p.x(groups[0].X[i]), p.y(groups[0].Y[i]), Colour::Black)) << i;
    for (int i = 2; i <= groups[1].K(); ++i)
        EXPECT_TRUE(filledMarker(*pic, p.x(groups[1].X[i]), p.y(groups[1].Y[i]), Colour::Red)) << i;
    // Between the red markers the segment is red too.
    const int mx = (p.x(groups[1].X[3]) + p.x(groups[1].X[4])) / 2;
    EXPECT_GT(countColour(*pic, mx, p.y0, mx, p.y0 + p.H, Colour::Red), 0);
    // The third group drew no curve: nothing green in the plot, the red note instead.
    EXPECT_EQ(countColour(*pic, p.x0 + 1, p.y0 + 1, p.x0 + p.W - 1, p.y0 + p.H - 20, Colour::Green), 0);
    EXPECT_GT(countColour(*pic, p.x0 + 10, p.y0 + p.H - p.ch, p.x0 + p.W - 1, p.y0 + p.H - 1, Colour::Red), 20);

    // Legend: the grouping variable's name, then per group a marker and its value in its colour.
    const int xl = p.legendX();
    EXPECT_GT(countColour(*pic, xl, p.y0 - p.ch, xl + 4 * p.cw, p.y0, Colour::Black), 10);  // "Site"
    const Rgb colours[] = {Colour::Black, Colour::Red, Colour::Green};
    for (int g = 1; g <= 3; ++g) {
        const int y = p.legendY(g);
        EXPECT_TRUE(filledMarker(*pic, xl, y, colours[g - 1])) << "legend " << g;
        EXPECT_GT(countColour(*pic, xl + 2 * p.cw, y + 6 - p.ch, xl + 6 * p.cw, y + 6, colours[g - 1]), 10)
            << "value of group " << g;
    }
    EXPECT_EQ(countColour(*pic, xl - 3, p.legendY(4) - 3, xl + 10 * p.cw, p.legendY(4) + 6, Colour::White),
              (10 * p.cw + 4) * 10);  // no fourth entry

    EXPECT_FALSE(fileExists("tmpROCgrp1.bmp"));
    EXPECT_EQ(TORVIK_VAR.PLOT_SCROLL_MAX, 0);
    EXPECT_TRUE(samePixels(*pic, rocGraphRegion()));
}

TEST_F(RocGraph, MultipleGraphShowsEightGroupsAndTheLaterOnesDrawNothing)
{
    groupBySite();
    useMultipleGraph();
    std::vector<GroupData> groups;
    for (int g = 1; g <= 10; ++g) {
        GroupData d;
        const double f = 0.05 * g;  // each group a little further from the diagonal
        d.X = {0.0, 1.0, 0.6 - f, 0.3 - f / 2};
        d.Y = {0.0, 1.0, 0.8, 0.5};
        d.area = 0.7;
        d.seArea = 0.04;
        groups.push_back(d);
    }
    run(groups);
    auto pic = readBitmap("tmpROCall.bmp");
    ASSERT_TRUE(pic);
    const Plot p(true);
    const int xl = p.legendX();
    const Rgb colours[] = {Colour::Black, Colour::Red, Colour::Green, Colour::Blue};
    for (int g = 1; g <= 8; ++g) {
        const Rgb c = colours[(g - 1) % 4];
        if (g <= 4) {
            EXPECT_TRUE(filledMarker(*pic, xl, p.legendY(g), c)) << "legend " << g;
        } else {
            EXPECT_TRUE(hollowMarker(*pic, xl, p.legendY(g), c)) << "legend " << g;
            // Groups 5 to 8 mark their points hollow as well.
            EXPECT_TRUE(hollowMarker(*pic, p.x(groups[g - 1].X[2]), p.y(0.8), c)) << "point of group " << g;
        }
    }
    for (int g = 9; g <= 10; ++g)
        EXPECT_EQ(countColour(*pic, xl - 3, p.legendY(g) - 3, xl + 3, p.legendY(g) + 3, Colour::White), 49) << g;

    // A ninth group handed over directly changes nothing at all.
    const std::string before = fileBytes("tmpROCall.bmp");
    TORVIK_VAR.RUN.GROUP_COUNT = 0;
    SHOROCPLOT(9, groups[8].K(), groups[8].X.data(), groups[8].Y.data(), 0.0, 1.0, 0);
    EXPECT_EQ(fileBytes("tmpROCall.bmp"), before);
    EXPECT_TRUE(samePixels(*pic, rocGraphRegion()));
}

TEST_F(RocGraph, AGroupThatCouldNotBeEstimatedGetsTheRedNoteAndStillItsAxes)
{
    struct Case {
        int K;
        int status;
    };
    for (Case c : {Case{1, 0}, Case{5, 1}, Case{5, 2}, Case{5, 3}}) {
        GroupData d = fiveCategories();
        d.X.resize(c.K + 1);
        d.Y.resize(c.K + 1);
        d.status = c.status;
        run({d});
        auto pic = readBitmap("tmpROCgrp1.bmp");
        ASSERT_TRUE(pic) << c.K << "/" << c.status;
        const Plot p(false);
        // "THIS ROC COULD NOT BE ESTIMATED." with its baseline at (x0 + 40, y0 + 20).
        const int red =
            countColour(*pic, p.x0 + 38, p.y0 + 18 - p.ch, p.x0 + 40 + 34 * p.cw, p.y0 + 24, Colour::Red);
        EXPECT_GT(red, 100) << c.K << "/" << c.status;
        EXPECT_EQ(countColour(*pic, 0, 0, 639, 479, Colour::Red), red);
        EXPECT_EQ(pic->pixel(p.x0, p.y0), Colour::Black);
        EXPECT_EQ(pic->pixel(p.x0 + p.W, p.y0 + p.H), Colour::Black);
        EXPECT_EQ(pic->pixel(p.x0 + 200, p.y0 + p.H - 200), Colour::Silver);
        // No curve and no markers: inside the frame only the diagonal and the note.
        EXPECT_FALSE(filledMarker(*pic, p.x(d.X[1]), p.y(d.Y[1]), Colour::Black));
        EXPECT_EQ(countColour(*pic, p.x0 + 1, p.y0 + 30, p.x0 + p.W - 1, p.y0 + p.H - 1, Colour::Black), 0);
        EXPECT_EQ(GLOBAL_VAR.ROC_WINDOW.hasReport, 1);
    }
}

TEST_F(RocGraph, TheBitmapsOfEachModeAfterRunsOfOneThreeAndTenGroups)
{
    for (bool multiple : {false, true}) {
        for (int n : {1, 3, 10}) {
            QTemporaryDir folder;
            QDir::setCurrent(folder.path());
            groupBySite();
            TORVIK_VAR.SETTINGS.GRAPH_INDIVIDUAL = multiple ? 0 : 1;
            TORVIK_VAR.SETTINGS.GRAPH_MULTIPLE = multiple ? 1 : 0;
            run(std::vector<GroupData>(n, fiveCategories()));
            const std::string what = (multiple ? "multiple, " : "individual, ") + std::to_string(n) + " groups";
            for (int g = 1; g <= 11; ++g)
                EXPECT_EQ(fileExists("tmpROCgrp" + std::to_string(g) + ".bmp"), !multiple && g <= n) << what << ", " << g;
            EXPECT_EQ(fileExists("tmpROCall.bmp"), multiple) << what;
            EXPECT_TRUE(fileExists("tmpCIplot.bmp")) << what;
            EXPECT_EQ(TORVIK_VAR.PLOT_SCROLL_MAX, !multiple && n > 1 ? n : 0) << what;
            EXPECT_EQ(TORVIK_VAR.PLOT_SCROLL_POS, 0) << what;
        }
    }
}

QScrollBar* rocScrollBar()
{
    for (QWidget* w : QApplication::allWidgets()) {
        auto* bar = qobject_cast<QScrollBar*>(w);
        if (!bar || bar->orientation() != Qt::Vertical) continue;
        for (QWidget* up = bar->parentWidget(); up; up = up->parentWidget()) {
            if (qobject_cast<QMdiSubWindow*>(up)) break;
            if (up->windowTitle() == "ROC Graph") return bar;
        }
    }
    return nullptr;
}

TEST_F(RocGraph, AfterSeveralGroupsTheWindowShowsGroupOneAndTheScrollBarStepsThroughThem)
{
    groupBySite();
    auto groups = threeGroups();
    // While the run goes on the bar has room for ten groups.
    TORVIK_VAR.RUN.GROUP_VALUE = 1;
    SHOAREACONF(1, groups[0].area, groups[0].seArea);
    SHOROCPLOT(1, groups[0].K(), groups[0].X.data(), groups[0].Y.data(), 0.0, 1.0, 0);
    EXPECT_EQ(TORVIK_VAR.PLOT_SCROLL_MAX, 10);
    closeReportWindow(GLOBAL_VAR.ROC_WINDOW);
    closeReportWindow(GLOBAL_VAR.CI_WINDOW);

    run(groups);
    auto first = readBitmap("tmpROCgrp1.bmp");
    auto second = readBitmap("tmpROCgrp2.bmp");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(samePixels(*first, *second));
    EXPECT_TRUE(samePixels(*first, rocGraphRegion()));
    EXPECT_EQ(TORVIK_VAR.PLOT_SCROLL_MAX, 3);

    QScrollBar* bar = rocScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 0);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the user's click on the arrow
    EXPECT_EQ(TORVIK_VAR.PLOT_SCROLL_POS, 1);
    EXPECT_TRUE(samePixels(*second, rocGraphRegion()));
    bar->triggerAction(QAbstractSlider::SliderToMaximum);  // position 3: there is no fourth group
    EXPECT_EQ(TORVIK_VAR.PLOT_SCROLL_POS, 3);
    EXPECT_TRUE(samePixels(*second, rocGraphRegion()));
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_TRUE(samePixels(*first, rocGraphRegion()));
}

TEST_F(RocGraph, AnOldRunsPictureIsNeverShownForAGroupThisRunDidNotDraw)
{
    groupBySite();
    run(threeGroups());
    closeReportWindow(GLOBAL_VAR.ROC_WINDOW);
    closeReportWindow(GLOBAL_VAR.CI_WINDOW);
    // The next run reports groups 1 and 3 only (group 2 had no category left).
    auto groups = threeGroups();
    TORVIK_VAR.RUN.GROUP_COUNT = 0;
    SHOROCPLOT(1, groups[0].K(), groups[0].X.data(), groups[0].Y.data(), 0.0, 1.0, 0);
    TORVIK_VAR.RUN.GROUP_COUNT = 3;
    SHOROCPLOT(3, groups[2].K(), groups[2].X.data(), groups[2].Y.data(), 0.0, 1.0, 0);
    auto first = readBitmap("tmpROCgrp1.bmp");
    ASSERT_TRUE(first);
    TORVIK_VAR.PLOT_SCROLL_POS = 1;
    EXPECT_EQ(ROCSCROLL(), 2);
    EXPECT_TRUE(samePixels(*first, rocGraphRegion()));
}

TEST_F(RocGraph, TitleLinesSitOnTheLinesTheirNumberGives)
{
    auto& s = TORVIK_VAR.SETTINGS;
    const std::string title = "ROC for Surrogate = Test, Gold Standard = Disease";
    struct Case {
        const char* what;
        bool group, select, multiple;
        std::vector<std::string> lines;  // from line 1; "" leaves a line empty
    };
    const std::vector<Case> cases = {
        {"alone", false, false, false, {"", title}},
        {"grouped", true, false, false, {title, "for Site = 2.5"}},
        {"grouped and selected", true, true, false,
         {title, "for Site = 2.5", "Selected by Age >= 65.0 OR Sex = ' '"}},
        {"multiple", true, false, true, {"", title}},
        {"multiple and selected", true, true, true, {title, "Selected by Age >= 65.0 OR Sex = ' '"}},
    };
    for (const Case& c : cases) {
        s = AnalysisSettings{};
        s.SURROGATE_NAME = "Test";
        s.GOLD_NAME = "Disease";
        if (c.group) groupBySite();
        if (c.multiple) useMultipleGraph();
        if (c.select) {
            s.SELECT_VAR1 = 4;
            s.SELECT_NAME1 = "Age";
            s.SELECT_FUNC1 = 4;
            s.SELECT_VALUE1 = 65;
            s.SELECT_VAR2 = 5;
            s.SELECT_NAME2 = "Sex";
            s.SELECT_FUNC2 = 1;
            s.SELECT_TEXT2 = "";
            s.SELECT_JOIN = 2;
            GLOBAL_VAR.DATA.VAR_TYPE[5] = 'C';
        }
        TORVIK_VAR.RUN.GROUP_VALUE = 2.5;
        TORVIK_VAR.RUN.GROUP_COUNT = 1;
        GroupData d = fiveCategories();
        SHOROCPLOT(1, d.K(), d.X.data(), d.Y.data(), 0.0, 1.0, 0);
        auto pic = readBitmap(c.multiple ? "tmpROCall.bmp" : "tmpROCgrp1.bmp");
        ASSERT_TRUE(pic) << c.what;

        // The same lines drawn by hand where the rules put them.
        Graphics expected(640, 480, Colour::White);
        const FontSpec font{"Courier New", NORMAL_FONT_POINTS * 1.125};
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            if (c.lines[i].empty()) continue;
            auto [w, h] = expected.textSize(c.lines[i], font);
            expected.text((640 - w) / 2, (h + 3) * int(i + 1), c.lines[i], font, Colour::Black);
        }
        const Plot p(c.multiple);
        // Down to just above the "Specificity" title.
        EXPECT_TRUE(sameRows(*pic, expected, 0, p.y0 - 2 * p.ch - 5)) << c.what;
        closeReportWindow(GLOBAL_VAR.ROC_WINDOW);
    }
}

TEST_F(RocGraph, ASmallScreenGivesALowerRegionAndSmallerFonts)
{
    GLOBAL_VAR.SCREEN_HEIGHT = 600;
    GLOBAL_VAR.FONT_SCALE = 0.9;
    run({fiveCategories()});
    auto pic = readBitmap("tmpROCgrp1.bmp");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width(), 640);
    EXPECT_EQ(pic->height(), 470);
    const Plot p(false);
    EXPECT_LT(p.ch, 16);  // the scaled font is smaller than the full-size one
    EXPECT_EQ(pic->pixel(p.x0, p.y0), Colour::Black);
    EXPECT_EQ(pic->pixel(p.x0 + p.W, p.y0 + p.H), Colour::Black);
    EXPECT_EQ(pic->pixel(p.x0, p.y0 - 5), Colour::Black);      // the end of the top left tick
    EXPECT_EQ(pic->pixel(p.x0 + 17, p.y0 - 2), Colour::White);  // between two ticks
}

TEST_F(RocGraph, TheCloseBoxHidesTheWindowAndOnlyTheProgramClosesIt)
{
    run({fiveCategories()});
    ReportWindow& r = GLOBAL_VAR.ROC_WINDOW;
    const auto first = std::pair{r.savedX, r.savedY};
    EXPECT_EQ(windowPosition(r.windowHandle), first);
    QMdiSubWindow* sub = subWindow("ROC Graph");
    ASSERT_NE(sub, nullptr);
    sub->close();  // the close box
    processEvents();
    EXPECT_TRUE(windowExists(r.windowHandle));
    EXPECT_EQ(windowPosition(r.windowHandle), (std::pair{-1000, -1000}));
    EXPECT_LT(r.keepOpen, 0);
    EXPECT_EQ(r.hasReport, 1);

    closeReportWindow(r);  // as a new analysis does
    processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(r.keepOpen, 0);
    EXPECT_EQ(r.hasReport, 0);
    EXPECT_FALSE(windowExists(r.windowHandle));
    EXPECT_TRUE(fileExists("tmpROCgrp1.bmp"));  // the bitmaps stay until the program ends
}

using RocGraphDeathTest = RocGraph;

TEST_F(RocGraphDeathTest, ABitmapThatCannotBeWrittenEndsTheProgram)
{
    QDir().mkdir("tmpROCgrp1.bmp");  // a folder where the picture should go
    EXPECT_EXIT(
        {
            ScriptedUser user;
            user.always("Torvik Error Message").press("OK");
            run({fiveCategories()});
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace

namespace {
using namespace graphtest;

// The Youden point of the accuracy at cut-offs: a red ring of radius 6 and 7
// round the point and its label in red, on individual graphs only.
TEST_F(RocGraph, AMarkedPointGetsARedRingAndItsLabelOnIndividualGraphsOnly)
{
    const GroupData d = fiveCategories();
    const std::string label = "Youden 3.000, J = 0.5000";
    auto draw = [&d](RocGraphStyle style, bool marked, const std::string& text) {
        if (marked) style.mark = GraphMark{d.X[3], d.Y[3], text};
        TORVIK_VAR.RUN.GROUP_COUNT = 1;
        drawRocGraph(1, d.K(), d.X.data(), d.Y.data(), d.dPrime, d.b, d.status, style);
    };
    draw(rocGraphStyle(), true, label);
    auto pic = readBitmap("tmpROCgrp1.bmp");
    ASSERT_TRUE(pic);
    const Plot p(false);
    const int x = p.x(d.X[3]), y = p.y(d.Y[3]);
    for (int r : {6, 7})
        for (auto [dx, dy] : {std::pair{r, 0}, {-r, 0}, {0, r}, {0, -r}})
            EXPECT_EQ(pic->pixel(x + dx, y + dy), Colour::Red) << r << " " << dx << "," << dy;
    EXPECT_TRUE(filledMarker(*pic, x, y, Colour::Black));  // the point itself stays as it was
    // The label is a text of the drawing, in red beside the ring, inside the plot.
    const Drawing* drawn = graphDrawing("tmpROCgrp1.bmp");
    ASSERT_NE(drawn, nullptr);
    std::string svg;
    ASSERT_TRUE(drawn->encode(PictureFormat::Svg, svg));
    EXPECT_NE(svg.find(label), std::string::npos);
    EXPECT_GT(countColour(*pic, p.x0, p.y0, p.x0 + p.W, p.y0 + p.H, Colour::Red), 60);

    // No mark: no red anywhere.
    draw(rocGraphStyle(), false, label);
    pic = readBitmap("tmpROCgrp1.bmp");
    ASSERT_TRUE(pic);
    EXPECT_EQ(countColour(*pic, 0, 0, pic->width() - 1, pic->height() - 1, Colour::Red), 0);

    // The multiple graph leaves the mark out.
    groupBySite();
    RocGraphStyle multiple = rocGraphStyle();
    multiple.multiple = true;
    draw(multiple, true, label);
    pic = readBitmap("tmpROCall.bmp");
    ASSERT_TRUE(pic);
    const Plot m(true);
    EXPECT_FALSE(pic->pixel(m.x(d.X[3]) + 7, m.y(d.Y[3])) == Colour::Red);
}
}  // namespace
