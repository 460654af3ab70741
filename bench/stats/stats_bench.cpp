// Categorising and fitting one group of 10000 cases with 5000 distinct
// surrogate values (docs/PERFORMANCE.md, "Statistics"). Run by hand:
//   build-*/bench/stats/bench_stats [--benchmark_repetitions=5]
// On start the cases are written to stats_bench_cases.csv next to the
// program (or to the path in TORVIK_BENCH_CASES), for the comparison run of
// bench/stats/proc_timing.R on the same data.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "analysis/categorize.h"
#include "stats/binormal_fit.h"
#include "stats/bootstrap.h"
#include "stats/nonparametric_area.h"

namespace {

constexpr int CASES = 10000;
constexpr int MAX_CATEGORIES = 200;
constexpr int MAX_ITERATIONS = 50;
constexpr double TOLERANCE = 0.001;

// The run's three arrays for one group, indexed from 1.
struct Group {
    std::vector<double> values;
    std::vector<int> neg, pos;
};

// 5000 negatives with a standard normal latent value and 5000 positives with
// mean A/B = 1.25 and standard deviation 1/B = 1.25 (A = 1, B = 0.8). The
// 10000 latent values are ranked and each pair of neighbours shares one
// surrogate value, so there are exactly 5000 distinct values, each held by
// two cases.
Group makeGroup()
{
    std::mt19937 rng(20240613);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<double> latent(CASES);
    std::vector<int> positive(CASES);
    for (int i = 0; i < CASES; ++i) {
        positive[i] = i % 2;
        latent[i] = positive[i] ? (normal(rng) + 1.0) / 0.8 : normal(rng);
    }
    std::vector<int> order(CASES);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return latent[a] < latent[b]; });
    std::vector<int> rank(CASES);
    for (int r = 0; r < CASES; ++r) rank[order[r]] = r;

    Group g;
    g.values.assign(CASES + 1, 0.0);
    g.neg.assign(CASES + 1, 0);
    g.pos.assign(CASES + 1, 0);
    for (int i = 0; i < CASES; ++i) {
        g.values[i + 1] = rank[i] / 2;
        (positive[i] ? g.pos : g.neg)[i + 1] = 1;
    }
    return g;
}

const Group& group()
{
    static const Group g = makeGroup();
    return g;
}

void writeCases(const char* path)
{
    std::FILE* f = std::fopen(path, "w");
    if (!f) std::abort();
    std::fprintf(f, "value,gold\n");
    const Group& g = group();
    for (int i = 1; i <= CASES; ++i) std::fprintf(f, "%.0f,%d\n", g.values[i], g.pos[i]);
    std::fclose(f);
}

// What the run holds for the group after categorisation.
struct Categories {
    Group work;
    int K = 0, NNeg = 0, NPos = 0;
    std::vector<double> X, Y;
};

void categorise(Categories& c, int modelBinormal, int maxCategories = MAX_CATEGORIES)
{
    c.work = group();  // CLASSIFY works in place on the run's arrays
    CLASSIFY(CASES, c.K, c.work.values.data(), c.work.neg.data(), c.work.pos.data(), 0, modelBinormal,
             maxCategories);
    c.X.resize(c.K + 1);
    c.Y.resize(c.K + 1);
    GETDATAPOINTS(c.K, c.work.neg.data(), c.work.pos.data(), c.NNeg, c.NPos, c.X.data(), c.Y.data());
}

void fitBinormal(const Categories& c, std::vector<double>& boundaries, BinormalFit& fit)
{
    boundaries.resize(c.K + 1);
    fit.boundaries = boundaries.data();
    NORM(c.X.data(), c.Y.data(), c.work.neg.data(), c.work.pos.data(), c.NNeg, c.NPos, c.K, MAX_ITERATIONS,
         TOLERANCE, fit);
}

void BM_NonparametricGroup(benchmark::State& state)
{
    Categories c;
    NonparametricArea r{};
    for (auto _ : state) {
        categorise(c, 0);
        NPAR(c.K, c.X.data(), c.Y.data(), c.work.neg.data(), c.work.pos.data(), c.NNeg, c.NPos, r);
        benchmark::DoNotOptimize(r);
    }
    state.counters["K"] = c.K;
    state.counters["area"] = r.area;
    state.counters["seArea"] = r.seArea;
}
BENCHMARK(BM_NonparametricGroup)->Unit(benchmark::kMillisecond);

void BM_BinormalGroup(benchmark::State& state)
{
    Categories c;
    std::vector<double> boundaries;
    BinormalFit fit{};
    for (auto _ : state) {
        categorise(c, 1);
        fitBinormal(c, boundaries, fit);
        benchmark::DoNotOptimize(fit);
    }
    state.counters["K"] = c.K;
    state.counters["status"] = fit.status;
    state.counters["iterations"] = fit.iterations;
    state.counters["inversions"] = fit.iterations + 2;  // one before each step, one at the end
    state.counters["area"] = fit.area;
}
BENCHMARK(BM_BinormalGroup)->Unit(benchmark::kMillisecond);

// The parts of the binormal group, to see where its time goes.
void BM_BinormalMergeOnly(benchmark::State& state)
{
    Categories c;
    for (auto _ : state) {
        categorise(c, 1);
        benchmark::DoNotOptimize(c.K);
    }
}
BENCHMARK(BM_BinormalMergeOnly)->Unit(benchmark::kMillisecond);

void BM_BinormalFitOnly(benchmark::State& state)
{
    Categories c;
    categorise(c, 1);
    std::vector<double> boundaries;
    BinormalFit fit{};
    for (auto _ : state) {
        fitBinormal(c, boundaries, fit);
        benchmark::DoNotOptimize(fit);
    }
    state.counters["K"] = c.K;
}
BENCHMARK(BM_BinormalFitOnly)->Unit(benchmark::kMillisecond);

// The fit alone as a user who raises the maximum number of categories meets
// it, by the structured step and by the generic inversion of the whole
// information matrix, side by side. The argument is the maximum; the K the
// merging leaves is reported.
void fitAtMaximum(benchmark::State& state, FitSolver solver)
{
    Categories c;
    categorise(c, 1, static_cast<int>(state.range(0)));
    std::vector<double> boundaries;
    BinormalFit fit{};
    setFitSolver(solver);
    for (auto _ : state) {
        fitBinormal(c, boundaries, fit);
        benchmark::DoNotOptimize(fit);
    }
    setFitSolver(FitSolver::Structured);
    state.counters["K"] = c.K;
    state.counters["status"] = fit.status;
    state.counters["iterations"] = fit.iterations;
}
void BM_FitStructured(benchmark::State& state) { fitAtMaximum(state, FitSolver::Structured); }
void BM_FitGeneric(benchmark::State& state) { fitAtMaximum(state, FitSolver::Generic); }
BENCHMARK(BM_FitStructured)->Arg(200)->Arg(700)->Arg(1200)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitGeneric)->Arg(200)->Arg(700)->Arg(1200)->Unit(benchmark::kMillisecond);

// Bootstrap limits with B = 2000 on the group's 5000 categories: the whole
// area alone, and with the partial area over specificity 0.8 to 1; the
// argument is the number of threads (0: as many as the program gives it).
// bench/stats/proc_bootstrap.R is the same with pROC.
void bootstrapGroup(benchmark::State& state, bool partial)
{
    Categories c;
    categorise(c, 0);
    BootstrapOptions o;
    o.threads = static_cast<int>(state.range(0));
    const PartialRange range{PartialFocus::Specificity, 0.8, 1.0};
    AreaBootstrap b;
    for (auto _ : state) {
        BOOTSTRAPAREA(c.K, c.work.neg.data(), c.work.pos.data(), partial ? &range : nullptr, o, b);
        benchmark::DoNotOptimize(b);
    }
    state.counters["threads"] = o.threads > 0 ? o.threads : bootstrapThreads();
    state.counters["se"] = b.area.se;
    state.counters["lower"] = b.area.lower;
    state.counters["upper"] = b.area.upper;
    if (partial) {
        state.counters["partialArea"] = b.partialArea.estimate;
        state.counters["partialLower"] = b.partialArea.lower;
        state.counters["partialUpper"] = b.partialArea.upper;
    }
}
void BM_BootstrapArea(benchmark::State& state) { bootstrapGroup(state, false); }
void BM_BootstrapPartial(benchmark::State& state) { bootstrapGroup(state, true); }
BENCHMARK(BM_BootstrapArea)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BootstrapPartial)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The paired comparison of partial areas (specificity 0.8 to 1) of two
// surrogates on the group's 10000 cases, B = 2000: the group's value, and
// a second surrogate that follows it with a deterministic disturbance.
void BM_ComparePartial(benchmark::State& state)
{
    const Group& g = group();
    std::vector<double> values(2 * CASES);
    std::vector<int> positive(CASES), weight(CASES, 1);
    for (int i = 0; i < CASES; ++i) {
        values[i] = g.values[i + 1];
        values[CASES + i] = g.values[i + 1] + static_cast<double>((i * 7919) % 2000);
        positive[i] = g.pos[i + 1];
    }
    BootstrapOptions o;
    o.threads = static_cast<int>(state.range(0));
    PartialComparison r;
    for (auto _ : state) {
        COMPAREPARTIAL(CASES, 2, values.data(), positive.data(), weight.data(), 0,
                       PartialRange{PartialFocus::Specificity, 0.8, 1.0}, o, r);
        benchmark::DoNotOptimize(r);
    }
    state.counters["threads"] = o.threads > 0 ? o.threads : bootstrapThreads();
    state.counters["difference"] = r.comparison.pairs[0].difference;
    state.counters["seDifference"] = r.comparison.pairs[0].seDifference;
}
BENCHMARK(BM_ComparePartial)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    const char* env = std::getenv("TORVIK_BENCH_CASES");
    writeCases(env ? env : TORVIK_BENCH_DIR "/stats_bench_cases.csv");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
