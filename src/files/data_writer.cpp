#include "files/data_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <vector>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "data/value_text.h"

namespace {

// Few system calls for a large dataset, little memory for a small one.
constexpr std::size_t BLOCK_BYTES = 1 << 20;
// The longest field a cell gives: a quoted 12-character value or a number,
// and its comma.
constexpr std::size_t FIELD_ROOM = FLOAT_TEXT_ROOM + 4;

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

bool writeAll(int fd, const char* bytes, std::size_t n)
{
    while (n > 0) {
        const ssize_t done = writeSome(fd, bytes, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rows, gathered in one block and written when it is nearly full.
class RowWriter {
public:
    explicit RowWriter(int fd) : fd_(fd), block_(BLOCK_BYTES) {}

    bool ok() const { return ok_; }
    // Makes room for one more field.
    char* room()
    {
        if (used_ + FIELD_ROOM > block_.size()) flush();
        return block_.data() + used_;
    }
    void advance(std::size_t n) { used_ += n; }
    void put(const char* s, std::size_t n)
    {
        std::memcpy(room(), s, n);
        used_ += n;
    }
    void put(char c) { *room() = c; ++used_; }
    void flush()
    {
        if (ok_ && used_ > 0) ok_ = writeAll(fd_, block_.data(), used_);
        used_ = 0;
    }

private:
    int fd_;
    std::vector<char> block_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

// A character cell as the reader takes it back: its characters up to the
// first blank after at least one, in quotation marks. A value that holds a
// double quotation mark goes in single ones, which the reader also takes; a
// blank or unset cell is a quoted blank.
void putCharacterValue(RowWriter& out, const Name12& cell)
{
    const bool shown = static_cast<unsigned char>(cell[0]) > ' ';
    std::size_t n = 1;
    while (shown && n < CELL_BYTES && static_cast<unsigned char>(cell[n]) > ' ') ++n;
    const char* chars = shown ? cell.data() : " ";
    const char mark = std::memchr(chars, '"', n) && !std::memchr(chars, '\'', n) ? '\'' : '"';
    char* p = out.room();
    p[0] = mark;
    std::memcpy(p + 1, chars, n);
    p[n + 1] = mark;
    out.advance(n + 2);
}

void putRows(RowWriter& out)
{
    const Dataset& d = GLOBAL_VAR.DATA;
    for (int v = 1; v <= d.N_VARS; ++v) {
        if (v > 1) out.put(',');
        const std::string name = d.VAR_NAME[v].trimmed();
        out.put(name.data(), name.size());
    }
    out.put("\r\n", 2);
    for (int c = 1; c <= d.N_CASES && out.ok(); ++c) {
        for (int v = 1; v <= d.N_VARS; ++v) {
            if (v > 1) out.put(',');
            if (d.VAR_TYPE[v] == 'C')
                putCharacterValue(out, CHARVM(c, v));
            else
                out.advance(floatText(REALVM(c, v), out.room()));
        }
        out.put("\r\n", 2);
    }
    out.flush();
}

// A new file beside the target, named after it and not yet used.
int makeTemporary(const std::string& target, std::string& name)
{
    const std::string folder = folderOf(target);
    const std::string base = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
    unsigned long long seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count()) ^ (static_cast<unsigned long long>(getpid()) << 32);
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
void keepAttributes(int fd, const std::string& target)
{
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) return;
    const int given = ::fchown(fd, st.st_uid, st.st_gid);
    (void)given;
    ::fchmod(fd, st.st_mode & 07777);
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

}  // namespace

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

int checkSaveTarget(const std::string& path)
{
    if (path.find_first_not_of(' ') == std::string::npos) return 120;
    const std::string target = saveTarget(path);
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return 120;
        if (::access(target.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return 120;
    }
    const std::string folder = folderOf(target);
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 120;
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : 120;
}

int WRITEDATAFILE(const std::string& path)
{
    if (checkSaveTarget(path) != 0) return 120;
    const std::string target = saveTarget(path);
    std::string temporary;
    const int fd = makeTemporary(target, temporary);
    if (fd < 0) return 120;
    keepAttributes(fd, target);

    RowWriter out(fd);
    putRows(out);
    bool ok = out.ok();
    ok = ok && !g_fault.syncFails && ::fsync(fd) == 0;
    ok = (::close(fd) == 0 && !g_fault.closeFails) && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return 120;
    }
    syncFolder(folderOf(target));
    return 0;
}

void setSaveFault(const SaveFault& fault)
{
    g_fault = fault;
    g_written = 0;
}
