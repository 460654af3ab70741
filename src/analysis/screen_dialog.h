#pragma once
// The Screen Surrogates dialog: the gold standard as in the ROC Analysis
// dialog, the surrogates to screen (every numeric variable but the gold
// standard and the grouping, frequency and selection variables while none
// is added), which values indicate a positive state (high, low, or each
// surrogate's own), the report's order (by area or by name), the Settings
// sheet for the confidence level, and the start of the screen. Every
// routine is a window callback: 0 lets its window close, 2 keeps it open.

// The dialog and its loop: closes every report and graph window, shows the
// dialog and, after "Go!", runs SCREEN; a run that ends with an error
// brings the dialog back with the choices made. Returns 2.
int TORVIKSCREEN();
// "Choose->" beside "Gold Standard": the selected variable becomes the gold
// standard unless it is a chosen surrogate (151) or the grouping variable
// (216). Returns 2.
int SCRSTDCB();
// "Add->" beside "Surrogates": the selected variable joins the surrogates
// unless it is the gold standard or the grouping variable or chosen already
// (151), or not numeric (202). Returns 2.
int SCRADDCB();
// "Remove": the surrogate selected in the list of surrogates leaves it. Returns 2.
int SCRREMOVECB();
// "Go!": refuses a screen without a gold standard (168), with a chosen
// surrogate that is now the gold standard or the grouping variable (151) or
// no numeric variable (202), or without a numeric variable to screen (169),
// keeping the dialog; otherwise closes it for the run. Returns 0 or 2.
int SCRGOCB();
// "Cancel": forgets the gold standard and the surrogates. Returns 0.
int SCRCANCEL();
