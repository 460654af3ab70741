#include "app/history_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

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

Text129 getText(const unsigned char* p)
{
    Text129 t;
    std::memcpy(t.data(), p, Text129::size());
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
    // "r+b" opens only an existing file: the history file is installed with
    // the program and never created here. The record has a fixed size, so
    // writing it over the start leaves a whole record even if the file held
    // more before.
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) return 1;
    const std::vector<unsigned char> bytes = historyRecord();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    if (std::fclose(f) != 0 || !written) return 1;
    return 0;
}
