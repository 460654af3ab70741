#include "analysis/screen_run.h"

#include <algorithm>
#include <new>
#include <string>
#include <thread>

#include "analysis/case_order.h"
#include "analysis/case_selection.h"
#include "analysis/compare_run.h"
#include "analysis/run.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "data/dataset_store.h"
#include "data/number_format.h"
#include "data/value_text.h"
#include "files/input_load.h"
#include "messages/messages.h"
#include "reports/report_text.h"
#include "reports/report_window.h"
#include "stats/confidence.h"

namespace {

constexpr std::size_t GRAPHED = 8;  // the curves the multiple graph can tell apart

void stop(int number)
{
    CLOSEWAIT();
    GLOBAL_VAR.ERROR_NUMBER = number;
    SHOERR(number);
}

// The markers' values of the run's cases into `columns`, a column a
// marker, the markers shared among the threads. The cells of a case lie
// together in the block: each thread takes tiles of a few cases over its
// own markers, so that the cells read and the values written stay in the
// cache.
void gatherColumns(const std::vector<int>& cases, const std::vector<int>& markers, double* columns, int threads)
{
    const std::size_t n = cases.size(), k = markers.size();
    const std::size_t parts = static_cast<std::size_t>(std::max(1, std::min<int>(threads, static_cast<int>(k))));
    auto fill = [&](std::size_t part) {
        const std::size_t first = k * part / parts, last = k * (part + 1) / parts;
        constexpr std::size_t TILE = 64;
        for (std::size_t from = 0; from < n; from += TILE) {
            const std::size_t to = std::min(n, from + TILE);
            for (std::size_t j = first; j < last; ++j)
                for (std::size_t i = from; i < to; ++i) columns[j * n + i] = REALVM(cases[i], markers[j]);
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t part = 1; part < parts; ++part) helpers.emplace_back(fill, part);
    fill(0);
    for (std::thread& t : helpers) t.join();
}

// The value of the gold standard as the report and the JSON name it.
std::string goldValueText(double value, const Name12& text)
{
    if (isCharacterVariable(TORVIK_VAR.SETTINGS.GOLD_VAR)) return text.trimmed();
    return trimRight(FLOATTOCHAR(value, 50));
}

// The ROC graph of the eight largest areas, each marker over its cases with
// a value, drawn in its own direction (the run's, or its own with either).
void drawBestEight(const ScreenData& data, const ScreenedSurrogates& s)
{
    std::vector<int> best;
    for (int i : screenRanking(s.result)) {
        if (best.size() == GRAPHED || isMissing(s.result.markers[static_cast<std::size_t>(i)].area)) break;
        best.push_back(i);
    }
    if (best.empty()) return;
    std::vector<std::string> names;
    for (int i : best) names.push_back(s.names[static_cast<std::size_t>(s.result.markers[static_cast<std::size_t>(i)].column)]);
    const RocGraphStyle style = surrogateCurvesStyle(true, names);
    TORVIK_VAR.RUN.GROUP_COUNT = static_cast<int>(best.size());
    const std::size_t n = data.cases.size();
    std::vector<double> values(n + 1);
    std::vector<int> neg(n + 1), pos(n + 1);
    for (std::size_t k = 0; k < best.size(); ++k) {
        const ScreenedMarker& m = s.result.markers[static_cast<std::size_t>(best[k])];
        const double* column = data.column(static_cast<std::size_t>(m.column));
        int count = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!(column[i] > MISSING_VALUE)) continue;
            ++count;
            values[count] = column[i];
            neg[count] = data.positive[i] ? 0 : data.weight[i];
            pos[count] = data.positive[i] ? data.weight[i] : 0;
        }
        drawSurrogateCurve(static_cast<int>(k) + 1, count, values.data(), neg.data(), pos.data(), m.lowPositive ? 1 : 0,
                           style);
    }
}

}  // namespace

std::vector<int> screenMarkers(const std::vector<int>& named, const std::vector<int>& excluded)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    auto out = [&excluded](int v) { return std::find(excluded.begin(), excluded.end(), v) != excluded.end(); };
    std::vector<int> markers;
    if (!named.empty()) {
        for (int v : named)
            if (!out(v)) markers.push_back(v);
        return markers;
    }
    for (int v = 1; v <= GLOBAL_VAR.DATA.N_VARS; ++v)
        if (!isCharacterVariable(v) && v != s.GOLD_VAR && v != s.GROUP_VAR && v != s.FREQ_VAR &&
            v != s.SELECT_VAR1 && v != s.SELECT_VAR2 && !out(v))
            markers.push_back(v);
    return markers;
}

ScreenStop screenSurrogates(const std::vector<int>& markers, bool either, RunDecisions* decisions, int threads,
                            ScreenData& data, ScreenedSurrogates& out)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const RunResults& r = TORVIK_VAR.RUN;
    // The gold standard's two values among the selected cases, in case
    // order, and which is positive: the run's own question and answer.
    const int nCases = GLOBAL_VAR.DATA.N_CASES;
    std::vector<int> order(static_cast<std::size_t>(nCases) + 1, 0);
    for (int c = 1; c <= nCases; ++c) order[c] = SELECTED(c) ? c : 0;
    FINDSTDVALUES(order.data(), decisions);
    if (GLOBAL_VAR.ERROR_NUMBER != 0) return ScreenStop::Stopped;
    out.positive = goldValueText(r.POSITIVE_VALUE, r.POSITIVE_TEXT);
    out.direction = either ? ScreenDirection::Either
                    : r.LOW_VALUES_POSITIVE == 1 ? ScreenDirection::Low
                                                 : ScreenDirection::High;

    // The cases of the run: selected, with the gold standard, the selection
    // variables and a count; each marker then takes those with its value.
    const int gold = s.GOLD_VAR;
    for (int c = 1; c <= nCases; ++c) {
        if (!SELECTED(c) || VALUEMISSING(c, gold)) continue;
        if ((s.SELECT_VAR1 > 0 && VALUEMISSING(c, s.SELECT_VAR1)) || (s.SELECT_VAR2 > 0 && VALUEMISSING(c, s.SELECT_VAR2)))
            continue;
        const int w = CASECOUNT(c);
        if (w < 1) continue;
        data.cases.push_back(c);
        data.positive.push_back(NEGATIVECASE(c) ? 0 : 1);
        data.weight.push_back(w);
    }
    if (data.cases.empty()) {
        stop(14);
        return ScreenStop::Stopped;
    }
    out.casesUsed = static_cast<int>(data.cases.size());

    if (markers.empty()) return ScreenStop::NoMarker;
    data.markers = markers;
    const std::size_t n = data.cases.size();
    // Not zeroed: every value is written once, and the pages are first
    // touched by the threads that fill them.
    data.columns.reset(new (std::nothrow) double[markers.size() * n]);
    if (!data.columns) return ScreenStop::NoMemory;
    gatherColumns(data.cases, markers, data.columns.get(), threads);

    ScreenInput input;
    input.n = static_cast<int>(n);
    for (std::size_t j = 0; j < markers.size(); ++j) {
        input.columns.push_back(data.column(j));
        out.names.push_back(GLOBAL_VAR.DATA.VAR_NAME[markers[j]].trimmed());
    }
    input.positive = data.positive.data();
    input.weight = data.weight.data();
    input.direction = out.direction;
    input.z = confidenceLevel(s).z;
    input.threads = threads;
    SCREENMARKERS(input, out.result);
    return ScreenStop::None;
}

void SCREEN() { runScreenSurrogates(nullptr); }

void runScreenSurrogates(RunDecisions* decisions)
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    RunResults& r = TORVIK_VAR.RUN;
    if (GLOBAL_VAR.DATA.N_VARS < 1 || GLOBAL_VAR.DATA.N_CASES < 1) return stop(13);
    if (s.GOLD_VAR < 1) return stop(168);
    const std::vector<int> markers = screenMarkers(std::vector<int>(s.SCREEN_VAR + 1, s.SCREEN_VAR + 1 + s.SCREEN_COUNT), {});
    if (markers.empty()) return stop(169);
    const bool either = s.SCREEN_EITHER == 1;
    // The dialog's direction is where the Gold Standard values question
    // starts; its answer is the run's.
    if (!either) {
        r.HIGH_VALUES_CHOSEN = s.SCREEN_LOW == 1 ? 0 : 1;
        r.LOW_VALUES_CHOSEN = s.SCREEN_LOW == 1 ? 1 : 0;
    }
    SHOMSG(5, 0, 0);
    ScreenData data;
    ScreenedSurrogates screened;
    switch (screenSurrogates(markers, either, decisions, loadThreads(), data, screened)) {
    case ScreenStop::Stopped: return;
    case ScreenStop::NoMarker: return stop(169);
    case ScreenStop::NoMemory: return stop(11);
    case ScreenStop::None: break;
    }
    if (!either) {
        s.SCREEN_HIGH = r.LOW_VALUES_POSITIVE == 1 ? 0 : 1;
        s.SCREEN_LOW = r.LOW_VALUES_POSITIVE == 1 ? 1 : 0;
    }
    drawBestEight(data, screened);
    r.GROUP_COUNT = 1;
    writeReport(Report::Screening, 1,
                screeningBlock(screened, s.SCREEN_BY_NAME == 1 ? ScreenOrder::Name : ScreenOrder::Area));
    CLOSEWAIT();
    if (GLOBAL_VAR.MAIN_HANDLE) bringToTop(GLOBAL_VAR.MAIN_HANDLE);
}
