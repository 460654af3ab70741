// What a graphics region keeps of what was drawn on it: written again as
// pixels it is the region's picture, written as vectors it holds only what
// was drawn since the last clear, resize or picture over the whole region,
// and replayed at another scale it is the same picture larger.

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/layer_internal.h"
#include "platform/window.h"
#include "../reports/vector_support.h"

namespace {

using namespace vectortest;
using layer::fromQColor;

// The tests draw on a Graphics region, take its Drawing and write it through write() into the
// fixture's temporary directory, then read the file back with QImage or the SVG and PDF readers.
// Pixel formats are compared with the region pixel by pixel, vector formats by the texts, segments
// and images found in them. Two tests leave files out: one replays a drawing on a scaled QPainter,
// the other checks encodings that must fail. Coordinates and colours are repeated as literals in
// the expectations, so drawing and checks have to change together.
const FontSpec kCourier{"Courier New", 10.125};
const FontSpec kArialBold{"Arial", 12.0, true, false};

// Every kind of step the layer draws.
void drawEverything(Graphics& g, const Picture& picture)
{
    // The vector test looks up the ends, text positions and colours of these steps by value. The
    // region has to be at least as large as the 240 by 200 used by the callers for everything to
    // stay in view.
    g.line(5, 5, 120, 60, Colour::Red);
    g.line(10, 100, 150, 100, Colour::Blue, 3);
    g.rectangle(20, 20, 80, 70, Colour::Black);
    g.rectangle(90, 20, 130, 50, Colour::Green, true);
    g.circle(60, 130, 3, Colour::Black, true);
    g.circle(80, 130, 3, Colour::Red, false);
    g.paint(picture, 140, 110);
    g.text(20, 160, "Specificity", kCourier, Colour::Black);
    g.text(180, 170, "True Positive Rate", kCourier, Colour::Black, 90);
    g.text(200, 10, "Sensitivity", kArialBold, Colour::Blue, 270);
    // Despite the clip the vector test expects the whole string in the SVG, at its unclipped
    // start, but only the first word in the PDF.
    g.clippedText(30, 190, "clipped descenders gyp", kCourier, Colour::Black, 28, 178, 90, 188);
}

// The drawing's file, as a caller writes it.
bool write(const Drawing& d, const std::string& path, PictureFormat format)
{
    std::string bytes;
    if (!d.encode(format, bytes)) return false;
    QFile f(QString::fromStdString(path));
    // WriteOnly truncates, so a test may reuse a file name. A short write counts as failure, and
    // the QFile closes on return, which lets the caller read the file at once.
    return f.open(QIODevice::WriteOnly) && f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

bool samePixels(const Graphics& g, const QImage& image)
{
    // Sizes are compared first because the loop reads the image at the region's coordinates, which
    // must lie inside both.
    if (image.width() != g.width() || image.height() != g.height()) return false;
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            if (!(fromQColor(image.pixelColor(x, y)) == g.pixel(x, y))) return false;
    return true;
}

// Googletest builds a new fixture for each test, so files and the loaded picture are not shared
// between tests, and the directory goes away with the fixture.
class Drawings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        Graphics small(12, 8, Colour::White);
        // Corners are inclusive: 0 to 11 and 0 to 7 fill all of the 12 by 8 bitmap.
        small.rectangle(0, 0, 11, 7, Colour::Cyan, true);
        ASSERT_TRUE(small.writeBmp(path("small.bmp")));
        ASSERT_TRUE(picture_.load(path("small.bmp")));
    }
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

    Picture picture_;
    QTemporaryDir dir_;
};

TEST_F(Drawings, WrittenAsPixelsADrawingIsTheRegionsPicture)
{
    // A background other than white makes the comparison cover the untouched pixels too.
    Graphics g(240, 200, Colour::LightGrey);
    drawEverything(g, picture_);
    for (auto [format, name, kind] : {std::tuple{PictureFormat::Png, "again.png", "PNG"},
                                      std::tuple{PictureFormat::Bmp, "again.bmp", "BMP"}}) {
        ASSERT_TRUE(write(g.drawing(), path(name), format)) << name;
        QImage back;
        ASSERT_TRUE(back.load(QString::fromStdString(path(name)), kind)) << name;
        EXPECT_TRUE(samePixels(g, back)) << name;
    }
}

TEST_F(Drawings, TheVectorsHoldTheTextsInTheirFontsAndTheLinesAtTheirEnds)
{
    Graphics g(240, 200, Colour::White);
    drawEverything(g, picture_);
    ASSERT_TRUE(write(g.drawing(), path("all.svg"), PictureFormat::Svg));
    const SvgPicture svg = readSvg(path("all.svg"));
    ASSERT_TRUE(svg.read);
    EXPECT_EQ(svg.width, 240);
    EXPECT_EQ(svg.height, 200);
    EXPECT_TRUE(hasSegment(svg, {5, 5}, {120, 60}, "#ff0000"));
    EXPECT_TRUE(hasSegment(svg, {10, 100}, {150, 100}, "#0000ff"));
    EXPECT_EQ(svg.images, 1);  // the painted bitmap

    // 10.125 points at 96 dpi are 13.5 pixels, 12 points 16.
    ASSERT_EQ(textsSaying(svg, "Specificity").size(), 1u);
    // The size assertion above must come first, since indexing an empty result is undefined.
    const SvgText plain = textsSaying(svg, "Specificity")[0];
    EXPECT_TRUE(near(plain.at, {20, 160}));
    EXPECT_EQ(plain.family, "Courier New");
    EXPECT_DOUBLE_EQ(plain.size, 13.5);
    EXPECT_EQ(plain.fill, "#000000");
    // 90 degrees counter-clockwise on the screen runs up the page, 270 down it.
    EXPECT_TRUE(hasTextAt(svg, "True Positive Rate", {180, 170}, {0, -1}));
    EXPECT_TRUE(hasTextAt(svg, "Sensitivity", {200, 10}, {0, 1}));
    const SvgText bold = textsSaying(svg, "Sensitivity")[0];
    EXPECT_EQ(bold.family, "Arial");
    EXPECT_DOUBLE_EQ(bold.size, 16.0);
    EXPECT_EQ(bold.fill, "#0000ff");
    EXPECT_TRUE(hasTextAt(svg, "clipped descenders gyp", {30, 190}));

    ASSERT_TRUE(write(g.drawing(), path("all.pdf"), PictureFormat::Pdf));
    const std::vector<PdfWord> words = pdfWords(path("all.pdf"));
    for (const char* text : {"Specificity", "True Positive Rate", "Sensitivity", "clipped"})
        EXPECT_FALSE(phrase(words, text).empty()) << text << " in " << wordList(words);
}

TEST_F(Drawings, AClearAResizeOrAPictureOverTheWholeRegionStartsTheListAfresh)
{
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, which is why the covering
        // picture is passed as an argument.
        void (*startOver)(Graphics&, const Picture&);
        int images;
    };
    // The size 64 by 48 recurs in the resize, the filled corners 63 and 47, the cover bitmap and
    // the region. The resize keeps the size unchanged and must still empty the list.
    const Case cases[] = {
        {"clear", [](Graphics& g, const Picture&) { g.clear(Colour::White); }, 0},
        {"resize", [](Graphics& g, const Picture&) { g.resize(64, 48); }, 0},
        {"filled", [](Graphics& g, const Picture&) { g.rectangle(0, 0, 63, 47, Colour::White, true); }, 0},
        {"picture", [](Graphics& g, const Picture& whole) { g.paint(whole, 0, 0); }, 1},
    };
    Graphics cover(64, 48, Colour::White);
    ASSERT_TRUE(cover.writeBmp(path("cover.bmp")));
    Picture whole;
    ASSERT_TRUE(whole.load(path("cover.bmp")));
    for (const Case& c : cases) {
        Graphics g(64, 48, Colour::White);
        g.line(1, 1, 40, 40, Colour::Red);
        g.text(2, 20, "before", kCourier, Colour::Black);
        for (int k = 0; k < 3; ++k) c.startOver(g, whole);  // a picture shown again and again keeps one
        g.text(2, 30, "after", kCourier, Colour::Black);
        ASSERT_TRUE(write(g.drawing(), path("fresh.svg"), PictureFormat::Svg)) << c.name;
        const SvgPicture svg = readSvg(path("fresh.svg"));
        EXPECT_TRUE(svg.segments.empty()) << c.name;
        ASSERT_EQ(svg.texts.size(), 1u) << c.name;
        EXPECT_EQ(svg.texts[0].text, "after") << c.name;
        EXPECT_EQ(svg.images, c.images) << c.name;
    }
    // A picture over part of the region hides nothing.
    Graphics g(64, 48, Colour::White);
    g.text(2, 20, "before", kCourier, Colour::Black);
    g.paint(picture_, 0, 0);
    ASSERT_TRUE(write(g.drawing(), path("part.svg"), PictureFormat::Svg));
    EXPECT_EQ(textsSaying(readSvg(path("part.svg")), "before").size(), 1u);
}

TEST_F(Drawings, ADrawingIsKeptAsItWasWhenTheRegionGoesOn)
{
    Graphics g(64, 48, Colour::White);
    g.text(2, 20, "first", kCourier, Colour::Black);
    // Taken before the clear and encoded after it, so neither the clear nor the second text may
    // reach this copy.
    const Drawing kept = g.drawing();
    g.clear(Colour::White);
    g.text(2, 20, "second", kCourier, Colour::Black);
    ASSERT_TRUE(write(kept, path("kept.svg"), PictureFormat::Svg));
    const SvgPicture svg = readSvg(path("kept.svg"));
    ASSERT_EQ(svg.texts.size(), 1u);
    EXPECT_EQ(svg.texts[0].text, "first");
}

TEST_F(Drawings, ARegionDrawnOnWithoutEndIsWrittenAsItsPixels)
{
    Graphics g(50, 50, Colour::White);
    // This makes 100001 lines, enough for the layer to give up its list. Ends stay within 0 to 49:
    // k = 0 runs from (0, 0) to (49, 49) in blue, k = 1 from (1, 0) to (48, 49) in red.
    for (int k = 0; k <= 100000; ++k) g.line(k % 50, 0, 49 - k % 50, 49, k % 2 ? Colour::Red : Colour::Blue);
    g.text(2, 20, "last", kCourier, Colour::Black);
    ASSERT_TRUE(write(g.drawing(), path("long.svg"), PictureFormat::Svg));
    const SvgPicture svg = readSvg(path("long.svg"));
    // Even the text drawn last is no longer a text here; the single image stands for everything.
    EXPECT_TRUE(svg.segments.empty());
    EXPECT_TRUE(svg.texts.empty());
    EXPECT_EQ(svg.images, 1);
    ASSERT_TRUE(write(g.drawing(), path("long.png"), PictureFormat::Png));
    QImage back;
    ASSERT_TRUE(back.load(QString::fromStdString(path("long.png")), "PNG"));
    EXPECT_TRUE(samePixels(g, back));
    // After a clear the list is kept again.
    g.clear(Colour::White);
    g.line(0, 0, 10, 10, Colour::Red);
    ASSERT_TRUE(write(g.drawing(), path("again.svg"), PictureFormat::Svg));
    EXPECT_TRUE(hasSegment(readSvg(path("again.svg")), {0, 0}, {10, 10}, "#ff0000"));
}

TEST_F(Drawings, ReplayedOnAnImageTwiceTheSizeThePictureIsTwiceAsLarge)
{
    Graphics g(60, 40, Colour::White);
    g.rectangle(10, 10, 29, 19, Colour::Red, true);
    g.line(0, 30, 59, 30, Colour::Blue);
    const Drawing d = g.drawing();
    // QImage leaves new pixels uninitialised and nothing fills them here, so the white expected
    // below has to come from the replay.
    QImage large(120, 80, QImage::Format_RGB32);
    // 3780 dots per metre times 0.0254 is about 96 dpi.
    large.setDotsPerMeterX(3780);
    large.setDotsPerMeterY(3780);
    QPainter p(&large);
    p.scale(2, 2);
    layer::replay(*d.impl(), p);
    p.end();
    auto at = [&](int x, int y) { return fromQColor(large.pixelColor(x, y)); };
    // Columns 10 to 29 become 20 to 59 and rows 10 to 19 become 20 to 39, so (59, 39) is the last
    // red pixel and (60, 40) is already outside.
    EXPECT_EQ(at(20, 20), Colour::Red);
    EXPECT_EQ(at(59, 39), Colour::Red);
    EXPECT_EQ(at(60, 40), Colour::White);
    EXPECT_EQ(at(19, 20), Colour::White);
    EXPECT_EQ(at(100, 60), Colour::Blue);  // the line at y 30 is two pixels thick here
    EXPECT_EQ(at(100, 57), Colour::White);
    EXPECT_EQ(at(5, 5), Colour::White);
}

TEST_F(Drawings, AnEmptyDrawingGivesNoFile)
{
    // The preset text shows that a failed encode leaves the caller's buffer alone, both for a
    // default Drawing and for one from a Graphics without a size.
    std::string bytes = "untouched";
    EXPECT_FALSE(Drawing().encode(PictureFormat::Svg, bytes));
    EXPECT_FALSE(Graphics().drawing().encode(PictureFormat::Png, bytes));
    EXPECT_EQ(bytes, "untouched");
}

}  // namespace
