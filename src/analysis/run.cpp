/*
 * Carries out an analysis run, from the checks on data and settings to the closing warnings. The
 * case order is sorted, reduced to the selected cases, used to find the two gold-standard values
 * and then stripped of incomplete cases, in that order. The main loop walks it once, gathers one
 * group at a time into arrays numbered from 1, merges them into categories and passes them on to
 * be estimated, reported and collected. Settings, run results and ERROR_NUMBER are global state
 * shared by these steps, so a run depends on what was set before it.
 */
#include "analysis/run.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "analysis/case_order.h"
#include "analysis/case_selection.h"
#include "analysis/categorize.h"
#include "analysis/gold_values.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "data/dataset_store.h"
#include "messages/messages.h"
#include "reports/present_group.h"
#include "stats/bootstrap.h"
#include "reports/threshold_report.h"
#include "stats/confidence.h"
#include "stats/cutoff_accuracy.h"

namespace {
// Stays set from one run to the next until setGroupListener replaces it; an empty function means
// nobody listens.
std::function<void(const GroupResult&)> groupListener;
// Where the results of the run under way go (runAnalysis), or nowhere.
std::vector<GroupResult>* runGroups = nullptr;

// Declared early because runAnalysis, outside this namespace, calls it before its definition.
void runGroupsOf(RunDecisions* decisions);

// Work arrays: obtained for the run or one group and released on every
// path out. A failure to obtain one is fatal (error 11).
template <class T>
std::unique_ptr<T[]> obtain(int n)
{
    // The trailing parentheses zero the array, and the nothrow form gives null instead of an
    // exception, which the test below relies on. At least one element is requested even when n is
    // 0.
    std::unique_ptr<T[]> p(new (std::nothrow) T[n > 0 ? n : 1]());
    if (!p) {
        CLOSEWAIT();
        GLOBAL_VAR.ERROR_NUMBER = 11;
        SHOERR(11);
    }
    return p;
}

void stop(int number)
{
    CLOSEWAIT();
    GLOBAL_VAR.ERROR_NUMBER = number;
    SHOERR(number);
}

bool isNegative(int c) { return NEGATIVECASE(c); }

void takeGroupValue(int c) { TAKEGROUPVALUE(c); }
bool sameGroup(int c) { return SAMEGROUP(c); }

// The categories of the nonparametric model, which the bootstrap resamples
// and the accuracy at cut-offs reads: under the binormal model they are not
// the run's merged ones.
struct EmpiricalCategories {
    // The pointers only borrow the run's work arrays, whose entries 1..K are the categories, so
    // this must not be kept beyond the group being analysed.
    int K = 0;
    const double* values = nullptr;
    const int* nNeg = nullptr;
    const int* nPos = nullptr;
};

void estimateAccuracy(GroupResult& g, const EmpiricalCategories& c)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    // The totals are summed from these categories and not taken from the group, so that the prior
    // rests on the same counts as the accuracy figures.
    int NNeg = 0, NPos = 0;
    for (int k = 1; k <= c.K; ++k) {
        NNeg += c.nNeg[k];
        NPos += c.nPos[k];
    }
    g.accuracyShown = true;
    g.accuracy = CUTOFFACCURACY(c.K, c.values, c.nNeg, c.nPos, TORVIK_VAR.RUN.LOW_VALUES_POSITIVE,
                                g.level.percent / 100.0, decisionPrior(NNeg, NPos), s.ACCURACY_REPLICATES,
                                static_cast<std::uint32_t>(s.ACCURACY_SEED));
}

// The result of one group whose K categories are in the arrays, as one value.
// Empty (group 0) when the fit's work storage failed, which is fatal.
GroupResult estimateGroup(int group, int K, const double* values, const int* nNeg, const int* nPos, bool last,
                          const EmpiricalCategories& empirical)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const RunResults& r = TORVIK_VAR.RUN;
    GroupResult g;
    g.group = group;
    g.last = last;
    g.K = K;
    g.binormal = s.MODEL_BINORMAL == 1;
    g.grouped = s.GROUP_VAR > 0;
    g.characterGroup = g.grouped && isCharacterVariable(s.GROUP_VAR);
    g.groupValue = r.GROUP_VALUE;
    g.groupText = r.GROUP_TEXT;
    // K + 1 elements are copied because the categories sit at 1..K. The copies let the result
    // outlive the work arrays, which the next group overwrites.
    g.values.assign(values, values + K + 1);
    g.nNeg.assign(nNeg, nNeg + K + 1);
    g.nPos.assign(nPos, nPos + K + 1);
    g.X.assign(K + 1, 0.0);
    g.Y.assign(K + 1, 0.0);
    GETDATAPOINTS(K, g.nNeg.data(), g.nPos.data(), g.NNeg, g.NPos, g.X.data(), g.Y.data());

    RocFigures& f = g.fit;
    if (g.binormal) {
        g.boundaries.assign(K + 1, 0.0);
        // The fit is given the address of the group's own vector, so the vector must have its full
        // size before NORM is called and must not be resized until it returns.
        BinormalFit fit;
        fit.boundaries = g.boundaries.data();
        NORM(g.X.data(), g.Y.data(), g.nNeg.data(), g.nPos.data(), g.NNeg, g.NPos, K, s.MAX_ITERATIONS, s.TOLERANCE,
             fit);
        // Groups are numbered from 1, so the group 0 of an empty result tells analyseGroup that
        // the fit failed for lack of storage.
        if (fit.status == FIT_STORAGE_FAILED) return GroupResult{};
        f.area = fit.area;
        f.seArea = fit.seArea;
        f.dArea = fit.dArea;
        f.seDArea = fit.seDArea;
        f.dPrime = fit.dPrime;
        f.seDPrime = fit.seDPrime;
        f.a = fit.a;
        f.seA = fit.seA;
        f.b = fit.b;
        f.seB = fit.seB;
        f.covAB = fit.covAB;
        f.logLikelihood = fit.logLikelihood;
        f.chiSquare = fit.chiSquare;
        f.pChiSquare = fit.pChiSquare;
        f.df = fit.df;
        f.iterations = fit.iterations;
        f.status = fit.status;
        g.curveDPrime = fit.dPrime;
        g.curveB = fit.b;
    } else {
        NonparametricArea npar;
        NPAR(K, g.X.data(), g.Y.data(), g.nNeg.data(), g.nPos.data(), g.NNeg, g.NPos, npar);
        f.area = npar.area;
        f.seArea = npar.seArea;
        f.status = npar.status;
        // What the reports have always been handed for the model without a curve.
        f.dPrime = 0.0;
        f.b = 1.0;
    }
    g.level = confidenceLevel(s);
    // A single category gives no limits, and neither does a binormal fit that was not estimated,
    // whose area and standard error would not be usable. The nonparametric area is not held to the
    // status test.
    if (K >= 2 && (!g.binormal || f.status == FIT_ESTIMATED)) g.areaLimits = areaLimits(f.area, f.seArea, g.level.z);
    if (bootstrapAsked(s)) {
        g.bootstrapped = true;
        const PartialRange range = partialRange(s);
        // The range is passed only when a partial area is wanted; null leaves the bootstrap to the
        // whole area.
        BOOTSTRAPAREA(empirical.K, empirical.nNeg, empirical.nPos, s.PARTIAL_AREA == 1 ? &range : nullptr,
                      bootstrapOptions(s), g.bootstrap);
    }
    if (s.ACCURACY_AT_CUTOFFS == 1) estimateAccuracy(g, empirical);
    return g;
}

// The estimates and reports of one group whose K categories are in the
// arrays. Returns whether its estimated area is below one half, which the
// run says once at its end.
bool analyseGroup(int group, int K, double* values, int* nNeg, int* nPos, bool last,
                  const EmpiricalCategories& empirical)
{
    GroupResult g = estimateGroup(group, K, values, nNeg, nPos, last, empirical);
    if (g.group == 0) {
        CLOSEWAIT();
        GLOBAL_VAR.ERROR_NUMBER = 1;
        SHOERR(1);
        return false;
    }
    // Set before the reports are made, so GROUP_COUNT is still 0 while the earlier groups are
    // presented and holds the total from the last one on.
    if (last) TORVIK_VAR.RUN.GROUP_COUNT = group;
    // An area of exactly 0.5 does not count, nor does one from a fit that was not estimated.
    const bool belowHalf = g.fit.status == FIT_ESTIMATED && g.fit.area < 0.5;
    presentGroup(g);
    if (groupListener) groupListener(g);
    // The move empties g, so it has to come after the reports and the listener have read it.
    if (runGroups) runGroups->push_back(std::move(g));
    return belowHalf;
}
}  // namespace

// A partial area is bootstrapped too, so asking for either figure is enough.
bool bootstrapAsked(const AnalysisSettings& s) { return s.PARTIAL_AREA == 1 || s.BOOTSTRAP_AREA == 1; }

BootstrapOptions bootstrapOptions(const AnalysisSettings& s)
{
    BootstrapOptions o;
    o.replicates = s.PARTIAL_REPLICATES;
    o.seed = static_cast<std::uint32_t>(s.PARTIAL_SEED);
    // The level is handed on as a fraction: 95 percent becomes 0.95.
    o.level = confidenceLevel(s).percent / 100.0;
    return o;
}

PartialRange partialRange(const AnalysisSettings& s)
{
    PartialRange range;
    range.focus = s.PARTIAL_SENSITIVITY == 1 ? PartialFocus::Sensitivity : PartialFocus::Specificity;
    range.from = s.PARTIAL_FROM;
    range.to = s.PARTIAL_TO;
    return range;
}

bool NEGATIVECASE(int c)
{
    const int gold = TORVIK_VAR.SETTINGS.GOLD_VAR;
    const RunResults& r = TORVIK_VAR.RUN;
    if (isCharacterVariable(gold)) return CHARVM(c, gold) == r.NEGATIVE_TEXT;
    // The tolerance is relative to the negative value: for 2 it is 2.0e-15, while for 0 it is 0
    // and only an exact match counts.
    return std::fabs(REALVM(c, gold) - r.NEGATIVE_VALUE) <= std::fabs(r.NEGATIVE_VALUE) * 1.0e-15;
}

void TAKEGROUPVALUE(int c)
{
    const int g = TORVIK_VAR.SETTINGS.GROUP_VAR;
    if (isCharacterVariable(g))
        TORVIK_VAR.RUN.GROUP_TEXT = CHARVM(c, g);
    else
        TORVIK_VAR.RUN.GROUP_VALUE = REALVM(c, g);
}

bool SAMEGROUP(int c)
{
    const int g = TORVIK_VAR.SETTINGS.GROUP_VAR;
    if (isCharacterVariable(g)) return CHARVM(c, g) == TORVIK_VAR.RUN.GROUP_TEXT;
    // Compared exactly, without the tolerance used for the gold standard, because the group value
    // was itself read from a case.
    return REALVM(c, g) == TORVIK_VAR.RUN.GROUP_VALUE;
}

void setGroupListener(std::function<void(const GroupResult&)> listener) { groupListener = std::move(listener); }

void EXECUTE() { runAnalysis(); }

std::vector<GroupResult> runAnalysis(RunDecisions* decisions)
{
    std::vector<GroupResult> groups;
    runGroups = &groups;
    // The destructor clears the pointer on every way out, exceptions included; otherwise it would
    // go on pointing at a local vector that no longer exists.
    struct Done {
        ~Done() { runGroups = nullptr; }
    } done;
    runGroupsOf(decisions);
    return groups;
}

namespace {
void runGroupsOf(RunDecisions* decisions)
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    RunResults& r = TORVIK_VAR.RUN;
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const Dataset& d = GLOBAL_VAR.DATA;
    r.EXCLUDED_CASES = 0;
    if (d.N_VARS < 1 || d.N_CASES < 1) return stop(13);
    if (s.GOLD_VAR < 1 || s.SURROGATE_VAR < 1) return stop(217);
    SHOMSG(PROGRESS_NOTICE, 0, 0);

    const int n = d.N_CASES;
    auto order = obtain<int>(n + 1);
    NDXSORT(order.get());
    // The notice is closed here after a failed sort, while FINDSTDVALUES closes it itself before
    // it reports a failure.
    if (GLOBAL_VAR.ERROR_NUMBER != 0) {
        CLOSEWAIT();
        return;
    }
    // Selection comes first so that a gold-standard value found only among unselected cases is not
    // counted as one of the two, or as a third.
    SELCASES(order.get());
    FINDSTDVALUES(order.get(), decisions);
    if (GLOBAL_VAR.ERROR_NUMBER != 0) return;
    LISTWISE(order.get());
    // EXCLUDED_CASES was set to 0 at the start of the run; once it reaches n, no case is left to
    // analyse.
    if (r.EXCLUDED_CASES >= n) return stop(14);
    // The counts of the run are ints (the categories, the totals, the reports' fields).
    if (!WEIGHTSFIT(order.get(), n)) return stop(143);

    auto values = obtain<double>(n + 1);
    auto nNeg = obtain<int>(n + 1);
    auto nPos = obtain<int>(n + 1);
    // The bootstrap and the accuracy at cut-offs of the binormal model's run
    // categorise a copy of each group's cases as the nonparametric model does.
    const bool ownCategories = (bootstrapAsked(s) || s.ACCURACY_AT_CUTOFFS == 1) && s.MODEL_BINORMAL == 1;
    auto empiricalValues = obtain<double>(ownCategories ? n + 1 : 1);
    auto empiricalNeg = obtain<int>(ownCategories ? n + 1 : 1);
    auto empiricalPos = obtain<int>(ownCategories ? n + 1 : 1);
    // The notice is shown again because the question about the two values closed it.
    SHOMSG(PROGRESS_NOTICE, 0, 0);
    r.GROUP_COUNT = 0;
    bool areaBelowHalf = false;
    const bool grouped = s.GROUP_VAR > 0;
    // used starts at n so that the first pass sets every entry, as the arrays come zeroed and not
    // filled with MISSING_VALUE.
    int group = 1, start = 1, used = n;
    bool last = false;
    while (!last) {
        // Only the entries the last group used can hold anything: clearing
        // just those keeps the run linear in the number of cases.
        for (int k = 1; k <= used; ++k) {
            values[k] = MISSING_VALUE;
            nNeg[k] = 0;
            nPos[k] = 0;
        }
        // The first remaining case supplies the value that the cases after it are compared with.
        if (grouped) {
            while (start <= n && order[start] == 0) ++start;
            takeGroupValue(order[start]);
        }
        int m = 0;
        // Assumed true until a case of another group turns up, so the group is analysed already
        // knowing whether it is the last.
        last = true;
        // Cases of a group must be adjacent in the order, since a value that returns later would
        // open a new group. With the order 5, 0, 2, 7 and case 7 in another group, the first pass
        // skips the 0, takes 5 and 2 (m = 2) and stops with start = 4; the second takes 7 and ends
        // the loop.
        for (int k = start; k <= n; ++k) {
            const int c = order[k];
            if (c == 0) continue;
            if (grouped && !sameGroup(c)) {
                start = k;
                last = false;
                break;
            }
            ++m;
            values[m] = REALVM(c, s.SURROGATE_VAR);
            const int w = CASECOUNT(c);
            const bool negative = isNegative(c);
            // The weight of a case goes wholly to one side, so whatever is not negative counts as
            // positive.
            nNeg[m] = negative ? w : 0;
            nPos[m] = negative ? 0 : w;
        }
        used = m;
        EmpiricalCategories empirical;
        // The copies have to be taken before the call below merges the originals for the binormal
        // model. They are classified with 0 in place of MODEL_BINORMAL, which gives the
        // nonparametric categories.
        if (ownCategories) {
            std::copy(values.get(), values.get() + m + 1, empiricalValues.get());
            std::copy(nNeg.get(), nNeg.get() + m + 1, empiricalNeg.get());
            std::copy(nPos.get(), nPos.get() + m + 1, empiricalPos.get());
            CLASSIFY(m, empirical.K, empiricalValues.get(), empiricalNeg.get(), empiricalPos.get(),
                     r.LOW_VALUES_POSITIVE, 0, s.MAX_CATEGORIES);
            empirical.values = empiricalValues.get();
            empirical.nNeg = empiricalNeg.get();
            empirical.nPos = empiricalPos.get();
        }
        int K = 0;
        CLASSIFY(m, K, values.get(), nNeg.get(), nPos.get(), r.LOW_VALUES_POSITIVE, s.MODEL_BINORMAL, s.MAX_CATEGORIES);
        if (!ownCategories) empirical = EmpiricalCategories{K, values.get(), nNeg.get(), nPos.get()};
        SHOMSG(PROGRESS_NOTICE, 0, 0);
        // The flag is only ever raised, so one group below one half is enough for a single warning
        // after the loop.
        if (analyseGroup(group, K, values.get(), nNeg.get(), nPos.get(), last, empirical)) areaBelowHalf = true;
        ++group;
    }
    CLOSEWAIT();
    // Eight groups give no warning and nine do; which one is shown depends on whether the multiple
    // graph is switched on.
    if (r.GROUP_COUNT > 8) SHOWRN(s.GRAPH_MULTIPLE == 0 ? 202 : 203);
    if (areaBelowHalf) SHOWRN(204);
    if (GLOBAL_VAR.MAIN_HANDLE) bringToTop(GLOBAL_VAR.MAIN_HANDLE);
}
}  // namespace
