#pragma once
// The three data options of the DataOptions menu: a grouping variable, case
// selection by one or two comparisons, and a frequency (case weight)
// variable. Each command closes the report and graph windows first, since a
// changed option invalidates them. Every routine is a window callback: 0
// lets its window close, 2 keeps it open.

// Analyze by Groups: error 13 without cases, else the dialog. Returns 2.
int MA_BYGROUP();
// "Choose->": the selected variable becomes the grouping variable. Returns 2.
int BYCB();
// "Cancel": no grouping variable, GROUP_COUNT 0, no multiple-ROC graph. Returns 0.
int CANCELBY();

// Select Cases: error 13 without cases, else the dialog. Returns 2.
int MA_SELECTCASE();
// "Choose->" of the upper and the lower row: the selected variable, function
// " =", no typed value. Return 2.
int SELCB1();
int SELCB2();
// "OK": turns the typed values into comparison values and makes sure at
// least one case meets the selection; on a fault (13, 15, 20, 21, 22, 24,
// 110) the dialog stays (2) with the row's field highlighted, otherwise it
// shows message 6 and returns 0.
int SELOK();
// "Clear": no selection; the dialog stays. Returns 2.
int CLEARSEL();
// "Cancel": no selection. Returns 0.
int CANCELSEL();

// Frequency Variable: error 13 without cases, else the dialog. Returns 2.
int MA_FREQUENCYVAR();
// "Choose->": the selected variable becomes the frequency variable. Returns 2.
int FRQCB();
// "Cancel": no frequency variable. Returns 0.
int CANCELFRQ();
