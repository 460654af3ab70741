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

constexpr std::size_t HISTORY_RECORD_BYTES = 16 + 12 * 129;
constexpr const char* HISTORY_FILE = "Torvik.hst";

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
// be opened, written or closed. A new file is never created.
int WRITEHISTORY(const std::string& path = HISTORY_FILE);
