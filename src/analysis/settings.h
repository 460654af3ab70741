#pragma once
// The three resets of the analysis settings (TORVIK_VAR.SETTINGS). When the
// program starts every field already holds its default (the initial values
// of AnalysisSettings in state/global_state.h); the resets put fields back to
// those same values.

// New or opened data: every field to its default except the confidence
// level, which keeps the user's choice.
void RESETSETTINGS();

// "Cancel" of the analysis dialog: the gold standard and the surrogate are
// forgotten and the model, fitting limits, graphics, confidence level (95%)
// and decision parameters, the partial area and the bootstrap, and the
// accuracy at cut-offs (off, with its default replicates and seed) return to
// their defaults. The data options stay.
void RESETANALYSIS();

// "Cancel" of each data-option dialog: that option's fields to their
// defaults. Dropping the grouping also switches off the multiple-ROC graph.
void RESETGROUPING();
void RESETSELECTION();
void RESETFREQUENCY();
