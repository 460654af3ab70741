#pragma once
// The screening of surrogates: every chosen numeric variable of the dataset
// against the gold standard, over the selected cases, in one place for the
// desktop's "Screen Surrogates..." and torvik-batch screen. The choice of
// the markers, the gold standard's values and the cases, the gathering of
// the columns and the statistics (SCREENMARKERS) are done here; the desktop
// run adds the report window and the ROC graph of the best eight.

#include <memory>
#include <vector>

#include "analysis/gold_values.h"
#include "reports/screening_report.h"

// The markers of a screen: `named`, in their order, or (none named) every
// numeric variable but the gold standard and the grouping, frequency and
// selection variables; less `excluded`.
std::vector<int> screenMarkers(const std::vector<int>& named, const std::vector<int>& excluded);

// What a screen ran on, kept for the graph: the markers' variables, the
// cases (selected, with the gold standard and the selection variables, a
// count of at least 1), their state and count, and the markers' values of
// those cases, a column of cases.size() values a marker (missing values as
// the dataset holds them).
struct ScreenData {
    std::vector<int> markers, cases;
    std::vector<unsigned char> positive;
    std::vector<int> weight;
    std::unique_ptr<double[]> columns;
    const double* column(std::size_t j) const { return columns.get() + j * cases.size(); }
};

enum class ScreenStop {
    None,       // screened
    Stopped,    // FINDSTDVALUES failed or its question stopped the run, or no case is left (14, shown);
                // ERROR_NUMBER says which
    NoMarker,   // no marker to screen (nothing shown)
    NoMemory,   // the markers' values do not fit in memory (nothing shown)
};

// The screen of the markers `markers` (screenMarkers) against GOLD_VAR:
// the gold standard's two values among the selected cases in case order and
// the question which is positive (FINDSTDVALUES, put to `decisions`; nullptr:
// the dialog), then the cases; the direction is the answer's (high or low
// values positive) unless `either`. The confidence level is the settings'.
// The markers' columns are gathered and screened on `threads` threads.
// `out` gets the names, the positive value, the direction, the cases used
// and the figures; `data` what they were computed from.
ScreenStop screenSurrogates(const std::vector<int>& markers, bool either, RunDecisions* decisions, int threads,
                            ScreenData& data, ScreenedSurrogates& out);

// "Go!" of the Screen Surrogates dialog: the screen of SCREEN_VAR[1..SCREEN_COUNT]
// (every numeric variable but the gold standard and the grouping, frequency
// and selection variables when none is chosen) in the dialog's direction,
// the report "Screening of Surrogates" sorted as the dialog says
// (SCREEN_BY_AREA, SCREEN_BY_NAME), and the ROC graph of the eight largest
// areas in the multiple form. With "High" or "Low" the Gold Standard values
// dialog starts from that direction and its answer is the run's (and the
// dialog's next time). ERROR_NUMBER 0 after a complete run; errors shown,
// leaving the dataset and the settings as they were: 13 (no cases), 168
// (no gold standard), 169 (no numeric variable left to screen), 214 and 203
// (the gold standard's values), 14 (no usable case). 11 is fatal.
void SCREEN();
// The engine's screen: SCREEN with its questions put to `decisions`.
void runScreenSurrogates(RunDecisions* decisions);
