#include <QApplication>
#include <QFileInfo>

#include "platform/window.h"
#include "app/startup.h"
#include "messages/messages.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initPlatform();
    installMessageHandlers();
    // `torvik FILE` (what the desktop's "Open With" runs): named from the
    // folder the program was started in, which an installed program leaves.
    // Options are the toolkit's (QApplication took those it knows).
    std::string file;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size() && file.empty(); ++i)
        if (!args[i].startsWith(QLatin1Char('-'))) file = QFileInfo(args[i]).absoluteFilePath().toStdString();
    const int status = TORVIK(file);
    releaseWindows();
    return status;
}
