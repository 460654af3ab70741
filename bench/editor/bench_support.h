#pragma once
// What the editor's benchmarks share: the process's peak memory, the
// journal's size and device, and the plain sequential write of as many bytes
// as a journal holds, which each journal figure is measured against.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <QApplication>

#include "app/startup.h"
#include "data/column_letters.h"
#include "data/dataset_store.h"
#include "editor/editor_window.h"
#include "platform/window.h"
#include "state/global_state.h"

namespace bench {

inline double peakRssMb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

inline std::int64_t journalBytes()
{
    struct stat st {};
    fstat(fileno(EDITOR_VAR.JOURNAL_FILE), &st);
    return static_cast<std::int64_t>(st.st_size);
}

// The folder of the comparison file: the one std::tmpfile uses.
inline const char* tmpFolder() { return P_tmpdir; }

inline bool sameDisk()
{
    struct stat journal {}, folder {};
    return fstat(fileno(EDITOR_VAR.JOURNAL_FILE), &journal) == 0 && stat(tmpFolder(), &folder) == 0
        && journal.st_dev == folder.st_dev;
}

// Each iteration writes `bytes` to a new file, 4 MiB at a time as the
// journal does, after a sync so that it pays for no one else's dirty pages.
inline void sequentialWrite(benchmark::State& state, std::int64_t bytes)
{
    constexpr std::size_t CHUNK = std::size_t{1} << 22;
    std::unique_ptr<unsigned char[]> chunk(new unsigned char[CHUNK]);
    std::memset(chunk.get(), 0x5a, CHUNK);
    const std::string path = std::string(tmpFolder()) + "/torvik-bench-XXXXXX";
    for (auto _ : state) {
        state.PauseTiming();
        std::string name = path;
        const int fd = mkstemp(name.data());
        if (fd < 0) std::abort();
        sync();
        state.ResumeTiming();
        for (std::int64_t left = bytes; left > 0;) {
            const std::size_t n = left < static_cast<std::int64_t>(CHUNK) ? static_cast<std::size_t>(left) : CHUNK;
            if (write(fd, chunk.get(), n) != static_cast<ssize_t>(n)) std::abort();
            left -= static_cast<std::int64_t>(n);
        }
        state.PauseTiming();
        close(fd);
        unlink(name.c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The counters of a journal benchmark; `baseRssMb` is the peak once the
// dataset was in place.
inline void reportJournal(benchmark::State& state, std::int64_t bytes, double baseRssMb)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["journal_MB"] = static_cast<double>(journalBytes()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = peakRssMb();
    state.counters["rss_over_dataset_MB"] = peakRssMb() - baseRssMb;
    state.counters["same_disk"] = sameDisk() ? 1 : 0;
}

// A full dataset as the grid and the recovery copy are measured on: every
// cell set, each tenth variable a character one.
inline void fillMixedDataset()
{
    Dataset& d = GLOBAL_VAR.DATA;
    d.N_VARS = d.MAX_VARS;
    d.N_CASES = d.MAX_CASES;
    char name[16];
    for (int v = 1; v <= d.N_VARS; ++v) {
        std::snprintf(name, sizeof name, "X%d", v);
        d.VAR_NAME[v] = name;
        d.VAR_TYPE[v] = v % 10 == 0 ? 'C' : 'N';
    }
    char value[32];
    for (int c = 1; c <= d.N_CASES; ++c)
        for (int v = 1; v <= d.N_VARS; ++v) {
            std::snprintf(value, sizeof value, v % 10 == 0 ? "t%d" : "%d.25", (c * 7 + v) % 100000);
            PUTVIRTUAL(value, c, v);
        }
}

// Start-up's steps for the editor, then the editor open on the full dataset.
inline void openEditorOnFullDataset()
{
    unsigned char* block = nullptr;
    ALLOCMEM(block);
    std::memcpy(GLOBAL_VAR.DATA.UNSET_CELL, GLOBAL_VAR.DATA.CELL_STORE, CELL_BYTES);
    SETCOLUMNLETTERS();
    SETPALETTE();
    MEASURESCREEN();
    EDITOR_VAR.JOURNAL_FILE = std::tmpfile();
    EDITOR_VAR.CLIPBOARD_FILE = std::tmpfile();
    fillMixedDataset();
    EDITOR();
    QApplication::processEvents();
}

// The benchmarks' main: Undo and Redo show the progress notice, so a real
// application runs, offscreen unless told otherwise; setUp lays out the
// dataset before the benchmarks run.
inline int runOffscreen(int argc, char** argv, void (*setUp)())
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initPlatform();
    setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
