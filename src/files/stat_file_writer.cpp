#include "files/stat_file_writer.h"

#include <sys/types.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <readstat.h>

#include "data/dataset_store.h"
#include "data/file_replace.h"
#include "files/data_writer.h"
#include "files/stat_file_reader.h"
#include "state/global_state.h"

namespace {

enum class Kind { Text, Sav, Dta, ReadOnly };

Kind kindOf(const std::string& path)
{
    const std::string ending = fileEnding(path);
    if (ending == "sav") return Kind::Sav;
    if (ending == "dta") return Kind::Dta;
    if (ending == "zsav" || ending == "por" || ending == "sas7bdat" || ending == "xpt") return Kind::ReadOnly;
    return Kind::Text;
}

// ReadStat takes a count below len as a failed write; it would take -1, as
// its size_t, for success, so a failure returns 0.
ssize_t putBytes(const void* data, size_t len, void* ctx)
{
    BlockWriter& out = *static_cast<BlockWriter*>(ctx);
    out.put(data, len);
    return out.ok() ? static_cast<ssize_t>(len) : 0;
}

// A character cell as the text writer takes it (an empty string for a blank
// or unset cell).
std::string characterValue(int c, int v) { return std::string(characterCellText(CHARVM(c, v))); }

std::string upper(std::string s)
{
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// What ReadStat lets through but SPSS refuses: its reserved words in any
// case (ReadStat knows only the upper-case ones) and two names that differ
// only in case, which SPSS takes for one. 0 for none, else the variable
// with its reason in `why`.
int spssRefusal(const std::vector<std::string>& names, std::string& why)
{
    static const char* const reserved[] = {"ALL", "AND", "BY", "EQ", "GE", "GT", "LE",
                                           "LT",  "NE",  "NOT", "OR", "TO", "WITH"};
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string name = upper(names[k]);
        if (std::find_if(std::begin(reserved), std::end(reserved), [&](const char* r) { return name == r; }) !=
            std::end(reserved)) {
            why = readstat_error_message(READSTAT_ERROR_NAME_IS_RESERVED_WORD);
            return static_cast<int>(k) + 1;
        }
        for (std::size_t j = 0; j < k; ++j)
            if (upper(names[j]) == name) {
                why = "SPSS ignores case, so it is the name of variable " + std::to_string(j + 1) + ", " + names[j];
                return static_cast<int>(k) + 1;
            }
    }
    return 0;
}

struct WriterFree {
    void operator()(readstat_writer_t* w) const { readstat_writer_free(w); }
};
using Writer = std::unique_ptr<readstat_writer_t, WriterFree>;

// The variables as ReadStat is to write them, with the value labels the
// file they came from gave them. Stata labels whole numbers only, SPSS
// texts too.
std::vector<readstat_variable_t*> addVariables(readstat_writer_t* w, Kind kind)
{
    const Dataset& d = GLOBAL_VAR.DATA;
    std::vector<readstat_variable_t*> vars;
    for (int v = 1; v <= d.N_VARS; ++v) {
        const std::string name = d.VAR_NAME[v].trimmed();
        if (d.VAR_TYPE[v] == 'C') {
            const auto texts = FILE_SPEC.TEXT_VALUE_LABELS.find(name);
            const bool labelled = kind == Kind::Sav && texts != FILE_SPEC.TEXT_VALUE_LABELS.end() && !texts->second.empty();
            std::size_t width = 1;
            for (int c = 1; c <= d.N_CASES; ++c) width = std::max(width, characterValue(c, v).size());
            // A labelled text no case holds still fits the variable.
            if (labelled)
                for (const auto& entry : texts->second) width = std::max(width, entry.first.size());
            readstat_variable_t* var = readstat_add_variable(w, name.c_str(), READSTAT_TYPE_STRING, width);
            vars.push_back(var);
            if (!labelled) continue;
            readstat_label_set_t* set = readstat_add_label_set(w, READSTAT_TYPE_STRING, name.c_str());
            for (const auto& [text, label] : texts->second) readstat_label_string_value(set, text.c_str(), label.c_str());
            readstat_variable_set_label_set(var, set);
            continue;
        }
        readstat_variable_t* var = readstat_add_variable(w, name.c_str(), READSTAT_TYPE_DOUBLE, 0);
        vars.push_back(var);
        const auto labels = FILE_SPEC.VALUE_LABELS.find(name);
        if (labels == FILE_SPEC.VALUE_LABELS.end()) continue;
        readstat_label_set_t* set = nullptr;
        for (const auto& [x, label] : labels->second) {
            if (kind == Kind::Dta && !(x == std::floor(x) && std::fabs(x) <= 2147483647.0)) continue;
            if (!set) set = readstat_add_label_set(w, READSTAT_TYPE_DOUBLE, name.c_str());
            readstat_label_double_value(set, x, label.c_str());
        }
        if (set) readstat_variable_set_label_set(var, set);
    }
    return vars;
}

readstat_error_t writeCases(readstat_writer_t* w, const std::vector<readstat_variable_t*>& vars)
{
    const Dataset& d = GLOBAL_VAR.DATA;
    for (int c = 1; c <= d.N_CASES; ++c) {
        readstat_error_t e = readstat_begin_row(w);
        for (int v = 1; v <= d.N_VARS && e == READSTAT_OK; ++v) {
            readstat_variable_t* var = vars[static_cast<std::size_t>(v - 1)];
            if (d.VAR_TYPE[v] == 'C') {
                e = readstat_insert_string_value(w, var, characterValue(c, v).c_str());
            } else {
                const double x = REALVM(c, v);
                e = x == MISSING_VALUE ? readstat_insert_missing_value(w, var) : readstat_insert_double_value(w, var, x);
            }
        }
        if (e == READSTAT_OK) e = readstat_end_row(w);
        if (e != READSTAT_OK) return e;
    }
    return readstat_end_writing(w);
}

int refuseName(int v, const std::string& why)
{
    FILE_SPEC.FOREIGN_FAULT = "variable " + std::to_string(v) + ", " + GLOBAL_VAR.DATA.VAR_NAME[v].trimmed() + ": " + why;
    return STAT_FILE_REFUSED;
}

}  // namespace

bool isWritableStatFileName(const std::string& path)
{
    const Kind k = kindOf(path);
    return k == Kind::Sav || k == Kind::Dta;
}

int checkSaveEnding(const std::string& path) { return kindOf(path) == Kind::ReadOnly ? ENDING_NOT_WRITTEN : 0; }

int WRITESTATFILE(const std::string& path)
{
    const Kind kind = kindOf(path);
    if (kind != Kind::Sav && kind != Kind::Dta) return ENDING_NOT_WRITTEN;
    if (checkSaveTarget(path) != 0) return 120;
    FILE_SPEC.FOREIGN_FAULT.clear();

    Writer w(readstat_writer_init());
    if (!w) return 120;
    readstat_set_data_writer(w.get(), putBytes);
    // 118 (Stata 14 on) is the first to hold its texts in UTF-8.
    if (kind == Kind::Dta) readstat_writer_set_file_format_version(w.get(), 118);
    const std::vector<readstat_variable_t*> vars = addVariables(w.get(), kind);

    // The descriptor is known only inside replaceFile; ReadStat writes
    // nothing before the first row, so the names are judged before any file
    // is made (and what it wrote would wait in the block all the same).
    BlockWriter sink;
    const long cases = GLOBAL_VAR.DATA.N_CASES;
    readstat_error_t e = kind == Kind::Sav ? readstat_begin_writing_sav(w.get(), &sink, cases)
                                           : readstat_begin_writing_dta(w.get(), &sink, cases);
    if (e != READSTAT_OK) {
        FILE_SPEC.FOREIGN_FAULT = readstat_error_message(e);
        return STAT_FILE_REFUSED;
    }
    std::vector<std::string> names;
    for (std::size_t k = 0; k < vars.size(); ++k) {
        e = readstat_validate_variable(w.get(), vars[k]);
        if (e != READSTAT_OK) return refuseName(static_cast<int>(k) + 1, readstat_error_message(e));
        names.push_back(GLOBAL_VAR.DATA.VAR_NAME[k + 1].trimmed());
    }
    std::string why;
    if (kind == Kind::Sav)
        if (const int v = spssRefusal(names, why)) return refuseName(v, why);

    readstat_error_t written = READSTAT_OK;
    const int error = replaceFile(path, [&](int fd) {
        sink.attach(fd);
        written = writeCases(w.get(), vars);
        return sink.flush() && written == READSTAT_OK;
    });
    // A fault of ReadStat's own, not the disk's, is said as it said it.
    if (written != READSTAT_OK && written != READSTAT_ERROR_WRITE) {
        FILE_SPEC.FOREIGN_FAULT = readstat_error_message(written);
        return STAT_FILE_REFUSED;
    }
    return error;
}

int writeDataFileAs(const std::string& path)
{
    switch (kindOf(path)) {
    case Kind::Sav:
    case Kind::Dta: return WRITESTATFILE(path);
    case Kind::ReadOnly: return ENDING_NOT_WRITTEN;
    case Kind::Text: break;
    }
    return WRITEDATAFILE(path);
}
