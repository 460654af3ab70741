#pragma once
// What the ROC Analysis dialog and the three data-option dialogs share: the
// list of variable names, their look, and closing the report windows that a
// new choice makes stale.

#include <string>
#include <vector>

#include "platform/window.h"

// The names of variables 1..N_VARS as the lists show them, rebuilt (and the
// lists bound to it refreshed) on each call.
std::vector<std::string>& variableNames();

// The program closes the report and graph windows (their keepOpen to 0,
// refreshed): a new analysis or data option makes what they show stale.
void closeReportWindows();

// The loop of a dialog that starts a run (ROC Analysis, Compare ROC Areas):
// closes every report and graph window, focuses the main window, shows the
// dialog and, when it was left to run, runs; a run that ends with an error
// brings the dialog back. Returns 2.
int runDialogLoop(bool (*showDialog)(), void (*run)());

// Gives the main window the keyboard focus (when it exists).
void focusMainWindow();

// The variable selected in the list (LIST_SELECTION), or 0 for none.
int selectedVariable();

// The opening of the three data-option commands: no list selection,
// ERROR_NUMBER 0, the report windows closed, the main window focused. False
// when there are no cases: error 13 is shown instead of the dialog.
bool openDataOption();

// The look of these dialogs: light grey, no maximise box, the content in a
// thin panelled box under a centred instruction in blue bold.
void beginChooserDialog(Window& w, const std::string& instruction);
// A label in blue bold.
void addLabel(Window& w, const std::string& label);
// Courier New for the list, the "Choose->" buttons and the fields; Arial for
// the buttons at the bottom.
void useListFont(Window& w);
void useButtonFont(Window& w);
// The column "Variables" over the list of names bound to LIST_SELECTION.
void addVariableList(Window& w);
// The column that opens with "Gold Standard" over its name field, left open
// for what follows it after one empty row.
void addGoldField(Window& w, std::string& shown);
// The choosers of a gold standard and a list of surrogates (Compare ROC
// Areas, Screen Surrogates): the variable list; "Choose->", "Add->" and
// "Remove"; the gold standard's field over the list "Surrogates" bound to
// `shown` and `selection`. The row is closed after it.
void addSurrogateChooser(Window& w, std::string& goldShown, std::vector<std::string>& shown, int& selection,
                         Callback choose, Callback add, Callback remove);
// Takes entry j (1..count) out of a list of chosen variables numbered from
// 1, the later ones moving up; false, nothing changed, for no such entry.
bool removeChosen(int* vars, int& count, int j);
// Whether v is among entries 1..count of such a list.
bool isChosen(const int* vars, int count, int v);

// The centred row of "Go!" (green, the default, greyed without data),
// "Settings" (the Settings sheet) and "Cancel" (red).
void addRunButtons(Window& w, Callback go, Callback cancel);
// A 12-character read-only field showing a name (the text it is bound to).
void addNameField(Window& w, std::string& shown);
