/*
 * Draws ROC curves into one graphics region that lives as long as the program, and shows that
 * region in the ROC window. Each call for a group lays out the plot, adds the titles, axes and
 * curve, then writes the region to a bitmap. Individual graphs clear the region first and get a
 * file each, which the scroll callback later loads back into the region; the multiple graph keeps
 * adding to the same picture. Which groups this run has written, and whether the picture is a
 * multiple one, is kept in static state that a new run resets. The later functions supply the
 * font, titles, window and bitmap bookkeeping that other plots and the save command also use.
 */
#include "reports/roc_graph.h"

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "data/number_format.h"
#include "data/value_text.h"
#include "messages/messages.h"
#include "reports/report_text.h"
#include "reports/report_window.h"
#include "stats/distribution.h"

namespace {

constexpr int REGION_WIDTH = 640;
// Tick and label spacing come from integer divisions by 10 and 5, which 340 passes without
// remainder (34 and 68). With a side that is not a multiple of 10, the last tick would fall short
// of the frame's edge.
constexpr int PLOT_SIDE = 340;               // W = H
constexpr int MAX_MULTIPLE_GROUPS = 8;       // curves one picture can tell apart
constexpr int MARKER_RADIUS = 3;
constexpr int TICK_LENGTH = 5;
// In steps of 0.01 this covers 0.01 to 0.99, so INVNOR is never asked for 0 or 1, where the normal
// quantile is infinite.
constexpr int BINORMAL_STEPS = 99;

Graphics& region()
{
    static Graphics picture;
    return picture;
}

// Groups whose pictures the current run has written: a bitmap left over from
// an earlier run must never be shown as this run's.
std::vector<bool>& drawnGroups()
{
    static std::vector<bool> drawn;
    return drawn;
}

// Whether the picture in the window is the multiple graph: a comparison
// draws one whatever GRAPH_MULTIPLE says.
bool& drawnMultiple()
{
    static bool multiple = false;
    return multiple;
}

// What the graph window holds belongs to its run only.
const bool graphStateReset = registerStateReset([] {
    drawnGroups().clear();
    drawnMultiple() = false;
});

// The vector is indexed by the group number itself, so slot 0 stays unused. If only group 3 was
// drawn, the size is 4 and groups 1 and 2 read false.
bool wasDrawn(int group) { return group >= 1 && group < int(drawnGroups().size()) && drawnGroups()[group]; }

void markDrawn(int group)
{
    if (group >= int(drawnGroups().size())) drawnGroups().resize(group + 1, false);
    drawnGroups()[group] = true;
}

// Real coordinates become pixels by truncation towards zero.
int pixel(double v) { return static_cast<int>(v); }

// The save command builds this same name on its own, so a change here must be made there too.
std::string groupBitmap(int group) { return "tmpROCgrp" + std::to_string(group) + ".bmp"; }

// Groups count from 1: group 5 gives (5 - 1) % 4 = 0, black again. A group of 0 would index before
// the array.
Rgb groupColour(int group)
{
    const Rgb colours[] = {GLOBAL_CON.BLACK, GLOBAL_CON.RED, GLOBAL_CON.GREEN, GLOBAL_CON.BLUE};
    return colours[(group - 1) % 4];
}

// Groups 5 to 8 repeat the colours of 1 to 4; hollow markers tell them apart.
bool hollowMarker(int group) { return group > 4; }

void drawMarker(int x, int y, int group, bool multiple)
{
    Graphics& g = region();
    const Rgb colour = multiple ? groupColour(group) : GLOBAL_CON.BLACK;
    if (multiple && hollowMarker(group)) {
        // The white disc blots out the curve under the marker, so the outline drawn next really
        // looks hollow.
        g.circle(x, y, MARKER_RADIUS, GLOBAL_CON.WHITE, true);
        g.circle(x, y, MARKER_RADIUS, colour, false);
    } else {
        g.circle(x, y, MARKER_RADIUS, colour, true);
    }
}

void openRocWindow(bool multiple)
{
    ReportWindow& r = GLOBAL_VAR.ROC_WINDOW;
    closeReportWindow(r);
    drawnGroups().clear();
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    // While the run has not reached its last group the number of groups is
    // unknown: the bar gets room for ten until the last group sets it.
    TORVIK_VAR.PLOT_SCROLL_MAX =
        (s.GROUP_VAR != 0 && !multiple && TORVIK_VAR.RUN.GROUP_COUNT == 0) ? 10 : 0;
    TORVIK_VAR.PLOT_SCROLL_POS = 0;
    region().resize(REGION_WIDTH, GLOBAL_VAR.SCREEN_HEIGHT < 700 ? 470 : 480, GLOBAL_CON.WHITE);
    // The scroll bar is built from the two globals set above, so they must have their values
    // before the window is opened.
    openGraphWindow(r, "ROC Graph", region(), EXITPLOT, [](Window& w) {
        w.scrollBar(1, TORVIK_VAR.PLOT_SCROLL_MAX, TORVIK_VAR.PLOT_SCROLL_POS, ROCSCROLL);
    });
}

// The upper left corner and size of the plot frame, and the width and height of one character, all
// in pixels with y growing downwards.
struct Geometry {
    int x0, y0, W, H, cw, ch;
};

void drawTitles(const FontSpec& font, bool multiple, const std::vector<std::string>& names)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    std::vector<std::string> lines;
    if (!names.empty())
        lines.push_back("ROCs of the Surrogates, Gold Standard = " + s.GOLD_NAME.trimmed());
    else
        lines.push_back("ROC for Surrogate = " + s.SURROGATE_NAME.trimmed() + ", Gold Standard = " + s.GOLD_NAME.trimmed());
    if (!multiple && s.GROUP_VAR != 0) lines.push_back("for " + s.GROUP_NAME.trimmed() + " = " + graphGroupValue());
    const std::string selected = graphSelectionLine();
    if (!selected.empty()) lines.push_back(selected);
    // A lone title sits on the second line, nearer the plot.
    const int first = lines.size() == 1 ? 2 : 1;
    for (std::size_t i = 0; i < lines.size(); ++i) writeTitleLine(region(), lines[i], first + int(i), font);
}

void drawAxes(const Geometry& p, const FontSpec& font)
{
    Graphics& g = region();
    const Rgb black = GLOBAL_CON.BLACK;
    const int left = p.x0, top = p.y0, right = p.x0 + p.W, bottom = p.y0 + p.H;
    g.rectangle(left, top, right, bottom, black);
    // The diagonal is where true and false positive rates are equal, the line of a test no better
    // than chance.
    g.line(left, bottom, right, top, GLOBAL_CON.SILVER);

    for (int k = 0; k <= 10; ++k) {
        const int x = left + (p.W / 10) * k, y = top + (p.H / 10) * k;
        g.line(x, bottom, x, bottom + TICK_LENGTH, black);
        g.line(x, top, x, top - TICK_LENGTH, black);
        g.line(left, y, left - TICK_LENGTH, y, black);
        g.line(right, y, right + TICK_LENGTH, y, black);
    }

    // Four characters each, the digits centred under their tick.
    const char* rising[] = {"  0 ", " .20", " .40", " .60", " .80", "1.00"};
    for (int k = 1; k <= 6; ++k) {
        // In " .20" the visible characters fill cells 1 to 3, whose middle lies 2.5 cells from the
        // start of the string; hence the shift of two and a half widths. This holds only with a
        // fixed-width font.
        const int x = left + (p.W / 5) * (k - 1) - 2 * p.cw - p.cw / 2;
        const int y = top + (p.H / 5) * (k - 1) + p.ch / 2;
        g.text(x, bottom + p.ch + 5, rising[k - 1], font, black);  // false positive rate
        // Specificity is 1 minus the false positive rate, so the same labels run backwards: k = 1
        // puts "1.00" over the left edge, where the row below has 0.
        g.text(x, top - 5, rising[6 - k], font, black);             // specificity
        g.text(left - 4 * p.cw - 5, y, rising[6 - k], font, black); // true positive rate
        // All labels but "1.00" begin with a blank, so they start one cell further left to keep
        // that blank from widening the gap to the frame.
        g.text(k == 1 ? right + 5 : right - p.cw + 5, y, rising[6 - k], font, black);
    }

    auto centredOver = [&](const std::string& s) { return left + (p.W - g.textSize(s, font).first) / 2; };
    g.text(centredOver("Specificity"), top - p.ch - 5, "Specificity", font, black);
    g.text(centredOver("False Positive Rate"), bottom + 2 * p.ch + 5, "False Positive Rate", font, black);
    const int tprWidth = g.textSize("True Positive Rate", font).first;
    // Turned by 90 degrees the text runs upwards from its starting point. A width of 180 starts 80
    // pixels above the bottom and ends 80 below the top; the right-hand title runs downwards and
    // so is measured from the top.
    g.text(left - 4 * p.cw - 5, bottom - (p.H - tprWidth) / 2, "True Positive Rate", font, black, 90);
    const int sensWidth = g.textSize("Sensitivity", font).first;
    g.text(right + 4 * p.cw + 5, top + (p.H - sensWidth) / 2, "Sensitivity", font, black, 270);
}

void drawLegendEntry(const Geometry& p, const FontSpec& font, int group, const std::vector<std::string>& names)
{
    Graphics& g = region();
    // Leaves room for the right-hand labels and the turned title. With characters of 8 by 16
    // pixels and the multiple graph's x0 of 75, the legend starts at 75 + 340 + 32 + 48 + 5 = 500.
    const int xl = p.x0 + p.W + 4 * p.cw + 3 * p.ch + 5;
    if (group == 1)
        g.text(xl, p.y0, names.empty() ? TORVIK_VAR.SETTINGS.GROUP_NAME.trimmed() : "Surrogates", font, GLOBAL_CON.BLACK);
    // Entries stand two character heights apart, at 1, 3, 5 and so on, with the heading above the
    // first. Group 8 lands at 15 heights, 240 pixels for a height of 16, still beside the plot.
    const int y = p.y0 + (2 * group - 1) * p.ch;
    drawMarker(xl, y, group, true);
    // A given curve name wins over the group's value. graphGroupValue reads the run's current
    // group, so the entry has to be drawn while that group is being reported.
    const std::string value = group <= int(names.size())       ? names[group - 1]
                              : TORVIK_VAR.SETTINGS.GROUP_VAR != 0 ? graphGroupValue()
                                                                  : "All Data";
    g.text(xl + 2 * p.cw, y + 6, value, font, groupColour(group));
}

// Walks the false positive rate x and plots 1 minus the true positive rate downwards from the top.
// With dPrime = 1, b = 1 and x = 0.5, z is 0 and CUMNOR(-1) gives about 0.159, so the point lies
// some 54 pixels below the top, a true positive rate of 0.841. The ends at (0, 0) and (1, 1) are
// joined by straight lines.
void drawBinormalCurve(const Geometry& p, double dPrime, double b, Rgb colour)
{
    Graphics& g = region();
    int lastX = p.x0, lastY = p.y0 + p.H;
    double x = 0.0;
    for (int j = 1; j <= BINORMAL_STEPS; ++j) {
        x += 0.01;
        const double z = INVNOR(x);
        double falseNegative = 0.0, density = 0.0;
        CUMNOR(b * (-z - dPrime), falseNegative, density);  // = 1 - Phi(A + B z)
        const int px = pixel(p.x0 + p.W * x), py = pixel(p.y0 + p.H * falseNegative);
        g.line(lastX, lastY, px, py, colour);
        lastX = px;
        lastY = py;
    }
    g.line(lastX, lastY, p.x0 + p.W, p.y0, colour);
}

int pointX(const Geometry& p, const double* X, int i) { return pixel(p.x0 + p.W * X[i]); }
// Points are numbered from 1 to K, so element 0 of the arrays is not read. Pixels grow downwards,
// hence 1 - Y: a rate of 0.75 lies 85 pixels below the top.
int pointY(const Geometry& p, const double* Y, int i) { return pixel(p.y0 + p.H * (1.0 - Y[i])); }

void drawEmpiricalCurve(const Geometry& p, int K, const double* X, const double* Y, Rgb colour)
{
    Graphics& g = region();
    for (int i = 2; i <= K; ++i)
        g.line(pointX(p, X, i - 1), pointY(p, Y, i - 1), pointX(p, X, i), pointY(p, Y, i), colour);
    // The last point is joined to the lower left corner, so the points must run down towards the
    // origin. Nothing joins point 1 to the upper right corner; the curve begins where that point
    // lies.
    g.line(pointX(p, X, K), pointY(p, Y, K), p.x0, p.y0 + p.H, colour);
}

// The range of the partial area, lightly shaded across the plot: the
// false-positive fractions 1 - to .. 1 - from of a specificity range, the
// true-positive fractions from .. to of a sensitivity range. Drawn first, so
// that the axes, the diagonal and the curve lie over it.
void shadePartialRange(const Geometry& p, const RocGraphStyle& style)
{
    const double from = style.partialFrom, to = style.partialTo;
    // Written as a condition that must hold, so that a NaN limit also draws nothing. A specificity
    // range of 0.75 to 1 shades the leftmost 85 pixels, the same sensitivity range the top 85.
    if (!style.shadePartial || !(0.0 <= from && from < to && to <= 1.0)) return;
    const Rgb shade = GLOBAL_CON.LIGHT_GREY;
    if (style.partialSensitivity)
        region().rectangle(p.x0, pixel(p.y0 + p.H * (1.0 - to)), p.x0 + p.W, pixel(p.y0 + p.H * (1.0 - from)), shade,
                           true);
    else
        region().rectangle(pixel(p.x0 + p.W * (1.0 - to)), p.y0, pixel(p.x0 + p.W * (1.0 - from)), p.y0 + p.H, shade,
                           true);
}

// A red ring round the point and its label beside it, inside the plot:
// right of and below the point where there is room, else left or above.
void drawMark(const Geometry& p, const FontSpec& font, const GraphMark& m)
{
    Graphics& g = region();
    const Rgb red = GLOBAL_CON.RED;
    const int x = pixel(p.x0 + p.W * m.fpf), y = pixel(p.y0 + p.H * (1.0 - m.tpf));
    // Radii 6 and 7 together make a ring two pixels thick that leaves the data marker of radius 3
    // visible inside it.
    g.circle(x, y, MARKER_RADIUS + 3, red, false);
    g.circle(x, y, MARKER_RADIUS + 4, red, false);
    const auto [w, h] = g.textSize(m.label, font);
    const int gap = MARKER_RADIUS + 7;
    // With the right edge at 490, a point at x = 450 and a label 80 wide would reach 540, past the
    // limit of 488, so the label starts at 450 - 10 - 80 = 360 instead.
    const int tx = x + gap + w <= p.x0 + p.W - 2 ? x + gap : x - gap - w;
    const int ty = y + gap + h <= p.y0 + p.H - 2 ? y + gap + h / 2 : y - gap;
    g.text(tx, ty, m.label, font, red);
}

void fatalUnless(bool ok)
{
    // Error 1 ends the program, so the callers carry on without checking for failure.
    if (!ok) SHOERR(1);
}

// Paints a group's saved picture into the region.
void showGroupPicture(int group)
{
    Picture picture;
    fatalUnless(picture.load(groupBitmap(group)));
    region().paint(picture, 0, 0);
    picture.release();
    region().update();
}

}  // namespace

// A switch counts as on only when its setting is exactly 1. Curve names and the mark have no
// setting; a caller that wants them fills them in and calls drawRocGraph itself.
RocGraphStyle rocGraphStyle()
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    RocGraphStyle style;
    style.multiple = s.GRAPH_MULTIPLE == 1;
    style.binormal = s.MODEL_BINORMAL == 1;
    style.points = s.GRAPH_POINTS_AND_CURVE == 1;
    style.shadePartial = s.PARTIAL_AREA == 1;
    style.partialSensitivity = s.PARTIAL_SENSITIVITY == 1;
    style.partialFrom = s.PARTIAL_FROM;
    style.partialTo = s.PARTIAL_TO;
    return style;
}

void SHOROCPLOT(int group, int K, const double* X, const double* Y, double dPrime, double b, int status)
{
    drawRocGraph(group, K, X, Y, dPrime, b, status, rocGraphStyle());
}

void drawRocGraph(int group, int K, const double* X, const double* Y, double dPrime, double b, int status,
                  const RocGraphStyle& style)
{
    const bool multiple = style.multiple;
    // Leaves before any state changes, so a ninth group does not disturb the picture of the first
    // eight. It also keeps groupColour and markDrawn from getting a group below 1.
    if (group < 1 || (multiple && group > MAX_MULTIPLE_GROUPS)) return;
    ReportWindow& r = GLOBAL_VAR.ROC_WINDOW;
    drawnMultiple() = multiple;
    TORVIK_VAR.PLOT_SCROLL_POS = 0;
    // A run whose first groups had nothing to report still gets its window.
    if (group == 1 || r.keepOpen >= 0) openRocWindow(multiple);
    refresh(TORVIK_VAR.PLOT_SCROLL_POS);

    // The region still holds the preceding group's picture here, so that picture stays in view
    // during the pause, until the clearing below.
    if (reportWindowsShown()) {
        bringToTop(r.windowHandle);
        pause(0.5);
    }
    Graphics& g = region();
    if (!multiple) g.clear(GLOBAL_CON.WHITE);

    const FontSpec font = graphFont();
    const auto [cw, ch] = g.textSize("X", font);
    // The multiple graph moves the plot left, to x0 = 75 instead of 150, to make room for the
    // legend. With a character height of 16 the top is at 100: a third title line has its baseline
    // at 57, above the "Specificity" caption at 79.
    Geometry p{(REGION_WIDTH - PLOT_SIDE) / (multiple ? 4 : 2), (ch + 3) * 5 + 5, PLOT_SIDE, PLOT_SIDE, cw, ch};

    // When this is false X and Y are not read. The axes and a message are still drawn and the
    // bitmap written, so the group keeps its place in the scroll bar.
    const bool estimated = K >= 2 && status == 0;
    if (!multiple && estimated) shadePartialRange(p, style);
    drawTitles(font, multiple, style.curveNames);
    drawAxes(p, font);
    const Rgb colour = multiple ? groupColour(group) : GLOBAL_CON.BLACK;
    if (multiple) drawLegendEntry(p, font, group, style.curveNames);

    if (!estimated) {
        if (multiple)
            g.text(p.x0 + 10, p.y0 + p.H, " ONE OR MORE ROCs COULD NOT BE ESTIMATED.", font, GLOBAL_CON.RED);
        else
            g.text(p.x0 + 40, p.y0 + 20, "THIS ROC COULD NOT BE ESTIMATED.", font, GLOBAL_CON.RED);
    } else {
        if (style.binormal)
            drawBinormalCurve(p, dPrime, b, colour);
        else
            drawEmpiricalCurve(p, K, X, Y, colour);
        // Markers come after the curve, since a hollow marker has to cover the line beneath it.
        if (style.points)
            for (int i = 1; i <= K; ++i) drawMarker(pointX(p, X, i), pointY(p, Y, i), group, multiple);
        if (!multiple && style.mark) drawMark(p, font, *style.mark);
    }
    g.update();

    if (multiple) {
        writeGraphBitmap(g, "tmpROCall.bmp");
    } else {
        writeGraphBitmap(g, groupBitmap(group));
        // Only individual pictures are marked, so for a multiple graph ROCSCROLL finds no group to
        // show and leaves the region alone.
        markDrawn(group);
        const int groups = TORVIK_VAR.RUN.GROUP_COUNT;
        if (groups > 1 && group == groups) {
            // The run is over: the window ends on the first group, the bar reaching every one.
            showGroupPicture(1);
            TORVIK_VAR.PLOT_SCROLL_MAX = groups;
            TORVIK_VAR.PLOT_SCROLL_POS = 0;
            refresh(TORVIK_VAR.PLOT_SCROLL_MAX);
            refresh(TORVIK_VAR.PLOT_SCROLL_POS);
        }
    }
    // The save dialog offers the ROC graphics according to this flag, so it is set once the bitmap
    // exists.
    r.hasReport = 1;
    refresh(r.hasReport);
}

bool rocGraphMultiple() { return drawnMultiple(); }


int ROCSCROLL()
{
    const int group = TORVIK_VAR.PLOT_SCROLL_POS + 1;
    // Position 0 is group 1. With three groups, position 3 would mean group 4 and is ignored; so
    // is a group not yet drawn while the bar still has its provisional range of ten.
    if (group <= TORVIK_VAR.PLOT_SCROLL_MAX && wasDrawn(group)) showGroupPicture(group);
    return KEEP_WINDOW_OPEN;
}

int EXITPLOT() { return exitReportWindow(GLOBAL_VAR.ROC_WINDOW); }

const Graphics& rocGraphRegion() { return region(); }

// The axis labels are placed by counting character cells, so a replacement font must be
// fixed-width too.
FontSpec graphFont() { return FontSpec{"Courier New", NORMAL_FONT_POINTS * 1.125 * GLOBAL_VAR.FONT_SCALE, false, false}; }

std::string graphGroupValue()
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    if (s.GROUP_VAR == 0) return {};
    if (GLOBAL_VAR.DATA.VAR_TYPE[s.GROUP_VAR] == 'C') return trimBoth(TORVIK_VAR.RUN.GROUP_TEXT.view());
    // The cut comes before the trimming, so leading blanks count towards the twelve characters.
    return trimBoth(FLOATTOCHAR(TORVIK_VAR.RUN.GROUP_VALUE).substr(0, 12));
}

std::string graphSelectionLine() { return selectionLine("' '"); }

void writeTitleLine(Graphics& g, const std::string& s, int L, const FontSpec& font)
{
    const auto [w, h] = g.textSize(s, font);
    // A line wider than the region gets a negative x and loses the same amount at both ends: 700
    // pixels in 640 start at -30.
    g.text((g.width() - w) / 2, (h + 3) * L, s, font, GLOBAL_CON.BLACK);
}

void openGraphWindow(ReportWindow& window, const std::string& caption, Graphics& picture, Callback onClose,
                     const std::function<void(Window&)>& more)
{
    if (!reportWindowsShown()) {
        // With no window to show, keepOpen is set to -1 so that drawRocGraph does not take a later
        // group for one that needs a window, which would clear the record of the groups already
        // drawn.
        window.keepOpen = -1;
        window.windowHandle = 0;
        window.savedX = window.savedY = 0;
        return;
    }
    Window w(caption, GLOBAL_VAR.MAIN_HANDLE);
    w.background(GLOBAL_CON.WHITE).textColour(GLOBAL_CON.BLACK).fixedSize().noMaximise();
    w.graphics(picture);
    // Taken before `more` adds its controls, after which the last control would no longer be the
    // picture that gets the arrow cursor.
    const WindowHandle view = w.lastControl();
    if (more) more(w);
    w.onClose(std::move(onClose)).openFlag(window.keepOpen);
    window.windowHandle = w.show();
    setCursorShape(view, CursorShape::Arrow);
    const auto [x, y] = windowPosition(window.windowHandle);
    window.savedX = x;
    window.savedY = y;
}

namespace {
// By the absolute name, so that a bitmap of another folder's run is never taken for this one's.
std::map<std::string, Drawing>& graphDrawings()
{
    static std::map<std::string, Drawing> drawings;
    return drawings;
}

std::string absoluteName(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    // Normalising gives "./a.bmp" and "a.bmp" the same key. If no absolute name can be formed, the
    // path as given serves as the key.
    return ec ? path : full.lexically_normal().string();
}
}  // namespace

void writeGraphBitmap(const Graphics& g, const std::string& path)
{
    fatalUnless(g.writeBmp(path));
    // Writing the same name again replaces the entry, so the drawing kept matches the bitmap last
    // written there.
    graphDrawings()[absoluteName(path)] = g.drawing();
}

const Drawing* graphDrawing(const std::string& path)
{
    const auto found = graphDrawings().find(absoluteName(path));
    // The pointer leads into the map. Entries for other names do not move it, but a later write to
    // the same path changes what it points to, so use it before drawing again.
    return found == graphDrawings().end() ? nullptr : &found->second;
}
