/*
 * Decides which cases meet the user's one or two comparisons. SELECTTEST picks a row's variable,
 * function and comparison value and passes them to the numeric or the text test; SELECTED joins
 * the rows. FIRSTSELECTED and SELCASES apply that result to the data and to a run's case order.
 */
#include "analysis/case_selection.h"

#include <cmath>
#include <cstring>

#include "state/global_state.h"
#include "data/dataset_store.h"

namespace {
bool numericTest(int function, double x, double v)
{
    // The tolerance scales with v: 0.1 + 0.2 differs from 0.3 by about 5.6e-17, within e = 3e-16,
    // so it is equal and not greater. For v = 0 the comparison is exact.
    const double e = 1.0e-15 * std::fabs(v);
    const double d = x - v;
    switch (function) {
    case 1: return std::fabs(d) <= e;
    case 2: return d > e;
    case 3: return d < -e;
    case 4: return d >= -e;
    case 5: return d <= e;
    case 6: return std::fabs(d) > e;
    }
    // A function number outside 1..6 is met by no case.
    return false;
}

bool textTest(int function, const Name12& x, const Name12& v)
{
    const int order = x.compare(v);
    switch (function) {
    case 1: return order == 0;
    case 2: return order > 0;
    case 3: return order < 0;
    case 4: return order >= 0;
    case 5: return order <= 0;
    case 6: return order != 0;
    }
    return false;
}
}  // namespace

bool SELECTTEST(int c, int row)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const int v = row == 1 ? s.SELECT_VAR1 : s.SELECT_VAR2;
    const int function = row == 1 ? s.SELECT_FUNC1 : s.SELECT_FUNC2;
    if (GLOBAL_VAR.DATA.VAR_TYPE[v] == 'C')
        return textTest(function, CHARVM(c, v), row == 1 ? s.SELECT_TEXT1 : s.SELECT_TEXT2);
    return numericTest(function, REALVM(c, v), row == 1 ? s.SELECT_VALUE1 : s.SELECT_VALUE2);
}

bool SELECTED(int c)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const bool upper = s.SELECT_VAR1 > 0, lower = s.SELECT_VAR2 > 0;
    if (upper && lower) {
        if (s.SELECT_JOIN == 2) return SELECTTEST(c, 1) || SELECTTEST(c, 2);
        // Any join value other than 2 acts as AND.
        return SELECTTEST(c, 1) && SELECTTEST(c, 2);
    }
    if (upper) return SELECTTEST(c, 1);
    if (lower) return SELECTTEST(c, 2);
    return true;
}

int FIRSTSELECTED()
{
    for (int c = 1; c <= GLOBAL_VAR.DATA.N_CASES; ++c)
        if (SELECTED(c)) return c;
    return 0;
}

void SELCASES(int* CASE_ORDER)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    if ((s.SELECT_VAR1 < 1 && s.SELECT_VAR2 < 1) || GLOBAL_VAR.DATA.N_CASES < 1) return;
    // Positions are only ever cleared here, so the order survives. Cases dropped before LISTWISE
    // runs enter its EXCLUDED_CASES count.
    for (int k = 1; k <= GLOBAL_VAR.DATA.N_CASES; ++k)
        if (CASE_ORDER[k] != 0 && !SELECTED(CASE_ORDER[k])) CASE_ORDER[k] = 0;
}
