#pragma once
// The "Screening of Surrogates" report: every candidate surrogate of one
// screen ranked by its nonparametric area, with the standard error,
// confidence limits, counts and direction, then the test that the area is
// 0.5 with its Holm and Benjamini-Hochberg adjustments, and the surrogates
// that could not be tested with the reason. The gold standard's name, the
// selection line and the confidence level come from TORVIK_VAR.SETTINGS.

#include <string>
#include <vector>

#include "stats/marker_screen.h"

// One screen as the report, the batch JSON and its CSV take it.
struct ScreenedSurrogates {
    std::vector<std::string> names;  // of the columns screened, in their order
    std::string positive;            // the gold standard's positive value as text
    ScreenDirection direction = ScreenDirection::High;
    int casesUsed = 0;               // cases with the gold standard, selected and counted
    MarkerScreen result;
};

// Why a surrogate has fewer figures than the others; empty for ScreenNote::None.
std::string screenNoteText(ScreenNote note);

// The block, lines without trailing blanks ended by CR LF, the surrogates
// in the order of screenRanking; a figure that cannot be computed is ".".
// With ScreenDirection::Either it says that each direction was chosen from
// the data.
std::string screeningBlock(const ScreenedSurrogates& s);
