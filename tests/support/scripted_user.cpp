/*
 * Plays the part of a person at the program's windows in two ways. The free functions turn a
 * window handle into a live widget and send it key, mouse or button input, with activeTop and
 * keyTarget deciding where that input lands. The ScriptedUser methods keep an ordered queue of
 * one-shot steps beside a list of standing rules, and match picks the entry that answers an
 * interaction. Steps have to be queued in the order their windows will open, because only the step
 * at next_ is ever compared.
 */
#include "support/scripted_user.h"

#include "platform/layer_internal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <cstdio>
#include <memory>
#include <utility>

namespace {
// The window of a handle, made the active window as a person's click on it does.
QWidget* activeTop(WindowHandle window)
{
    QWidget* w = layer::widgetOf(window);
    if (!w) return nullptr;
    QWidget* top = w->window();
    if (!top->isActiveWindow()) {
        top->activateWindow();
        // Activation reaches the widgets as events, so they are processed here, before the caller
        // looks up the focus or sends input.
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
        // Looked up again for every key, since the one before may have moved the focus or closed a
        // window. In "Tab, Return" the Return goes to the widget that Tab moved to.
        QWidget* target = keyTarget(window);
        if (!target) return;
        const QKeyCombination k = sequence[i];
        QTest::keyClick(target, k.key(), k.keyboardModifiers());
    }
}

namespace {

// Each character as a key of its own. A character beyond ASCII has no key:
// it arrives as the text of a key event (both halves of a surrogate pair in
// one), as from a keyboard layout that has it.
void typeInto(QWidget* target, const std::string& text)
{
    const QString all = layer::qs(text);
    for (int i = 0; i < all.size(); ++i) {
        const QChar ch = all[i];
        if (ch.unicode() < 0x80) {
            QTest::keyClick(target, ch.toLatin1());
            continue;
        }
        // Qt strings hold UTF-16, so U+1F600 takes two units. Both go into one event, and i then
        // skips the second; sent separately, each half would be an invalid character.
        const int units = ch.isHighSurrogate() && i + 1 < all.size() ? 2 : 1;
        const QString typed = all.mid(i, units);
        i += units - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &release);
    }
}

}  // namespace

void userType(const std::string& text, WindowHandle window)
{
    if (QWidget* target = keyTarget(window)) typeInto(target, text);
}

bool userContextMenu(WindowHandle window, const std::string& item)
{
    auto* field = qobject_cast<QLineEdit*>(keyTarget(window));
    if (!field) return false;
    // The menu a right-click on the field opens, its item clicked.
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    for (QAction* a : menu->actions()) {
        QString label = a->text();
        // The shortcut text follows a tab, so "&Paste\tCtrl+V" is cut to "&Paste" here and becomes
        // "Paste" once the ampersand is removed.
        label = label.left(label.indexOf(QLatin1Char('\t')) < 0 ? label.size() : label.indexOf(QLatin1Char('\t')));
        label.remove(QLatin1Char('&'));
        if (layer::ss(label) != item) continue;
        if (!a->isEnabled()) return false;
        a->trigger();
        return true;
    }
    return false;
}

bool userPress(WindowHandle window, const std::string& label)
{
    QWidget* top = activeTop(window);
    QAbstractButton* b = top ? layer::buttonByLabel(top, label) : nullptr;
    if (!b || !b->isEnabled()) return false;
    // A click takes the focus first.
    b->setFocus(Qt::MouseFocusReason);
    // Slots connected directly run inside this call, so if one opens a modal dialog with exec(),
    // userPress returns only after that dialog has closed.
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
    // The old text is removed by a key event rather than by setting the text, so the field handles
    // it as an edit by the user.
    QTest::keyClick(e, Qt::Key_Delete);
    typeInto(e, text);
    return true;
}

void userMouse(WindowHandle control, UserMouse action, int x, int y, bool shift, bool ctrl, UserButton button)
{
    QWidget* w = layer::widgetOf(control);
    if (!w) return;
    Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    if (ctrl) mods |= Qt::ControlModifier;
    const Qt::MouseButton b = button == UserButton::Right ? Qt::RightButton : Qt::LeftButton;
    const QPoint p(x, y);
    switch (action) {
    case UserMouse::Press: QTest::mousePress(w, b, mods, p); break;
    case UserMouse::Move: QTest::mouseMove(w, p); break;
    case UserMouse::Release: QTest::mouseRelease(w, b, mods, p); break;
    case UserMouse::Click: QTest::mouseClick(w, b, mods, p); break;
    }
}

std::string statusLineText(WindowHandle window)
{
    QWidget* w = layer::widgetOf(window);
    if (!w) return {};
    auto* label = w->findChild<QLabel*>(QStringLiteral("statusLine"));
    return label ? layer::ss(label->text()) : std::string();
}

// --- ScriptedUser

ScriptedUser::ScriptedUser()
{
    unexpectedHandler_ = [](const std::string& what) { std::fprintf(stderr, "unexpected: %s\n", what.c_str()); };
}

ScriptedUser::~ScriptedUser() = default;

namespace {
// The returned reference lets the caller go on filling in the step. It stays good while more steps
// are added, because a deque does not move its elements when it grows at the end; a vector could.
ScriptStep& newStep(std::deque<ScriptStep>& list, const std::string& kind, const std::string& caption, bool standing)
{
    list.emplace_back();
    list.back().kind = kind;
    list.back().caption = caption;
    list.back().standing = standing;
    return list.back();
}
}  // namespace

ScriptStep& ScriptedUser::expect(const std::string& caption) { return newStep(steps_, "window", caption, false); }
ScriptStep& ScriptedUser::expectOpenFile(const std::string& t) { return newStep(steps_, "open-file", t, false); }
ScriptStep& ScriptedUser::expectSaveFile(const std::string& t) { return newStep(steps_, "save-file", t, false); }
ScriptStep& ScriptedUser::expectFolder(const std::string& t) { return newStep(steps_, "folder", t, false); }
ScriptStep& ScriptedUser::expectPrinter() { return newStep(steps_, "printer", {}, false); }
ScriptStep& ScriptedUser::always(const std::string& caption) { return newStep(rules_, "window", caption, true); }

std::vector<int> ScriptedUser::numbers(const std::string& kind) const
{
    std::vector<int> out;
    for (const auto& r : shown_)
        if (r.kind == kind) out.push_back(r.number);
    return out;
}

// Standing rules do not count here, and with no steps queued the answer is true.
bool ScriptedUser::allStepsTaken() const { return next_ >= steps_.size(); }

void ScriptedUser::record(ShownRecord r) { shown_.push_back(std::move(r)); }

// Tries the next step, then the rules in the order they were added, so an early rule with an empty
// caption hides later ones of its kind. With steps "A" and "B" queued, a window "B" that opens
// first does not match: next_ stays at 0 and only a rule can answer it.
ScriptStep* ScriptedUser::match(const std::string& kind, const std::string& caption)
{
    if (next_ < steps_.size()) {
        ScriptStep& s = steps_[next_];
        if (s.kind == kind && (s.caption.empty() || s.caption == caption)) {
            // A step is used up as soon as it matches, so a second window opened while this one is
            // being answered is compared with the following step. The step itself stays in the
            // deque, which keeps the returned pointer valid.
            ++next_;
            return &s;
        }
    }
    for (auto& r : rules_)
        if (r.kind == kind && (r.caption.empty() || r.caption == caption)) return &r;
    return nullptr;
}

void ScriptedUser::reportUnexpected(const std::string& what)
{
    // Stored before the handler runs, so a handler that reads unexpected() already finds this
    // entry.
    unexpected_.push_back(what);
    if (unexpectedHandler_) unexpectedHandler_(what);
}
