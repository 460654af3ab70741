#pragma once
// The history file Torvik.hst: what one run of the program hands to the next.
//
// The file is one record and nothing else, with no length marker before or
// after it: the editor's window geometry (EDITOR_X, EDITOR_Y, EDITOR_WIDTH,
// EDITOR_HEIGHT as 4-byte little-endian two's-complement integers), then
// DATA_FOLDER, OUTPUT_FOLDER and RECENT_FILES 1..10, each 129 bytes, blank-
// padded, one byte per character. 16 + 12 x 129 = 1564 bytes in all.

#include <cstddef>
#include <string>
#include <vector>

#include "state/global_state.h"

constexpr std::size_t HISTORY_RECORD_BYTES = 16 + 12 * 129;

// The record of the current values, byte for byte as the file holds it.
std::vector<unsigned char> historyRecord();
// Takes the record's fields into the global records. `size` must be at least
// HISTORY_RECORD_BYTES; returns false (and changes nothing) otherwise. A text
// field that holds a control character or is not valid UTF-8 is taken as
// blank; the other fields are taken as they stand.
bool takeHistoryRecord(const unsigned char* bytes, std::size_t size);

// Opens the existing file, reads its record, closes it. Returns 0, or 1 when
// the file cannot be opened, holds less than a whole record, or cannot be
// read or closed; after a failure the global records are unchanged.
int READHISTORY(const std::string& path = HISTORY_FILE);
// Opens the existing file, writes the record of the current values over its
// start and closes it. Returns 0, or 1 when the file does not exist or cannot
// be opened, written or closed. A new file is never created. The record
// replaces the file whole (a new file renamed over it) where the folder takes
// a new file; where it does not (a shared run folder that only the file
// itself may be written in), the record is written over the old one in place.
int WRITEHISTORY(const std::string& path = HISTORY_FILE);

// The defaults of a history file that a new run folder or a new user gets:
// the data folder and the output folder given, the sample files (most recent
// first) as the recent list, the editor's geometry untouched (zero for a
// fresh start, so that the editor picks its own place). A folder longer than
// a field holds is left blank and the result is false; a sample file that
// does not fit is left out.
bool setDefaultHistory(const std::string& dataFolder, const std::string& outputFolder,
                       const std::vector<std::string>& sampleFiles);
// Writes the record of the current values into a new file at `path` (an
// existing one is replaced). Returns 0, or 1 when it cannot be written.
int CREATEHISTORY(const std::string& path);
