#pragma once
// Writing the dataset as an SPSS (.sav) or Stata (.dta) data file through
// ReadStat's writer, so that those programs take the data without a text
// file between: numeric variables as doubles holding exactly the stored
// numbers, a missing number as the system-missing value, character
// variables as strings (UTF-8) as wide as their longest value, names as
// they stand. The numeric value labels a statistics program's file brought
// in (FILE_SPEC.VALUE_LABELS) go back with their variables, and into an SPSS
// file the labels of texts (TEXT_VALUE_LABELS; Stata labels no texts), the
// string as wide as its longest labelled text too.
//
// The file goes through replaceFile (data/file_replace.h) as every other
// save does: a new file in the same folder renamed over the target once it
// is whole, so a failure leaves the old file as it was.

#include <string>

// ReadStat refuses the data as the program of the ending would: mostly a
// name that SPSS or Stata does not allow (ReadStat's judgement, and SPSS's
// reserved words in any case and names that differ only in case). Nothing
// is written; FILE_SPEC.FOREIGN_FAULT says which variable and why.
constexpr int STAT_FILE_REFUSED = 172;
// An ending of a statistics program's file that is read but not written.
constexpr int ENDING_NOT_WRITTEN = 173;

// The ending (any case) is .sav or .dta.
bool isWritableStatFileName(const std::string& path);

// 173 when the ending of `path` (any case) is .zsav, .por, .sas7bdat or .xpt,
// which Torvik reads but does not write; else 0.
int checkSaveEnding(const std::string& path);

// Writes variables 1..N_VARS and cases 1..N_CASES into `path` as its ending
// says (.sav or .dta). Returns 0; 120 when the file could not be made,
// written, flushed or put in place; 172 for what the program of that ending
// refuses; 173 for a name of any other ending. On any failure the target is exactly as it was and no
// other file is left behind; nothing of the program's state changes but
// FOREIGN_FAULT.
int WRITESTATFILE(const std::string& path);

// The writer the ending of `path` asks for: WRITESTATFILE for .sav and .dta,
// 173 for the endings checkSaveEnding refuses, the text writer
// (WRITEDATAFILE, files/data_writer.h) for every other name.
int writeDataFileAs(const std::string& path);
