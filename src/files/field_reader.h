#pragma once
// Splitting rows into fields, shared by the scan and the loader so that both
// passes always see the same rows and the same fields in them.
//
// The rules: empty lines are skipped; blanks before a field are skipped; the
// delimiter outside quotes, a line end or the end of the data ends a field; a
// quotation mark (single or double) that opens a field runs to the next one of
// the same kind; inside double quotation marks a doubled one ("") stands for
// the mark itself. When the delimiter is not the tab, a tab is read as a blank in
// both passes (with the blank delimiter it therefore separates fields).
//
// In scan mode the field keeps its quotation marks, blanks after a closing
// mark are dropped, and the first fault stops the reading with its error
// number (3, 6, 7, 18, or 1 for a read failure) at FILE_SPEC.LINE_NO and
// LINE_POS. In load mode the marks are dropped, what follows a closing mark
// belongs to the value, nothing stops the reading but a read failure, a row
// that ends inside a quote is only noted, and at most MAX_FIELD characters
// are kept.

#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "state/global_state.h"
#include "data/number_format.h"
#include "data/utf8_text.h"
#include "files/data_file.h"

constexpr int MAX_FIELD = 250;

// The scan's verdict on a byte sequence that is no UTF-8 character: the file
// is then read as Windows-1252 (see GETFILEINFO), never shown as an error.
constexpr int NOT_UTF8 = -2;  // apart from OPEN_CANCELLED (files/reader_hooks.h)

enum class SplitMode { Scan, Load };

struct FieldReader {
    // Counting lines in FILE_SPEC.LINE_NO and LINE_POS, or in counters of its own.
    FieldReader(DataStream& stream, char delimiter, SplitMode mode);
    FieldReader(DataStream& stream, char delimiter, SplitMode mode, int& lineNo, int& linePos);

    DataStream& in;
    char delimiter;  // ',', ' ', '\t' or code 0 (none)
    SplitMode mode;
    int& lineNo;     // the line of the character read last, from 1
    int& linePos;    // its place in the line, from 1

    // The field just read: data[0..length), which points into text or,
    // for a field that lay whole in the stream's buffer, into that buffer
    // (valid until the next read).
    const char* data = text;
    int length = 0;
    char text[MAX_FIELD];
    bool content = false;      // it had a character or a quotation mark (blanks skipped before it do not count)
    bool rowEnd = false;       // a line end or the end of the data ended it
    bool fileEnd = false;      // the end of the data ended it
    bool openQuote = false;    // load mode: the row ended inside a quote
    bool plain = false;        // it holds no blank (read by quickField)
    int error = 0;             // scan mode: the fault that stopped the reading; 1: read failure

    std::string_view field() const { return std::string_view(data, static_cast<std::size_t>(length)); }

    bool atLineStart = true;   // the next character begins a line
    // 1 for the bytes that simply continue a field that has begun: codes 33
    // to 126 but the delimiter. (A blank inside a field is left to the
    // careful reading, so that a field read quickly holds none.)
    unsigned char ordinary[256];
    std::uint64_t delimiterBytes = 0;  // the delimiter in each of 8 bytes
};

// Sets the line counters to 0: the reader is at the start of the data.
void startLines(FieldReader& r);

// The field by every rule, a byte at a time (see nextField).
bool readField(FieldReader& r);

// The bytes among 8 at p that are not ordinary (see FieldReader::ordinary),
// as the high bit of each such byte. Of bytes below 0x80 none of the sums
// carries into the next byte.
inline std::uint64_t specialBytes(const unsigned char* p, std::uint64_t delimiterBytes)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    const std::uint64_t low = x & ~highs;
    const std::uint64_t belowBlankOrBlank = ~(low + ones * (0x80 - 33)) & highs;  // codes 0 to 32
    const std::uint64_t del = (low + ones) & highs;                               // code 127
    const std::uint64_t delimiter = ~((low ^ delimiterBytes) + ones * 0x7F) & highs;
    return (x & highs) | belowBlankOrBlank | del | delimiter;
}

// The common field, ended by the delimiter within the buffer and needing
// none of the rules of quotes, tabs, line ends or faults, read straight from
// the buffer. Returns false, having consumed only blanks before the field,
// when the field is not of this kind.
inline bool quickField(FieldReader& r)
{
    const unsigned char* p = r.in.cursor();
    const unsigned char* const e = r.in.bufferEnd();
    const unsigned char* const start = p;
    while (p < e && *p == ' ') ++p;
    const unsigned char* q = p;
    const unsigned char* const limit = e - p > MAX_FIELD ? p + MAX_FIELD : e;
    // Eight bytes at a time while they last, then one at a time.
    std::uint64_t special = 0;
    while (q + 8 <= limit && (special = specialBytes(q, r.delimiterBytes)) == 0) q += 8;
    if (special != 0) {
        q += __builtin_ctzll(special) / 8;
    } else {
        while (q < limit && r.ordinary[*q]) ++q;
    }
    const bool whole = q != p && q < e && *q == static_cast<unsigned char>(r.delimiter) && r.delimiter != '\0' &&
                       *p != '\'' && *p != '"';
    if (!whole) {
        r.linePos += static_cast<int>(p - start);
        r.in.skip(static_cast<std::size_t>(p - start));
        return false;
    }
    r.data = reinterpret_cast<const char*>(p);
    r.length = static_cast<int>(q - p);
    r.content = true;
    r.plain = true;
    r.rowEnd = r.fileEnd = r.openQuote = false;
    r.linePos += static_cast<int>(q + 1 - start);
    r.in.skip(static_cast<std::size_t>(q + 1 - start));
    return true;
}

// Marks the buffered bytes up to p read, on the same line.
inline void consumeTo(FieldReader& r, const unsigned char* p)
{
    const std::size_t n = static_cast<std::size_t>(p - r.in.cursor());
    r.linePos += static_cast<int>(n);
    r.in.skip(n);
}

// The bytes of a block of 64 that the common numeric field is judged by,
// bit i for byte i.
struct ByteClasses {
    std::uint64_t delimiter = 0, digit = 0, point = 0, sign = 0;
};

// The classes a byte at a time: the reference for classify.
inline ByteClasses classifyBytes(const unsigned char* p, unsigned char delimiter)
{
    ByteClasses c;
    for (int i = 0; i < 64; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        const unsigned char b = p[i];
        if (b == delimiter) c.delimiter |= bit;
        if (b >= '0' && b <= '9') c.digit |= bit;
        if (b == '.') c.point |= bit;
        if (b == '+' || b == '-') c.sign |= bit;
    }
    return c;
}

// The classes of the 64 bytes from p, 16 at a time where the processor can.
inline ByteClasses classify(const unsigned char* p, unsigned char delimiter)
{
#if defined(__SSE2__)
    const __m128i delimiters = _mm_set1_epi8(static_cast<char>(delimiter));
    const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
    const __m128i points = _mm_set1_epi8('.'), plus = _mm_set1_epi8('+'), minus = _mm_set1_epi8('-');
    ByteClasses c;
    for (int i = 0; i < 4; ++i) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i fromZero = _mm_sub_epi8(x, zero);
        // A digit is at most 9 above '0', counted without sign.
        const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(fromZero, nine), fromZero);
        const __m128i sign = _mm_or_si128(_mm_cmpeq_epi8(x, plus), _mm_cmpeq_epi8(x, minus));
        const int shift = 16 * i;
        c.delimiter |= static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, delimiters)) & 0xFFFF) << shift;
        c.digit |= static_cast<std::uint64_t>(_mm_movemask_epi8(digit) & 0xFFFF) << shift;
        c.point |= static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, points)) & 0xFFFF) << shift;
        c.sign |= static_cast<std::uint64_t>(_mm_movemask_epi8(sign) & 0xFFFF) << shift;
    }
    return c;
#else
    return classifyBytes(p, delimiter);
#endif
}

// Whether the field of bytes s to t - 1 of a classified block (t being its
// delimiter) is the common number: an optional sign, then digits and at most
// one point, at least one digit. A field the careful reading gives as the
// same text, and one that isNumericText takes. With value, only up to 8
// characters after the sign, and *value becomes the number isNumericText
// reads. The block must have 8 bytes after byte t to read.
inline bool plainNumber(const unsigned char* block, const ByteClasses& c, unsigned s, unsigned t, double* value)
{
    const unsigned a = s + static_cast<unsigned>((c.sign >> s) & 1);
    if (a >= t) return false;
    const std::uint64_t range = (std::uint64_t{1} << t) - (std::uint64_t{1} << a);  // t <= 63
    const std::uint64_t points = c.point & range;
    if ((range & ~(c.digit | c.point)) != 0 || (points & (points - 1)) != 0 || (c.digit & range) == 0) return false;
    if (!value) return true;
    const int n = static_cast<int>(t - a);
    if (n > 8) return false;
    std::uint64_t x;
    std::memcpy(&x, block + a, 8);
    const int point = points != 0 ? __builtin_ctzll(points) - static_cast<int>(a) : n;
    const double v = plainWordValue(x, n, point);
    *value = block[s] == '-' ? -v : v;
    return true;
}

// Offers take(block, classes, s, t) each field ahead that a delimiter ends
// within the buffer, in order (bytes s to t - 1 of the classified 64-byte
// block, t being the delimiter), for as long as take accepts them; then
// leaves the stream and LINE_POS at the first field not taken. Whole blocks
// are classified at once, so that finding where the next field starts never
// waits for the judging of this one. Only inside a row (not at a line start),
// and with a delimiter that is not code 0.
template <class Take>
inline void takeFields(FieldReader& r, Take take)
{
    const unsigned char* p = r.in.cursor();
    const unsigned char* const e = r.in.bufferEnd();
    const unsigned char delimiter = static_cast<unsigned char>(r.delimiter);
    while (e - p >= 64 + 16) {
        const ByteClasses classes = classify(p, delimiter);
        std::uint64_t ends = classes.delimiter;
        unsigned start = 0;
        while (ends != 0) {
            const unsigned end = static_cast<unsigned>(__builtin_ctzll(ends));
            if (!take(p, classes, start, end)) {
                consumeTo(r, p + start);
                return;
            }
            start = end + 1;
            ends &= ends - 1;
        }
        if (start == 0) break;  // a field longer than the block
        p += start;
    }
    consumeTo(r, p);
}

// Reads the next field. Returns false when the data end at the start of a
// line (no further row; error 0) or when reading stopped (error set).
inline bool nextField(FieldReader& r)
{
    if (!r.atLineStart && quickField(r)) return true;
    return readField(r);
}

// Whether a field takes a place in its row: every field does, except the
// empty field after trailing blanks of a blank-delimited row that already has
// a field (a row of blanks still counts as one empty field).
inline bool countsAsField(bool content, int countSoFar, bool rowEnd, char delimiter)
{
    return content || countSoFar == 0 || !(rowEnd && delimiter == ' ');
}

// Whether a byte may stand in a data file by itself: the tab and codes 32 to
// 126. (Bytes from 128 on may stand in it as parts of UTF-8 characters.)
inline bool isFileChar(unsigned char c)
{
    return c == '\t' || (c >= 32 && c <= 126);
}
