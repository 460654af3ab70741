// Remove Column(s) on the first column of a full 10000 x 1000 dataset, in the
// real editor (offscreen): the command, its Undo and its Redo, each against
// writing the bytes of its journal sequentially to a file in the folder
// where std::tmpfile puts the journal. Run by hand (docs/PERFORMANCE.md,
// "Removing a column"):
//   build/bench/editor/remove_column_bench --benchmark_repetitions=21 --benchmark_enable_random_interleaving=true
// Each benchmark's one iteration is one whole command; what prepares it
// (refilling the table, removing or undoing into place, a sync) is not timed.

#include <benchmark/benchmark.h>


#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/startup.h"
#include "data/column_letters.h"
#include "data/dataset_store.h"
#include "editor/editor_commands.h"
#include "editor/editor_grid.h"
#include "editor/editor_window.h"
#include "editor/journal.h"
#include "platform/window.h"
#include "bench_support.h"
#include "state/global_state.h"

namespace {

constexpr int CASES = 10000;
constexpr int VARS = 1000;
// A header; a name and a decimal-places record for each of the 1000
// positions (999 moved, the last cleared); a change per cell; a trailer.
constexpr std::int64_t RECORDS = 1 + 2 * std::int64_t{VARS} + std::int64_t{CASES} * VARS + 1;
constexpr std::int64_t BYTES = RECORDS * JOURNAL_RECORD_BYTES;

double g_baseRssMb = 0.0;

double baseValue(int c, int v) { return c + v / 1000.0; }

unsigned char* cellAt(int c, int v)
{
    return GLOBAL_VAR.DATA.CELL_STORE + ((c - 1) * std::size_t{VARS} + (v - 1)) * CELL_BYTES;
}

// Every variable numeric with its generic name, so that each move renames too.
void fillBase()
{
    Dataset& d = GLOBAL_VAR.DATA;
    d.N_CASES = CASES;
    d.N_VARS = VARS;
    for (int v = 1; v <= VARS; ++v) {
        char name[16];
        std::snprintf(name, sizeof name, "Var%05d", v);
        d.VAR_NAME[v] = name;
        d.VAR_TYPE[v] = 'N';
        d.VAR_DECIMALS[v] = 3;
    }
    for (int c = 1; c <= CASES; ++c)
        for (int v = 1; v <= VARS; ++v) {
            const double x = baseValue(c, v);
            std::memcpy(cellAt(c, v), &x, 8);
        }
}

// Whether the table is the base one (removed: every column moved one left).
bool isBase(bool removed)
{
    const Dataset& d = GLOBAL_VAR.DATA;
    if (d.N_VARS != (removed ? VARS - 1 : VARS)) return false;
    for (int c = 1; c <= CASES; ++c)
        for (int v = 1; v <= d.N_VARS; ++v) {
            double x = 0.0;
            std::memcpy(&x, cellAt(c, v), 8);
            if (x != baseValue(c, removed ? v + 1 : v)) return false;
        }
    return true;
}

void focusFirstCell()
{
    EditorVar& e = EDITOR_VAR;
    e.FOCUS_ON_NAMES = 0;
    e.FOCUS_COL = 1 - e.HSCROLL_POS;
    e.FOCUS_ROW = 1 - e.VSCROLL_POS;
    SETFOCUSBOX();
}

// The base table, an empty journal, the focus on the first cell.
void freshTable()
{
    EMPTYJOURNAL();
    fillBase();
    repaintAllCells();
    focusFirstCell();
}

void freshRemoval()
{
    freshTable();
    ED_REMOVECOL();
}

void setUp()
{
    resetGlobalState();
    SETPALETTE();
    MEASURESCREEN();
    unsigned char* handle = nullptr;
    ALLOCMEM(handle);
    Dataset& d = GLOBAL_VAR.DATA;
    if (!handle || d.MAX_CASES != CASES || d.MAX_VARS != VARS) std::abort();
    std::memcpy(d.UNSET_CELL, d.CELL_STORE, CELL_BYTES);
    SETCOLUMNLETTERS();
    EDITOR_VAR.JOURNAL_FILE = std::tmpfile();
    EDITOR_VAR.CLIPBOARD_FILE = std::tmpfile();
    if (!EDITOR_VAR.JOURNAL_FILE || !EDITOR_VAR.CLIPBOARD_FILE) std::abort();
    EDITOR();
    processEvents();
    if (EDITOR_VAR.EDITOR_OPEN != 1) std::abort();
    freshTable();
    g_baseRssMb = bench::peakRssMb();
}

void BM_SequentialWrite(benchmark::State& state) { bench::sequentialWrite(state, BYTES); }

void BM_RemoveFirstColumn(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshTable();
        sync();
        state.ResumeTiming();
        ED_REMOVECOL();
    }
    if (EDITOR_VAR.OP_COUNT != 1 || bench::journalBytes() != BYTES || !isBase(true))
        state.SkipWithError("the column was not removed as expected");
    bench::reportJournal(state, BYTES, g_baseRssMb);
}

void BM_UndoRemoval(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (EDITOR_VAR.OP_COUNT != 1) freshRemoval();
        sync();
        state.ResumeTiming();
        ED_UNDO();
    }
    if (EDITOR_VAR.OP_COUNT != 0 || !isBase(false)) state.SkipWithError("not undone");
    bench::reportJournal(state, BYTES, g_baseRssMb);
}

void BM_RedoRemoval(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (EDITOR_VAR.REDO_COUNT != 1) {
            if (EDITOR_VAR.OP_COUNT != 1) freshRemoval();
            ED_UNDO();
        }
        sync();
        state.ResumeTiming();
        ED_REDO();
    }
    if (EDITOR_VAR.REDO_COUNT != 0 || !isBase(true)) state.SkipWithError("not redone");
    bench::reportJournal(state, BYTES, g_baseRssMb);
}

BENCHMARK(BM_SequentialWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_RemoveFirstColumn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_UndoRemoval)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_RedoRemoval)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::runOffscreen(argc, argv, setUp); }
