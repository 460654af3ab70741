/*
 * Sets up Qt and the platform layer before TORVIK opens windows, then returns TORVIK's status.
 */
#include <QApplication>

#include "platform/window.h"
#include "app/startup.h"
#include "messages/messages.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initPlatform();
    installMessageHandlers();
    const int status = TORVIK();
    releaseWindows();
    return status;
}
