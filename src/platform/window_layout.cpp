// Windows built from descriptions: the widgets are made as the description
// is given, so handles of controls exist before the window is shown.

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QPixmap>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/window_internal.h"

using namespace layer;

// Turns a chain of description calls into a tree of Qt widgets and layouts as the calls come in,
// so the order of the calls is the order on screen. The calls share a cursor in the Impl: the
// current rows, the row being filled, the last control, the open radio group and the font in
// force. Boxes, columns and tab pages move that cursor inward and put the place to return to on
// the nesting stack, so each needs its matching end call. Other calls set properties of the dialog
// itself, such as palette, flags and size.
Window::Window(const std::string& caption, WindowHandle frameOwner) : impl_(new Impl)
{
    // The dialog owns the Impl from here on: its destructor deletes it, so the Window must not.
    impl_->dialog = new TorvikDialog(impl_);
    impl_->dialog->setWindowTitle(qs(caption));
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
    // The window takes the size its contents ask for and the user cannot resize it, until size()
    // or sizable() replaces this constraint.
    impl_->outer->setSizeConstraint(QLayout::SetFixedSize);
    impl_->font = QApplication::font();
    // add() uses the current row unchecked, so one has to exist before the first control.
    impl_->newRow();
    dialog_ = handleOf(impl_->dialog);
    background(Colour::LightGrey);
}

Window::~Window()
{
    // Not impl_: a shown window deleted itself, and its Impl with it, when it closed.
    auto* dialog = dynamic_cast<TorvikDialog*>(objectOf(dialog_));
    // Deleting the dialog takes the Impl with it. A dialog that has been shown outlives this
    // Window object.
    if (dialog && !dialog->impl()->shown) delete dialog;
}

Window& Window::background(Rgb colour)
{
    impl_->background = colour;
    // Starting from the dialog's present palette keeps what textColour() has set, so the two may
    // be called in either order.
    QPalette p = impl_->dialog->palette();
    p.setColor(QPalette::Window, toQColor(colour));
    impl_->dialog->setPalette(p);
    impl_->dialog->setAutoFillBackground(true);
    return *this;
}

Window& Window::textColour(Rgb colour)
{
    impl_->foreground = colour;
    QPalette p = impl_->dialog->palette();
    p.setColor(QPalette::WindowText, toQColor(colour));
    // A greyed check box, radio button or text is grey whatever the text
    // colour: set for every state, the colour left greyed labels black.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    impl_->dialog->setPalette(p);
    return *this;
}

Window& Window::font(const std::string& family, double scale, bool bold)
{
    QFont f(qs(family));
    // The scale is relative to the normal size, not to the font in force: calling this twice with
    // 2.0 still gives double size. Compare centred(), which scales the current font.
    f.setPointSizeF(NORMAL_FONT_POINTS * scale);
    f.setBold(bold);
    // For the controls that follow. Those already added had their font set explicitly by add() and
    // keep it.
    impl_->font = f;
    impl_->dialog->setFont(f);
    return *this;
}

Window& Window::noCaption()
{
    impl_->dialog->setWindowFlag(Qt::FramelessWindowHint, true);
    return *this;
}

Window& Window::noSystemMenu()
{
    // The flags are changed in the description because Qt hides a visible window when its flags
    // are set.
    impl_->dialog->setWindowFlags((impl_->dialog->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                                  ~(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                    Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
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

Window& Window::noMaximise()
{
    // Window managers add a maximise box unless the decoration is spelt out.
    impl_->dialog->setWindowFlags((impl_->dialog->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) &
                                  ~Qt::WindowMaximizeButtonHint);
    return *this;
}

Window& Window::position(int x, int y)
{
    impl_->positioned = true;
    impl_->x = x;
    impl_->y = y;
    return *this;
}

Window& Window::size(int width, int height)
{
    // Under the fixed-size constraint the layout would force the dialog back to its size hint and
    // override the size given here.
    impl_->outer->setSizeConstraint(QLayout::SetDefaultConstraint);
    impl_->dialog->setFixedSize(width, height);
    return *this;
}

Window& Window::sizable(int width, int height)
{
    impl_->outer->setSizeConstraint(QLayout::SetDefaultConstraint);
    // The size is the outer one, frame included, as outerRect() reads it
    // back: given as the inner size, a window kept and restored grew by its
    // frame at every opening.
    impl_->dialog->resize(width, height);
    // The resize above sets the inner size for the time being; fitOuterSize() takes the frame off
    // once it can be measured.
    impl_->outerSizePending = true;
    impl_->outerWidth = width;
    impl_->outerHeight = height;
    return *this;
}

// Reached from the move and resize events of a shown dialog. With 600 by 400 asked for and a frame
// adding 8 by 30, the inner size becomes 592 by 370.
void Window::Impl::fitOuterSize()
{
    if (!outerSizePending) return;
    const QSize frame = dialog->frameGeometry().size() - dialog->size();
    if (frame.width() <= 0 && frame.height() <= 0) return;  // no frame yet, or none at all
    // Cleared before the resize, which can itself bring a resize event back here. It stays
    // cleared, so a size the user chooses later is not undone.
    outerSizePending = false;
    dialog->resize(std::max(1, outerWidth - frame.width()), std::max(1, outerHeight - frame.height()));
}

Window& Window::onMove(Callback cb)
{
    impl_->moveCallback = std::move(cb);
    return *this;
}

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
    // Nothing goes on the nesting stack, so a panel has no end call: the rows that follow stay
    // inside it until an enclosing box, column or set of pages ends.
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
        // A row without items would take no height, so it gets a spacer one line high. After a
        // control, newline(3) ends its row and leaves two blank lines; on an empty row it leaves
        // three.
        if (impl_->row->count() == 0)
            impl_->row->addItem(new QSpacerItem(0, QFontMetrics(impl_->font).height(), QSizePolicy::Fixed, QSizePolicy::Fixed));
        impl_->newRow();
    }
    // Radio buttons after a line break form a new group; radioLine() breaks the line without this.
    impl_->radioGroup = nullptr;
    return *this;
}

namespace {
QLabel* makeLabel(const QString& s, Rgb colour, const QFont& font)
{
    auto* l = new QLabel(s);
    // Otherwise QLabel guesses the format, and a text that looks like markup would be rendered as
    // such.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, toQColor(colour));
    l->setPalette(p);
    return l;
}
}  // namespace

Window& Window::text(const std::string& s, Rgb colour)
{
    const QStringList lines = qs(s).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // The break comes between lines only, so the next control stands beside the last one.
        // "a\n\nb" gives a, a blank line and b, since newline() fills the empty row.
        if (i > 0) newline();
        if (!lines[i].isEmpty()) impl_->add(makeLabel(lines[i], colour, impl_->font));
    }
    return *this;
}

Window& Window::centred(const std::string& s, Rgb colour, double scale, bool bold)
{
    QFont f = impl_->font;
    f.setPointSizeF(impl_->font.pointSizeF() * scale);
    f.setBold(bold);
    const QStringList lines = qs(s).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // Each line has a row to itself, and the fresh row after it puts whatever follows
        // underneath.
        if (impl_->row->count() > 0) impl_->newRow();
        QLabel* l = makeLabel(line, colour, f);
        l->setAlignment(Qt::AlignHCenter);
        // The stretch lets the label span the row, so that its text is centred in the full width.
        // Bypassing add() also leaves an open radio group open.
        impl_->row->addWidget(l, 1);
        impl_->last = l;
        impl_->newRow();
    }
    return *this;
}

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
    // Returns before a label is made, so the row and the last control stay as they were.
    case Icon::None: return *this;
    }
    auto* l = new QLabel;
    l->setPixmap(impl_->dialog->style()->standardIcon(sp).pixmap(32, 32));
    l->setAlignment(Qt::AlignTop);
    l->setObjectName(QStringLiteral("icon"));
    impl_->add(l);
    return *this;
}

Window& Window::centredRow()
{
    // The stretches enclose what the row holds now, so this comes after the row's controls; one
    // added later would land to the right of the second stretch.
    impl_->row->insertStretch(0, 1);
    impl_->row->addStretch(1);
    return *this;
}

Window& Window::indent(int blanks)
{
    impl_->row->addSpacing(QFontMetrics(impl_->font).horizontalAdvance(QLatin1Char(' ')) * blanks);
    return *this;
}

Window& Window::radioLine()
{
    // The radio group is kept, so buttons on both lines exclude each other.
    impl_->newRow();
    return *this;
}

Window& Window::box(const std::string& title)
{
    if (impl_->row->count() > 0) impl_->newRow();
    auto* group = new QGroupBox(qs(title));
    group->setFont(impl_->font);
    impl_->row->addWidget(group);
    // The null row makes endNesting() open a new row, so what follows the box stands below it.
    impl_->nesting.push_back({impl_->rows, nullptr});
    impl_->rows = new QVBoxLayout(group);
    impl_->rows->setContentsMargins(10, 8, 10, 8);
    impl_->rows->setSpacing(4);
    impl_->newRow();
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
    // Unlike a box, a column saves its row, so what follows endColumn() stands beside it, as a
    // second column does.
    impl_->nesting.push_back({impl_->rows, impl_->row});
    impl_->rows = col;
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

Window& Window::pages()
{
    if (impl_->row->count() > 0) impl_->newRow();
    auto* tabs = new QTabWidget;
    tabs->setFont(impl_->font);
    impl_->row->addWidget(tabs);
    // Pushed once for the whole set: page() only replaces the rows, and endPages() goes back in a
    // single step.
    impl_->nesting.push_back({impl_->rows, nullptr});
    impl_->pageTabs = tabs;
    impl_->last = tabs;
    return *this;
}

Window& Window::page(const std::string& title)
{
    if (!impl_->pageTabs) pages();
    // The rows are still those of the preceding page here. Before the first page they are the ones
    // around the tabs, which must not get the stretch.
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
    handleOf(w);
    return *this;
}

Window& Window::endPages()
{
    // Closes the last page as page() closes the earlier ones.
    if (impl_->pageTabs && impl_->pageTabs->count() > 0) impl_->rows->addStretch(1);
    impl_->pageTabs = nullptr;
    impl_->endNesting();
    return *this;
}

void showPage(WindowHandle page)
{
    auto* w = qobject_cast<QWidget*>(objectOf(page));
    if (!w) return;
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is not the page's
    // direct parent and has to be searched for upwards.
    for (QWidget* up = w->parentWidget(); up; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
            tabs->setCurrentWidget(w);
            return;
        }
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

// Containers count as well: straight after page() this is the page, whose handle showPage() takes,
// and after box() the group box, until a control is added.
WindowHandle Window::lastControl() const { return handleOf(impl_->last); }

Window& Window::initialFocus()
{
    impl_->initialFocus = impl_->last;
    // Keeps a default button added later from taking the focus; one added earlier has just been
    // replaced.
    impl_->initialFocusNamed = true;
    return *this;
}

WindowHandle Window::handle() const { return handleOf(impl_->dialog); }
