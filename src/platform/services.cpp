// Platform services: handles, screen, choosers, sounds, the waiting cursor,
// the desktop clipboard.

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QCursor>
#include <QEventLoop>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QProxyStyle>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "platform/layer_internal.h"
#include "platform/script_hook.h"

namespace layer {

QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
Rgb fromQColor(const QColor& c) { return Rgb{c.red(), c.green(), c.blue()}; }
// Strings outside Qt are UTF-8: this and ss() convert between them and QString's UTF-16.
QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QString& s) { return s.toStdString(); }

QFont toQFont(const FontSpec& f)
{
    QFont font(qs(f.family));
    font.setPointSizeF(f.points);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    // Pictures must come out the same pixel for pixel on every machine.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

namespace {
// A static inside a function is built on first use, so the table is ready whatever the order of
// static initialisation. QPointer turns null when its object is destroyed, so an old handle finds
// nothing instead of a dangling pointer. Entries are not erased.
std::unordered_map<WindowHandle, QPointer<QObject>>& handleTable()
{
    static std::unordered_map<WindowHandle, QPointer<QObject>> table;
    return table;
}
// Starts at 1 because 0 stands for no object. Numbers only go up, so the handle of a destroyed
// object is not given to a new one.
WindowHandle nextHandle = 1;
}  // namespace

// Gives an object its handle on first request and stores it as a property on the object, so later
// calls return the same number without searching the table. Null gives 0.
WindowHandle handleOf(QObject* object)
{
    if (!object) return 0;
    QVariant v = object->property("torvikHandle");
    if (v.isValid()) return v.value<qlonglong>();
    WindowHandle h = nextHandle++;
    object->setProperty("torvikHandle", qlonglong(h));
    handleTable()[h] = object;
    return h;
}

// Null both for a number that was never handed out and for an object that has since been
// destroyed.
QObject* objectOf(WindowHandle handle)
{
    auto it = handleTable().find(handle);
    if (it == handleTable().end()) return nullptr;
    return it->second.data();
}

// Removes access-key marks but keeps a real ampersand, written "&&" in Qt. The pairs are parked as
// a control character while single marks are removed: "&Save && Close" becomes "Save & Close".
std::string plainLabel(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return ss(t);
}

// When a visible window is set to stay on top, a normal one would open beneath it, so `w` gets the
// same flag. Call this before showing `w`: changing a window flag hides a widget that is already
// visible.
void keepAboveStayingWindows(QWidget* w)
{
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != w && t->isVisible() && t->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            return;
        }
}

bool windowsOnScreen = true;

// Must run before the widget is shown, because the attribute is consulted at that point. It isn't
// undone when windowsOnScreen later becomes true.
void keepOffScreenIfUnseen(QWidget* w)
{
    if (windowsOnScreen) return;
    w->setAttribute(Qt::WA_DontShowOnScreen, true);
    // Off the screen a widget is still painted into its backing store on
    // each update; with updates off, it and its children never are.
    w->setUpdatesEnabled(false);
}

}  // namespace layer

// Affects widgets prepared from now on, and pause(); windows already set up stay as they are.
void setWindowsOnScreen(bool onScreen) { layer::windowsOnScreen = onScreen; }

using namespace layer;

// Null as well when the handle belongs to an object that is not a widget, since handles are given
// to any QObject.
QWidget* layer::widgetOf(WindowHandle w) { return qobject_cast<QWidget*>(objectOf(w)); }

namespace {
// A child window lives in a sub-window of its frame; that is what moves.
QWidget* outerOf(WindowHandle w)
{
    QWidget* widget = widgetOf(w);
    if (!widget) return nullptr;
    // QMdiSubWindow becomes the parent of the widget placed in it, so one look at the direct
    // parent is enough. A top-level window or plain control is returned as itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widget->parentWidget())) return sub;
    return widget;
}

// Changes a single hint, the delay in milliseconds before a tooltip appears, and leaves the rest
// to the style it wraps.
class TorvikStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay) return 500;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Tells whether setWaitCursor() has an override cursor in place.
bool waitCursor = false;
}  // namespace

// Needs the QApplication to exist already, since it connects to qApp. Repeated calls do nothing,
// which keeps the focus handler from being connected twice.
void initPlatform()
{
    static bool done = false;
    if (done) return;
    done = true;
    // QApplication takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(new TorvikStyle);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(NORMAL_FONT_POINTS);
    QApplication::setFont(f);
    QObject::connect(qApp, &QApplication::focusChanged, [](QWidget*, QWidget*) {
        notifyFocusMonitor();
    });
}

// Deletions already asked for are carried out first, so the scan that follows doesn't meet windows
// that are on their way out.
void releaseWindows()
{
    // A window closed inside a callback is deleted by the event loop it was
    // closed in, or an outer one; after the last loop, only this does it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Nothing but the windows shown with show() delete themselves on close
    // (the rest belong to a Window object or to a parent).
    std::vector<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget() && w->testAttribute(Qt::WA_DeleteOnClose)) open.emplace_back(w);
    // The windows are collected before any is deleted, because deleting one may destroy another.
    // Its QPointer is then null, and deleting null does nothing.
    for (const QPointer<QWidget>& w : open) delete w.data();
}

bool windowExists(WindowHandle w) { return widgetOf(w) != nullptr; }

std::string windowCaption(WindowHandle w)
{
    QWidget* widget = widgetOf(w);
    return widget ? ss(widget->windowTitle()) : std::string();
}

// A child window's title bar belongs to its sub-window, while windowCaption() reads the widget, so
// both get the text. For other windows the two are the same widget.
void setWindowCaption(WindowHandle w, const std::string& caption)
{
    if (QWidget* widget = widgetOf(w)) widget->setWindowTitle(qs(caption));
    if (QWidget* outer = outerOf(w)) outer->setWindowTitle(qs(caption));
}

// raise() changes the stacking order and activateWindow() asks for the keyboard focus;
// raiseWindow() does just the first, leaving the focus where it is.
void bringToTop(WindowHandle w)
{
    if (QWidget* outer = outerOf(w)) {
        outer->raise();
        outer->activateWindow();
    }
}

void raiseWindow(WindowHandle w)
{
    if (QWidget* outer = outerOf(w)) outer->raise();
}

void restoreWindow(WindowHandle w)
{
    // The test matters: showNormal() would also shrink a maximised window.
    if (QWidget* outer = outerOf(w))
        if (outer->isMinimized()) outer->showNormal();
}

bool isMinimised(WindowHandle w)
{
    QWidget* outer = outerOf(w);
    return outer && outer->isMinimized();
}

// For a top-level window the position includes its frame, as in windowPosition(), so the two
// agree. For a child window it is relative to the sub-window's parent.
void moveWindow(WindowHandle w, int x, int y)
{
    if (QWidget* outer = outerOf(w)) outer->move(x, y);
}

// Width and height include the frame, but QWidget::resize() sets the size without it, so the
// difference is taken off. For 400 by 300 with a frame adding 8 and 32, the call is resize(392,
// 268). A sub-window draws its own frame inside its size, so nothing is taken off there.
void resizeWindow(WindowHandle w, int width, int height)
{
    if (QWidget* outer = outerOf(w)) {
        const QSize frame = outer->frameGeometry().size() - outer->size();
        outer->resize(width - frame.width(), height - frame.height());
    }
}

std::pair<int, int> windowPosition(WindowHandle w)
{
    QWidget* outer = outerOf(w);
    if (!outer) return {0, 0};
    return {outer->x(), outer->y()};
}

// Right and bottom lie one past the last pixel: left 10 and width 100 give right 110, where
// QRect::right() would give 109. Windows and dialogs include their frame; other controls give
// their own area in screen coordinates. An unknown handle gives a default Rect.
Rect outerRect(WindowHandle w)
{
    QWidget* widget = widgetOf(w);
    if (!widget) return {};
    if (widget->isWindow() || qobject_cast<QDialog*>(widget)) {
        QWidget* outer = outerOf(w);
        const QRect r = outer ? outer->frameGeometry() : widget->frameGeometry();
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    const QPoint p = widget->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y(), p.x() + widget->width(), p.y() + widget->height()};
}

// The part of a control that its ancestors don't clip, in screen coordinates, as needed for a
// control inside a scrolled area. Windows lying on top are not considered. A control wholly
// scrolled away gives a default Rect.
Rect visibleRect(WindowHandle control)
{
    QWidget* widget = widgetOf(control);
    if (!widget) return {};
    QRect seen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    // The test is on `widget`, not `p`, so the enclosing window still clips but nothing beyond it
    // does.
    for (QWidget* p = widget->parentWidget(); p && !widget->isWindow(); widget = p, p = p->parentWidget())
        seen &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    if (seen.isEmpty()) return {};
    return {seen.left(), seen.top(), seen.left() + seen.width(), seen.top() + seen.height()};
}

// Goes through the window's close event, which may refuse, so the window can still be open
// afterwards.
void closeWindow(WindowHandle w)
{
    if (QWidget* outer = outerOf(w)) outer->close();
}

// Leaves out a top-level window's frame, unlike the sizes resizeWindow() takes.
std::pair<int, int> windowSize(WindowHandle w)
{
    QWidget* outer = outerOf(w);
    if (!outer) return {0, 0};
    return {outer->width(), outer->height()};
}

void setFocus(WindowHandle w)
{
    if (QWidget* widget = widgetOf(w)) {
        // Setting the focus in an inactive window only marks the widget for later, so activation
        // is asked for first.
        widget->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
    }
}

// Gives 0 when no window of the program is active, as handleOf() does for null; otherwise a window
// without a handle gets one here.
WindowHandle focusWindow() { return handleOf(QApplication::activeWindow()); }
WindowHandle focusControl() { return handleOf(QApplication::focusWidget()); }

std::pair<int, int> screenSize()
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {0, 0};
    return {s->geometry().width(), s->geometry().height()};
}

// The screen without the space reserved by the desktop, such as a task bar. On false `area` is
// unchanged.
bool workArea(Rect& area)
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return false;
    QRect r = s->availableGeometry();
    area = Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return true;
}

namespace {
// Lets an active script answer in place of a file dialog. `handled` is needed because an empty
// string is a real answer, meaning cancelled; only when it is false may the caller open a dialog.
std::string scriptedChooser(const char* kind, const std::string& title, const std::string& folder, bool& handled)
{
    handled = false;
    ScriptHook* user = ScriptHook::active();
    if (!user) return {};
    handled = true;
    // Recorded before matching, so a chooser that nobody expected appears in the records too.
    user->record(ShownRecord{kind, 0, title, folder});
    ScriptStep* step = user->match(kind, title);
    if (!step) {
        user->reportUnexpected(std::string(kind) + " chooser \"" + title + "\"");
        return {};
    }
    return step->cancelled ? std::string() : step->answer;
}

// Builds the form Qt parses: "Text" and "*.txt" give "Text (*.txt)".
QString filterOf(const std::string& name, const std::string& pattern)
{
    return qs(name + " (" + pattern + ")");
}

// The last step of every chooser below. Empty means cancelled, the same as from scriptedChooser(),
// so callers needn't know who answered.
std::string chosenPath(QFileDialog& d)
{
    keepAboveStayingWindows(&d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return ss(d.selectedFiles().first());
}
}  // namespace

std::string openFileDialog(const std::string& title, const std::string& filterName,
                           const std::string& pattern, const std::string& folder)
{
    bool handled;
    // The script is asked before any dialog is built, so a scripted run never waits for a person
    // here.
    std::string answer = scriptedChooser("open-file", title, folder, handled);
    if (handled) return answer;
    QFileDialog d(QApplication::activeWindow(), qs(title), qs(folder), filterOf(filterName, pattern));
    d.setFileMode(QFileDialog::ExistingFile);
    return chosenPath(d);
}

std::string openFileDialog(const std::string& title, const std::vector<FileFilter>& filters,
                           const std::string& folder)
{
    bool handled;
    std::string answer = scriptedChooser("open-file", title, folder, handled);
    if (handled) return answer;
    QFileDialog d(QApplication::activeWindow(), qs(title), qs(folder));
    QStringList names;
    for (const FileFilter& f : filters) names << filterOf(f.name, f.pattern);
    d.setNameFilters(names);
    d.setFileMode(QFileDialog::ExistingFile);
    return chosenPath(d);
}

std::string saveFileDialog(const std::string& title, const std::string& filterName,
                           const std::string& pattern, const std::string& folder)
{
    bool handled;
    std::string answer = scriptedChooser("save-file", title, folder, handled);
    if (handled) return answer;
    QFileDialog d(QApplication::activeWindow(), qs(title), qs(folder), filterOf(filterName, pattern));
    d.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks about overwriting itself, with its own question.
    d.setOption(QFileDialog::DontConfirmOverwrite);
    return chosenPath(d);
}

std::string saveFileDialog(const std::string& title, const std::vector<FileFilter>& filters,
                           const std::string& folder)
{
    bool handled;
    std::string answer = scriptedChooser("save-file", title, folder, handled);
    // With no filters no dialog opens and the result is empty; suffixOf(0) below relies on there
    // being at least one.
    if (handled || filters.empty()) return answer;
    QStringList names;
    for (const FileFilter& f : filters) names << filterOf(f.name, f.pattern);
    // Takes what follows the last dot of the pattern: "*.txt" gives "txt", and "*.htm *.html"
    // gives "html".
    auto suffixOf = [&](int i) { return qs(filters[i].pattern).section('.', -1); };
    QFileDialog dialog(QApplication::activeWindow(), qs(title), qs(folder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(names);
    // Qt adds this suffix to a name typed without one. It is set here for the first filter because
    // filterSelected only reports later choices.
    dialog.setDefaultSuffix(suffixOf(0));
    // Keeps the suffix in step with the chosen filter. A filter not found has index -1, raised to
    // 0, the first one. Capturing by reference works because the dialog runs and ends within this
    // function.
    QObject::connect(&dialog, &QFileDialog::filterSelected,
                     [&](const QString& filter) { dialog.setDefaultSuffix(suffixOf(std::max(0, int(names.indexOf(filter))))); });
    return chosenPath(dialog);
}

std::string chooseFolder(const std::string& title, const std::string& start)
{
    bool handled;
    std::string answer = scriptedChooser("folder", title, start, handled);
    if (handled) return answer;
    QFileDialog d(QApplication::activeWindow(), qs(title), qs(start));
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    return chosenPath(d);
}

void beep(Sound sound)
{
    if (ScriptHook* user = ScriptHook::active())
        user->record(ShownRecord{"sound", 0, sound == Sound::Exclamation ? "exclamation" : "asterisk", {}});
    // There is no sound theme on a bare desktop: the system beep stands for both sounds.
    QApplication::beep();
}

// Qt keeps override cursors on a stack. Ignoring a repeated call keeps at most one there, so two
// calls with true need just one with false.
void setWaitCursor(bool on)
{
    if (on == waitCursor) return;
    waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool waitCursorOn() { return waitCursor; }

void pause(double seconds)
{
    // A script does not need to watch the windows fill, nor does anyone
    // windows kept off the screen.
    if (ScriptHook::active() || !layer::windowsOnScreen) {
        processEvents();
        return;
    }
    QEventLoop loop;
    // Timer intervals are whole milliseconds: 0.25 seconds gives 250. The local loop keeps windows
    // painting and taking input meanwhile, so other handlers may run during a pause.
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

void processEvents() { QCoreApplication::processEvents(); }

namespace {
std::unordered_map<int, QTimer*>& programTimers()
{
    static std::unordered_map<int, QTimer*> timers;
    return timers;
}
}  // namespace

// Returns an id, counting from 1, for the two functions below. The timer repeats until stopped,
// and being a child of the application object it doesn't outlive it.
int startProgramTimer(int milliseconds, std::function<void()> cb)
{
    static int last = 0;
    auto* t = new QTimer(QCoreApplication::instance());
    // Qt's default coarse timers may be off by about 5 percent; precise ones aim at the
    // millisecond.
    t->setTimerType(Qt::PreciseTimer);
    t->setInterval(milliseconds);
    QObject::connect(t, &QTimer::timeout, t, [cb = std::move(cb)] { cb(); });
    t->start();
    programTimers()[++last] = t;
    return last;
}

void setProgramTimerInterval(int timer, int milliseconds)
{
    auto found = programTimers().find(timer);
    // Setting the interval restarts a running timer's wait, so repeating the same value would keep
    // pushing the next tick back.
    if (found != programTimers().end() && found->second->interval() != milliseconds)
        found->second->setInterval(milliseconds);
}

// An unknown id is ignored, so a second stop does no harm, and ids aren't reused.
void stopProgramTimer(int timer)
{
    auto found = programTimers().find(timer);
    if (found == programTimers().end()) return;
    delete found->second;
    programTimers().erase(found);
}

void runUntilClosed(WindowHandle w)
{
    QWidget* widget = widgetOf(w);
    if (!widget) return;
    // A window shown without a modal loop is deleted when it closes.
    QEventLoop loop;
    // Waits for the widget's destruction, not its closing, so a window that is merely hidden keeps
    // the loop running.
    QObject::connect(widget, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

namespace {
void (*g_exitCleanup)() = nullptr;
}  // namespace

// There is one slot: a later call replaces the earlier function, and null removes it.
void setExitCleanup(void (*cleanup)()) { g_exitCleanup = cleanup; }

// _Exit() skips static destructors and atexit handlers, so what must still happen is done by hand.
// The cleanup comes before the flushes so that anything it prints is written out too.
void exitProgramNow(int status)
{
    if (g_exitCleanup) g_exitCleanup();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

void setDesktopClipboardText(const std::string& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(qs(text));
}

// Grabs the sub-window for a child window, so its title bar is in the picture; the frame the
// desktop draws round a top-level window is not.
bool screenshot(WindowHandle w, const std::string& path)
{
    QWidget* outer = outerOf(w);
    if (!outer) return false;
    return outer->grab().save(qs(path), "PNG");
}
