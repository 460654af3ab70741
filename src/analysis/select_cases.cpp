/*
 * Edits up to two comparisons that limit the cases of later runs. Each row passes through three
 * stages: the text in the entry field, the same text kept in the settings, and the comparison
 * value made from it, a number or a character text by the variable's type. The show routines copy
 * settings to fields, so typed text must be stored before they run or it is lost. SELOK does that,
 * converts each row in use and then looks for a matching case; selectCasesAsTyped fills the same
 * state and goes through SELOK too, so both ways obey one set of checks.
 */
#include "analysis/select_cases.h"

#include <cmath>
#include <string>
#include <vector>

#include "analysis/case_selection.h"
#include "analysis/option_dialog.h"
#include "analysis/settings.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "data/dataset_store.h"
#include "data/value_text.h"
#include "messages/messages.h"

namespace {
// What the dialog's fields show and hold while it is open: the two names and
// the two values as typed.
std::string nameShown[3], typed[3];
// The entry fields' handles, kept so that a refusal can highlight the faulty row; like the names
// and texts they are indexed by row, 1 or 2.
WindowHandle typedField[3] = {0, 0, 0};

// The settings store the position counted from 1, so " =" is 1 and "<>" is 6: reordering the list
// would change what a stored function means.
const std::vector<std::string> FUNCTIONS{" =", " >", " <", ">=", "<=", "<>"};
const std::vector<std::string> JOINS{"AND", "OR"};

AnalysisSettings& settings() { return TORVIK_VAR.SETTINGS; }
// These return references, so assigning to a call writes the setting itself; a row other than 1
// means the lower one.
int& variableOf(int row) { return row == 1 ? settings().SELECT_VAR1 : settings().SELECT_VAR2; }
Name12& nameOf(int row) { return row == 1 ? settings().SELECT_NAME1 : settings().SELECT_NAME2; }
int& functionOf(int row) { return row == 1 ? settings().SELECT_FUNC1 : settings().SELECT_FUNC2; }
FixedText<50>& inputOf(int row) { return row == 1 ? settings().SELECT_INPUT1 : settings().SELECT_INPUT2; }

// Overwrites the row's entry field with the stored text. chooseFor therefore shows only its own
// row, leaving unsaved typing in the other one alone.
void showRow(int row)
{
    nameShown[row] = nameOf(row).trimmed();
    typed[row] = inputOf(row).trimmed();
    refresh(nameShown[row]);
    refresh(typed[row]);
    refresh(functionOf(row));
}

void showAll()
{
    showRow(1);
    showRow(2);
    refresh(settings().SELECT_JOIN);
}

// A row without a variable (or a selection abandoned) has no typed value and function " =".
void blankRow(int row)
{
    typed[row].clear();
    inputOf(row).blank();
    functionOf(row) = 1;
}

int chooseFor(int row)
{
    const int v = selectedVariable();
    if (v == 0) return KEEP_WINDOW_OPEN;
    variableOf(row) = v;
    nameOf(row) = GLOBAL_VAR.DATA.VAR_NAME[v];
    // A value typed for the former variable may not fit the new one's type, so the comparison
    // starts afresh.
    functionOf(row) = 1;
    typed[row].clear();
    inputOf(row).blank();
    showRow(row);
    return KEEP_WINDOW_OPEN;
}

int refuse(int number, int row)
{
    GLOBAL_VAR.ERROR_NUMBER = number;
    SHOERR(number);
    highlightField(typedField[row]);
    return KEEP_WINDOW_OPEN;
}

// Turns row's typed value into its comparison value; the error number, or 0.
int takeValue(int row)
{
    AnalysisSettings& s = settings();
    const int v = variableOf(row);
    std::string text = fitText(typed[row], 50);
    if (GLOBAL_VAR.DATA.VAR_TYPE[v] != 'C') {
        const std::string value = trimBoth(text);
        double x = MISSING_VALUE;
        // An empty field or the missing-value character asks for missing values and is stored as
        // MISSING_VALUE, not refused.
        if (!value.empty() && value != std::string(1, MISSING_CHAR)) {
            // Written as a negated "less than" so that a NaN fails too. A number at or beyond
            // MISSING_LIMIT gets 15, since it could not be told from a missing value.
            if (!isNumericText(value, &x) || !(std::fabs(x) < MISSING_LIMIT)) return 15;
        }
        (row == 1 ? s.SELECT_VALUE1 : s.SELECT_VALUE2) = x;
        return 0;
    }
    if (STRIPQUOTES(text) != 0) return 110;
    // Only trailing blanks go, unlike in the numeric branch: leading blanks are part of a
    // character value and count towards the 12.
    const std::string value = trimRight(text);
    if (characterCount(value) > CHAR_VALUE_LENGTH) return row == 1 ? 20 : 21;  // can match no case
    (row == 1 ? s.SELECT_TEXT1 : s.SELECT_TEXT2) = value;
    return 0;
}
}  // namespace

int MA_SELECTCASE()
{
    if (!openDataOption()) return KEEP_WINDOW_OPEN;
    AnalysisSettings& s = settings();
    showAll();

    Window w("Select Cases");
    beginChooserDialog(w, "Click on a variable name and then Choose it as a Case Selection Variable.");
    w.centred("The second (optional) selection allows simultaneous selection on another\n"
              "variable, or on the same variable using the same or a different function.",
              Colour::Blue, 1.0, true);
    w.newline();
    addVariableList(w);
    w.column();
    addLabel(w, "Selection Variable(s)");
    for (int row = 1; row <= 2; ++row) {
        w.newline();
        useListFont(w);
        w.button("Choose->", row == 1 ? SELCB1 : SELCB2);
        addNameField(w, nameShown[row]);
        w.listBox(FUNCTIONS, functionOf(row), 3, 6);
        w.textField(typed[row], 12);
        // Taken straight after the text field is added, while that is still the last control.
        typedField[row] = w.lastControl();
        if (row == 1) {
            w.newline();
            w.listBox(JOINS, s.SELECT_JOIN, 3, 2);
            useButtonFont(w);
            w.text(" (for optional box below)");
        }
    }
    w.endColumn();
    w.newline();
    useButtonFont(w);
    w.styledText("Note that values entered for character variables are case-sensitive.",
                 FontSpec{"Arial", NORMAL_FONT_POINTS, true, false}, Colour::Red);
    w.centredRow();
    w.newline();
    w.button("OK", SELOK, Colour::Green, Default);
    w.button("Clear", CLEARSEL, Colour::Yellow);
    w.button("Cancel", CANCELSEL, Colour::Red);
    w.centredRow();
    if (w.showModal() == 0) {
        // The close box keeps what was typed; only OK turns it into comparison values.
        inputOf(1) = typed[1];
        inputOf(2) = typed[2];
    }
    return KEEP_WINDOW_OPEN;
}

int selectCasesAsTyped(const SelectionRow& upper, const SelectionRow* lower, int join)
{
    if (!openDataOption()) return GLOBAL_VAR.ERROR_NUMBER;
    showAll();
    // No window is open on this path, so a refusal must not use handles kept from an earlier
    // dialog.
    typedField[1] = typedField[2] = 0;
    const SelectionRow* rows[3] = {nullptr, &upper, lower};
    for (int row = 1; row <= 2; ++row) {
        if (!rows[row]) continue;
        // chooseFor works on the list selection, so the variable is put there first. It also
        // resets function and text, which is why both are filled in afterwards; a function not in
        // the list stays " =".
        TORVIK_VAR.LIST_SELECTION = rows[row]->variable;
        chooseFor(row);
        for (std::size_t f = 0; f < FUNCTIONS.size(); ++f)
            if (FUNCTIONS[f] == rows[row]->function) functionOf(row) = static_cast<int>(f) + 1;
        typed[row] = rows[row]->typed;
    }
    if (lower) settings().SELECT_JOIN = join;
    SELOK();
    return GLOBAL_VAR.ERROR_NUMBER;
}

int SELCB1() { return chooseFor(1); }
int SELCB2() { return chooseFor(2); }

int SELOK()
{
    AnalysisSettings& s = settings();
    GLOBAL_VAR.ERROR_NUMBER = 0;
    // Stored before showAll below, which refills the fields from the settings.
    inputOf(1) = typed[1];
    inputOf(2) = typed[2];
    const bool upper = s.SELECT_VAR1 > 0, lower = s.SELECT_VAR2 > 0;
    if (GLOBAL_VAR.DATA.N_CASES < 1 && (upper || lower)) {
        blankRow(1);
        blankRow(2);
        GLOBAL_VAR.ERROR_NUMBER = 13;
        SHOERR(13);
        return 0;
    }
    // With no variable chosen there is nothing to convert or match, so the dialog closes without
    // message 6.
    if (!upper && !lower) {
        blankRow(1);
        blankRow(2);
        showAll();
        return 0;
    }
    for (int row = 1; row <= 2; ++row)
        if (variableOf(row) == 0) blankRow(row);
    showAll();
    // The upper row is converted first, so with faults in both rows its error is the one shown.
    for (int row = 1; row <= 2; ++row) {
        if (variableOf(row) == 0) continue;
        if (const int error = takeValue(row)) return refuse(error, row);
    }
    // Needs the comparison values of both rows, so it follows the conversion. With two rows no
    // single one is at fault, and the upper field is highlighted.
    if (FIRSTSELECTED() == 0) {
        if (upper && lower) return refuse(s.SELECT_JOIN == 2 ? 22 : 24, 1);
        return upper ? refuse(20, 1) : refuse(21, 2);
    }
    SHOMSG(6, 0, 1);
    return 0;
}

int CLEARSEL()
{
    // The reset changes only the settings; showAll brings the cleared state into the open window.
    RESETSELECTION();
    showAll();
    return KEEP_WINDOW_OPEN;
}

int CANCELSEL()
{
    RESETSELECTION();
    return 0;
}
