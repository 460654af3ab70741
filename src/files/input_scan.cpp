#include "files/input_scan.h"

#include <algorithm>
#include <cstring>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "files/data_file.h"
#include "files/field_reader.h"
#include "files/reader_hooks.h"

namespace {

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isQuoteMark(char c)
{
    return c == '\'' || c == '"';
}

// Whether the field's text will be stored as a number (or as missing) by the
// store: the same squeezing of blanks, the same rule.
bool judgedNumeric(std::string_view field, bool mayHaveBlanks)
{
    char squeezed[MAX_FIELD];
    std::string_view text = field;
    bool blanks = false;
    if (mayHaveBlanks)
        for (char c : field) blanks |= c == ' ';  // fields are short: no call to memchr
    if (blanks) {
        std::size_t k = 0;
        for (char c : field)
            if (c != ' ' && k < sizeof squeezed) squeezed[k++] = c;
        text = std::string_view(squeezed, k);
    }
    if (text.empty()) return true;  // an empty field will be missing
    if (text.size() == 1 && text[0] == MISSING_CHAR) return true;
    return isNumericText(text);
}

// The state of one phase's reading from the start of the file, with the
// line and position counting that every phase shares.
struct LineReader {
    DataStream& in;
    bool atLineStart = true;

    explicit LineReader(DataStream& s) : in(s)
    {
        FILE_SPEC.LINE_NO = 0;
        FILE_SPEC.LINE_POS = 0;
    }

    // Reads one character of a non-empty line, skipping empty lines. Returns
    // false on a read failure (ERROR_NUMBER 1). At the end of the data at the
    // start of a line, `none` is set.
    bool next(char& c, bool& lineEnd, bool& fileEnd, bool& none)
    {
        for (;;) {
            int eol, eof, status;
            GETNEXTCHAR(in, c, eol, eof, status);
            lineEnd = eol != 0;
            fileEnd = eof != 0;
            none = false;
            if (status != 0) {
                FILE_SPEC.FILE_IO_STATUS = status;
                GLOBAL_VAR.ERROR_NUMBER = 1;
                return false;
            }
            if (atLineStart) {
                if (fileEnd && !lineEnd) {
                    none = true;
                    return true;
                }
                ++FILE_SPEC.LINE_NO;
                if (lineEnd) {
                    FILE_SPEC.LINE_POS = 0;
                    if (fileEnd) {
                        none = true;
                        return true;
                    }
                    continue;
                }
                atLineStart = false;
                FILE_SPEC.LINE_POS = 0;
            }
            ++FILE_SPEC.LINE_POS;
            if (lineEnd || fileEnd) atLineStart = true;
            return true;
        }
    }
};

bool rewindInput(DataStream& in)
{
    FILE_SPEC.FILE_IO_STATUS = in.rewind();
    if (FILE_SPEC.FILE_IO_STATUS != 0) {
        GLOBAL_VAR.ERROR_NUMBER = 1;
        return false;
    }
    return true;
}

// Phase 1: copies the first non-blank line, from its first non-blank
// character, into line (at most MAX_FIELD characters). Error 3 for an illegal
// character on the way, error 2 when the file has nothing but blanks.
bool readFirstLine(DataStream& in, char* line, int& length)
{
    LineReader r(in);
    length = 0;
    bool copying = false;
    for (;;) {
        char c;
        bool eol, eof, none;
        if (!r.next(c, eol, eof, none)) return false;
        if (none) {
            GLOBAL_VAR.ERROR_NUMBER = 2;
            return false;
        }
        if (eol || eof) {
            if (copying) return true;
            if (eof) {
                GLOBAL_VAR.ERROR_NUMBER = 2;
                return false;
            }
            continue;
        }
        if (!isFileChar(static_cast<unsigned char>(c))) {
            GLOBAL_VAR.ERROR_NUMBER = 3;
            return false;
        }
        if (c != ' ') copying = true;
        if (copying && length < MAX_FIELD) line[length++] = c;
    }
}

// Phase 2: the delimiter that the first non-blank line suggests.
char guessDelimiter(const char* line, int length)
{
    int n = length;
    while (n > 0 && line[n - 1] == ' ') --n;
    std::string_view text(line, static_cast<std::size_t>(n));

    // A quoted first field may hold anything; judge the line after it.
    std::size_t start = 0;
    if (n > 0 && isQuoteMark(text[0])) {
        std::size_t close = text.find(text[0], 1);
        if (close != std::string_view::npos) start = close + 1;
    }
    if (start >= text.size()) return '\0';
    std::string_view rest = text.substr(start);
    if (rest.find('\t') != std::string_view::npos) return '\t';
    std::size_t blank = rest.find(' ');
    if (blank != std::string_view::npos) {
        std::string_view after = rest.substr(blank + 1);
        if (after.find(',') != std::string_view::npos) return ',';
        if (after.find_first_not_of(' ') != std::string_view::npos) return ' ';
    }
    if (rest.find(',') != std::string_view::npos) return ',';
    return '\0';
}

// Phase 3: whether the first non-empty line looks like a row of names.
bool guessNames(DataStream& in, char delimiter, int& names)
{
    LineReader r(in);
    names = 1;
    const bool emptyFieldsShow = delimiter == ',' || delimiter == '\t';
    bool atFieldStart = true;
    for (;;) {
        char c;
        bool eol, eof, none;
        if (!r.next(c, eol, eof, none)) return false;
        if (none) return true;
        if (eol || eof) {
            if (emptyFieldsShow && atFieldStart) names = 0;
            return true;
        }
        if (c == '\t' && delimiter != '\t') c = ' ';
        if (atFieldStart) {
            if (c == ' ') continue;
            if (!isLetter(c)) {  // an empty field (a delimiter) or not a letter
                names = 0;
                return true;
            }
            atFieldStart = false;
        } else if (delimiter != '\0' && c == delimiter) {
            atFieldStart = true;
        }
    }
}

// CHECKFIELD's body, inline in the scan's loop over every field.
// judge false skips the numeric rule for a field whose variable already
// holds text (its type can no longer change).
inline void checkField(std::string_view field, char delimiter, int eol, int eof, int& namesFlag, char& type,
                       int& fieldCount, bool mayHaveBlanks, bool judge = true)
{
    type = 'N';
    std::size_t n = field.size();
    while (n > 0 && field[n - 1] == ' ') --n;
    if (!countsAsField(n > 0, fieldCount, eol || eof, delimiter)) return;
    if (n == 0 && fieldCount == 0) {
        fieldCount = 1;
        namesFlag = 0;
        return;
    }
    ++fieldCount;
    if (namesFlag == 0) {
        if (judge && !judgedNumeric(field.substr(0, n), mayHaveBlanks)) type = 'C';
    } else {
        namesFlag = n > 0 && isLetter(field[0]) ? 1 : 0;
    }
}

constexpr std::size_t MARK_SPACING = std::size_t{1} << 20;
std::size_t g_markSpacing = MARK_SPACING;
std::vector<RowMark> g_marks;
// The marks of one scan are for its load only.
const bool g_marksReset = registerStateReset([] { g_marks.clear(); });

void noteRowStart(const DataStream& in)
{
    const std::size_t at = in.position();
    if (!g_marks.empty() && at - g_marks.back().offset < g_markSpacing) return;
    g_marks.push_back(RowMark{at, FILE_SPEC.LINE_NO, FILE_SPEC.LINE_POS, FILE_SPEC.FILE_CASES});
}

// Phase 4: every row, with the confirmed structure.
void scanRows(DataStream& in)
{
    std::fill(std::begin(FILE_SPEC.FILE_VAR_TYPE), std::end(FILE_SPEC.FILE_VAR_TYPE), 'N');
    FILE_SPEC.FILE_VARS = 0;
    FILE_SPEC.FILE_CASES = 0;
    if (!rewindInput(in)) return;

    const char delimiter = FILE_SPEC.DELIMITER;
    const int maxVars = std::min(GLOBAL_VAR.DATA.MAX_VARS, MAX_VARS_LIMIT);
    const int maxCases = GLOBAL_VAR.DATA.MAX_CASES;
    FieldReader r(in, delimiter, SplitMode::Scan);
    startLines(r);
    if (FILE_SPEC.NAMES_IN_FILE != 1) noteRowStart(in);
    int count = 0;
    bool firstRow = true;
    const bool quickNumbers = delimiter != '\0';
    for (;;) {
        const bool namesRow = firstRow && FILE_SPEC.NAMES_IN_FILE == 1;
        if (quickNumbers && !r.atLineStart && !namesRow) {
            // A number inside a data row changes nothing but the count.
            takeFields(r, [&](const unsigned char* block, const ByteClasses& classes, unsigned s, unsigned t) {
                if (count >= maxVars || !plainNumber(block, classes, s, t, nullptr)) return false;
                ++count;
                return true;
            });
        }
        if (!nextField(r)) break;
        int namesFlag = namesRow ? 1 : 0;
        char type = 'N';
        const bool textAlready = count < MAX_VARS_LIMIT && FILE_SPEC.FILE_VAR_TYPE[count + 1] == 'C';
        checkField(r.field(), delimiter, r.rowEnd, r.fileEnd, namesFlag, type, count, !r.plain, !textAlready);
        if (count > maxVars) {
            GLOBAL_VAR.ERROR_NUMBER = 9;
            return;
        }
        if (namesRow && namesFlag == 0) {
            GLOBAL_VAR.ERROR_NUMBER = 8;
            return;
        }
        if (type == 'C') FILE_SPEC.FILE_VAR_TYPE[count] = 'C';
        if (!r.rowEnd) continue;

        if (FILE_SPEC.FILE_VARS != 0 && FILE_SPEC.FILE_VARS != count) {
            GLOBAL_VAR.ERROR_NUMBER = 4;
            return;
        }
        FILE_SPEC.FILE_VARS = count;
        if (!namesRow && ++FILE_SPEC.FILE_CASES > maxCases) {
            GLOBAL_VAR.ERROR_NUMBER = 10;
            return;
        }
        if (r.fileEnd) return;
        noteRowStart(in);
        count = 0;
        firstRow = false;
    }
    GLOBAL_VAR.ERROR_NUMBER = r.error;
    if (r.error == 1) FILE_SPEC.FILE_IO_STATUS = 1;
}

}  // namespace

void CHECKFIELD(std::string_view field, char delimiter, int eol, int eof, int& namesFlag, char& type,
                int& fieldCount, bool mayHaveBlanks)
{
    checkField(field, delimiter, eol, eof, namesFlag, type, fieldCount, mayHaveBlanks);
}

const std::vector<RowMark>& scannedRowMarks() { return g_marks; }

void setRowMarkSpacing(std::size_t bytes) { g_markSpacing = bytes > 0 ? bytes : MARK_SPACING; }

void GETFILEINFO()
{
    DataStream* in = INSTREAM(FILE_SPEC.DATA_FILE);
    if (!in) return;
    g_marks.clear();

    GLOBAL_VAR.ERROR_NUMBER = 0;
    FILE_SPEC.FILE_VARS = 0;
    FILE_SPEC.FILE_CASES = 0;
    FILE_SPEC.DELIMITER = '\0';
    FILE_SPEC.FILE_IO_STATUS = 0;

    char line[MAX_FIELD];
    int length = 0;
    if (!rewindInput(*in) || !readFirstLine(*in, line, length)) return;
    char delimiter = guessDelimiter(line, length);

    int names = 0;
    if (!rewindInput(*in) || !guessNames(*in, delimiter, names)) return;
    askFileStructure(delimiter, names);
    if (GLOBAL_VAR.ERROR_NUMBER != 0) return;
    if (delimiter != ',' && delimiter != ' ' && delimiter != '\t') delimiter = '\0';
    FILE_SPEC.DELIMITER = delimiter;
    FILE_SPEC.NAMES_IN_FILE = names != 0 ? 1 : 0;

    scanRows(*in);
}
