#pragma once
// The "ROC Statistics" report: the area under the ROC with its standard
// error and confidence limits and, under the "Bivariate Normal Model", the
// binormal parameters A and B, D(Area), D-Prime, the goodness of fit and
// the log-likelihood. The model (MODEL_BINORMAL) and the confidence level
// (CONF_90, CONF_95, CONF_99) come from TORVIK_VAR.SETTINGS.

#include <string>

#include "data/dataset_store.h"

// The figures the report shows, as an estimator leaves them: BinormalFit's
// fields, or NonparametricArea's area, seArea and status with the rest not
// set. A figure not set is MISSING_VALUE.
struct RocStatistics {
    double area = MISSING_VALUE, seArea = MISSING_VALUE;
    double dArea = MISSING_VALUE, seDArea = MISSING_VALUE;
    double dPrime = MISSING_VALUE, seDPrime = MISSING_VALUE;
    double a = MISSING_VALUE, seA = MISSING_VALUE;
    double b = MISSING_VALUE, seB = MISSING_VALUE;
    double covAB = MISSING_VALUE;  // reaches the report but is not shown
    double logLikelihood = MISSING_VALUE, chiSquare = MISSING_VALUE, pChiSquare = MISSING_VALUE;
    int df = 0, iterations = 0, status = 0;
};

// The confidence multiplier z = INVNOR(0.95), INVNOR(0.975) or
// INVNOR(0.995) and its label "90%", "95%" or "99%", by the settings; 95%
// unless CONF_90 or CONF_99 is 1.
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

// SHOSTATS (reports/report_routines.h) appends this block to the "ROC
// Statistics" window.
