#pragma once
// The Select Cases dialog of the DataOptions menu: one or two comparisons
// (the upper and the lower row) that the cases of the next runs must meet
// (analysis/case_selection.h applies them). Window callbacks: 0 lets the
// window close, 2 keeps it open.

#include <string>

// Closes the report and graph windows; error 13 without cases, else the
// dialog. Its close box keeps the variables and functions chosen, and the
// comparison values as the last OK or Clear left them. Returns 2.
int MA_SELECTCASE();
// "Choose->" of the upper and the lower row, with a variable selected in the
// list: that row's variable, function " =" and no typed value. Return 2.
int SELCB1();
int SELCB2();
// "OK": turns the typed values into comparison values and makes sure at
// least one case meets the selection. On a fault the error is shown, the
// row's entry field highlighted and the dialog stays (2): 15 (a numeric
// value that is not a number), 110 (text after a closing quote), 20 or 21 (a
// character value longer than 12 characters, upper or lower row), then no
// case meeting the selection: 20 (upper row only), 21 (lower only), 24
// (both, AND), 22 (both, OR). Without cases but with a row set: error 13,
// no selection is kept, and the dialog closes. Otherwise message 6 and 0.
int SELOK();
// "Clear": no selection; the dialog stays. Returns 2.
int CLEARSEL();
// "Cancel": no selection. Returns 0.
int CANCELSEL();

// Select Cases filled in without its dialog, as a person fills it: a row's
// variable chosen, its function (" =", " >", " <", ">=", "<=" or "<>") and
// its value typed, the join (1 AND, 2 OR) chosen only with a second row,
// then OK. Returns the error shown (13 with no cases, or SELOK's), or 0.
struct SelectionRow {
    int variable = 0;
    std::string function = " =";
    std::string typed;
};
int selectCasesAsTyped(const SelectionRow& upper, const SelectionRow* lower, int join);
