/*
 * Turns report lines, surrogate values and run settings into text of one line form. addCentred and
 * addRule go through addLine to reportLine, which trims trailing blanks and adds the line ends, so
 * a change to the line form belongs there. addHeader takes its last two lines from groupingLine
 * and selectionLine. These read TORVIK_VAR when called, so the group value must be set before that
 * group's header is built.
 */
#include "reports/report_text.h"

#include <cmath>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "data/number_format.h"
#include "data/value_text.h"

namespace {

const char* const kCrLf = "\r\n";

// The comparison operators of the case selection, by their codes 1 to 6.
std::string operatorText(int code)
{
    // Code 1 is the first entry, hence code - 1: code 4 gives ">=". A code outside 1 to 6 is shown
    // as "=" and never indexes the table.
    static const char* const texts[] = {"=", ">", "<", ">=", "<=", "<>"};
    return code >= 1 && code <= 6 ? texts[code - 1] : "=";
}

// A group or selection value as the headings show it; blankText stands for
// a blank character value.
std::string valueText(int var, double number, const Name12& text, const std::string& blankText = {})
{
    // A numeric variable returns here, so blankText has an effect only for character variables.
    if (!isCharacterVariable(var)) return trimBoth(FLOATTOCHAR(number));
    return text.isBlank() ? blankText : trimBoth(text.view());
}

std::string selectionText(int var, const Name12& name, int func, double value, const Name12& text,
                          const std::string& blankText)
{
    return name.trimmed() + " " + operatorText(func) + " " + valueText(var, value, text, blankText);
}

}  // namespace

std::string reportLine(int before, int after, std::string_view line)
{
    std::string out;
    for (int i = 0; i < before; ++i) out += kCrLf;
    out += trimRight(line);
    out += kCrLf;
    for (int i = 0; i < after; ++i) out += kCrLf;
    return out;
}

void addLine(std::string& text, int before, int after, std::string_view line)
{
    text += reportLine(before, after, line);
}

void addCentred(std::string& text, int before, int after, std::string_view line)
{
    addLine(text, before, after, CENTERTEXT(line, REPORT_COLUMNS));
}

void addRule(std::string& text) { addLine(text, 0, 0, std::string(REPORT_COLUMNS, '_')); }

std::string WRITESUR(double value)
{
    std::string field = formatFixed(value, 12, 3);
    // Small values change form because three decimals would show 0.0004 as 0.000; 0 itself stays
    // fixed. At the other end 99999999.999 just fills the 12 characters, while 123456789 would
    // need 13 and goes to scientific form.
    if (fieldOverflowed(field) || (value != 0.0 && std::fabs(value) < 0.001)) field = formatScientific(value, 12, 5);
    return field;
}

std::string groupingLine()
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    if (s.GROUP_VAR == 0) return {};
    const RunResults& run = TORVIK_VAR.RUN;
    return "For " + s.GROUP_NAME.trimmed() + " = " + valueText(s.GROUP_VAR, run.GROUP_VALUE, run.GROUP_TEXT);
}

std::string selectionLine(const std::string& blankText)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const bool first = s.SELECT_VAR1 != 0, second = s.SELECT_VAR2 != 0;
    if (!first && !second) return {};
    std::string line = "Selected by ";
    if (first)
        line += selectionText(s.SELECT_VAR1, s.SELECT_NAME1, s.SELECT_FUNC1, s.SELECT_VALUE1, s.SELECT_TEXT1, blankText);
    if (first && second) line += s.SELECT_JOIN == 2 ? " OR " : " AND ";
    if (second)
        line += selectionText(s.SELECT_VAR2, s.SELECT_NAME2, s.SELECT_FUNC2, s.SELECT_VALUE2, s.SELECT_TEXT2, blankText);
    return line;
}

void addHeader(std::string& text, std::string_view title)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    addCentred(text, 1, 0, title);
    addCentred(text, 1, 0,
               "Surrogate = " + s.SURROGATE_NAME.trimmed() + ", Gold Standard = " + s.GOLD_NAME.trimmed());
    const std::string group = groupingLine(), selection = selectionLine();
    if (!group.empty()) addCentred(text, 0, 0, group);
    if (!selection.empty()) addCentred(text, 0, 0, selection);
}

void addUnavailable(std::string& text, int K, int status)
{
    addLine(text, 1, 0, "    These data are not available because");
    // K is tested first, so K = 1 with status 2 reports too few data points, not the matrix.
    if (K <= 1)
        addLine(text, 0, 0, "    there are not enough useable data points.");
    else if (status == 1)
        addLine(text, 0, 0, "    the parameters could not be estimated.");
    else if (status == 2)
        addLine(text, 0, 0, "    a singular covariance matrix was encountered.");
    else if (status == 3)
        addLine(text, 0, 0, "    max iterations were used without convergence.");
}

std::string numberText(double value, int decimals) { return trimBoth(formatFixed(value, 50, decimals)); }

std::string integerText(long long value) { return trimBoth(formatInteger(value, 50)); }

// In reverse order with K = 5, row 1 is category 5 and row 5 is category 1.
int rowCategory(int row, int K) { return TORVIK_VAR.RUN.LOW_VALUES_POSITIVE == 1 ? K + 1 - row : row; }

// The negated test catches NaN: any ordered comparison with NaN is false, so fabs(value) >=
// MISSING_LIMIT would let it through as a set value.
bool isMissing(double value) { return !(std::fabs(value) < MISSING_LIMIT); }

std::string leftIn(const std::string& s, std::size_t width)
{
    const std::size_t shown = characterCount(s);
    return shown >= width ? s : s + std::string(width - shown, ' ');
}

std::string rightIn(const std::string& s, std::size_t width)
{
    // The length test guards the subtraction: sizes are unsigned, so for a longer text width -
    // s.size() would wrap to a huge count.
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}
