#pragma once
// The Settings sheet of the ROC Analysis dialog: the pages "Model",
// "Graphics", "Parameters", "Partial Area" and "Accuracy" (Alt+M, Alt+G,
// Alt+P, Alt+R, Alt+A; the last holds the accuracy at cut-offs, off by
// default, with its bootstrap's replicates and seed). Window callbacks: 0
// lets the window close, 2 keeps it open.

// "Settings": the modal sheet, opening on "Model". The binormal fields are
// enabled only for the binormal model; without a grouping variable the
// individual graphs are chosen and the multiple-ROC button is greyed.
// Returns 2.
int TORVIKSETTINGS();
// The model buttons: BINORMAL_FIELDS_ENABLED follows MODEL_BINORMAL, and the
// binormal fields with it; their values stay. Returns 2.
int GREYCB();
// The two choices of "Partial Area": the replicates and seed are enabled
// while either asks for a bootstrap, the focus and range while the partial
// area is asked for; their values stay. Returns 2.
int PARTIALCB();
// The sheet's "OK". A prior probability just below 1 (above 0.999999, not
// above 0.999999999999999) becomes 0.999999. Then the first fault, if any,
// is shown with the sheet turned to "Parameters" and its field highlighted,
// and the sheet stays open (2): a prior below 0 or not below 1 (208; 0 means
// "estimate it from the data"), a negative cost or benefit (207, the first
// in the order false positive, false negative, true positive, true
// negative), a false-positive cost and true-negative benefit both 0 (205,
// on the true-negative field), a false-negative cost and true-positive
// benefit both 0 (206, on the true-positive field); with the partial area
// asked for, a range that is not 0 <= From < To <= 1 (166, on "From"); with a
// bootstrap asked for, a seed that is not a whole number from 0 to
// 4294967295 (167). The last two turn the sheet to "Partial Area".
// Otherwise returns 0.
int EXITSETTINGS();
