// The scripted user at a modeless window (the data editor): keys, typing
// and the mouse delivered as QTest delivers them, to the widget a person's
// would reach. Test support only: the programs never play a person.

#include "support/scripted_input.h"

#include "platform/layer_internal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
// The window of a handle, made the active window as a person's click on it does.
QWidget* activeTop(WindowHandle window)
{
    QWidget* w = layer::widgetOf(window);
    if (!w) return nullptr;
    QWidget* top = w->window();
    if (!top->isActiveWindow()) {
        top->activateWindow();
        QApplication::processEvents();
    }
    return top;
}

// The widget that a person's keys reach: with a window named, the one that
// has the focus inside it once it is the active window again (as after a
// click on its caption); else the application's focus widget.
QWidget* keyTarget(WindowHandle window)
{
    if (QWidget* top = activeTop(window)) {
        QWidget* f = top->focusWidget();
        return f ? f : top;
    }
    QWidget* w = QApplication::focusWidget();
    return w ? w : QApplication::activeWindow();
}
}  // namespace

void userKeys(const std::string& keys, WindowHandle window)
{
    const QKeySequence sequence(layer::qs(keys));
    for (int i = 0; i < sequence.count(); ++i) {
        QWidget* target = keyTarget(window);
        if (!target) return;
        const QKeyCombination k = sequence[i];
        QTest::keyClick(target, k.key(), k.keyboardModifiers());
    }
}

void userType(const std::string& text, WindowHandle window)
{
    if (QWidget* target = keyTarget(window)) QTest::keyClicks(target, layer::qs(text));
}

bool userPress(WindowHandle window, const std::string& label)
{
    QWidget* top = activeTop(window);
    QAbstractButton* b = top ? layer::buttonByLabel(top, label) : nullptr;
    if (!b || !b->isEnabled()) return false;
    // A click takes the focus first.
    b->setFocus(Qt::MouseFocusReason);
    b->click();
    return true;
}

bool userTypeField(WindowHandle window, int index, const std::string& text)
{
    QWidget* top = activeTop(window);
    QLineEdit* e = top ? layer::nthField(top, index) : nullptr;
    if (!e) return false;
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar ch : layer::qs(text)) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(e, ch.toLatin1());
            continue;
        }
        // A character beyond ASCII has no key of its own: it arrives as the
        // text of a key event, as from a keyboard layout that has it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(e, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(e, &release);
    }
    return true;
}

void userMouse(WindowHandle control, UserMouse action, int x, int y, bool shift)
{
    QWidget* w = layer::widgetOf(control);
    if (!w) return;
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    const QPoint p(x, y);
    switch (action) {
    case UserMouse::Press: QTest::mousePress(w, Qt::LeftButton, mods, p); break;
    case UserMouse::Move: QTest::mouseMove(w, p); break;
    case UserMouse::Release: QTest::mouseRelease(w, Qt::LeftButton, mods, p); break;
    case UserMouse::Click: QTest::mouseClick(w, Qt::LeftButton, mods, p); break;
    }
}

std::string statusLineText(WindowHandle window)
{
    QWidget* w = layer::widgetOf(window);
    if (!w) return {};
    auto* label = w->findChild<QLabel*>(QStringLiteral("statusLine"));
    return label ? layer::ss(label->text()) : std::string();
}
