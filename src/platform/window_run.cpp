// Windows on the screen: closing, the modal loop, windows that stay open
// bound to a flag, timers, and the scripted user acting on a window.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>

#include "platform/script_hook.h"
#include "platform/window_internal.h"

using namespace layer;

// Asks the close callback whether the window may close. A positive answer refuses and leaves the
// stored result as it was; zero, a negative answer or no callback at all lets it close and puts
// the result back to 0.
bool Window::Impl::allowClose()
{
    if (closeCallback && closeCallback() > 0) return false;
    result = 0;
    return true;
}

void Window::Impl::closeWith(int number)
{
    // The number is stored and forceClose set before anything closes, because the calls below may
    // run close handling that looks at both. showModal later returns this stored number, not what
    // exec() gave.
    result = number;
    forceClose = true;
    // In the modal case only the loop is ended. showModal is still on the stack and uses the
    // dialog after exec() returns, so the paths below, which may delete it, must not run.
    if (modalRunning) {
        dialog->done(number);
        return;
    }
    // A window opened by show() has nobody waiting for a result, so its end is told through the
    // flag: -1 while open, 0 once closed.
    if (openFlag) *openFlag = 0;
    // Inside a frame the dialog's parent is the subwindow that show() got from addSubWindow. That
    // outer window has to be closed, or its empty border would stay in the frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(dialog->parentWidget()))
        sub->close();
    else
        dialog->close();
}

Window& Window::timer(int milliseconds, Callback cb)
{
    // The timer is a child of the dialog and is deleted with it, so the callback can't be called
    // for a window that is gone. The lambda keeps impl as a plain pointer, which must therefore
    // stay valid as long as the dialog.
    auto* t = new QTimer(impl_->dialog);
    t->setInterval(milliseconds);
    t->setTimerType(Qt::PreciseTimer);  // a coarse timer fires up to 5 % early
    Impl* impl = impl_;
    QObject::connect(t, &QTimer::timeout, t, [impl, cb, t] {
        if (cb && cb() == 0) {
            // Stopped before closing: after done() a modal dialog still exists until its Window
            // object deletes it, and a further tick would call the callback again.
            t->stop();
            impl->closeWith(0);
        }
    });
    t->start();
    return *this;
}

Window& Window::onClose(Callback cb)
{
    impl_->closeCallback = std::move(cb);
    return *this;
}

Window& Window::openFlag(int& flag)
{
    // Only the address is kept, here and in the binding, so the caller's variable must outlive the
    // window.
    impl_->openFlag = &flag;
    Impl* impl = impl_;
    int* f = &flag;
    bind(&flag, impl_->dialog, [impl, f] {
        // A flag of 0 is also the normal state before show(), when there is nothing to close yet;
        // the test of shown keeps that case out.
        if (*f != 0 || !impl->shown) return;
        // The program closes the window through its close callback.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(impl->dialog->parentWidget())) {
            // A refused close puts the flag back to -1, so that it again says the window is open.
            // Example: the program sets 0, the close callback returns 1, close() gives false and
            // the flag becomes -1. A value the callback itself wrote, such as 2, is left alone.
            if (!sub->close() && *f == 0) *f = -1;
        } else if (!impl->dialog->close() && *f == 0) {
            *f = -1;
        }
    });
    return *this;
}

namespace {
std::string joinedTexts(QWidget* w)
{
    // Labels at every depth are joined with line feeds and empty ones are skipped, so "A", "" and
    // "B" give "A\nB" without a blank line.
    std::string out;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        if (l->text().isEmpty()) continue;
        if (!out.empty()) out += '\n';
        out += ss(l->text());
    }
    return out;
}

void runActions(QPointer<QDialog> dialog, ScriptStep step);

// A person acts on a window once it is on the screen and active; so does the
// script (the platform activates a new window a moment after showing it).
void whenActive(QPointer<QDialog> dialog, std::function<void()> act, int triesLeft)
{
    // The first look comes as soon as the event loop runs, the later ones 1 ms apart. Starting
    // from 500, act runs after about half a second at the latest even if the window never became
    // active. Each look is a new timer event, so the calls don't pile up on the stack.
    QTimer::singleShot(triesLeft == 500 ? 0 : 1, [dialog, act, triesLeft] {
        // The dialog may be deleted between two looks; the guarded pointer is then null and the
        // waiting ends without running act.
        if (!dialog) return;
        // A window kept off the screen never becomes active: nothing to wait for.
        if (dialog->isActiveWindow() || dialog->testAttribute(Qt::WA_DontShowOnScreen) || triesLeft <= 0) {
            act();
            return;
        }
        whenActive(dialog, act, triesLeft - 1);
    });
}
}  // namespace

int Window::showModal()
{
    Impl* impl = impl_;
    impl->shown = true;
    // Set before exec(), so that a closeWith from a timer or a button inside the loop takes the
    // done() path. The result starts at 0 for a window that is closed without a number.
    impl->modalRunning = true;
    impl->result = 0;
    TorvikDialog* d = impl->dialog;
    d->setModal(true);
    keepOffScreenIfUnseen(d);
    keepAboveStayingWindows(d);
    if (impl->positioned) d->move(impl->x, impl->y);
    // exec() blocks, so the focus is set by an event that the modal loop itself delivers, once the
    // dialog is up.
    if (impl->initialFocus) QTimer::singleShot(0, impl->initialFocus, [w = impl->initialFocus] {
            if (w) w->setFocus(Qt::OtherFocusReason);
        });

    // With a script active, the window is recorded and its actions are queued before exec(), since
    // nothing after that call runs until the window has closed.
    if (ScriptHook* user = ScriptHook::active()) {
        const std::string caption = ss(d->windowTitle());
        ShownRecord r;
        r.kind = impl->recordFamily.empty() ? "window" : impl->recordFamily;
        r.number = impl->recordNumber;
        r.caption = caption;
        r.text = impl->recordFamily.empty() ? joinedTexts(d) : impl->recordText;
        user->record(r);
        ScriptStep* step = user->match("window", caption);
        QPointer<QDialog> guard(d);
        if (step) {
            // The queued lambda works on its own copy of the step and does not depend on the
            // pointer from match() staying valid.
            ScriptStep copy = *step;
            whenActive(guard, [guard, copy] { runActions(guard, copy); }, 500);
        } else {
            // A window the script did not foresee is reported and then closed from the event loop,
            // so that exec() can return instead of waiting for a person.
            user->reportUnexpected("window \"" + caption + "\": " + r.text);
            QTimer::singleShot(0, d, [guard] {
                if (guard) guard->close();
            });
        }
    }
    d->exec();
    impl->modalRunning = false;
    int result = impl->result;
    impl->shown = false;  // the Window object deletes the dialog
    return result;
}

WindowHandle Window::show()
{
    Impl* impl = impl_;
    impl->shown = true;
    if (impl->openFlag) *impl->openFlag = -1;
    TorvikDialog* d = impl->dialog;
    // show() returns at once, so the dialog has to delete itself when it closes; in showModal the
    // Window object does that.
    d->setAttribute(Qt::WA_DeleteOnClose, true);
    QWidget* placed = d;
    if (impl->frameOwner) {
        // A handle that belongs to something other than a TorvikDialog gives null here, and an
        // owner may have no frame; the window then opens on its own instead of inside the frame.
        auto* owner = dynamic_cast<TorvikDialog*>(objectOf(impl->frameOwner));
        if (owner && owner->impl()->frame) {
            QMdiSubWindow* sub = owner->impl()->frame->addSubWindow(d, d->windowFlags() & ~Qt::Dialog);
            sub->setAttribute(Qt::WA_DeleteOnClose, true);
            sub->setWindowTitle(d->windowTitle());
            sub->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
            // An inactive child's caption must stay readable: the style draws it
            // in the highlighted-text colour, white on the frame's light bar.
            QPalette pal = sub->palette();
            pal.setColor(QPalette::Inactive, QPalette::Highlight, QColor(192, 192, 192));
            pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
            sub->setPalette(pal);
            // From here on the subwindow is what gets moved and shown. Moving the dialog would
            // only shift it inside its own border.
            placed = sub;
        }
    }
    if (impl->positioned) placed->move(impl->x, impl->y);
    keepOffScreenIfUnseen(placed);
    placed->show();
    impl->fitOuterSize();
    if (impl->initialFocus) impl->initialFocus->setFocus(Qt::OtherFocusReason);
    return handleOf(d);
}

namespace {
template <class T>
T* findByLabel(QWidget* w, const std::string& label, int occurrence = 1)
{
    // The countdown runs only on a match, because && stops at the first false side. With
    // occurrence 2 and three buttons "OK", the first lowers it to 1 and the second to 0 and is
    // returned. Too few matches give null.
    for (T* b : w->findChildren<T*>())
        if ((plainLabel(b->text()) == label || ss(b->text()) == label) && --occurrence == 0) return b;
    return nullptr;
}

QWidget* nthField(QWidget* w, int index)
{
    const std::vector<QLineEdit*> fields = fieldsOf(w);
    // Scripts count fields from 1: with three fields, 3 gives fields[2], while 0 and 4 give null
    // and the caller reports the missing field.
    return index >= 1 && index <= static_cast<int>(fields.size()) ? fields[index - 1] : nullptr;
}

void runActions(QPointer<QDialog> dialog, ScriptStep step)
{
    ScriptHook* user = ScriptHook::active();
    auto fail = [&](const std::string& what) {
        if (user) user->reportUnexpected(what + " in window \"" + step.caption + "\"");
    };
    // A step that fails is reported and the next one still runs; only a window that has gone ends
    // the list early.
    for (const auto& a : step.actions) {
        // Tested before every step, because the one before may have closed the window. A deleted
        // dialog shows as null, a closed one that still exists as not visible.
        if (!dialog || !dialog->isVisible()) {
            fail("the window closed before the script was done");
            return;
        }
        switch (a.kind) {
        case ScriptStep::Action::Choose:
            if (auto* r = findByLabel<QRadioButton>(dialog, a.label)) {
                if (!r->isEnabled()) fail("radio button \"" + a.label + "\" is greyed");
                else r->click();
            } else {
                fail("no radio button \"" + a.label + "\"");
            }
            break;
        case ScriptStep::Action::Tick:
        case ScriptStep::Action::Untick:
            if (auto* c = findByLabel<QCheckBox>(dialog, a.label)) {
                bool want = a.kind == ScriptStep::Action::Tick;
                // A click flips the box, so it is made only when the state differs from the wanted
                // one. Going through click() also runs the handlers that a person's click would.
                if (!c->isEnabled()) fail("check box \"" + a.label + "\" is greyed");
                else if (c->isChecked() != want) c->click();
            } else {
                fail("no check box \"" + a.label + "\"");
            }
            break;
        case ScriptStep::Action::Type:
            if (auto* e = qobject_cast<QLineEdit*>(nthField(dialog, a.index))) {
                e->setFocus(Qt::OtherFocusReason);
                e->selectAll();
                e->del();
                e->insert(qs(a.text));  // as typing does: textEdited follows
                emit e->textEdited(e->text());
                // A number field refuses a text that is not a number.
                if (e->text() != qs(a.text))
                    fail("field " + std::to_string(a.index) + " refused \"" + a.text + "\"");
            } else {
                fail("no field " + std::to_string(a.index));
            }
            break;
        case ScriptStep::Action::Select: {
            auto lists = dialog->findChildren<QListWidget*>();
            // Lists are counted from 1 in findChildren order. The break leaves only the switch, so
            // the script goes on with its next action.
            if (a.index < 1 || a.index > lists.size()) {
                fail("no list box " + std::to_string(a.index));
                break;
            }
            QListWidget* l = lists[a.index - 1];
            auto found = l->findItems(qs(a.label), Qt::MatchExactly);
            if (found.isEmpty()) fail("no item \"" + a.label + "\" in list " + std::to_string(a.index));
            else l->setCurrentItem(found.first());
            break;
        }
        case ScriptStep::Action::Press:
            if (auto* b = findByLabel<QPushButton>(dialog, a.label, a.index < 1 ? 1 : a.index)) {
                if (!b->isEnabled()) {
                    fail("button \"" + a.label + "\" is greyed");
                } else {
                    // A click takes the focus first, so a field being left checks its limits.
                    b->setFocus(Qt::MouseFocusReason);
                    b->click();
                }
            } else {
                fail("no button \"" + a.label + "\"");
            }
            break;
        case ScriptStep::Action::Page: {
            bool found = false;
            // Once found is set the inner loops end at once, so with equal page names the first
            // one wins.
            for (QTabWidget* tabs : dialog->findChildren<QTabWidget*>())
                for (int i = 0; i < tabs->count() && !found; ++i)
                    if (plainLabel(tabs->tabText(i)) == a.label) {
                        tabs->setCurrentIndex(i);
                        found = true;
                    }
            if (!found) fail("no page \"" + a.label + "\"");
            break;
        }
        case ScriptStep::Action::CloseBox:
            dialog->close();
            break;
        case ScriptStep::Action::Screenshot:
            dialog->grab().save(qs(a.text), "PNG");
            break;
        case ScriptStep::Action::Check: {
            // The view exists only for this call, so inspect must not keep a reference to it.
            LiveWindow live(dialog);
            a.inspect(live);
            break;
        }
        }
    }
    // A script is expected to close its window with its last step. If it did not, that is reported
    // and the window closed here, so that the modal loop ends.
    if (dialog && dialog->isVisible()) {
        fail("the script left the window open");
        dialog->close();
        // A close callback that refuses must not leave a test hanging.
        if (dialog && dialog->isVisible()) dialog->done(0);
    }
}
}  // namespace
