// Files dropped on a window. One filter on the application sees every drag
// before the widget under the mouse does: the edit box and other text fields
// take drops of their own and would paste a dropped file's address as text.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "platform/window_internal.h"

using namespace layer;

namespace {

// The window under the mouse, if it takes dropped files; a report window in
// a frame hands them to the frame's window. The search stops at the edge of
// a window: a dialog owned by the main window is not the main window.
Window::Impl* dropTarget(QObject* o)
{
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget()) {
        if (auto* d = dynamic_cast<TorvikDialog*>(w); d && d->impl()->dropCallback) return d->impl();
        if (w->isWindow()) break;
    }
    return nullptr;
}

// A file is not opened under a question the user has not answered yet.
bool modalWindowOpen() { return QApplication::activeModalWidget() != nullptr; }

QString firstLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& u : data->urls())
        if (u.isLocalFile() && !u.toLocalFile().isEmpty()) return u.toLocalFile();
    return {};
}

class FileDropFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop) return false;
        Window::Impl* target = dropTarget(o);
        if (!target) return false;
        auto* drop = static_cast<QDropEvent*>(e);
        const QString file = firstLocalFile(drop->mimeData());
        if (file.isEmpty() || modalWindowOpen()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (t == QEvent::Drop) {
            QPointer<TorvikDialog> alive(target->dialog);
            const std::string path = ss(file);
            QTimer::singleShot(0, [alive, path] {
                if (alive && alive->impl()->dropCallback && !modalWindowOpen()) alive->impl()->dropCallback(path);
            });
        }
        return true;
    }
};

}  // namespace

Window& Window::onFileDrop(FileDropCallback cb)
{
    static FileDropFilter* filter = nullptr;
    if (!filter) {
        filter = new FileDropFilter(qApp);
        qApp->installEventFilter(filter);
    }
    impl_->dropCallback = std::move(cb);
    impl_->dialog->setAcceptDrops(true);
    return *this;
}

std::string programFolder() { return ss(QCoreApplication::applicationDirPath()); }

void runSoon(std::function<void()> cb) { QTimer::singleShot(0, qApp, std::move(cb)); }
