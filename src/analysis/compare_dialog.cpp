/*
 * Lets the user pick a gold standard and surrogates, then starts the comparison run. The callbacks
 * edit the shared settings directly, so refused or repeated runs find the choices still there.
 * What the window displays is a separate file-level copy, which has to be rebuilt from the
 * settings after each change.
 */
#include "analysis/compare_dialog.h"

#include <string>
#include <vector>

#include "analysis/analysis_dialog.h"
#include "analysis/compare_run.h"
#include "analysis/option_dialog.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "messages/messages.h"
#include "stats/roc_comparison.h"

namespace {
std::string goldShown;
std::vector<std::string> surrogatesShown;
// Counted from 1 like COMPARE_VAR; 0 when no surrogate is chosen.
int surrogateSelection = 0;
// Tells "Go!" from "Cancel", since both callbacks return 0 to close the window.
bool goPressed = false;

void showChoices()
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    goldShown = s.GOLD_NAME.trimmed();
    surrogatesShown.clear();
    for (int j = 1; j <= s.COMPARE_COUNT; ++j) surrogatesShown.push_back(GLOBAL_VAR.DATA.VAR_NAME[s.COMPARE_VAR[j]].trimmed());
    // Keeps the selection inside a list that has shrunk: selection 3 with two surrogates left
    // becomes 2.
    if (surrogateSelection > s.COMPARE_COUNT) surrogateSelection = s.COMPARE_COUNT;
    refresh(goldShown);
    refresh(surrogatesShown);
    refresh(surrogateSelection);
}

// Returns the keep-open code so that a callback can report an error and leave in one statement.
int refuse(int number)
{
    GLOBAL_VAR.ERROR_NUMBER = number;
    SHOERR(number);
    return KEEP_WINDOW_OPEN;
}

bool chosenSurrogate(int v)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    return isChosen(s.COMPARE_VAR, s.COMPARE_COUNT, v);
}

bool showCompareDialog()
{
    showChoices();
    // The flag outlives the window, so without this reset a cancelled dialog would still report an
    // earlier "Go!".
    goPressed = false;
    Window w("Compare ROC Areas");
    beginChooserDialog(w, "Click on a variable name and then Choose or Add:");
    addSurrogateChooser(w, goldShown, surrogatesShown, surrogateSelection, CMPSTDCB, CMPADDCB, CMPREMOVECB);
    useButtonFont(w);
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    w.radio("Paired: the Surrogates measured on the same cases", s.COMPARE_PAIRED).radioLine();
    w.radio("Unpaired: one Surrogate, the groups as independent samples", s.COMPARE_UNPAIRED).newline(2);
    addRunButtons(w, CMPGOCB, CMPCANCEL);
    w.showModal();
    return goPressed;
}
}  // namespace

int TORVIKCOMPARE() { return runDialogLoop(showCompareDialog, COMPARE); }

int CMPSTDCB()
{
    const int v = selectedVariable();
    if (v == 0) return KEEP_WINDOW_OPEN;
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    // Both checks come before the assignments, so a refusal leaves the previous gold standard in
    // place.
    if (chosenSurrogate(v)) return refuse(151);
    if (v == s.GROUP_VAR) return refuse(216);
    s.GOLD_VAR = v;
    s.GOLD_NAME = GLOBAL_VAR.DATA.VAR_NAME[v];
    showChoices();
    return KEEP_WINDOW_OPEN;
}

int CMPADDCB()
{
    const int v = selectedVariable();
    if (v == 0) return KEEP_WINDOW_OPEN;
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    if (v == s.GOLD_VAR || v == s.GROUP_VAR || chosenSurrogate(v)) return refuse(151);
    if (GLOBAL_VAR.DATA.VAR_TYPE[v] == 'C') return refuse(202);
    if (s.COMPARE_COUNT >= MAX_COMPARED) return refuse(150);
    // Entry 0 stays unused: the first surrogate goes to entry 1.
    s.COMPARE_VAR[++s.COMPARE_COUNT] = v;
    surrogateSelection = s.COMPARE_COUNT;
    showChoices();
    return KEEP_WINDOW_OPEN;
}

int CMPREMOVECB()
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    if (removeChosen(s.COMPARE_VAR, s.COMPARE_COUNT, surrogateSelection)) showChoices();
    return KEEP_WINDOW_OPEN;
}

int CMPGOCB()
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    if (s.COMPARE_UNPAIRED == 1) {
        if (s.COMPARE_COUNT != 1) return refuse(155);
        // The unpaired run reads its surrogate from SURROGATE_VAR, not from the list.
        s.SURROGATE_VAR = s.COMPARE_VAR[1];
        s.SURROGATE_NAME = GLOBAL_VAR.DATA.VAR_NAME[s.SURROGATE_VAR];
    } else if (s.COMPARE_COUNT < 2) {
        return refuse(150);
    }
    // A missing gold standard is not caught here; the run itself refuses it with 217.
    goPressed = true;
    return 0;
}

int CMPCANCEL()
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    s.GOLD_VAR = 0;
    s.GOLD_NAME.blank();
    for (int& v : s.COMPARE_VAR) v = 0;
    s.COMPARE_COUNT = 0;
    TORVIK_VAR.LIST_SELECTION = 0;
    return 0;
}
