#pragma once
// The "ROC Statistics" report: the area under the ROC with its standard
// error and confidence limits and, under the "Bivariate Normal Model", the
// binormal parameters A and B, D(Area), D-Prime, the goodness of fit and
// the log-likelihood. The model (MODEL_BINORMAL) and the confidence level
// (CONF_90, CONF_95, CONF_99) come from TORVIK_VAR.SETTINGS.

#include <string>

#include "data/dataset_store.h"
#include "stats/group_result.h"

// The figures the report shows, as the group's result holds them.
using RocStatistics = RocFigures;

// The confidence multiplier and its label of the current settings
// (stats/confidence.h).
double confidenceMultiplier();
std::string confidenceLabel();

// The block of one group.
// Nonparametric: K < 2 gives "There are not enough usable data to calculate
// statistics."; otherwise the area, its standard error and the limits
// area -+ z seArea clamped to 0..1, where every number not greater than 0
// shows as "." and the limits are both "." unless area and seArea are
// greater than 0.
// Binormal: unless K >= 2, status 0, area > 0 and seArea > 0, the reason the
// data are not available; otherwise (with K >= 3 only) the iterations, the
// fit, A and B with their variances, standard errors and limits, then the
// area (limits clamped to 0..1), D(Area) and D-Prime with theirs (not
// clamped).
std::string statisticsBlock(int K, const RocStatistics& s);

// SHOSTATS of one group's figures: the block appended to the "ROC
// Statistics" window. The routine of report_routines.h, which takes the
// figures one by one, is this one.
void SHOSTATS(int group, int K, const RocStatistics& s);

// SHOSTATS (reports/report_routines.h) appends this block to the "ROC
// Statistics" window.
