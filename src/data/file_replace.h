#pragma once
// Writing a file that never damages the one it replaces: the bytes go into a
// new file in the same folder (".NAME.XXXXXXXXXXXX.tmp", with the old file's
// permissions), which is flushed to the disk with fsync and only then renamed
// over the target; the folder is flushed after the rename. Until the rename
// the old file is untouched, after it the new one is there whole, so a full
// disk, a lost device or a crash in the middle leaves the old file readable
// and no tail of a longer old file behind. A symbolic link at the target is
// followed, so the link stays and the file it points to gets the bytes.
//
// The data writer, the batch tool's outputs and the saved output of the
// desktop program all write through here.

#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The file a write of `path` replaces: `path` with every symbolic link at
// its end followed (a dangling link gives the file it would point to).
std::string saveTarget(const std::string& path);
// Whether a write of `path` would replace a file already there (the
// question before overwriting one).
bool saveTargetExists(const std::string& path);

// The folder of the file `path` names: "." for a bare name.
std::string folderOf(const std::string& path);

// Writes the new file through `fill`, which gets its descriptor and writes
// with writeAll; false from `fill` is a failure. Returns 0, or 120 when the
// file could not be made, written, flushed, closed or put in place; the
// target is then exactly as it was and no other file is left behind.
//
// An existing target that is not a regular file, a directory or a symbolic
// link (a device, a named pipe) cannot be replaced by a rename without
// losing what it is; it is opened and written through instead.
int replaceFile(const std::string& path, const std::function<bool(int fd)>& fill);

// An existing target is refused (120, errno EACCES) when it is read-only:
// no write permission for the user, or no write bit at all, which even the
// superuser respects here; the rename would ignore both.
bool isReadOnly(const std::string& target, const struct stat& st);

// replaceFile with the content of the file `source`, read to its end.
int replaceFileFrom(const std::string& path, const std::string& source);

// Removes every new file that replaceFile is writing at this moment, for a
// handler of a signal that ends the program: it only calls unlink.
void removeTemporariesNow();

// replaceFile with the whole of `bytes` as the content.
int replaceFileWith(const std::string& path, const char* bytes, std::size_t n);

// Whether a new file can be made in the folder of the file `path` names (as
// replaceFile makes its new file): false when the folder refuses one (no
// permission to add to it, a read-only file system). Nothing is left behind.
bool folderTakesNewFile(const std::string& path);

// Writes all n bytes to `fd`, retrying short writes and interruptions.
// False (errno set) when the descriptor refuses them.
bool writeAll(int fd, const char* bytes, std::size_t n);

// Bytes gathered in a block and written with writeAll when it is full: few
// system calls for a large file, little memory for a small one. After a
// failed write nothing more is written and ok() stays false. The descriptor
// may be given once the writer exists (attach), before the first flush.
class BlockWriter {
public:
    static constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 20;

    explicit BlockWriter(int fd = -1) : fd_(fd), block_(BLOCK_BYTES) {}
    void attach(int fd) { fd_ = fd; }
    bool ok() const { return ok_; }
    // Room for n more bytes (n at most BLOCK_BYTES): fill them, then advance(n).
    char* room(std::size_t n)
    {
        if (used_ + n > block_.size()) flush();
        return block_.data() + used_;
    }
    void advance(std::size_t n) { used_ += n; }
    // Any number of bytes: one larger than the block goes straight through.
    void put(const void* bytes, std::size_t n);
    void put(char c) { *room(1) = c; ++used_; }
    bool flush();

private:
    int fd_;
    std::vector<char> block_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

// For tests: the writer fails as a full disk, a lost device or a failing
// close would make it fail. -1 (or false) means no such failure.
struct SaveFault {
    long long writeFailsAfter = -1;  // bytes written before every write fails (ENOSPC)
    bool syncFails = false;
    bool closeFails = false;
    bool createFails = false;  // the folder refuses the new file (EACCES)
};
void setSaveFault(const SaveFault& fault);
