#pragma once
// The Compare ROC Areas dialog: the gold standard, the surrogates to compare
// (two to eight measured on the same cases, or one whose groups of the
// grouping variable are independent samples), the Settings sheet of the
// ROC Analysis dialog, and the start of the comparison run. Every routine
// is a window callback: 0 lets its window close, 2 keeps it open.

// The dialog and its loop: closes every report and graph window, shows the
// dialog and, after "Go!", runs COMPARE; a run that ends with an error
// brings the dialog back with the choices made. Returns 2.
int TORVIKCOMPARE();
// "Choose->" beside "Gold Standard": the selected variable becomes the gold
// standard unless it is a chosen surrogate (151) or the grouping variable
// (216); a refused choice is cleared. Returns 2.
int CMPSTDCB();
// "Add->" beside "Surrogates": the selected variable joins the surrogates
// unless it is the gold standard or the grouping variable or chosen already
// (151), not numeric (202), or eight are chosen (150). Returns 2.
int CMPADDCB();
// "Remove": the surrogate selected in the list of surrogates leaves it. Returns 2.
int CMPREMOVECB();
// "Go!": refuses fewer than two surrogates in the paired form (150) and
// more or fewer than one in the unpaired form (155), keeping the dialog;
// otherwise closes it for the run. In the unpaired form the surrogate
// becomes SURROGATE_VAR. Returns 0 or 2.
int CMPGOCB();
// "Cancel": forgets the gold standard and the surrogates. Returns 0.
int CMPCANCEL();
