#include "reports/present_group.h"

#include "reports/partial_area_report.h"
#include "reports/report_routines.h"
#include "reports/report_window.h"
#include "reports/statistics_report.h"

void presentGroup(const GroupResult& g)
{
    const int group = g.group, K = g.K;
    const RocFigures& f = g.fit;
    const double* values = g.values.data();
    const double* X = g.X.data();
    const double* Y = g.Y.data();
    SHOAREACONF(group, f.area, f.seArea);
    if (!(TORVIK_VAR.SETTINGS.GRAPH_MULTIPLE == 1 && group > 8))
        SHOROCPLOT(group, K, X, Y, g.curveDPrime, g.curveB, f.status);
    if (g.binormal) {
        const double* z = g.boundaries.data();
        SHOTHRESHOLDSZ(group, K, values, z, g.curveDPrime, g.curveB, g.NNeg, g.NPos, f.status);
        SHOSTATS(group, K, f);
        SHOCUMPROBZ(group, K, values, X, Y, z, g.curveDPrime, g.curveB, f.status);
    } else {
        SHOTHRESHOLDS(group, K, values, X, Y, g.NNeg, g.NPos, f.status);
        SHOSTATS(group, K, f);
        SHOCUMPROB(group, K, values, X, Y);
    }
    SHOFREQ(group, K, values, g.nNeg.data(), g.nPos.data(), g.NNeg, g.NPos);
    if (g.bootstrapped) writeReport(Report::Partial, group, partialAreaBlock(g.bootstrap));
}
