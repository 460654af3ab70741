#include "batch/batch_start.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "state/global_state.h"
#include "app/startup.h"
#include "data/dataset_store.h"
#include "data/file_replace.h"
#include "files/open_data_file.h"
#include "messages/messages.h"
#include "platform/window.h"
#include "reports/report_window.h"

bool attachDataset(const char* command)
{
    // The graphs size themselves by the screen, as in the desktop program.
    SETPALETTE();
    MEASURESCREEN();
    unsigned char* block = nullptr;
    ALLOCMEM(block);
    if (!block) {
        std::fprintf(stderr, "torvik-batch %s: no memory for the dataset\n", command);
        return false;
    }
    // An unset cell is whatever a fresh block holds; the store compares with it.
    std::memcpy(GLOBAL_VAR.DATA.UNSET_CELL, block, CELL_BYTES);
    installMessageHandlers();
    // Nobody sees the batch tool's reports and graphs: they are made without
    // windows, and the text boxes keep their texts as texts. Any window that
    // is still opened is kept off the screen, where nothing paints it.
    setReportWindowsShown(false);
    setTextBoxesShown(false);
    setWindowsOnScreen(false);
    // Nor does it add cases or variables: the file's own shape is enough.
    setCellBlockFitted(true);
    return true;
}

bool writeOutputFile(const QByteArray& bytes, const QString& path, std::string& why)
{
    const std::size_t n = static_cast<std::size_t>(bytes.size());
    errno = 0;
    if (path.isEmpty() || path == "-") {
        // A full disk or a closed pipe shows in the write, the flush or the
        // stream's error flag, whichever comes first.
        const bool ok = std::fwrite(bytes.constData(), 1, n, stdout) == n && std::fflush(stdout) == 0 &&
                        !std::ferror(stdout);
        if (!ok) why = std::strerror(errno != 0 ? errno : EIO);
        return ok;
    }
    if (replaceFileWith(path.toLocal8Bit().toStdString(), bytes.constData(), n) == 0) return true;
    why = errno == EISDIR ? "it is a folder, not a file" : std::strerror(errno != 0 ? errno : EIO);
    return false;
}

bool sameFile(const QString& a, const QString& b)
{
    struct stat sa, sb;
    return ::stat(a.toLocal8Bit().constData(), &sa) == 0 && ::stat(b.toLocal8Bit().constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

FolderLock::FolderLock(const QString& folder)
{
    fd_ = ::open(folder.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}
