#pragma once
// The order in which a run visits the cases, and which of them it uses.
//
// CASE_ORDER is an array of N_CASES + 1 integers used from 1: position k
// holds the number of a case, 0 when the case there is excluded. The run
// (analysis/run.h) obtains and releases it.

// Without a grouping variable position k holds case k. With one, CASE_ORDER
// becomes the permutation that puts the grouping values in ascending order
// (numbers as doubles, texts by their 12 character codes, so missing and
// blank values come first); cases with equal values keep their data order,
// so each group is one run of positions. ERROR_NUMBER 11 (shown) when the
// work array cannot be obtained; CASE_ORDER is then unchanged.
void NDXSORT(int* CASE_ORDER);

// The weight of case c: 1 without a frequency variable; with one, the whole
// part of its value + 1e-15 (2.7 counts 2, 2.9999999999999996 counts 3). A
// missing or character frequency, and any value below 1, count 0; a value
// too large for a count counts 2147483647.
int CASECOUNT(int c);

// Whether the weights (CASECOUNT) of the cases at the positions 1..n that
// are not 0 add up to less than the largest int, so that no sum of them can
// wrap; a weight CASECOUNT had to cut counts the largest int itself, which
// this also refuses. The run and the comparison stop with error 143 when not.
bool WEIGHTSFIT(const int* CASE_ORDER, int n);

// Sets to 0 every position whose case misses a value the run needs: the
// grouping value, either selection variable's value, the gold-standard or the
// surrogate value (when set; a number is missing when not above
// MISSING_VALUE, a text when blank), or whose count (CASECOUNT) is below 1.
// EXCLUDED_CASES becomes the number of positions at 0, those already at 0
// included.
void LISTWISE(int* CASE_ORDER);

// True when the value of case c for variable v is missing by the rule above.
bool VALUEMISSING(int c, int v);
