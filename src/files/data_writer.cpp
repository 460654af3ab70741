#include "files/data_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "data/file_replace.h"
#include "data/value_text.h"

namespace {

// The longest field a cell gives: a quoted 12-character value or a number,
// and its comma.
constexpr std::size_t FIELD_ROOM = std::max<std::size_t>(FLOAT_TEXT_ROOM, Name12::ROOM) + 4;

// The rows, gathered in one block: room for one more field at a time.
class RowWriter : public BlockWriter {
public:
    using BlockWriter::BlockWriter;
    char* room() { return BlockWriter::room(FIELD_ROOM); }
};

// A character cell as the reader takes it back: its characters up to the
// first blank after at least one, in quotation marks. A value that holds a
// double quotation mark goes in single ones, which the reader also takes; a
// blank or unset cell is a quoted blank.
// A value holding both marks has no quoted form (it came from a file, where
// it is legal, or from before the editor refused it): false, nothing written.
bool putCharacterValue(RowWriter& out, const Name12& cell)
{
    const std::string_view text = characterCellText(cell);
    const bool shown = !text.empty();
    const std::size_t n = shown ? text.size() : 1;
    const char* chars = shown ? text.data() : " ";
    const bool doubleMark = std::memchr(chars, '"', n) != nullptr;
    const bool singleMark = std::memchr(chars, '\'', n) != nullptr;
    if (doubleMark && singleMark) return false;
    const char mark = doubleMark ? '\'' : '"';
    char* p = out.room();
    p[0] = mark;
    std::memcpy(p + 1, chars, n);
    p[n + 1] = mark;
    out.advance(n + 2);
    return true;
}

// The cell that stopped the last save, and why (0: none did).
struct Refusal {
    int error = 0;
    int caseNo = 0;
    int var = 0;
};
Refusal g_refused;

// False when a cell cannot be written; g_refused then says which.
bool putRows(RowWriter& out)
{
    const Dataset& d = GLOBAL_VAR.DATA;
    for (int v = 1; v <= d.N_VARS; ++v) {
        if (v > 1) out.put(',');
        const std::string name = d.VAR_NAME[v].trimmed();
        if (!savableName(name)) {
            g_refused = {163, 0, v};
            return false;
        }
        out.put(name.data(), name.size());
    }
    out.put("\r\n", 2);
    for (int c = 1; c <= d.N_CASES && out.ok(); ++c) {
        for (int v = 1; v <= d.N_VARS; ++v) {
            if (v > 1) out.put(',');
            if (d.VAR_TYPE[v] != 'C') {
                out.advance(floatText(REALVM(c, v), out.room()));
            } else if (!putCharacterValue(out, CHARVM(c, v))) {
                g_refused = {162, c, v};
                return false;
            }
        }
        out.put("\r\n", 2);
    }
    out.flush();
    return true;
}

}  // namespace

int checkSaveTarget(const std::string& path)
{
    if (path.find_first_not_of(' ') == std::string::npos) return 120;
    const std::string target = saveTarget(path);
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return 120;
        // A device or a pipe is written through, as every other output writes it.
        if (!S_ISREG(st.st_mode)) return ::access(target.c_str(), W_OK) == 0 ? 0 : 120;
        if (isReadOnly(target, st)) return 120;
    }
    const std::string folder = folderOf(target);
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 120;
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : 120;
}

int WRITEDATAFILE(const std::string& path)
{
    g_refused = {};
    if (checkSaveTarget(path) != 0) return 120;
    const int error = replaceFile(path, [](int fd) {
        RowWriter out(fd);
        return putRows(out) && out.ok();
    });
    return g_refused.error != 0 ? g_refused.error : error;
}

std::pair<int, int> refusedCell() { return {g_refused.caseNo, g_refused.var}; }

std::string_view characterCellText(const Name12& cell)
{
    const std::string_view padded = cell.view();
    std::size_t n = 0;
    while (n < padded.size() && static_cast<unsigned char>(padded[n]) > ' ') ++n;
    return padded.substr(0, n);
}
