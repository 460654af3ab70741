#pragma once
// Data files of the statistics programs (SPSS .sav, .zsav, .por; Stata .dta;
// SAS .sas7bdat, .xpt), read through ReadStat. They carry their own
// structure, so nothing is guessed or asked: the file is read whole into
// memory first, and only a file read without fault replaces the dataset.

#include <string>

// The file's ending names one of the kinds above (case does not matter).
bool isStatFileName(const std::string& path);

// What follows the last point of the file's name, in lower case ("" for none).
std::string fileEnding(const std::string& path);

// The file's content is not what its ending says (error 170), or ReadStat
// could not read it for another reason (error 171); FILE_SPEC.FOREIGN_FAULT
// then says which file and why.
constexpr int NOT_WHAT_ENDING_SAYS = 170;
constexpr int STAT_FILE_UNREADABLE = 171;

// Reads `path` into the dataset as the text reader loads a file with a names
// row: numeric variables as numbers (system- and user-missing values as
// missing), string variables as character values (trimmed, inner blanks "_",
// cut to 12 bytes with warning 3; an empty string blank), names cut to 12
// with warning 1 and duplicates given generic names with warning 2. More
// variables or cases than the cell block holds are errors 9 and 10. Returns 0
// with the dataset replaced (WIPEMEM, then DATA_FILE_NAME = path, N_VARS,
// N_CASES, VAR_NAME, VAR_TYPE and every cell; FILE_VARS and FILE_CASES as a
// scan would leave them), or the error with the dataset and DATA_FILE_NAME
// untouched. `fitted`: over an empty dataset, the block is fitted to the file
// (fitCellBlock). Shows nothing but the warnings.
// The file's value labels go into FILE_SPEC.VALUE_LABELS (numeric variables)
// and TEXT_VALUE_LABELS (character ones); the values loaded are the stored ones.
int readStatFile(const std::string& path, bool fitted);

// The label the file last opened gives value x of variable v ("" for none).
std::string valueLabelOf(int v, double x);
// The label it gives text (a character value as loaded, trimmed) of variable v.
std::string valueLabelOf(int v, const std::string& text);
