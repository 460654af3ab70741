#include "editor/editor_format.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/dataset_store.h"
#include "data/number_format.h"
#include "data/value_text.h"
#include "editor/editor_commands.h"
#include "editor/editor_grid.h"
#include "editor/journal.h"
#include "messages/messages.h"
#include "platform/window.h"
#include "state/global_state.h"

namespace {

constexpr int LIST_ENTRIES = 10;  // "0" to "9"
constexpr int ASK_TO_NUMERIC = 110;

EditorVar& ed() { return EDITOR_VAR; }
Dataset& data() { return GLOBAL_VAR.DATA; }

// Tests against the table capacity, not N_VARS, so a focus to the right of the data still has a
// type and decimals that may be indexed.
bool isVariable(int v) { return v >= 1 && v <= MAX_VARS_LIMIT; }

void dialogStyle(Window& w)
{
    w.background(GLOBAL_CON.LIGHT_GREY).textColour(GLOBAL_CON.BLACK).font("Arial", 0.95);
}

void okAndCancel(Window& w, Callback ok)
{
    w.button("OK", std::move(ok), GLOBAL_CON.GREEN, Default).indent(3).button("Cancel", {}, GLOBAL_CON.RED);
    w.centredRow();
}

// One variable's decimals, journalled as its own change (see the header).
void setDecimals(JournalOperation& op, int v, int decimals)
{
    Dataset& d = data();
    if (d.VAR_DECIMALS[v] == decimals) return;
    op.record(DECIMALS_CASE, v, [&] { d.VAR_DECIMALS[v] = decimals; });
}

// The focus may be any corner of the block, hence min and max: FOCUS_VAR 5 with SEL_END_VAR 2
// covers variables 2 to 5.
bool inBlock(int c, int v)
{
    const EditorVar& e = ed();
    if (e.SELECTION_ON == 0) return false;
    return v >= std::min(e.FOCUS_VAR, e.SEL_END_VAR) && v <= std::max(e.FOCUS_VAR, e.SEL_END_VAR)
        && c >= std::min(e.FOCUS_CASE, e.SEL_END_CASE) && c <= std::max(e.FOCUS_CASE, e.SEL_END_CASE);
}

// The drawn cells of variable v inside the data, in the block highlighted
// (the focus cell never).
void repaintColumn(int v)
{
    const EditorVar& e = ed();
    const Dataset& d = data();
    // With HSCROLL_POS 10 and 8 drawn columns, variables 11 to 18 pass; others have no screen
    // column.
    if (v > d.N_VARS || v - e.HSCROLL_POS < 1 || v - e.HSCROLL_POS > e.DRAWN_COLUMNS) return;
    for (int r = 1; r <= e.DRAWN_ROWS; ++r) {
        const int c = e.VSCROLL_POS + r;
        if (c > d.N_CASES) break;
        const bool focus = c == e.FOCUS_CASE && v == e.FOCUS_VAR;
        paintDataCell(c, v, inBlock(c, v) && !focus ? 1 : 0);
    }
}

// A number in a character value's 12 characters: the text saving writes,
// or, where that is longer, as many of its digits as fit, rounded.
std::string characterForm(double x)
{
    char buffer[FLOAT_TEXT_ROOM];
    const std::string saved = trimBoth(std::string_view(buffer, floatText(x, buffer)));
    const int room = int(CHAR_VALUE_LENGTH);
    if (int(saved.size()) <= room) return saved;
    // The most decimals that fit, without the zeros that end them (one kept
    // after the point, as saving writes "100.0").
    auto fixedIn = [](double value, int width) -> std::string {
        for (int d = width - 2; d >= 1; --d) {
            const std::string f = formatFixed(value, width, d);
            if (fieldOverflowed(f)) continue;
            std::string t = trimBoth(f);
            t.erase(t.find_last_not_of('0') + 1);
            if (t.back() == '.') t += '0';
            return t;
        }
        const std::string whole = formatInteger(std::llround(value), width);
        return fieldOverflowed(whole) ? std::string() : trimBoth(whole);
    };
    const std::size_t e = saved.find('E');
    if (e != std::string::npos) {
        // The mantissa rounded into the room its exponent leaves.
        double mantissa = 0.0;
        isNumericText(saved.substr(0, e), &mantissa);
        return fixedIn(mantissa, room - int(saved.size() - e)) + saved.substr(e);
    }
    const std::string fixed = fixedIn(x, room);
    if (!fixed.empty()) return fixed;
    for (int d = room - 6; d >= 0; --d) {
        const std::string f = formatScientific(x, room, d);
        if (!fieldOverflowed(f)) return trimBoth(f);
    }
    return saved.substr(0, CHAR_VALUE_LENGTH);
}

// A numeric cell as a character value: the number as saving writes it (not
// the decimals the grid shows), a missing value (or one no form can show)
// as a blank.
std::string asCharacter(int k, int v)
{
    const double x = REALVM(k, v);
    if (!(std::fabs(x) < MISSING_LIMIT)) return std::string(CELL_BYTES, ' ');
    return characterForm(x);
}

// Every cell of variable v turned from type `from` to type `to`, each one
// change record; the cells beyond N_VARS are outside the data and hold nothing.
void convertCells(JournalOperation& op, int v, char from, char to)
{
    Dataset& d = data();
    const int cases = v <= d.N_VARS ? d.N_CASES : 0;
    for (int k = 1; k <= cases; ++k) {
        d.VAR_TYPE[v] = from;
        op.record(k, v, [&] {
            const std::string t = from == 'N' ? asCharacter(k, v) : GETVIRTUAL(k, v);
            d.VAR_TYPE[v] = to;
            PUTVIRTUAL(t, k, v);
        });
        paintDataCell(k, v, 0);
    }
    d.VAR_TYPE[v] = to;
}

void changeType(int v, char from, char to)
{
    JournalOperation op;
    op.begin();
    convertCells(op, v, from, to);
    UPDATEINFOBAR();
    ed().DATA_CHANGED = 1;
    showGrid();
    focusGrid();
    op.commit();
}

}  // namespace

int DECIMALS()
{
    EditorVar& e = ed();
    e.DECIMALS_TO_ALL = 0;
    const int current = isVariable(e.FOCUS_VAR) ? data().VAR_DECIMALS[e.FOCUS_VAR] : 3;
    e.DECIMALS_CHOICE = std::clamp(current, 0, LIST_ENTRIES - 1) + 1;
    std::vector<std::string> entries;
    for (int k = 0; k < LIST_ENTRIES; ++k) entries.push_back(std::to_string(k));

    Window w("Decimal Places");
    dialogStyle(w);
    w.text("Choose the number of decimal places to display for").newline();
    w.text("all numeric variables in the current selection.").newline(2);
    // The list has the keys: Up, Down and Enter choose without the mouse.
    w.listBox(entries, e.DECIMALS_CHOICE, 4, 6).initialFocus().centredRow().newline(2);
    w.check("Apply to all Numeric Variables in the data", e.DECIMALS_TO_ALL).centredRow().newline(2);
    okAndCancel(w, DECIMALCB);
    w.showModal();
    focusGrid();
    return KEEP_WINDOW_OPEN;
}

int DECIMALCB()
{
    EditorVar& e = ed();
    const Dataset& d = data();
    const int decimals = std::clamp(e.DECIMALS_CHOICE, 1, LIST_ENTRIES) - 1;
    JournalOperation op;
    op.begin();
    if (e.DECIMALS_TO_ALL == 1) {
        for (int v = 1; v <= MAX_VARS_LIMIT; ++v) setDecimals(op, v, decimals);
        for (int c = 1; c <= e.DRAWN_COLUMNS; ++c) {
            const int v = e.HSCROLL_POS + c;
            if (v <= d.N_VARS && d.VAR_TYPE[v] == 'N') repaintColumn(v);
        }
    } else {
        const int first = e.SELECTION_ON != 0 ? std::min(e.FOCUS_VAR, e.SEL_END_VAR) : e.FOCUS_VAR;
        const int last = e.SELECTION_ON != 0 ? std::max(e.FOCUS_VAR, e.SEL_END_VAR) : e.FOCUS_VAR;
        for (int v = std::max(first, 1); v <= std::min(last, MAX_VARS_LIMIT); ++v) {
            if (d.VAR_TYPE[v] != 'N') continue;
            setDecimals(op, v, decimals);
            repaintColumn(v);
        }
    }
    showGrid();
    focusGrid();
    op.commit();
    return 0;
}

int ED_TYPE()
{
    EditorVar& e = ed();
    const Dataset& d = data();
    e.FOCUS_ROW = e.EDIT_ROW;
    e.FOCUS_COL = e.EDIT_COL;
    e.FOCUS_ON_NAMES = e.EDIT_ON_NAMES;
    SETFOCUSBOX();
    const int v = e.FOCUS_VAR;
    const bool character = isVariable(v) && d.VAR_TYPE[v] == 'C';
    e.NUMERIC_CHOSEN = character ? 0 : 1;
    e.CHARACTER_CHOSEN = character ? 1 : 0;
    const std::string name = v >= 1 && v <= d.N_VARS ? d.VAR_NAME[v].str() : std::string(CELL_BYTES, ' ');

    Window w("Type of Variable");
    dialogStyle(w);
    w.text("Variable Name:  " + name).newline(2);
    w.text("Variable Type: ").radio("Numeric", e.NUMERIC_CHOSEN).radio("Character", e.CHARACTER_CHOSEN);
    w.newline(2);
    okAndCancel(w, TYPE_CB);
    w.showModal();
    focusGrid();
    return KEEP_WINDOW_OPEN;
}

int TYPE_CB()
{
    const EditorVar& e = ed();
    const int v = e.FOCUS_VAR;
    if (isVariable(v)) {
        const char type = data().VAR_TYPE[v];
        if (type == 'N' && e.NUMERIC_CHOSEN == 0) {
            changeType(v, 'N', 'C');
        } else if (type == 'C' && e.NUMERIC_CHOSEN == 1) {
            // Asked before changeType opens the journal operation, so any answer but 1 leaves
            // neither a record nor a change.
            if (SHOMSG(ASK_TO_NUMERIC, 0, 2) == 1) changeType(v, 'C', 'N');
        }
    }
    focusGrid();
    return 0;
}
