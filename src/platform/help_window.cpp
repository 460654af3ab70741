// The help window: pages of a compiled help file (.chm), read with chmlib and
// shown in a text browser whose links stay inside the file. Links to the web
// go to the desktop's browser.

#include <QProcess>
#include <QMimeDatabase>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <chm_lib.h>

#include "platform/layer_internal.h"
#include "platform/script_hook.h"

using namespace layer;

namespace {

// One open help file.
class HelpFile {
public:
    // chm_open gives null for a file it cannot open; the object is then still usable, with ok()
    // false and the lookups finding nothing.
    explicit HelpFile(const std::string& path) : file_(chm_open(path.c_str())) {}
    ~HelpFile()
    {
        if (file_) chm_close(file_);
    }
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;

    bool ok() const { return file_ != nullptr; }
    bool has(const QString& path) const
    {
        chmUnitInfo ui;
        return file_ && chm_resolve_object(file_, path.toUtf8().constData(), &ui) == CHM_RESOLVE_SUCCESS;
    }
    // The object's bytes; empty when the file does not hold it.
    QByteArray read(const QString& path) const
    {
        chmUnitInfo ui;
        if (!file_ || chm_resolve_object(file_, path.toUtf8().constData(), &ui) != CHM_RESOLVE_SUCCESS) return {};
        QByteArray bytes(static_cast<int>(ui.length), '\0');
        const LONGINT64 got = chm_retrieve_object(file_, &ui, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                                  static_cast<LONGINT64>(ui.length));
        // A short read counts as a miss, so that no caller gets a page whose tail is only the zero
        // bytes of the buffer.
        if (got != static_cast<LONGINT64>(ui.length)) return {};
        return bytes;
    }

private:
    chmFile* file_;
};

// Pages of the help file by their paths inside it ("/Help_Contents.htm").
class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent)
    {
        // With openLinks off the browser still emits anchorClicked but does not navigate by
        // itself, which leaves the choice to follow().
        setOpenLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::follow);
    }
    void setFile(std::unique_ptr<HelpFile> file) { file_ = std::move(file); }
    const HelpFile* file() const { return file_.get(); }

    // Qt calls this for the page as well as for its images and style sheets. Only the path of the
    // address is looked up, so a fragment such as "#top" does not matter here.
    QVariant loadResource(int type, const QUrl& url) override
    {
        if (!file_) return {};
        const QByteArray bytes = file_->read(url.path());
        if (bytes.isEmpty()) return {};
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(bytes);
        return bytes;  // images: the document decodes them
    }

private:
    void follow(const QUrl& link)
    {
        const QString scheme = link.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
            openWebPage(ss(link.toString()));
            return;
        }
        // A relative link counts from the current page: on "/guide/a.htm" the link "b.htm" leads
        // to "/guide/b.htm".
        setSource(source().resolved(link));
    }

    std::unique_ptr<HelpFile> file_;
};

// Turns null when the window is deleted on closing, which is how openHelp() knows to build a new
// one.
QPointer<QWidget> helpWidget;
// A child of the window and dead with it, so use it only while helpWidget is not null.
HelpBrowser* helpBrowser = nullptr;
QString helpHome;

QWidget* makeHelpWindow()
{
    auto* w = new QWidget(nullptr, Qt::Window);
    // Closing deletes the window, its browser and with them the open help file.
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    w->setWindowTitle(QStringLiteral("Torvik Help"));
    // The program's icon: that of the first window that has one.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != w && !top->windowIcon().isNull()) {
            w->setWindowIcon(top->windowIcon());
            break;
        }
    auto* outer = new QVBoxLayout(w);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* buttons = new QHBoxLayout;
    auto* contents = new QPushButton(QStringLiteral("&Contents"));
    auto* back = new QPushButton(QStringLiteral("&Back"));
    auto* forward = new QPushButton(QStringLiteral("&Forward"));
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    auto* browser = new HelpBrowser(w);
    outer->addWidget(browser, 1);
    back->setEnabled(false);
    forward->setEnabled(false);
    // helpHome is read at the click, not here, so the button leads to the topic opened last.
    QObject::connect(contents, &QPushButton::clicked, browser, [browser] { browser->setSource(QUrl(helpHome)); });
    QObject::connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
    QObject::connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
    QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    w->resize(720, 600);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres the window: an area 1920 by 1040 puts it 600 from the left and 200 from the top.
        // On an area less than 640 high, qMax keeps the top edge from going above it.
        w->move(area.left() + (area.width() - 720) / 2, area.top() + qMax(0, (area.height() - 640) / 2));
    }
    helpBrowser = browser;
    handleOf(w);
    return w;
}

// The page of a topic: the topic itself when the file holds it, else with
// ".htm" or ".html" added.
QString topicPage(const HelpFile& file, const std::string& topic)
{
    QString page = qs(topic);
    if (!page.startsWith(QLatin1Char('/'))) page.prepend(QLatin1Char('/'));
    // The topic "intro" is tried as "/intro", "/intro.htm" and "/intro.html", and the first one
    // found wins.
    for (const char* ending : {"", ".htm", ".html"}) {
        const QString candidate = page + QLatin1String(ending);
        if (file.has(candidate)) return candidate;
    }
    return {};
}

}  // namespace

bool openHelp(const std::string& file, const std::string& topic)
{
    if (ScriptHook* user = ScriptHook::active()) user->record(ShownRecord{"help", 0, topic, file});
    auto help = std::make_unique<HelpFile>(file);
    if (!help->ok()) return false;
    const QString page = topicPage(*help, topic);
    if (page.isEmpty()) return false;
    if (!helpWidget) helpWidget = makeHelpWindow();
    helpHome = page;
    helpBrowser->setFile(std::move(help));
    helpBrowser->clearHistory();
    helpBrowser->setSource(QUrl(page));
    helpWidget->show();
    helpWidget->raise();
    helpWidget->activateWindow();
    return true;
}

WindowHandle helpWindow() { return helpWidget ? handleOf(helpWidget.data()) : 0; }

void openWebPage(const std::string& url)
{
    if (ScriptHook* user = ScriptHook::active()) {
        // A script plays the user: nothing leaves the program.
        user->record(ShownRecord{"web", 0, url, {}});
        return;
    }
    QDesktopServices::openUrl(QUrl(qs(url)));
}

bool openDocument(const std::string& path)
{
    if (ScriptHook* user = ScriptHook::active()) {
        user->record(ShownRecord{"document", 0, path, {}});
        return true;
    }
    // The desktop's opener starts and says "yes" whether or not anything can
    // show the file: ask first which application it would use.
    const QString type = QMimeDatabase().mimeTypeForFile(qs(path)).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000) || query.exitCode() != 0 || query.readAllStandardOutput().trimmed().isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(qs(path)).absoluteFilePath()));
}
