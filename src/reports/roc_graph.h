#pragma once
// The "ROC Graph" window: the ROC curve of each analysed group, drawn into a
// 640-pixel-wide graphics region inside the main window's frame.
//
// Individual graphs (GRAPH_MULTIPLE 0): each group gets its own picture,
// written to "tmpROCgrp{n}.bmp" in the current folder; after the last of
// several groups the window shows group 1 again and its scroll bar (range
// GROUP_COUNT) steps through the pictures. Multiple ROCs (GRAPH_MULTIPLE 1):
// the curves of groups 1 to 8 are drawn over each other with a legend, and
// the picture so far is written to "tmpROCall.bmp" after every group.
// With the partial area asked for (PARTIAL_AREA), an individual graph of a
// curve that could be estimated shades the range lightly across the plot
// under everything else.
//
// SHOROCPLOT itself is declared with the other report routines
// (report_routines.h). The helpers below the callbacks are shared with the
// confidence-interval plot, which builds on the same look.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "state/global_state.h"
#include "platform/window.h"
#include "reports/report_routines.h"

// Scroll-bar callback: shows the picture of group PLOT_SCROLL_POS + 1 when
// that group was drawn in the current run; any other position changes
// nothing. A picture that cannot be loaded is error 1 (fatal). Returns 2.
int ROCSCROLL();

// A point of the ROC plane at its false and true positive rates, with its
// label.
struct GraphMark {
    double fpf = 0.0, tpf = 0.0;
    std::string label;
};

// How a graph is drawn, as the caller says: the multiple graph (the curves
// of groups 1 to 8 over each other, with a legend) or one group's; the
// binormal curve or the empirical one; the data points with the curve or
// the curve only; and, for a comparison of surrogates, the curves' names
// (with names given, the legend is headed "Surrogates" and names curve n by
// names[n - 1], and the title reads "ROCs of the Surrogates, Gold Standard
// = ..."). rocGraphStyle() is the style the analysis settings choose.
struct RocGraphStyle {
    bool multiple = false;
    bool binormal = false;
    bool points = true;
    std::vector<std::string> curveNames;
    // --- a point marked and labelled on an individual graph (the multiple
    // graph marks none): the Youden criterion of the accuracy at cut-offs
    std::optional<GraphMark> mark;
    // --- the range of a partial area, shaded on an individual graph: FPR
    // 1 - to .. 1 - from (specificity), or TPR from .. to (sensitivity)
    bool shadePartial = false;
    bool partialSensitivity = false;
    double partialFrom = 0.0, partialTo = 1.0;
};
RocGraphStyle rocGraphStyle();

// SHOROCPLOT in the style given rather than the settings' (the comparison's graphs).
void drawRocGraph(int group, int K, const double* X, const double* Y, double dPrime, double b, int status,
                  const RocGraphStyle& style);
// Whether the ROC window's picture was drawn as the multiple graph (saving
// and printing take tmpROCall.bmp then).
bool rocGraphMultiple();

// Close callback. With keepOpen 0 (the program closes the window) it sets
// hasReport to 0, refreshes it and returns 0; otherwise (the close box) it
// moves the window to (-1000, -1000) and returns 2, keeping it and its
// picture for the View menu.
int EXITPLOT();

// What the ROC window shows: its graphics region (for checks and printing
// previews; the saved pictures are the temporary bitmaps).
const Graphics& rocGraphRegion();

// --- shared with the confidence-interval plot

// The graphs' font: "Courier New" at 1.125 times the normal size, scaled by
// FONT_SCALE.
FontSpec graphFont();

// The current group's value as the graphs show it: for a numeric grouping
// variable the first 12 characters of FLOATTOCHAR(GROUP_VALUE), for a
// character one GROUP_TEXT; trimmed. Empty without a grouping variable.
std::string graphGroupValue();

// "Selected by {criterion}" or "Selected by {first} AND {second}" (" OR "
// when the criteria are joined by OR), a criterion being "name op value";
// a blank character value reads "' '". Empty when no case selection is set.
std::string graphSelectionLine();

// Writes s centred in the region's width on title line L: at
// x = (width - text width) / 2, with its baseline at y = (text height + 3) * L.
void writeTitleLine(Graphics& region, const std::string& s, int L, const FontSpec& font);

// Builds a graph window inside the frame of GLOBAL_VAR.MAIN_HANDLE: fixed
// size, no maximise box, white, showing `picture` with the arrow cursor, then
// whatever `more` adds beside it; closed through onClose and kept open by
// window.keepOpen. Records its handle and its first position (savedX, savedY).
void openGraphWindow(ReportWindow& window, const std::string& caption, Graphics& picture, Callback onClose,
                     const std::function<void(Window&)>& more = {});

// Writes the region to a bitmap file; a failure is error 1, which ends the
// program. What was drawn is kept with the file's name, so that saving can
// write the same picture as vectors.
void writeGraphBitmap(const Graphics& region, const std::string& path);

// What was drawn on the picture last written to the bitmap `path` by
// writeGraphBitmap (the name taken in the current folder); nullptr when
// this program wrote none there.
const Drawing* graphDrawing(const std::string& path);
