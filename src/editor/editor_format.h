#pragma once
// The editor's Settings: the Decimal Places dialog (DECIMALS, its OK
// DECIMALCB) and the Type of Variable dialog (ED_TYPE, its OK TYPE_CB).
// DECIMALS and ED_TYPE are declared with the other commands in
// editor_commands.h.
//
// Each OK that changes something is one undoable operation. Every variable
// whose decimals change is recorded as a change of its decimals
// (DECIMALS_CASE, journal.h), so that Undo and Redo give each of them its
// decimals back, not only the focus variable. A change of type records
// each cell with its old type on the prior side and its new type on the new
// side, so that Undo gives back the numbers byte for byte.

// Applies DECIMALS_CHOICE - 1 decimals to the numeric variables of the block
// (the focus cell's variable without a selection), or with DECIMALS_TO_ALL
// to all 1000 entries, character variables and positions beyond N_VARS
// included; repaints the changed columns' drawn cells. Does not set
// DATA_CHANGED (decimals are not saved). Returns 0: the dialog closes.
int DECIMALCB();
// Changes the focus variable to the chosen type: numeric to character turns
// each value into its display text (a missing value into a blank); character
// to numeric asks message 110 first (No: nothing changes) and turns texts
// that read as numbers into numbers, the rest into missing values. The same
// type as before changes nothing and records nothing. Returns 0.
int TYPE_CB();
