// Inserting and removing rows and columns (ED_INSERTCOL, ED_INSERTROW,
// ED_REMOVECOL, ED_REMOVEROW in editor_commands.h). Each command is one
// journal operation that records every name, decimal places and cell it
// moves or clears, so that one Undo gives back the former table exactly and
// Redo the changed one.
//
// Removing k columns or rows moves each remaining one k places at once, not
// one place k times: the table comes out the same, and the journal holds one
// record per moved cell instead of k. Cells are visited row by row, the order
// of the block in memory; the grid is repainted once at the end.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/dataset_store.h"
#include "editor/editor_commands.h"
#include "editor/editor_entry.h"
#include "editor/editor_grid.h"
#include "editor/editor_select.h"
#include "editor/journal.h"
#include "files/input_load.h"
#include "messages/messages.h"
#include "platform/window.h"
#include "state/global_state.h"

namespace {

EditorVar& ed() { return EDITOR_VAR; }
Dataset& data() { return GLOBAL_VAR.DATA; }

constexpr int DEFAULT_DECIMALS = 3;

// The number of a generic name ("Var" and five digits, nothing after them),
// or 0 for any other name.
int genericNumber(const Name12& name)
{
    const std::string_view s = name.view();
    if (s.substr(0, 3) != "Var") return 0;
    int number = 0;
    for (std::size_t i = 3; i < 8; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return 0;
        number = number * 10 + (s[i] - '0');
    }
    if (s.substr(8).find_first_not_of(' ') != std::string_view::npos) return 0;
    return number;
}

// A generic name follows its column: it is renumbered when it named the
// column's old position.
Name12 movedName(const Name12& name, int from, int to)
{
    if (genericNumber(name) == from) return Name12(genericName(to));
    return name;
}

// What column q becomes: column `from` moved there, or a fresh one (from 0)
// with this name, type and decimal places whose cells get `fill`.
struct ColumnStep {
    int q = 0;
    int from = 0;
    Name12 name;
    char type = 'N';
    int decimals = DEFAULT_DECIMALS;
    std::string fill;
};

// Records a change of (c, v) whose variable has type `before` on the prior
// side and `after` on the new one: the journal reads a record's type from
// VAR_TYPE, and Undo and Redo set VAR_TYPE from the records.
template <class Change>
void recordTyped(JournalOperation& op, int c, int v, char before, char after, Change change)
{
    Dataset& d = data();
    d.VAR_TYPE[v] = before;
    op.record(c, v, [&] {
        change();
        d.VAR_TYPE[v] = after;
    });
}

// Carries out the steps in their order (an order in which no column is read
// after it was written): names and decimal places first, then the cells,
// row by row. VAR_TYPE ends as the steps say.
void applyColumnSteps(JournalOperation& op, const std::vector<ColumnStep>& steps)
{
    Dataset& d = data();
    std::array<char, MAX_VARS_LIMIT + 1> oldType{};
    for (int v = 1; v <= MAX_VARS_LIMIT; ++v) oldType[v] = d.VAR_TYPE[v];
    for (const ColumnStep& s : steps) {
        recordTyped(op, 0, s.q, oldType[s.q], s.type, [&] { d.VAR_NAME[s.q] = s.name; });
        recordTyped(op, DECIMALS_CASE, s.q, oldType[s.q], s.type, [&] { d.VAR_DECIMALS[s.q] = s.decimals; });
    }
    // A numeric position that takes a text has its cells' prior sides
    // captured whole, as texts: a numeric side keeps only 8 bytes, and Undo
    // would leave the text's last 4 behind, in the 12 that the text
    // position means. The column's name record, replayed after its cells
    // on Undo, gives the position its numeric type back.
    auto priorType = [&](const ColumnStep& s) { return s.type == 'C' ? 'C' : oldType[s.q]; };
    for (int r = 1; r <= d.N_CASES; ++r)
        for (const ColumnStep& s : steps) {
            if (s.from > 0) {
                recordTyped(op, r, s.q, priorType(s), s.type, [&] {
                    // The source is read as what it held before the command.
                    d.VAR_TYPE[s.from] = oldType[s.from];
                    COPYVIRTUAL(r, s.from, r, s.q);
                });
            } else {
                recordTyped(op, r, s.q, priorType(s), s.type, [&] {
                    d.VAR_TYPE[s.q] = s.type;
                    PUTVIRTUAL(s.fill, r, s.q);
                });
            }
        }
    for (const ColumnStep& s : steps) d.VAR_TYPE[s.q] = s.type;
}

ColumnStep movedColumn(int from, int to)
{
    const Dataset& d = data();
    ColumnStep s;
    s.q = to;
    s.from = from;
    s.name = movedName(d.VAR_NAME[from], from, to);
    s.type = d.VAR_TYPE[from];
    s.decimals = d.VAR_DECIMALS[from];
    return s;
}

ColumnStep freshColumn(int q, const Name12& name, std::string fill)
{
    ColumnStep s;
    s.q = q;
    s.name = name;
    s.fill = std::move(fill);
    return s;
}

// Row `from` copied to row `to` in every variable, each cell journalled.
void moveRow(JournalOperation& op, int from, int to)
{
    for (int v = 1; v <= data().N_VARS; ++v) op.record(to, v, [&] { COPYVIRTUAL(from, v, to, v); });
}

void fillRow(JournalOperation& op, int r, std::string_view text)
{
    for (int v = 1; v <= data().N_VARS; ++v) op.record(r, v, [&] { PUTVIRTUAL(text, r, v); });
}

// The end of every command: the grid repainted once, the focus settled
// where it was asked for, the operation closed.
void finishReshape(JournalOperation& op)
{
    EditorVar& e = ed();
    setScrollRanges();
    refresh(e.HSCROLL_RANGE);
    refresh(e.VSCROLL_RANGE);
    e.DATA_CHANGED = 1;
    repaintAllCells();
    SETFOCUSBOX();
    op.commit();
}

// The settled focus asked for again, the pending entry dropped.
void keepFocusDiscardingEntry()
{
    EditorVar& e = ed();
    clearEditText();
    e.FOCUS_ROW = e.EDIT_ROW;
    e.FOCUS_COL = e.EDIT_COL;
    e.FOCUS_ON_NAMES = e.EDIT_ON_NAMES;
}

// An insertion offers to commit the pending entry first; false when the
// commit was rejected.
bool entrySettled()
{
    ENTERQUERY();
    return GLOBAL_VAR.ERROR_NUMBER == 0;
}

}  // namespace

int ED_REMOVECOL()
{
    EditorVar& e = ed();
    Dataset& d = data();
    if (d.N_VARS == 0 || e.FOCUS_VAR > d.N_VARS) return KEEP_WINDOW_OPEN;
    JournalOperation op(JournalOperation::WithNotice);
    keepFocusDiscardingEntry();
    op.begin();
    const int first = std::min(e.FOCUS_VAR, e.SEL_END_VAR);
    const int count = std::min(std::abs(e.SEL_END_VAR - e.FOCUS_VAR) + 1, d.N_VARS - first + 1);
    const int kept = d.N_VARS - count;
    std::vector<ColumnStep> steps;
    for (int q = first; q <= kept; ++q) steps.push_back(movedColumn(q + count, q));
    for (int q = std::max(first, kept + 1); q <= d.N_VARS; ++q)
        steps.push_back(freshColumn(q, Name12(), std::string(unsetCellText())));
    applyColumnSteps(op, steps);
    d.N_VARS = kept;
    if (d.N_VARS == 0) d.N_CASES = 0;
    finishReshape(op);
    return KEEP_WINDOW_OPEN;
}

int ED_REMOVEROW()
{
    EditorVar& e = ed();
    Dataset& d = data();
    if (e.EDIT_ON_NAMES != 0) {
        GLOBAL_VAR.ERROR_NUMBER = 114;
        SHOERR(114);
        return KEEP_WINDOW_OPEN;
    }
    if (d.N_CASES == 0 || e.FOCUS_CASE > d.N_CASES) return KEEP_WINDOW_OPEN;
    keepFocusDiscardingEntry();
    JournalOperation op(JournalOperation::WithNotice);
    op.begin();
    const int first = std::min(e.FOCUS_CASE, e.SEL_END_CASE);
    const int count = std::min(std::abs(e.SEL_END_CASE - e.FOCUS_CASE) + 1, d.N_CASES - first + 1);
    const int kept = d.N_CASES - count;
    for (int r = first; r <= kept; ++r) moveRow(op, r + count, r);
    for (int r = std::max(first, kept + 1); r <= d.N_CASES; ++r) fillRow(op, r, unsetCellText());
    d.N_CASES = kept;
    finishReshape(op);
    return KEEP_WINDOW_OPEN;
}

int ED_INSERTCOL()
{
    EditorVar& e = ed();
    Dataset& d = data();
    GLOBAL_VAR.ERROR_NUMBER = 0;
    if (d.N_VARS >= d.MAX_VARS) {
        GLOBAL_VAR.ERROR_NUMBER = 112;
        SHOERR(112);
        return KEEP_WINDOW_OPEN;
    }
    if (e.FOCUS_VAR > d.N_VARS || !entrySettled()) return KEEP_WINDOW_OPEN;
    JournalOperation op(JournalOperation::WithNotice);
    op.begin();
    d.N_VARS += 1;
    std::vector<ColumnStep> steps;
    for (int q = d.N_VARS; q > e.FOCUS_VAR; --q) steps.push_back(movedColumn(q - 1, q));
    steps.push_back(freshColumn(e.FOCUS_VAR, Name12(genericName(e.FOCUS_VAR)), std::string(1, MISSING_CHAR)));
    applyColumnSteps(op, steps);
    clearEditText();
    e.FOCUS_ON_NAMES = 1;
    e.FOCUS_COL = e.EDIT_COL;
    e.FOCUS_ROW = e.EDIT_ROW;
    finishReshape(op);
    return KEEP_WINDOW_OPEN;
}

int ED_INSERTROW()
{
    EditorVar& e = ed();
    Dataset& d = data();
    int error = 0;
    if (e.EDIT_ON_NAMES != 0) error = 111;
    if (d.N_CASES >= d.MAX_CASES) error = 113;
    GLOBAL_VAR.ERROR_NUMBER = error;
    if (error != 0) {
        SHOERR(error);
        return KEEP_WINDOW_OPEN;
    }
    if (e.FOCUS_CASE > d.N_CASES || !entrySettled()) return KEEP_WINDOW_OPEN;
    JournalOperation op(JournalOperation::WithNotice);
    op.begin();
    d.N_CASES += 1;
    for (int r = d.N_CASES; r > e.FOCUS_CASE; --r) moveRow(op, r - 1, r);
    fillRow(op, e.FOCUS_CASE, " ");
    clearEditText();
    UPDATEINFOBAR();
    e.FOCUS_ROW = e.EDIT_ROW;
    e.FOCUS_COL = e.EDIT_COL;
    e.FOCUS_ON_NAMES = 0;
    finishReshape(op);
    return KEEP_WINDOW_OPEN;
}
