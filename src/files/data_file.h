#pragma once
// The input data file as a byte stream: opened by handle (FILE_SPEC.DATA_FILE),
// read one byte at a time with GETNEXTCHAR from a block buffer, put back to its
// start for each pass. A stream can also be laid over bytes in memory (the
// fuzz target and the tests), optionally handed out in small pieces and made to
// fail at a given byte, so that every buffer edge and read failure is reached.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class DataStream {
public:
    // A file opened for reading; ok() is false when it could not be opened.
    explicit DataStream(const std::string& path);
    // A copy of `size` bytes. `piece` (> 0) limits how many bytes one refill
    // hands out; with `failAt` (>= 0) every read fails once that many bytes
    // have been handed out since opening, over all passes.
    DataStream(const void* bytes, std::size_t size, std::size_t piece = 0, long failAt = -1);
    ~DataStream();
    DataStream(const DataStream&) = delete;
    DataStream& operator=(const DataStream&) = delete;

    bool ok() const { return file_ != nullptr || memory_; }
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

private:
    std::FILE* file_ = nullptr;
    bool memory_ = false;
    std::vector<unsigned char> bytes_;  // the memory stream's data
    std::size_t memPos_ = 0;
    std::size_t delivered_ = 0;
    std::size_t piece_ = 0;
    long failAt_ = -1;
    std::vector<unsigned char> buffer_;
    const unsigned char* next_ = nullptr;
    const unsigned char* end_ = nullptr;
};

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
