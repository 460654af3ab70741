#pragma once
// Shared by the files that build and run windows: what a window keeps while
// it is described and while it is shown.

#include <QCloseEvent>
#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/layer_internal.h"

class QButtonGroup;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTabWidget;
class QToolBar;

struct Menu::Impl {
    QMenu* menu = nullptr;
};

class TorvikDialog;

struct Window::Impl {
    TorvikDialog* dialog = nullptr;
    QVBoxLayout* rows = nullptr;      // the rows of the description
    QVBoxLayout* outer = nullptr;     // toolbar, rows
    QHBoxLayout* row = nullptr;       // the current row
    QWidget* last = nullptr;
    QButtonGroup* radioGroup = nullptr;
    QMenuBar* menuBar = nullptr;
    QToolBar* toolBar = nullptr;
    QMdiArea* frame = nullptr;
    WindowHandle frameOwner = 0;
    std::deque<Menu::Impl> menuImpls;
    std::deque<Menu> menus;
    Callback closeCallback;
    Callback moveCallback;
    FileDropCallback dropCallback;
    int* openFlag = nullptr;
    bool modalRunning = false;
    bool shown = false;
    bool forceClose = false;
    int buttons = 0;
    int result = 0;
    Rgb background = Colour::LightGrey;
    Rgb foreground = Colour::Black;
    QFont font;
    double toolbarScale = 1.0;
    std::string recordFamily, recordText;
    int recordNumber = 0;
    QPointer<QWidget> initialFocus;
    bool initialFocusNamed = false;  // by initialFocus(), not by a default button
    bool positioned = false;
    int x = 0, y = 0;
    // The outer size asked for by sizable(), until the frame is known: the
    // window manager adds its frame after the window is shown.
    bool outerSizePending = false;
    int outerWidth = 0, outerHeight = 0;
    // Boxes, columns and pages being described: the rows (and, for a
    // column, the row) to go back to when each ends.
    std::vector<std::pair<QVBoxLayout*, QHBoxLayout*>> nesting;
    QTabWidget* pageTabs = nullptr;

    void endNesting()
    {
        if (nesting.empty()) return;
        rows = nesting.back().first;
        row = nesting.back().second;
        nesting.pop_back();
        if (!row) newRow();
        radioGroup = nullptr;
    }

    void newRow()
    {
        row = new QHBoxLayout;
        row->setSpacing(6);
        rows->addLayout(row);
    }
    void add(QWidget* w, bool endsRadioGroup = true)
    {
        if (endsRadioGroup) radioGroup = nullptr;
        // Explicitly the font in force where the control stands in the
        // description, so that a later font() of the window does not restyle
        // it; a control made with a font of its own keeps that one.
        if (!w->testAttribute(Qt::WA_SetFont)) w->setFont(font);
        row->addWidget(w);
        last = w;
    }
    bool allowClose();
    void closeWith(int number);
    void fitOuterSize();
};

namespace layer {
// A menu item's help text, highlighted in the window's menus, shown in the
// window's status line (and the line's own text again after it). False for
// any other event, or in a window without a status line.
bool showStatusTip(QWidget* window, QEvent* e);
}  // namespace layer

class TorvikDialog : public QDialog {
public:
    explicit TorvikDialog(Window::Impl* impl) : impl_(impl) {}
    ~TorvikDialog() override { delete impl_; }
    Window::Impl* impl() const { return impl_; }

protected:
    bool event(QEvent* e) override { return layer::showStatusTip(this, e) || QDialog::event(e); }
    void closeEvent(QCloseEvent* e) override
    {
        if (impl_->forceClose || impl_->allowClose()) {
            e->accept();
            if (impl_->openFlag) *impl_->openFlag = 0;
            if (impl_->modalRunning) QDialog::done(impl_->result);
        } else {
            e->ignore();
        }
    }
    // Escape acts like the close box of a modal window only: QDialog takes
    // it for every window, and so closed the main window (and with it the
    // program), a report window or a tool window at a stray key. A window
    // that binds Escape gets it through its accelerator first.
    void reject() override
    {
        if (impl_->modalRunning) close();
    }
    void moveEvent(QMoveEvent* e) override
    {
        QDialog::moveEvent(e);
        if (impl_->shown) impl_->fitOuterSize();
        if (impl_->shown && impl_->moveCallback) impl_->moveCallback();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QDialog::resizeEvent(e);
        if (impl_->shown) impl_->fitOuterSize();
        if (impl_->shown && impl_->moveCallback) impl_->moveCallback();
    }

private:
    Window::Impl* impl_;
};
