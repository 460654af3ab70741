/*
 * Runs the dialogs that pick a grouping variable and a frequency variable, both built by one
 * shared chooser. The opening command copies the stored name into a file-level string, which the
 * dialog's field shows. Choose-> writes the variable's number and name straight into the settings
 * and refreshes that string, and Cancel resets the option. The strings live at file level because
 * the callbacks must update the same text the open window displays.
 */
#include "analysis/data_options.h"

#include <string>

#include "analysis/option_dialog.h"
#include "analysis/settings.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "messages/messages.h"

namespace {
std::string groupShown, frequencyShown;



// A dialog of one "Choose->" button beside the list and one field.
void showChooser(const std::string& caption, const std::string& instruction, const std::string& label,
                 std::string& shown, Callback choose, Callback cancel)
{
    Window w(caption);
    beginChooserDialog(w, instruction);
    addVariableList(w);
    w.column();
    w.newline(2);
    useListFont(w);
    w.button("Choose->", std::move(choose));
    w.endColumn();
    w.column();
    w.newline();
    addLabel(w, label);
    w.newline();
    useListFont(w);
    addNameField(w, shown);
    w.endColumn();
    w.newline();
    useButtonFont(w);
    // OK needs no callback, as Choose-> has already stored the choice by the time it is pressed.
    w.button("OK", {}, Colour::Green, Default);
    w.button("Cancel", std::move(cancel), Colour::Red);
    w.centredRow();
    w.showModal();
}
}  // namespace

int MA_BYGROUP()
{
    if (!openDataOption()) return KEEP_WINDOW_OPEN;
    groupShown = TORVIK_VAR.SETTINGS.GROUP_NAME.trimmed();
    showChooser("Analyze by Groups", "Click on a variable name and then Choose\nit as a grouping variable:",
                "Grouping Variable", groupShown, BYCB, CANCELBY);
    return KEEP_WINDOW_OPEN;
}

int BYCB()
{
    const int v = selectedVariable();
    // 0 means no valid list entry is selected; the earlier choice then stays as it was.
    if (v == 0) return KEEP_WINDOW_OPEN;
    TORVIK_VAR.SETTINGS.GROUP_VAR = v;
    TORVIK_VAR.SETTINGS.GROUP_NAME = GLOBAL_VAR.DATA.VAR_NAME[v];
    groupShown = TORVIK_VAR.SETTINGS.GROUP_NAME.trimmed();
    refresh(groupShown);
    return KEEP_WINDOW_OPEN;
}

int CANCELBY()
{
    RESETGROUPING();
    // A count left from an earlier grouped run would no longer match the ungrouped settings.
    TORVIK_VAR.RUN.GROUP_COUNT = 0;
    groupShown.clear();
    refresh(groupShown);
    refresh(TORVIK_VAR.SETTINGS.GROUP_VAR);
    refresh(TORVIK_VAR.SETTINGS.GRAPH_MULTIPLE);
    return 0;
}

int MA_FREQUENCYVAR()
{
    if (!openDataOption()) return KEEP_WINDOW_OPEN;
    // Starts from the stored name, so reopening the dialog shows the current frequency variable.
    frequencyShown = TORVIK_VAR.SETTINGS.FREQ_NAME.trimmed();
    showChooser("Frequency Variable", "Click on a variable name and then Choose\nit as a frequency variable for cases:",
                "Frequency Variable", frequencyShown, FRQCB, CANCELFRQ);
    return KEEP_WINDOW_OPEN;
}

int FRQCB()
{
    const int v = selectedVariable();
    if (v == 0) return KEEP_WINDOW_OPEN;
    TORVIK_VAR.SETTINGS.FREQ_VAR = v;
    TORVIK_VAR.SETTINGS.FREQ_NAME = GLOBAL_VAR.DATA.VAR_NAME[v];
    frequencyShown = TORVIK_VAR.SETTINGS.FREQ_NAME.trimmed();
    refresh(frequencyShown);
    return KEEP_WINDOW_OPEN;
}

int CANCELFRQ()
{
    RESETFREQUENCY();
    return 0;
}
