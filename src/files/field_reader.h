#pragma once
// Splitting rows into fields, shared by the scan and the loader so that both
// passes always see the same rows and the same fields in them.
//
// The rules: empty lines are skipped; blanks before a field are skipped; the
// delimiter outside quotes, a line end or the end of the data ends a field; a
// quotation mark (single or double) that opens a field runs to the next one of
// the same kind. When the delimiter is not the tab, a tab is read as a blank in
// both passes (with the blank delimiter it therefore separates fields).
//
// In scan mode the field keeps its quotation marks, blanks after a closing
// mark are dropped, and the first fault stops the reading with its error
// number (3, 6, 7, 18, or 1 for a read failure) at FILE_SPEC.LINE_NO and
// LINE_POS. In load mode the marks are dropped, what follows a closing mark
// belongs to the value, nothing stops the reading but a read failure, a row
// that ends inside a quote is only noted, and at most MAX_FIELD characters
// are kept.

#include <string_view>

#include "files/data_file.h"

constexpr int MAX_FIELD = 250;

enum class SplitMode { Scan, Load };

struct FieldReader {
    FieldReader(DataStream& stream, char delimiter, SplitMode mode)
        : in(stream), delimiter(delimiter), mode(mode) {}

    DataStream& in;
    char delimiter;  // ',', ' ', '\t' or code 0 (none)
    SplitMode mode;

    // The field just read.
    char text[MAX_FIELD];
    int length = 0;
    bool content = false;      // it had a character or a quotation mark (blanks skipped before it do not count)
    bool rowEnd = false;       // a line end or the end of the data ended it
    bool fileEnd = false;      // the end of the data ended it
    bool openQuote = false;    // load mode: the row ended inside a quote
    int error = 0;             // scan mode: the fault that stopped the reading; 1: read failure

    std::string_view field() const { return std::string_view(text, static_cast<std::size_t>(length)); }

    bool atLineStart = true;   // the next character begins a line
};

// Sets LINE_NO and LINE_POS to 0: the reader is at the start of the data.
void startLines(FieldReader& r);

// Reads the next field. Returns false when the data end at the start of a
// line (no further row; error 0) or when reading stopped (error set).
bool nextField(FieldReader& r);

// Whether a field takes a place in its row: every field does, except the
// empty field after trailing blanks of a blank-delimited row that already has
// a field (a row of blanks still counts as one empty field).
inline bool countsAsField(bool content, int countSoFar, bool rowEnd, char delimiter)
{
    return content || countSoFar == 0 || !(rowEnd && delimiter == ' ');
}

// Whether a byte may stand in a data file: the tab and codes 32 to 126.
inline bool isFileChar(unsigned char c)
{
    return c == '\t' || (c >= 32 && c <= 126);
}
