#include "files/open_data_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <sys/stat.h>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "files/data_file.h"
#include "files/file_structure_dialog.h"
#include "files/input_load.h"
#include "files/input_scan.h"
#include "files/reader_hooks.h"
#include "files/stat_file_reader.h"
#include "messages/messages.h"

namespace {

constexpr int CANNOT_OPEN = 5;
constexpr int CANNOT_READ = 19;
constexpr int NOT_PERMITTED = 145;
constexpr int NOT_A_FILE = 146;

void (*afterScan)() = nullptr;
bool fittedBlock = false;
StructureHook structureAnswer = nullptr;

// The dataset in use, kept while a load replaces it, so that a load that
// fails half-way gives the user back what they had rather than half a file.
struct KeptData {
    int nVars = 0, nCases = 0;
    std::vector<unsigned char> cells;  // rows of nVars cells
    std::vector<Name12> names;
    std::vector<char> types;
    Text129 fileName;
    bool kept = false;
};

KeptData keepData()
{
    const Dataset& d = GLOBAL_VAR.DATA;
    KeptData k;
    k.nVars = d.N_VARS;
    k.nCases = d.N_CASES;
    k.fileName = FILE_SPEC.DATA_FILE_NAME;
    // A copy that memory cannot hold leaves only the old way: the load goes on.
    try {
        const std::size_t row = static_cast<std::size_t>(k.nVars) * CELL_BYTES;
        k.cells.resize(row * static_cast<std::size_t>(k.nCases));
        for (int c = 1; c <= k.nCases && d.CELL_STORE; ++c)
            std::memcpy(k.cells.data() + (c - 1) * row,
                        cellAddress(c, 1), row);
        k.names.assign(d.VAR_NAME, d.VAR_NAME + MAX_VARS_LIMIT + 1);
        k.types.assign(d.VAR_TYPE, d.VAR_TYPE + MAX_VARS_LIMIT + 1);
        k.kept = true;
    } catch (const std::bad_alloc&) {
        k = KeptData{};
    }
    return k;
}

// The kept data into the block WIPEMEM left, which is at least as large:
// the old data fitted the old block, and ALLOCMEM takes the largest it can.
bool putBack(const KeptData& k)
{
    Dataset& d = GLOBAL_VAR.DATA;
    if (!k.kept || !d.CELL_STORE || k.nVars > d.MAX_VARS || k.nCases > d.MAX_CASES) return false;
    std::memset(d.CELL_STORE, 0, static_cast<std::size_t>(d.MAX_CASES) * caseBytes());
    const std::size_t row = static_cast<std::size_t>(k.nVars) * CELL_BYTES;
    for (int c = 1; c <= k.nCases; ++c)
        std::memcpy(cellAddress(c, 1), k.cells.data() + (c - 1) * row, row);
    for (int v = 0; v <= MAX_VARS_LIMIT; ++v) {
        d.VAR_NAME[v] = k.names[static_cast<std::size_t>(v)];
        d.VAR_TYPE[v] = k.types[static_cast<std::size_t>(v)];
    }
    d.N_VARS = k.nVars;
    d.N_CASES = k.nCases;
    FILE_SPEC.DATA_FILE_NAME = k.fileName;
    return true;
}

// Why the path cannot be opened as a data file, before it is opened: a
// folder opens for reading on some systems and fails only at the first read,
// and a pipe or device would wait for a writer or never end.
int openRefusal(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == EACCES ? NOT_PERMITTED : CANNOT_OPEN;
    if (!S_ISREG(st.st_mode)) return NOT_A_FILE;
    return 0;
}

}  // namespace

int dataFileRefusal(const std::string& path)
{
    if (const int refusal = openRefusal(path)) return refusal;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return errno == ENOENT ? CANNOT_OPEN : NOT_PERMITTED;
    std::fclose(f);
    return 0;
}

void setAfterScanHook(void (*hook)()) { afterScan = hook; }

void setCellBlockFitted(bool fitted) { fittedBlock = fitted; }

void setStructureAnswer(StructureHook answer) { structureAnswer = answer; }

int READDATAFILE(const std::string& path)
{
    setStructureHook(structureAnswer ? structureAnswer : askStructureInDialog);
    setWarningHook(SHOWRN);
    GLOBAL_VAR.ERROR_NUMBER = 0;

    int refusal = openRefusal(path);
    if (refusal == 0) {
        errno = 0;
        FILE_SPEC.DATA_FILE = OPENINFILE(path);
        if (FILE_SPEC.DATA_FILE <= 0) refusal = errno == ENOENT ? CANNOT_OPEN : NOT_PERMITTED;
    }
    if (refusal != 0) {
        FILE_SPEC.DATA_FILE = 0;
        GLOBAL_VAR.ERROR_NUMBER = refusal;
        SHOERR(refusal);
        return refusal;
    }
    SHOMSG(PROGRESS_NOTICE, 0, 0);
    if (isStatFileName(path)) {
        // ReadStat opens the file by its name and gives it up itself.
        CLOSEINFILE(FILE_SPEC.DATA_FILE);
        FILE_SPEC.DATA_FILE = 0;
        const int error = readStatFile(path, fittedBlock);
        CLOSEWAIT();
        if (error != 0) SHOERR(error);
        GLOBAL_VAR.ERROR_NUMBER = error;
        return error;
    }
    GETFILEINFO();
    int error = GLOBAL_VAR.ERROR_NUMBER;
    if (error == OPEN_CANCELLED) {
        CLOSEWAIT();
    } else if (error != 0) {
        CLOSEWAIT();
        SHOERR(error, FILE_SPEC.LINE_NO, FILE_SPEC.LINE_POS);
    } else {
        if (afterScan) afterScan();
        const KeptData before = keepData();
        FILE_SPEC.DATA_FILE_NAME = path;
        // The threads may always share the load. Over data, WIPEMEM has just
        // given a fresh block, so the cells a load gives up are unset again
        // as they were. Over an empty dataset its cells are nobody's: a load
        // that stands writes every one it counts, and one that fails is
        // followed by putBack, which clears the whole block.
        WIPEMEM();
        // Only over an empty dataset: a failed load must find room for the old one.
        if (fittedBlock && GLOBAL_VAR.ERROR_NUMBER == 0 && before.nVars == 0 && before.nCases == 0)
            fitCellBlock(FILE_SPEC.FILE_CASES, FILE_SPEC.FILE_VARS);
        if (GLOBAL_VAR.ERROR_NUMBER == 0) GETFILEDATA(nullptr, loadThreads());
        if (GLOBAL_VAR.ERROR_NUMBER == 0) {
            FILE_SPEC.VALUE_LABELS.clear();
            FILE_SPEC.TEXT_VALUE_LABELS.clear();
        }
        if (GLOBAL_VAR.ERROR_NUMBER != 0) {
            error = GLOBAL_VAR.ERROR_NUMBER == FILE_CHANGED ? FILE_CHANGED : CANNOT_READ;
            // Without its copy the dataset is what the load left: counts,
            // types and cells that agree with each other.
            putBack(before);
        }
    }
    const int closed = CLOSEINFILE(FILE_SPEC.DATA_FILE);
    FILE_SPEC.DATA_FILE = 0;
    CLOSEWAIT();
    // A close that fails after a whole load loses nothing: the data stay.
    if (error == FILE_CHANGED) SHOERR(FILE_CHANGED);
    if (error == CANNOT_READ || (closed != 0 && error == 0)) SHOERR(CANNOT_READ);
    GLOBAL_VAR.ERROR_NUMBER = error;
    return error;
}
