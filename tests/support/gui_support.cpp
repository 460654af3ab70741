/*
 * Turns a file name into a path inside the screenshot folder.
 */
#include "support/gui_support.h"

#include <QDir>

std::string screenshotPath(const std::string& name)
{
    QString dir = qEnvironmentVariable("TORVIK_SCREENSHOTS", QDir::tempPath() + "/torvik-screenshots");
    // An existing folder is fine; missing parents are created too.
    QDir().mkpath(dir);
    return (dir + "/" + QString::fromStdString(name)).toStdString();
}
