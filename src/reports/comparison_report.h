#pragma once
// The "Comparison of ROC Areas" report: for each comparison of a run (one
// per group of the grouping variable in the paired form, one in all in the
// unpaired form) the cases used and left out, each curve's area with its
// standard error and confidence limits, every pair's difference with its
// standard error, limits, z and two-sided p-values (plain and Holm-adjusted),
// and the joint chi-square test that all areas are equal. The names, the
// grouping and selection lines and the confidence level come from
// TORVIK_VAR.SETTINGS and TORVIK_VAR.RUN.

#include <string>
#include <vector>

#include <optional>

#include "stats/bootstrap.h"
#include "stats/roc_comparison.h"

// One comparison as the run hands it to the report.
struct ComparedAreas {
    bool paired = true;              // the same cases; else the groups as independent samples
    int casesUsed = 0;               // cases (rows) in the comparison
    int casesLeftOut = 0;            // cases of the comparison's group (all, unpaired) not used
    std::vector<std::string> names;  // the curves: surrogate names, or group values (unpaired)
    RocComparison result;            // status FIT_NOT_ESTIMABLE: too few cases of a state
    // A paired comparison of partial areas (the Settings sheet's "Partial
    // Area"): its bootstrap record, whose comparison `result` holds.
    std::optional<PartialComparison> partial;
};

// The block of one comparison, lines without trailing blanks ended by CR LF:
// the header (title, the surrogates and the gold standard, wrapped to 80
// columns; "For {group} = {value}" in the paired form with a grouping
// variable, "Groups of {group} as independent samples" in the unpaired
// form; the selection), then the counts, the table of curves, the pairs and
// the joint test, and the rule of 80 underscores. A figure that cannot be
// computed shows as ".". A comparison that could not be estimated says so
// after the counts instead of the figures. A comparison of partial areas
// names the range and the bootstrap before the table of curves.
std::string comparisonBlock(const ComparedAreas& c);

// Appends the block to the "Comparison of ROC Areas" window (created for
// number 1); the view moves to the top for number == GROUP_COUNT.
void SHOCOMPARE(int number, const ComparedAreas& c);
