#include "files/stat_file_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <string_view>
#include <vector>

#include <readstat.h>

#include "data/dataset_store.h"
#include "files/data_file.h"
#include "files/input_load.h"
#include "data/utf8_text.h"
#include "files/reader_hooks.h"
#include "state/global_state.h"

namespace {

constexpr int EMPTY_FILE = 2;
constexpr int TOO_MANY_VARIABLES = 9;
constexpr int TOO_MANY_CASES = 10;

enum class Kind { None, Sav, Por, Dta, Sas7bdat, Xport };

Kind kindOf(const std::string& path)
{
    const std::string ending = fileEnding(path);
    if (ending == "sav" || ending == "zsav") return Kind::Sav;
    if (ending == "por") return Kind::Por;
    if (ending == "dta") return Kind::Dta;
    if (ending == "sas7bdat") return Kind::Sas7bdat;
    if (ending == "xpt") return Kind::Xport;
    return Kind::None;
}

const char* kindName(Kind k)
{
    switch (k) {
    case Kind::Sav: return "an SPSS";
    case Kind::Por: return "an SPSS portable";
    case Kind::Dta: return "a Stata";
    case Kind::Sas7bdat: return "a SAS";
    case Kind::Xport: return "a SAS transport";
    case Kind::None: break;
    }
    return "";
}

// A text of the file as the store may keep it. ReadStat passes on the bytes
// of the formats that do not say their encoding (SAS transport, older
// Stata): a byte that begins no UTF-8 character is read as Windows-1252, as a
// text file that is not UTF-8 is. A control character (a line break inside
// a string, say) counts as a blank, so that the value stays one word.
// `decoded` is set when a byte was read as Windows-1252: the user is told, as
// for a text file (warning 7).
std::string printableText(std::string_view text, bool& decoded)
{
    if (isPrintableUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8CharacterAt(text, i);
        if (n == 0) decoded = true;
        const std::string character = n == 0 ? windows1252Utf8(b) : std::string(text.substr(i, n));
        out += isPrintableUtf8(character) ? character : std::string(" ");
        i += n == 0 ? 1 : n;
    }
    return out;
}

// The file as ReadStat gives it, held until it has been read without fault.
struct Column {
    std::string name;
    std::string labelSet;  // the name of its value labels' set, if any
    bool text = false;
    std::vector<double> numbers;     // MISSING_VALUE for a missing number
    std::vector<std::string> texts;  // at most MAX_FIELD bytes, leading blanks off
};

struct Table {
    Kind kind = Kind::None;
    int version = 0;  // the format's version, from the metadata (which comes before the variables)
    std::vector<Column> columns;
    int cases = 0;
    bool windows1252 = false;  // a text had a byte read as Windows-1252
    int maxVars = 0, maxCases = 0;
    int refusal = 0;  // 9 or 10: the file does not fit the block
    bool noMemory = false;
    std::map<std::string, std::map<double, std::string>> labelSets;
    std::map<std::string, std::map<std::string, std::string>> textLabelSets;  // by the value as loaded
};

int onMetadata(readstat_metadata_t* metadata, void* ctx)
{
    Table& t = *static_cast<Table*>(ctx);
    t.version = readstat_get_file_format_version(metadata);
    if (readstat_get_var_count(metadata) > t.maxVars) t.refusal = TOO_MANY_VARIABLES;
    else if (readstat_get_row_count(metadata) > t.maxCases) t.refusal = TOO_MANY_CASES;
    return t.refusal ? READSTAT_HANDLER_ABORT : READSTAT_HANDLER_OK;
}

int onVariable(int index, readstat_variable_t* variable, const char* labelSet, void* ctx)
{
    Table& t = *static_cast<Table*>(ctx);
    if (index + 1 > t.maxVars) {
        t.refusal = TOO_MANY_VARIABLES;
        return READSTAT_HANDLER_ABORT;
    }
    try {
        if (static_cast<std::size_t>(index) >= t.columns.size()) t.columns.resize(static_cast<std::size_t>(index) + 1);
        Column& col = t.columns[static_cast<std::size_t>(index)];
        const char* name = readstat_variable_get_name(variable);
        col.name = printableText(name ? name : "", t.windows1252);
        col.text = readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_STRING;
        // ReadStat hands Stata's name of the labels straight from the file's
        // list of them, where a name that fills its field has no terminating
        // zero: read no further than the field.
        const std::size_t field = t.version >= 118 ? 129 : t.version >= 108 ? 33 : 9;
        col.labelSet = !labelSet ? std::string()
                       : t.kind == Kind::Dta ? std::string(labelSet, strnlen(labelSet, field))
                                             : std::string(labelSet);
    } catch (const std::bad_alloc&) {
        t.noMemory = true;
        return READSTAT_HANDLER_ABORT;
    }
    return READSTAT_HANDLER_OK;
}

int onValue(int obs, readstat_variable_t* variable, readstat_value_t value, void* ctx)
{
    Table& t = *static_cast<Table*>(ctx);
    if (obs + 1 > t.maxCases) {
        t.refusal = TOO_MANY_CASES;
        return READSTAT_HANDLER_ABORT;
    }
    const int index = readstat_variable_get_index(variable);
    if (index < 0 || static_cast<std::size_t>(index) >= t.columns.size()) return READSTAT_HANDLER_OK;
    Column& col = t.columns[static_cast<std::size_t>(index)];
    const std::size_t row = static_cast<std::size_t>(obs);
    try {
        t.cases = std::max(t.cases, obs + 1);
        if (col.text) {
            if (col.texts.size() <= row) col.texts.resize(row + 1);
            const char* s = readstat_value_is_missing(value, variable) ? nullptr : readstat_string_value(value);
            const std::string printable = s ? printableText(s, t.windows1252) : std::string();
            std::string_view text = printable;
            while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
            col.texts[row] = std::string(text.substr(0, utf8Prefix(text, 250)));
        } else {
            if (col.numbers.size() <= row) col.numbers.resize(row + 1, MISSING_VALUE);
            double x = MISSING_VALUE;
            if (!readstat_value_is_missing(value, variable)) x = readstat_double_value(value);
            // What the store cannot tell from missing is missing, as in a text file.
            if (!std::isfinite(x) || std::fabs(x) >= MISSING_LIMIT) x = MISSING_VALUE;
            col.numbers[row] = x;
        }
    } catch (const std::bad_alloc&) {
        t.noMemory = true;
        return READSTAT_HANDLER_ABORT;
    }
    return READSTAT_HANDLER_OK;
}

// Whether the file begins as a file of its kind does: only the signature
// each format puts first, so that a file under the wrong ending is said to
// be one instead of failing somewhere inside ReadStat with another reason.
bool beginsAsItsKind(Kind kind, const std::string& path)
{
    unsigned char head[1024] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;  // ReadStat says why it cannot be opened
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    const std::string_view text(reinterpret_cast<const char*>(head), n);
    switch (kind) {
    case Kind::Sav: return text.substr(0, 4) == "$FL2" || text.substr(0, 4) == "$FL3";
    case Kind::Por: return text.find("SPSSPORT") != std::string_view::npos;
    case Kind::Dta:
        // From Stata 13 on a tag; before, the version, the byte order and the file type.
        return text.substr(0, 11) == "<stata_dta>" ||
               (n >= 4 && head[0] >= 104 && head[0] <= 115 && (head[1] == 1 || head[1] == 2) && head[2] == 1);
    case Kind::Sas7bdat: {
        static const unsigned char magic[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC2, 0xEA, 0x81, 0x60};
        return n >= 32 && std::memcmp(head, magic, sizeof magic) == 0;
    }
    case Kind::Xport: return text.substr(0, 20) == "HEADER RECORD*******";
    case Kind::None: break;
    }
    return false;
}

int onValueLabel(const char* labelSet, readstat_value_t value, const char* label, void* ctx)
{
    Table& t = *static_cast<Table*>(ctx);
    // The labels of tagged missing values name no loaded value.
    if (!labelSet || !label || readstat_value_is_tagged_missing(value)) return READSTAT_HANDLER_OK;
    try {
        if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
            const char* text = readstat_string_value(value);
            // Of two texts loaded alike, the first one's label.
            if (text) t.textLabelSets[labelSet].emplace(characterValueText(printableText(text, t.windows1252)),
                                                 printableText(label, t.windows1252));
            return READSTAT_HANDLER_OK;
        }
        t.labelSets[labelSet][readstat_double_value(value)] = printableText(label, t.windows1252);
    } catch (const std::bad_alloc&) {
        t.noMemory = true;
        return READSTAT_HANDLER_ABORT;
    }
    return READSTAT_HANDLER_OK;
}

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

readstat_error_t parse(Kind kind, readstat_parser_t* parser, const std::string& path, Table& t)
{
    switch (kind) {
    case Kind::Sav: return readstat_parse_sav(parser, path.c_str(), &t);
    case Kind::Por: return readstat_parse_por(parser, path.c_str(), &t);
    case Kind::Dta: return readstat_parse_dta(parser, path.c_str(), &t);
    case Kind::Sas7bdat: return readstat_parse_sas7bdat(parser, path.c_str(), &t);
    case Kind::Xport: return readstat_parse_xport(parser, path.c_str(), &t);
    case Kind::None: break;
    }
    return READSTAT_ERROR_PARSE;
}

void store(const Table& t, const std::string& path, bool fitted)
{
    Dataset& d = GLOBAL_VAR.DATA;
    const int nVars = static_cast<int>(t.columns.size());
    const bool wasEmpty = d.N_VARS == 0 && d.N_CASES == 0;
    WIPEMEM();
    if (fitted && wasEmpty && GLOBAL_VAR.ERROR_NUMBER == 0) fitCellBlock(t.cases, nVars);
    FILE_SPEC.DATA_FILE_NAME = path;
    // The dataset then stands as a text file with a names row would leave it.
    FILE_SPEC.DELIMITER = ',';
    FILE_SPEC.NAMES_IN_FILE = 1;
    FILE_SPEC.DECIMAL_COMMA = 0;
    FILE_SPEC.TEXT_ENCODING = static_cast<int>(TextEncoding::Utf8);
    FILE_SPEC.OTHER_MISSING.clear();
    FILE_SPEC.OTHER_MISSING_FIELDS = 0;
    FILE_SPEC.FILE_VARS = nVars;
    FILE_SPEC.FILE_CASES = t.cases;
    for (int v = 1; v <= MAX_VARS_LIMIT; ++v) {
        const bool text = v <= nVars && t.columns[static_cast<std::size_t>(v - 1)].text;
        d.VAR_TYPE[v] = text ? 'C' : 'N';
        FILE_SPEC.FILE_VAR_TYPE[v] = d.VAR_TYPE[v];
    }
    // In the text reader's order: the encoding before the names.
    if (t.windows1252) showReaderWarning(WINDOWS_1252_WARNING);
    bool cutName = false;
    for (int v = 1; v <= nVars; ++v)
        cutName = setVariableName(t.columns[static_cast<std::size_t>(v - 1)].name, v) || cutName;
    if (cutName) showReaderWarning(1);
    if (replaceDuplicateNames(nVars)) showReaderWarning(2);
    FILE_SPEC.VALUE_LABELS.clear();
    FILE_SPEC.TEXT_VALUE_LABELS.clear();
    for (int v = 1; v <= nVars; ++v) {
        const Column& col = t.columns[static_cast<std::size_t>(v - 1)];
        const auto set = t.labelSets.find(col.labelSet);
        if (!col.text && set != t.labelSets.end()) FILE_SPEC.VALUE_LABELS[d.VAR_NAME[v].trimmed()] = set->second;
        const auto textSet = t.textLabelSets.find(col.labelSet);
        if (col.text && textSet != t.textLabelSets.end())
            FILE_SPEC.TEXT_VALUE_LABELS[d.VAR_NAME[v].trimmed()] = textSet->second;
    }

    d.N_VARS = std::min(nVars, d.MAX_VARS);
    d.N_CASES = std::min(t.cases, d.MAX_CASES);
    bool cutValue = false;
    for (int v = 1; v <= d.N_VARS; ++v) {
        const Column& col = t.columns[static_cast<std::size_t>(v - 1)];
        for (int c = 1; c <= d.N_CASES; ++c) {
            const std::size_t row = static_cast<std::size_t>(c - 1);
            if (col.text) {
                cutValue = storeCharacterValue(row < col.texts.size() ? std::string_view(col.texts[row]) : "", c, v) ||
                           cutValue;
            } else {
                const double x = row < col.numbers.size() ? col.numbers[row] : MISSING_VALUE;
                if (x == MISSING_VALUE)
                    PUTVIRTUAL(std::string_view(), c, v);
                else
                    PUTNUMBERS(&x, 1, c, v);
            }
        }
    }
    if (cutValue) showReaderWarning(3);
}

}  // namespace

std::string fileEnding(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ending = path.substr(dot + 1);
    for (char& ch : ending) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ending;
}

bool isStatFileName(const std::string& path) { return kindOf(path) != Kind::None; }

namespace {

// The label of a value of variable v in the labels kept by variable name.
template <typename Value>
std::string labelOf(const std::map<std::string, std::map<Value, std::string>>& byName, int v, const Value& value)
{
    if (v < 1 || v > MAX_VARS_LIMIT || byName.empty()) return {};
    const auto labels = byName.find(GLOBAL_VAR.DATA.VAR_NAME[v].trimmed());
    if (labels == byName.end()) return {};
    const auto label = labels->second.find(value);
    return label == labels->second.end() ? std::string() : label->second;
}

}  // namespace

std::string valueLabelOf(int v, double x) { return labelOf(FILE_SPEC.VALUE_LABELS, v, x); }

std::string valueLabelOf(int v, const std::string& text) { return labelOf(FILE_SPEC.TEXT_VALUE_LABELS, v, text); }

int readStatFile(const std::string& path, bool fitted)
{
    const Kind kind = kindOf(path);
    FILE_SPEC.FOREIGN_FAULT.clear();
    if (!beginsAsItsKind(kind, path)) {
        FILE_SPEC.FOREIGN_FAULT = baseName(path) + " is not " + kindName(kind) + " data file";
        return NOT_WHAT_ENDING_SAYS;
    }
    Table t;
    t.kind = kind;
    t.maxVars = std::min(GLOBAL_VAR.DATA.MAX_VARS, MAX_VARS_LIMIT);
    t.maxCases = GLOBAL_VAR.DATA.MAX_CASES;
    readstat_parser_t* parser = readstat_parser_init();
    if (!parser) {
        FILE_SPEC.FOREIGN_FAULT = baseName(path) + ": " + readstat_error_message(READSTAT_ERROR_MALLOC);
        return STAT_FILE_UNREADABLE;
    }
    readstat_set_metadata_handler(parser, onMetadata);
    readstat_set_variable_handler(parser, onVariable);
    readstat_set_value_handler(parser, onValue);
    readstat_set_value_label_handler(parser, onValueLabel);
    const readstat_error_t fault = parse(kind, parser, path, t);
    readstat_parser_free(parser);

    if (t.refusal != 0) return t.refusal;
    if (t.noMemory || fault != READSTAT_OK) {
        // Memory the copy cannot have is this file's failure, not the program's.
        const std::string why = readstat_error_message(t.noMemory ? READSTAT_ERROR_MALLOC : fault);
        FILE_SPEC.FOREIGN_FAULT = baseName(path) + ": " + why;
        return STAT_FILE_UNREADABLE;
    }
    if (t.columns.empty()) return EMPTY_FILE;
    store(t, path, fitted);
    return 0;
}
