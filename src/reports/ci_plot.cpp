/*
 * Draws the confidence intervals of the ROC areas, one line per group, into a single picture shown
 * in a report window and saved as a bitmap. SHOAREACONF is called group by group: the call for
 * group 1 opens a fresh window and clears the stored estimates, and each accepted call stores its
 * area and standard error and writes the group's label. The frame, axis and intervals wait until
 * the group count is known or the last slot is reached, because the axis depends on all groups.
 * The picture and the CI_AREA and CI_SE arrays carry the state between calls.
 */
#include "reports/ci_plot.h"

#include <algorithm>
#include <string>

#include "state/global_state.h"
#include "data/number_format.h"
#include "reports/report_window.h"
#include "reports/roc_graph.h"
#include "stats/confidence.h"

namespace {

constexpr int REGION_WIDTH = 640;
constexpr int REGION_HEIGHT = 480;
constexpr int PLOT_WIDTH = 340;
// 640 / 5 = 128, so the frame runs from x = 128 to 468 and the group labels stand to the right of
// it.
constexpr int X0 = REGION_WIDTH / 5;
// Groups count from 1 and are used as indexes directly, so both arrays need an element 8.
constexpr int MAX_GROUPS = 8;  // the CI_AREA and CI_SE slots
constexpr int BAR_HALF = 5;    // half the height of an interval's end bar

Graphics& region()
{
    // Created at the first use and kept until the program ends, so the window and ciPlotRegion
    // refer to the same picture.
    static Graphics picture;
    return picture;
}

struct Layout {
    int cw, ch, y0;
};

Layout layout(const FontSpec& font)
{
    const auto [cw, ch] = region().textSize("X", font);
    return Layout{cw, ch, (ch + 3) * 5};
}

// Missing estimates are MISSING_VALUE (negative): only positive pairs have limits.
bool estimated(int group) { return TORVIK_VAR.CI_AREA[group] > 0 && TORVIK_VAR.CI_SE[group] > 0; }

int pixel(double v) { return static_cast<int>(v); }

void openCiWindow(const ConfidenceLevel& level)
{
    ReportWindow& r = GLOBAL_VAR.CI_WINDOW;
    closeReportWindow(r);
    // A group the run does not report must not show an earlier run's interval.
    std::fill(std::begin(TORVIK_VAR.CI_AREA), std::end(TORVIK_VAR.CI_AREA), 0.0);
    std::fill(std::begin(TORVIK_VAR.CI_SE), std::end(TORVIK_VAR.CI_SE), 0.0);
    // The picture outlives a run, so it is set up again in white before the new titles are drawn
    // on it.
    region().resize(REGION_WIDTH, REGION_HEIGHT, GLOBAL_CON.WHITE);
    openGraphWindow(r, "Plot of Confidence Limits for Area", region(), EXITCIPLOT);

    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const FontSpec font = graphFont();
    writeTitleLine(region(), std::string(level.label) + " CONFIDENCE INTERVALS FOR AREA UNDER THE ROC", 2, font);
    writeTitleLine(region(),
                   "Surrogate = " + s.SURROGATE_NAME.trimmed() + ", Gold Standard = " + s.GOLD_NAME.trimmed(), 3,
                   font);
    const std::string selected = graphSelectionLine();
    if (!selected.empty()) writeTitleLine(region(), selected, 4, font);
    const Layout p = layout(font);
    const std::string header = s.GROUP_VAR != 0 ? s.GROUP_NAME.trimmed() : "Group";
    region().text(X0 + PLOT_WIDTH + 3 * p.cw, p.y0, header, font, GLOBAL_CON.BLACK);
}

struct Axis {
    double start, end;
    // Maps start to the left edge and end to the right edge of the frame. On an axis from 0.5 to
    // 1.0, 0.75 gives 128 + 340 * 0.25 / 0.5 = 298. The two ends must differ.
    int x(double v) const { return pixel(X0 + PLOT_WIDTH * (v - start) / (end - start)); }
};

// The axis covers three standard errors either side of every estimated
// area, in quarters of the unit interval.
Axis axisFor(int n)
{
    bool any = false;
    double low = 0.0, high = 0.0;
    for (int g = 1; g <= n; ++g) {
        if (!estimated(g)) continue;
        const double lo = TORVIK_VAR.CI_AREA[g] - 3 * TORVIK_VAR.CI_SE[g];
        const double hi = TORVIK_VAR.CI_AREA[g] + 3 * TORVIK_VAR.CI_SE[g];
        low = any ? std::min(low, lo) : lo;
        high = any ? std::max(high, hi) : hi;
        any = true;
    }
    // With no estimate at all, this narrow range leads to an axis from 0.25 to 0.75, so the frame
    // can still be drawn.
    if (!any) {
        low = 0.45;
        high = 0.55;
    }
    // Held within 0 and 1, so that both searches below are sure to find a quarter.
    low = std::max(low, 0.0);
    high = std::min(high, 1.0);
    Axis axis{0.0, 1.0};
    // Takes the highest quarter not above low, and the loop after it the lowest one not below
    // high. An area of 0.85 with a standard error of 0.04 spans 0.73 to 0.97 and gets an axis from
    // 0.5 to 1.0.
    for (double start : {0.75, 0.5, 0.25, 0.0})
        if (start <= low) {
            axis.start = start;
            break;
        }
    for (double end : {0.25, 0.5, 0.75, 1.0})
        if (end >= high) {
            axis.end = end;
            break;
        }
    return axis;
}

void drawPlot(int group, int n, const ConfidenceLevel& level, const FontSpec& font, const Layout& p)
{
    Graphics& g = region();
    const Rgb black = GLOBAL_CON.BLACK;
    const Axis axis = axisFor(n);
    const int right = X0 + PLOT_WIDTH;
    // Groups stand two text heights apart, and the bottom edge lies one such step below the row of
    // `group`.
    const int yb = p.y0 + 2 * (group + 1) * p.ch;
    g.rectangle(X0, p.y0, right, yb, black);
    for (int k = 0; k <= 10; ++k) {
        const int x = X0 + (PLOT_WIDTH / 10) * k;
        g.line(x, yb + 5, x, yb, black);
    }
    // Six labels, one at every second of the eleven ticks. An axis from 0.5 to 1.0 reads 0.50,
    // 0.60 and so on up to 1.00.
    for (int k = 0; k <= 5; ++k) {
        // A hair above, so that a value computed a hair below a label still shows as that label.
        const double value = axis.start + (axis.end - axis.start) * 0.2 * k + 1.0e-15;
        g.text(X0 + (PLOT_WIDTH / 5) * k - 2 * p.cw - p.cw / 2, yb + p.ch + 5, formatFixed(value, 4, 2), font, black);
    }
    g.text(X0 + PLOT_WIDTH / 3, yb + p.ch + 20, "Area Under ROC", font, black);

    for (int k = 1; k <= n; ++k) {
        const int y = p.y0 + 2 * k * p.ch;
        if (!estimated(k)) {
            g.text(X0 + 5, y + 5, "Limits for these data are not available ->", font, GLOBAL_CON.RED);
            continue;
        }
        // For an area of 0.95, a standard error of 0.04 and z = 1.96, the upper limit is 1.0284.
        // On an axis from 0.75 to 1.0 that would be x = 506, so the line stops at the frame's
        // edge, 468.
        const double area = TORVIK_VAR.CI_AREA[k], margin = level.z * TORVIK_VAR.CI_SE[k];
        const int centre = axis.x(area);
        // A limit beyond the axis is cut at the frame.
        const int upper = std::min(axis.x(area + margin), right);
        const int lower = std::max(axis.x(area - margin), X0);
        g.circle(centre, y, 3, black, true);
        g.line(centre, y, upper, y, black);
        g.line(upper, y + BAR_HALF, upper, y - BAR_HALF, black);
        g.line(centre, y, lower, y, black);
        g.line(lower, y + BAR_HALF, lower, y - BAR_HALF, black);
    }
}

}  // namespace

void SHOAREACONF(int group, double area, double seArea)
{
    // A group without a slot is ignored before anything is opened or stored.
    if (group < 1 || group > MAX_GROUPS) return;
    ReportWindow& r = GLOBAL_VAR.CI_WINDOW;
    const ConfidenceLevel level = confidenceLevel();
    // A run whose first groups had nothing to report still gets its window.
    if (group == 1 || r.keepOpen >= 0) openCiWindow(level);
    // Stored after openCiWindow, which sets both arrays to 0 and would wipe the values.
    TORVIK_VAR.CI_AREA[group] = area;
    TORVIK_VAR.CI_SE[group] = seArea;

    if (reportWindowsShown()) {
        bringToTop(r.windowHandle);
        pause(0.5);
    }
    Graphics& g = region();
    const FontSpec font = graphFont();
    const Layout p = layout(font);
    const std::string label = TORVIK_VAR.SETTINGS.GROUP_VAR != 0 ? graphGroupValue() : "All Data";
    g.text(X0 + PLOT_WIDTH + 2 * p.cw, p.y0 + 2 * group * p.ch + 6, label, font, GLOBAL_CON.BLACK);
    g.update();

    const int groups = TORVIK_VAR.RUN.GROUP_COUNT;
    // While the group count is still 0, more groups may follow, so the call ends with just the
    // label drawn. Group 8 fills the last slot and is plotted in any case.
    if (groups == 0 && group < MAX_GROUPS) return;
    const int n = groups > 0 ? std::min(groups, MAX_GROUPS) : MAX_GROUPS;
    drawPlot(group, n, level, font, p);
    g.update();
    // Saved only after the intervals are drawn; hasReport is set and refreshed last, when picture
    // and file are both complete.
    writeGraphBitmap(g, "tmpCIplot.bmp");
    r.hasReport = 1;
    refresh(r.hasReport);
}

int EXITCIPLOT() { return exitReportWindow(GLOBAL_VAR.CI_WINDOW); }

const Graphics& ciPlotRegion() { return region(); }
