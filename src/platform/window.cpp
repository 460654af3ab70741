// Windows built from descriptions: the widgets are made as the description
// is given, so handles of controls exist before the window is shown.

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/window_internal.h"

using namespace layer;

namespace {
std::string styleColour(Rgb c) { return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")"; }
}  // namespace

// Sets up the dialog with one body widget whose rows layout receives the controls as they are
// described. A first row is opened at once because the describing methods add to the current row,
// and the dialog gets its handle before anything is shown.
Window::Window(const std::string& caption, WindowHandle frameOwner) : impl_(new Impl)
{
    impl_->dialog = new TorvikDialog(impl_);
    impl_->dialog->setWindowTitle(qs(caption));
    // The dialog must outlive its closing here, since the destructor deletes it when it was not
    // left shown.
    impl_->dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    impl_->frameOwner = frameOwner;
    impl_->outer = new QVBoxLayout(impl_->dialog);
    impl_->outer->setContentsMargins(0, 0, 0, 0);
    impl_->outer->setSpacing(0);
    auto* body = new QWidget;
    impl_->rows = new QVBoxLayout(body);
    impl_->rows->setContentsMargins(14, 12, 14, 12);
    impl_->rows->setSpacing(4);
    impl_->outer->addWidget(body);
    // The dialog follows the size its contents ask for, and the user cannot drag it to another.
    // size() replaces this constraint.
    impl_->outer->setSizeConstraint(QLayout::SetFixedSize);
    impl_->font = QApplication::font();
    impl_->newRow();
    handleOf(impl_->dialog);
    background(Colour::LightGrey);
}

Window::~Window()
{
    // A dialog marked as shown lives on after this object, so it is left alone here.
    if (!impl_->shown) delete impl_->dialog;
}

Window& Window::background(Rgb colour)
{
    impl_->background = colour;
    QPalette p = impl_->dialog->palette();
    p.setColor(QPalette::Window, toQColor(colour));
    impl_->dialog->setPalette(p);
    // The palette's window colour is painted only over widgets that fill their own background.
    impl_->dialog->setAutoFillBackground(true);
    return *this;
}

// Sets the dialog's palette, which children inherit. Labels made by makeLabel set this colour in a
// palette of their own and so keep theirs.
Window& Window::textColour(Rgb colour)
{
    impl_->foreground = colour;
    QPalette p = impl_->dialog->palette();
    p.setColor(QPalette::WindowText, toQColor(colour));
    impl_->dialog->setPalette(p);
    return *this;
}

// Applies to controls described from here on, since most are given impl_->font explicitly when
// made. The scale is taken from the normal size, not the current one, so two calls with 1.5 do not
// compound.
Window& Window::font(const std::string& family, double scale, bool bold)
{
    QFont f(qs(family));
    f.setPointSizeF(NORMAL_FONT_POINTS * scale);
    f.setBold(bold);
    impl_->font = f;
    impl_->dialog->setFont(f);
    return *this;
}

Window& Window::noCaption()
{
    impl_->dialog->setWindowFlag(Qt::FramelessWindowHint, true);
    return *this;
}

Window& Window::toolWindow()
{
    impl_->dialog->setWindowFlag(Qt::Tool, true);
    return *this;
}

Window& Window::alwaysOnTop()
{
    impl_->dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return *this;
}

Window& Window::fixedSize()
{
    impl_->outer->setSizeConstraint(QLayout::SetFixedSize);
    return *this;
}

// CustomizeWindowHint switches off the default decorations, so the title, system menu and close
// button have to be asked for again by name.
Window& Window::noMaximise()
{
    // Window managers add a maximise box unless the decoration is spelt out.
    impl_->dialog->setWindowFlags((impl_->dialog->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) &
                                  ~Qt::WindowMaximizeButtonHint);
    return *this;
}

// Only notes the place; nothing moves yet.
Window& Window::position(int x, int y)
{
    impl_->positioned = true;
    impl_->x = x;
    impl_->y = y;
    return *this;
}

Window& Window::size(int width, int height)
{
    // The fixed-size constraint has to go first, or the layout would set the dialog back to the
    // size of its contents.
    impl_->outer->setSizeConstraint(QLayout::SetDefaultConstraint);
    impl_->dialog->setFixedSize(width, height);
    return *this;
}

// Opens a raised panel and makes its layout the current one. Nothing is pushed on the nesting
// stack, so there is no call to end it: what is described next goes inside.
Window& Window::panel(Rgb colour)
{
    auto* box = new QFrame;
    box->setFrameStyle(QFrame::Panel | QFrame::Raised);
    box->setLineWidth(1);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, toQColor(colour));
    box->setPalette(p);
    box->setAutoFillBackground(true);
    impl_->rows->addWidget(box);
    impl_->rows = new QVBoxLayout(box);
    impl_->rows->setContentsMargins(12, 10, 12, 10);
    impl_->rows->setSpacing(4);
    impl_->newRow();
    return *this;
}

Window& Window::icon(const Graphics& image)
{
    impl_->dialog->setWindowIcon(QIcon(QPixmap::fromImage(imageOf(image))));
    return *this;
}

void setProgramIcon(const Graphics& image) { QApplication::setWindowIcon(QIcon(QPixmap::fromImage(imageOf(image)))); }

Window& Window::record(const std::string& family, int number, const std::string& text)
{
    impl_->recordFamily = family;
    impl_->recordNumber = number;
    impl_->recordText = text;
    return *this;
}

Window& Window::newline(int count)
{
    for (int i = 0; i < count; ++i) {
        // A row with nothing in it would collapse to no height, so it gets a spacer one text line
        // high. After a label, newline(2) ends the label's row in the first pass and leaves one
        // blank line in the second.
        if (impl_->row->count() == 0)
            impl_->row->addItem(new QSpacerItem(0, QFontMetrics(impl_->font).height(), QSizePolicy::Fixed, QSizePolicy::Fixed));
        impl_->newRow();
    }
    // A new line ends the radio group, so radio buttons after it exclude only each other.
    // radioLine() starts a row without doing this.
    impl_->radioGroup = nullptr;
    return *this;
}

namespace {
QLabel* makeLabel(const QString& s, Rgb colour, const QFont& font)
{
    auto* l = new QLabel(s);
    // Without this QLabel guesses the format, and a text holding something like "<b>" would be
    // shown as markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, toQColor(colour));
    l->setPalette(p);
    return l;
}
}  // namespace

// Each '\n' starts a new row through newline(). For "a\n\nb" the empty middle part adds no label,
// and the second newline() turns its row into a blank line. Text that contains '\n' therefore also
// ends the current radio group.
Window& Window::text(const std::string& s, Rgb colour)
{
    const QStringList lines = qs(s).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) newline();
        if (!lines[i].isEmpty()) impl_->add(makeLabel(lines[i], colour, impl_->font));
    }
    return *this;
}

// Puts each line in a row of its own, stretched across the width so that the alignment can centre
// it. The scale multiplies the window's current font size, unlike in font(), and what is described
// next starts on a fresh row.
Window& Window::centred(const std::string& s, Rgb colour, double scale, bool bold)
{
    QFont f = impl_->font;
    f.setPointSizeF(impl_->font.pointSizeF() * scale);
    f.setBold(bold);
    const QStringList lines = qs(s).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (impl_->row->count() > 0) impl_->newRow();
        QLabel* l = makeLabel(line, colour, f);
        l->setAlignment(Qt::AlignHCenter);
        impl_->row->addWidget(l, 1);
        impl_->last = l;
        impl_->newRow();
    }
    return *this;
}

// The text becomes one label and is not split into rows. A raised piece is aligned to the top of
// its row, which lifts small type above its larger neighbours.
Window& Window::styledText(const std::string& s, const FontSpec& font, Rgb colour, bool raised)
{
    QLabel* l = makeLabel(qs(s), colour, toQFont(font));
    impl_->add(l);
    if (raised) impl_->row->setAlignment(l, Qt::AlignTop);
    return *this;
}

Window& Window::standardIcon(Icon icon)
{
    QStyle::StandardPixmap sp = QStyle::SP_MessageBoxInformation;
    switch (icon) {
    case Icon::Error: sp = QStyle::SP_MessageBoxCritical; break;
    case Icon::Exclamation: sp = QStyle::SP_MessageBoxWarning; break;
    case Icon::Information: sp = QStyle::SP_MessageBoxInformation; break;
    case Icon::Question: sp = QStyle::SP_MessageBoxQuestion; break;
    // No icon is asked for, so no label is added and the row stays as it was.
    case Icon::None: return *this;
    }
    auto* l = new QLabel;
    l->setPixmap(impl_->dialog->style()->standardIcon(sp).pixmap(32, 32));
    l->setAlignment(Qt::AlignTop);
    l->setObjectName(QStringLiteral("icon"));
    impl_->add(l);
    return *this;
}

// Call it after the row's controls have been added: it puts one stretch before them and one
// behind, and a control added later would land to the right of the second.
Window& Window::centredRow()
{
    impl_->row->insertStretch(0, 1);
    impl_->row->addStretch(1);
    return *this;
}

// Measured in blanks of the current font, so the same count gives a wider indent after a larger
// font() call.
Window& Window::indent(int blanks)
{
    impl_->row->addSpacing(QFontMetrics(impl_->font).horizontalAdvance(QLatin1Char(' ')) * blanks);
    return *this;
}

// Continues the radio group on a new row, for a set of choices stacked one above the other.
Window& Window::radioLine()
{
    impl_->newRow();
    return *this;
}

Window& Window::box(const std::string& title)
{
    if (impl_->row->count() > 0) impl_->newRow();
    auto* group = new QGroupBox(qs(title));
    group->setFont(impl_->font);
    impl_->row->addWidget(group);
    // The surrounding layout is saved before rows is pointed at the inside of the box; endBox()
    // ends this nesting. There is no row to return to, hence the null.
    impl_->nesting.push_back({impl_->rows, nullptr});
    impl_->rows = new QVBoxLayout(group);
    impl_->rows->setContentsMargins(10, 8, 10, 8);
    impl_->rows->setSpacing(4);
    impl_->newRow();
    // Radio buttons inside the box must not exclude those before it.
    impl_->radioGroup = nullptr;
    impl_->last = group;
    return *this;
}

Window& Window::endBox()
{
    impl_->endNesting();
    return *this;
}

Window& Window::column()
{
    auto* col = new QVBoxLayout;
    col->setSpacing(4);
    impl_->row->addLayout(col);
    impl_->row->setAlignment(col, Qt::AlignTop);
    // Unlike box(), this saves the current row as well, because a column is one item of that row
    // and further columns belong beside it.
    impl_->nesting.push_back({impl_->rows, impl_->row});
    impl_->rows = col;
    // Has to follow the change of rows, so that the new row is opened inside the column.
    impl_->newRow();
    impl_->radioGroup = nullptr;
    return *this;
}

Window& Window::endColumn()
{
    impl_->rows->addStretch(1);  // a column shorter than its row keeps its rows at the top
    impl_->endNesting();
    return *this;
}

// Adds the tab widget but leaves rows pointing at the surrounding layout. Controls meant for a
// page must wait until page() has been called.
Window& Window::pages()
{
    if (impl_->row->count() > 0) impl_->newRow();
    auto* tabs = new QTabWidget;
    tabs->setFont(impl_->font);
    impl_->row->addWidget(tabs);
    impl_->nesting.push_back({impl_->rows, nullptr});
    impl_->pageTabs = tabs;
    impl_->last = tabs;
    return *this;
}

Window& Window::page(const std::string& title)
{
    // The first page() opens the tab widget itself, so pages() may be left out. endPages() is
    // still needed to leave it.
    if (!impl_->pageTabs) pages();
    // Before the first page, rows is still the surrounding layout and must not get the stretch.
    // Later it is the previous page's, where the stretch keeps a short page's rows at the top.
    if (impl_->pageTabs->count() > 0) impl_->rows->addStretch(1);  // the page before ends
    auto* w = new QWidget;
    auto* rows = new QVBoxLayout(w);
    rows->setContentsMargins(12, 10, 12, 10);
    rows->setSpacing(4);
    impl_->pageTabs->addTab(w, qs(title));
    impl_->rows = rows;
    impl_->newRow();
    impl_->radioGroup = nullptr;
    impl_->last = w;
    // The page gets a handle as controls do, which showPage() can later be given.
    handleOf(w);
    return *this;
}

Window& Window::endPages()
{
    // The last page has no following page() call to close it with a stretch, so that is done here.
    if (impl_->pageTabs && impl_->pageTabs->count() > 0) impl_->rows->addStretch(1);
    impl_->pageTabs = nullptr;
    impl_->endNesting();
    return *this;
}

// Acts on the control added last, so it must come straight after the field; after any other kind
// of control it does nothing. The check waits until editing finishes, because a half-typed number
// may well be out of range.
Window& Window::limits(double low, double high)
{
    auto* e = qobject_cast<QLineEdit*>(impl_->last);
    if (!e) return *this;
    const bool integer = e->property("torvikInteger").toBool();
    QPointer<QLineEdit> p(e);
    QObject::connect(e, &QLineEdit::editingFinished, e, [p, low, high, integer] {
        if (!p) return;
        bool ok = false;
        const double d = p->text().trimmed().toDouble(&ok);
        // Text that is no number is left as it stands, and the variable keeps its last good value.
        // With limits 1 to 100, "250" goes on to be replaced by "100".
        if (!ok || (d >= low && d <= high)) return;
        const double limit = d < low ? low : high;
        const QString text = integer ? QString::number(static_cast<long long>(limit)) : QString::number(limit, 'g', 15);
        p->setText(text);
        // setText() emits only textChanged, so without this the field would show the limit while
        // the variable kept the value typed.
        emit p->textEdited(text);  // the field's own handler stores the value
    });
    return *this;
}

void showPage(WindowHandle page)
{
    auto* w = qobject_cast<QWidget*>(objectOf(page));
    if (!w) return;
    // QTabWidget keeps its pages in an inner stack, so the page's direct parent is not the tab
    // widget and the search climbs until it meets one.
    for (QWidget* up = w->parentWidget(); up; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
            tabs->setCurrentWidget(w);
            return;
        }
}

void highlightField(WindowHandle field)
{
    auto* w = qobject_cast<QWidget*>(objectOf(field));
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    // With the whole text selected, the next key typed replaces it. Other kinds of control only
    // get the focus.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

namespace {
// Zero in the variable greys the control, and any other value enables it. A null pointer means the
// control never depends on a variable. The address is kept, so the variable must live as long as
// the control.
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
    // Buttons are numbered from 1 in the order described, and this number is what the window
    // closes with.
    const int number = ++impl_->buttons;
    b->setStyleSheet(qs("QPushButton { background-color: " + styleColour(colour) +
                        "; color: black; border: 1px solid rgb(96,96,96); padding: 3px 14px; }"
                        " QPushButton:default { border: 2px solid black; }"
                        " QPushButton:focus { border: 2px solid black; }"
                        " QPushButton:disabled { color: rgb(128,128,128); }"));
    // A colour given in a style sheet cannot be read back from the button's palette, so it is kept
    // as a property too.
    b->setProperty("torvikColour", QColor(colour.r, colour.g, colour.b));
    // In a dialog an auto-default button becomes the default when it gets the focus, so Return
    // would no longer go to the button marked Default.
    b->setAutoDefault(false);
    if (flags & Default) {
        b->setDefault(true);
        impl_->initialFocus = b;
    }
    // The handlers capture the Impl and not this, because a shown dialog outlives the Window that
    // described it.
    Impl* impl = impl_;
    QObject::connect(b, &QPushButton::clicked, b, [impl, cb, number] {
        // A button without a callback counts as returning 0 and closes the window. A callback
        // keeps it open by returning anything else.
        int r = cb ? cb() : 0;
        if (r == 0) impl->closeWith(number);
    });
    bindEnabled(b, greyVar);
    impl_->add(b);
    handleOf(b);
    return *this;
}

// Each radio button has a variable of its own, 1 when chosen and 0 when not. The caller's variable
// is held by address and must outlive the control.
Window& Window::radio(const std::string& label, int& var, Callback cb, const int* greyVar)
{
    auto* r = new QRadioButton(qs(label));
    if (!impl_->radioGroup) {
        impl_->radioGroup = new QButtonGroup(impl_->dialog);
        impl_->radioGroup->setExclusive(true);
    }
    QButtonGroup* group = impl_->radioGroup;
    group->addButton(r);
    // If an earlier button of the group was already checked, the group unchecks it here and its
    // toggled handler writes 0 to its variable. With two variables both starting at 1, the later
    // button wins.
    r->setChecked(var != 0);
    int* v = &var;
    Impl* impl = impl_;
    // Qt emits toggled before clicked, so the callback below finds the new choice already stored.
    // Choosing one button also toggles the previous one off, which clears that one's variable.
    QObject::connect(r, &QRadioButton::toggled, r, [v](bool on) { *v = on ? 1 : 0; });
    // Only a click runs the callback; a change made through setChecked does not emit clicked.
    // Without a callback the window stays open, unlike for a button.
    QObject::connect(r, &QRadioButton::clicked, r, [impl, cb] {
        if (cb && cb() == 0) impl->closeWith(0);
    });
    QPointer<QRadioButton> p(r);
    bind(&var, r, [p, v] {
        if (p && p->isChecked() != (*v != 0)) {
            // Silences this button only. The one it displaces still emits toggled, so its variable
            // is brought to 0.
            QSignalBlocker block(p);
            p->setChecked(*v != 0);
        }
    });
    bindEnabled(r, greyVar);
    impl_->add(r, false);
    handleOf(r);
    return *this;
}

// Works as radio() does but without a group: the variable is stored on toggled, before the
// callback runs on clicked. The window closes only if there is a callback and it returns 0.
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
QLineEdit* makeField(int widthChars, const QFont& font)
{
    auto* e = new QLineEdit;
    e->setFont(font);
    QFontMetrics m(font);
    // Room for widthChars digits plus 10 pixels for the border and margins.
    e->setFixedWidth(m.horizontalAdvance(QLatin1Char('0')) * widthChars + 10);
    e->setProperty("torvikField", true);
    static int made = 0;
    // The counter runs on across all windows, so within one window a higher number means a field
    // made later, whatever its place in the layout.
    e->setProperty("torvikFieldOrder", ++made);
    return e;
}

// Up to 15 significant digits, in plain decimals down to 1e-5 (a tolerance
// of 0.00005 reads as such); the exponent form only beyond.
QString realText(double v)
{
    const double m = std::fabs(v);
    // Zero is caught here as well, since its logarithm below would be minus infinity.
    if (v == 0 || m < 1.0e-5 || m >= 1.0e15) return QString::number(v, 'g', 15);
    const int exponent = int(std::floor(std::log10(m)));
    // For 1234.5 the exponent is 3, giving 11 decimals and "1234.50000000000", trimmed to
    // "1234.5". For 0.1 + 0.2 it is -1, and 15 decimals round the stray last digits away, leaving
    // "0.3".
    QString s = QString::number(v, 'f', std::max(0, 14 - exponent));
    // A whole number printed without decimals must keep its zeros: 100000000000000 would otherwise
    // shrink to 1.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}
}  // namespace

Window& Window::intField(int& var, int widthChars, const int* greyVar)
{
    QLineEdit* e = makeField(widthChars, impl_->font);
    e->setText(QString::number(var));
    e->setProperty("torvikInteger", true);
    int* v = &var;
    // Stores on each keystroke, but only text that reads as a whole number. While the field holds
    // "" or "-", the variable keeps its last good value. textEdited is not emitted by setText(),
    // so the update below does not come back here.
    QObject::connect(e, &QLineEdit::textEdited, e, [v](const QString& t) {
        bool ok = false;
        int n = t.trimmed().toInt(&ok);
        if (ok) *v = n;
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

Window& Window::realField(double& var, int widthChars, const int* greyVar)
{
    QLineEdit* e = makeField(widthChars, impl_->font);
    // The field shows at most 15 significant digits, yet the variable keeps its full precision
    // until the user edits the text.
    e->setText(realText(var));
    double* v = &var;
    QObject::connect(e, &QLineEdit::textEdited, e, [v](const QString& t) {
        bool ok = false;
        double d = t.trimmed().toDouble(&ok);
        if (ok) *v = d;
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
    // Any text is accepted, the empty one included, so the variable follows the field key by key.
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

// The selection counts from 1, with 0 for none, while Qt's rows count from 0 with -1 for none.
// Both the list and the selection are kept by address and must outlive the control.
Window& Window::listBox(const std::vector<std::string>& items, int& selection, int widthChars, int heightLines,
                        Callback cb)
{
    auto* l = new QListWidget;
    l->setFont(impl_->font);
    const std::vector<std::string>* list = &items;
    auto fill = [l, list] {
        // Clearing the list would otherwise report row -1, which would set the selection to 0 and
        // run the callback in the middle of refilling.
        QSignalBlocker block(l);
        l->clear();
        for (const auto& s : *list) l->addItem(qs(s));
    };
    fill();
    QFontMetrics m(impl_->font);
    l->setFixedSize(m.horizontalAdvance(QLatin1Char('M')) * widthChars + 24, m.height() * heightLines + 8);
    // Done before the signal is connected, so showing the initial selection does not run the
    // callback.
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
        // A selection outside the list shows as none. If three items with the third selected
        // shrink to two, no row is highlighted, and the variable still holds 3 because the signal
        // is blocked.
        if (*v >= 1 && *v <= p->count())
            p->setCurrentRow(*v - 1);
        else
            p->setCurrentRow(-1);
    };
    bind(&selection, l, sync);
    // The order matters: refilling drops the highlighted row, so the selection has to be put back
    // afterwards.
    bind(&items, l, [fill, sync, p] {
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
    // toQFont() switches antialiasing off for pictures; here the default rendering is put back.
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
    // The page is kept at 1 or more, so a click beside the slider still moves it when the variable
    // holds 0.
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

// The page length is read from a variable and followed as that changes; the fixed 0 passed along
// is not used. The other overload takes a constant page and is vertical.
Window& Window::scrollBar(bool vertical, int& page, int& range, int& position, Callback cb)
{
    return addScrollBar(makeScrollBar(vertical, 0, &page), range, position, std::move(cb));
}

Window& Window::scrollBar(int page, int& range, int& position, Callback cb)
{
    return addScrollBar(makeScrollBar(true, page, nullptr), range, position, std::move(cb));
}

Window& Window::addScrollBar(QScrollBar* bar, int& range, int& position, Callback cb)
{
    // The range comes before the value because Qt clamps a value to the current range: a position
    // of 150 would be cut to 99 under a new bar's default range. A negative range counts as 0.
    bar->setRange(0, std::max(0, range));
    bar->setValue(position);
    int* pos = &position;
    int* max = &range;
    Impl* impl = impl_;
    // Connected after the starting value is set, so building the window does not run the callback.
    // Later it runs for each movement, with the position already stored.
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [pos, impl, cb](int value) {
        *pos = value;
        if (cb && cb() == 0) impl->closeWith(0);
    });
    QPointer<QScrollBar> p(bar);
    bind(&range, bar, [p, max] {
        if (!p) return;
        // Shrinking the range can move the slider. The blocker keeps that from writing to the
        // position variable or calling back.
        QSignalBlocker block(p);
        p->setRange(0, std::max(0, *max));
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

Window& Window::frame(int width, int height, Rgb colour)
{
    auto* area = new QMdiArea;
    area->setBackground(QBrush(toQColor(colour)));
    area->setFixedSize(width, height);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    impl_->frame = area;
    // The frame fills its row edge to edge.
    impl_->rows->setContentsMargins(0, 0, 0, 0);
    impl_->add(area);
    return *this;
}

// Refers to whatever was described most recently, so take it straight after the control concerned.
// A box, a tab widget or a page counts as well.
WindowHandle Window::lastControl() const { return handleOf(impl_->last); }

Window& Window::initialFocus()
{
    // Overrides the focus a Default button has claimed, but a Default button described later
    // claims it back.
    impl_->initialFocus = impl_->last;
    return *this;
}

// Valid from construction on, so callbacks can be given it before the window is shown.
WindowHandle Window::handle() const { return handleOf(impl_->dialog); }
