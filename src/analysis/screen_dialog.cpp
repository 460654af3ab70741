/*
 * Lets the user pick a gold standard and surrogates, and keeps the picks directly in the shared
 * settings, so they outlast the window. A callback checks the selected variable, changes the
 * settings and calls showChoices, which copies them into the strings the window displays.
 * showScreenDialog tells runDialogLoop through goPressed whether the window closed for a run;
 * SCREEN is that run. A refused choice stores and shows its error number and leaves the settings
 * as they were.
 */
#include "analysis/screen_dialog.h"

#include <string>
#include <vector>

#include "analysis/option_dialog.h"
#include "analysis/screen_run.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "messages/messages.h"

namespace {
std::string goldShown;
std::vector<std::string> surrogatesShown;
// Counted from 1, in step with SCREEN_VAR, whose slot 0 holds no surrogate.
int surrogateSelection = 0;
bool goPressed = false;

AnalysisSettings& settings() { return TORVIK_VAR.SETTINGS; }

void showChoices()
{
    const AnalysisSettings& s = settings();
    goldShown = s.GOLD_NAME.trimmed();
    surrogatesShown.clear();
    for (int j = 1; j <= s.SCREEN_COUNT; ++j) surrogatesShown.push_back(GLOBAL_VAR.DATA.VAR_NAME[s.SCREEN_VAR[j]].trimmed());
    // A selection of 3 with only 2 surrogates left drops to 2; with none left it becomes 0.
    if (surrogateSelection > s.SCREEN_COUNT) surrogateSelection = s.SCREEN_COUNT;
    refresh(goldShown);
    refresh(surrogatesShown);
    refresh(surrogateSelection);
}

int refuse(int number)
{
    GLOBAL_VAR.ERROR_NUMBER = number;
    SHOERR(number);
    return KEEP_WINDOW_OPEN;
}

bool chosenSurrogate(int v)
{
    const AnalysisSettings& s = settings();
    return isChosen(s.SCREEN_VAR, s.SCREEN_COUNT, v);
}

bool showScreenDialog()
{
    showChoices();
    // Cleared before each showing, because SCRGOCB alone sets it: closing the window in another
    // way then counts as no run.
    goPressed = false;
    AnalysisSettings& s = settings();
    Window w("Screen Surrogates");
    beginChooserDialog(w, "Click on a variable name and then Choose or Add:");
    addSurrogateChooser(w, goldShown, surrogatesShown, surrogateSelection, SCRSTDCB, SCRADDCB, SCRREMOVECB);
    useButtonFont(w);
    w.text("With none added, every numeric variable is screened.");
    w.newline(2);
    w.column();
    addLabel(w, "Positive state");
    w.newline();
    w.radio("High values", s.SCREEN_HIGH).radioLine();
    w.radio("Low values", s.SCREEN_LOW).radioLine();
    w.radio("Either: each Surrogate its own", s.SCREEN_EITHER);
    w.endColumn();
    w.column();
    addLabel(w, "Report sorted");
    w.newline();
    w.radio("By area", s.SCREEN_BY_AREA).radioLine();
    w.radio("By name", s.SCREEN_BY_NAME);
    w.endColumn();
    w.newline(2);
    addRunButtons(w, SCRGOCB, SCRCANCEL);
    w.showModal();
    return goPressed;
}
}  // namespace

int TORVIKSCREEN() { return runDialogLoop(showScreenDialog, SCREEN); }

int SCRSTDCB()
{
    const int v = selectedVariable();
    if (v == 0) return KEEP_WINDOW_OPEN;
    AnalysisSettings& s = settings();
    if (chosenSurrogate(v)) return refuse(151);
    if (v == s.GROUP_VAR) return refuse(216);
    s.GOLD_VAR = v;
    s.GOLD_NAME = GLOBAL_VAR.DATA.VAR_NAME[v];
    showChoices();
    return KEEP_WINDOW_OPEN;
}

int SCRADDCB()
{
    const int v = selectedVariable();
    if (v == 0) return KEEP_WINDOW_OPEN;
    AnalysisSettings& s = settings();
    if (v == s.GOLD_VAR || v == s.GROUP_VAR || chosenSurrogate(v)) return refuse(151);
    if (GLOBAL_VAR.DATA.VAR_TYPE[v] == 'C') return refuse(202);
    if (s.SCREEN_COUNT >= MAX_VARS_LIMIT) return KEEP_WINDOW_OPEN;
    s.SCREEN_VAR[++s.SCREEN_COUNT] = v;
    // The new surrogate becomes the selected one, so Remove straight after Add takes it out again.
    surrogateSelection = s.SCREEN_COUNT;
    showChoices();
    return KEEP_WINDOW_OPEN;
}

int SCRREMOVECB()
{
    AnalysisSettings& s = settings();
    if (removeChosen(s.SCREEN_VAR, s.SCREEN_COUNT, surrogateSelection)) showChoices();
    return KEEP_WINDOW_OPEN;
}

int SCRGOCB()
{
    const AnalysisSettings& s = settings();
    if (s.GOLD_VAR < 1) return refuse(168);
    // The data may have changed since a surrogate was added (a new type in
    // the editor, a grouping chosen since).
    for (int j = 1; j <= s.SCREEN_COUNT; ++j) {
        const int v = s.SCREEN_VAR[j];
        if (v == s.GOLD_VAR || v == s.GROUP_VAR) return refuse(151);
        // The bounds test comes first, so that a variable number beyond the present dataset is
        // refused before it can index VAR_TYPE.
        if (v > GLOBAL_VAR.DATA.N_VARS || GLOBAL_VAR.DATA.VAR_TYPE[v] == 'C') return refuse(202);
    }
    // With surrogates added, screenMarkers hands the same list back, so 169 arises only when none
    // was added and no numeric variable is free to screen.
    if (screenMarkers(std::vector<int>(s.SCREEN_VAR + 1, s.SCREEN_VAR + 1 + s.SCREEN_COUNT), {}).empty())
        return refuse(169);
    goPressed = true;
    return 0;
}

// goPressed is still false here, so the 0 that closes the window starts no screen.
int SCRCANCEL()
{
    AnalysisSettings& s = settings();
    s.GOLD_VAR = 0;
    s.GOLD_NAME.blank();
    for (int& v : s.SCREEN_VAR) v = 0;
    s.SCREEN_COUNT = 0;
    TORVIK_VAR.LIST_SELECTION = 0;
    return 0;
}
