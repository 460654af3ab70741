#pragma once
// The reports and graphs of one analysed group, made from its result in the
// order the program has always shown them (report_routines.h): the
// confidence-interval plot, the ROC graph, the decision thresholds, the
// statistics, the probabilities and the frequencies; then, when the group
// was bootstrapped, the partial area and bootstrap limits; with the accuracy
// at cut-offs, its block last and the Youden point on the individual graph.

#include "stats/group_result.h"

void presentGroup(const GroupResult& g);
