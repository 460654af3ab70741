#pragma once

#include <string>
// The two values of the gold standard, and which of them means a positive
// state: found among the selected cases of a run and chosen by the user in
// the Gold Standard values dialog.

// Visits CASE_ORDER (analysis/case_order.h) in order, skipping positions at
// 0 and cases whose gold-standard value is missing, and finds the two values
// (exact comparison): the first goes into POSITIVE_VALUE (or POSITIVE_TEXT
// for a character gold standard), the second into NEGATIVE_VALUE/TEXT. Then
// shows the Gold Standard values dialog (STDVALCHOICE).
// Failures (the progress notice is closed, both slots reset to
// MISSING_VALUE and blanks, the error shown, ERROR_NUMBER set): a third value
// gives 214 naming its case; fewer than two values give 203.
// The question of the two values goes to `decisions` when given.
struct RunDecisions;
void FINDSTDVALUES(const int* CASE_ORDER, RunDecisions* decisions = nullptr);

// Who answers the questions a run asks: the desktop program's dialogs, or
// the batch tool's command line.
struct RunDecisions {
    virtual ~RunDecisions() = default;
    // The Gold Standard values question, the two values found (`first`,
    // `second`) as the dialog's buttons show them: sets FIRST_VALUE_CHOSEN
    // or SECOND_VALUE_CHOSEN and HIGH_VALUES_CHOSEN or LOW_VALUES_CHOSEN to
    // 1 and returns true, after which the choice is taken as OK takes it;
    // false stops the run (ERROR_NUMBER -1: the answer has said why).
    virtual bool goldValues(const std::string& first, const std::string& second) = 0;
};

// The modal dialog "Values for State of the Gold Standard": the two values
// in the order found (FIRST_VALUE_CHOSEN, SECOND_VALUE_CHOSEN; the button of
// the value chosen at the last OK is preselected wherever it now stands, the
// first when that value is not among the two) and "High
// Values" / "Low Values" (HIGH_VALUES_CHOSEN, LOW_VALUES_CHOSEN), with OK
// (OKCB). The progress notice is closed while it is shown. Its close box
// skips OKCB: the first value found is then positive and
// LOW_VALUES_POSITIVE keeps its value.
void STDVALCHOICE();

// OK of the dialog: the chosen value becomes POSITIVE_VALUE/TEXT (the slots
// swap when it is the second) and is remembered (CHOSEN_POSITIVE_VALUE/TEXT),
// LOW_VALUES_POSITIVE is 1 for "Low Values" and 0 for "High Values". Returns
// 0 (the dialog closes).
int OKCB();
