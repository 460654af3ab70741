/*
 * Finds controls in a live window by label or field number, and collects the actions a script step
 * asks for. The LiveWindow queries search the widget tree afresh on each call, so they answer for
 * the window as it is at that moment. The ScriptStep methods carry nothing out: they fill in the
 * step and return it, so that calls can be chained. ScriptHook keeps one global pointer to the
 * active script, which the rest of the layer reads through active().
 */
#include "platform/script_hook.h"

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

// Both forms match: a button "&Save" is found by "Save" and by "&Save". Of several with one label
// the first found wins.
QAbstractButton* layer::buttonByLabel(QWidget* w, const std::string& label)
{
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (plainLabel(b->text()) == label || ss(b->text()) == label) return b;
    return nullptr;
}

// --- LiveWindow

std::string LiveWindow::caption() const { return ss(widget_->windowTitle()); }

std::vector<std::string> LiveWindow::texts() const
{
    std::vector<std::string> out;
    for (QLabel* l : widget_->findChildren<QLabel*>())
        if (!l->text().isEmpty()) out.push_back(ss(l->text()));
    return out;
}

// Push buttons only, and unlike texts() it keeps empty captions.
std::vector<std::string> LiveWindow::buttons() const
{
    std::vector<std::string> out;
    for (QPushButton* b : widget_->findChildren<QPushButton*>()) out.push_back(plainLabel(b->text()));
    return out;
}

// False also when no such button exists, so it does not by itself prove that one is greyed.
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

// focusWidget() is the child that has or would get the focus within this window, so the answer
// does not depend on the window being active.
bool LiveWindow::hasFocus(const std::string& label) const
{
    QAbstractButton* b = buttonByLabel(widget_, label);
    return b && widget_->focusWidget() == b;
}

// The cast gives null for a radio button or check box, which then counts as not default.
bool LiveWindow::isDefault(const std::string& caption) const
{
    auto* b = qobject_cast<QPushButton*>(buttonByLabel(widget_, caption));
    return b && b->isDefault();
}

// True means the button was found, not that a colour was set: without the property the colour is
// invalid and reads 0, 0, 0. When it is not found, r, g and b stay untouched.
bool LiveWindow::buttonColour(const std::string& caption, int& r, int& g, int& b) const
{
    QAbstractButton* button = buttonByLabel(widget_, caption);
    if (!button) return false;
    QColor c = button->property("torvikColour").value<QColor>();
    r = c.red();
    g = c.green();
    b = c.blue();
    return true;
}

// Only line edits marked as fields count, so an unmarked one inside another control does not shift
// the numbers. The stable sort keeps fields of equal order as they were found.
std::vector<QLineEdit*> layer::fieldsOf(QWidget* window)
{
    std::vector<QLineEdit*> fields;
    for (QLineEdit* e : window->findChildren<QLineEdit*>())
        if (e->property("torvikField").toBool()) fields.push_back(e);
    std::stable_sort(fields.begin(), fields.end(), [](QLineEdit* a, QLineEdit* b) {
        return a->property("torvikFieldOrder").toInt() < b->property("torvikFieldOrder").toInt();
    });
    return fields;
}

// With three fields, 1 gives fields[0] and 3 gives fields[2]; 0 and 4 give nullptr.
QLineEdit* layer::nthField(QWidget* w, int index)
{
    const std::vector<QLineEdit*> fields = fieldsOf(w);
    return index >= 1 && index <= static_cast<int>(fields.size()) ? fields[index - 1] : nullptr;
}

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

// Counts from 1 like nthField, so the result can be passed to fieldText() and the others; 0 is no
// valid field there.
int LiveWindow::focusedField() const
{
    const std::vector<QLineEdit*> fields = fieldsOf(widget_);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (widget_->focusWidget() == fields[i]) return static_cast<int>(i) + 1;
    return 0;
}

// An empty field with the focus counts as highlighted, as both texts are empty.
bool LiveWindow::fieldHighlighted(int index) const
{
    QLineEdit* e = nthField(widget_, index);
    return e && widget_->focusWidget() == e && e->selectedText() == e->text();
}

// Labels keep their '&', unlike those of buttons(); choose() takes either form.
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

// Answers for the first tab widget that has a current page; one without pages has index -1 and is
// passed over.
std::string LiveWindow::currentPage() const
{
    for (QTabWidget* tabs : widget_->findChildren<QTabWidget*>())
        if (tabs->currentIndex() >= 0) return plainLabel(tabs->tabText(tabs->currentIndex()));
    return {};
}

// The first match decides: if it is greyed, no later button of that label is tried. click() sends
// the signals of a real click, so the window's own handlers run.
bool LiveWindow::choose(const std::string& radioLabel)
{
    for (QRadioButton* r : widget_->findChildren<QRadioButton*>())
        if (ss(r->text()) == radioLabel || plainLabel(r->text()) == radioLabel) {
            if (!r->isEnabled()) return false;
            r->click();
            return true;
        }
    return false;
}

// grab() renders the widget itself rather than copying the screen, so the window need not be
// visible there.
bool LiveWindow::screenshot(const std::string& path) const { return widget_->grab().save(qs(path), "PNG"); }

// --- ScriptStep

namespace {
// The meaning of index and text depends on the kind: index is a field, a list box or an
// occurrence, text is what to type or a file path.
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
// The item goes into label and the list's number into index, whereas type() puts its string into
// text.
ScriptStep& ScriptStep::select(int i, const std::string& item) { return add(*this, Action::Select, item, i); }
ScriptStep& ScriptStep::press(const std::string& c, int occurrence) { return add(*this, Action::Press, c, occurrence); }
ScriptStep& ScriptStep::page(const std::string& title) { return add(*this, Action::Page, title); }
ScriptStep& ScriptStep::closeBox() { return add(*this, Action::CloseBox, {}); }
ScriptStep& ScriptStep::screenshot(const std::string& path) { return add(*this, Action::Screenshot, {}, 0, path); }

ScriptStep& ScriptStep::check(std::function<void(LiveWindow&)> inspect)
{
    ScriptStep::Action a{Action::Check, {}, 0, {}, std::move(inspect)};
    actions.push_back(a);
    return *this;
}

// returns() and cancel() undo each other, so the last call wins. Printer::open takes an empty
// answer as a cancel too.
ScriptStep& ScriptStep::returns(const std::string& path)
{
    answer = path;
    cancelled = false;
    return *this;
}

// Left empty, Printer::open uses the default printer's paper.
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

// --- the active script

namespace {
ScriptHook* current = nullptr;
}  // namespace

// Hooks nest like a stack: a second one takes over and its end brings back the first. They must
// therefore end in the reverse order of their creation.
ScriptHook::ScriptHook() : previous_(current) { current = this; }
ScriptHook::~ScriptHook() { current = previous_; }
ScriptHook* ScriptHook::active() { return current; }
