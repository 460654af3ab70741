#pragma once
// A small dataset laid into the store for the analysis tests: variable names,
// their types ('N' or 'C') and rows of cell texts as a person would type
// them ("." or "" for a missing number).

#include <string>
#include <vector>

#include "state/global_state.h"
#include "data/dataset_store.h"

inline void loadTable(const std::vector<std::string>& names, const std::string& types,
                      const std::vector<std::vector<std::string>>& rows)
{
    Dataset& d = GLOBAL_VAR.DATA;
    if (!d.CELL_STORE) {
        unsigned char* block = nullptr;
        ALLOCMEM(block);
    }
    d.N_VARS = static_cast<int>(names.size());
    d.N_CASES = static_cast<int>(rows.size());
    for (int v = 1; v <= d.N_VARS; ++v) {
        d.VAR_NAME[v] = names[v - 1];
        d.VAR_TYPE[v] = types[v - 1];
    }
    for (int c = 1; c <= d.N_CASES; ++c)
        for (int v = 1; v <= d.N_VARS && v <= static_cast<int>(rows[c - 1].size()); ++v)
            PUTVIRTUAL(rows[c - 1][v - 1], c, v);
    GLOBAL_VAR.DATA_OPTIONS_ENABLED = d.N_VARS > 0 ? 1 : 0;
}

// One column of a table as rows of one cell each.
inline std::vector<std::vector<std::string>> column(const std::vector<std::string>& cells)
{
    std::vector<std::vector<std::string>> rows;
    for (const auto& c : cells) rows.push_back({c});
    return rows;
}

// Every cell's display text, to show that a failed run left the data alone.
inline std::vector<std::string> allCells()
{
    std::vector<std::string> out;
    for (int c = 1; c <= GLOBAL_VAR.DATA.N_CASES; ++c)
        for (int v = 1; v <= GLOBAL_VAR.DATA.N_VARS; ++v) out.push_back(GETVIRTUAL(c, v));
    return out;
}
