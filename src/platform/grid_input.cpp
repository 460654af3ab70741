// What the data editor's grid needs of the layer: the mouse events of a
// graphics region, keyboard accelerators, the edit box over a region, mouse
// capture, the mouse and keyboard state, cursor shapes, the focus monitor.

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWidget>
#include <functional>

#include "platform/window_internal.h"

using namespace layer;

namespace {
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
}  // namespace layer

Window& Window::graphics(Graphics& region, MouseCallback mouse)
{
    QWidget* v = makeGraphicsView(region, std::move(mouse));
    impl_->add(v);
    handleOf(v);
    return *this;
}

Window& Window::editBox(EditBox& box, const FontSpec& font)
{
    if (impl_->last) attachEditBox(box, impl_->last, font);
    return *this;
}

Window& Window::accelerator(const std::string& keys, Callback cb)
{
    auto* shortcut = new QShortcut(QKeySequence(qs(keys)), impl_->dialog);
    shortcut->setContext(Qt::WindowShortcut);
    Impl* impl = impl_;
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [impl, cb] {
        if (cb && cb() == 0) impl->closeWith(0);
    });
    return *this;
}

// --- edit boxes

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

// --- mouse, keys, cursor, focus

namespace {
std::function<void()> focusMonitor;
}  // namespace

void layer::notifyFocusMonitor()
{
    if (focusMonitor) focusMonitor();
}

void setFocusMonitor(std::function<void()> monitor) { focusMonitor = std::move(monitor); }

void captureMouse(WindowHandle w)
{
    if (QWidget* widget = widgetOf(w)) widget->grabMouse();
}

void releaseMouse()
{
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

std::pair<int, int> cursorPosition()
{
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

std::pair<int, int> toClient(WindowHandle w, int screenX, int screenY)
{
    QWidget* widget = widgetOf(w);
    if (!widget) return {screenX, screenY};
    QPoint p = widget->mapFromGlobal(QPoint(screenX, screenY));
    return {p.x(), p.y()};
}

bool shiftDown() { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }
bool controlDown() { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }
bool leftButtonDown() { return QGuiApplication::mouseButtons() & Qt::LeftButton; }


void setCursorShape(WindowHandle w, CursorShape shape)
{
    QWidget* widget = widgetOf(w);
    if (!widget) return;
    Qt::CursorShape q = Qt::ArrowCursor;
    switch (shape) {
    case CursorShape::Arrow: q = Qt::ArrowCursor; break;
    case CursorShape::Wait: q = Qt::WaitCursor; break;
    case CursorShape::Cross: q = Qt::CrossCursor; break;
    case CursorShape::SizeHorizontal: q = Qt::SizeHorCursor; break;
    case CursorShape::IBeam: q = Qt::IBeamCursor; break;
    }
    widget->setCursor(q);
}
