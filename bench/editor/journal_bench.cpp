// The undo journal on one operation of 10 million change records (every cell
// of a full 10000 x 1000 dataset), written, undone and redone, against
// writing the same number of bytes sequentially to a file in the folder where
// std::tmpfile puts the journal. Run by hand (docs/PERFORMANCE.md, "Undo journal"):
//   build/bench/editor/journal_bench --benchmark_repetitions=21 --benchmark_enable_random_interleaving=true
// Each benchmark's one iteration is one whole operation; what prepares it
// (emptying the journal, undoing or redoing back into place) is not timed.
// Every timed phase starts after a sync, so that none of them pays for the
// dirty pages another left behind (the kernel throttles a writer once too
// many pile up, which made single runs of the plain write 20 times slower).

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

#include "bench_support.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "data/dataset_store.h"
#include "editor/journal.h"

namespace {

constexpr int CASES = 10000;
constexpr int VARS = 1000;
// The records of the operation: a header, a change per cell, a trailer.
constexpr std::int64_t RECORDS = std::int64_t{CASES} * VARS + 2;
constexpr std::int64_t BYTES = RECORDS * JOURNAL_RECORD_BYTES;

// Peak memory once the dataset is in place, before any journal work.
double g_baseRssMb = 0.0;

double baseValue(int c, int v) { return c + v / 1000.0; }

unsigned char* cellAt(int c, int v)
{
    return GLOBAL_VAR.DATA.CELL_STORE + ((c - 1) * std::size_t{VARS} + (v - 1)) * CELL_BYTES;
}

void fillBase()
{
    for (int c = 1; c <= CASES; ++c)
        for (int v = 1; v <= VARS; ++v) {
            const double x = baseValue(c, v);
            std::memcpy(cellAt(c, v), &x, 8);
        }
}

void setUpDataset()
{
    resetGlobalState();
    unsigned char* handle = nullptr;
    ALLOCMEM(handle);
    if (!handle || GLOBAL_VAR.DATA.MAX_CASES != CASES || GLOBAL_VAR.DATA.MAX_VARS != VARS) std::abort();
    GLOBAL_VAR.DATA.N_CASES = CASES;
    GLOBAL_VAR.DATA.N_VARS = VARS;
    // Every cell touched, so that the block's pages count before the journal starts.
    fillBase();
    EDITOR_VAR.JOURNAL_FILE = std::tmpfile();
    if (!EDITOR_VAR.JOURNAL_FILE) std::abort();
    EMPTYJOURNAL();
    g_baseRssMb = bench::peakRssMb();
}

// One operation over every cell, as Replace All or a type change records it:
// each cell goes from its base value to one more.
void writeOperation()
{
    SAVEPRIORPARMS();
    for (int c = 1; c <= CASES; ++c)
        for (int v = 1; v <= VARS; ++v) {
            SAVEPRIORS(c, v);
            const double x = baseValue(c, v) + 1.0;
            std::memcpy(cellAt(c, v), &x, 8);
            SAVECHANGE(c, v);
        }
    SAVECURRPARMS();
}

// The operation written on the base values into an empty journal (not timed).
void freshOperation()
{
    EMPTYJOURNAL();
    fillBase();
    writeOperation();
}

// Whether every cell holds its base value plus `offset`.
bool allCells(double offset)
{
    for (int c = 1; c <= CASES; ++c)
        for (int v = 1; v <= VARS; ++v) {
            double x = 0.0;
            std::memcpy(&x, cellAt(c, v), 8);
            if (x != baseValue(c, v) + offset) return false;
        }
    return true;
}

void BM_SequentialWrite(benchmark::State& state) { bench::sequentialWrite(state, BYTES); }

void BM_JournalWrite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        EMPTYJOURNAL();
        fillBase();
        sync();
        state.ResumeTiming();
        writeOperation();
    }
    if (EDITOR_VAR.OP_COUNT != 1 || bench::journalBytes() != BYTES || !allCells(1.0))
        state.SkipWithError("the operation was not recorded");
    bench::reportJournal(state, BYTES, g_baseRssMb);
}

void BM_JournalUndo(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (EDITOR_VAR.OP_COUNT != 1) freshOperation();
        sync();
        state.ResumeTiming();
        UNDOCHANGES();
    }
    if (EDITOR_VAR.OP_COUNT != 0 || !allCells(0.0)) state.SkipWithError("not undone");
    bench::reportJournal(state, BYTES, g_baseRssMb);
}

void BM_JournalRedo(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (EDITOR_VAR.REDO_COUNT != 1) {
            if (EDITOR_VAR.OP_COUNT != 1) freshOperation();
            UNDOCHANGES();
        }
        sync();
        state.ResumeTiming();
        REDOCHANGES();
    }
    if (EDITOR_VAR.REDO_COUNT != 0 || !allCells(1.0)) state.SkipWithError("not redone");
    bench::reportJournal(state, BYTES, g_baseRssMb);
}

// Each prepares its own starting point, so the runs may be interleaved
// (--benchmark_enable_random_interleaving).
BENCHMARK(BM_SequentialWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_JournalWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_JournalUndo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_JournalRedo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::runOffscreen(argc, argv, setUpDataset); }
