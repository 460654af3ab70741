#pragma once
// The comparison run: from the chosen surrogates (or one surrogate and the
// groups of the grouping variable) to the "Comparison of ROC Areas" report
// and the ROC graph of the compared curves.

#include <functional>
#include <string>
#include <vector>

#include "analysis/gold_values.h"
#include "reports/comparison_report.h"
#include "reports/roc_graph.h"

// "Go!" of the Compare ROC Areas dialog. Orders the cases (NDXSORT),
// applies the case selection (SELCASES), finds the two gold-standard values
// and asks which is positive (FINDSTDVALUES), and leaves out every case
// that misses the grouping value, a selection value, the gold standard or
// any compared surrogate, or whose count is below 1.
// Paired (COMPARE_PAIRED 1): one comparison of the COMPARE_COUNT surrogates
// per group of the grouping variable (one in all without it), on the cases
// the group has left; the graph shows the curves of the first comparison.
// Unpaired: one comparison of the groups of GROUP_VAR for SURROGATE_VAR,
// each group's area and standard error from the model of the settings (the
// binormal figures only where the fit succeeded); the graph shows every
// group's curve.
// Then the report (SHOCOMPARE) of every comparison in order, and the ROC
// graph in the multiple form. ERROR_NUMBER 0 after a complete run; errors
// shown, leaving the dataset and the settings as they were: 13 (no cases),
// 217 (no gold standard, or no surrogate in the unpaired form), 150 (fewer
// than two or more than eight surrogates), 151 (a surrogate that is the
// gold standard or the grouping variable, or chosen twice), 154 (unpaired
// without a grouping variable, or with fewer than two or more than eight
// groups), 214 and 203 (the gold standard's values), 152 (no usable case),
// 153 (no comparison has two cases of each state). 11 is fatal.
void COMPARE();
// The engine's comparison: COMPARE with its questions put to `decisions`
// (nullptr: the dialogs).
void runComparison(RunDecisions* decisions);

// Told of every comparison after its report, with its number from 1; the
// group's value is in RunResults at the time of the call (paired form with
// a grouping variable). An empty function, the default, tells nobody.
void setComparisonListener(std::function<void(int, const ComparedAreas&)> listener);

// The style of a graph of several curves (a comparison's, a screen's): the
// multiple form whatever the settings say; paired surrogates empirical and
// named in the legend, unpaired groups in the settings' model.
RocGraphStyle surrogateCurvesStyle(bool paired, const std::vector<std::string>& names = {});

// One curve of that graph: the m cases' values and counts (arrays from 1)
// categorised as the nonparametric model does (every distinct value a
// category), low values positive when `lowPositive` is 1, and drawn as
// curve `curve` in `style`. A vector that cannot be obtained is error 11.
void drawSurrogateCurve(int curve, int m, const double* values, const int* nNeg, const int* nPos, int lowPositive,
                        const RocGraphStyle& style);
