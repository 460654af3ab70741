#pragma once
// The ROC Analysis dialog and its Settings sheet: choosing the gold standard
// and the surrogate, the model, the graphics and the decision parameters,
// and starting the run. Every routine is a window callback: 0 lets its
// window close, 2 keeps it open. The Settings sheet is in
// analysis/settings_sheet.h.

#include "analysis/settings_sheet.h"

// The ROC Analysis dialog and its loop: closes every report and graph
// window, shows the dialog and, after "Go!", runs EXECUTE; a run that ends
// with an error brings the dialog back with the choices made. Returns 2.
int TORVIKGO();
// "Choose->" beside "Gold Standard": the selected variable becomes the gold
// standard unless it is the surrogate (error 201) or the grouping variable
// (error 216); a refused choice is cleared. Returns 2.
int STDCB();
// "Choose->" beside "Surrogate": the selected variable becomes the surrogate
// unless it is the grouping variable (216), the gold standard (201) or not
// numeric (202); a refused choice is cleared. Returns 2.
int SURCB();
// "Cancel": forgets the gold standard, the surrogate and the list selection
// and puts every setting of the Settings sheet back to its default (95%
// included); the data options stay. Returns 0.
int CANCELGO();
