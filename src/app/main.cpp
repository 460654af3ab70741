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
    const QStringList args = QApplication::arguments();
    const std::string file = args.size() > 1 ? QFileInfo(args[1]).absoluteFilePath().toStdString() : std::string();
    const int status = TORVIK(file);
    releaseWindows();
    return status;
}
