#pragma once
// The dataset store: the one table of cells, reached only through these
// routines. Cells live in GLOBAL_VAR.DATA (app/global_state.h). Case and
// variable numbers count from 1.

#include <cstddef>
#include <string>
#include <string_view>

#include "data/fixed_text.h"

constexpr double MISSING_VALUE = -1.0e36;
constexpr char MISSING_CHAR = '.';
// Any magnitude at or above this is stored as MISSING_VALUE; the estimators
// also use +-1e35 as plus and minus infinity.
constexpr double MISSING_LIMIT = 1.0e35;

// How the cell block is obtained: returns zero-filled storage of the given
// size or nullptr. The default is std::calloc (large blocks come from the
// operating system's zero pages, so the block costs nothing until touched).
// Tests replace it to refuse sizes and exercise the fallback.
using CellAllocator = void* (*)(std::size_t bytes);
void setCellAllocator(CellAllocator allocator);  // nullptr restores the default

// Obtains CELL_STORE at the largest size that succeeds (10000 x 1000 down to
// 1000 x 910, then 60 x 20) and sets MAX_CASES and MAX_VARS. handle is the
// block, or nullptr when even 60 x 20 was refused. N_VARS, N_CASES and the
// per-variable tables are not touched.
void ALLOCMEM(unsigned char*& handle);
// Releases CELL_STORE (if any) and sets it to nullptr.
void RELEASEMEM();
// Clears the dataset when N_VARS > 0; does nothing at all otherwise.
// Sets ERROR_NUMBER to 0; a fresh block that cannot be obtained is error 1.
void WIPEMEM();

// Stores text into cell (c, v). Does nothing when text is longer than 250
// characters or (c, v) is outside 1..N_CASES, 1..N_VARS.
void PUTVIRTUAL(std::string_view text, int c, int v);
// The display text of cell (c, v) in `length` characters (at least 12): the
// value in the first 12, blanks after. Out of range: a code-0 first character.
std::string GETVIRTUAL(int c, int v, int length = 12);
// The number in cell (c, v), or MISSING_VALUE when out of range or character.
double REALVM(int c, int v);
// The 12 bytes of a character cell, unchanged; blanks when out of range or numeric.
Name12 CHARVM(int c, int v);
// Copies cell (fc, fv) to (tc, tv); bounds are the capacities, not the counts.
void COPYVIRTUAL(int fc, int fv, int tc, int tv);

// The numeric-text rule, shared by the store, the file reader, the entry
// checks and the case selection. text must hold no blanks (callers squeeze or
// trim first). A lone MISSING_CHAR is not a number here: callers that treat
// it as missing test for it before calling. On success stores the number
// into *value when value is not null.
bool isNumericText(std::string_view text, double* value = nullptr);
