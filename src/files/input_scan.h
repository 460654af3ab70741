#pragma once
// The first pass over an input data file: guess its structure, let the user
// confirm it, and scan every row for faults before anything is loaded.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Counts and judges the field that just ended (its text without the blanks
// skipped before it; at most 250 characters). type becomes 'N' or 'C'; in a
// names row (namesFlag 1) namesFlag becomes 0 when the field cannot be a name.
// An empty first field counts and is never a name; the empty field after the
// trailing blanks of a blank-delimited row is not counted. Blanks inside a
// field do not keep it from being a number, since the store squeezes them out.
// mayHaveBlanks false promises a field without blanks, which spares a look.
void CHECKFIELD(std::string_view field, char delimiter, int eol, int eof, int& namesFlag, char& type,
                int& fieldCount, bool mayHaveBlanks = true);

// Scans FILE_SPEC.DATA_FILE: finds the first non-blank line and guesses the
// delimiter from it, guesses from the first non-empty line whether it holds
// names, asks the user (askFileStructure) and takes the answer into DELIMITER
// and NAMES_IN_FILE, then reads every row, setting FILE_VARS, FILE_CASES and
// FILE_VAR_TYPE. Returns with ERROR_NUMBER 0 when the file may be loaded, or
// the error (1, 2, 3, 4, 6, 7, 8, 9, 10, 18) with LINE_NO and LINE_POS at the
// character where the scan stopped. Touches nothing but FILE_SPEC's reader
// fields and ERROR_NUMBER: the dataset is never changed here. Does nothing
// when no file is open.
void GETFILEINFO();

// Where the last scan saw the data rows begin, for a load shared among
// threads: the first at the start of the data rows (after the names row),
// then the first row start at least `spacing` bytes after the mark before,
// each with the line counters and the number of data rows before it. Only
// the marks of a scan that found the file sound mean anything.
struct RowMark {
    std::size_t offset = 0;  // the first byte after the line end of the row before
    int lineNo = 0, linePos = 0;
    int cases = 0;
};
const std::vector<RowMark>& scannedRowMarks();
void setRowMarkSpacing(std::size_t bytes);  // 0: the default, 1 MiB

// The fields that the last scan read as another program's missing number
// (NA, NaN, nan, #N/A, N/A, NULL and the empty quoted field "") in the
// variables it found numeric; in a character variable they are texts.
constexpr int OTHER_MISSING_SPELLINGS = 7;
// Which of other programs' spellings of a missing number the field is
// ("NA", "NaN", "nan", "#N/A", "N/A", "NULL", or an empty quoted field), or -1.
int otherMissingSpelling(std::string_view text);
struct OtherMissing {
    int fields[OTHER_MISSING_SPELLINGS] = {};
    int total = 0;
    std::string spellings;  // those found, in the order above, joined by ", "
};
OtherMissing scannedOtherMissing();
