/*
 * Drives real Qt widgets by label or position, and keeps the script that answers modal windows and
 * choosers. The builder calls queue ScriptStep objects in `steps_` or `rules_`; the windowing
 * layer later asks match() for the entry to use, and passes what was shown to record(). Carrying
 * out a step's actions is left to the caller of match(). LiveWindow reads state from one window,
 * while the free user functions send keys, clicks and mouse events to a window found by its
 * handle. Both find their targets through buttonByLabel(), fieldsOf() and nthField(), so labels
 * and field numbers mean the same in each.
 */
#include "platform/scripted_user.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <cstdio>

#include "platform/layer_internal.h"

using namespace layer;

namespace {
// Top of a chain of live scripts, linked through `previous_`; null while there is none.
ScriptedUser* current = nullptr;

// Compares both the label without its access key and the raw text, so "Save" and "&Save" both find
// a button captioned "&Save". When several share a label, the first in findChildren() order is
// taken.
QAbstractButton* buttonByLabel(QWidget* w, const std::string& label)
{
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (plainLabel(b->text()) == label || ss(b->text()) == label) return b;
    return nullptr;
}
}  // namespace

// --- LiveWindow

std::string LiveWindow::caption() const { return ss(widget_->windowTitle()); }

// Empty labels are left out, so a position in the result is not a position among the window's
// labels.
std::vector<std::string> LiveWindow::texts() const
{
    std::vector<std::string> out;
    for (QLabel* l : widget_->findChildren<QLabel*>())
        if (!l->text().isEmpty()) out.push_back(ss(l->text()));
    return out;
}

std::vector<std::string> LiveWindow::buttons() const
{
    std::vector<std::string> out;
    for (QPushButton* b : widget_->findChildren<QPushButton*>()) out.push_back(plainLabel(b->text()));
    return out;
}

// A label that matches no button gives false, the same answer as a greyed one.
bool LiveWindow::isEnabled(const std::string& label) const
{
    QAbstractButton* b = buttonByLabel(widget_, label);
    return b && b->isEnabled();
}

bool LiveWindow::isChecked(const std::string& label) const
{
    QAbstractButton* b = buttonByLabel(widget_, label);
    return b && b->isChecked();
}

// QWidget::focusWidget() remembers the child that last took the focus in this window, so the
// answer holds even while another window is active.
bool LiveWindow::hasFocus(const std::string& label) const
{
    QAbstractButton* b = buttonByLabel(widget_, label);
    return b && widget_->focusWidget() == b;
}

// Only push buttons can be the default, so the cast turns a radio button or check box into a plain
// false, and a missing button too.
bool LiveWindow::isDefault(const std::string& caption) const
{
    auto* b = qobject_cast<QPushButton*>(buttonByLabel(widget_, caption));
    return b && b->isDefault();
}

// Leaves r, g and b untouched when it returns false.
bool LiveWindow::buttonColour(const std::string& caption, int& r, int& g, int& b) const
{
    QAbstractButton* button = buttonByLabel(widget_, caption);
    if (!button) return false;
    // The colour is read from a property on the button, not from its pixels. A button without that
    // property gives an invalid QColor, which reads as 0, 0, 0.
    QColor c = button->property("torvikColour").value<QColor>();
    r = c.red();
    g = c.green();
    b = c.blue();
    return true;
}

// Defines the field numbering used by every function that takes a field index. Line edits without
// the `torvikField` mark are skipped, so one that is part of another control doesn't shift the
// numbers.
std::vector<QLineEdit*> layer::fieldsOf(QWidget* window)
{
    std::vector<QLineEdit*> fields;
    for (QLineEdit* e : window->findChildren<QLineEdit*>())
        if (e->property("torvikField").toBool()) fields.push_back(e);
    // Child order need not be the field order, so the order property decides. The sort is stable:
    // fields with equal order values, or none (read as 0), stay in findChildren() order.
    std::stable_sort(fields.begin(), fields.end(), [](QLineEdit* a, QLineEdit* b) {
        return a->property("torvikFieldOrder").toInt() < b->property("torvikFieldOrder").toInt();
    });
    return fields;
}

namespace {
// Turns a 1-based index into a field: with three fields, 1 to 3 are found, while 0, 4 and negative
// numbers give null.
QLineEdit* nthField(QWidget* w, int index)
{
    const std::vector<QLineEdit*> fields = fieldsOf(w);
    return index >= 1 && index <= static_cast<int>(fields.size()) ? fields[index - 1] : nullptr;
}
}  // namespace

// An empty result means either an empty field or no such field; isFieldEnabled() can help tell
// them apart.
std::string LiveWindow::fieldText(int index) const
{
    QLineEdit* e = nthField(widget_, index);
    return e ? ss(e->text()) : std::string();
}

bool LiveWindow::isFieldEnabled(int index) const
{
    QLineEdit* e = nthField(widget_, index);
    return e && e->isEnabled();
}

int LiveWindow::focusedField() const
{
    const std::vector<QLineEdit*> fields = fieldsOf(widget_);
    // The position is 0-based here and 1-based for callers, hence the + 1; that leaves 0 free to
    // mean none.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (widget_->focusWidget() == fields[i]) return static_cast<int>(i) + 1;
    return 0;
}

// An empty field that has the focus counts as highlighted, because its text and its selection are
// both empty.
bool LiveWindow::fieldHighlighted(int index) const
{
    QLineEdit* e = nthField(widget_, index);
    return e && widget_->focusWidget() == e && e->selectedText() == e->text();
}

std::vector<std::string> LiveWindow::radios() const
{
    std::vector<std::string> out;
    for (QRadioButton* r : widget_->findChildren<QRadioButton*>()) out.push_back(ss(r->text()));
    return out;
}

std::vector<std::string> LiveWindow::pageTitles() const
{
    std::vector<std::string> out;
    for (QTabWidget* tabs : widget_->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) out.push_back(ss(tabs->tabText(i)));
    return out;
}

// A tab widget without pages has current index -1 and is passed over. With several tab widgets the
// first one that has a page decides.
std::string LiveWindow::currentPage() const
{
    for (QTabWidget* tabs : widget_->findChildren<QTabWidget*>())
        if (tabs->currentIndex() >= 0) return plainLabel(tabs->tabText(tabs->currentIndex()));
    return {};
}

bool LiveWindow::choose(const std::string& radioLabel)
{
    for (QRadioButton* r : widget_->findChildren<QRadioButton*>())
        if (ss(r->text()) == radioLabel || plainLabel(r->text()) == radioLabel) {
            // A greyed match ends the search: a later radio button with the same label is not
            // tried.
            if (!r->isEnabled()) return false;
            // click() rather than setChecked(), so that the clicked signal is sent as for a
            // person's click.
            r->click();
            return true;
        }
    return false;
}

// False when the image can't be written.
bool LiveWindow::screenshot(const std::string& path) const { return widget_->grab().save(qs(path), "PNG"); }

// --- ScriptStep

namespace {
// Shared by the builder calls below. It only queues the action and returns the same step, which is
// what lets calls be chained; nothing touches a window yet.
ScriptStep& add(ScriptStep& s, ScriptStep::Action::Kind kind, const std::string& label, int index = 0,
                const std::string& text = {})
{
    ScriptStep::Action a{kind, label, index, text, {}};
    s.actions.push_back(a);
    return s;
}
}  // namespace

ScriptStep& ScriptStep::choose(const std::string& l) { return add(*this, Action::Choose, l); }
ScriptStep& ScriptStep::tick(const std::string& l) { return add(*this, Action::Tick, l); }
ScriptStep& ScriptStep::untick(const std::string& l) { return add(*this, Action::Untick, l); }
ScriptStep& ScriptStep::type(int i, const std::string& t) { return add(*this, Action::Type, {}, i, t); }
// The item travels in `label` and the list number in `index`; press() likewise keeps its
// occurrence in `index`.
ScriptStep& ScriptStep::select(int i, const std::string& item) { return add(*this, Action::Select, item, i); }
ScriptStep& ScriptStep::press(const std::string& c, int occurrence) { return add(*this, Action::Press, c, occurrence); }
ScriptStep& ScriptStep::page(const std::string& title) { return add(*this, Action::Page, title); }
ScriptStep& ScriptStep::closeBox() { return add(*this, Action::CloseBox, {}); }
// The path travels in the `text` member, not in `label`.
ScriptStep& ScriptStep::screenshot(const std::string& path) { return add(*this, Action::Screenshot, {}, 0, path); }

ScriptStep& ScriptStep::check(std::function<void(LiveWindow&)> inspect)
{
    ScriptStep::Action a{Action::Check, {}, 0, {}, std::move(inspect)};
    actions.push_back(a);
    return *this;
}

// Takes back an earlier cancel(), just as cancel() drops an earlier answer: the last of the two
// calls wins.
ScriptStep& ScriptStep::returns(const std::string& path)
{
    answer = path;
    cancelled = false;
    return *this;
}

ScriptStep& ScriptStep::paperSize(const std::string& key)
{
    paper = key;
    return *this;
}

ScriptStep& ScriptStep::cancel()
{
    cancelled = true;
    answer.clear();
    return *this;
}

// --- ScriptedUser

ScriptedUser::ScriptedUser() : previous_(current)
{
    // Scripts nest: the newest becomes active and remembers the one before it.
    current = this;
    unexpectedHandler_ = [](const std::string& what) { std::fprintf(stderr, "unexpected: %s\n", what.c_str()); };
}

// Puts the previous script back, so nested scripts must be destroyed in the reverse order of their
// creation.
ScriptedUser::~ScriptedUser() { current = previous_; }

ScriptedUser* ScriptedUser::active() { return current; }

namespace {
// Returns a reference into the deque. Adding at the end of a std::deque leaves references to its
// elements valid, so a step may still be filled in after later ones are added; a vector would not
// allow that.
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
// Rules go in their own list, which `next_` doesn't walk, so they can answer any number of times.
ScriptStep& ScriptedUser::always(const std::string& caption) { return newStep(rules_, "window", caption, true); }

std::vector<int> ScriptedUser::numbers(const std::string& kind) const
{
    std::vector<int> out;
    for (const auto& r : shown_)
        if (r.kind == kind) out.push_back(r.number);
    return out;
}

// Standing rules don't count, and a script without steps is finished from the start.
bool ScriptedUser::allStepsTaken() const { return next_ >= steps_.size(); }

void ScriptedUser::record(ShownRecord r) { shown_.push_back(std::move(r)); }

// Only the step at `next_` is compared, never a later one. If steps wait for "A" then "B" and "B"
// opens first, the step for "A" stays in place and the rules are tried; the first fitting rule
// wins. A matched step is used up, a rule is not. Null means nothing fits, and the caller then
// reports it.
ScriptStep* ScriptedUser::match(const std::string& kind, const std::string& caption)
{
    if (next_ < steps_.size()) {
        ScriptStep& s = steps_[next_];
        if (s.kind == kind && (s.caption.empty() || s.caption == caption)) {
            ++next_;
            return &s;
        }
    }
    for (auto& r : rules_)
        if (r.kind == kind && (r.caption.empty() || r.caption == caption)) return &r;
    return nullptr;
}

// The description is stored before the handler runs, so it is kept whatever the handler does. An
// empty handler silences the report but not the list.
void ScriptedUser::reportUnexpected(const std::string& what)
{
    unexpected_.push_back(what);
    if (unexpectedHandler_) unexpectedHandler_(what);
}

// --- the scripted user at a modeless window

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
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
        // Lets the activation take effect before the caller reads the focus or sends keys.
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

// A key sequence can hold several strokes, separated by commas, as in "Tab, a".
void userKeys(const std::string& keys, WindowHandle window)
{
    const QKeySequence sequence(layer::qs(keys));
    for (int i = 0; i < sequence.count(); ++i) {
        // Looked up again for each stroke, since the one before may have moved the focus: in "Tab,
        // a" the letter goes to the widget that Tab reached.
        QWidget* target = keyTarget(window);
        if (!target) return;
        const QKeyCombination k = sequence[i];
        QTest::keyClick(target, k.key(), k.keyboardModifiers());
    }
}

void userType(const std::string& text, WindowHandle window)
{
    // The target is found once, so the whole text goes to that widget even if a key moves the
    // focus.
    if (QWidget* target = keyTarget(window)) QTest::keyClicks(target, layer::qs(text));
}

bool userContextMenu(WindowHandle window, const std::string& item)
{
    auto* field = qobject_cast<QLineEdit*>(keyTarget(window));
    if (!field) return false;
    // The menu a right-click on the field opens, its item clicked.
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    for (QAction* a : menu->actions()) {
        QString label = a->text();
        // Cuts off the shortcut text after the tab, and the next line drops the access key:
        // "&Paste\tCtrl+V" becomes "Paste". Without a tab the whole label is kept.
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
    QAbstractButton* b = top ? buttonByLabel(top, label) : nullptr;
    if (!b || !b->isEnabled()) return false;
    // A click takes the focus first.
    b->setFocus(Qt::MouseFocusReason);
    // The click may run a whole modal dialog before it returns, and its handler may delete the
    // button, so `b` must not be used afterwards.
    b->click();
    return true;
}

bool userTypeField(WindowHandle window, int index, const std::string& text)
{
    QWidget* top = activeTop(window);
    QLineEdit* e = top ? nthField(top, index) : nullptr;
    if (!e) return false;
    // Focus, selection and deletion go through the widget as user input would, so the field's own
    // editing signals are sent; setText() would not send textEdited. An empty `text` just clears
    // the field.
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

// The point is in the control's own pixels, from its top left corner. A move passes on the point
// alone: button and modifiers are used by the other three actions.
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
    // Found by object name at any depth below the widget, so the label must keep the name
    // "statusLine".
    auto* label = w->findChild<QLabel*>(QStringLiteral("statusLine"));
    return label ? layer::ss(label->text()) : std::string();
}
