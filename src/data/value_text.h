#pragma once
// Small text routines several parts share: a number as its shortest exact-
// looking text, the data editor's entry checks, quotes, upper case and
// centring. Texts are std::string whose size is the fixed length of the
// field they stand for, blank-padded on the right; every routine keeps or
// sets that size as documented. Cells of the store are shown by GETVIRTUAL
// (dataset_store.h), not here.

#include <string>
#include <string_view>

// Limits of the entry checks.
constexpr std::size_t NAME_LENGTH = 12;           // a variable name
constexpr std::size_t CHAR_VALUE_LENGTH = 12;     // a character value
constexpr std::size_t NUMERIC_ENTRY_LENGTH = 50;  // a typed number, before it is read

// The value, left-adjusted in a text of `length` characters, showing every
// significant digit of the double up to 15 and nothing more: 2.5 -> "2.5",
// 100 -> "100.0", 0 -> "0.0", 1/3 -> "0.333333333333333",
// 1e20 -> "1.00000000000000E+20", 1e-20 -> "1.0E-20".
// A magnitude of 1e35 or more (MISSING_VALUE among them) or a NaN gives
// " ." and blanks. A length below 50 gives blanks only.
// Unlike the field formats, a three-digit exponent keeps its letter
// ("1.0E-300"), so the text always reads back by the numeric-text rule.
std::string FLOATTOCHAR(double value, int length = 50);

// Room floatText needs: the longest text is "-1.23456789012345E-300".
constexpr std::size_t FLOAT_TEXT_ROOM = 32;
// FLOATTOCHAR's text without its trailing blanks, written into out (at least
// FLOAT_TEXT_ROOM characters, no terminating zero); returns its length. The
// same text for every double, built without strings, for the data-file
// writer that writes millions of them.
std::size_t floatText(double value, char* out);

// What a saved data file can hold for the reader to read back unchanged: a
// character value is quoted with the mark it does not hold, so it may not
// hold both; the names row is split at commas, so a name holds none.
bool savableCharacterValue(std::string_view value);
bool savableName(std::string_view name);

// Prepares and checks a variable name typed in the editor. name keeps its
// size: it is left-adjusted and blanked beyond 12 characters (a longer name
// sets WARNING_NUMBER = 103). ERROR_NUMBER is 0 when the name is acceptable,
// else the first fault found: 106 (not starting with a letter A-Z/a-z, or
// an embedded blank), 109 (a character outside codes 32..126), 161 (a
// comma), 105 (the
// generic form "Var" + five digits), 107 (equal to the name of another
// variable 1..N_VARS than `focusVar`, whose name it replaces).
void CHECKNAME(std::string& name, int focusVar);

// Prepares and checks a value typed for variable `focusVar` (the editor's
// focus variable; its VAR_TYPE decides). value keeps its size.
// Numeric: left-adjusted, blanked beyond 50 characters (WARNING_NUMBER 103
// when that cut anything); then 109 for a character outside 32..126, 108 for
// an embedded blank, 116 when it is not a number by the numeric-text rule.
// Empty and a lone "." pass: both store as a missing value.
// Character: STRIPQUOTES first (its 110 ends the check), blanked beyond 12
// (warning 103), then 109 and 108 as above, and 160 for a value holding
// both quotation marks.
// Sets ERROR_NUMBER (0: acceptable) and WARNING_NUMBER; the dataset is not
// touched.
void CHECKDATA(std::string& value, int focusVar);

// Removes the quotation marks (single or double) around a typed value and
// left-adjusts it; text keeps its size, a text under 2 characters is left
// alone. A missing closing mark is no fault. Returns 0, or 110 when anything
// but blanks follows the closing mark; the text is then left as it stands
// at that point (marks blanked, not left-adjusted).
int STRIPQUOTES(std::string& text);

// Letters a-z become A-Z; nothing else changes.
void ALLCAPS(std::string& text);

// `in`, left-adjusted, centred in `outLength` characters; the extra blank of
// an odd difference goes to the left ("abc" in 10: 4 blanks, abc, 3 blanks).
// An input longer than the field is cut.
std::string CENTERTEXT(std::string_view in, int outLength);
