// Graphics regions, pictures and text boxes.

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <vector>

#include "platform/layer_internal.h"

using namespace layer;

struct TextBox::Impl {
    QPointer<QPlainTextEdit> edit;
};

namespace {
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

void attachTextBox(TextBox& box, QPlainTextEdit* edit)
{
    box.impl()->edit = edit;
    edit->document()->setUndoRedoEnabled(false);  // read-only: no undo history to keep
    QString t = qs(box.text());
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edit->setPlainText(t);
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
    clear(background);
}

int Graphics::width() const { return impl_->image.width(); }
int Graphics::height() const { return impl_->image.height(); }

void Graphics::clear(Rgb colour) { impl_->image.fill(toQColor(colour)); }

void Graphics::line(int x1, int y1, int x2, int y2, Rgb colour, int thickness)
{
    QPainter p(&impl_->image);
    beginPainter(p);
    p.setPen(QPen(toQColor(colour), thickness));
    p.drawLine(x1, y1, x2, y2);
}

void Graphics::rectangle(int x1, int y1, int x2, int y2, Rgb colour, bool filled)
{
    QPainter p(&impl_->image);
    beginPainter(p);
    QRect r(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
    if (filled) {
        p.fillRect(r, toQColor(colour));
    } else {
        p.setPen(QPen(toQColor(colour), 1));
        p.setBrush(Qt::NoBrush);
        // QPainter's outline of (x, y, w, h) covers w+1 pixels: give the corner points exactly.
        p.drawRect(QRect(r.topLeft(), QSize(r.width() - 1, r.height() - 1)));
    }
}

void Graphics::circle(int cx, int cy, int radius, Rgb colour, bool filled)
{
    QPainter p(&impl_->image);
    beginPainter(p);
    p.setPen(QPen(toQColor(colour), 1));
    p.setBrush(filled ? QBrush(toQColor(colour)) : QBrush(Qt::NoBrush));
    p.drawEllipse(QPoint(cx, cy), radius, radius);
}

void Graphics::text(int x, int y, const std::string& s, const FontSpec& font, Rgb colour, double degrees)
{
    QPainter p(&impl_->image);
    beginPainter(p);
    p.setFont(toQFont(font));
    p.setPen(toQColor(colour));
    p.translate(x, y);
    if (degrees != 0) p.rotate(-degrees);
    p.drawText(0, 0, qs(s));
}

void Graphics::clippedText(int x, int y, const std::string& s, const FontSpec& font, Rgb colour, int x1, int y1,
                           int x2, int y2)
{
    QPainter p(&impl_->image);
    beginPainter(p);
    p.setClipRect(QRect(QPoint(x1, y1), QPoint(x2, y2)));
    p.setFont(toQFont(font));
    p.setPen(toQColor(colour));
    p.drawText(x, y, qs(s));
}

std::pair<int, int> Graphics::textSize(const std::string& s, const FontSpec& font) const
{
    QFontMetrics m(toQFont(font), &impl_->image);
    return {m.horizontalAdvance(qs(s)), m.height()};
}

void Graphics::paint(const Picture& picture, int x, int y)
{
    if (!picture.loaded()) return;
    QPainter p(&impl_->image);
    p.drawImage(x, y, picture.impl()->image);
}

Rgb Graphics::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
    return fromQColor(impl_->image.pixelColor(x, y));
}

bool Graphics::writeBmp(const std::string& path) const { return impl_->image.save(qs(path), "BMP"); }
bool Graphics::writePng(const std::string& path) const { return impl_->image.save(qs(path), "PNG"); }

void Graphics::update()
{
    for (auto& v : impl_->views)
        if (v) v->update();
}

Picture::Picture() : impl_(new Impl) {}
Picture::~Picture() = default;
bool Picture::load(const std::string& path) { return impl_->image.load(qs(path), "BMP"); }
bool Picture::write(const std::string& path) const { return loaded() && impl_->image.save(qs(path), "BMP"); }
void Picture::release() { impl_->image = QImage(); }
bool Picture::loaded() const { return !impl_->image.isNull(); }
int Picture::width() const { return impl_->image.width(); }
int Picture::height() const { return impl_->image.height(); }

TextBox::TextBox() : impl_(new Impl) {}
TextBox::~TextBox() = default;

void TextBox::append(const std::string& s)
{
    buffer_ += s;
    if (QPlainTextEdit* edit = impl_->edit) {
        QString t = qs(s);
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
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

int TextBox::firstVisibleLine() const
{
    // Without line wrapping the vertical scroll bar counts lines.
    if (QPlainTextEdit* edit = impl_->edit) return edit->verticalScrollBar()->value() + 1;
    return 1;
}

void TextBox::toTop()
{
    if (QPlainTextEdit* edit = impl_->edit) {
        edit->moveCursor(QTextCursor::Start);
        edit->verticalScrollBar()->setValue(0);
    }
}
