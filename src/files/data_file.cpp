#include "files/data_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <unistd.h>

namespace {

// Large enough that a pass over a big file costs few system calls, small
// enough that the file is never held whole.
constexpr std::size_t BUFFER_BYTES = 256 * 1024;

// The open streams; a handle is an index + 1. The program keeps one data
// file open at a time, the few spare slots serve tests.
constexpr int MAX_STREAMS = 8;
std::unique_ptr<DataStream> g_streams[MAX_STREAMS];

long g_failAt = -1;  // setFileReadFailure

// Whether a read of n bytes from `at` would take the failing byte.
bool readFails(std::size_t at, std::size_t n)
{
    return g_failAt >= 0 && static_cast<std::size_t>(g_failAt) >= at && static_cast<std::size_t>(g_failAt) < at + n;
}

int addStream(std::unique_ptr<DataStream> s)
{
    if (!s->ok()) return 0;
    for (int i = 0; i < MAX_STREAMS; ++i) {
        if (!g_streams[i]) {
            g_streams[i] = std::move(s);
            return i + 1;
        }
    }
    return 0;
}

}  // namespace

DataStream::DataStream(const std::string& path)
{
    file_ = std::fopen(path.c_str(), "rb");
    if (file_) {
        // Our own buffer does the buffering; a second one in stdio would only copy.
        std::setvbuf(file_, nullptr, _IONBF, 0);
        buffer_.resize(BUFFER_BYTES);
    }
}

DataStream::DataStream(const void* bytes, std::size_t size, std::size_t piece, long failAt)
    : memory_(true), piece_(piece), failAt_(failAt)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    bytes_.assign(p, p + size);
}

DataStream::DataStream(const DataStream& file, std::size_t begin, std::size_t end)
    : rangeEnd_(end), offset_(begin)
{
    if (!file.file_) return;
    descriptor_ = ::fileno(file.file_);
    buffer_.resize(BUFFER_BYTES);
}

long DataStream::readAt(std::size_t at, unsigned char* out, std::size_t n) const
{
    const int fd = descriptor_ >= 0 ? descriptor_ : file_ ? ::fileno(file_) : -1;
    if (fd < 0) return -1;
    if (readFails(at, n)) return -1;
    for (;;) {
        const ssize_t got = ::pread(fd, out, n, static_cast<off_t>(at));
        if (got >= 0) return static_cast<long>(got);
        if (errno != EINTR) return -1;
    }
}

DataStream::~DataStream()
{
    close();
}

int DataStream::rewind()
{
    next_ = end_ = nullptr;
    offset_ = 0;
    if (memory_) {
        memPos_ = 0;
        return 0;
    }
    if (!file_) return 1;
    std::clearerr(file_);
    return std::fseek(file_, 0, SEEK_SET) == 0 ? 0 : 1;
}

int DataStream::close()
{
    next_ = end_ = nullptr;
    if (descriptor_ >= 0) {  // the file is the other stream's to close
        descriptor_ = -1;
        return 0;
    }
    if (memory_) {
        memory_ = false;
        bytes_.clear();
        return 0;
    }
    if (!file_) return 0;
    int rc = std::fclose(file_);
    file_ = nullptr;
    return rc == 0 ? 0 : 1;
}

int DataStream::refill()
{
    if (memory_) {
        if (failAt_ >= 0 && delivered_ >= static_cast<std::size_t>(failAt_)) return -1;
        std::size_t left = bytes_.size() - memPos_;
        if (left == 0) return 0;
        std::size_t n = piece_ > 0 ? std::min(piece_, left) : left;
        if (failAt_ >= 0) n = std::min(n, static_cast<std::size_t>(failAt_) - delivered_);
        next_ = bytes_.data() + memPos_;
        end_ = next_ + n;
        memPos_ += n;
        delivered_ += n;
        offset_ = memPos_;
        return 1;
    }
    std::size_t n = 0;
    if (descriptor_ >= 0) {
        if (offset_ >= rangeEnd_) return 0;
        const long got = readAt(offset_, buffer_.data(), std::min(buffer_.size(), rangeEnd_ - offset_));
        if (got < 0) return -1;
        n = static_cast<std::size_t>(got);
        if (n == 0) return 0;
    } else {
        if (!file_) return -1;
        if (readFails(offset_, buffer_.size())) return -1;
        n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        if (n == 0) return std::ferror(file_) ? -1 : 0;
    }
    next_ = buffer_.data();
    end_ = next_ + n;
    offset_ += n;
    return 1;
}

void setFileReadFailure(long offset) { g_failAt = offset; }

int OPENINFILE(const std::string& path)
{
    return addStream(std::make_unique<DataStream>(path));
}

int OPENINBYTES(const void* bytes, std::size_t size, std::size_t piece, long failAt)
{
    return addStream(std::make_unique<DataStream>(bytes, size, piece, failAt));
}

int CLOSEINFILE(int handle)
{
    DataStream* s = INSTREAM(handle);
    if (!s) return 1;
    int rc = s->close();
    g_streams[handle - 1].reset();
    return rc;
}

DataStream* INSTREAM(int handle)
{
    if (handle < 1 || handle > MAX_STREAMS) return nullptr;
    return g_streams[handle - 1].get();
}
