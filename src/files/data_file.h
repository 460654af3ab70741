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
    ~DataStream();
    DataStream(const DataStream&) = delete;
    DataStream& operator=(const DataStream&) = delete;

    bool ok() const { return file_ != nullptr || memory_ || descriptor_ >= 0; }
    // Whether ranges of it can be read apart (it reads a file of its own).
    bool hasFile() const { return file_ != nullptr; }
    // Back to the first byte. Returns 0, or 1 when positioning failed.
    int rewind();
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
