// The controls of a window bound to program variables, and the refresh
// that brings them up to date with their variables.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/window_internal.h"

namespace {
// Ties window controls to program variables in both directions. A control's signal writes its
// variable as soon as the user acts; the other way runs through one shared list of bindings, from
// which refreshAddress picks the updates registered under a variable's address. The controls keep
// plain pointers to the variables, so a bound variable must outlive its window. The methods of
// Window each make a control, place it in the current row and record it as the last one, which is
// how limits finds the field made just before it. Where a callback is given, its returning 0
// closes the window.
struct Binding {
    const void* variable;
    QPointer<QObject> owner;
    std::function<void()> update;
};
std::vector<Binding>& bindings()
{
    // Made at first use and shared by all windows, so one refresh reaches the controls of several
    // windows that show the same variable.
    static std::vector<Binding> list;
    return list;
}
}  // namespace

namespace layer {
// Only registers the update and does not run it, so callers set the control's first state
// themselves. The variable serves purely as a key here and is not read. A null owner counts as one
// already destroyed, and its binding is dropped at the next refresh.
void bind(const void* variable, QObject* owner, std::function<void()> update)
{
    bindings().push_back(Binding{variable, owner, std::move(update)});
}
}  // namespace layer

using namespace layer;

// One pass does two jobs: it drops the bindings whose owner has been destroyed, whatever their
// variable, and collects the updates registered under this address. Several controls on one
// variable are updated in the order they were bound. An address nobody bound does nothing beyond
// the cleaning.
void refreshAddress(const void* variable)
{
    // Updates may close windows and so add or drop bindings: work on a copy.
    std::vector<std::function<void()>> due;
    auto& list = bindings();
    for (auto it = list.begin(); it != list.end();) {
        if (!it->owner) {
            it = list.erase(it);
            continue;
        }
        if (it->variable == variable) due.push_back(it->update);
        ++it;
    }
    // An earlier update may destroy the control of a later one that is already in the copy. That
    // is why the updates test their own QPointer before touching the control, although the owner
    // was tested above.
    for (auto& f : due) f();
}

namespace {
std::string styleColour(Rgb c) { return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")"; }
}  // namespace

// Applies to the last control made, so it must directly follow its field; after anything but a
// line edit it does nothing. The range is enforced when editing finishes, not while typing, so
// until then the variable can hold a value outside it.
Window& Window::limits(double low, double high)
{
    auto* e = qobject_cast<QLineEdit*>(impl_->last);
    if (!e) return *this;
    // Set by intField alone; for other fields the missing property reads as false and the limit is
    // written as a real number.
    const bool integer = e->property("torvikInteger").toBool();
    QPointer<QLineEdit> p(e);
    QObject::connect(e, &QLineEdit::editingFinished, e, [p, low, high, integer] {
        if (!p) return;
        // An emptied field counts as 0, as its variable does.
        const QString t = p->text().trimmed();
        // With limits(1, 10), typing 25 gives d = 25, above high, and the field becomes "10". An
        // emptied field gives d = 0, below low, and becomes "1". A text that is no number leaves
        // here unchanged.
        bool ok = t.isEmpty();
        const double d = ok ? 0.0 : t.toDouble(&ok);
        if (!ok || (d >= low && d <= high)) return;
        const double limit = d < low ? low : high;
        const QString text = integer ? QString::number(static_cast<long long>(limit)) : QString::number(limit, 'g', 15);
        // setText does not send textEdited, so without the signal below the field would show the
        // limit while the variable kept the refused value.
        p->setText(text);
        emit p->textEdited(text);  // the field's own handler stores the value
    });
    return *this;
}

// A line edit also gets its text selected, so that typing replaces it; other widgets get just the
// focus. A handle that leads to no widget is ignored.
void highlightField(WindowHandle field)
{
    auto* w = qobject_cast<QWidget*>(objectOf(field));
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

namespace {
// Despite the name of the variable, nonzero enables the control and 0 greys it. A null pointer
// leaves the control as it is, with nothing bound. The state is set once here because the bound
// update runs only when the variable is refreshed.
void bindEnabled(QWidget* w, const int* greyVar)
{
    if (!greyVar) return;
    w->setEnabled(*greyVar != 0);
    QPointer<QWidget> p(w);
    bind(greyVar, w, [p, greyVar] {
        if (p) p->setEnabled(*greyVar != 0);
    });
}
}  // namespace

Window& Window::button(const std::string& caption, Callback cb, Rgb colour, int flags, const int* greyVar)
{
    auto* b = new QPushButton(qs(caption));
    const int number = ++impl_->buttons;
    b->setStyleSheet(qs("QPushButton { background-color: " + styleColour(colour) +
                        "; color: black; border: 1px solid rgb(96,96,96); padding: 3px 14px; }"
                        " QPushButton:default { border: 2px solid black; }"
                        " QPushButton:focus { border: 2px solid black; }"
                        " QPushButton:disabled { color: rgb(128,128,128); }"));
    b->setProperty("torvikColour", QColor(colour.r, colour.g, colour.b));
    b->setAutoDefault(false);
    if (flags & Default) {
        b->setDefault(true);
        // A control named by initialFocus() keeps the focus it was given.
        if (!impl_->initialFocusNamed) impl_->initialFocus = b;
    }
    Impl* impl = impl_;
    QObject::connect(b, &QPushButton::clicked, b, [impl, cb, number] {
        int r = cb ? cb() : 0;
        if (r == 0) impl->closeWith(number);
    });
    bindEnabled(b, greyVar);
    impl_->add(b);
    handleOf(b);
    return *this;
}

// Each radio button has an int of its own, 1 when chosen and 0 otherwise. Choosing another button
// of the group switches this one off, and its toggled signal then writes the 0, so the variables
// of a group follow one another without extra code.
Window& Window::radio(const std::string& label, int& var, Callback cb, const int* greyVar)
{
    auto* r = new QRadioButton(qs(label));
    // The first radio button after any control that ended the previous group opens a new one;
    // those that follow join it.
    if (!impl_->radioGroup) {
        impl_->radioGroup = new QButtonGroup(impl_->dialog);
        impl_->radioGroup->setExclusive(true);
    }
    QButtonGroup* group = impl_->radioGroup;
    group->addButton(r);
    // Done before the signals are connected, so building the window does not write to the
    // variable.
    r->setChecked(var != 0);
    int* v = &var;
    Impl* impl = impl_;
    QObject::connect(r, &QRadioButton::toggled, r, [v](bool on) { *v = on ? 1 : 0; });
    // Clicked follows toggled, so the callback already sees the new values of the variables. It
    // comes from the user's action and not from setChecked, so a refresh does not run the
    // callback. Closing from here passes 0, a number no button has.
    QObject::connect(r, &QRadioButton::clicked, r, [impl, cb] {
        if (cb && cb() == 0) impl->closeWith(0);
    });
    QPointer<QRadioButton> p(r);
    bind(&var, r, [p, v] {
        if (p && p->isChecked() != (*v != 0)) {
            // Without the blocker toggled would write back to the variable that is just being
            // read.
            QSignalBlocker block(p);
            p->setChecked(*v != 0);
        }
    });
    bindEnabled(r, greyVar);
    // The false keeps the radio group open for the next radio button; other controls added through
    // add end it.
    impl_->add(r, false);
    handleOf(r);
    return *this;
}

// Works like a radio button without a group: toggled stores 1 or 0 first, then clicked runs the
// callback, and a refresh runs neither. Any nonzero value shows as checked, but the user's next
// change stores exactly 1 or 0.
Window& Window::check(const std::string& label, int& var, Callback cb, const int* greyVar)
{
    auto* c = new QCheckBox(qs(label));
    c->setChecked(var != 0);
    int* v = &var;
    Impl* impl = impl_;
    QObject::connect(c, &QCheckBox::toggled, c, [v](bool on) { *v = on ? 1 : 0; });
    QObject::connect(c, &QCheckBox::clicked, c, [impl, cb] {
        if (cb && cb() == 0) impl->closeWith(0);
    });
    QPointer<QCheckBox> p(c);
    bind(&var, c, [p, v] {
        if (p) {
            QSignalBlocker block(p);
            p->setChecked(*v != 0);
        }
    });
    bindEnabled(c, greyVar);
    impl_->add(c);
    handleOf(c);
    return *this;
}

namespace {
// Fields are numbered for a script in the order they were made.
void numberField(QLineEdit* e)
{
    e->setProperty("torvikField", true);
    // One count for the whole run of the program, not one per window: if a first window makes
    // three fields, the next window's first field is number 4.
    static int made = 0;
    e->setProperty("torvikFieldOrder", ++made);
}

// The value of a number field's text: 0 for an empty field, and for the
// beginning of a number ("-", "2.", "1e-") the number it is so far, the value
// with a 0 typed after it. False for a text that is neither.
bool fieldValue(const QString& text, bool integer, double& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        value = 0;
        return true;
    }
    // The text is tried as it stands and then with a 0 added. "-" fails, but "-0" gives 0; "1e-"
    // fails, but "1e-0" gives 1. In an integer field "1.5" and "1.50" both fail, as does a number
    // too large for an int, so the keystroke is refused.
    for (const QString& s : {t, t + QLatin1Char('0')}) {
        bool ok = false;
        const double d = integer ? double(s.toInt(&ok)) : s.toDouble(&ok);
        // "inf" and "nan" read as numbers, but no check of the program can refuse them.
        if (ok && std::isfinite(d)) {
            value = d;
            return true;
        }
    }
    return false;
}

// A number field refuses what is typed into it that is not a number or the
// beginning of one, so that the variable is always what the field shows; a
// field left with only the beginning of a number shows its value again.
class NumberValidator : public QValidator {
public:
    NumberValidator(bool integer, std::function<QString()> shown, QObject* parent)
        : QValidator(parent), integer_(integer), shown_(std::move(shown))
    {
    }
    // Invalid makes the line edit refuse the change. Intermediate lets the beginning of a number
    // stand while typing but not when the field is left; Qt then calls fixup. An empty text is
    // Acceptable, so it stays empty while its variable is 0.
    State validate(QString& input, int&) const override
    {
        double d = 0;
        if (!fieldValue(input, integer_, d)) return Invalid;
        const QString t = input.trimmed();
        bool whole = t.isEmpty();
        if (!whole) integer_ ? (void)t.toInt(&whole) : (void)t.toDouble(&whole);
        return whole ? Acceptable : Intermediate;
    }
    // The variable was already set from the unfinished text, so its own value is what belongs
    // here: a field left at "-" holds 0 and shows "0".
    void fixup(QString& input) const override { input = shown_(); }

private:
    bool integer_;
    std::function<QString()> shown_;
};

QLineEdit* makeField(int widthChars, const QFont& font)
{
    auto* e = new QLineEdit;
    e->setFont(font);
    QFontMetrics m(font);
    e->setFixedWidth(m.horizontalAdvance(QLatin1Char('0')) * widthChars + 10);
    numberField(e);
    return e;
}

// The text part of a drop-down field: the window's accelerators win over
// its own keys, so that ctrl+z in it is the window's Undo.
class ComboLineEdit : public QLineEdit {
protected:
    bool event(QEvent* e) override
    {
        if (acceleratorWins(this, e)) return true;
        return QLineEdit::event(e);
    }
};

// Up to 15 significant digits, in plain decimals down to 1e-5 (a tolerance
// of 0.00005 reads as such); the exponent form only beyond.
QString realText(double v)
{
    const double m = std::fabs(v);
    if (v == 0 || m < 1.0e-5 || m >= 1.0e15) return QString::number(v, 'g', 15);
    // The decimals are chosen so that 15 significant digits remain. For 1234.5 the exponent is 3,
    // giving 11 decimals; for 0.00005 it is -5, giving 19. The zeros this leaves at the end are
    // cut off below, and the point too if nothing follows it.
    const int exponent = int(std::floor(std::log10(m)));
    QString s = QString::number(v, 'f', std::max(0, 14 - exponent));
    // The test for a point protects whole numbers: without it 100 trillion, printed with no
    // decimals, would lose its zeros.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}
}  // namespace

// The variable follows every accepted keystroke, not just the finished entry. Since textEdited is
// sent for the user's edits and not for setText, the bound update can set the text without a
// blocker and without writing back.
Window& Window::intField(int& var, int widthChars, const int* greyVar)
{
    QLineEdit* e = makeField(widthChars, impl_->font);
    e->setText(QString::number(var));
    // Read by limits, which would otherwise write its limit as a real number.
    e->setProperty("torvikInteger", true);
    int* v = &var;
    // Reads the variable when it is called, not now, so an unfinished entry is replaced by the
    // present value.
    e->setValidator(new NumberValidator(true, [v] { return QString::number(*v); }, e));
    QObject::connect(e, &QLineEdit::textEdited, e, [v](const QString& t) {
        double d = 0;
        if (fieldValue(t, true, d)) *v = int(d);
    });
    QPointer<QLineEdit> p(e);
    bind(&var, e, [p, v] {
        if (p) p->setText(QString::number(*v));
    });
    bindEnabled(e, greyVar);
    impl_->add(e);
    handleOf(e);
    return *this;
}

// As intField, with real numbers. The field shows at most 15 significant digits, but the variable
// keeps its full precision until the user edits the text, because showing a value does not write
// it back.
Window& Window::realField(double& var, int widthChars, const int* greyVar)
{
    QLineEdit* e = makeField(widthChars, impl_->font);
    e->setText(realText(var));
    double* v = &var;
    e->setValidator(new NumberValidator(false, [v] { return realText(*v); }, e));
    QObject::connect(e, &QLineEdit::textEdited, e, [v](const QString& t) {
        double d = 0;
        if (fieldValue(t, false, d)) *v = d;
    });
    QPointer<QLineEdit> p(e);
    bind(&var, e, [p, v] {
        if (p) p->setText(realText(*v));
    });
    bindEnabled(e, greyVar);
    impl_->add(e);
    handleOf(e);
    return *this;
}

Window& Window::textField(std::string& var, int widthChars, bool readOnly, Rgb colour)
{
    QLineEdit* e = makeField(widthChars, impl_->font);
    e->setText(qs(var));
    e->setReadOnly(readOnly);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, toQColor(colour));
    e->setPalette(pal);
    std::string* v = &var;
    QObject::connect(e, &QLineEdit::textEdited, e, [v](const QString& t) { *v = ss(t); });
    QPointer<QLineEdit> p(e);
    // Qualified: for a std::string argument-dependent lookup would find std::bind.
    layer::bind(&var, e, [p, v] {
        if (p) p->setText(qs(*v));
    });
    impl_->add(e);
    handleOf(e);
    return *this;
}

Window& Window::comboField(std::string& var, const std::vector<std::string>& items, int widthChars, int listLines,
                           const FontSpec& font, int maxLength)
{
    auto* c = new QComboBox;
    const QFont f = toQFont(font);
    c->setFont(f);
    auto* e = new ComboLineEdit;
    e->setFont(f);
    c->setLineEdit(e);
    // The program keeps the history: Return must not add to it, and no
    // completion may change what the user typed.
    c->setInsertPolicy(QComboBox::NoInsert);
    // Must come after setLineEdit: a completer belongs to the line edit, and Qt supplies one by
    // default for an editable combo box.
    c->setCompleter(nullptr);
    c->setMaxVisibleItems(std::max(1, listLines));
    if (maxLength > 0) e->setMaxLength(maxLength);
    numberField(e);
    QFontMetrics m(f);
    c->setFixedWidth(m.horizontalAdvance(QString(widthChars, QLatin1Char('0'))) + 34);
    // Keeps the address of the list, not a copy, so that a refresh can read new items. The vector
    // must therefore live as long as the control.
    const std::vector<std::string>* list = &items;
    std::string* v = &var;
    QPointer<QComboBox> p(c);
    auto fill = [p, list, v] {
        if (!p) return;
        QSignalBlocker block(p);
        p->clear();
        for (const auto& item : *list) p->addItem(qs(item));
        // Filling an empty combo box makes its first item current and puts it in the edit field.
        // Clearing the choice and then setting the text brings back what the variable holds, which
        // need not be one of the items.
        p->setCurrentIndex(-1);
        p->setEditText(qs(*v));
    };
    fill();
    QObject::connect(e, &QLineEdit::textEdited, c, [v](const QString& t) { *v = ss(t); });
    // A choice from the list sends no textEdited, so it needs a handler of its own to reach the
    // variable.
    QObject::connect(c, &QComboBox::activated, c, [p, v](int index) {
        if (p) *v = ss(p->itemText(index));
    });
    layer::bind(&var, c, [p, v] {
        if (!p) return;
        QSignalBlocker block(p);
        p->setEditText(qs(*v));
    });
    // There are two bindings: refreshing the text variable changes the text alone, refreshing the
    // items rebuilds the list and then sets the text again.
    layer::bind(&items, c, fill);
    impl_->add(c);
    handleOf(c);
    return *this;
}

// The selection counts from 1, and 0 means none: selection 3 is row 2, and Qt's row -1 is stored
// as 0. The callback runs on every change of the current row by mouse or keyboard, but not while
// the box is built or refreshed.
Window& Window::listBox(const std::vector<std::string>& items, int& selection, int widthChars, int heightLines,
                        Callback cb)
{
    auto* l = new QListWidget;
    l->setFont(impl_->font);
    const std::vector<std::string>* list = &items;
    auto fill = [l, list] {
        // Clearing the list changes the current row to -1. Unblocked, that would store 0 and lose
        // the selection that sync puts back afterwards.
        QSignalBlocker block(l);
        l->clear();
        for (const auto& s : *list) l->addItem(qs(s));
    };
    fill();
    QFontMetrics m(impl_->font);
    l->setFixedSize(m.horizontalAdvance(QLatin1Char('M')) * widthChars + 24, m.height() * heightLines + 8);
    if (selection >= 1 && selection <= l->count()) l->setCurrentRow(selection - 1);
    int* v = &selection;
    Impl* impl = impl_;
    QObject::connect(l, &QListWidget::currentRowChanged, l, [v, impl, cb](int row) {
        *v = row + 1;
        if (cb && cb() == 0) impl->closeWith(0);
    });
    QPointer<QListWidget> p(l);
    auto sync = [p, v] {
        if (!p) return;
        QSignalBlocker block(p);
        // A selection outside the list, say 5 of 3 items, marks no row and leaves the variable as
        // it is.
        if (*v >= 1 && *v <= p->count())
            p->setCurrentRow(*v - 1);
        else
            p->setCurrentRow(-1);
    };
    bind(&selection, l, sync);
    // Qualified: for a std::vector argument an unqualified call finds std::bind.
    layer::bind(&items, l, [fill, sync, p] {
        // This test has to come before fill, which uses the plain pointer to the list.
        if (!p) return;
        fill();
        sync();
    });
    impl_->add(l);
    handleOf(l);
    return *this;
}

Window& Window::textBox(TextBox& box, int columns, int lines, const FontSpec& font)
{
    auto* e = new QPlainTextEdit;
    e->setReadOnly(true);
    e->setFrameStyle(QFrame::NoFrame);
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f = toQFont(font);
    f.setStyleStrategy(QFont::PreferDefault);
    e->setFont(f);
    QFontMetrics m(f);
    // The width of a whole line, not columns times one rounded advance: a
    // 9-point fixed-pitch character is 7.2 pixels wide, and 80 rounded
    // advances would cut the last two characters of every full line.
    e->setFixedSize(m.horizontalAdvance(QString(columns, QLatin1Char('M'))) +
                        e->verticalScrollBar()->sizeHint().width() + 12,
                    m.lineSpacing() * lines + 10);
    attachTextBox(box, e);
    // Placed directly because add has no alignment argument; the two lines below do the
    // bookkeeping that add would have done.
    impl_->row->addWidget(e, 0, Qt::AlignHCenter);
    impl_->last = e;
    impl_->radioGroup = nullptr;
    handleOf(e);
    return *this;
}

namespace {
QScrollBar* makeScrollBar(bool vertical, int page, int* pageVar)
{
    auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal);
    bar->setSingleStep(1);
    // The page step is kept at 1 or more, so a page of 0 or less still moves the bar.
    bar->setPageStep(std::max(1, pageVar ? *pageVar : page));
    if (pageVar) {
        QPointer<QScrollBar> p(bar);
        bind(pageVar, bar, [p, pageVar] {
            if (p) p->setPageStep(std::max(1, *pageVar));
        });
    }
    return bar;
}
}  // namespace

Window& Window::scrollBar(bool vertical, int& page, int& range, int& position, Callback cb)
{
    return addScrollBar(makeScrollBar(vertical, 0, &page), range, position, std::move(cb), 1);
}

Window& Window::scrollBar(int page, int& range, int& position, Callback cb)
{
    return addScrollBar(makeScrollBar(true, page, nullptr), range, position, std::move(cb), 0);
}

Window& Window::addScrollBar(QScrollBar* bar, int& range, int& position, Callback cb, int shortOfRange)
{
    bar->setRange(0, std::max(0, range - shortOfRange));
    bar->setValue(position);
    int* pos = &position;
    int* max = &range;
    Impl* impl = impl_;
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [pos, impl, cb](int value) {
        *pos = value;
        if (cb && cb() == 0) impl->closeWith(0);
    });
    QPointer<QScrollBar> p(bar);
    bind(&range, bar, [p, max, shortOfRange] {
        if (!p) return;
        QSignalBlocker block(p);
        p->setRange(0, std::max(0, *max - shortOfRange));
    });
    bind(&position, bar, [p, pos] {
        if (!p) return;
        QSignalBlocker block(p);
        p->setValue(*pos);
    });
    impl_->add(bar);
    handleOf(bar);
    return *this;
}
