#pragma once
// The "Data Frequencies" report: for each surrogate category the counts of
// positive and negative gold-standard cases, their sum, and the same as
// shares of all usable cases of both states.

#include <string>

// The block of one group, as the window holds it (header lines included).
// Arrays are indexed 1..K as the categorisation leaves them; the rows run
// from the lowest surrogate value up (categories K down to 1 when
// TORVIK_VAR.RUN.LOW_VALUES_POSITIVE is 1). K < 1 gives the block with
// "There are no useable data points." in place of the table. The relative
// frequencies are 0 when there are no cases at all.
std::string frequencyBlock(int K, const double* values, const int* nNeg, const int* nPos, int NNeg, int NPos);

// SHOFREQ (reports/report_routines.h) appends frequencyBlock to the "Data
// Frequencies" window (writeReport, reports/report_window.h).
