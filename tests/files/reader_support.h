#pragma once
// Reading a data file the way the open sequence does, without windows: the
// File Structure dialog is answered by a given choice and warnings are
// recorded. Shared by the reader's tests and its benchmark.

#include <cstring>
#include <string>
#include <vector>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "files/data_file.h"
#include "files/input_load.h"
#include "files/input_scan.h"
#include "files/reader_hooks.h"

namespace reader_support {

// The answer to the File Structure dialog: keep = accept what was guessed.
struct Answer {
    bool keepDelimiter = true;
    char delimiter = '\0';
    int names = -1;  // -1: accept the guess
};

struct Seen {
    bool asked = false;
    char guessedDelimiter = '?';
    int guessedNames = -1;
    std::vector<int> warnings;
};

inline Answer& answer() { static Answer a; return a; }
inline Seen& seen() { static Seen s; return s; }

inline void answerStructure(char& delimiter, int& names)
{
    seen().asked = true;
    seen().guessedDelimiter = delimiter;
    seen().guessedNames = names;
    if (!answer().keepDelimiter) delimiter = answer().delimiter;
    if (answer().names >= 0) names = answer().names;
}

inline void recordWarning(int number) { seen().warnings.push_back(number); }

inline void installHooks(const Answer& a)
{
    answer() = a;
    seen() = Seen{};
    setStructureHook(answerStructure);
    setWarningHook(recordWarning);
}

inline void removeHooks()
{
    setStructureHook(nullptr);
    setWarningHook(nullptr);
}

// The open sequence's core on an open handle: scan, and only after a
// fault-free scan WIPEMEM and load (on `threads` threads; see GETFILEDATA).
// Closes the handle. Returns ERROR_NUMBER.
inline int scanAndLoad(int handle, LoadReport* report = nullptr, int threads = 1)
{
    FILE_SPEC.DATA_FILE = handle;
    GLOBAL_VAR.ERROR_NUMBER = 0;
    GETFILEINFO();
    if (GLOBAL_VAR.ERROR_NUMBER == 0) {
        WIPEMEM();
        if (GLOBAL_VAR.ERROR_NUMBER == 0) GETFILEDATA(report, threads);
    }
    CLOSEINFILE(handle);
    FILE_SPEC.DATA_FILE = 0;
    return GLOBAL_VAR.ERROR_NUMBER;
}

// Everything a failed scan must leave alone.
struct Snapshot {
    int nVars = 0, nCases = 0, maxVars = 0, maxCases = 0;
    const unsigned char* block = nullptr;
    std::vector<unsigned char> cells;
    std::string types;
    std::vector<std::string> names;
    std::vector<int> decimals;

    static Snapshot take()
    {
        const Dataset& d = GLOBAL_VAR.DATA;
        Snapshot s;
        s.nVars = d.N_VARS;
        s.nCases = d.N_CASES;
        s.maxVars = d.MAX_VARS;
        s.maxCases = d.MAX_CASES;
        s.block = d.CELL_STORE;
        if (d.CELL_STORE && d.N_CASES > 0)
            s.cells.assign(d.CELL_STORE, d.CELL_STORE + static_cast<std::size_t>(d.N_CASES) * d.MAX_VARS * CELL_BYTES);
        s.types.assign(d.VAR_TYPE + 1, d.VAR_TYPE + MAX_VARS_LIMIT + 1);
        for (int v = 1; v <= MAX_VARS_LIMIT; ++v) {
            s.names.push_back(d.VAR_NAME[v].str());
            s.decimals.push_back(d.VAR_DECIMALS[v]);
        }
        return s;
    }
    bool operator==(const Snapshot& o) const
    {
        return nVars == o.nVars && nCases == o.nCases && maxVars == o.maxVars && maxCases == o.maxCases &&
               block == o.block && cells == o.cells && types == o.types && names == o.names &&
               decimals == o.decimals;
    }
};

}  // namespace reader_support
