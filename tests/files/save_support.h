#pragma once
// What the tests of saving and printing data share: a fresh cell block, a
// folder of their own that goes away with them, and a file's bytes.

#include <dirent.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "state/global_state.h"
#include "data/dataset_store.h"

namespace save_support {

// The global records reset and the full cell block obtained, as at start-up.
inline void freshStore()
{
    resetGlobalState();
    unsigned char* handle = nullptr;
    ALLOCMEM(handle);
    std::memcpy(GLOBAL_VAR.DATA.UNSET_CELL, GLOBAL_VAR.DATA.CELL_STORE, CELL_BYTES);
}

// A new folder under /tmp, removed with everything in it (read-only parts too).
class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/torvik-data-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempFolder() { std::system(("chmod -R u+w " + path_ + " && rm -rf " + path_).c_str()); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void spill(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Variables by name and type, then the cells' texts row by row; a row
// shorter than the variables leaves its other cells as they are.
inline void makeDataset(const std::vector<std::pair<std::string, char>>& vars,
                        const std::vector<std::vector<std::string>>& rows)
{
    Dataset& d = GLOBAL_VAR.DATA;
    d.N_VARS = static_cast<int>(vars.size());
    d.N_CASES = static_cast<int>(rows.size());
    for (int v = 1; v <= d.N_VARS; ++v) {
        d.VAR_NAME[v] = vars[v - 1].first;
        d.VAR_TYPE[v] = vars[v - 1].second;
    }
    for (int c = 1; c <= d.N_CASES; ++c)
        for (std::size_t v = 1; v <= rows[c - 1].size(); ++v) PUTVIRTUAL(rows[c - 1][v - 1], c, static_cast<int>(v));
}

// The names in a folder, hidden ones too: what a save left behind.
inline std::set<std::string> filesIn(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

}  // namespace save_support
