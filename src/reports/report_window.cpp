/*
 * Keeps each report's text in a lasting TextBox and shows it in a window that can be hidden,
 * brought back or closed. writeReport finds the record, box and close handler through specOf,
 * creates the window when needed and appends the block. keepOpen steers the rest: negative means
 * open, and 0 tells the close handler that the program is closing the window. With windowsShown
 * false, records and texts are kept without windows.
 */
#include "reports/report_window.h"

#include "reports/report_text.h"

namespace {

bool windowsShown = true;

struct ReportSpec {
    ReportWindow& record;
    const char* caption;
    int (*closeHandler)();
    bool startPosition;  // only the frequency window has a start position of its own
    TextBox& box;
};

// The text buffers outlive the windows that show them (saving reads them
// while the window is hidden); they are never freed, so that no buffer is
// torn down after the application object at exit.
TextBox& textBox(int n)
{
    static TextBox* boxes[7] = {new TextBox, new TextBox, new TextBox, new TextBox,
                                new TextBox, new TextBox, new TextBox};
    return *boxes[n];
}

ReportSpec specOf(Report report)
{
    switch (report) {
    case Report::Probabilities:
        return {GLOBAL_VAR.PROB_WINDOW, "ROC Probabilities", EXITCUMPROB, false, textBox(1)};
    case Report::Statistics:
        return {GLOBAL_VAR.STAT_WINDOW, "ROC Statistics", EXITSTAT, false, textBox(2)};
    case Report::Thresholds:
        return {GLOBAL_VAR.THRESH_WINDOW, "Decision Threshold Data", EXITTHRESH, false, textBox(3)};
    case Report::Comparison:
        return {GLOBAL_VAR.COMPARE_WINDOW, "Comparison of ROC Areas", EXITCOMPARE, false, textBox(4)};
    case Report::Partial:
        return {GLOBAL_VAR.PARTIAL_WINDOW, "Partial Area and Bootstrap Limits", EXITPARTIAL, false, textBox(5)};
    case Report::Screening: {
        static TextBox* box = new TextBox;
        return {GLOBAL_VAR.SCREEN_WINDOW, "Screening of Surrogates", EXITSCREEN, false, *box};
    }
    case Report::Accuracy:
        return {GLOBAL_VAR.ACCURACY_WINDOW, "Accuracy at Cut-offs", EXITACCURACY, false, textBox(6)};
    case Report::Frequencies:
        // Leaves the switch for the return below, which would also serve a Report value without a
        // case, so a new report needs its own.
        break;
    }
    return {GLOBAL_VAR.FREQ_WINDOW, "Data Frequencies", EXITFREQ, true, textBox(0)};
}

void createReportWindow(const ReportSpec& spec)
{
    ReportWindow& r = spec.record;
    // Closing comes before the record is filled anew. The box is reused from run to run, so its
    // old text has to be cleared as well.
    closeReportWindow(r);
    spec.box.clear();
    r.textBox = &spec.box;
    if (!windowsShown) {
        // Marks the record as open; otherwise writeReport would create it again for group 2 and
        // clear group 1's block.
        r.keepOpen = -1;
        r.windowHandle = 0;
        return;
    }

    const double scale = GLOBAL_VAR.FONT_SCALE;
    Window w(spec.caption, GLOBAL_VAR.MAIN_HANDLE);
    w.noMaximise().background(GLOBAL_CON.WHITE).textColour(GLOBAL_CON.BLACK).font("Courier New", scale);
    if (spec.startPosition) w.position(130, 130);
    w.textBox(spec.box, REPORT_COLUMNS, 24, FontSpec{"Courier New", NORMAL_FONT_POINTS * scale, false, false});
    w.onClose(spec.closeHandler).openFlag(r.keepOpen);
    r.windowHandle = w.show();
    // The position is taken now, while the window is in view, because hiding it later moves it to
    // -1000, -1000.
    const auto [x, y] = windowPosition(r.windowHandle);
    r.savedX = x;
    r.savedY = y;
}

}  // namespace

void setReportWindowsShown(bool shown) { windowsShown = shown; }
bool reportWindowsShown() { return windowsShown; }

ReportWindow& reportWindow(Report report) { return specOf(report).record; }

void writeReport(Report report, int group, const std::string& block)
{
    const ReportSpec spec = specOf(report);
    ReportWindow& r = spec.record;
    // With three groups, group 1 creates the window and groups 2 and 3 append to it. If keepOpen
    // is no longer negative at group 2, the text starts afresh with that group.
    if (group == 1 || r.keepOpen >= 0) createReportWindow(spec);
    if (windowsShown) {
        bringToTop(r.windowHandle);
        pause(0.5);
    }
    r.textBox->append(block);
    r.hasReport = 1;
    refresh(r.hasReport);
    if (group == TORVIK_VAR.RUN.GROUP_COUNT) r.textBox->toTop();
}

void WRITELINE(int before, int after, TextBox& box, const std::string& line)
{
    box.append(reportLine(before, after, line));
}

int exitReportWindow(ReportWindow& r)
{
    if (r.keepOpen == 0) {
        r.hasReport = 0;
        refresh(r.hasReport);
        return 0;
    }
    moveWindow(r.windowHandle, -1000, -1000);
    return KEEP_WINDOW_OPEN;
}

// These handlers take no argument, as closeHandler requires, so each names its record itself; it
// must be the one specOf pairs with it.
int EXITFREQ() { return exitReportWindow(GLOBAL_VAR.FREQ_WINDOW); }
int EXITCUMPROB() { return exitReportWindow(GLOBAL_VAR.PROB_WINDOW); }
int EXITSTAT() { return exitReportWindow(GLOBAL_VAR.STAT_WINDOW); }
int EXITTHRESH() { return exitReportWindow(GLOBAL_VAR.THRESH_WINDOW); }
int EXITCOMPARE() { return exitReportWindow(GLOBAL_VAR.COMPARE_WINDOW); }
int EXITPARTIAL() { return exitReportWindow(GLOBAL_VAR.PARTIAL_WINDOW); }
int EXITSCREEN() { return exitReportWindow(GLOBAL_VAR.SCREEN_WINDOW); }
int EXITACCURACY() { return exitReportWindow(GLOBAL_VAR.ACCURACY_WINDOW); }

void closeReportWindow(ReportWindow& window)
{
    if (window.keepOpen >= 0) return;
    if (!windowsShown) {
        // No window to close: what its close handler would do.
        window.keepOpen = 0;
        window.hasReport = 0;
        return;
    }
    // The 0 must be in place before refresh: with -1 still set, exitReportWindow would take this
    // for the close box and only hide the window.
    window.keepOpen = 0;
    refresh(window.keepOpen);
}

void showReportWindow(ReportWindow& window)
{
    // keepOpen alone is not enough here: without windows it is -1 too, while windowHandle is 0.
    if (window.keepOpen >= 0 || !windowsShown) return;
    moveWindow(window.windowHandle, window.savedX, window.savedY);
    if (isMinimised(window.windowHandle)) restoreWindow(window.windowHandle);
    bringToTop(window.windowHandle);
}
