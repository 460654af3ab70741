#include "analysis/run.h"

#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "analysis/case_order.h"
#include "analysis/case_selection.h"
#include "analysis/categorize.h"
#include "analysis/gold_values.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "data/dataset_store.h"
#include "messages/messages.h"
#include "reports/report_routines.h"

namespace {
std::function<void(const AnalysedGroup&)> groupListener;

// Work arrays: obtained for the run or one group and released on every
// path out. A failure to obtain one is fatal (error 11).
template <class T>
std::unique_ptr<T[]> obtain(int n)
{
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

bool isCharacter(int v) { return GLOBAL_VAR.DATA.VAR_TYPE[v] == 'C'; }

bool isNegative(int c) { return NEGATIVECASE(c); }

void takeGroupValue(int c) { TAKEGROUPVALUE(c); }
bool sameGroup(int c) { return SAMEGROUP(c); }

// Whether a group of this run gave an estimated area below one half, which
// is said once at the end of the run.
bool areaBelowHalf = false;

// The estimates and reports of one group whose m cases are in the arrays.
void analyseGroup(int group, int K, double* values, int* nNeg, int* nPos, bool last)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const bool binormal = s.MODEL_BINORMAL == 1;
    auto X = obtain<double>(K + 1);
    auto Y = obtain<double>(K + 1);
    int NNeg = 0, NPos = 0;
    GETDATAPOINTS(K, nNeg, nPos, NNeg, NPos, X.get(), Y.get());

    BinormalFit fit;
    NonparametricArea npar;
    std::unique_ptr<double[]> boundaries;
    double area, seArea, dPrime, b;
    int status;
    if (binormal) {
        boundaries = obtain<double>(K + 1);
        fit.boundaries = boundaries.get();
        NORM(X.get(), Y.get(), nNeg, nPos, NNeg, NPos, K, s.MAX_ITERATIONS, s.TOLERANCE, fit);
        if (fit.status == FIT_STORAGE_FAILED) {
            CLOSEWAIT();
            GLOBAL_VAR.ERROR_NUMBER = 1;
            SHOERR(1);
            return;
        }
        area = fit.area;
        seArea = fit.seArea;
        dPrime = fit.dPrime;
        b = fit.b;
        status = fit.status;
    } else {
        NPAR(K, X.get(), Y.get(), nNeg, nPos, NNeg, NPos, npar);
        area = npar.area;
        seArea = npar.seArea;
        dPrime = 0.0;
        b = 1.0;
        status = npar.status;
    }
    if (last) TORVIK_VAR.RUN.GROUP_COUNT = group;
    if (status == FIT_ESTIMATED && area < 0.5) areaBelowHalf = true;

    SHOAREACONF(group, area, seArea);
    if (!(s.GRAPH_MULTIPLE == 1 && group > 8)) SHOROCPLOT(group, K, X.get(), Y.get(), dPrime, b, status);
    if (binormal) {
        SHOTHRESHOLDSZ(group, K, values, boundaries.get(), dPrime, b, NNeg, NPos, status);
        SHOSTATS(group, K, area, seArea, fit.dArea, fit.seDArea, dPrime, fit.seDPrime, fit.a, fit.seA, b, fit.seB,
                 fit.covAB, fit.logLikelihood, fit.chiSquare, fit.pChiSquare, fit.df, fit.iterations, status);
        SHOCUMPROBZ(group, K, values, X.get(), Y.get(), boundaries.get(), dPrime, b, status);
    } else {
        SHOTHRESHOLDS(group, K, values, X.get(), Y.get(), NNeg, NPos, status);
        SHOSTATS(group, K, area, seArea, MISSING_VALUE, MISSING_VALUE, dPrime, MISSING_VALUE, MISSING_VALUE,
                 MISSING_VALUE, b, MISSING_VALUE, MISSING_VALUE, MISSING_VALUE, MISSING_VALUE, MISSING_VALUE, 0, 0,
                 status);
        SHOCUMPROB(group, K, values, X.get(), Y.get());
    }
    SHOFREQ(group, K, values, nNeg, nPos, NNeg, NPos);

    if (groupListener) {
        AnalysedGroup g;
        g.group = group;
        g.K = K;
        g.values = values;
        g.nNeg = nNeg;
        g.nPos = nPos;
        g.NNeg = NNeg;
        g.NPos = NPos;
        g.X = X.get();
        g.Y = Y.get();
        if (binormal)
            g.binormal = &fit;
        else
            g.nonparametric = &npar;
        groupListener(g);
    }
}
}  // namespace

bool NEGATIVECASE(int c)
{
    const int gold = TORVIK_VAR.SETTINGS.GOLD_VAR;
    const RunResults& r = TORVIK_VAR.RUN;
    if (isCharacter(gold)) return CHARVM(c, gold) == r.NEGATIVE_TEXT;
    return std::fabs(REALVM(c, gold) - r.NEGATIVE_VALUE) <= std::fabs(r.NEGATIVE_VALUE) * 1.0e-15;
}

void TAKEGROUPVALUE(int c)
{
    const int g = TORVIK_VAR.SETTINGS.GROUP_VAR;
    if (isCharacter(g))
        TORVIK_VAR.RUN.GROUP_TEXT = CHARVM(c, g);
    else
        TORVIK_VAR.RUN.GROUP_VALUE = REALVM(c, g);
}

bool SAMEGROUP(int c)
{
    const int g = TORVIK_VAR.SETTINGS.GROUP_VAR;
    if (isCharacter(g)) return CHARVM(c, g) == TORVIK_VAR.RUN.GROUP_TEXT;
    return REALVM(c, g) == TORVIK_VAR.RUN.GROUP_VALUE;
}

void setGroupListener(std::function<void(const AnalysedGroup&)> listener) { groupListener = std::move(listener); }

void EXECUTE()
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    RunResults& r = TORVIK_VAR.RUN;
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const Dataset& d = GLOBAL_VAR.DATA;
    r.EXCLUDED_CASES = 0;
    if (d.N_VARS < 1 || d.N_CASES < 1) return stop(13);
    if (s.GOLD_VAR < 1 || s.SURROGATE_VAR < 1) return stop(217);
    SHOMSG(5, 0, 0);

    const int n = d.N_CASES;
    auto order = obtain<int>(n + 1);
    NDXSORT(order.get());
    if (GLOBAL_VAR.ERROR_NUMBER != 0) {
        CLOSEWAIT();
        return;
    }
    SELCASES(order.get());
    FINDSTDVALUES(order.get());
    if (GLOBAL_VAR.ERROR_NUMBER != 0) return;
    LISTWISE(order.get());
    if (r.EXCLUDED_CASES >= n) return stop(14);
    // The counts of the run are ints (the categories, the totals, the reports' fields).
    if (!WEIGHTSFIT(order.get(), n)) return stop(143);

    auto values = obtain<double>(n + 1);
    auto nNeg = obtain<int>(n + 1);
    auto nPos = obtain<int>(n + 1);
    SHOMSG(5, 0, 0);
    r.GROUP_COUNT = 0;
    areaBelowHalf = false;
    const bool grouped = s.GROUP_VAR > 0;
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
        if (grouped) {
            while (start <= n && order[start] == 0) ++start;
            takeGroupValue(order[start]);
        }
        int m = 0;
        last = true;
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
            nNeg[m] = negative ? w : 0;
            nPos[m] = negative ? 0 : w;
        }
        used = m;
        int K = 0;
        CLASSIFY(m, K, values.get(), nNeg.get(), nPos.get(), r.LOW_VALUES_POSITIVE, s.MODEL_BINORMAL, s.MAX_CATEGORIES);
        SHOMSG(5, 0, 0);
        analyseGroup(group, K, values.get(), nNeg.get(), nPos.get(), last);
        ++group;
    }
    CLOSEWAIT();
    if (r.GROUP_COUNT > 8) SHOWRN(s.GRAPH_MULTIPLE == 0 ? 202 : 203);
    if (areaBelowHalf) SHOWRN(204);
    if (GLOBAL_VAR.MAIN_HANDLE) bringToTop(GLOBAL_VAR.MAIN_HANDLE);
}
