#pragma once
// The dataset store: the one table of cells, reached only through these
// routines. Cells live in GLOBAL_VAR.DATA (state/global_state.h). Case and
// variable numbers count from 1.
//
// Cell (c, v) is cell (c - 1) x MAX_VARS + (v - 1) of CELL_STORE, 12 bytes:
// a double in the first 8 bytes for a variable of VAR_TYPE 'N', a packed text
// (packText below) otherwise. What a cell means is decided by its
// variable's type when it is read; the store keeps no type per cell.
// Out-of-range arguments are never an error: writes do nothing, reads give
// the documented "nothing here" value. While no block is held (CELL_STORE
// null) every cell counts as out of range.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/fixed_text.h"
#include "data/number_format.h"  // isNumericText, the numeric-text rule the store reads by

constexpr double MISSING_VALUE = -1.0e36;
constexpr char MISSING_CHAR = '.';
// Any magnitude at or above this is stored as MISSING_VALUE; the estimators
// also use +-1e35 as plus and minus infinity.
constexpr double MISSING_LIMIT = 1.0e35;
// Longest text PUTVIRTUAL accepts.
constexpr std::size_t PUT_TEXT_LIMIT = 250;

// How the cell block is obtained: returns zero-filled storage of the given
// size or nullptr. The default is std::calloc (large blocks come from the
// operating system's zero pages, so the block costs nothing until touched).
// Tests replace it to refuse sizes and exercise the fallback. Whatever it
// returns is released with std::free (RELEASEMEM, resetGlobalState).
using CellAllocator = void* (*)(std::size_t bytes);
void setCellAllocator(CellAllocator allocator);  // nullptr restores the default

// Obtains CELL_STORE at the largest size that succeeds and sets MAX_CASES and
// MAX_VARS: 10000 x 1000, 9000 x 990, ... 1000 x 910 (ten tries), then
// 60 x 20. handle and CELL_STORE are the block, or nullptr when even 60 x 20
// was refused (MAX_CASES and MAX_VARS are then 60 and 20 all the same).
// A block still held is released first, so that its memory counts for the
// new one. N_VARS, N_CASES and the per-variable tables are not touched.
void ALLOCMEM(unsigned char*& handle);
// Releases CELL_STORE (if any) and sets it to nullptr.
void RELEASEMEM();
// For a program that never grows its dataset (the batch tool): while the
// dataset is empty, replaces the block by one of just cases x vars cells
// (each at least 1, and at most the held block's MAX_CASES and MAX_VARS), so
// that the cells of a case lie together instead of one page apart. Returns
// false, the held block kept, when the dataset is not empty or the new block
// cannot be had.
bool fitCellBlock(int cases, int vars);
// Sets ERROR_NUMBER to 0. Then, when N_VARS > 0, clears the dataset: a fresh
// zero-filled block (ALLOCMEM), N_VARS = N_CASES = 0, all 1000 VAR_NAME
// blank; VAR_TYPE and VAR_DECIMALS stay. With N_VARS 0 nothing else changes.
// When no fresh block can be obtained the dataset is still emptied, and
// ERROR_NUMBER = 1 is shown through showError (state/error_hook.h); the
// program's handler, SHOERR, ends the program on it.
void WIPEMEM();

// Stores text into cell (c, v). Does nothing when text is longer than 250
// characters or (c, v) is outside 1..N_CASES, 1..N_VARS (or the capacity).
// A text equal to UNSET_CELL (blank-padded comparison) makes the cell unset
// again. Otherwise only the characters with codes 33..126 and the bytes of
// UTF-8 characters are kept, in order; a character variable gets the first
// 12 characters of them (packText); a
// numeric one gets the number they read as, or MISSING_VALUE when they are
// empty, ".", not a number, or 1e35 or more in magnitude.
void PUTVIRTUAL(std::string_view text, int c, int v);

// Whether PUTVIRTUAL stores text in a numeric cell as what it says: a number
// (however large), or missing for an empty text or "."; false for a text
// that is no number, which it would store as missing all the same.
bool readsAsNumber(std::string_view text);
// What PUTVIRTUAL does, for each k from 0 to n - 1, with a text for cell
// (c, v + k) that is not UNSET_CELL and reads as the number xs[k] (below
// MISSING_LIMIT in magnitude): in a numeric variable's cell the number; a
// character variable's cell is left alone. For the reader, which has read
// the numbers of a row already.
void PUTNUMBERS(const double* xs, int n, int c, int v);
// The display text of cell (c, v) in `length` characters (a length below 12
// counts as 12): the value in the first 12, blanks after; beyond ASCII the
// text has more bytes than characters. Character cells
// show their text (an unset or blank cell shows blanks); numeric cells are
// right-adjusted by VAR_DECIMALS (0..9 decimals, 10 scientific; outside
// 0..10 the nearer end counts), switching to scientific when the fixed form
// overflows or |x| < 1e-9, and show "." under the decimal point for
// MISSING_VALUE or a value no form can show.
// Out of range: blanks with a code-0 first character.
std::string GETVIRTUAL(int c, int v, int length = 12);
// Where cell (c, v) of the block lies: case c's cells follow each other, a
// case takes caseBytes() (MAX_VARS cells), and the block holds MAX_CASES
// cases. The one place a cell's address is worked out; c and v must be
// within the block's capacity (1..MAX_CASES, 1..MAX_VARS).
unsigned char* cellAddress(int c, int v);
std::size_t caseBytes();

// Whether variable v (1..MAX_VARS) holds character values; false for any
// other number.
bool isCharacterVariable(int v);
// The number in cell (c, v), or MISSING_VALUE when out of range or character.
// An unset cell gives 0.0.
double REALVM(int c, int v);
// The text of a character cell, unpacked (an unset one gives 12 zero
// bytes); blanks when out of range or numeric.
Name12 CHARVM(int c, int v);
// Copies cell (fc, fv) to (tc, tv): 8 bytes when fv is numeric, else 12
// (a long text's mark: the copy shares its text in the table).
// The bounds are the capacities (1..MAX_CASES, 1..MAX_VARS), not the counts,
// so cells can be shifted just beyond the data; out of bounds does nothing.
void COPYVIRTUAL(int fc, int fv, int tc, int tv);

// A character value or name holds 12 characters, up to 48 bytes of UTF-8,
// yet a cell keeps its 12 bytes: a text of at most 12 bytes (every ASCII
// one) is the cell itself, blank-padded as always; a longer one is kept once
// in the store's table of long texts and the cell holds LONG_TEXT_MARK, the
// text's number in the table (4 bytes, little-endian) and seven zeros. 0xFF
// never begins a UTF-8 character; a short text that begins with it all the
// same goes to the table too, so that a mark is never a text. The table
// keeps each long text stored since the program started, once, so that the
// 12 bytes of a cell mean the same wherever they are kept meanwhile (the
// journal, the clipboard, the reader's kept copy, the recovery copy) and a
// copy or move of a cell copies its 12 bytes. Safe from several threads.
constexpr unsigned char LONG_TEXT_MARK = 0xFF;
// The 12 bytes of `text`, cut at 12 characters (Name12), into cell.
void packText(std::string_view text, unsigned char* cell);
// The text of 12 packed bytes: the bytes themselves, or the table's text for
// a mark (a mark with no such number in the table is taken as its bytes).
// The view stays good while the program runs.
std::string_view unpackText(const unsigned char* cell);
// The number a mark's 12 bytes hold (whatever its first byte).
std::uint32_t longTextMarkNumber(const unsigned char* cell);
// The 12 bytes of the mark of text `number`, into cell.
void putLongTextMark(unsigned char* cell, std::uint32_t number);
// Whether a text (its trailing blanks off, at most 12 characters) is kept
// in the table rather than in its cell: more than 12 bytes, or beginning
// with LONG_TEXT_MARK.
bool needsLongTextMark(std::string_view text);
// Whether 12 bytes hold a mark of the table.
bool isLongTextMark(const unsigned char* cell);
// How many long texts the table holds (0 while every text fitted its cell).
std::size_t longTextCount();
// Appends the table's texts from number `first` on to out, in their order.
void copyLongTexts(std::size_t first, std::vector<std::string>& out);

// UNSET_CELL as a text, for PUTVIRTUAL to return a cell to its unset state.
std::string_view unsetCellText();
