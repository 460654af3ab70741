// The graphs saved as SVG, PDF and PNG: each file holds the picture the graph
// window drew — its curve, intervals and texts where the drawing rules put
// them, its texts as text — and a PNG has the bitmap's pixels.

#include <QFontInfo>

#include "graph_support.h"
#include "reports/save_output.h"
#include "vector_support.h"

namespace {

using namespace graphtest;
using namespace vectortest;

// Saves graphs through MA_SAVOUT4 (the ROC) and MA_SAVOUT3 (the plot of limits), reads the files
// back and checks what they hold. The tests first call run() to draw from group figures, except
// the last, which writes a bitmap of its own. The SVG and PDF tests work out expected positions
// from Layout and textWidth, measured in the font at hand, while the PNG test compares pixels with
// the bitmaps in the current folder. A save must come after the drawing.
const QString kBlack = "#000000";

// The layout of the rules: the ROC's plot square of 340 at x0 = 150 and
// y0 = (ch + 3) * 5 + 5; the plot of limits at x0 = 128, y0 = (ch + 3) * 5.
// Pixel positions are whole: every halving divides integers.
struct Layout {
    // Measured when a Layout is made, with FONT_SCALE applied, so make one only after SetUp has
    // set the scale. A ch of 15, say, gives rocTop 18 * 5 + 5 = 95 and ciTop 90.
    int cw, ch;
    Layout() { std::tie(cw, ch) = charSize(); }
    int rocTop() const { return (ch + 3) * 5 + 5; }
    int ciTop() const { return (ch + 3) * 5; }
};

// Leaves FONT_SCALE out, which agrees with charSize only while the scale is 1.0, as the fixture
// sets it.
int textWidth(const std::string& s)
{
    Graphics g(10, 10);
    return g.textSize(s, FontSpec{"Courier New", NORMAL_FONT_POINTS * 1.125}).first;
}

// Changes the area and its standard error alone: the plot of limits follows them, while the points
// of the curve stay those of the five categories.
GroupData interval(double area, double se)
{
    GroupData d = fiveCategories();
    d.area = area;
    d.seArea = se;
    return d;
}

class GraphFiles : public GraphTest {};

TEST_F(GraphFiles, TheRocGraphAsSvgHoldsItsCurveFrameAndAxisTextsWhereTheRulesPutThem)
{
    run({fiveCategories()});
    MA_SAVOUT4("roc.svg");
    ASSERT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    const SvgPicture svg = readSvg("roc.svg");
    ASSERT_TRUE(svg.read);
    EXPECT_EQ(svg.width, 640);
    EXPECT_EQ(svg.height, 480);
    const Layout l;
    const int left = 150, top = l.rocTop(), right = 490, bottom = top + 340;

    // The empirical curve from (1, 1) towards (0, 0), then on to the corner.
    const GroupData d = fiveCategories();
    // Coordinates are cut, not rounded: X[2] = 25/58 gives 150 + 146.55 = 296.55 and so 296. Y is
    // turned round because pixel rows grow downwards.
    auto point = [&](int i) { return QPointF(int(left + 340 * d.X[i]), int(top + 340 * (1.0 - d.Y[i]))); };
    EXPECT_EQ(point(1), QPointF(right, top));
    for (int i = 2; i <= d.K(); ++i) EXPECT_TRUE(hasSegment(svg, point(i - 1), point(i), kBlack)) << "segment " << i;
    EXPECT_TRUE(hasSegment(svg, point(d.K()), {double(left), double(bottom)}, kBlack));
    EXPECT_TRUE(hasSegment(svg, {double(left), double(bottom)}, {double(right), double(top)}, "#c0c0c0"));
    EXPECT_TRUE(hasSegment(svg, {left + 34.0 * 3, double(bottom)}, {left + 34.0 * 3, bottom + 5.0}, kBlack));

    // 10.125 points at 96 dpi: 13.5 pixels.
    for (const SvgText& t : svg.texts) {
        EXPECT_EQ(t.family, "Courier New") << t.text.toStdString();
        EXPECT_DOUBLE_EQ(t.size, 13.5) << t.text.toStdString();
    }
    const std::string title = "ROC for Surrogate = Test, Gold Standard = Disease";
    EXPECT_TRUE(hasTextAt(svg, QString::fromStdString(title), {double((640 - textWidth(title)) / 2), (l.ch + 3) * 2.0}));
    EXPECT_TRUE(hasTextAt(svg, "Specificity", {double(left + (340 - textWidth("Specificity")) / 2), top - l.ch - 5.0}));
    EXPECT_TRUE(hasTextAt(svg, "False Positive Rate",
                          {double(left + (340 - textWidth("False Positive Rate")) / 2), bottom + 2.0 * l.ch + 5}));
    // Rotated by 90 degrees it reads upwards, by 270 downwards.
    EXPECT_TRUE(hasTextAt(svg, "True Positive Rate",
                          {left - 4.0 * l.cw - 5, double(bottom - (340 - textWidth("True Positive Rate")) / 2)}, {0, -1}));
    // Starts from the top because it reads downwards, whereas the title on the left starts from
    // the bottom; both are centred on the 340 pixels.
    EXPECT_TRUE(hasTextAt(svg, "Sensitivity",
                          {right + 4.0 * l.cw + 5, double(top + (340 - textWidth("Sensitivity")) / 2)}, {0, 1}));
    // " .20" under the second tick of the false positive rate, "1.00" left of the top.
    const double labelX = left + 68 - 2 * l.cw - l.cw / 2;
    EXPECT_TRUE(hasTextAt(svg, " .20", {labelX, bottom + l.ch + 5.0}));
    EXPECT_TRUE(hasTextAt(svg, "1.00", {left - 4.0 * l.cw - 5, top + l.ch / 2.0}));
    EXPECT_EQ(svg.images, 0);
}

TEST_F(GraphFiles, ThePlotOfLimitsAsSvgHoldsTheIntervalAndItsAxisTexts)
{
    run({interval(0.8, 0.05)});
    MA_SAVOUT3("ci.svg");
    ASSERT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    const SvgPicture svg = readSvg("ci.svg");
    ASSERT_TRUE(svg.read);
    const Layout l;
    const int y0 = l.ciTop(), y = y0 + 2 * l.ch, yb = y0 + 4 * l.ch;
    // The axis runs from 0.5 to 1.0: x = 128 + 340 (v - 0.5) / 0.5; the 95%
    // limits 0.702 and 0.898 fall at 265.36 and 398.64, the area at 332.
    EXPECT_TRUE(hasSegment(svg, {332, double(y)}, {398, double(y)}, kBlack));
    // The interval is checked as two halves running outwards from the area, each end cut to a
    // whole pixel: 398.64 to 398 and 265.36 to 265.
    EXPECT_TRUE(hasSegment(svg, {332, double(y)}, {265, double(y)}, kBlack));
    EXPECT_TRUE(hasSegment(svg, {398, y + 5.0}, {398, y - 5.0}, kBlack));
    EXPECT_TRUE(hasSegment(svg, {265, y + 5.0}, {265, y - 5.0}, kBlack));
    EXPECT_TRUE(hasSegment(svg, {128 + 34.0 * 4, yb + 5.0}, {128 + 34.0 * 4, double(yb)}, kBlack));

    const std::string title = "95% CONFIDENCE INTERVALS FOR AREA UNDER THE ROC";
    EXPECT_TRUE(hasTextAt(svg, QString::fromStdString(title), {double((640 - textWidth(title)) / 2), (l.ch + 3) * 2.0}));
    // 340 / 3 is an integer division: 113, so the text starts at 241.
    EXPECT_TRUE(hasTextAt(svg, "Area Under ROC", {128 + 340 / 3, yb + l.ch + 20.0}));
    EXPECT_TRUE(hasTextAt(svg, "0.50", {128.0 - 2 * l.cw - l.cw / 2, yb + l.ch + 5.0}));
    EXPECT_TRUE(hasTextAt(svg, "1.00", {128.0 + 340 - 2 * l.cw - l.cw / 2, yb + l.ch + 5.0}));
    EXPECT_TRUE(hasTextAt(svg, "All Data", {128.0 + 340 + 2 * l.cw, y + 6.0}));
}

TEST_F(GraphFiles, AsPdfTheAxisTitlesAreTextInTheGraphsFontTheRotatedOnesRotated)
{
    struct Case {
        const char* name;
        void (*save)(const std::string&);
        std::vector<const char*> across, upright;
    };
    const Case cases[] = {
        {"roc.pdf", MA_SAVOUT4, {"Specificity", "False Positive Rate"}, {"True Positive Rate", "Sensitivity"}},
        {"ci.pdf", MA_SAVOUT3, {"95% CONFIDENCE INTERVALS FOR AREA UNDER THE ROC", "Area Under ROC"}, {}},
    };
    run({interval(0.8, 0.05)});
    const Layout l;
    for (const Case& c : cases) {
        c.save(c.name);
        ASSERT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0) << c.name;
        const std::vector<PdfWord> words = pdfWords(c.name);
        for (const char* text : c.across) {
            const std::vector<PdfWord> found = phrase(words, text);
            ASSERT_FALSE(found.empty()) << text << " in " << wordList(words);
            // A box wider than high means text running across; the rotated titles below must have
            // it the other way round.
            EXPECT_GT(found[0].xMax - found[0].xMin, found[0].yMax - found[0].yMin) << text;
        }
        for (const char* text : c.upright) {
            std::vector<PdfWord> found = phrase(words, text);
            ASSERT_FALSE(found.empty()) << text << " in " << wordList(words);
            EXPECT_LT(found[0].xMax - found[0].xMin, found[0].yMax - found[0].yMin) << text;
        }
    }
    // "Specificity" starts where the pixels put it, in points of 3/4 pixel.
    const std::vector<PdfWord> specificity = phrase(pdfWords("roc.pdf"), "Specificity");
    ASSERT_FALSE(specificity.empty());
    // A PDF counts 72 points to the inch, the pixels 96, hence 0.75. The margins of 2 and 4 points
    // allow for a word's box that does not begin exactly at the text's position.
    EXPECT_NEAR(specificity[0].xMin, (150 + (340 - textWidth("Specificity")) / 2) * 0.75, 2.0);
    EXPECT_NEAR(specificity[0].yMax, (l.rocTop() - l.ch - 5) * 0.75, 4.0);

    // Needs the pdffonts program on the path; where it cannot be started, waitForFinished returns
    // false and the test stops.
    QProcess fonts;
    fonts.start("pdffonts", {"roc.pdf"});
    ASSERT_TRUE(fonts.waitForFinished(30000));
    // The face the system gives for "Courier New", embedded.
    const QString face = QFontInfo(QFont("Courier New")).family().remove(' ');
    // Font names in a PDF have no blanks, so they were removed from the family; contains() lets a
    // prefix or a style name stand around it.
    EXPECT_TRUE(QString(fonts.readAllStandardOutput()).contains(face)) << face.toStdString();
}

TEST_F(GraphFiles, AsPngEveryGraphHasTheBitmapsPixels)
{
    struct Case {
        const char* name;
        bool multiple;
        int groups;
    };
    // The order matters: groupBySite and useMultipleGraph change settings that nothing in the loop
    // sets back, so the single graph has to come first.
    for (const Case c : {Case{"one", false, 1}, Case{"six", true, 6}}) {
        if (c.multiple) {
            groupBySite();
            useMultipleGraph();
        }
        std::vector<GroupData> groups;
        // Each group gets its own interval, from 0.65 (0.02) to 0.90 (0.12); the upper limit of
        // the last, 0.9 + 1.96 x 0.12 = 1.135, passes the end of the axis.
        for (int g = 1; g <= c.groups; ++g) groups.push_back(interval(0.6 + 0.05 * g, 0.02 * g));
        run(groups);
        const std::string roc = std::string(c.name) + "-roc.png", ci = std::string(c.name) + "-ci.png";
        MA_SAVOUT4(roc);
        MA_SAVOUT3(ci);
        ASSERT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
        // The individual graph is compared with the bitmap of group 1, the multiple one with a
        // single bitmap for all six; the plot of limits has the same bitmap name in both cases.
        for (auto [png, bmp] : {std::pair{roc, std::string(c.multiple ? "tmpROCall.bmp" : "tmpROCgrp1.bmp")},
                                std::pair{ci, std::string("tmpCIplot.bmp")}}) {
            Picture p;
            ASSERT_TRUE(p.load(png, PictureFormat::Png)) << png;
            Graphics saved(p.width(), p.height());
            saved.paint(p, 0, 0);
            auto bitmap = readBitmap(bmp);
            ASSERT_TRUE(bitmap);
            EXPECT_TRUE(samePixels(saved, *bitmap)) << png;
        }
    }
}

TEST_F(GraphFiles, SeveralIndividualGraphsGoToNumberedFilesEachWithItsOwnGroup)
{
    groupBySite();
    // The three curves are identical, so the group's line is what tells the files apart.
    run({fiveCategories(), fiveCategories(), fiveCategories()});
    // The window shows group 1 again; each file still holds its own group.
    user_.expect("Message").press("OK");  // 201
    MA_SAVOUT4("site.svg");
    ASSERT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    for (int k = 1; k <= 3; ++k) {
        const SvgPicture svg = readSvg("site(" + std::to_string(k) + ").svg");
        ASSERT_TRUE(svg.read) << k;
        for (int other = 1; other <= 3; ++other)
            EXPECT_EQ(textsSaying(svg, QString("for Site = %1.0").arg(other)).size(), other == k ? 1u : 0u) << k;
    }
    EXPECT_FALSE(fileExists("site.svg"));
}

TEST_F(GraphFiles, ABitmapThisProgramDidNotDrawIsWrittenAsItsPixels)
{
    // No run() here: the picture goes straight to the file name that the plot of limits uses, so
    // its pixels are all there is to save. The SVG then holds one image and no text or lines.
    Graphics g(640, 480, Colour::White);
    g.rectangle(100, 100, 300, 200, Colour::Blue, true);
    ASSERT_TRUE(g.writeBmp("tmpCIplot.bmp"));
    MA_SAVOUT3("plot.svg");
    ASSERT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    const SvgPicture svg = readSvg("plot.svg");
    EXPECT_EQ(svg.images, 1);
    EXPECT_TRUE(svg.texts.empty());
    EXPECT_TRUE(svg.segments.empty());
}

}  // namespace
