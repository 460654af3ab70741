#include "files/input_load.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string_view>
#include <vector>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "files/data_file.h"
#include "files/field_reader.h"
#include "files/reader_hooks.h"

namespace {

constexpr int NAME_LENGTH = 12;

void warn(LoadReport* report, int number)
{
    if (report && report->warningCount < 3) report->warnings[report->warningCount++] = number;
    showReaderWarning(number);
}

// Leading and trailing blanks off, every blank left inside as "_". Returns
// the length of the result in out.
std::size_t joinWords(std::string_view text, char* out)
{
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    std::size_t n = 0;
    for (std::size_t i = b; i < e; ++i) out[n++] = text[i] == ' ' ? '_' : text[i];
    return n;
}

// Gives generic names to later holders of a name that an earlier variable
// has. A name from the file may itself be a generic name, even that of
// another variable: the check runs again until every name is unique, and a
// variable that already carries its own generic name keeps it.
bool replaceDuplicates(int nVars)
{
    Name12* names = GLOBAL_VAR.DATA.VAR_NAME;
    bool replaced = false;
    std::vector<int> order(static_cast<std::size_t>(nVars));
    for (;;) {
        std::iota(order.begin(), order.end(), 1);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return names[a] < names[b]; });
        bool changed = false;
        for (std::size_t i = 0; i < order.size();) {
            std::size_t j = i + 1;
            while (j < order.size() && names[order[j]] == names[order[i]]) ++j;
            if (j - i > 1) {
                // The group's members in variable order; the first keeps the
                // name unless another member's generic name is the name.
                int keeper = order[i];
                for (std::size_t k = i; k < j; ++k)
                    if (names[order[k]] == genericName(order[k])) keeper = order[k];
                for (std::size_t k = i; k < j; ++k) {
                    if (order[k] == keeper) continue;
                    names[order[k]] = genericName(order[k]);
                    changed = true;
                }
            }
            i = j;
        }
        if (!changed) return replaced;
        replaced = true;
    }
}

// The names row: one name per counted field.
bool readNames(FieldReader& r, int fileVars, LoadReport* report)
{
    bool tooLong = false;
    int count = 0;
    while (nextField(r)) {
        if (countsAsField(r.content, count, r.rowEnd, r.delimiter)) {
            ++count;
            if (count <= fileVars) {
                char name[MAX_FIELD];
                std::size_t n = joinWords(r.field(), name);
                if (n > NAME_LENGTH) tooLong = true;
                GLOBAL_VAR.DATA.VAR_NAME[count] = std::string_view(name, n);
            }
        }
        if (r.rowEnd) break;
    }
    if (r.error != 0) return false;
    if (report) report->namesRead = count;
    for (int v = count + 1; v <= fileVars; ++v) GLOBAL_VAR.DATA.VAR_NAME[v] = genericName(v);
    if (tooLong) warn(report, 1);
    return true;
}

// Returns true when a character value was longer than a cell.
bool storeValue(std::string_view text, int c, int v)
{
    if (GLOBAL_VAR.DATA.VAR_TYPE[v] != 'C') {
        PUTVIRTUAL(text, c, v);
        return false;
    }
    char value[MAX_FIELD];
    std::size_t n = joinWords(text, value);
    PUTVIRTUAL(std::string_view(value, n), c, v);
    return n > NAME_LENGTH;
}

void padCase(int c, int fromVar, int toVar)
{
    for (int v = fromVar; v <= toVar; ++v) PUTVIRTUAL(std::string_view(), c, v);
}

// The data rows, case 1 first, into nVars x nCases cells. `changed` tells
// of a file that no longer has the rows the scan counted: a row of other than
// fileVars fields, fewer rows, or (when the block holds them all) more.
bool readCases(FieldReader& r, int nVars, int nCases, int fileVars, LoadReport* report, int& lastWarning,
               bool& changed)
{
    int c = 1;
    int count = 0;
    // A text of codes 33 to 126 cannot be the unset cell when its first byte is none of them.
    const unsigned char unsetFirst = static_cast<unsigned char>(unsetCellText()[0]);
    const bool quickNumbers = r.delimiter != '\0' && (unsetFirst < 33 || unsetFirst > 126);
    const char* const types = GLOBAL_VAR.DATA.VAR_TYPE;
    double numbers[MAX_VARS_LIMIT];  // a run of a row's numbers, stored at once
    while (c <= nCases) {
        if (quickNumbers && !r.atLineStart) {
            const int first = count + 1;
            takeFields(r, [&](const unsigned char* block, const ByteClasses& classes, unsigned s, unsigned t) {
                if (count >= nVars || types[count + 1] != 'N' ||
                    !plainNumber(block, classes, s, t, &numbers[count + 1 - first]))
                    return false;
                ++count;
                return true;
            });
            PUTNUMBERS(numbers, count + 1 - first, c, first);
        }
        if (!nextField(r)) break;
        if (countsAsField(r.content, count, r.rowEnd, r.delimiter)) {
            ++count;
            if (count <= nVars && storeValue(r.field(), c, count)) lastWarning = 3;
        }
        if (!r.rowEnd) continue;
        if (r.openQuote) lastWarning = 6;
        if (count < nVars) {
            padCase(c, count + 1, nVars);
            if (report) ++report->shortRows;
        } else if (count > nVars && report) {
            ++report->longRows;
        }
        if (count != fileVars) changed = true;
        if (report) ++report->rows;
        ++c;
        count = 0;
    }
    if (r.error != 0) return false;
    if (c <= nCases) changed = true;
    // The cases the file no longer has are missing, so that the counts, the
    // types and the cells agree whatever the caller does next.
    for (; c <= nCases; ++c) padCase(c, 1, nVars);
    if (!changed && nCases == FILE_SPEC.FILE_CASES && nextField(r)) changed = true;
    return r.error == 0;
}

}  // namespace

std::string genericName(int v)
{
    char text[16];
    std::snprintf(text, sizeof text, "Var%05d", v);
    return text;
}

void GETFILEDATA(LoadReport* report)
{
    DataStream* in = INSTREAM(FILE_SPEC.DATA_FILE);
    const int fileVars = std::min(FILE_SPEC.FILE_VARS, MAX_VARS_LIMIT);
    if (!in || fileVars <= 0) return;

    Dataset& d = GLOBAL_VAR.DATA;
    for (int v = 1; v <= MAX_VARS_LIMIT; ++v) d.VAR_TYPE[v] = FILE_SPEC.FILE_VAR_TYPE[v] == 'C' ? 'C' : 'N';
    FILE_SPEC.FILE_IO_STATUS = in->rewind();
    if (FILE_SPEC.FILE_IO_STATUS != 0) {
        GLOBAL_VAR.ERROR_NUMBER = 1;
        return;
    }

    FieldReader r(*in, FILE_SPEC.DELIMITER, SplitMode::Load);
    startLines(r);
    if (FILE_SPEC.NAMES_IN_FILE == 1) {
        if (!readNames(r, fileVars, report)) {
            FILE_SPEC.FILE_IO_STATUS = 1;
            GLOBAL_VAR.ERROR_NUMBER = 1;
            return;
        }
        if (replaceDuplicates(fileVars)) warn(report, 2);
    } else if (FILE_SPEC.FILE_CASES > 0) {
        for (int v = 1; v <= fileVars; ++v) d.VAR_NAME[v] = genericName(v);
    }

    if (FILE_SPEC.FILE_CASES <= 0) return;
    // The scan checked the counts against the block it saw; WIPEMEM may have
    // had to take a smaller one since.
    d.N_VARS = std::min(fileVars, d.MAX_VARS);
    d.N_CASES = std::min(FILE_SPEC.FILE_CASES, d.MAX_CASES);
    int lastWarning = 0;
    bool changed = false;
    if (!readCases(r, d.N_VARS, d.N_CASES, fileVars, report, lastWarning, changed)) {
        FILE_SPEC.FILE_IO_STATUS = 1;
        GLOBAL_VAR.ERROR_NUMBER = 1;
        return;
    }
    // The warnings of a load that does not stand would speak of data the user never gets.
    if (changed) {
        GLOBAL_VAR.ERROR_NUMBER = FILE_CHANGED;
        return;
    }
    if (lastWarning != 0) warn(report, lastWarning);
}
