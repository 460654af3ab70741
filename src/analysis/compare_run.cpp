#include "analysis/compare_run.h"

#include <algorithm>

#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "analysis/case_order.h"
#include "analysis/case_selection.h"
#include "analysis/categorize.h"
#include "analysis/gold_values.h"
#include "analysis/run.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "data/dataset_store.h"
#include "messages/messages.h"
#include "reports/report_routines.h"
#include "reports/report_window.h"
#include "reports/roc_graph.h"
#include "reports/statistics_report.h"
#include "stats/binormal_fit.h"
#include "stats/nonparametric_area.h"

namespace {
// May be empty; report tests it before each call.
std::function<void(int, const ComparedAreas&)> comparisonListener;

// Returns nothing, so that a void routine can report and leave with "return stop(n)". Callers
// further up notice the failure by ERROR_NUMBER.
void stop(int number)
{
    CLOSEWAIT();
    GLOBAL_VAR.ERROR_NUMBER = number;
    SHOERR(number);
}

// A vector that cannot be obtained ends the program (error 11), as the
// run's work arrays do.
template <class T>
bool obtain(std::vector<T>& v, std::size_t n)
{
    try {
        // Overwrites every element as well as resizing, so a vector used again for the next group
        // starts at zero.
        v.assign(n, T{});
    } catch (const std::bad_alloc&) {
        stop(11);
        return false;
    }
    return true;
}

// The variables a comparison reads besides the gold standard.
std::vector<int> comparedVariables()
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    if (s.COMPARE_UNPAIRED == 1) return {s.SURROGATE_VAR};
    // COMPARE_VAR is filled from entry 1, the vector from 0: vars[0] is the surrogate in
    // COMPARE_VAR[1].
    return std::vector<int>(s.COMPARE_VAR + 1, s.COMPARE_VAR + 1 + s.COMPARE_COUNT);
}

// The choices a run cannot start without; 0 when they stand.
int choiceError()
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    // The dialog's "Go!" checks only how many surrogates there are, so a gold standard or grouping
    // variable that was not chosen is caught here.
    if (s.GOLD_VAR < 1) return 217;
    if (s.COMPARE_UNPAIRED == 1) {
        if (s.SURROGATE_VAR < 1) return 217;
        if (s.SURROGATE_VAR == s.GOLD_VAR || s.SURROGATE_VAR == s.GROUP_VAR) return 151;
        if (s.GROUP_VAR < 1) return 154;
        return 0;
    }
    if (s.COMPARE_COUNT < 2 || s.COMPARE_COUNT > MAX_COMPARED) return 150;
    for (int j = 1; j <= s.COMPARE_COUNT; ++j) {
        const int v = s.COMPARE_VAR[j];
        if (v < 1 || v == s.GOLD_VAR || v == s.GROUP_VAR) return 151;
        // Looking only at earlier entries is enough to find a repeat, since each pair is met once.
        for (int i = 1; i < j; ++i)
            if (s.COMPARE_VAR[i] == v) return 151;
    }
    return 0;
}

// LISTWISE for every compared surrogate: the positions of cases missing a
// needed value go to 0; EXCLUDED_CASES counts every position at 0.
void leaveOut(int* order, const std::vector<int>& surrogates)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const int n = GLOBAL_VAR.DATA.N_CASES;
    int excluded = 0;
    for (int k = 1; k <= n; ++k) {
        const int c = order[k];
        // The test for 0 comes first and ends the expression, so a position already struck out
        // never reaches VALUEMISSING as case 0.
        bool missing = c == 0 || (s.GROUP_VAR > 0 && VALUEMISSING(c, s.GROUP_VAR)) ||
                       (s.SELECT_VAR1 > 0 && VALUEMISSING(c, s.SELECT_VAR1)) ||
                       (s.SELECT_VAR2 > 0 && VALUEMISSING(c, s.SELECT_VAR2)) || VALUEMISSING(c, s.GOLD_VAR) ||
                       (s.FREQ_VAR > 0 && CASECOUNT(c) < 1);
        // One missing surrogate value drops the case for all of them, which keeps the samples
        // paired: if one of 10 cases lacks only the second surrogate, every curve rests on the
        // other 9.
        for (std::size_t j = 0; !missing && j < surrogates.size(); ++j) missing = VALUEMISSING(c, surrogates[j]);
        if (missing) {
            order[k] = 0;
            ++excluded;
        }
    }
    TORVIK_VAR.RUN.EXCLUDED_CASES = excluded;
}

// One group's run of positions: [from, to) holds its included cases (and
// perhaps cases left out, of its group or of a group with no case left).
struct Segment {
    int from = 1, to = 1;
    double groupValue = MISSING_VALUE;
    Name12 groupText;
    int leftOut = 0;  // cases of the group that were left out
};

// The groups in the order of the grouping values, each from its first
// included position to the next group's. Without a grouping variable, one
// segment of every position.
std::vector<Segment> segments(const int* order)
{
    const int n = GLOBAL_VAR.DATA.N_CASES;
    std::vector<Segment> out;
    if (TORVIK_VAR.SETTINGS.GROUP_VAR < 1) {
        Segment all;
        all.to = n + 1;
        all.leftOut = TORVIK_VAR.RUN.EXCLUDED_CASES;
        out.push_back(all);
        return out;
    }
    // Depends on the order from NDXSORT, which puts each group in one run of positions. With
    // grouping values 1, 1, 2, 2 and position 3 struck out, the segments are [1, 4) and [4, 5):
    // position 3 belongs to the second group but lies in the first range, so whoever walks a
    // segment must skip zeros.
    for (int k = 1; k <= n; ++k) {
        if (order[k] == 0) continue;
        if (!out.empty() && SAMEGROUP(order[k])) continue;
        if (!out.empty()) out.back().to = k;
        // Makes this case's group the one that SAMEGROUP compares the following cases with.
        TAKEGROUPVALUE(order[k]);
        // The end n + 1 is provisional and stands only if no further group begins; otherwise the
        // next one moves it back.
        out.push_back({k, n + 1, TORVIK_VAR.RUN.GROUP_VALUE, TORVIK_VAR.RUN.GROUP_TEXT});
    }
    return out;
}

void takeSegmentGroup(const Segment& g)
{
    TORVIK_VAR.RUN.GROUP_VALUE = g.groupValue;
    TORVIK_VAR.RUN.GROUP_TEXT = g.groupText;
}

bool inGroup(const Segment& g, int c)
{
    // The group stays set in TORVIK_VAR.RUN after the test, so callers cannot count on the group
    // that was there before.
    takeSegmentGroup(g);
    return SAMEGROUP(c);
}

// Counts each group's cases that were left out, in one pass over every
// case in the groups' order (`all`): the grouping values never decrease
// along it, so the group a case can belong to only moves forward.
void countLeftOut(const int* order, const int* all, std::vector<Segment>& groups)
{
    const int g = TORVIK_VAR.SETTINGS.GROUP_VAR;
    // Without a grouping variable, segments has already put the whole count into its single
    // segment.
    if (g < 1 || groups.empty()) return;
    // The index moves on only when the case is outside group j and inside group j + 1. If groups 1
    // and 3 have segments but every case of group 2 was left out, a case of group 2 matches
    // neither, leaves j where it is and is counted nowhere.
    std::size_t j = 0;
    for (int k = 1; k <= GLOBAL_VAR.DATA.N_CASES; ++k) {
        const int c = all[k];
        if (VALUEMISSING(c, g)) continue;
        while (j + 1 < groups.size() && !inGroup(groups[j], c) && inGroup(groups[j + 1], c)) ++j;
        // Position k means the same case in both arrays, because `all` was copied from the order
        // before any position was set to 0.
        if (order[k] == 0 && inGroup(groups[j], c)) ++groups[j].leftOut;
    }
}

// A comparison's graph is the multiple graph whatever the settings say:
// the surrogates' curves (paired, empirical, named) or the groups' (unpaired,
// in the settings' model).
RocGraphStyle comparisonGraph(bool paired, const std::vector<std::string>& names = {})
{
    RocGraphStyle style = rocGraphStyle();
    style.multiple = true;
    if (paired) {
        style.binormal = false;
        style.curveNames = names;
    }
    return style;
}

// One curve of the graph: the m cases' values and counts categorised as the
// nonparametric model does (every distinct value a category), and drawn.
void drawCurve(int curve, int m, const double* values, const int* nNeg, const int* nPos, const RocGraphStyle& style)
{
    std::vector<double> v(values, values + m + 1), X, Y;
    std::vector<int> neg(nNeg, nNeg + m + 1), pos(nPos, nPos + m + 1);
    int K = 0, NNeg = 0, NPos = 0;
    CLASSIFY(m, K, v.data(), neg.data(), pos.data(), TORVIK_VAR.RUN.LOW_VALUES_POSITIVE, 0, 0);
    if (!obtain(X, static_cast<std::size_t>(K) + 1) || !obtain(Y, static_cast<std::size_t>(K) + 1)) return;
    GETDATAPOINTS(K, neg.data(), pos.data(), NNeg, NPos, X.data(), Y.data());
    drawRocGraph(curve, K, X.data(), Y.data(), 0.0, 1.0, K >= 2 && NNeg > 0 && NPos > 0 ? 0 : 1, style);
}

std::string variableName(int v) { return GLOBAL_VAR.DATA.VAR_NAME[v].trimmed(); }

// The group's value as the graphs and the JSON show it.
std::string groupName(const Segment& g)
{
    takeSegmentGroup(g);
    return graphGroupValue();
}

void report(std::vector<ComparedAreas>& done, const std::vector<Segment>& groups)
{
    // The count was the number of curves while the graph was drawn; from here it is the number of
    // results.
    TORVIK_VAR.RUN.GROUP_COUNT = static_cast<int>(done.size());
    for (std::size_t i = 0; i < done.size(); ++i) {
        // compareUnpaired passes an empty list, since its one result spans all groups and has no
        // grouping value of its own.
        if (i < groups.size()) takeSegmentGroup(groups[i]);
        SHOCOMPARE(static_cast<int>(i) + 1, done[i]);
        if (comparisonListener) comparisonListener(static_cast<int>(i) + 1, done[i]);
    }
}

void comparePaired(const int* order, const int* all)
{
    const std::vector<int> vars = comparedVariables();
    const int k = static_cast<int>(vars.size());
    std::vector<Segment> groups = segments(order);
    countLeftOut(order, all, groups);
    std::vector<ComparedAreas> done;
    std::vector<double> values;
    std::vector<int> positive, weight;
    bool anyEstimated = false;
    for (const Segment& g : groups) {
        takeSegmentGroup(g);
        ComparedAreas c;
        c.paired = true;
        for (int v : vars) c.names.push_back(variableName(v));
        c.casesLeftOut = g.leftOut;
        std::vector<int> cases;
        for (int p = g.from; p < g.to; ++p)
            if (order[p] != 0) cases.push_back(order[p]);
        const int m = static_cast<int>(cases.size());
        c.casesUsed = m;
        if (!obtain(values, static_cast<std::size_t>(m) * k) || !obtain(positive, m) || !obtain(weight, m)) return;
        for (int i = 0; i < m; ++i) {
            positive[i] = NEGATIVECASE(cases[i]) ? 0 : 1;
            weight[i] = CASECOUNT(cases[i]);
            for (int j = 0; j < k; ++j) values[static_cast<std::size_t>(j) * m + i] = REALVM(cases[i], vars[j]);
        }
        if (TORVIK_VAR.SETTINGS.PARTIAL_AREA == 1) {
            PartialComparison pc;
            COMPAREPARTIAL(m, k, values.data(), positive.data(), weight.data(), TORVIK_VAR.RUN.LOW_VALUES_POSITIVE,
                           partialRange(TORVIK_VAR.SETTINGS), bootstrapOptions(TORVIK_VAR.SETTINGS), pc);
            c.result = pc.comparison;
            c.partial = std::move(pc);
        } else {
            COMPAREPAIRED(m, k, values.data(), positive.data(), weight.data(), TORVIK_VAR.RUN.LOW_VALUES_POSITIVE,
                          confidenceMultiplier(), c.result);
        }
        anyEstimated = anyEstimated || c.result.status == FIT_ESTIMATED;
        done.push_back(std::move(c));
        if (done.size() == 1) {
            // The graph of the first comparison, drawn while its arrays are at hand.
            const RocGraphStyle style = comparisonGraph(true, done[0].names);
            TORVIK_VAR.RUN.GROUP_COUNT = k;
            std::vector<double> one(static_cast<std::size_t>(m) + 1);
            std::vector<int> neg(static_cast<std::size_t>(m) + 1), pos(static_cast<std::size_t>(m) + 1);
            for (int i = 0; i < m; ++i) {
                neg[i + 1] = positive[i] ? 0 : weight[i];
                pos[i + 1] = positive[i] ? weight[i] : 0;
            }
            for (int j = 0; j < k; ++j) {
                for (int i = 0; i < m; ++i) one[i + 1] = values[static_cast<std::size_t>(j) * m + i];
                drawCurve(j + 1, m, one.data(), neg.data(), pos.data(), style);
            }
        }
        SHOMSG(PROGRESS_NOTICE, 0, 0);
    }
    CLOSEWAIT();
    if (!anyEstimated) {
        closeReportWindow(GLOBAL_VAR.ROC_WINDOW);
        return stop(153);
    }
    report(done, groups);
}

void compareUnpaired(const int* order)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const std::vector<Segment> groups = segments(order);
    const int k = static_cast<int>(groups.size());
    if (k < 2 || k > MAX_COMPARED) return stop(154);
    ComparedAreas c;
    c.paired = false;
    c.casesLeftOut = TORVIK_VAR.RUN.EXCLUDED_CASES;
    std::vector<double> area(k, MISSING_VALUE), se(k, MISSING_VALUE);
    std::vector<long long> nNegOf(k), nPosOf(k);
    std::vector<double> values, X, Y, boundaries;
    std::vector<int> neg, pos;
    const int n = GLOBAL_VAR.DATA.N_CASES;
    if (!obtain(values, n + 1) || !obtain(neg, n + 1) || !obtain(pos, n + 1)) return;
    const RocGraphStyle style = comparisonGraph(false);
    TORVIK_VAR.RUN.GROUP_COUNT = k;
    bool anySe = false, oneValue = false;
    int withoutSe = 0;
    for (int j = 0; j < k; ++j) {
        const Segment& g = groups[j];
        c.names.push_back(groupName(g));
        int m = 0;
        for (int p = g.from; p < g.to; ++p) {
            const int cs = order[p];
            if (cs == 0) continue;
            ++m;
            values[m] = REALVM(cs, s.SURROGATE_VAR);
            const int w = CASECOUNT(cs);
            const bool negative = NEGATIVECASE(cs);
            neg[m] = negative ? w : 0;
            pos[m] = negative ? 0 : w;
        }
        c.casesUsed += m;
        int K = 0, NNeg = 0, NPos = 0;
        CLASSIFY(m, K, values.data(), neg.data(), pos.data(), TORVIK_VAR.RUN.LOW_VALUES_POSITIVE, s.MODEL_BINORMAL,
                 s.MAX_CATEGORIES);
        if (!obtain(X, static_cast<std::size_t>(K) + 1) || !obtain(Y, static_cast<std::size_t>(K) + 1) ||
            !obtain(boundaries, static_cast<std::size_t>(K) + 1))
            return;
        GETDATAPOINTS(K, neg.data(), pos.data(), NNeg, NPos, X.data(), Y.data());
        nNegOf[j] = NNeg;
        nPosOf[j] = NPos;
        double dPrime = 0.0, b = 1.0;
        int status = FIT_NOT_ESTIMABLE;
        if (s.MODEL_BINORMAL == 1) {
            BinormalFit fit;
            fit.boundaries = boundaries.data();
            if (K >= 2) {
                NORM(X.data(), Y.data(), neg.data(), pos.data(), NNeg, NPos, K, s.MAX_ITERATIONS, s.TOLERANCE, fit);
                if (fit.status == FIT_STORAGE_FAILED) return stop(1);
                status = fit.status;
            }
            if (status == FIT_ESTIMATED) {
                area[j] = fit.area;
                se[j] = fit.seArea;
                dPrime = fit.dPrime;
                b = fit.b;
            }
        } else {
            NonparametricArea npar;
            NPAR(K, X.data(), Y.data(), neg.data(), pos.data(), NNeg, NPos, npar);
            status = npar.status;
            area[j] = npar.area;
            se[j] = npar.seArea;
        }
        anySe = anySe || se[j] >= 0.0;  // 0 is a standard error: the states are separated
        if (!(se[j] >= 0.0)) ++withoutSe;
        // Enough cases of both states and one value of the surrogate among them
        // (not one category: the binormal merging may leave one of many values).
        if (K < 2 && NNeg >= 2 && NPos >= 2 && std::all_of(values.begin() + 1, values.begin() + m + 1,
                                                          [&](double x) { return x == values[1]; }))
            oneValue = true;
        takeSegmentGroup(g);
        drawRocGraph(j + 1, K, X.data(), Y.data(), dPrime, b, status, style);
        SHOMSG(PROGRESS_NOTICE, 0, 0);
    }
    CLOSEWAIT();
    if (!anySe) {
        closeReportWindow(GLOBAL_VAR.ROC_WINDOW);
        return stop(oneValue ? 164 : 153);
    }
    // The groups without an area or standard error leave their figures empty: said, not silent.
    if (withoutSe > 0) SHOWRN(205);
    COMPAREUNPAIRED(k, area.data(), se.data(), nNegOf.data(), nPosOf.data(), confidenceMultiplier(), c.result);
    std::vector<ComparedAreas> done;
    done.push_back(std::move(c));
    report(done, {});
}
}  // namespace

void setComparisonListener(std::function<void(int, const ComparedAreas&)> listener)
{
    comparisonListener = std::move(listener);
}

void COMPARE() { runComparison(nullptr); }

void runComparison(RunDecisions* decisions)
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    RunResults& r = TORVIK_VAR.RUN;
    const Dataset& d = GLOBAL_VAR.DATA;
    r.EXCLUDED_CASES = 0;
    if (d.N_VARS < 1 || d.N_CASES < 1) return stop(13);
    if (const int e = choiceError()) return stop(e);
    SHOMSG(PROGRESS_NOTICE, 0, 0);

    const int n = d.N_CASES;
    std::vector<int> order, all;
    if (!obtain(order, static_cast<std::size_t>(n) + 1)) return;
    NDXSORT(order.data());
    if (GLOBAL_VAR.ERROR_NUMBER != 0) {
        CLOSEWAIT();
        return;
    }
    all = order;  // every case in the groups' order: the cases left out are counted from it
    SELCASES(order.data());
    FINDSTDVALUES(order.data(), decisions);
    if (GLOBAL_VAR.ERROR_NUMBER != 0) return;
    leaveOut(order.data(), comparedVariables());
    if (r.EXCLUDED_CASES >= n) return stop(152);
    // The curves' counts are ints, as the run's are.
    if (!WEIGHTSFIT(order.data(), n)) return stop(143);
    SHOMSG(PROGRESS_NOTICE, 0, 0);
    r.GROUP_COUNT = 0;
    if (TORVIK_VAR.SETTINGS.COMPARE_UNPAIRED == 1)
        compareUnpaired(order.data());
    else
        comparePaired(order.data(), all.data());
    if (GLOBAL_VAR.ERROR_NUMBER == 0 && GLOBAL_VAR.MAIN_HANDLE) bringToTop(GLOBAL_VAR.MAIN_HANDLE);
}
