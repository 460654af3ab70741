// Repainting a full screen of the editor's grid (every drawn cell of a
// 1280 x 1024 screen) over a full 10000 x 1000 dataset, as a page key or a
// scroll bar move does. Goal: under 16 ms, a frame. Run by hand
// (docs/PERFORMANCE.md, "Editor grid"):
//   build/bench/editor/grid_bench --benchmark_repetitions=21

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryFile>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/column_letters.h"
#include "data/dataset_store.h"
#include "editor/editor_grid.h"
#include "editor/editor_window.h"
#include "platform/window.h"
#include "app/startup.h"
#include "state/global_state.h"
#include "bench_support.h"

namespace {

// One page further down each time, wrapping at the end, so that every
// repaint shows other cells.
void BM_RepaintFullScreen(benchmark::State& state)
{
    EditorVar& e = EDITOR_VAR;
    for (auto _ : state) {
        e.VSCROLL_POS = (e.VSCROLL_POS + e.PAGE_ROWS) % (e.VSCROLL_RANGE - 1);
        ED_VSCROLL();
    }
    state.counters["cells"] = double(e.DRAWN_ROWS) * e.DRAWN_COLUMNS;
}
BENCHMARK(BM_RepaintFullScreen)->Unit(benchmark::kMillisecond);

// The whole grid, columns and names too (the repaint after Undo or Redo).
void BM_RepaintAfterUndo(benchmark::State& state)
{
    for (auto _ : state) UPDATEUNDOSCREEN();
}
BENCHMARK(BM_RepaintAfterUndo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The desktop the program is measured on: 1280 x 1024 at 96 dpi.
    QTemporaryFile screen;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && screen.open()) {
        screen.write("{ \"screens\": [ { \"name\": \"S\", \"x\": 0, \"y\": 0, \"width\": 1280, \"height\": 1024,"
                     " \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n");
        screen.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    initPlatform();
    benchmark::Initialize(&argc, argv);
    bench::openEditorOnFullDataset();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
