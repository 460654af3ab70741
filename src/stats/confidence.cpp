/*
 * Turns the settings' flags into a two-sided normal multiplier and clips an area's limits to 0..1.
 */
#include "stats/confidence.h"

#include <algorithm>

#include "stats/distribution.h"

ConfidenceLevel confidenceLevel(const AnalysisSettings& s)
{
    // CONF_90 wins if both flags are 1; 0.95 leaves 5 % in each tail.
    if (s.CONF_90 == 1) return {90, INVNOR(0.95), "90%"};
    if (s.CONF_99 == 1) return {99, INVNOR(0.995), "99%"};
    return {95, INVNOR(0.975), "95%"};
}

ConfidenceLevel confidenceLevel() { return confidenceLevel(TORVIK_VAR.SETTINGS); }

AreaLimits areaLimits(double area, double seArea, double z)
{
    AreaLimits l;
    // Being negated, the test also catches NaN.
    if (!(area > 0.0 && seArea > 0.0)) return l;
    l.known = true;
    l.lower = std::max(0.0, area - z * seArea);
    l.upper = std::min(1.0, area + z * seArea);
    return l;
}
