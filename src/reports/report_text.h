#pragma once
// The pieces every text report is made of, shared by the four reports: the
// line form a report window holds, a surrogate value as 12 characters, the
// header lines that open each block, the closing rule, and the reasons given
// when a fit is not available. No windows here: a block is built as text and
// appended to its window in one piece (report_window.h).
//
// A report line is at most 80 visible characters in a fixed-pitch font,
// stored without trailing blanks and ended by CR LF; an empty line is CR LF
// alone.

#include <string>
#include <string_view>

constexpr int REPORT_COLUMNS = 80;

// `before` empty lines, the line without its trailing blanks, CR LF, then
// `after` empty lines: what WRITELINE inserts into a text box.
std::string reportLine(int before, int after, std::string_view line);
// Appends reportLine(before, after, line) to text.
void addLine(std::string& text, int before, int after, std::string_view line);
// Appends the line centred in 80 columns (CENTERTEXT).
void addCentred(std::string& text, int before, int after, std::string_view line);
// Appends the rule of 80 underscores that ends every block.
void addRule(std::string& text);

// A text in a column of `width` characters, blanks after it (a name beyond
// ASCII has more bytes than it shows); a longer text as it is.
std::string leftIn(const std::string& s, std::size_t width);
// A figure (ASCII) in a column of `width`, blanks before it; a longer one as it is.
std::string rightIn(const std::string& s, std::size_t width);

// A surrogate value as exactly 12 characters: fixed-point with 3 decimals,
// right-justified; in scientific form with 5 decimals (" 1.23457E-04")
// when that does not fit or when the value is not 0 but its magnitude is
// below 0.001. Every value below 1e35 in magnitude fits one of the two
// forms, so there is no failure to report.
std::string WRITESUR(double value);

// The header lines that open every block, appended to text:
//   the title, centred, after one empty line;
//   "Surrogate = ..., Gold Standard = ...", centred, after one empty line;
//   "For {grouping variable} = {group value}" when a grouping variable is set;
//   "Selected by ..." when one or two selection variables are set (joined by
//   " AND " or " OR ").
// Names and values come from TORVIK_VAR.SETTINGS and TORVIK_VAR.RUN; a
// numeric group or selection value is written by FLOATTOCHAR, a character
// one is used as it stands, both trimmed.
void addHeader(std::string& text, std::string_view title);
// The texts of the last two header lines, not centred; empty when no
// grouping variable, or no selection variable, is set. The graphs head
// their pictures with the same texts, showing a blank character selection
// value as ' ' (blankText) where the reports show nothing.
std::string groupingLine();
std::string selectionLine(const std::string& blankText = {});

// "    These data are not available because" after one empty line, then the
// reason: not enough useable data points when K <= 1, else the text for fit
// status 1, 2 or 3; no reason line for any other status.
void addUnavailable(std::string& text, int K, int status);

// A number as the statistics and threshold reports place it after a label:
// fixed-point in a field of 50 with `decimals` decimals, moved to the left
// and trimmed ("0.7500", "-1.25000000").
std::string numberText(double value, int decimals);
// An integer the same way ("12").
std::string integerText(long long value);

// The category shown in the row-th row (1-based) of a table: rows run from
// the lowest surrogate value up, so categories 1..K, or K down to 1 when
// TORVIK_VAR.RUN.LOW_VALUES_POSITIVE is 1.
int rowCategory(int row, int K);

// True for a value the run marks as not set: a magnitude of 1e35 or more
// (MISSING_VALUE among them) or a NaN.
bool isMissing(double value);
