#include "app/program_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "app/history_file.h"
#include "state/global_state.h"

// The build says where the installation's share/torvik is from its bin.
#ifndef TORVIK_SHARE_FROM_BIN
#define TORVIK_SHARE_FROM_BIN "../share/torvik"
#endif

namespace {

bool isFile(const QString& path) { return QFileInfo(path).isFile(); }

std::string str(const QString& s) { return QDir::cleanPath(s).toStdString(); }

// The output folder a new user starts with: their documents, else home.
std::string userOutputFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return str(documents);
    return str(QDir::homePath());
}

std::vector<std::string> sampleFiles(const QString& folder)
{
    std::vector<std::string> names;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& f : files) names.push_back(str(f.absoluteFilePath()));
    return names;
}

// A folder of the user's under an XDG base folder (the home-folder default
// when the variable is not set), made when it is missing.
QString userFolder(QStandardPaths::StandardLocation base)
{
    const QString folder = QStandardPaths::writableLocation(base) + QStringLiteral("/torvik");
    return QDir().mkpath(folder) ? folder : QString();
}

}  // namespace

std::string installedDataFolder(const std::string& programFolder)
{
    if (programFolder.empty()) return {};
    const QDir bin(QString::fromStdString(programFolder));
    const QString share = QDir::cleanPath(bin.absoluteFilePath(QStringLiteral(TORVIK_SHARE_FROM_BIN)));
    return isFile(share + QLatin1Char('/') + QString::fromLatin1(HELP_FILE)) ? str(share) : std::string();
}

int FINDPROGRAMFILES(const std::string& programFolder)
{
    FileSpec& f = FILE_SPEC;
    f.HELP_PATH = HELP_FILE;
    f.HISTORY_PATH = HISTORY_FILE;
    f.SESSION_FOLDER.clear();
    if (isFile(QString::fromLatin1(HISTORY_FILE))) return 0;  // a run folder
    const std::string share = installedDataFolder(programFolder);
    if (share.empty()) return 0;

    const QString config = userFolder(QStandardPaths::GenericConfigLocation);
    const QString cache = userFolder(QStandardPaths::GenericCacheLocation);
    if (config.isEmpty() || cache.isEmpty()) return 1;
    const QString history = config + QLatin1Char('/') + QString::fromLatin1(HISTORY_FILE);
    f.HELP_PATH = share + "/" + HELP_FILE;
    f.HISTORY_PATH = str(history);
    if (!QFileInfo::exists(history)) {
        // The first start of this user: the record of the defaults, which
        // start-up then reads as it reads every history file. A path too
        // long for its field is left out of the record; that is no failure.
        const QString samples = QString::fromStdString(share) + QStringLiteral("/Torvik_Data");
        setDefaultHistory(str(samples), userOutputFolder(), sampleFiles(samples));
        if (CREATEHISTORY(f.HISTORY_PATH) != 0) return 1;
    }
    std::string session = (cache + QStringLiteral("/session-XXXXXX")).toStdString();
    if (!::mkdtemp(session.data()) || !QDir::setCurrent(QString::fromStdString(session))) return 1;
    f.SESSION_FOLDER = session;
    return 0;
}

void REMOVESESSIONFOLDER()
{
    std::string& session = FILE_SPEC.SESSION_FOLDER;
    if (session.empty()) return;
    // A folder cannot go while it is the current one.
    if (QDir::currentPath() == QString::fromStdString(session)) QDir::setCurrent(QDir::homePath());
    ::rmdir(session.c_str());
    session.clear();
}
