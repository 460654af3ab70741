#include "files/input_scan.h"

#include <algorithm>
#include <cstring>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "files/data_file.h"
#include "files/field_reader.h"
#include "files/reader_hooks.h"

namespace {

bool isQuoteMark(char c)
{
    return c == '\'' || c == '"';
}

// Whether a field of a names row can be a name: it begins with a letter, or
// it is in double quotation marks (as other programs write their names rows)
// and its text does.
bool nameField(std::string_view field)
{
    if (!field.empty() && field[0] == '"') field.remove_prefix(1);
    return beginsWithLetter(field);
}

// How other programs write a missing number. The empty quoted field is
// written as the scan keeps it, with its marks.
const char* const kOtherMissing[OTHER_MISSING_SPELLINGS] = {"NA", "NaN", "nan", "#N/A", "N/A", "NULL", "\"\""};

}  // namespace

int otherMissingSpelling(std::string_view text)
{
    for (int k = 0; k < OTHER_MISSING_SPELLINGS; ++k)
        if (text == kOtherMissing[k]) return k;
    return -1;
}

namespace {

// Fields of each variable in these spellings, for the warning of the loader.
int g_otherMissing[MAX_VARS_LIMIT + 1][OTHER_MISSING_SPELLINGS];
bool g_anyOtherMissing = false;

void forgetOtherMissing()
{
    if (g_anyOtherMissing) std::memset(g_otherMissing, 0, sizeof g_otherMissing);
    g_anyOtherMissing = false;
}

// A number written with a decimal comma: the comma read as the point.
bool decimalCommaNumeric(std::string_view text)
{
    if (text.size() > MAX_FIELD) return false;
    char point[MAX_FIELD];
    for (std::size_t i = 0; i < text.size(); ++i) point[i] = text[i] == ',' ? '.' : text[i];
    return isNumericText(std::string_view(point, text.size()));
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
    if (isNumericText(text)) return true;
    return FILE_SPEC.DECIMAL_COMMA == 1 && text.find(',') != std::string_view::npos && decimalCommaNumeric(text);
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

    // The rest of the UTF-8 character whose lead byte `lead` was just read,
    // into more (up to 3 bytes, `n` of them); the character takes one column.
    // false with ERROR_NUMBER 1 (a read failure), NOT_UTF8, or 3 for a
    // control character from U+0080 to U+009F.
    bool rest(unsigned char lead, char* more, int& n)
    {
        n = 0;
        const int length = utf8Length(lead);
        if (length == 0) {
            GLOBAL_VAR.ERROR_NUMBER = NOT_UTF8;
            return false;
        }
        for (; n < length - 1; ++n) {
            int eol, eof, status;
            GETNEXTCHAR(in, more[n], eol, eof, status);
            if (status != 0) {
                FILE_SPEC.FILE_IO_STATUS = status;
                GLOBAL_VAR.ERROR_NUMBER = 1;
                return false;
            }
            const unsigned char b = static_cast<unsigned char>(more[n]);
            if (eol || eof || (n == 0 ? !utf8Second(lead, b) : (b & 0xC0) != 0x80)) {
                GLOBAL_VAR.ERROR_NUMBER = NOT_UTF8;
                return false;
            }
        }
        if (lead == 0xC2 && static_cast<unsigned char>(more[0]) < 0xA0) {
            GLOBAL_VAR.ERROR_NUMBER = 3;
            return false;
        }
        return true;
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
        char more[3];
        int extra = 0;
        if (!isFileChar(static_cast<unsigned char>(c))) {
            if (static_cast<unsigned char>(c) < 0x80) {
                GLOBAL_VAR.ERROR_NUMBER = 3;
                return false;
            }
            if (!r.rest(static_cast<unsigned char>(c), more, extra)) return false;
        }
        if (c != ' ') copying = true;
        // A character that does not fit whole is left out with the rest of the line.
        if (copying && length + extra < MAX_FIELD) {
            line[length++] = c;
            for (int k = 0; k < extra; ++k) line[length++] = more[k];
        } else if (copying) {
            length = MAX_FIELD;
        }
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

// A field written as a number with a decimal comma: digits, one comma, digits.
bool commaNumberField(std::string_view f)
{
    std::size_t i = 0;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
    const std::size_t comma = f.find(',', i);
    if (comma == std::string_view::npos || comma == i || comma + 1 >= f.size()) return false;
    for (std::size_t k = i; k < f.size(); ++k)
        if (k != comma && (f[k] < '0' || f[k] > '9')) return false;
    return true;
}

// Whether every non-empty line holds the same number, one or more, of
// semicolons outside quoted fields (as the programs of decimal-comma locales
// write their files), and whether a field of them reads as a number with a
// decimal comma. false with ERROR_NUMBER 1 on a read failure.
bool semicolonRows(DataStream& in, bool& semicolons, bool& decimalComma)
{
    semicolons = decimalComma = false;
    int rowCount = -1, count = 0;
    char quote = 0;
    bool fieldStart = true, lineStart = true;
    char field[MAX_FIELD];
    int length = 0;
    auto endField = [&]() {
        if (!decimalComma && length > 0 && length < MAX_FIELD)
            decimalComma = commaNumberField(std::string_view(field, static_cast<std::size_t>(length)));
        length = 0;
        fieldStart = true;
    };
    for (;;) {
        char c;
        int eol, eof, status;
        GETNEXTCHAR(in, c, eol, eof, status);
        if (status != 0) {
            FILE_SPEC.FILE_IO_STATUS = status;
            GLOBAL_VAR.ERROR_NUMBER = 1;
            return false;
        }
        if (eol || eof) {
            if (!lineStart) {
                endField();
                if (count == 0 || (rowCount >= 0 && count != rowCount)) return true;
                rowCount = count;
            }
            if (eof) break;
            count = 0;
            quote = 0;
            lineStart = true;
            continue;
        }
        lineStart = false;
        if (quote != 0) {
            if (c == quote) quote = 0;
            continue;
        }
        if (fieldStart && c == ' ') continue;
        if (fieldStart && isQuoteMark(c)) {
            quote = c;
            fieldStart = false;
            length = MAX_FIELD;  // a quoted field is text
            continue;
        }
        if (c == ';') {
            ++count;
            endField();
            continue;
        }
        fieldStart = false;
        if (c != ' ' && length < MAX_FIELD) field[length++] = c;
    }
    semicolons = rowCount > 0;
    if (!semicolons) decimalComma = false;
    return true;
}

// Phase 3: whether the first non-empty line looks like a row of names.
bool guessNames(DataStream& in, char delimiter, int& names)
{
    LineReader r(in);
    names = 1;
    const bool emptyFieldsShow = delimiter == ',' || delimiter == '\t' || delimiter == ';';
    bool atFieldStart = true;
    // Other programs write a names row with every name in double quotation
    // marks; a row of quoted and bare fields alike is taken for data.
    bool inQuote = false;      // in the quoted name being read
    bool afterMark = false;    // the character after an opening mark is next
    bool quoted = false, bare = false;
    bool firstField = true, emptyFirst = false;
    for (;;) {
        char c;
        bool eol, eof, none;
        if (!r.next(c, eol, eof, none)) return false;
        if (none) return true;
        if (eol || eof) {
            // (R's empty name heads row names: other names must follow it.)
            if ((emptyFieldsShow && atFieldStart) || inQuote || (quoted && bare) || (emptyFirst && firstField))
                names = 0;
            return true;
        }
        if (c == '\t' && delimiter != '\t') c = ' ';
        if (atFieldStart || afterMark) {
            if (c == ' ' && !afterMark) continue;
            if (atFieldStart && c == '"') {
                inQuote = quoted = afterMark = true;
                atFieldStart = false;
                continue;
            }
            if (!afterMark) bare = true;
            // R heads its column of row names with an empty quoted name.
            if (afterMark && c == '"' && firstField) {
                inQuote = afterMark = false;
                emptyFirst = true;
                continue;
            }
            char letter[4] = {c};
            int extra = 0;
            if (static_cast<unsigned char>(c) >= 0x80) {
                const int error = GLOBAL_VAR.ERROR_NUMBER;
                if (!r.rest(static_cast<unsigned char>(c), letter + 1, extra)) {
                    if (GLOBAL_VAR.ERROR_NUMBER == 1) return false;
                    GLOBAL_VAR.ERROR_NUMBER = error;  // phase 4 says what is wrong with it
                    names = 0;
                    return true;
                }
            }
            if (!beginsWithLetter(std::string_view(letter, static_cast<std::size_t>(1 + extra)))) {
                names = 0;  // an empty field (a delimiter) or not a letter
                return true;
            }
            atFieldStart = afterMark = false;
        } else if (inQuote) {
            if (c == '"') inQuote = false;
        } else if (delimiter != '\0' && c == delimiter) {
            atFieldStart = true;
            firstField = false;
        }
    }
}

// CHECKFIELD's body, inline in the scan's loop over every field.
// judge false skips the numeric rule for a field whose variable already
// holds text (its type can no longer change).
inline void checkField(std::string_view field, char delimiter, int eol, int eof, int& namesFlag, char& type,
                       int& fieldCount, bool mayHaveBlanks, bool judge = true, bool noteMissing = false)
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
        if (judge && !judgedNumeric(field.substr(0, n), mayHaveBlanks)) {
            // Another program's missing number leaves its column numeric.
            const int spelling = noteMissing ? otherMissingSpelling(field.substr(0, n)) : -1;
            if (spelling < 0) {
                type = 'C';
            } else if (fieldCount <= MAX_VARS_LIMIT) {
                ++g_otherMissing[fieldCount][spelling];
                g_anyOtherMissing = true;
            }
        }
    } else {
        // The first name may be R's empty one over its row names: a generic name then.
        const std::string_view name = field.substr(0, n);
        namesFlag = n > 0 && (nameField(name) || (fieldCount == 1 && name == "\"\"")) ? 1 : 0;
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
        checkField(r.field(), delimiter, r.rowEnd, r.fileEnd, namesFlag, type, count, !r.plain, !textAlready, true);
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

namespace {

// The stream's first bytes as they lie in the file, whatever its pieces.
std::size_t firstBytes(DataStream& in, unsigned char* out, std::size_t n)
{
    std::size_t got = 0;
    while (got < n) {
        if (!in.hasBuffered() && in.refill() <= 0) break;
        out[got++] = in.take();
    }
    return got;
}

// Reads the open file through a UTF-8 copy of its text from now on.
DataStream* readAs(DataStream& in, TextEncoding from)
{
    std::unique_ptr<DataStream> copy = transcodedStream(in, from);
    DataStream* s = copy.get();
    if (!copy || !REPLACEINSTREAM(FILE_SPEC.DATA_FILE, std::move(copy))) {
        FILE_SPEC.FILE_IO_STATUS = 1;
        GLOBAL_VAR.ERROR_NUMBER = 1;
        return nullptr;
    }
    FILE_SPEC.TEXT_ENCODING = static_cast<int>(from);
    return s;
}

static_assert(NOT_UTF8 != OPEN_CANCELLED && NOT_UTF8 != 0, "the scan's inner verdict is no error of its own");

// A file that is not UTF-8 is read as Windows-1252 (what spreadsheets write
// by default), once; a file that announced UTF-8 with its mark stays what it
// is, and its faulty byte is an illegal character.
bool turnsToWindows1252()
{
    if (GLOBAL_VAR.ERROR_NUMBER != NOT_UTF8) return false;
    if (FILE_SPEC.TEXT_ENCODING != static_cast<int>(TextEncoding::Utf8)) {
        GLOBAL_VAR.ERROR_NUMBER = 3;
        return false;
    }
    GLOBAL_VAR.ERROR_NUMBER = 0;
    return true;
}

// Phases 1 to 3 and the question; false when they stopped (ERROR_NUMBER set).
bool guessStructure(DataStream& in)
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    char line[MAX_FIELD];
    int length = 0;
    if (!rewindInput(in) || !readFirstLine(in, line, length)) return false;
    char delimiter = guessDelimiter(line, length);
    FILE_SPEC.DECIMAL_COMMA = 0;
    if (delimiter != '\t' && std::string_view(line, static_cast<std::size_t>(length)).find(';') != std::string_view::npos) {
        bool semicolons = false, decimalComma = false;
        if (!rewindInput(in) || !semicolonRows(in, semicolons, decimalComma)) return false;
        // A comma guess gives way only to numbers that need the commas.
        if (semicolons && (delimiter != ',' || decimalComma)) {
            delimiter = ';';
            FILE_SPEC.DECIMAL_COMMA = decimalComma ? 1 : 0;
        }
    }

    int names = 0;
    if (!rewindInput(in) || !guessNames(in, delimiter, names)) return false;
    askFileStructure(delimiter, names);
    if (GLOBAL_VAR.ERROR_NUMBER != 0) return false;  // the open was given up
    if (delimiter != ',' && delimiter != ' ' && delimiter != '\t' && delimiter != ';') delimiter = '\0';
    FILE_SPEC.DELIMITER = delimiter;
    FILE_SPEC.NAMES_IN_FILE = names != 0 ? 1 : 0;
    return true;
}

}  // namespace

void GETFILEINFO()
{
    DataStream* in = INSTREAM(FILE_SPEC.DATA_FILE);
    if (!in) return;
    g_marks.clear();

    GLOBAL_VAR.ERROR_NUMBER = 0;
    FILE_SPEC.FILE_VARS = 0;
    FILE_SPEC.FILE_CASES = 0;
    FILE_SPEC.DELIMITER = '\0';
    FILE_SPEC.DECIMAL_COMMA = 0;
    FILE_SPEC.FILE_IO_STATUS = 0;
    FILE_SPEC.TEXT_ENCODING = static_cast<int>(TextEncoding::Utf8);
    forgetOtherMissing();

    // A byte-order mark says how the text is written.
    if (!rewindInput(*in)) return;
    unsigned char mark[3];
    std::size_t markLength = 0;
    const TextEncoding marked = markedEncoding(mark, firstBytes(*in, mark, 3), markLength);
    if (marked == TextEncoding::Utf8Mark) {
        in->setStart(markLength);
        FILE_SPEC.TEXT_ENCODING = static_cast<int>(marked);
    } else if (marked != TextEncoding::Utf8) {
        in->setStart(markLength);
        if (!(in = readAs(*in, marked))) return;
    }

    if (!guessStructure(*in)) {
        if (!turnsToWindows1252() || !(in = readAs(*in, TextEncoding::Windows1252)) || !guessStructure(*in)) {
            if (GLOBAL_VAR.ERROR_NUMBER == NOT_UTF8) GLOBAL_VAR.ERROR_NUMBER = 3;
            return;
        }
    }
    scanRows(*in);
    if (turnsToWindows1252()) {
        g_marks.clear();
        forgetOtherMissing();
        if (!(in = readAs(*in, TextEncoding::Windows1252))) return;
        scanRows(*in);
        if (GLOBAL_VAR.ERROR_NUMBER == NOT_UTF8) GLOBAL_VAR.ERROR_NUMBER = 3;
    }
}

OtherMissing scannedOtherMissing()
{
    OtherMissing found;
    if (!g_anyOtherMissing) return found;
    for (int v = 1; v <= std::min(FILE_SPEC.FILE_VARS, MAX_VARS_LIMIT); ++v) {
        if (FILE_SPEC.FILE_VAR_TYPE[v] == 'C') continue;
        for (int k = 0; k < OTHER_MISSING_SPELLINGS; ++k) found.fields[k] += g_otherMissing[v][k];
    }
    for (int k = 0; k < OTHER_MISSING_SPELLINGS; ++k) {
        if (found.fields[k] == 0) continue;
        if (!found.spellings.empty()) found.spellings += ", ";
        found.spellings += kOtherMissing[k];
        found.total += found.fields[k];
    }
    return found;
}
