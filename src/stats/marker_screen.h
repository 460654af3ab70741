#pragma once
// Screening of candidate markers: every marker's nonparametric ROC area
// against one gold standard, with DeLong's standard error, confidence
// limits, the test that the area is 0.5, and the Holm and
// Benjamini-Hochberg adjustments over every marker tested. Plain columns
// in, a MarkerScreen record out; no state, no failure but the notes.

#include <vector>

#include "data/dataset_store.h"

enum class ScreenDirection { High, Low, Either };

// Why a marker has fewer figures than the others (the report and the
// batch JSON give each a text).
enum class ScreenNote {
    None,
    NoValues,        // no case has a value of it
    NoNegatives,     // no negative case has a value: nothing at all
    NoPositives,     // no positive case has a value: nothing at all
    SingleValue,     // every case with a value has the same one: no area
    FewNegatives,    // one negative case: the area, no standard error, no test
    FewPositives,    // one positive case: the same
    ZeroError,       // the states are separated completely: standard error 0, no test
};

struct ScreenInput {
    int n = 0;                            // cases, those the run uses (gold standard present, selected, counted)
    std::vector<const double*> columns;   // one per marker, n values each
    double missing = MISSING_VALUE;       // a value not above it (or a NaN) is missing for its marker alone
    const unsigned char* positive = nullptr;  // n flags: 1 for a case of the positive state, 0 negative
    const int* weight = nullptr;          // n counts of at least 1 (a case counted that many times); nullptr: 1 each
    ScreenDirection direction = ScreenDirection::High;  // the run's; Either: each marker its own
    double z = 1.959963984540054;         // the confidence multiplier of the limits
    int threads = 1;                      // markers shared among this many threads
};

// One marker, figures MISSING_VALUE where the note says they cannot be had.
// With Either the area is max(A, 1 - A) and lowPositive says which
// direction gave it (high values when A is exactly 0.5).
struct ScreenedMarker {
    int column = 0;                       // its index in ScreenInput::columns
    long long nNeg = 0, nPos = 0;         // weighted counts of the cases with a value
    double area = MISSING_VALUE, seArea = MISSING_VALUE;
    double lower = MISSING_VALUE, upper = MISSING_VALUE;  // clamped to 0..1; only with a standard error above 0
    double z = MISSING_VALUE, p = MISSING_VALUE;           // (area - 0.5) / seArea, two-sided
    double pHolm = MISSING_VALUE, q = MISSING_VALUE;       // over every marker that has a p
    bool lowPositive = false;
    ScreenNote note = ScreenNote::None;
};

struct MarkerScreen {
    std::vector<ScreenedMarker> markers;  // in the order of the columns
    int tested = 0;                       // markers with a p, the family of the adjustments
};

// The screen. Each marker's cases are those with a value of it (a missing
// value of another marker removes nothing); it is sorted once and swept
// over its runs of ties, order n log n. The figures are each marker's own
// and do not depend on the number of threads.
void SCREENMARKERS(const ScreenInput& input, MarkerScreen& result);

// The Benjamini-Hochberg step-up q-values of the p-values that are not
// MISSING_VALUE (the others stay MISSING_VALUE): q of the i-th smallest of
// m is the least m p(j) / j over j >= i, at most 1. Tied p-values get the
// same q.
std::vector<double> BHADJUST(const std::vector<double>& p);

// The markers' positions in `markers` by area, largest first, then those
// without an area; equal areas keep the columns' order.
std::vector<int> screenRanking(const MarkerScreen& screen);
