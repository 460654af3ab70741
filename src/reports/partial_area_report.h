#pragma once
// The "PARTIAL AREA AND BOOTSTRAP LIMITS" block: for one group, the
// bootstrap's replicates and seed, the nonparametric area with DeLong's and
// the bootstrap's standard errors and the percentile limits, and, when a
// range was asked for, the partial area over it with its standard error and
// limits, raw and in McClish's standardised form. The names, the grouping
// and selection lines come from TORVIK_VAR.SETTINGS and TORVIK_VAR.RUN as
// in every block; the figures only from the record.

#include <string>

#include "stats/bootstrap.h"

// The block, lines without trailing blanks ended by CR LF, every figure
// after its label with the " = " of all labels in one column: the header,
// then the figures, and the rule of 80 underscores. A figure that was not
// computed shows as ".". A record with status FIT_NOT_ESTIMABLE gives
// "There are not enough usable data to calculate statistics." after the
// header instead of the figures. The limits are labelled with b.level
// ("95%").
std::string partialAreaBlock(const AreaBootstrap& b);
