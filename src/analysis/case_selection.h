#pragma once
// Case selection: one or two comparisons of a case's value of a selection
// variable with a comparison value, joined by AND or OR (the upper row of
// the Select Cases dialog is 1, the lower row 2; analysis/select_cases.h).
//
// Functions 1..6 are " =", " >", " <", ">=", "<=", "<>". A numeric variable
// is compared with SELECT_VALUE1/2 within e = 1e-15 x |value| (" =" means
// |x - v| <= e, " >" means x - v > e, and so on); a character variable with
// SELECT_TEXT1/2 over all 12 characters by their codes, case-sensitive.

// Whether case c meets the comparison of row 1 or 2 (its variable must be set).
bool SELECTTEST(int c, int row);

// Whether case c meets the selection as a whole: the set rows, joined by
// SELECT_JOIN (1 AND, 2 OR) when both are set. True when neither is set.
bool SELECTED(int c);

// The first case, in data order, that meets the selection; 0 when none does.
// A missing value of a selection variable is compared like any other.
int FIRSTSELECTED();

// Sets to 0 every non-zero position of CASE_ORDER (see analysis/case_order.h)
// whose case does not meet the selection. Without selection variables, or
// without cases, nothing changes.
void SELCASES(int* CASE_ORDER);
