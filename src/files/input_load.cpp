#include "files/input_load.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <new>
#include <numeric>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "files/data_file.h"
#include "files/field_reader.h"
#include "files/input_scan.h"
#include "files/reader_hooks.h"

namespace {

constexpr int NAME_LENGTH = 12;

// More than the 12 characters a name or a cell holds (counted only when the
// bytes are more).
bool longerThanCell(std::string_view text)
{
    return text.size() > NAME_LENGTH && characterCount(text) > NAME_LENGTH;
}

void warn(LoadReport* report, int number)
{
    if (report && report->warningCount < MAX_LOAD_WARNINGS) report->warnings[report->warningCount++] = number;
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
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return names[a].compare(names[b]) < 0; });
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
                // A quoted name of a tab-delimited file may hold tabs: blanks in a name.
                char untabbed[MAX_FIELD];
                std::string_view field = r.field();
                if (field.find('\t') != std::string_view::npos) {
                    for (std::size_t i = 0; i < field.size(); ++i) untabbed[i] = field[i] == '\t' ? ' ' : field[i];
                    field = std::string_view(untabbed, field.size());
                }
                std::size_t n = joinWords(field, name);
                if (longerThanCell(std::string_view(name, n))) tooLong = true;
                // Only R's empty first name over its row names gets here empty.
                if (n == 0)
                    GLOBAL_VAR.DATA.VAR_NAME[count] = genericName(count);
                else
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
        if (FILE_SPEC.DECIMAL_COMMA == 1 && text.find(',') != std::string_view::npos) {
            char point[MAX_FIELD];
            const std::size_t n = std::min(text.size(), sizeof point);
            for (std::size_t i = 0; i < n; ++i) point[i] = text[i] == ',' ? '.' : text[i];
            PUTVIRTUAL(std::string_view(point, n), c, v);
            return false;
        }
        PUTVIRTUAL(text, c, v);
        return false;
    }
    return storeCharacterValue(text, c, v);
}

// What the scan takes for a field of a numeric variable: a number (with a
// decimal comma where the file has them), or another program's missing value.
bool scannedAsNumber(std::string_view text)
{
    if (readsAsNumber(text)) return true;
    std::size_t from = 0, to = text.size();
    while (from < to && text[from] == ' ') ++from;
    while (to > from && text[to - 1] == ' ') --to;
    if (otherMissingSpelling(text.substr(from, to - from)) >= 0) return true;
    if (FILE_SPEC.DECIMAL_COMMA != 1 || text.find(',') == std::string_view::npos || text.size() > MAX_FIELD) return false;
    char point[MAX_FIELD];
    for (std::size_t i = 0; i < text.size(); ++i) point[i] = text[i] == ',' ? '.' : text[i];
    return readsAsNumber(std::string_view(point, text.size()));
}

void padCase(int c, int fromVar, int toVar)
{
    for (int v = fromVar; v <= toVar; ++v) PUTVIRTUAL(std::string_view(), c, v);
}

// The data rows of cases c to lastCase, into the cells of nVars variables.
// `changed` tells of a row of other than fileVars fields, or of a field of a
// numeric variable that is no number. Returns the case
// after the last one read: lastCase + 1 unless the data ended or a read
// failed (r.error) first.
int readRows(FieldReader& r, int c, int lastCase, int nVars, int fileVars, LoadReport* report, int& lastWarning,
             bool& changed)
{
    int count = 0;
    // A text of codes 33 to 126 cannot be the unset cell when its first byte is none of them.
    const unsigned char unsetFirst = static_cast<unsigned char>(unsetCellText()[0]);
    const bool quickNumbers = r.delimiter != '\0' && (unsetFirst < 33 || unsetFirst > 126);
    const char* const types = GLOBAL_VAR.DATA.VAR_TYPE;
    double numbers[MAX_VARS_LIMIT];  // a run of a row's numbers, stored at once
    while (c <= lastCase) {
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
            // What the scan judged a number and is none now was rewritten
            // since: as a missing value it would pass for data.
            if (count <= nVars && types[count] == 'N' && !scannedAsNumber(r.field())) changed = true;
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
    return c;
}

// The data rows from case c on, into nVars x nCases cells. `changed` tells
// of a file that no longer has the rows the scan counted: a row of other than
// fileVars fields, fewer rows, or (when the block holds them all) more.
bool readCases(FieldReader& r, int c, int nVars, int nCases, int fileVars, LoadReport* report, int& lastWarning,
               bool& changed)
{
    c = readRows(r, c, nCases, nVars, fileVars, report, lastWarning, changed);
    if (r.error != 0) return false;
    if (c <= nCases) changed = true;
    // The cases the file no longer has are missing, so that the counts, the
    // types and the cells agree whatever the caller does next.
    for (; c <= nCases; ++c) padCase(c, 1, nVars);
    if (!changed && nCases == FILE_SPEC.FILE_CASES && nextField(r)) changed = true;
    return r.error == 0;
}

int g_loadThreads = 0;  // setLoadThreads; 0: the default

// One thread's share of the data rows: from a row mark of the scan to the
// next part's mark (or to the end of the file, for the last part). What it
// met stays here until all parts are done.
struct Part {
    RowMark from;
    const RowMark* to = nullptr;
    bool ok = false;
    int lineNo = 0, linePos = 0;
    int lastWarning = 0;
    bool changed = false;
    LoadReport report;
};

// Whether the byte at `at` still begins a line, as the reading from the
// start of the file would find it: after an LF, or after a CR not followed by LF.
bool beginsLine(const DataStream& in, std::size_t at)
{
    if (at == 0) return true;
    unsigned char around[2] = {0, 0};
    const long got = in.readAt(at - 1, around, 2);
    if (got < 1) return false;
    return around[0] == '\n' || (around[0] == '\r' && (got < 2 || around[1] != '\n'));
}

void readPartOf(const DataStream& file, Part& p, int nVars, int nCases, int fileVars)
{
    DataStream in(file, p.from.offset, p.to ? p.to->offset : std::numeric_limits<std::size_t>::max());
    // The first row after a byte-order mark begins a line too.
    if (!in.ok() || (p.from.offset != file.start() && !beginsLine(in, p.from.offset))) return;
    p.lineNo = p.from.lineNo;
    p.linePos = p.from.linePos;
    FieldReader r(in, FILE_SPEC.DELIMITER, SplitMode::Load, p.lineNo, p.linePos);
    if (!p.to) {
        p.ok = readCases(r, p.from.cases + 1, nVars, nCases, fileVars, &p.report, p.lastWarning, p.changed);
        return;
    }
    // It must end where the next part begins, just as the scan saw it.
    const int c = readRows(r, p.from.cases + 1, p.to->cases, nVars, fileVars, &p.report, p.lastWarning, p.changed);
    p.ok = r.error == 0 && c == p.to->cases + 1 && in.position() == p.to->offset && p.lineNo == p.to->lineNo &&
           p.linePos == p.to->linePos;
}

// A part whose buffer memory cannot give is not read (p.ok stays false):
// nothing may escape a thread.
void readPart(const DataStream& file, Part& p, int nVars, int nCases, int fileVars)
{
    try {
        readPartOf(file, p, nVars, nCases, fileVars);
    } catch (const std::bad_alloc&) {
        p.ok = false;
    }
}

// The data rows shared among up to `threads` threads, each reading its part
// of the file with a buffer of its own. Gives exactly what readCases would
// give, or returns false having left nothing of its own: every cell the
// parts wrote unset again, the report, the warning and `changed` untouched. It declines a file whose scan left
// fewer than two marks, one that no longer lies where the scan saw its rows,
// and any read failure, all of which readCases then meets on its own.
bool readCasesInThreads(const DataStream& in, const FieldReader& main, int threads, int nVars, int nCases,
                        int fileVars, LoadReport* report, int& lastWarning, bool& changed)
{
    const std::vector<RowMark>& marks = scannedRowMarks();
    const std::size_t parts = std::min(marks.size(), static_cast<std::size_t>(std::max(threads, 1)));
    if (parts < 2 || !in.hasFile() || nCases != FILE_SPEC.FILE_CASES || in.position() != marks[0].offset ||
        main.lineNo != marks[0].lineNo || main.linePos != marks[0].linePos)
        return false;
    const std::string_view unset = unsetCellText();
    if (unset.find_first_not_of('\0') != std::string_view::npos) return false;

    std::vector<Part> share;
    std::vector<std::thread> workers;
    try {
        share.resize(parts);
        workers.reserve(parts);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t k = 0; k < parts; ++k) {
        share[k].from = marks[k * marks.size() / parts];
        if (k + 1 < parts) share[k].to = &marks[(k + 1) * marks.size() / parts];
    }
    try {
        for (std::size_t k = 1; k < parts; ++k)
            workers.emplace_back(readPart, std::cref(in), std::ref(share[k]), nVars, nCases, fileVars);
    } catch (const std::system_error&) {
        // Fewer threads than parts: the parts without one are read here.
    }
    for (std::size_t k = workers.size() + 1; k < parts; ++k) readPart(in, share[k], nVars, nCases, fileVars);
    readPart(in, share[0], nVars, nCases, fileVars);
    for (std::thread& t : workers) t.join();

    bool ok = true;
    for (const Part& p : share) ok = ok && p.ok;
    if (!ok) {
        for (int c = 1; c <= nCases; ++c)
            for (int v = 1; v <= nVars; ++v) PUTVIRTUAL(unset, c, v);
        return false;
    }
    for (const Part& p : share) {
        if (p.lastWarning != 0) lastWarning = p.lastWarning;
        changed = changed || p.changed;
        if (report) {
            report->rows += p.report.rows;
            report->shortRows += p.report.shortRows;
            report->longRows += p.report.longRows;
        }
    }
    FILE_SPEC.LINE_NO = share.back().lineNo;
    FILE_SPEC.LINE_POS = share.back().linePos;
    return true;
}

}  // namespace

std::string genericName(int v)
{
    char text[16];
    std::snprintf(text, sizeof text, "Var%05d", v);
    return text;
}

bool setVariableName(std::string_view text, int v)
{
    char name[MAX_FIELD];
    const std::size_t n = joinWords(text.substr(0, MAX_FIELD), name);
    if (n == 0)
        GLOBAL_VAR.DATA.VAR_NAME[v] = genericName(v);
    else
        GLOBAL_VAR.DATA.VAR_NAME[v] = std::string_view(name, n);
    return longerThanCell(std::string_view(name, n));
}

bool storeCharacterValue(std::string_view text, int c, int v)
{
    char value[MAX_FIELD];
    std::size_t n = joinWords(text.substr(0, MAX_FIELD), value);
    // A cell holds 12 characters, however many bytes they take.
    const std::string_view whole(value, n);
    PUTVIRTUAL(whole.substr(0, characterPrefix(whole, NAME_LENGTH)), c, v);
    return longerThanCell(whole);
}

std::string characterValueText(std::string_view text)
{
    char value[MAX_FIELD];
    const std::size_t n = joinWords(text.substr(0, MAX_FIELD), value);
    const std::string_view whole(value, n);
    return std::string(whole.substr(0, characterPrefix(whole, NAME_LENGTH)));
}

bool replaceDuplicateNames(int nVars) { return replaceDuplicates(nVars); }

void setLoadThreads(int threads) { g_loadThreads = std::max(threads, 0); }

int loadThreads()
{
    if (g_loadThreads > 0) return g_loadThreads;
    // Half the processors, as other readers of such files take, and no more
    // than the memory's bandwidth is worth.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores / 2, 1, 8);
}

void GETFILEDATA(LoadReport* report, int threads)
{
    DataStream* in = INSTREAM(FILE_SPEC.DATA_FILE);
    const int fileVars = std::min(FILE_SPEC.FILE_VARS, MAX_VARS_LIMIT);
    if (!in || fileVars <= 0) return;

    Dataset& d = GLOBAL_VAR.DATA;
    for (int v = 1; v <= MAX_VARS_LIMIT; ++v) d.VAR_TYPE[v] = FILE_SPEC.FILE_VAR_TYPE[v] == 'C' ? 'C' : 'N';
    FILE_SPEC.OTHER_MISSING.clear();
    FILE_SPEC.OTHER_MISSING_FIELDS = 0;
    // The reader decided how the text is written: the user should know.
    if (FILE_SPEC.TEXT_ENCODING == static_cast<int>(TextEncoding::Windows1252)) warn(report, WINDOWS_1252_WARNING);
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

    // A names row alone is its variables without cases: the editor shows
    // them and a save writes them back.
    if (FILE_SPEC.FILE_CASES <= 0 && FILE_SPEC.NAMES_IN_FILE != 1) return;
    // The scan checked the counts against the block it saw; WIPEMEM may have
    // had to take a smaller one since.
    d.N_VARS = std::min(fileVars, d.MAX_VARS);
    d.N_CASES = std::min(FILE_SPEC.FILE_CASES, d.MAX_CASES);
    int lastWarning = 0;
    bool changed = false;
    const bool shared = threads > 1 && readCasesInThreads(*in, r, threads, d.N_VARS, d.N_CASES, fileVars, report,
                                                          lastWarning, changed);
    if (!shared && !readCases(r, 1, d.N_VARS, d.N_CASES, fileVars, report, lastWarning, changed)) {
        FILE_SPEC.FILE_IO_STATUS = 1;
        GLOBAL_VAR.ERROR_NUMBER = 1;
        return;
    }
    // The warnings of a load that does not stand would speak of data the user never gets.
    if (changed) {
        GLOBAL_VAR.ERROR_NUMBER = FILE_CHANGED;
        return;
    }
    const OtherMissing other = scannedOtherMissing();
    if (other.total > 0) {
        FILE_SPEC.OTHER_MISSING = other.spellings;
        FILE_SPEC.OTHER_MISSING_FIELDS = other.total;
        warn(report, OTHER_MISSING_WARNING);
    }
    if (lastWarning != 0) warn(report, lastWarning);
}
