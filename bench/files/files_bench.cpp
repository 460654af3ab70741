// Opening a large data file: the scan and the load of 10000 cases x 1000
// numeric variables (about 70 MB), with the File Structure dialog answered
// by accepting the detected structure; and saving the same dataset again,
// as Save As writes it (beside the input, flushed to the disk). Run by hand:
//   build-*/bench/files/files_bench [--benchmark_repetitions=5]
// The input is written on first use next to the program (or to the path in
// TORVIK_BENCH_FILE).

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench_file.h"
#include "data/value_text.h"
#include "files/data_writer.h"
#include "reader_support.h"

namespace {

std::string inputPath()
{
    const char* env = std::getenv("TORVIK_BENCH_FILE");
    return env ? env : TORVIK_BENCH_DIR "/bench_10000x1000.csv";
}

const std::string& ensureInput()
{
    static const std::string path = [] {
        std::string p = inputPath();
        struct stat st {};
        if (stat(p.c_str(), &st) != 0 && !bench_file::write(p)) std::abort();
        return p;
    }();
    return path;
}

double fileBytes(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return static_cast<double>(st.st_size);
}

double peakRssMb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void attachStore()
{
    resetGlobalState();
    unsigned char* handle = nullptr;
    ALLOCMEM(handle);
    if (!handle) std::abort();
}

// The whole open: the scan's four phases, WIPEMEM and the load, the load
// on one thread or (OpenFileThreads) on as many as the open sequence gives it.
void openFile(benchmark::State& state, int threads)
{
    const std::string& path = ensureInput();
    attachStore();
    reader_support::installHooks(reader_support::Answer{});
    for (auto _ : state) {
        // Some earlier data, so that WIPEMEM gives a fresh block as it does in the program.
        GLOBAL_VAR.DATA.N_VARS = 1;
        if (reader_support::scanAndLoad(OPENINFILE(path), nullptr, threads) != 0)
            state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(GLOBAL_VAR.DATA.CELL_STORE);
    }
    if (GLOBAL_VAR.DATA.N_CASES != bench_file::CASES || GLOBAL_VAR.DATA.N_VARS != bench_file::VARS)
        state.SkipWithError("wrong counts");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes(path)));
    state.counters["peak_rss_MB"] = peakRssMb();
    state.counters["threads"] = threads;
    reader_support::removeHooks();
}
void BM_OpenFile(benchmark::State& state) { openFile(state, 1); }
void BM_OpenFileThreads(benchmark::State& state) { openFile(state, loadThreads()); }
BENCHMARK(BM_OpenFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenFileThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The scan alone (GETFILEINFO).
void BM_ScanOnly(benchmark::State& state)
{
    const std::string& path = ensureInput();
    attachStore();
    reader_support::installHooks(reader_support::Answer{});
    for (auto _ : state) {
        FILE_SPEC.DATA_FILE = OPENINFILE(path);
        GETFILEINFO();
        if (GLOBAL_VAR.ERROR_NUMBER != 0) state.SkipWithError("scan failed");
        CLOSEINFILE(FILE_SPEC.DATA_FILE);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes(path)));
    reader_support::removeHooks();
}
BENCHMARK(BM_ScanOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Saving the loaded dataset: every number through the writer's FLOATTOCHAR
// text, the rows in large blocks, the new file flushed and renamed into place.
void BM_SaveFile(benchmark::State& state)
{
    const std::string& path = ensureInput();
    attachStore();
    reader_support::installHooks(reader_support::Answer{});
    if (reader_support::scanAndLoad(OPENINFILE(path)) != 0) state.SkipWithError("the file did not load");
    reader_support::removeHooks();
    const std::string saved = inputPath() + ".saved.csv";
    for (auto _ : state)
        if (WRITEDATAFILE(saved) != 0) state.SkipWithError("the file was not saved");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes(saved)));
    std::remove(saved.c_str());
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One number's text: the writer's routine against FLOATTOCHAR itself, on
// values like the file's (three decimals) and on doubles with all 17 digits.
void numberText(benchmark::State& state, bool full, bool fast)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> value(0.0, 500.0);
    std::vector<double> xs(4096);
    for (double& x : xs) x = full ? value(random) : std::round(value(random) * 1000.0) / 1000.0;
    std::size_t i = 0;
    char buf[FLOAT_TEXT_ROOM];
    for (auto _ : state) {
        const double x = xs[i++ & 4095];
        if (fast)
            benchmark::DoNotOptimize(floatText(x, buf));
        else
            benchmark::DoNotOptimize(FLOATTOCHAR(x));
    }
}
BENCHMARK_CAPTURE(numberText, floatText_3_decimals, false, true);
BENCHMARK_CAPTURE(numberText, floatText_17_digits, true, true);
BENCHMARK_CAPTURE(numberText, FLOATTOCHAR_3_decimals, false, false);
BENCHMARK_CAPTURE(numberText, FLOATTOCHAR_17_digits, true, false);

}  // namespace

BENCHMARK_MAIN();
