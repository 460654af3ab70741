#pragma once
// Writing the dataset as a data file that the reader reads back unchanged:
// a names row, then one row per case, fields separated by commas, lines
// ended by CR LF. Numbers are FLOATTOCHAR's text without trailing blanks, a
// missing number " .", character values in quotation marks (a blank value
// as a quoted blank).
//
// A save never damages the file it replaces: the rows go through
// replaceFile (data/file_replace.h), a new file renamed over the target once
// it is whole. A symbolic link at the target is followed, so the link stays
// and the file it points to gets the data.

#include <string>
#include <string_view>
#include <utility>

#include "state/fixed_text.h"
// saveTarget, and setSaveFault for the tests, are the shared writer's.
#include "data/file_replace.h"

// 0 when a save of `path` can be made, else 120: the target is a folder, a
// device or pipe that may not be written, it is read-only (no write permission for the user, or no
// write bit at all, which even the superuser respects here), or its folder
// does not let a file be made in it.
int checkSaveTarget(const std::string& path);

// The value a character cell holds, as every writer of data files takes it:
// its characters up to the first blank after at least one (12 characters,
// in up to 48 bytes); empty for a blank or unset cell. A view into `cell`.
std::string_view characterCellText(const Name12& cell);

// Writes variables 1..N_VARS and cases 1..N_CASES to `path` (see above).
// Returns 0, or 120 when the file could not be made, written, flushed, closed
// or put in place, or 162 (a character value holding both quotation marks)
// or 163 (a name holding a comma) for a cell the reader could not read back
// as it is, which refusedCell() names; the target is then exactly as it was
// and no other file is left behind. Nothing of the program's state changes
// either way.
int WRITEDATAFILE(const std::string& path);

// The case (0 for the names row) and variable of the cell that made the last
// WRITEDATAFILE return 162 or 163: the row and column of the error's text.
std::pair<int, int> refusedCell();
