#include "app/history_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "data/file_replace.h"
#include "state/global_state.h"

namespace {
void putInt(std::vector<unsigned char>& out, int value)
{
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((u >> (8 * i)) & 0xFF));
}

int getInt(const unsigned char* p)
{
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | p[i];
    return static_cast<int>(u);
}

void putText(std::vector<unsigned char>& out, const Text129& text)
{
    out.insert(out.end(), text.data(), text.data() + Text129::size());
}

// The length of the UTF-8 character at p (of at most `left` bytes), or 0
// when the bytes are not one: overlong forms, surrogates and code points
// beyond U+10FFFF are not.
std::size_t characterBytes(const unsigned char* p, std::size_t left)
{
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (n > left || p[1] < low || p[1] > high) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return n;
}

// Whether a field can be a file name: valid UTF-8 (the file-name encoding)
// without a control character (C0, DEL or C1).
bool isNameText(const unsigned char* p, std::size_t size)
{
    for (std::size_t i = 0; i < size;) {
        const std::size_t n = characterBytes(p + i, size - i);
        if (n == 0 || p[i] < 0x20 || p[i] == 0x7F || (p[i] == 0xC2 && p[i + 1] < 0xA0)) return false;
        i += n;
    }
    return true;
}

// A field that is no file name (a damaged file, random bytes) is taken as
// blank, which means no folder or no recent file, rather than shown as one.
Text129 getText(const unsigned char* p)
{
    Text129 t;
    if (isNameText(p, Text129::size())) std::memcpy(t.data(), p, Text129::size());
    return t;
}
}  // namespace

std::vector<unsigned char> historyRecord()
{
    std::vector<unsigned char> out;
    out.reserve(HISTORY_RECORD_BYTES);
    putInt(out, EDITOR_VAR.EDITOR_X);
    putInt(out, EDITOR_VAR.EDITOR_Y);
    putInt(out, EDITOR_VAR.EDITOR_WIDTH);
    putInt(out, EDITOR_VAR.EDITOR_HEIGHT);
    putText(out, FILE_SPEC.DATA_FOLDER);
    putText(out, FILE_SPEC.OUTPUT_FOLDER);
    for (int k = 1; k <= 10; ++k) putText(out, FILE_SPEC.RECENT_FILES[k]);
    return out;
}

bool takeHistoryRecord(const unsigned char* bytes, std::size_t size)
{
    if (!bytes || size < HISTORY_RECORD_BYTES) return false;
    EDITOR_VAR.EDITOR_X = getInt(bytes);
    EDITOR_VAR.EDITOR_Y = getInt(bytes + 4);
    EDITOR_VAR.EDITOR_WIDTH = getInt(bytes + 8);
    EDITOR_VAR.EDITOR_HEIGHT = getInt(bytes + 12);
    const unsigned char* p = bytes + 16;
    FILE_SPEC.DATA_FOLDER = getText(p);
    FILE_SPEC.OUTPUT_FOLDER = getText(p + 129);
    for (int k = 1; k <= 10; ++k) FILE_SPEC.RECENT_FILES[k] = getText(p + 129 * (k + 1));
    return true;
}

int READHISTORY(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 1;
    std::vector<unsigned char> bytes(HISTORY_RECORD_BYTES);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    const bool readOk = got == bytes.size() && !std::ferror(f);
    if (std::fclose(f) != 0 || !readOk) return 1;
    return takeHistoryRecord(bytes.data(), bytes.size()) ? 0 : 1;
}

int WRITEHISTORY(const std::string& path)
{
    // The history file is installed with the program and never created
    // here: only an existing file that may be written is replaced. It is
    // replaced whole, through a new file renamed over it, so a full disk or
    // a crash leaves the last record readable.
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) return 1;
    const std::vector<unsigned char> bytes = historyRecord();
    if (folderTakesNewFile(path)) {
        if (std::fclose(f) != 0) return 1;
        return replaceFileWith(path, reinterpret_cast<const char*>(bytes.data()), bytes.size()) == 0 ? 0 : 1;
    }
    // A folder the user may not add to (a shared run folder) with a history
    // file they may write: one small record over the old one, where it stands.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0 &&
              ::fsync(::fileno(f)) == 0;
    ok = std::fclose(f) == 0 && ok;
    return ok ? 0 : 1;
}

bool setDefaultHistory(const std::string& dataFolder, const std::string& outputFolder,
                       const std::vector<std::string>& sampleFiles)
{
    FileSpec& f = FILE_SPEC;
    const bool fits = dataFolder.size() <= Text129::size() && outputFolder.size() <= Text129::size();
    f.DATA_FOLDER = dataFolder.size() <= Text129::size() ? dataFolder : std::string();
    f.OUTPUT_FOLDER = outputFolder.size() <= Text129::size() ? outputFolder : std::string();
    for (int k = 1; k <= 10; ++k) f.RECENT_FILES[k].blank();
    int k = 1;
    for (const std::string& name : sampleFiles)
        if (k <= 10 && name.size() <= Text129::size()) f.RECENT_FILES[k++] = name;
    return fits;
}

int CREATEHISTORY(const std::string& path)
{
    const std::vector<unsigned char> bytes = historyRecord();
    return replaceFileWith(path, reinterpret_cast<const char*>(bytes.data()), bytes.size()) == 0 ? 0 : 1;
}
