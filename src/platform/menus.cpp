// Menus, the items of the menu bar and the toolbar.

#include <QAction>
#include <QFrame>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>
#include <deque>

#include "platform/window_internal.h"

using namespace layer;

namespace {
// Label of the last action triggered through connectMenuAction, stored just before its callback
// runs, so that a callback shared by several items can ask chosenMenuItemText() which one was
// picked. Tool buttons store theirs too.
std::string currentMenuText;
}  // namespace

// The bar is made by whichever of menu() and menuAction() comes first. greyVar is read now and
// again at each bound update, so the variable must outlive the menu; zero greys the title.
Menu& Window::menu(const std::string& title, const int* greyVar)
{
    if (!impl_->menuBar) {
        impl_->menuBar = new QMenuBar(impl_->dialog);
        impl_->outer->setMenuBar(impl_->menuBar);
    }
    QMenu* m = impl_->menuBar->addMenu(qs(title));
    if (greyVar) {
        QAction* a = m->menuAction();
        a->setEnabled(*greyVar != 0);
        QPointer<QMenu> p(m);
        bind(greyVar, m, [p, greyVar] {
            if (p) p->menuAction()->setEnabled(*greyVar != 0);
        });
    }
    // The Menu is built on the address of the Impl just stored, so the Impl has to go in first.
    impl_->menuImpls.push_back(Menu::Impl{m});
    impl_->menus.emplace_back(&impl_->menuImpls.back(), handleOf(m));
    return impl_->menus.back();
}

namespace {
// The window a callback returning 0 closes. A menu is a pop-up window of
// its own: the window is the one whose menu bar holds it.
QWidget* ownerWindow(QWidget* w)
{
    while (qobject_cast<QMenu*>(w) && w->parentWidget()) w = w->parentWidget();
    // A submenu's parent is its menu and a top menu's parent is the bar, so the loop ends at the
    // bar. Asking a QMenu itself for window() would give the pop-up.
    return w->window();
}

// The window is held weakly because the callback may destroy it. The label is taken before the
// callback, which may remove the very item that was chosen.
void connectMenuAction(QAction* a, Callback cb, QWidget* window)
{
    QPointer<QWidget> win(window);
    QObject::connect(a, &QAction::triggered, a, [a, cb, win] {
        currentMenuText = plainLabel(a->text());
        // Only 0 closes the window; a missing callback counts as 2 and leaves it open.
        int r = cb ? cb() : 2;
        if (r == 0 && win) ownerWindow(win)->close();
    });
}
}  // namespace

Window& Window::menuAction(const std::string& title, Callback cb)
{
    if (!impl_->menuBar) {
        impl_->menuBar = new QMenuBar(impl_->dialog);
        impl_->outer->setMenuBar(impl_->menuBar);
    }
    QAction* a = impl_->menuBar->addAction(qs(title));
    connectMenuAction(a, std::move(cb), impl_->dialog);
    handleOf(a);
    return *this;
}

// The menu is passed in place of a window; ownerWindow climbs from it to the real one when the
// item is triggered.
Menu& Menu::item(const std::string& title, Callback cb, const int* greyVar, const std::string& help)
{
    QAction* a = impl_->menu->addAction(qs(title));
    if (!help.empty()) a->setStatusTip(qs(help));
    connectMenuAction(a, std::move(cb), impl_->menu);
    if (greyVar) {
        a->setEnabled(*greyVar != 0);
        QPointer<QAction> p(a);
        bind(greyVar, a, [p, greyVar] {
            if (p) p->setEnabled(*greyVar != 0);
        });
    }
    handleOf(a);
    return *this;
}

namespace {
// A deque, since appending to it leaves the earlier elements where they are: each submenu holds
// its Impl's address, and callers hold references to the Menu.
std::deque<Menu::Impl>& submenuImpls()
{
    static std::deque<Menu::Impl> list;
    return list;
}
std::deque<Menu>& submenus()
{
    static std::deque<Menu> list;
    return list;
}
}  // namespace

Menu& Menu::submenu(const std::string& title, const int* greyVar)
{
    QMenu* m = impl_->menu->addMenu(qs(title));
    if (greyVar) {
        m->menuAction()->setEnabled(*greyVar != 0);
        QPointer<QMenu> p(m);
        bind(greyVar, m, [p, greyVar] {
            if (p) p->menuAction()->setEnabled(*greyVar != 0);
        });
    }
    submenuImpls().push_back(Menu::Impl{m});
    submenus().emplace_back(&submenuImpls().back(), handleOf(m));
    return submenus().back();
}

Menu& Menu::separator()
{
    impl_->menu->addSeparator();
    return *this;
}

void addMenuItem(WindowHandle menu, const std::string& text, Callback cb)
{
    auto* m = qobject_cast<QMenu*>(objectOf(menu));
    if (!m) return;
    QAction* a = m->addAction(qs(text));
    connectMenuAction(a, std::move(cb), m);
}

// Takes the oldest item off the top while addMenuItem appends at the bottom: after adding A, B and
// C, one call leaves B and C.
void removeMenuItem(WindowHandle menu)
{
    auto* m = qobject_cast<QMenu*>(objectOf(menu));
    if (!m || m->actions().isEmpty()) return;
    QAction* a = m->actions().first();
    m->removeAction(a);
    // Deletion waits for the event loop, as this may run inside the callback of the item being
    // removed.
    a->deleteLater();
}

std::string chosenMenuItemText() { return currentMenuText; }

// Read only when the first toolButton() builds the bar, so it must be called before that.
Window& Window::toolbarFont(double scale)
{
    impl_->toolbarScale = scale;
    return *this;
}

// The first button builds the bar, and its image sets the icon size for all later ones. The button
// is enabled from a threshold up: with enabledFrom 2, values 0 and 1 grey it.
Window& Window::toolButton(const Graphics& image, const std::string& tooltip, Callback cb, const int* stateVar,
                           int enabledFrom)
{
    if (!impl_->toolBar) {
        impl_->toolBar = new QToolBar;
        impl_->toolBar->setMovable(false);
        impl_->toolBar->setIconSize(QSize(image.width(), image.height()));
        QFont f = impl_->font;
        f.setPointSizeF(impl_->font.pointSizeF() * impl_->toolbarScale);
        impl_->toolBar->setFont(f);
        impl_->outer->insertWidget(0, impl_->toolBar);
        auto* bar = new QFrame;
        bar->setFrameShape(QFrame::HLine);
        bar->setFrameShadow(QFrame::Sunken);
        impl_->outer->insertWidget(1, bar);
    }
    QAction* a = impl_->toolBar->addAction(QIcon(QPixmap::fromImage(imageOf(image))), qs(tooltip));
    a->setToolTip(qs(tooltip));
    // Two pixels around the picture, and a bar that never gets narrower than
    // its buttons: with the style's own padding the editor's last buttons
    // went behind the overflow arrow at its least width.
    if (QWidget* button = impl_->toolBar->widgetForAction(a))
        button->setFixedSize(impl_->toolBar->iconSize() + QSize(4, 4));
    // Measured after the button got its fixed size, and again for each button, so the minimum
    // grows with the bar.
    impl_->toolBar->setMinimumWidth(impl_->toolBar->sizeHint().width());
    connectMenuAction(a, std::move(cb), impl_->dialog);
    if (stateVar) {
        a->setEnabled(*stateVar >= enabledFrom);
        QPointer<QAction> p(a);
        bind(stateVar, a, [p, stateVar, enabledFrom] {
            if (p) p->setEnabled(*stateVar >= enabledFrom);
        });
    }
    handleOf(a);
    return *this;
}
