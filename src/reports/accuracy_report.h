#pragma once
// The "Accuracy at Cut-offs" report of one group and its JSON record: the
// figures of CUTOFFACCURACY (stats/cutoff_accuracy.h) as text and as data.
// Neither reads the estimate again; the names in the header lines come from
// TORVIK_VAR.SETTINGS and TORVIK_VAR.RUN as in every other block.

#include <QJsonObject>

#include <string>

#include "stats/cutoff_accuracy.h"

// The confidence level of the settings as a fraction: 0.90, 0.95 (the
// default) or 0.99, as confidenceLabel names it.
double accuracyLevel();

// The block: the header lines, which side of a cut-off is called positive,
// then five tables with one row per cut-off in report order (the 2 x 2
// counts with Youden's J; sensitivity and specificity; the likelihood
// ratios; the predictive values at the sample's prevalence; at the prior),
// every row of the Youden criterion marked Y and of the closest-to-corner
// criterion C, and last the two criteria with the bootstrap limits,
// replicates and seed. A figure that cannot be computed shows as ".".
// Status other than FIT_ESTIMATED gives "The parameters cannot be estimated
// because there are too few usable data points." in place of the tables,
// as the decision threshold block does. lowValuesPositive words the rule.
std::string accuracyBlock(const CutoffAccuracy& a, int lowValuesPositive);

// {"prior": p, "rows": [{"value", "tp", "fn", "fp", "tn", "sensitivity":
// {"est", "lower", "upper"}, "specificity", "lrPositive", "lrNegative",
// "ppv", "npv", "ppvPrior", "npvPrior", "youden"}, ...], "youden": {"row",
// "value", "j", "jLower", "jUpper", "valueLower", "valueUpper",
// "bootstrap", "seed"}, "closestToCorner": {"row", "value"}}, rows in
// report order and counted from 0, null for every figure not computed;
// "youden" and "closestToCorner" are null when there are no rows.
QJsonObject accuracyJson(const CutoffAccuracy& a);
