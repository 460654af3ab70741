/*
 * Takes the user's gold standard and surrogate choices and keeps them in TORVIK_VAR.SETTINGS. Each
 * choosing callback stores the selected variable, tests it against the other settings, has refuse
 * clear it on a conflict, and calls showChoices to bring the fields up to date. The dialog and
 * EXECUTE are handed to runDialogLoop, and goPressed carries the way the window was closed into
 * the dialog's result.
 */
#include "analysis/analysis_dialog.h"

#include <string>

#include "analysis/option_dialog.h"
#include "analysis/run.h"
#include "analysis/settings.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "messages/messages.h"

namespace {
// What the two read-only fields show.
std::string goldShown, surrogateShown;
// Whether "Go!" closed the dialog.
bool goPressed = false;

// The fields show these trimmed copies, so a changed name stays invisible until this has run.
void showChoices()
{
    goldShown = TORVIK_VAR.SETTINGS.GOLD_NAME.trimmed();
    surrogateShown = TORVIK_VAR.SETTINGS.SURROGATE_NAME.trimmed();
    refresh(goldShown);
    refresh(surrogateShown);
}


// var and name refer to the settings themselves, already overwritten by the new choice, so the
// earlier choice is not restored.
void refuse(int number, int& var, Name12& name)
{
    GLOBAL_VAR.ERROR_NUMBER = number;
    SHOERR(number);
    var = 0;
    name.blank();
}

// The ROC Analysis dialog; true when "Go!" closed it.
bool showAnalysisDialog()
{
    showChoices();
    goPressed = false;
    Window w("ROC Analysis");
    beginChooserDialog(w, "Click on a variable name and then Choose:");
    addVariableList(w);
    useListFont(w);
    w.column();
    w.newline(2);
    w.button("Choose->", STDCB);
    w.newline(3);
    w.button("Choose->", SURCB);
    w.endColumn();
    addGoldField(w, goldShown);
    addLabel(w, "Surrogate");
    w.newline();
    useListFont(w);
    addNameField(w, surrogateShown);
    w.endColumn();
    w.newline();
    useButtonFont(w);
    addRunButtons(w, [] {
        goPressed = true;
        return 0;
    }, CANCELGO);
    w.showModal();
    return goPressed;
}
}  // namespace

int TORVIKGO() { return runDialogLoop(showAnalysisDialog, EXECUTE); }

int STDCB()
{
    const int v = selectedVariable();
    if (v == 0) return KEEP_WINDOW_OPEN;
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    s.GOLD_VAR = v;
    s.GOLD_NAME = GLOBAL_VAR.DATA.VAR_NAME[v];
    if (s.GOLD_VAR == s.SURROGATE_VAR) refuse(201, s.GOLD_VAR, s.GOLD_NAME);
    showChoices();
    // The test above 0 matters after error 201: GOLD_VAR is then 0, and without a grouping
    // variable 0 == 0 would raise 216 too.
    if (s.GOLD_VAR > 0 && s.GOLD_VAR == s.GROUP_VAR) refuse(216, s.GOLD_VAR, s.GOLD_NAME);
    showChoices();
    return KEEP_WINDOW_OPEN;
}

int SURCB()
{
    const int v = selectedVariable();
    if (v == 0) return KEEP_WINDOW_OPEN;
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    s.SURROGATE_VAR = v;
    s.SURROGATE_NAME = GLOBAL_VAR.DATA.VAR_NAME[v];
    // A single chain, so one choice raises at most one message.
    if (v == s.GROUP_VAR)
        refuse(216, s.SURROGATE_VAR, s.SURROGATE_NAME);
    else if (v == s.GOLD_VAR)
        refuse(201, s.SURROGATE_VAR, s.SURROGATE_NAME);
    else if (GLOBAL_VAR.DATA.VAR_TYPE[v] == 'C')
        refuse(202, s.SURROGATE_VAR, s.SURROGATE_NAME);
    showChoices();
    return KEEP_WINDOW_OPEN;
}

int CANCELGO()
{
    RESETANALYSIS();
    TORVIK_VAR.LIST_SELECTION = 0;
    return 0;
}
