/*
 * Serves data files, or bytes in memory, as buffered streams kept in a small table of handles, and
 * recodes text to UTF-8. The opening calls build a stream and put it in a free slot; a reader
 * fetches it by handle, takes bytes between the cursor and the buffer's end, and calls refill when
 * they run out. For text in another encoding, markedEncoding looks at the first bytes,
 * transcodedStream drains the stream through a Decoder into a new one, and REPLACEINSTREAM can put
 * that under the same handle. The table and the test failure offset are plain globals without a
 * lock.
 */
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
// A null slot is free. The slot owns its stream, so a pointer got from INSTREAM dies when the
// handle is closed or its stream replaced, and a closed handle's number can be given out again.
std::unique_ptr<DataStream> g_streams[MAX_STREAMS];

long g_failAt = -1;  // setFileReadFailure

// Whether a read of n bytes from `at` would take the failing byte.
bool readFails(std::size_t at, std::size_t n)
{
    // The sign is tested first, since -1 cast to size_t would be a huge offset. With g_failAt 100,
    // a read of 50 bytes from 60 covers 60 to 109 and fails; one from 101 does not.
    return g_failAt >= 0 && static_cast<std::size_t>(g_failAt) >= at && static_cast<std::size_t>(g_failAt) < at + n;
}

// Takes ownership in every case: when the stream is not ok or all slots are taken, it is destroyed
// on return, which closes its file, and the caller gets 0.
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

DataStream::DataStream(std::FILE* owned) : file_(owned)
{
    if (file_) {
        std::setvbuf(file_, nullptr, _IONBF, 0);
        buffer_.resize(BUFFER_BYTES);
    }
}

// Borrows the descriptor without owning it, so the other stream must stay open as long as this one
// reads. file_ stays null, hence hasFile() is false and rewind returns 1: a range is read once,
// forwards.
DataStream::DataStream(const DataStream& file, std::size_t begin, std::size_t end)
    : rangeEnd_(end), offset_(begin)
{
    if (!file.file_) return;
    descriptor_ = ::fileno(file.file_);
    buffer_.resize(BUFFER_BYTES);
}

// pread leaves the file's own position alone, so threads sharing the descriptor don't disturb each
// other or the fread in refill. A call broken off by a signal is tried again. Fewer than n bytes
// may come, and a memory stream gives -1.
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
    // Bytes still buffered belong to the old position and must go. delivered_ is kept, because
    // failAt counts over all passes.
    next_ = end_ = nullptr;
    offset_ = start_;
    if (memory_) {
        memPos_ = std::min(start_, bytes_.size());
        offset_ = memPos_;
        return 0;
    }
    if (!file_) return 1;
    std::clearerr(file_);
    return std::fseek(file_, static_cast<long>(start_), SEEK_SET) == 0 ? 0 : 1;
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

// Overwrites whatever is buffered, so the caller must have used it up. On 0 or -1 the cursor and
// offset_ stay as they were, and position() remains true.
int DataStream::refill()
{
    if (memory_) {
        // Tested before the end of the data, so a failAt equal to the size gives a failure and not
        // an end. With 10 bytes, piece 3 and failAt 5, the refills hand out 3 bytes, then 2, then
        // return -1.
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
        // Also guards the unsigned subtraction below, which would wrap round if offset_ were past
        // rangeEnd_.
        if (offset_ >= rangeEnd_) return 0;
        const long got = readAt(offset_, buffer_.data(), std::min(buffer_.size(), rangeEnd_ - offset_));
        if (got < 0) return -1;
        n = static_cast<std::size_t>(got);
        if (n == 0) return 0;
    } else {
        if (!file_) return -1;
        // The whole request is judged at once: a failing byte anywhere in the next block also
        // withholds the bytes before it.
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
    // The slot is freed even when closing failed, so the handle is invalid afterwards whatever is
    // returned.
    g_streams[handle - 1].reset();
    return rc;
}

DataStream* INSTREAM(int handle)
{
    if (handle < 1 || handle > MAX_STREAMS) return nullptr;
    return g_streams[handle - 1].get();
}

bool REPLACEINSTREAM(int handle, std::unique_ptr<DataStream> stream)
{
    if (!INSTREAM(handle) || !stream) return false;
    g_streams[handle - 1]->close();
    g_streams[handle - 1] = std::move(stream);
    return true;
}

TextEncoding markedEncoding(const unsigned char* b, std::size_t n, std::size_t& markLength)
{
    markLength = 0;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        markLength = 3;
        return TextEncoding::Utf8Mark;
    }
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        markLength = 2;
        return TextEncoding::Utf16LE;
    }
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        markLength = 2;
        return TextEncoding::Utf16BE;
    }
    return TextEncoding::Utf8;
}

namespace {

// Windows-1252 from 0x80 to 0x9F; the undefined codes stand for themselves.
const char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Expects a code point that is no surrogate; unit() filters those out. Example: 0x20AC takes the
// three-byte branch and gives E2 82 AC.
void appendUtf8(std::vector<unsigned char>& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<unsigned char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<unsigned char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<unsigned char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<unsigned char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    }
}

// Turns bytes into UTF-8, keeping what a chunk ends in the middle of.
struct Decoder {
    TextEncoding from;
    // An int, so that -1 for "none" differs from a waiting zero byte, which is common in UTF-16.
    int pending = -1;      // a UTF-16 byte waiting for its partner
    char32_t high = 0;     // a high surrogate waiting for its low one

    // A pair is joined: D83D then DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. If no low
    // surrogate follows, the high one becomes U+FFFD and the present unit is still handled on its
    // own, so D83D 0041 gives U+FFFD and "A".
    void unit(std::vector<unsigned char>& out, char32_t u)
    {
        if (high != 0) {
            const char32_t h = high;
            high = 0;
            if (u >= 0xDC00 && u <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((h - 0xD800) << 10) + (u - 0xDC00));
                return;
            }
            appendUtf8(out, 0xFFFD);
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            high = u;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    void bytes(std::vector<unsigned char>& out, const unsigned char* p, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char b = p[i];
            if (from == TextEncoding::Windows1252) {
                appendUtf8(out, b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : b);
                continue;
            }
            if (pending < 0) {
                pending = b;
                continue;
            }
            // The bytes 41 00 make 0x0041 in little-endian order and 0x4100 in big-endian.
            const char32_t u = from == TextEncoding::Utf16LE ? static_cast<char32_t>(pending | (b << 8))
                                                              : static_cast<char32_t>((pending << 8) | b);
            pending = -1;
            unit(out, u);
        }
    }
    // Called once after the last chunk. A waiting high surrogate and an odd byte together give a
    // single U+FFFD.
    void finish(std::vector<unsigned char>& out)
    {
        if (high != 0 || pending >= 0) appendUtf8(out, 0xFFFD);
        high = 0;
        pending = -1;
    }
};

}  // namespace

std::string windows1252Utf8(unsigned char b)
{
    std::vector<unsigned char> out;
    appendUtf8(out, b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : b);
    return std::string(out.begin(), out.end());
}

// Any `from` other than Windows1252 and Utf16LE is decoded as big-endian UTF-16, so UTF-8 text
// must not be passed. `in` is left at its end, still open and owned by the caller.
std::unique_ptr<DataStream> transcodedStream(DataStream& in, TextEncoding from)
{
    if (in.rewind() != 0) return nullptr;
    Decoder decoder{from};
    std::vector<unsigned char> out;
    // A file's copy goes to a temporary file a chunk at a time; memory's stays in memory.
    std::FILE* copy = in.hasFile() ? std::tmpfile() : nullptr;
    if (in.hasFile() && !copy) return nullptr;
    // For a memory stream this does nothing, and out gathers the whole text; for a file, out is
    // emptied after each chunk.
    auto flush = [&]() {
        if (!copy || out.empty()) return true;
        const bool ok = std::fwrite(out.data(), 1, out.size(), copy) == out.size();
        out.clear();
        return ok;
    };
    for (;;) {
        const int got = in.refill();
        if (got < 0) {
            if (copy) std::fclose(copy);
            return nullptr;
        }
        if (got == 0) break;
        decoder.bytes(out, in.cursor(), static_cast<std::size_t>(in.bufferEnd() - in.cursor()));
        in.skip(static_cast<std::size_t>(in.bufferEnd() - in.cursor()));
        if (!flush()) {
            std::fclose(copy);
            return nullptr;
        }
    }
    decoder.finish(out);
    if (!copy) return std::make_unique<DataStream>(out.data(), out.size(), in.piece());
    // The flush brings out write errors that stdio was still holding back, and the seek is
    // required between writing and reading the same FILE.
    if (!flush() || std::fflush(copy) != 0 || std::fseek(copy, 0, SEEK_SET) != 0) {
        std::fclose(copy);
        return nullptr;
    }
    // The new stream now closes the temporary file, which the system then deletes. Its start is 0,
    // as a mark skipped by setStart was never copied.
    return std::make_unique<DataStream>(copy);
}
