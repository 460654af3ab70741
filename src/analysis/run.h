#pragma once
// The analysis run: from the chosen variables of the dataset to the reports
// of every group.

#include <functional>
#include <vector>

#include "analysis/gold_values.h"
#include "stats/binormal_fit.h"
#include "stats/bootstrap.h"
#include "stats/group_result.h"
#include "stats/nonparametric_area.h"

// "Go!" of the ROC Analysis dialog. Orders the cases (NDXSORT), applies the
// case selection (SELCASES), finds the two gold-standard values and asks
// which is positive (FINDSTDVALUES), leaves out cases with a missing needed
// value (LISTWISE), then for each group in the order of the grouping values
// categorises the surrogate (CLASSIFY, GETDATAPOINTS), runs NORM or NPAR and
// calls the reports in the order of report_routines.h. After more than 8
// groups it shows warning 202 (203 with the multiple-ROC graph).
// ERROR_NUMBER is 0 after a complete run. Errors 13 (no cases), 217 (gold
// standard or surrogate not chosen), 214 and 203 (the gold standard does not
// have exactly two values) and 14 (no usable case) are shown and leave the
// dataset and the settings as they were; 11 (no work storage) and 1 (the
// fit's work storage failed) are fatal.
// Every group is reported, one whose categories the binormal merging has
// emptied (K = 0) too: the reports state that it has no usable data, and the
// group numbers stay consecutive so that the last group closes the plots.
void EXECUTE();

// The engine: EXECUTE's run with its questions put to `decisions` (nullptr:
// the dialogs), returning the result of every group reported, in order.
// The reports and graphs are made as EXECUTE makes them, in windows or
// without (reports/report_window.h); ERROR_NUMBER tells whether it ran.
std::vector<GroupResult> runAnalysis(RunDecisions* decisions = nullptr);


// The Settings sheet's "Partial Area" as the run and the comparison take it:
// whether a bootstrap is asked for (the partial area or the bootstrap limits
// of the whole area), its replicates and seed at the run's confidence level,
// and the range. The analysis bootstraps each group's area, the paired
// comparison compares partial areas (PARTIAL_AREA only).
bool bootstrapAsked(const AnalysisSettings& s);
BootstrapOptions bootstrapOptions(const AnalysisSettings& s);
PartialRange partialRange(const AnalysisSettings& s);

// Whether case c is a negative case: its gold-standard value is the negative
// one (numbers within 1e-15 x |NEGATIVE_VALUE|, texts over all 12
// characters). Valid once FINDSTDVALUES has found the two values.
bool NEGATIVECASE(int c);
// Makes case c's grouping value the current group's (GROUP_VALUE or
// GROUP_TEXT), and whether case c has it (exact comparison).
void TAKEGROUPVALUE(int c);
bool SAMEGROUP(int c);

// Told of every analysed group after its reports (the batch tool records
// them); an empty function, the default, tells nobody.
void setGroupListener(std::function<void(const GroupResult&)> listener);
