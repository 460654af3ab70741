// The recovery copy of a full 10000 x 1000 dataset (900 numeric variables,
// 100 character ones). Run by hand (docs/PERFORMANCE.md, "Recovery copy"):
//   build/bench/editor/recovery_bench --benchmark_repetitions=21 --benchmark_enable_random_interleaving=true
//
// * BM_WriteCopy: the writer thread's work, writeRecoveryFile of the whole
//   copy (84 MB and its checksum) through the new-file-and-rename writer,
//   against BM_WritePlain, the same number of bytes written by
//   replaceFileWith in one piece: what the copy's format and checksum cost
//   beyond the write and its fsync.
// * BM_PauseTyping / BM_PauseTypingNoCopy: a person typing one cell every
//   20 ms (a journalled entry, as the editor makes it) while the event loop
//   runs, with a copy of the full dataset taken and written meanwhile, or
//   with no copy kept; each run lasts until the copy is written (the same
//   length without one). The time reported is the longest pause the typing
//   saw: how much later than due its timer fired. Goal: none over 16 ms.
// * BM_LongestTick: the longest single turn of the copy's work (a slice of
//   rows, or the start of the writer), timed alone.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "data/column_letters.h"
#include "data/dataset_store.h"
#include "data/file_replace.h"
#include "editor/editor_window.h"
#include "editor/journal.h"
#include "editor/recovery.h"
#include "files/recovery_file.h"
#include "platform/window.h"
#include "state/global_state.h"
#include "bench_support.h"

namespace {

std::string g_folder;

RecoveryCopy wholeCopy()
{
    const Dataset& d = GLOBAL_VAR.DATA;
    RecoveryCopy c;
    c.cases = d.N_CASES;
    c.vars = d.N_VARS;
    c.origin = "/data/full.csv";
    c.names.assign(d.VAR_NAME + 1, d.VAR_NAME + 1 + c.vars);
    c.types.assign(d.VAR_TYPE + 1, d.VAR_TYPE + 1 + c.vars);
    c.decimals.assign(d.VAR_DECIMALS + 1, d.VAR_DECIMALS + 1 + c.vars);
    c.cells.assign(d.CELL_STORE, d.CELL_STORE + std::size_t(c.cases) * c.vars * CELL_BYTES);
    return c;
}

void BM_WriteCopy(benchmark::State& state)
{
    static const RecoveryCopy copy = wholeCopy();
    const std::string path = g_folder + "/bench.recovery";
    for (auto _ : state)
        if (writeRecoveryFile(path, copy) != 0) state.SkipWithError("the copy was not written");
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_WriteCopy)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WritePlain(benchmark::State& state)
{
    const std::size_t n = 10000u * (900u * 8u + 100u * 12u);
    static const std::vector<char> bytes(n, 'x');
    const std::string path = g_folder + "/bench.plain";
    for (auto _ : state)
        if (replaceFileWith(path, bytes.data(), bytes.size()) != 0) state.SkipWithError("not written");
}
BENCHMARK(BM_WritePlain)->Unit(benchmark::kMillisecond)->Iterations(1);

// One entry as the editor makes it: journalled, the data changed.
void typeOne(int k)
{
    const int c = 1 + k % 10000, v = 1 + (k * 7) % 900;
    SAVEPRIORPARMS();
    SAVEPRIORS(c, v);
    PUTVIRTUAL(std::to_string(k), c, v);
    SAVECHANGE(c, v);
    SAVECURRPARMS();
    EDITOR_VAR.DATA_CHANGED = 1;
}

double g_lastRunSeconds = 3.0;

// Runs the event loop while typing; returns the longest lateness in seconds.
double typeWhile(bool withCopy)
{
    bool written = false;
    setRecoveryObserver([&](RecoveryEvent e, std::uint64_t) {
        if (e == RecoveryEvent::Written) written = true;
    });
    if (withCopy) {
        startRecovery(g_folder);
        setRecoveryTiming(RecoveryTiming{0, 1, 4.0, 16});
    }
    constexpr int kEvery = 20;
    QEventLoop loop;
    QTimer typist;
    typist.setTimerType(Qt::PreciseTimer);
    typist.setInterval(kEvery);
    QElapsedTimer clock;
    qint64 last = 0, worst = 0;
    int k = 0;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last - qint64(kEvery) * 1000000);
        last = now;
        typeOne(++k);
        if (withCopy ? written : now > qint64(g_lastRunSeconds * 1e9)) loop.quit();
        last = clock.nsecsElapsed();
    });
    clock.start();
    typist.start();
    typeOne(0);
    loop.exec();
    if (withCopy) {
        g_lastRunSeconds = double(clock.nsecsElapsed()) / 1e9;
        endRecovery();
    }
    setRecoveryObserver({});
    return double(std::max<qint64>(worst, 0)) / 1e9;
}

void BM_PauseTyping(benchmark::State& state)
{
    for (auto _ : state) state.SetIterationTime(typeWhile(true));
    state.counters["copy_s"] = g_lastRunSeconds;
}
BENCHMARK(BM_PauseTyping)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_PauseTypingNoCopy(benchmark::State& state)
{
    for (auto _ : state) state.SetIterationTime(typeWhile(false));
}
BENCHMARK(BM_PauseTypingNoCopy)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The copy's own share of a pause, without the event loop's: each timer
// turn (recoveryTick) of taking and writing a copy of the full dataset,
// timed alone; the time reported is the longest turn.
void BM_LongestTick(benchmark::State& state)
{
    for (auto _ : state) {
        startRecovery(g_folder);
        setRecoveryTiming(RecoveryTiming{0, 1, 4.0, 16});
        bool written = false;
        setRecoveryObserver([&](RecoveryEvent e, std::uint64_t) {
            if (e == RecoveryEvent::Written) written = true;
        });
        typeOne(1);
        double longest = 0;
        int turns = 0;
        while (!written) {
            const auto t0 = std::chrono::steady_clock::now();
            recoveryTick();
            longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            ++turns;
            if (!written) ::usleep(1000);
        }
        endRecovery();
        setRecoveryObserver({});
        state.SetIterationTime(longest);
        state.counters["turns"] = turns;
    }
}
BENCHMARK(BM_LongestTick)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The copies go beside the build, on the disk a user's data folder would be on.
struct Folder {
    Folder()
    {
        char pattern[] = "recovery-bench-XXXXXX";
        if (::mkdtemp(pattern)) g_folder = std::filesystem::absolute(pattern).string();
    }
    ~Folder()
    {
        if (!g_folder.empty()) std::filesystem::remove_all(g_folder);
    }
};

void setUp()
{
    bench::openEditorOnFullDataset();
}

}  // namespace

int main(int argc, char** argv)
{
    Folder folder;
    if (g_folder.empty()) return 1;
    return bench::runOffscreen(argc, argv, setUp);
}
