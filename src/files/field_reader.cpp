#include "files/field_reader.h"

#include <cstring>

#include "state/global_state.h"

FieldReader::FieldReader(DataStream& stream, char delimiter, SplitMode mode)
    : FieldReader(stream, delimiter, mode, FILE_SPEC.LINE_NO, FILE_SPEC.LINE_POS)
{
}

FieldReader::FieldReader(DataStream& stream, char delimiter, SplitMode mode, int& lineNo, int& linePos)
    : in(stream), delimiter(delimiter), mode(mode), lineNo(lineNo), linePos(linePos)
{
    // A quotation mark counts as ordinary, since it opens a quote only as a field's first
    // character; in ab"c it is plain text.
    for (int b = 0; b < 256; ++b) {
        bool plain = b >= 33 && b <= 126 && b != static_cast<unsigned char>(delimiter);
        ordinary[b] = plain ? 1 : 0;
    }
    delimiterBytes = 0x0101010101010101ull * static_cast<unsigned char>(delimiter);
}

void startLines(FieldReader& r)
{
    r.lineNo = 0;
    r.linePos = 0;
    r.atLineStart = true;
    r.error = 0;
}

bool readField(FieldReader& r)
{
    r.data = r.text;

    const bool scan = r.mode == SplitMode::Scan;
    const char delim = r.delimiter;
    // Counted locally: the field buffer is char, which the compiler must
    // assume may alias the globals on every store.
    int lineNo = r.lineNo;
    int linePos = r.linePos;
    int length = 0;
    bool content = false;
    bool inQuote = false;
    bool afterClose = false;
    bool justClosed = false;   // the character before was the closing mark
    char quoteMark = 0;

    r.length = 0;
    r.content = false;
    r.plain = false;
    r.rowEnd = r.fileEnd = r.openQuote = false;

    auto stop = [&](int error) {
        r.error = error;
        r.length = length;
        r.lineNo = lineNo;
        r.linePos = linePos;
        return false;
    };
    auto append = [&](char c) {
        if (length < MAX_FIELD) {
            r.text[length++] = c;
            return true;
        }
        return !scan;  // the loader drops the rest; the scan calls it error 6
    };

    for (;;) {
        if (content && !inQuote && !afterClose) {
            // The bulk of a field: a run of ordinary bytes at once.
            const unsigned char* p = r.in.cursor();
            const unsigned char* e = r.in.bufferEnd();
            const std::size_t room = static_cast<std::size_t>(MAX_FIELD - length);
            if (static_cast<std::size_t>(e - p) > room) e = p + room;
            const unsigned char* q = p;
            while (q < e && r.ordinary[*q]) ++q;
            if (q != p) {
                const std::size_t n = static_cast<std::size_t>(q - p);
                std::memcpy(r.text + length, p, n);
                length += static_cast<int>(n);
                linePos += static_cast<int>(n);
                r.in.skip(n);
            }
        }
        char c;
        int eol, eof, status;
        GETNEXTCHAR(r.in, c, eol, eof, status);
        if (status != 0) return stop(1);
        if (r.atLineStart) {
            if (eof && !eol) return stop(0);  // no further row
            ++lineNo;
            if (eol) {                        // an empty line is never a row
                linePos = 0;
                if (eof) return stop(0);
                continue;
            }
            r.atLineStart = false;
            linePos = 0;
        }
        // A column is a character: the bytes that continue a UTF-8 one take no
        // place. (The scan reads them with their lead; one it meets here stands
        // alone and is a column of its own, the one its error names.)
        if (scan || (static_cast<unsigned char>(c) & 0xC0) != 0x80) ++linePos;

        if (eol || eof) {
            if (inQuote) {
                if (scan) return stop(7);
                r.openQuote = true;
            }
            r.rowEnd = true;
            r.fileEnd = eof != 0;
            r.atLineStart = true;
            break;
        }

        unsigned char u = static_cast<unsigned char>(c);
        // The rest of a UTF-8 character whose lead byte is c (scan mode; the
        // loader meets its bytes one by one, on a file the scan found sound).
        char more[3];
        int extra = 0;
        if (scan && !isFileChar(u)) {
            if (u < 0x80) return stop(3);
            const int n = utf8Length(u);
            if (n == 0) return stop(NOT_UTF8);
            for (extra = 0; extra < n - 1; ++extra) {
                char m;
                GETNEXTCHAR(r.in, m, eol, eof, status);
                if (status != 0) return stop(1);
                const unsigned char b = static_cast<unsigned char>(m);
                if (eol || eof || (extra == 0 ? !utf8Second(u, b) : (b & 0xC0) != 0x80)) return stop(NOT_UTF8);
                more[extra] = m;
            }
            // U+0080 to U+009F are control characters, as codes below 32 are.
            if (u == 0xC2 && static_cast<unsigned char>(more[0]) < 0xA0) return stop(3);
        }
        auto appendMore = [&]() {
            for (int k = 0; k < extra; ++k)
                if (!append(more[k])) return false;
            return true;
        };
        if (c == '\t' && delim != '\t') c = ' ';
        const bool isDelim = delim != 0 && c == delim;

        if (inQuote) {
            if (c == quoteMark) {
                inQuote = false;
                afterClose = true;
                justClosed = true;
                if (scan && !append(c)) return stop(6);
            } else if (!append(c) || !appendMore()) {
                return stop(6);
            }
            continue;
        }
        if (afterClose) {
            // A doubled quotation mark right after the closing one stands for
            // the mark itself, as spreadsheets and R write a text holding one.
            // Such a field was an error (18) before, so nothing that read
            // then reads otherwise now.
            if (justClosed && c == '"' && quoteMark == '"') {
                justClosed = false;
                afterClose = false;
                inQuote = true;
                if (!append(c)) return stop(6);
                continue;
            }
            justClosed = false;
            if (isDelim) break;
            if (!scan) {
                append(c);
            } else if (c != ' ') {
                return stop(18);
            }
            continue;
        }
        if (!content && c == ' ') continue;  // blanks before a field
        if (isDelim) break;
        if (!content && (c == '\'' || c == '"')) {
            content = true;
            inQuote = true;
            quoteMark = c;
            if (scan) append(c);
            continue;
        }
        content = true;
        if (!append(c) || !appendMore()) return stop(6);
    }

    r.length = length;
    r.content = content;
    r.lineNo = lineNo;
    r.linePos = linePos;
    return true;
}
