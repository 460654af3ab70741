// What the data editor's grid needs of the layer: the mouse events of a
// graphics region, keyboard accelerators, the edit box over a region, mouse
// capture, the mouse and keyboard state, cursor shapes, the focus monitor.

#include <QBitmap>
#include <QCursor>
#include <QLabel>
#include <QMoveEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QWidget>
#include <functional>

#include "platform/window_internal.h"

using namespace layer;

namespace {
// Shows a region's image and passes its mouse events to the callback. It holds the region by
// reference, so the region has to outlive the view.
class GraphicsView : public QWidget {
public:
    GraphicsView(Graphics& region, MouseCallback mouse) : region_(region), mouse_(std::move(mouse))
    {
        // The size is taken once, here, so the region needs its size before a view of it is made.
        setFixedSize(region.width(), region.height());
        // With tracking on, Move events also come while no button is down; without a callback
        // there is nobody to tell.
        setMouseTracking(bool(mouse_));
        // paintEvent covers the whole widget, so Qt need not erase it first, which would flicker.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Copies the finished image instead of replaying the steps, so the cost does not grow with
        // what was drawn.
        p.drawImage(0, 0, region_.impl()->image);
    }
    void report(MouseAction action, QMouseEvent* e)
    {
        if (!mouse_) return;
        MouseEvent m;
        m.action = action;
        m.x = int(e->position().x());
        m.y = int(e->position().y());
        // buttons() is the state after the event: in a Release report the button just let go
        // already reads as up.
        m.left = e->buttons() & Qt::LeftButton;
        m.right = e->buttons() & Qt::RightButton;
        m.shift = e->modifiers() & Qt::ShiftModifier;
        m.control = e->modifiers() & Qt::ControlModifier;
        mouse_(m);
    }
    void mousePressEvent(QMouseEvent* e) override { report(MouseAction::Press, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { report(MouseAction::Release, e); }
    void mouseMoveEvent(QMouseEvent* e) override { report(MouseAction::Move, e); }
    // Qt sends this in place of the second press, so a double click arrives as Press, Release,
    // DoubleClick, Release.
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
    // Registered with the region so that Graphics::update can reach the view.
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

Window& Window::viewport(Graphics& region, MouseCallback mouse)
{
    // The viewport clips the region; the layout lets it take whatever room
    // the window has, however small.
    auto* port = new QWidget;
    port->setMinimumSize(1, 1);
    port->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QWidget* v = makeGraphicsView(region, std::move(mouse));
    // The view is a plain child of the port, outside the layout, so it keeps its full size while
    // the layout resizes only the port.
    v->setParent(port);
    v->move(0, 0);
    v->setFocusPolicy(Qt::StrongFocus);
    impl_->add(port);
    // editBox attaches to the last widget. Naming the view here, not the port, makes an edit box's
    // position count in the region's own pixels.
    impl_->last = v;
    handleOf(v);
    return *this;
}

Window& Window::statusLine(const char* text, int length)
{
    auto* label = new QLabel;
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setObjectName(QStringLiteral("statusLine"));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto show = [label, text, length] {
        std::string s(text, std::size_t(std::max(0, length)));
        while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
        // While a menu item's help text is shown, the line's own text waits.
        if (label->property("tipShown").toBool()) label->setProperty("ownText", qs(s));
        else label->setText(qs(s));
    };
    show();
    bind(text, label, show);
    impl_->add(label);
    handleOf(label);
    return *this;
}

namespace layer {
bool showStatusTip(QWidget* window, QEvent* e)
{
    if (e->type() != QEvent::StatusTip) return false;
    auto* label = window->findChild<QLabel*>(QStringLiteral("statusLine"));
    if (!label) return false;
    const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
    const bool shown = label->property("tipShown").toBool();
    if (!tip.isEmpty()) {
        if (!shown) label->setProperty("ownText", label->text());
        label->setProperty("tipShown", true);
        label->setText(tip);
    } else if (shown) {
        label->setProperty("tipShown", false);
        label->setText(label->property("ownText").toString());
    }
    return true;
}
}  // namespace layer

Window& Window::editBox(EditBox& box, const FontSpec& font)
{
    // Belongs to the widget added just before; with none yet, nothing happens.
    if (impl_->last) attachEditBox(box, impl_->last, font);
    return *this;
}

Window& Window::accelerator(const std::string& keys, Callback cb)
{
    auto* shortcut = new QShortcut(QKeySequence(qs(keys)), impl_->dialog);
    shortcut->setContext(Qt::WindowShortcut);
    // A local copy of the pointer keeps `this` out of the lambda, so the shortcut does not depend
    // on the Window object itself.
    Impl* impl = impl_;
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [impl, cb] {
        // A callback that returns 0 closes the window; any other value keeps it open.
        if (cb && cb() == 0) impl->closeWith(0);
    });
    return *this;
}

namespace layer {
bool acceleratorWins(QWidget* field, QEvent* e)
{
    // Qt asks the focused widget with this event before it runs a shortcut, and a line edit
    // accepts it for its own editing keys, which would stop the shortcut.
    if (e->type() != QEvent::ShortcutOverride) return false;
    const QKeySequence pressed(static_cast<QKeyEvent*>(e)->keyCombination());
    for (QShortcut* s : field->window()->findChildren<QShortcut*>())
        if (s->isEnabled() && s->key() == pressed) {
            // Left ignored, and with true returned so that the line edit never sees it, the event
            // lets Qt go on to the shortcut.
            e->ignore();
            return true;
        }
    return false;
}
}  // namespace layer

// --- edit boxes

struct EditBox::Impl {
    QPointer<QLineEdit> edit;
    int lastKey = 0;
    int caretBefore = 0;
    QString textBefore;
    bool shown = false;
    bool keying = false;  // while the line edit handles a key
    std::function<void()> changed;
    std::function<void()> keyed;
    // Kept while the box has no widget yet, so place() may come first.
    QRect geometry;
    // The last text given to setText. Typing does not change it, so text() reads the widget while
    // there is one.
    std::string text;
};

namespace {
// Where a hidden box waits: still shown, so that it keeps the keyboard
// focus and the first key typed reaches it, but outside every region.
const QPoint PARKED(-30000, -30000);

// A line edit that tells the program of each key after handling it, and
// lets the window's accelerators win over its own keys (Home, End, the
// clipboard keys), as they do over the grid.
class CellLineEdit : public QLineEdit {
public:
    CellLineEdit(EditBox::Impl* box, QWidget* parent) : QLineEdit(parent), box_(box) {}

protected:
    bool event(QEvent* e) override
    {
        if (acceleratorWins(this, e)) return true;
        return QLineEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        box_->lastKey = e->key();
        box_->caretBefore = cursorPosition();
        box_->textBefore = text();
        box_->keying = true;
        QLineEdit::keyPressEvent(e);
        box_->keying = false;
        if (box_->keyed) box_->keyed();
    }

private:
    EditBox::Impl* box_;
};
}  // namespace

namespace layer {
void attachEditBox(EditBox& box, QWidget* region, const FontSpec& font)
{
    EditBox::Impl* impl = box.impl();
    auto* edit = new CellLineEdit(impl, region);
    edit->setFont(toQFont(font));
    edit->setFrame(false);
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: white; padding: 0px; margin: 0px; }"));
    edit->setTextMargins(0, 0, 0, 0);
    impl->edit = edit;
    impl->shown = false;
    // The keyboard belongs to the box: a click of any kind on the region, or
    // the Tab chain reaching it, gives the box the focus, never the region
    // itself, which would drop every key typed.
    region->setFocusProxy(edit);
    edit->setGeometry(QRect(PARKED, impl->geometry.isNull() ? QSize(10, 10) : impl->geometry.size()));
    edit->setText(qs(impl->text));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [impl](const QString&) {
        if (impl->changed) impl->changed();
    });
}
}  // namespace layer

EditBox::EditBox() : impl_(new Impl) {}
EditBox::~EditBox() = default;

void EditBox::place(int x, int y, int width, int height)
{
    // Remembered in every state. A parked box takes only the new size now, and showBox applies the
    // position.
    impl_->geometry = QRect(x, y, width, height);
    if (impl_->edit)
        impl_->edit->setGeometry(impl_->shown ? impl_->geometry : QRect(PARKED, impl_->geometry.size()));
}

void EditBox::showBox()
{
    impl_->shown = true;
    if (impl_->edit) {
        impl_->edit->setGeometry(impl_->geometry);
        impl_->edit->raise();
    }
}

void EditBox::hideBox()
{
    impl_->shown = false;
    if (impl_->edit) impl_->edit->setGeometry(QRect(PARKED, impl_->geometry.size()));
}

// isVisible alone would say true for a parked box; it is still needed, since the window may not be
// on the screen.
bool EditBox::visible() const { return impl_->edit && impl_->shown && impl_->edit->isVisible(); }

void EditBox::raiseBox()
{
    if (impl_->edit) impl_->edit->raise();
}

WindowHandle EditBox::handle() const { return impl_->edit ? handleOf(impl_->edit) : 0; }

void EditBox::onKey(std::function<void()> cb) { impl_->keyed = std::move(cb); }

// Turns Qt's key code into the Windows virtual-key numbering. 0 means that no key has been pressed
// yet.
int EditBox::lastVirtualKey() const
{
    const int k = impl_->lastKey;
    switch (k) {
    case 0: return 0;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    // The function keys run in order in both numberings: F1 gives 112 and F5 gives 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F16) return 112 + (k - Qt::Key_F1);
    // Digits and capital letters have the same codes in both, and Qt reports the capital's code
    // whether or not Shift is down. Its codes for keys without a character start at 0x01000000,
    // the bound used below.
    if ((k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z')) return k;
    // Other keys that type a character: outside the ranges the program
    // treats as control or function keys.
    if (k > ' ' && k < 0x01000000) return 190;
    return 1;  // another control key
}

void EditBox::setText(const std::string& s)
{
    // Kept as well as shown, so that text set before the box has a widget appears when
    // attachEditBox runs.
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
    // One step: the text and caret as they were before the last key. The
    // line edit's own undo would take back a whole run of typing at once.
    if (!impl_->edit) return;
    // setText moves the caret to the end, so the caret has to be put back after it. The saved
    // state stays as it is, so a second undo goes no further back.
    impl_->edit->setText(impl_->textBefore);
    impl_->edit->setCursorPosition(impl_->caretBefore);
}

int EditBox::caretBeforeKey() const { return impl_->caretBefore; }
int EditBox::lengthBeforeKey() const { return int(impl_->textBefore.size()); }

void EditBox::focus()
{
    if (impl_->edit) impl_->edit->setFocus(Qt::OtherFocusReason);
}

void EditBox::onChange(std::function<void()> cb) { impl_->changed = std::move(cb); }
bool EditBox::changedByKey() const { return impl_->keying; }

// --- mouse, keys, cursor, focus

namespace {
// One monitor for the whole program: setting another replaces it, and an empty function turns it
// off.
std::function<void()> focusMonitor;
}  // namespace

void layer::notifyFocusMonitor()
{
    if (focusMonitor) focusMonitor();
}

void setFocusMonitor(std::function<void()> monitor) { focusMonitor = std::move(monitor); }

void captureMouse(WindowHandle w)
{
    // From here the widget gets all mouse events, even from outside it, until releaseMouse; so a
    // drag can leave the region. An unknown handle is ignored.
    if (QWidget* widget = widgetOf(w)) widget->grabMouse();
}

void releaseMouse()
{
    // Asks Qt which widget holds the mouse, so the caller needs no handle, and a call without a
    // capture does nothing.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

std::pair<int, int> cursorPosition()
{
    // In screen coordinates; toClient turns them into those of a widget.
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

std::pair<int, int> toClient(WindowHandle w, int screenX, int screenY)
{
    QWidget* widget = widgetOf(w);
    // An unknown handle gives the screen position back unchanged.
    if (!widget) return {screenX, screenY};
    QPoint p = widget->mapFromGlobal(QPoint(screenX, screenY));
    return {p.x(), p.y()};
}

// Asks the system for the keys held at this moment, not those of the last event Qt handled.
bool shiftDown() { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }
bool controlDown() { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }
bool leftButtonDown() { return QGuiApplication::mouseButtons() & Qt::LeftButton; }


namespace {
// The grid's arrows over its column letters and row numbers: 32 x 32
// monochrome, pointing down (hot spot (16, 19)) or right (hot spot (19, 15)).
QCursor arrowCursor(bool down)
{
    // QCursor combines the two bitmaps: set in both is black, set in the mask only is white, set
    // in neither is transparent.
    QBitmap shape(32, 32), mask(32, 32);
    shape.fill(Qt::color0);
    mask.fill(Qt::color0);
    QPainter ps(&shape), pm(&mask);
    QPolygon arrow;
    if (down)
        arrow << QPoint(13, 4) << QPoint(19, 4) << QPoint(19, 12) << QPoint(23, 12) << QPoint(16, 19)
              << QPoint(9, 12) << QPoint(13, 12);
    else
        arrow << QPoint(4, 12) << QPoint(12, 12) << QPoint(12, 8) << QPoint(19, 15) << QPoint(12, 22)
              << QPoint(12, 18) << QPoint(4, 18);
    // The wider pen makes the mask reach one pixel beyond the black arrow, which gives it a white
    // rim that shows on dark ground.
    pm.setPen(QPen(Qt::color1, 3));
    pm.setBrush(Qt::color1);
    pm.drawPolygon(arrow);
    ps.setPen(Qt::color1);
    ps.setBrush(Qt::color1);
    ps.drawPolygon(arrow);
    // Both painters must be finished before the cursor is made from the bitmaps.
    ps.end();
    pm.end();
    // The hot spot is the arrow's tip, the same point as in the polygons above.
    return down ? QCursor(shape, mask, 16, 19) : QCursor(shape, mask, 19, 15);
}
}  // namespace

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
    // The drawn arrows set their cursor here and return, since the line after the switch would
    // replace it with a standard shape.
    case CursorShape::DownArrow: widget->setCursor(arrowCursor(true)); return;
    case CursorShape::RightArrow: widget->setCursor(arrowCursor(false)); return;
    }
    widget->setCursor(q);
}
