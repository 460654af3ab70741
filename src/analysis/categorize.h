#pragma once
// Surrogate categorisation: the cases of one group become ordered categories
// with counts of negative and positive cases, and the cumulative fractions
// that are the empirical ROC points.
//
// Calling contract shared by the routines here. Every array is indexed from 1
// (entry 0 is never read or written), so an array for n entries has at least
// n + 1 elements. The analysis run obtains and releases all of them; these
// routines allocate nothing and work in place.

// One surrogate in one group, as it stands in the run's arrays after CLASSIFY
// and GETDATAPOINTS. A view: the pointers are the run's arrays, not owned.
// Invariants:
//  - categories 1..K run from the least to the most indicative of a positive
//    state: ascending surrogate values when high values are positive,
//    descending when LOW_VALUES_POSITIVE is 1;
//  - category k holds the values from categoryValue(k) on, in that order, up
//    to but not including categoryValue(k + 1), so calling categories k..K
//    positive means value >= categoryValue(k) (high values positive) or
//    <= categoryValue(k) (low values positive);
//  - fpf(1) = tpf(1) = 1 when both totals are positive; neither increases
//    with k;
//  - a fraction whose total is 0 holds MISSING_VALUE: fpf when totalNeg is 0,
//    tpf when totalPos is 0.
struct SurrogateCategories {
    int categoryCount = 0;            // K
    double* categoryValue = nullptr;  // [1..K] the value that opens category k
    int* negCount = nullptr;          // [1..K] nNeg(k), weighted
    int* posCount = nullptr;          // [1..K] nPos(k), weighted
    int totalNeg = 0;                 // NNeg
    int totalPos = 0;                 // NPos
    double* fpf = nullptr;            // [1..K] X(k) = (nNeg(k) + ... + nNeg(K)) / NNeg
    double* tpf = nullptr;            // [1..K] Y(k) = (nPos(k) + ... + nPos(K)) / NPos
};

// Turns the m cases in values(1..m), negCount(1..m), posCount(1..m) (each
// case's surrogate value and its count as a negative and as a positive case)
// into K categories in place: on return entries 1..K of the three arrays are
// categoryValue, negCount and posCount; entries K + 1..m are left over from
// the work and mean nothing. Equal values (exact comparison, so -0.0 joins
// 0.0) form one category. lowValuesPositive == 1 puts the categories in descending order
// of value. With modelBinormal == 1 the categories are then merged by
// CATEGORIZE with maxCategories; otherwise every distinct value stays a
// category. m = 0 gives K = 0.
void CLASSIFY(int m, int& K, double* values, int* negCount, int* posCount, int lowValuesPositive, int modelBinormal,
              int maxCategories);

// Shell sort (gaps 1, 4, 13, 40, ...) of values(1..n) into ascending order,
// moving first(1..n) and second(1..n) with them. Equal values end in no
// particular order. n < 1 does nothing. CLASSIFY sorts with it up to 64
// cases; larger groups are split first by an in-place radix sort of the
// values' bits, and SHELL3 finishes the pieces of up to 64.
void SHELL3(double* values, int* first, int* second, int n);

// Merges categories 1..K in place until each holds at least one negative and
// one positive case and K is not above maxCategories (the binormal model's
// categories). A pass from the top merges every category with fewer than t
// negative or t positive cases into the one below it (which keeps its value)
// and then the first, if short, with the one above; t starts at 1 and rises
// by one for each further pass, made only while more than maxCategories
// remain. A first category that is short with nothing left to take leaves
// K = 0: the group has no usable categories. K < 2 on entry: nothing changes.
void CATEGORIZE(int& K, double* values, int* negCount, int* posCount, int maxCategories);

// Totals NNeg, NPos and the cumulative fractions X(1..K), Y(1..K) of calling
// categories k..K positive. X and Y are written (the caller's arrays of at
// least K + 1 entries); a fraction whose total is 0 is MISSING_VALUE.
void GETDATAPOINTS(int K, const int* negCount, const int* posCount, int& NNeg, int& NPos, double* X, double* Y);
