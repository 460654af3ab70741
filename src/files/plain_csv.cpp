#include "files/plain_csv.h"

#include <charconv>
#include <cmath>

#include "data/dataset_store.h"
#include "data/file_replace.h"
#include "files/data_writer.h"
#include "state/global_state.h"

namespace {

// Every whole number of 18 digits lies within a signed 64-bit integer.
constexpr std::size_t MAX_INTEGER_DIGITS = 18;

bool needsQuotes(std::string_view text)
{
    if (text.empty()) return false;
    return text.find_first_of(",\"\r\n") != std::string_view::npos || text.front() == ' ' || text.back() == ' ';
}

// Each row is made in `row`, then goes into the block.
bool putRows(BlockWriter& out, std::string_view ending)
{
    const Dataset& d = GLOBAL_VAR.DATA;
    std::string row;
    // A names row of quoted and bare names reads as data to this program's
    // own reader: when one name needs its quotation marks, all have them.
    bool quoteNames = false;
    for (int v = 1; v <= d.N_VARS && !quoteNames; ++v) quoteNames = needsQuotes(d.VAR_NAME[v].trimmed());
    for (int v = 1; v <= d.N_VARS; ++v) {
        if (v > 1) row += ',';
        appendPlainText(row, d.VAR_NAME[v].trimmed(), quoteNames);
    }
    row.append(ending);
    out.put(row.data(), row.size());
    char number[PLAIN_NUMBER_ROOM];
    for (int c = 1; c <= d.N_CASES && out.ok(); ++c) {
        row.clear();
        for (int v = 1; v <= d.N_VARS; ++v) {
            if (v > 1) row += ',';
            if (d.VAR_TYPE[v] == 'C')
                appendPlainText(row, characterCellText(CHARVM(c, v)));
            else
                row.append(number, plainNumber(REALVM(c, v), number));
        }
        // An empty line is no row to any reader: the one field of a single
        // variable says it is there.
        if (row.empty()) row = d.VAR_TYPE[1] == 'C' ? "\"\"" : "NA";
        row.append(ending);
        out.put(row.data(), row.size());
    }
    return out.flush();
}

}  // namespace

std::size_t plainNumber(double value, char* out)
{
    if (!(std::fabs(value) < MISSING_LIMIT)) return 0;
    std::to_chars_result r = std::to_chars(out, out + PLAIN_NUMBER_ROOM, value);
    // A whole number of more digits than a 64-bit integer holds would be
    // read by pandas as text (it tries the integer types first), so it goes
    // in the scientific form, which every reader takes as a double.
    const std::string_view text(out, static_cast<std::size_t>(r.ptr - out));
    const std::size_t digits = text.size() - (value < 0 ? 1 : 0);
    if (digits > MAX_INTEGER_DIGITS && text.find_first_of(".e") == std::string_view::npos)
        r = std::to_chars(out, out + PLAIN_NUMBER_ROOM, value, std::chars_format::scientific);
    return static_cast<std::size_t>(r.ptr - out);
}

void appendPlainText(std::string& out, std::string_view text, bool quoted)
{
    if (!quoted && !needsQuotes(text)) {
        out.append(text);
        return;
    }
    out += '"';
    for (char ch : text) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

int writePlainCsv(const std::string& path, LineEnding ending)
{
    if (checkSaveTarget(path) != 0) return 120;
    const std::string_view end = ending == LineEnding::CrLf ? "\r\n" : "\n";
    return replaceFile(path, [end](int fd) {
        BlockWriter out(fd);
        return putRows(out, end);
    });
}
