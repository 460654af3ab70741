#pragma once
// The confidence level of a run and the limits it gives: the one place where
// a level becomes its normal multiplier and where an area's limits are held
// to 0..1. The reports, the graphs, the comparison and the batch JSON all
// take their limits from here.

#include "state/global_state.h"
#include "data/dataset_store.h"

struct ConfidenceLevel {
    int percent = 95;          // 90, 95 or 99
    double z = 0;              // the two-sided normal multiplier of that level
    const char* label = "95%"; // "90%", "95%" or "99%", as the reports print it
};

// The level the settings choose: 95 % unless CONF_90 or CONF_99 is 1.
ConfidenceLevel confidenceLevel(const AnalysisSettings& s);
// The level of the current settings (TORVIK_VAR.SETTINGS).
ConfidenceLevel confidenceLevel();

// Limits of an estimate that is a probability, such as an area: estimate -+
// z se, held to 0..1. `known` is false, and both limits MISSING_VALUE, unless
// the estimate and its standard error are both greater than 0: the reports
// then print "." and the JSON null.
struct AreaLimits {
    bool known = false;
    double lower = MISSING_VALUE, upper = MISSING_VALUE;
};
AreaLimits areaLimits(double area, double seArea, double z);
