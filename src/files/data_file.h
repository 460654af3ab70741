#pragma once
// The input data file as a byte stream: opened by handle (FILE_SPEC.DATA_FILE),
// read one byte at a time with GETNEXTCHAR from a block buffer, put back to its
// start for each pass. A stream can also be laid over bytes in memory (the
// fuzz target and the tests), optionally handed out in small pieces and made to
// fail at a given byte, so that every buffer edge and read failure is reached.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Storage that starts on a page boundary: a read into a buffer that sits a
// few bytes off one can cost the kernel a slower copy.
template <class T>
struct PageAligned {
    using value_type = T;
    static constexpr std::size_t PAGE = 4096;
    PageAligned() = default;
    template <class U>
    PageAligned(const PageAligned<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(PAGE))); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, std::align_val_t(PAGE)); }
    template <class U>
    bool operator==(const PageAligned<U>&) const { return true; }
    template <class U>
    bool operator!=(const PageAligned<U>&) const { return false; }
};

class DataStream {
public:
    // A file opened for reading; ok() is false when it could not be opened.
    explicit DataStream(const std::string& path);
    // A copy of `size` bytes. `piece` (> 0) limits how many bytes one refill
    // hands out; with `failAt` (>= 0) every read fails once that many bytes
    // have been handed out since opening, over all passes.
    DataStream(const void* bytes, std::size_t size, std::size_t piece = 0, long failAt = -1);
    // The bytes from begin up to end (or to the end of the file) of another
    // stream's open file, read with pread into a buffer of its own, so that
    // several threads may each read a part of one file. ok() is false when
    // the other stream has no file.
    DataStream(const DataStream& file, std::size_t begin, std::size_t end);
    // A file opened elsewhere (a temporary one), which the stream closes.
    explicit DataStream(std::FILE* owned);
    ~DataStream();
    DataStream(const DataStream&) = delete;
    DataStream& operator=(const DataStream&) = delete;

    bool ok() const { return file_ != nullptr || memory_ || descriptor_ >= 0; }
    // Whether ranges of it can be read apart (it reads a file of its own).
    bool hasFile() const { return file_ != nullptr; }
    // Back to the first byte (the first after a byte-order mark, see
    // setStart). Returns 0, or 1 when positioning failed.
    int rewind();
    // Makes the first `n` bytes (a byte-order mark) no part of the text:
    // rewind goes to byte n. Positions still count from the file's start.
    void setStart(std::size_t n) { start_ = n; }
    std::size_t start() const { return start_; }
    // Whether it lies over bytes in memory, and the size of its pieces.
    bool inMemory() const { return memory_; }
    std::size_t piece() const { return piece_; }
    // Closes the file. Returns 0, or 1 when closing failed.
    int close();

    // The fast path of GETNEXTCHAR: the buffer still holds a byte.
    bool hasBuffered() const { return next_ != end_; }
    unsigned char take() { return *next_++; }
    unsigned char peek() const { return *next_; }
    // Fills the buffer. Returns 1 when bytes came, 0 at the end of the data,
    // -1 after a read failure.
    int refill();
    // The buffered bytes not read yet, for loops that take a run of ordinary
    // bytes at once; skip(n) marks n of them read.
    const unsigned char* cursor() const { return next_; }
    const unsigned char* bufferEnd() const { return end_; }
    void skip(std::size_t n) { next_ += n; }
    // Where the next byte lies in the file (or the bytes), from its start.
    std::size_t position() const { return offset_ - static_cast<std::size_t>(end_ - next_); }
    // Reads the bytes at `at` into out, at most n, without moving the stream;
    // returns how many came, or -1 after a read failure.
    long readAt(std::size_t at, unsigned char* out, std::size_t n) const;

private:
    std::FILE* file_ = nullptr;
    std::size_t start_ = 0;              // setStart
    int descriptor_ = -1;                // a range over another stream's file
    std::size_t rangeEnd_ = 0;
    std::size_t offset_ = 0;             // where the buffered bytes end in the file
    bool memory_ = false;
    std::vector<unsigned char> bytes_;  // the memory stream's data
    std::size_t memPos_ = 0;
    std::size_t delivered_ = 0;
    std::size_t piece_ = 0;
    long failAt_ = -1;
    std::vector<unsigned char, PageAligned<unsigned char>> buffer_;
    const unsigned char* next_ = nullptr;
    const unsigned char* end_ = nullptr;
};

// For tests: every read of a file that would take the byte at `offset` fails
// from now on (-1: none does).
void setFileReadFailure(long offset);

// Opens `path` for reading and returns its handle (> 0), or 0 on failure.
int OPENINFILE(const std::string& path);
// Lays a stream over a copy of the bytes and returns its handle (see DataStream).
int OPENINBYTES(const void* bytes, std::size_t size, std::size_t piece = 0, long failAt = -1);
// Closes the stream; returns 0, or 1 when the handle is not open or closing failed.
int CLOSEINFILE(int handle);
// The stream of an open handle, or nullptr.
DataStream* INSTREAM(int handle);
// Puts `stream` in the place of the handle's stream, which is closed.
// Returns false (and keeps the old stream) when the handle is not open.
bool REPLACEINSTREAM(int handle, std::unique_ptr<DataStream> stream);

// How the bytes of a data file encode its text. The reader works on UTF-8
// (plain ASCII being the common case of it): a UTF-8 mark is skipped, and
// the others are read through a UTF-8 copy of the text (transcodedStream).
enum class TextEncoding { Utf8, Utf8Mark, Utf16LE, Utf16BE, Windows1252 };

// The encoding that the first bytes announce with a byte-order mark
// (Utf8 when there is none), and the length of the mark.
TextEncoding markedEncoding(const unsigned char* bytes, std::size_t n, std::size_t& markLength);

// A UTF-8 copy of the text of `in` (from its start, see setStart), read as
// `from` (UTF-16 LE or BE, or Windows-1252): in a temporary file when `in`
// reads a file, so that the load may still share it among threads, else in
// memory in the same pieces. A UTF-16 unit that is no character (a lone
// surrogate, an odd last byte) becomes U+FFFD; the five bytes that
// Windows-1252 leaves undefined become the control characters of their codes,
// which the scan then refuses as it refuses any control character. nullptr
// after a read or write failure.
std::unique_ptr<DataStream> transcodedStream(DataStream& in, TextEncoding from);
// One byte read as Windows-1252, in UTF-8 (the undefined five as their control characters).
std::string windows1252Utf8(unsigned char b);

// Reads one byte. Clears ch (to code 0), eol, eof and status first. A read
// failure sets status to 1. At the end of the data eof is 1 and ch stays 0.
// CR sets eol; a following LF belongs to the same line end; a CR that is the
// last byte sets eof as well (ch stays CR); any other following byte is left
// for the next call. LF alone sets eol. Any other byte is returned in ch.
inline void GETNEXTCHAR(DataStream& file, char& ch, int& eol, int& eof, int& status)
{
    ch = 0;
    eol = 0;
    eof = 0;
    status = 0;
    if (!file.hasBuffered()) {
        int got = file.refill();
        if (got <= 0) {
            if (got < 0) status = 1; else eof = 1;
            return;
        }
    }
    unsigned char b = file.take();
    if (b == '\n') {
        ch = '\n';
        eol = 1;
    } else if (b == '\r') {
        ch = '\r';
        eol = 1;
        if (!file.hasBuffered()) {
            int got = file.refill();
            if (got < 0) { status = 1; return; }
            if (got == 0) { eof = 1; return; }
        }
        if (file.peek() == '\n') file.take();
    } else {
        ch = static_cast<char>(b);
    }
}
