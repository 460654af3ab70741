#include "data/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The temporary files being written at this moment, for removeTemporariesNow
// to find from a signal handler: fixed buffers and flags, nothing that a
// handler could find half-built.
constexpr int IN_FLIGHT = 4;
char g_inFlight[IN_FLIGHT][PATH_MAX];
volatile std::sig_atomic_t g_inFlightUsed[IN_FLIGHT] = {};

int noteInFlight(const std::string& name)
{
    if (name.size() >= PATH_MAX) return -1;
    for (int i = 0; i < IN_FLIGHT; ++i)
        if (!g_inFlightUsed[i]) {
            std::memcpy(g_inFlight[i], name.c_str(), name.size() + 1);
            g_inFlightUsed[i] = 1;
            return i;
        }
    return -1;
}

void forgetInFlight(int slot)
{
    if (slot >= 0) g_inFlightUsed[slot] = 0;
}

SaveFault g_fault;
long long g_written = 0;  // bytes written since the fault was set

ssize_t writeSome(int fd, const char* bytes, std::size_t n)
{
    if (g_fault.writeFailsAfter >= 0) {
        const long long room = g_fault.writeFailsAfter - g_written;
        if (room <= 0) {
            errno = ENOSPC;
            return -1;
        }
        if (static_cast<long long>(n) > room) n = static_cast<std::size_t>(room);
    }
    const ssize_t done = ::write(fd, bytes, n);
    if (done > 0) g_written += done;
    return done;
}

// A new file beside the target, named after it and not yet used.
int makeTemporary(const std::string& target, std::string& name)
{
    const std::string folder = folderOf(target);
    const std::string base = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
    unsigned long long seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count()) ^ (static_cast<unsigned long long>(getpid()) << 32);
    if (g_fault.createFails) {
        errno = EACCES;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx", (seed >> 16) & 0xffffffffffffULL);
        name = folder + "/." + base + suffix + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The old file's owner and permissions go to the new one, which takes its
// place. Only the superuser may give a file away, so an ordinary user's save
// keeps the user as its owner; that is no fault.
void keepAttributes(int fd, const struct stat& old)
{
    const int given = ::fchown(fd, old.st_uid, old.st_gid);
    (void)given;
    ::fchmod(fd, old.st_mode & 07777);
}

// The rename is made lasting too; a folder that cannot be flushed leaves the
// rename in the cache, which is no reason to call the save failed.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A device or a pipe takes the bytes as they come; one that cannot be
// synced (a terminal, /dev/null) has nothing to make lasting.
int writeThrough(const std::string& target, const std::function<bool(int fd)>& fill)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return 120;
    bool ok = fill(fd);
    ok = ok && !g_fault.syncFails && (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS);
    ok = (::close(fd) == 0 && !g_fault.closeFails) && ok;
    return ok ? 0 : 120;
}

}  // namespace

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}


std::string saveTarget(const std::string& path)
{
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return p;
        std::string to(link.data(), static_cast<std::size_t>(n));
        if (to[0] != '/') to = (p.find('/') == std::string::npos ? std::string() : folderOf(p) + "/") + to;
        p = to;
    }
    return p;
}

bool saveTargetExists(const std::string& path)
{
    struct stat st;
    return ::stat(saveTarget(path).c_str(), &st) == 0;
}

bool writeAll(int fd, const char* bytes, std::size_t n)
{
    while (n > 0) {
        const ssize_t done = writeSome(fd, bytes, n);
        if (done < 0 && errno == EINTR) continue;
        if (done == 0) errno = ENOSPC;
        if (done <= 0) return false;
        bytes += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

void BlockWriter::put(const void* bytes, std::size_t n)
{
    if (n > block_.size()) {
        flush();
        if (ok_) ok_ = writeAll(fd_, static_cast<const char*>(bytes), n);
        return;
    }
    std::memcpy(room(n), bytes, n);
    used_ += n;
}

bool BlockWriter::flush()
{
    if (ok_ && used_ > 0) ok_ = writeAll(fd_, block_.data(), used_);
    used_ = 0;
    return ok_;
}

int replaceFile(const std::string& path, const std::function<bool(int fd)>& fill)
{
    if (path.find_first_not_of(' ') == std::string::npos) return 120;
    const std::string target = saveTarget(path);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        errno = EISDIR;
        return 120;
    }
    if (exists && !S_ISREG(old.st_mode)) return writeThrough(target, fill);
    if (exists && isReadOnly(target, old)) {
        errno = EACCES;
        return 120;
    }

    // The signals that remove the files in flight wait until the new file is
    // noted as one: in between, a handler would not know of it.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &before);
    std::string temporary;
    const int fd = makeTemporary(target, temporary);
    const int slot = fd >= 0 ? noteInFlight(temporary) : -1;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0) return 120;
    if (exists) keepAttributes(fd, old);
    bool ok = fill(fd);
    ok = ok && !g_fault.syncFails && ::fsync(fd) == 0;
    ok = (::close(fd) == 0 && !g_fault.closeFails) && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        const int why = errno;
        ::unlink(temporary.c_str());
        forgetInFlight(slot);
        errno = why;
        return 120;
    }
    forgetInFlight(slot);
    syncFolder(folderOf(target));
    return 0;
}

bool folderTakesNewFile(const std::string& path)
{
    std::string temporary;
    const int fd = makeTemporary(saveTarget(path), temporary);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(temporary.c_str());
    return true;
}

bool isReadOnly(const std::string& target, const struct stat& st)
{
    return ::access(target.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int replaceFileFrom(const std::string& path, const std::string& source)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return 120;
    const int result = replaceFile(path, [in](int fd) {
        std::vector<char> block(1 << 20);
        for (;;) {
            const ssize_t n = ::read(in, block.data(), block.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return true;
            if (!writeAll(fd, block.data(), static_cast<std::size_t>(n))) return false;
        }
    });
    const int why = errno;
    ::close(in);
    errno = why;
    return result;
}

void removeTemporariesNow()
{
    for (int i = 0; i < IN_FLIGHT; ++i)
        if (g_inFlightUsed[i]) ::unlink(g_inFlight[i]);
}

int replaceFileWith(const std::string& path, const char* bytes, std::size_t n)
{
    return replaceFile(path, [bytes, n](int fd) { return writeAll(fd, bytes, n); });
}

void setSaveFault(const SaveFault& fault)
{
    g_fault = fault;
    g_written = 0;
}
