#pragma once
// The "Plot of Confidence Limits for Area" window: one horizontal
// confidence interval of the area under the ROC per group, groups 1 to 8
// one below the other on a common area axis, drawn into a 640 x 480 region
// inside the main window's frame.
//
// Every call of SHOAREACONF (declared in report_routines.h) stores its
// group's area and standard error in CI_AREA and CI_SE and writes the
// group's label; the frame, the axis and all intervals are drawn once, by
// the call for the last group of the run (or for group 8 when there are
// more), which also writes the picture to "tmpCIplot.bmp" in the current
// folder and sets hasReport of CI_WINDOW.

#include "platform/window.h"
#include "reports/report_routines.h"

// Close callback, the rule of EXITPLOT on CI_WINDOW: with keepOpen 0 it sets
// hasReport to 0 and lets the window close (0); otherwise it hides the
// window at (-1000, -1000) and keeps it (2).
int EXITCIPLOT();

// What the window shows (for checks; the saved picture is tmpCIplot.bmp).
const Graphics& ciPlotRegion();
