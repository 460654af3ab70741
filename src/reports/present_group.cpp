/*
 * Sends one analysed group's result to the plots and report windows in a fixed order. The
 * confidence interval comes first and the ROC graph second, then the model decides which threshold
 * and probability routines run, and the optional blocks follow the frequencies. Because the
 * interval plot is drawn by the call for the last group, groups should be presented in ascending
 * order, once each.
 */
#include "reports/present_group.h"

#include <optional>

#include "data/number_format.h"
#include "reports/accuracy_report.h"
#include "reports/partial_area_report.h"
#include "reports/report_routines.h"
#include "reports/report_text.h"
#include "reports/report_window.h"
#include "reports/roc_graph.h"
#include "reports/statistics_report.h"

namespace {
// The Youden criterion on the group's graph, when the accuracy at cut-offs found one.
std::optional<GraphMark> youdenMark(const GroupResult& g)
{
    const CutoffAccuracy& a = g.accuracy;
    // A negative youdenRow means that no cut-off was found, so the row may be used as an index
    // only after this test.
    if (!g.accuracyShown || a.youdenRow < 0) return std::nullopt;
    const CutoffRow& r = a.rows[static_cast<std::size_t>(a.youdenRow)];
    GraphMark m;
    // The graph's horizontal axis is the false positive fraction, so a specificity of 0.85 puts
    // the mark at 0.15.
    m.fpf = 1.0 - r.specificity.est;
    m.tpf = r.sensitivity.est;
    m.label = "Youden " + trimBoth(WRITESUR(r.value)) + ", J = " + trimBoth(formatFixed(r.youden, 8, 4));
    return m;
}
}  // namespace

void presentGroup(const GroupResult& g)
{
    const int group = g.group, K = g.K;
    const RocFigures& f = g.fit;
    const double* values = g.values.data();
    const double* X = g.X.data();
    const double* Y = g.Y.data();
    // Called even for groups whose ROC graph is skipped below, since the interval plot waits for
    // the last group's call.
    SHOAREACONF(group, f.area, f.seArea);
    // With all groups in one graph, those after the eighth are left out. Separate graphs have no
    // such limit.
    if (!(TORVIK_VAR.SETTINGS.GRAPH_MULTIPLE == 1 && group > 8)) {
        RocGraphStyle style = rocGraphStyle();
        style.mark = youdenMark(g);
        drawRocGraph(group, K, X, Y, g.curveDPrime, g.curveB, f.status, style);
    }
    if (g.binormal) {
        // The boundaries are read only for the binormal model, whose threshold and probability
        // routines need them along with the curve's parameters.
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
    if (g.accuracyShown)
        writeReport(Report::Accuracy, group, accuracyBlock(g.accuracy, TORVIK_VAR.RUN.LOW_VALUES_POSITIVE));
}
