/*
 * Supplies the parts that the analysis and data-option dialogs are assembled from, and the steps
 * around showing them. The variable list is bound to LIST_SELECTION, which selectedVariable checks
 * against the dataset before a callback uses it. Chosen variables are kept in arrays numbered from
 * 1, with their count passed beside them. ERROR_NUMBER carries the outcome of a run: runDialogLoop
 * clears it before each showing and reads it after the run to decide whether the dialog comes
 * back.
 */
#include "analysis/option_dialog.h"

#include <utility>

#include "analysis/settings_sheet.h"
#include "state/global_state.h"
#include "messages/messages.h"
#include "reports/report_window.h"

std::vector<std::string>& variableNames()
{
    // One static vector is refilled on each call, so the reference given to a list box stays valid
    // after this function returns.
    static std::vector<std::string> names;
    names.clear();
    for (int v = 1; v <= GLOBAL_VAR.DATA.N_VARS; ++v) names.push_back(GLOBAL_VAR.DATA.VAR_NAME[v].trimmed());
    refresh(names);
    return names;
}

void closeReportWindows()
{
    for (ReportWindow* r : {&GLOBAL_VAR.FREQ_WINDOW, &GLOBAL_VAR.PROB_WINDOW, &GLOBAL_VAR.STAT_WINDOW,
                            &GLOBAL_VAR.THRESH_WINDOW, &GLOBAL_VAR.ROC_WINDOW, &GLOBAL_VAR.CI_WINDOW,
                            &GLOBAL_VAR.COMPARE_WINDOW, &GLOBAL_VAR.PARTIAL_WINDOW,
                            &GLOBAL_VAR.ACCURACY_WINDOW})
        closeReportWindow(*r);
    closeReportWindow(GLOBAL_VAR.SCREEN_WINDOW);
}

void focusMainWindow()
{
    // The handle must be set and must also still belong to an existing window before it gets the
    // focus.
    if (GLOBAL_VAR.MAIN_HANDLE && windowExists(GLOBAL_VAR.MAIN_HANDLE)) setFocus(GLOBAL_VAR.MAIN_HANDLE);
}

int runDialogLoop(bool (*showDialog)(), void (*run)())
{
    for (;;) {
        // An error left from the pass before must not be taken for one of this run.
        GLOBAL_VAR.ERROR_NUMBER = 0;
        closeReportWindows();
        focusMainWindow();
        // A dialog left without asking for a run ends the loop at once, with no look at
        // ERROR_NUMBER.
        if (!showDialog()) return KEEP_WINDOW_OPEN;
        run();
        if (GLOBAL_VAR.ERROR_NUMBER == 0) return KEEP_WINDOW_OPEN;
    }
}

int selectedVariable()
{
    const int v = TORVIK_VAR.LIST_SELECTION;
    // With 5 variables, a selection of 5 is returned as it is, while 0 and 6 both give 0.
    return v >= 1 && v <= GLOBAL_VAR.DATA.N_VARS ? v : 0;
}

bool openDataOption()
{
    TORVIK_VAR.LIST_SELECTION = 0;
    GLOBAL_VAR.ERROR_NUMBER = 0;
    closeReportWindows();
    focusMainWindow();
    // Tested only after the windows are closed, so they close even when there are no cases.
    if (GLOBAL_VAR.DATA.N_CASES < 1) {
        GLOBAL_VAR.ERROR_NUMBER = 13;
        SHOERR(13);
        return false;
    }
    return true;
}

void beginChooserDialog(Window& w, const std::string& instruction)
{
    w.background(Colour::LightGrey).textColour(Colour::Black).font("Arial", 1.0).noMaximise().fixedSize();
    w.panel(Colour::LightGrey);
    w.centred(instruction, Colour::Blue, 1.0, true);
    w.newline();
}

void addLabel(Window& w, const std::string& label)
{
    w.styledText(label, FontSpec{"Arial", NORMAL_FONT_POINTS, true, false}, Colour::Blue);
}

void useListFont(Window& w) { w.font("Courier New", 1.0); }
void useButtonFont(Window& w) { w.font("Arial", 1.0); }

void addVariableList(Window& w)
{
    w.column();
    addLabel(w, "Variables");
    w.newline();
    useListFont(w);
    w.listBox(variableNames(), TORVIK_VAR.LIST_SELECTION, 12, 10);
    w.endColumn();
}

void addNameField(Window& w, std::string& shown) { w.textField(shown, 12, true); }

void addGoldField(Window& w, std::string& shown)
{
    w.column();
    w.newline();
    addLabel(w, "Gold Standard");
    w.newline();
    useListFont(w);
    addNameField(w, shown);
    w.newline(2);
}

void addSurrogateChooser(Window& w, std::string& goldShown, std::vector<std::string>& shown, int& selection,
                         Callback choose, Callback add, Callback remove)
{
    addVariableList(w);
    useListFont(w);
    w.column();
    w.newline(2);
    w.button("Choose->", std::move(choose));
    w.newline(3);
    w.button("Add->", std::move(add));
    w.newline();
    w.button("Remove", std::move(remove));
    w.endColumn();
    addGoldField(w, goldShown);
    addLabel(w, "Surrogates");
    w.newline();
    useListFont(w);
    w.listBox(shown, selection, 12, 8);
    w.endColumn();
    w.newline();
}

bool removeChosen(int* vars, int& count, int j)
{
    if (j < 1 || j > count) return false;
    // Removing j = 2 from 4, 7, 9 moves 9 down to give 4, 9; the third slot is then set to 0 and
    // count becomes 2.
    for (int i = j; i < count; ++i) vars[i] = vars[i + 1];
    vars[count--] = 0;
    return true;
}

bool isChosen(const int* vars, int count, int v)
{
    for (int j = 1; j <= count; ++j)
        if (vars[j] == v) return true;
    return false;
}

void addRunButtons(Window& w, Callback go, Callback cancel)
{
    w.button("Go!", std::move(go), Colour::Green, Default, &GLOBAL_VAR.DATA_OPTIONS_ENABLED);
    w.button("Settings", TORVIKSETTINGS, Colour::Yellow);
    w.button("Cancel", std::move(cancel), Colour::Red);
    w.centredRow();
}
