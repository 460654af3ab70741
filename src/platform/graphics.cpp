// Graphics regions, pictures and text boxes.

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWidget>
#include <vector>

#include "platform/layer_internal.h"

using namespace layer;

struct Graphics::Impl {
    QImage image;
    std::vector<QPointer<QWidget>> views;
};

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

class GraphicsView : public QWidget {
public:
    GraphicsView(Graphics& region, MouseCallback mouse) : region_(region), mouse_(std::move(mouse))
    {
        setFixedSize(region.width(), region.height());
        setMouseTracking(bool(mouse_));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, region_.impl()->image);
    }
    void report(MouseAction action, QMouseEvent* e)
    {
        if (!mouse_) return;
        MouseEvent m;
        m.action = action;
        m.x = int(e->position().x());
        m.y = int(e->position().y());
        m.left = e->buttons() & Qt::LeftButton;
        m.right = e->buttons() & Qt::RightButton;
        m.shift = e->modifiers() & Qt::ShiftModifier;
        m.control = e->modifiers() & Qt::ControlModifier;
        mouse_(m);
    }
    void mousePressEvent(QMouseEvent* e) override { report(MouseAction::Press, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { report(MouseAction::Release, e); }
    void mouseMoveEvent(QMouseEvent* e) override { report(MouseAction::Move, e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { report(MouseAction::DoubleClick, e); }

private:
    Graphics& region_;
    MouseCallback mouse_;
};
}  // namespace

namespace layer {
QWidget* makeGraphicsView(Graphics& region, MouseCallback mouse)
{
    auto* view = new GraphicsView(region, std::move(mouse));
    region.impl()->views.push_back(view);
    return view;
}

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

// --- edit boxes

#include <QKeyEvent>
#include <QLineEdit>

struct EditBox::Impl {
    QPointer<QLineEdit> edit;
    int lastKey = 0;
    std::function<void()> changed;
    // Kept while the box has no widget yet, so place() may come first.
    QRect geometry;
    std::string text;
};

namespace {
class KeyRecorder : public QObject {
public:
    explicit KeyRecorder(EditBox::Impl* box, QObject* parent) : QObject(parent), box_(box) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) box_->lastKey = static_cast<QKeyEvent*>(e)->key();
        return false;
    }

private:
    EditBox::Impl* box_;
};
}  // namespace

namespace layer {
void attachEditBox(EditBox& box, QWidget* region, const FontSpec& font)
{
    auto* edit = new QLineEdit(region);
    edit->setFont(toQFont(font));
    edit->setFrame(false);
    edit->hide();
    EditBox::Impl* impl = box.impl();
    impl->edit = edit;
    if (!impl->geometry.isNull()) edit->setGeometry(impl->geometry);
    edit->setText(qs(impl->text));
    edit->installEventFilter(new KeyRecorder(impl, edit));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [impl](const QString&) {
        if (impl->changed) impl->changed();
    });
}
}  // namespace layer

EditBox::EditBox() : impl_(new Impl) {}
EditBox::~EditBox() = default;

void EditBox::place(int x, int y, int width, int height)
{
    impl_->geometry = QRect(x, y, width, height);
    if (impl_->edit) impl_->edit->setGeometry(impl_->geometry);
}

void EditBox::showBox()
{
    if (impl_->edit) {
        impl_->edit->show();
        impl_->edit->raise();
    }
}

void EditBox::hideBox()
{
    if (impl_->edit) impl_->edit->hide();
}

bool EditBox::visible() const { return impl_->edit && impl_->edit->isVisible(); }

void EditBox::setText(const std::string& s)
{
    impl_->text = s;
    if (impl_->edit) impl_->edit->setText(qs(s));
}

std::string EditBox::text() const { return impl_->edit ? ss(impl_->edit->text()) : impl_->text; }
int EditBox::length() const { return int(text().size()); }
int EditBox::caret() const { return impl_->edit ? impl_->edit->cursorPosition() : 0; }

void EditBox::setCaret(int position)
{
    if (impl_->edit) impl_->edit->setCursorPosition(position);
}

int EditBox::lastKey() const { return impl_->lastKey; }

void EditBox::undo()
{
    if (impl_->edit) impl_->edit->undo();
}

void EditBox::focus()
{
    if (impl_->edit) impl_->edit->setFocus(Qt::OtherFocusReason);
}

void EditBox::onChange(std::function<void()> cb) { impl_->changed = std::move(cb); }
