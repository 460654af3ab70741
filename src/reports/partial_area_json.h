#pragma once
// The JSON of the bootstrap and the partial area, in the forms the batch
// tool writes them: per group "bootstrapArea" and "partialArea", and what a
// comparison of partial areas adds to the comparison's object. A figure not
// computed (MISSING_VALUE) is null.

#include <QJsonObject>

#include "stats/bootstrap.h"

// {"se", "lower", "upper", "bootstrap": B, "seed": S}: the bootstrap's
// standard error and percentile limits of the whole area.
QJsonObject bootstrapAreaJson(const AreaBootstrap& b);

// {"focus": "specificity" or "sensitivity", "from", "to", "area",
// "standardized", "lower", "upper", "standardizedLower", "standardizedUpper",
// "bootstrap": B, "seed": S}: the partial area, raw and standardised, with
// the percentile limits of each.
QJsonObject partialAreaJson(const AreaBootstrap& b);

// Adds to the object of one comparison (with its "curves" in the order of
// c.comparison.curves) "method": "bootstrap", "partialArea": {"focus",
// "from", "to", "bootstrap", "seed"}, and to each curve "standardized",
// "standardizedLower" and "standardizedUpper". The rest of the object, the
// areas, limits, pairs and joint test, is the comparison's as it stands:
// PartialComparison holds them in the same record.
void addPartialComparisonJson(QJsonObject& comparison, const PartialComparison& c);
