#pragma once
// The text report windows: "Data Frequencies", "ROC Probabilities",
// "ROC Statistics" and "Decision Threshold Data" of an analysis, and
// "Partial Area and Bootstrap Limits" and "Accuracy at Cut-offs" of an
// analysis that asks for them, and "Comparison of ROC Areas" of a
// comparison. Each lives in the frame of
// the window GLOBAL_VAR.MAIN_HANDLE, holds its report as the text of a
// TextBox (ReportWindow.textBox: lines without trailing blanks, each ended by
// CR LF, which saving and printing read as one buffer) and grows by one block
// per analysed group. Its close box only hides it (moved to -1000, -1000);
// the program closes it for good, which sets hasReport back to 0.

#include <string>

#include "state/global_state.h"
#include "platform/window.h"

// Whether the reports and graphs are shown in windows (the desktop program,
// the default) or only made (the batch tool, which nobody watches): without
// windows every report is built, kept and saved as ever, its record counts
// as open (keepOpen -1) and nothing is shown, raised or waited for.
void setReportWindowsShown(bool shown);
bool reportWindowsShown();

enum class Report {
    Frequencies,
    Probabilities,
    Statistics,
    Thresholds,
    Comparison,
    Partial,    // "Partial Area and Bootstrap Limits" of an analysis
    Accuracy,   // "Accuracy at Cut-offs" of an analysis
    Screening,  // "Screening of Surrogates" of a screen
};

// The record of a report's window (GLOBAL_VAR.FREQ_WINDOW and its twins).
ReportWindow& reportWindow(Report report);

// Appends one group's block to a report's window. For group 1 the window is
// created first (a window still open from an earlier run is closed for good
// before), and so it is when the window is not open at all. Then the window
// is brought to the top, the program pauses half a second (not while a
// script plays the user), the block is appended, hasReport becomes 1 and is
// refreshed, and for the last group of the run (group ==
// TORVIK_VAR.RUN.GROUP_COUNT) the view moves to the top of the text.
void writeReport(Report report, int group, const std::string& block);

// Moves the text box's insertion point to the end of its text and inserts
// `before` empty lines, the line without its trailing blanks and a line
// break, then `after` empty lines.
void WRITELINE(int before, int after, TextBox& box, const std::string& line);

// The close handlers. With keepOpen 0 (the program closes the window) they
// set hasReport to 0, refresh it and return 0, letting the window close.
// Otherwise (the close box) they move the window to -1000, -1000 and return
// 2: the window keeps its text and comes back through showReportWindow.
// exitReportWindow is that logic for any report or graph window's record.
int exitReportWindow(ReportWindow& window);
int EXITFREQ();
int EXITCUMPROB();
int EXITSTAT();
int EXITTHRESH();
int EXITCOMPARE();
int EXITPARTIAL();
int EXITSCREEN();
int EXITACCURACY();

// The program closing a report or graph window for good: keepOpen to 0 and
// refreshed, so that the window closes through its close handler. Nothing
// happens to a window that is not open.
void closeReportWindow(ReportWindow& window);

// What the View menu does for a report or graph window: when it is open,
// moves it back to its first position (savedX, savedY), restores it if
// minimised and brings it to the top. Nothing happens to a window that is
// not open.
void showReportWindow(ReportWindow& window);
