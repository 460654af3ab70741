// Graphics regions, pictures and text boxes.

#include <QSvgRenderer>
#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSvgGenerator>
#include <memory>
#include <vector>

#include "platform/layer_internal.h"

using namespace layer;

// Every drawing call paints on the region's image at once and also keeps the call as a step, so
// the same picture can be made again later as pixels or as vectors. A Drawing takes a snapshot of
// those steps, and replay() runs them on whatever painter it is given, for a bitmap, an SVG or a
// PDF. When the list grows too long it is given up and the snapshot carries pixels instead, until
// an opaque fill of the whole region starts a new list. Text boxes stand apart: their text lives
// in a string, and an attached edit widget only mirrors it.
struct TextBox::Impl {
    QPointer<QPlainTextEdit> edit;
};

namespace {
// Both draw() and replay() start here, so a step painted again on an image meets the same
// unsmoothed edges as the first time.
QPainter* beginPainter(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    return &p;
}

}  // namespace

namespace layer {
QImage imageOf(const Graphics& image)
{
    QImage picture(image.width(), image.height(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) picture.setPixelColor(x, y, toQColor(image.pixel(x, y)));
    return picture;
}

// Whether text boxes show their text: the batch tool's windows are never
// on a screen, and building their documents was a fifth of its run.
bool textBoxesShown = true;

void attachTextBox(TextBox& box, QPlainTextEdit* edit)
{
    // Text appended before the widget existed is already in the box, so it is copied over below;
    // from then on append() adds only what is new.
    box.impl()->edit = edit;
    edit->document()->setUndoRedoEnabled(false);  // read-only: no undo history to keep
    if (!textBoxesShown) return;
    QString t = qs(box.text());
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edit->setPlainText(t);
}
}  // namespace layer

namespace {
// Enough for the busiest graph; a region repainted without end (the editor's
// grid) gives up its list there rather than grow for as long as it lives.
constexpr std::size_t MAX_KEPT_STEPS = 100000;

// Paints a step on the region's image and keeps it.
void draw(Graphics::Impl& g, DrawStep step)
{
    // The image is painted before the list is looked at, so the region shows the step even when
    // the list is full or given up.
    QPainter p(&g.image);
    beginPainter(p);
    step.paint(p);
    p.end();
    DisplayList& d = g.drawn;
    // A list with a gap could not reproduce the picture, so once given up it stays so until
    // startOver().
    if (!d.kept) return;
    // Tested before the push: the list may hold 100000 steps, and the next one drops them all.
    if (d.steps.size() >= MAX_KEPT_STEPS) {
        d.kept = false;
        d.steps = {};
        return;
    }
    d.steps.push_back(std::move(step));
}

// An opaque fill of the whole region hides everything drawn before it.
void startOver(Graphics::Impl& g, const QColor& background)
{
    // Only the record changes here; the caller must colour the image itself, as clear() does with
    // fill() and rectangle() by drawing its step afterwards.
    g.drawn.background = background;
    g.drawn.steps = {};
    g.drawn.kept = true;
}

// Corners are inclusive: in a region of 100 x 50, a rectangle from (0, 0) to (99, 49) covers it,
// one ending at (98, 49) does not.
bool coversRegion(const Graphics::Impl& g, const QRect& r) { return r.contains(g.image.rect()); }

bool encodeImage(const QImage& image, const char* format, QByteArray& bytes)
{
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, format);
}

// The region's pixels again, from its drawing: the same steps on the same kind of image.
QImage pixelsOf(const Drawing::Impl& d)
{
    QImage image(d.width, d.height, QImage::Format_RGB32);
    // Must match Graphics::resize(), or text set in points would come out at another size: 3780
    // dots per metre times 0.0254 is about 96 dpi, where 12 points are 16 pixels.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QPainter p(&image);
    replay(d, p);
    return image;
}

bool vectorsOf(const Drawing::Impl& d, PictureFormat format, QByteArray& bytes)
{
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return false;
    const QSize size(d.width, d.height);
    if (format == PictureFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        // With the view box equal to the size, one drawing unit is one pixel of the region.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96);
        QPainter p;
        if (!p.begin(&svg)) return false;
        replay(d, p, true);
        return p.end();
    }
    QPdfWriter pdf(&buffer);
    pdf.setResolution(96);
    // The page is sized in points, 72 to the inch against 96 pixels: a region 640 pixels wide
    // gives a page of 480 points.
    pdf.setPageSize(QPageSize(QSizeF(d.width * 72.0 / 96, d.height * 72.0 / 96), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(&pdf)) return false;
    replay(d, p, true);
    return p.end();
}
}  // namespace

namespace layer {
void replay(const Drawing::Impl& d, QPainter& p, bool vectors)
{
    beginPainter(p);
    // Without a list the snapshot's pixels are all there is, so an SVG or PDF then holds a bitmap.
    if (!d.drawn.kept) {
        p.drawImage(0, 0, d.pixels);
        return;
    }
    p.fillRect(QRect(0, 0, d.width, d.height), d.drawn.background);
    for (const DrawStep& step : d.drawn.steps) {
        // In draw() each step had a fresh painter. Saving and restoring gives it the same here;
        // otherwise the clip of clippedText() or the rotation of text() would carry over into the
        // next step.
        p.save();
        // A vector stroke is centred on its coordinate: one pixel wide at x = 10, it spans 9.5 to
        // 10.5. The shift makes that 10 to 11, the pixel column it fills on the image. Plain fills
        // already lie on pixel edges and stay put.
        if (vectors && step.stroked) p.translate(0.5, 0.5);
        step.paint(p);
        p.restore();
    }
}
}  // namespace layer

Graphics::Graphics() : impl_(new Impl) {}
Graphics::Graphics(int width, int height, Rgb background) : impl_(new Impl) { resize(width, height, background); }
Graphics::~Graphics() = default;

void Graphics::resize(int width, int height, Rgb background)
{
    impl_->image = QImage(width, height, QImage::Format_RGB32);
    impl_->image.setDotsPerMeterX(3780);  // 96 dpi, so that point sizes give the screen's pixels
    impl_->image.setDotsPerMeterY(3780);
    // A new QImage has undefined pixels, and the kept steps belong to the old one; clear() settles
    // both.
    clear(background);
}

int Graphics::width() const { return impl_->image.width(); }
int Graphics::height() const { return impl_->image.height(); }

void Graphics::clear(Rgb colour)
{
    impl_->image.fill(toQColor(colour));
    startOver(*impl_, toQColor(colour));
}

void Graphics::line(int x1, int y1, int x2, int y2, Rgb colour, int thickness)
{
    const QColor c = toQColor(colour);
    // Captured by value, because the step runs again long after this call has returned. The
    // closing true marks it as stroked for replay().
    draw(*impl_, {[=](QPainter& p) {
                      p.setPen(QPen(c, thickness));
                      p.drawLine(x1, y1, x2, y2);
                  },
                  true});
}

void Graphics::rectangle(int x1, int y1, int x2, int y2, Rgb colour, bool filled)
{
    const QColor c = toQColor(colour);
    // The corners may come in any order and both belong to the rectangle: (5, 7) and (2, 3) give 4
    // x 5 pixels from (2, 3).
    const QRect r(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
    if (filled) {
        // Drops the hidden steps, and also brings back a list that had been given up. The fill is
        // still drawn below, since the image has not changed yet.
        if (coversRegion(*impl_, r)) startOver(*impl_, c);
        draw(*impl_, {[=](QPainter& p) { p.fillRect(r, c); }});
        return;
    }
    draw(*impl_, {[=](QPainter& p) {
                      p.setPen(QPen(c, 1));
                      p.setBrush(Qt::NoBrush);
                      // QPainter's outline of (x, y, w, h) covers w+1 pixels: give the corner points exactly.
                      p.drawRect(QRect(r.topLeft(), QSize(r.width() - 1, r.height() - 1)));
                  },
                  true});
}

void Graphics::circle(int cx, int cy, int radius, Rgb colour, bool filled)
{
    const QColor c = toQColor(colour);
    // Marked as stroked even when filled, because the pen draws the outline in both cases.
    draw(*impl_, {[=](QPainter& p) {
                      p.setPen(QPen(c, 1));
                      p.setBrush(filled ? QBrush(c) : QBrush(Qt::NoBrush));
                      p.drawEllipse(QPoint(cx, cy), radius, radius);
                  },
                  true});
}

// The steps keep a FontSpec, not a QFont: a kept step may outlive the
// application object, and a QFont must not.
void Graphics::text(int x, int y, const std::string& s, const FontSpec& font, Rgb colour, double degrees)
{
    const QColor c = toQColor(colour);
    const QString t = qs(s);
    draw(*impl_, {[=](QPainter& p) {
        p.setFont(toQFont(font));
        p.setPen(c);
        // The origin moves to (x, y) before the turn, so the text rotates about its own starting
        // point on the baseline. QPainter turns clockwise for positive angles; the minus sign
        // makes degrees count anticlockwise.
        p.translate(x, y);
        if (degrees != 0) p.rotate(-degrees);
        p.drawText(0, 0, t);
    }});
}

void Graphics::clippedText(int x, int y, const std::string& s, const FontSpec& font, Rgb colour, int x1, int y1,
                           int x2, int y2)
{
    const QColor c = toQColor(colour);
    const QString t = qs(s);
    const QRect clip(QPoint(x1, y1), QPoint(x2, y2));
    draw(*impl_, {[=](QPainter& p) {
        p.setClipRect(clip, Qt::IntersectClip);
        p.setFont(toQFont(font));
        p.setPen(c);
        p.drawText(x, y, t);
    }});
}

std::pair<int, int> Graphics::textSize(const std::string& s, const FontSpec& font) const
{
    // Measured against the image, so the widths follow its 96 dpi and not the screen's. The height
    // is the font's and does not depend on the string.
    QFontMetrics m(toQFont(font), &impl_->image);
    return {m.horizontalAdvance(qs(s)), m.height()};
}

void Graphics::paint(const Picture& picture, int x, int y)
{
    if (!picture.loaded()) return;
    // The step holds its own QImage, so a later load() or release() of the picture does not change
    // what was painted.
    const QImage image = picture.impl()->image;
    // A bitmap has no transparency: one over the whole region hides what was there.
    if (!image.hasAlphaChannel() && coversRegion(*impl_, QRect(QPoint(x, y), image.size())))
        startOver(*impl_, Qt::white);
    draw(*impl_, {[=](QPainter& p) { p.drawImage(x, y, image); }});
}

Rgb Graphics::pixel(int x, int y) const
{
    // A point outside the region gives a default Rgb instead of reaching past the image.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
    return fromQColor(impl_->image.pixelColor(x, y));
}

bool Graphics::writeBmp(const std::string& path) const { return impl_->image.save(qs(path), "BMP"); }
bool Graphics::writePng(const std::string& path) const { return impl_->image.save(qs(path), "PNG"); }

Drawing Graphics::drawing() const
{
    auto d = std::make_shared<Drawing::Impl>();
    d->width = width();
    d->height = height();
    d->drawn = impl_->drawn;
    // The pixels are copied only when there are no steps to replay. Later drawing on the region
    // leaves the snapshot as it is.
    if (!d->drawn.kept) d->pixels = impl_->image.copy();
    Drawing result;
    result.impl_ = std::move(d);
    return result;
}

void Graphics::update()
{
    // Drawing changes the image alone; the views show it after this call asks them to repaint.
    for (auto& v : impl_->views)
        if (v) v->update();
}

Drawing::Drawing() : impl_(std::make_shared<Impl>()) {}

Drawing::Drawing(const Picture& picture)
{
    auto d = std::make_shared<Impl>();
    d->width = picture.width();
    d->height = picture.height();
    const QImage image = picture.impl()->image;
    // The picture becomes a single step, so encode() treats it like any drawing. One that is not
    // loaded has width 0, which encode() refuses.
    d->drawn.steps.push_back({[image](QPainter& p) { p.drawImage(0, 0, image); }});
    impl_ = std::move(d);
}

Drawing::~Drawing() = default;
// Copies share one Impl, so passing a Drawing around does not copy its steps.
Drawing::Drawing(const Drawing&) = default;
Drawing& Drawing::operator=(const Drawing&) = default;
int Drawing::width() const { return impl_->width; }
int Drawing::height() const { return impl_->height; }

bool Drawing::encode(PictureFormat format, std::string& bytes) const
{
    if (impl_->width <= 0 || impl_->height <= 0) return false;
    QByteArray made;
    bool ok = false;
    switch (format) {
    case PictureFormat::Bmp: ok = encodeImage(pixelsOf(*impl_), "BMP", made); break;
    case PictureFormat::Png: ok = encodeImage(pixelsOf(*impl_), "PNG", made); break;
    case PictureFormat::Svg:
    case PictureFormat::Pdf: ok = vectorsOf(*impl_, format, made); break;
    }
    // On failure the caller's bytes keep their old content.
    if (ok) bytes.assign(made.constData(), static_cast<std::size_t>(made.size()));
    return ok;
}

Picture::Picture() : impl_(new Impl) {}
Picture::~Picture() = default;
bool Picture::load(const std::string& path, PictureFormat format)
{
    if (format == PictureFormat::Svg) {
        // A drawing is rendered at its own size on white, as the graphs were drawn.
        QSvgRenderer svg(qs(path));
        // A failure here leaves the picture loaded before in place.
        if (!svg.isValid() || svg.defaultSize().isEmpty()) return false;
        QImage image(svg.defaultSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        impl_->image = image;
        return true;
    }
    // Any format other than Svg and Png is read as BMP.
    return impl_->image.load(qs(path), format == PictureFormat::Png ? "PNG" : "BMP");
}
bool Picture::write(const std::string& path) const { return loaded() && impl_->image.save(qs(path), "BMP"); }
void Picture::release() { impl_->image = QImage(); }
bool Picture::loaded() const { return !impl_->image.isNull(); }
int Picture::width() const { return impl_->image.width(); }
int Picture::height() const { return impl_->image.height(); }

TextBox::TextBox() : impl_(new Impl) {}
TextBox::~TextBox() = default;

// Set this before boxes are attached or filled: text added while it is off goes to the buffer
// only, and turning it on does not bring that text into the widget.
void setTextBoxesShown(bool shown) { layer::textBoxesShown = shown; }

void TextBox::append(const std::string& s)
{
    buffer_ += s;
    if (!layer::textBoxesShown) return;
    if (QPlainTextEdit* edit = impl_->edit) {
        QString t = qs(s);
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // A cursor of its own puts the text at the end, wherever the user's caret or selection is.
        QTextCursor c(edit->document());
        c.beginEditBlock();  // a whole report block is one change of the document
        c.movePosition(QTextCursor::End);
        c.insertText(t);
        c.endEditBlock();
    }
}

void TextBox::clear()
{
    buffer_.clear();
    if (QPlainTextEdit* edit = impl_->edit) edit->clear();
}

// Lines count from 1: a scroll bar at 0 gives 1, at 24 gives 25. A box without a widget answers 1.
int TextBox::firstVisibleLine() const
{
    // Without line wrapping the vertical scroll bar counts lines.
    if (QPlainTextEdit* edit = impl_->edit) return edit->verticalScrollBar()->value() + 1;
    return 1;
}

void TextBox::toTop()
{
    if (QPlainTextEdit* edit = impl_->edit) {
        // The caret goes along with the view, so it is not left behind further down the text.
        edit->moveCursor(QTextCursor::Start);
        edit->verticalScrollBar()->setValue(0);
    }
}
