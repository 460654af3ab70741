#pragma once
// The result of one analysed group: what the run computed for it, as one
// plain value. Every consumer reads this value: the report blocks, the ROC
// graph, the confidence-interval plot and the batch tool's JSON. A new
// figure is added here once, beside the statistic that computes it.

#include <vector>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "stats/bootstrap.h"
#include "stats/confidence.h"
#include "stats/cutoff_accuracy.h"
#include "stats/fit_status.h"

// The figures of a group's estimate: the binormal fit's, or the
// nonparametric area, its standard error and status with the rest not set.
// A figure not set is MISSING_VALUE.
struct RocFigures {
    double area = MISSING_VALUE, seArea = MISSING_VALUE;
    double dArea = MISSING_VALUE, seDArea = MISSING_VALUE;
    double dPrime = MISSING_VALUE, seDPrime = MISSING_VALUE;
    double a = MISSING_VALUE, seA = MISSING_VALUE;
    double b = MISSING_VALUE, seB = MISSING_VALUE;
    double covAB = MISSING_VALUE;  // reaches the reports but is not shown
    double logLikelihood = MISSING_VALUE, chiSquare = MISSING_VALUE, pChiSquare = MISSING_VALUE;
    int df = 0, iterations = 0, status = 0;
};

struct GroupResult {
    int group = 0;        // from 1, in the order of the grouping values
    bool last = false;    // the run's last group
    bool grouped = false; // whether the run had a grouping variable
    // The group's value: a number, or a text for a character grouping variable.
    bool characterGroup = false;
    double groupValue = MISSING_VALUE;
    Name12 groupText;

    // The categories, indexed from 1 as the categorisation numbers them
    // (entry 0 unused): values, counts and the ROC points of 1..K.
    int K = 0;
    std::vector<double> values;
    std::vector<int> nNeg, nPos;
    int NNeg = 0, NPos = 0;
    std::vector<double> X, Y;

    bool binormal = false;
    std::vector<double> boundaries;  // the fitted z(1..K-1) of the binormal model
    RocFigures fit;
    // The graphs draw the binormal curve from these; for the nonparametric
    // model they are 0 and 1.
    double curveDPrime = 0.0, curveB = 1.0;

    ConfidenceLevel level;
    AreaLimits areaLimits;  // of the area, at the run's level; unknown where the reports print "."

    // The bootstrap limits of the nonparametric area and, with a range, the
    // partial area (the Settings sheet's "Partial Area"), set only when a
    // bootstrap was asked for. Under the binormal model too they are the
    // figures of the empirical curve, every distinct value a category.
    bool bootstrapped = false;
    AreaBootstrap bootstrap;
    // --- accuracy at cut-offs: only when the Settings sheet's choice is on,
    // over the nonparametric categories (every distinct value) whatever the model
    bool accuracyShown = false;
    CutoffAccuracy accuracy;
};
