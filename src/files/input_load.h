#pragma once
// The second pass over an input data file: after a fault-free scan and
// WIPEMEM, the names and every value go into the dataset store.

#include <string>
#include <string_view>

// "Var" and the variable number in five digits: Var00003.
std::string genericName(int v);

// The loader's warnings beyond those of its own files: the file was read as
// Windows-1252 (shown first), and numeric fields held other programs'
// missing values (shown after warnings 1 and 2, before 3 or 6).
constexpr int WINDOWS_1252_WARNING = 7;
constexpr int OTHER_MISSING_WARNING = 8;
constexpr int MAX_LOAD_WARNINGS = 5;

// What the loader met, for the checks that the two passes agree.
struct LoadReport {
    int rows = 0;             // data rows read (the names row not included)
    int shortRows = 0;        // rows with fewer fields than FILE_VARS, padded with missing values
    int longRows = 0;         // rows with more fields than FILE_VARS (the rest dropped)
    int namesRead = 0;        // fields of the names row
    int warnings[5] = {};     // shown, in order
    int warningCount = 0;
};

// The names row's and the character fields' rules, for the readers of files
// that carry their names and values otherwise: leading and trailing blanks
// off, inner ones "_", cut to 12 bytes (a character beyond ASCII that does not
// fit whole left out). setVariableName gives an empty name the generic one;
// both return true when the text was cut.
bool setVariableName(std::string_view text, int v);
bool storeCharacterValue(std::string_view text, int c, int v);
// The value storeCharacterValue stores for the text, trimmed.
std::string characterValueText(std::string_view text);
// Later holders of a name an earlier variable of 1..nVars has get generic
// names (warning 2 is the caller's); true when any did.
bool replaceDuplicateNames(int nVars);

// The file no longer holds the rows its scan counted.
constexpr int FILE_CHANGED = 144;

// Loads FILE_SPEC.DATA_FILE with the structure the scan found: VAR_TYPE from
// the scan (all 1000 entries), the names (from the file, cut to 12 with warning
// 1, inner blanks as "_"; generic names without a names row and for
// duplicates, warning 2), then, when FILE_CASES > 0 or the file has a names
// row, N_VARS = FILE_VARS and N_CASES = FILE_CASES (so a names row alone is
// its variables without cases) and every cell through PUTVIRTUAL (character
// values cut to 12 with warning 3; a row ending inside a quote, warning 6). A
// file that changed since the scan (a row with another number of fields,
// rows lost or added, a numeric field that is no number) sets ERROR_NUMBER to FILE_CHANGED and shows none of warnings 3 and 6;
// every cell of the N_CASES x N_VARS block is written even so (lost cells
// missing), so the counts, types and cells agree. A read failure sets
// ERROR_NUMBER to 1 and stops. VAR_DECIMALS is not touched. Does nothing when
// no file is open or FILE_VARS is 0.
// With threads > 1 the data rows of a large file (one whose scan left row
// marks, scannedRowMarks) are shared among as many threads, each reading its
// part of the file with pread and a buffer of its own; the outcome is exactly
// the one-thread load's, to every cell, warning, count and LINE_NO / LINE_POS,
// since anything the threads cannot vouch for (a read failure, a file that no
// longer lies where the scan saw its rows) is read again on one thread,
// after the cells the threads wrote are set unset again.
void GETFILEDATA(LoadReport* report = nullptr, int threads = 1);

// How many threads the open sequence gives GETFILEDATA: by default half the
// processors, at most 8; setLoadThreads(n > 0) fixes it, 0 restores the default.
void setLoadThreads(int threads);
int loadThreads();
