// Starts the program in the current folder (a run folder) and, once its main
// window is up, opens one of its windows as a person would: for looking at
// them on a real display (tools/xvfb-screenshot.sh).
//   show_main_window [options|about|help|recent]
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <string>

#include "app/about.h"
#include "app/global_options.h"
#include "app/main_window.h"
#include "app/platform/window.h"
#include "app/startup.h"
#include "messages/messages.h"

namespace {
// Opens File > Recent Data... as a person pointing at it would.
void showRecentMenu()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* bar = w->findChild<QMenuBar*>();
        if (!bar || w->windowTitle() != "Torvik Main Window") continue;
        QAction* file = bar->actions().first();
        bar->setActiveAction(file);
        QTimer::singleShot(300, [file] {
            for (QAction* a : file->menu()->actions())
                if (a->text() == "&Recent Data...") file->menu()->setActiveAction(a);
        });
    }
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initPlatform();
    installMessageHandlers();
    const std::string what = argc > 1 ? argv[1] : "";
    QTimer::singleShot(500, [what] {
        if (what == "options") MA_OPTIONS();
        else if (what == "about") ABOUTTORVIK();
        else if (what == "help") MA_HELP();
        else if (what == "recent") QTimer::singleShot(4500, showRecentMenu);  // once the splash has gone
    });
    return TORVIK();
}
