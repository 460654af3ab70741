/*
 * Builds the list of cases a run visits and strikes out those it cannot use. NDXSORT writes every
 * position, so it has to come before LISTWISE, whose zeros it would overwrite. CASECOUNT gives the
 * weights both to LISTWISE, which drops cases counting 0, and to WEIGHTSFIT, which adds up the
 * cases left.
 */
#include "analysis/case_order.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <new>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "state/error_hook.h"

namespace {
// Blank, or never written (an unset cell reads as 12 code-0 bytes).
bool textMissing(const Name12& t)
{
    for (std::size_t i = 0; i < Name12::size(); ++i)
        if (t[i] != ' ' && t[i] != '\0') return false;
    return true;
}
}  // namespace

bool VALUEMISSING(int c, int v)
{
    if (isCharacterVariable(v)) return textMissing(CHARVM(c, v));
    // Negated rather than written as <=, so that a NaN also counts as missing.
    return !(REALVM(c, v) > MISSING_VALUE);
}

void NDXSORT(int* CASE_ORDER)
{
    const int n = GLOBAL_VAR.DATA.N_CASES;
    const int g = TORVIK_VAR.SETTINGS.GROUP_VAR;
    if (g < 1) {
        for (int k = 1; k <= n; ++k) CASE_ORDER[k] = k;
        return;
    }
    // One gathering pass, so that the sort compares plain values and every
    // cell is read once.
    if (isCharacterVariable(g)) {
        // One element more than there are cases, because cases are numbered from 1; element 0
        // stays unused.
        Name12* text = new (std::nothrow) Name12[n + 1];
        if (!text) {
            GLOBAL_VAR.ERROR_NUMBER = 11;
            showError(11);
            return;
        }
        for (int c = 1; c <= n; ++c) {
            text[c] = CHARVM(c, g);
            CASE_ORDER[c] = c;
        }
        std::stable_sort(CASE_ORDER + 1, CASE_ORDER + n + 1, [text](int a, int b) {
            return text[a].compare(text[b]) < 0;  // by unsigned codes
        });
        delete[] text;
        return;
    }
    double* value = new (std::nothrow) double[n + 1];
    if (!value) {
        GLOBAL_VAR.ERROR_NUMBER = 11;
        showError(11);
        return;
    }
    for (int c = 1; c <= n; ++c) {
        value[c] = REALVM(c, g);
        CASE_ORDER[c] = c;
    }
    // The stable sort keeps tied cases in data order: values 2, 1, 2 give the order 2, 1, 3.
    std::stable_sort(CASE_ORDER + 1, CASE_ORDER + n + 1, [value](int a, int b) { return value[a] < value[b]; });
    delete[] value;
}

int CASECOUNT(int c)
{
    const int f = TORVIK_VAR.SETTINGS.FREQ_VAR;
    if (f < 1) return 1;
    const double v = REALVM(c, f);  // MISSING_VALUE for a character variable
    if (!(v > MISSING_VALUE)) return 0;
    const double whole = std::trunc(v + 1.0e-15);
    if (whole < 1.0) return 0;
    // Tested before the cast, since converting a double beyond the range of int is undefined.
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(whole);
}

bool WEIGHTSFIT(const int* CASE_ORDER, int n)
{
    // Summed in 64 bits because two weights of 2147483647 already make 4294967294, which an int
    // cannot hold.
    long long total = 0;
    for (int k = 1; k <= n; ++k)
        if (CASE_ORDER[k] != 0) total += CASECOUNT(CASE_ORDER[k]);
    return total < INT_MAX;
}

void LISTWISE(int* CASE_ORDER)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    const int n = GLOBAL_VAR.DATA.N_CASES;
    int excluded = 0;
    for (int k = 1; k <= n; ++k) {
        const int c = CASE_ORDER[k];
        if (c == 0) {
            ++excluded;
            continue;
        }
        // Optional variables are looked up only when set, the gold standard and the surrogate
        // unconditionally. The frequency goes through CASECOUNT, so a value of 0.5 excludes its
        // case although it is not missing.
        const bool missing = (s.GROUP_VAR > 0 && VALUEMISSING(c, s.GROUP_VAR)) ||
                             (s.SELECT_VAR1 > 0 && VALUEMISSING(c, s.SELECT_VAR1)) ||
                             (s.SELECT_VAR2 > 0 && VALUEMISSING(c, s.SELECT_VAR2)) ||
                             VALUEMISSING(c, s.GOLD_VAR) || VALUEMISSING(c, s.SURROGATE_VAR) ||
                             (s.FREQ_VAR > 0 && CASECOUNT(c) < 1);
        if (missing) {
            CASE_ORDER[k] = 0;
            ++excluded;
        }
    }
    TORVIK_VAR.RUN.EXCLUDED_CASES = excluded;
}
