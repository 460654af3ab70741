#pragma once
// Writing the dataset as a plain CSV file for other programs (pandas, R,
// spreadsheets), which read the program's own saved form (data_writer.h) as
// text because of its " ." for a missing number:
//   * a names row, then one row per case, fields separated by commas, every
//     row ended by LF or CR LF as asked, UTF-8 as the store holds it, no
//     byte-order mark;
//   * a number in the shortest text that reads back as the same double
//     (std::to_chars: "0.1", "1e+20", "-0"), but a whole number of more than
//     18 digits in the scientific form ("1.2345678901234568e+20"), which
//     readers that try 64-bit integers first do not take for text; a
//     missing number is an empty field;
//   * a character value as it is, a blank one an empty field; but a row of
//     a single variable is never empty, which every reader skips as a blank
//     line: a missing number is NA there, a blank value "" (pandas reads
//     both as missing; R keeps NA and skips ""); a value or
//     name is put in quotation marks when it holds a comma, a quotation
//     mark, CR or LF, or begins or ends with a blank, and a quotation mark in
//     it is doubled; when one name needs the marks, every name has them.
// Nothing is refused: every name and value has this form, unlike the
// program's own. The program reads the file back to the same data, but for
// names that do not begin with a letter (from a statistics program's file),
// whose row it takes for data unless told that it holds the names.
//
// The file goes through replaceFile (data/file_replace.h), like every save:
// a failure leaves the old file exactly as it was.

#include <cstddef>
#include <string>
#include <string_view>

enum class LineEnding { Lf, CrLf };

// Room plainNumber needs: "-2.2250738585072014e-308" and a little more.
constexpr std::size_t PLAIN_NUMBER_ROOM = 32;

// The number's field, written into out (at least PLAIN_NUMBER_ROOM
// characters, no terminating zero); returns its length, 0 for a missing
// number (MISSING_VALUE, any magnitude of MISSING_LIMIT or more, a NaN).
std::size_t plainNumber(double value, char* out);

// Appends the field of a name or character value to out, quoted as above
// (or always, when `quoted`).
void appendPlainText(std::string& out, std::string_view text, bool quoted = false);

// Writes variables 1..N_VARS and cases 1..N_CASES to `path`. Returns 0, or
// 120 when the target cannot be written (as checkSaveTarget says) or the
// file could not be made, written, flushed, closed or put in place; the
// target is then exactly as it was. Nothing of the program's state changes.
int writePlainCsv(const std::string& path, LineEnding ending);
