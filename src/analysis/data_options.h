#pragma once
// The three data options of the DataOptions menu: a grouping variable, case
// selection by one or two comparisons, and a frequency (case weight)
// variable. Each command closes the report and graph windows first, since a
// changed option invalidates them. Every routine is a window callback: 0
// lets its window close, 2 keeps it open. Select Cases is in
// analysis/select_cases.h.

#include "analysis/select_cases.h"

// Analyze by Groups: error 13 without cases, else the dialog. Returns 2.
int MA_BYGROUP();
// "Choose->": the selected variable becomes the grouping variable. Returns 2.
int BYCB();
// "Cancel": no grouping variable, GROUP_COUNT 0, no multiple-ROC graph. Returns 0.
int CANCELBY();

// Frequency Variable: error 13 without cases, else the dialog. Returns 2.
int MA_FREQUENCYVAR();
// "Choose->": the selected variable becomes the frequency variable. Returns 2.
int FRQCB();
// "Cancel": no frequency variable. Returns 0.
int CANCELFRQ();
