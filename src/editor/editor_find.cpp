#include "editor/editor_find.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/dataset_store.h"
#include "data/number_format.h"
#include "data/value_text.h"
#include "editor/editor_commands.h"
#include "editor/editor_entry.h"
#include "editor/editor_grid.h"
#include "editor/journal.h"
#include "messages/messages.h"
#include "platform/window.h"
#include "state/global_state.h"

namespace {

EditorVar& ed() { return EDITOR_VAR; }
Dataset& data() { return GLOBAL_VAR.DATA; }

constexpr std::size_t FIELD_LENGTH = 25;
constexpr std::size_t HISTORY_LENGTH = 10;
constexpr int SHOWN_LENGTH = 12;   // names and character values
constexpr double RELATIVE_TOLERANCE = 1.0e-15;

// A place a search examines: the name of variable v (onNames 1) or cell (c, v).
struct Position {
    int c = 0, v = 0, onNames = 0;
};

// Equal as Replace all and Replace see positions: a name by its variable, a
// cell by its variable and case.
bool samePosition(const Position& a, const Position& b)
{
    return a.v == b.v && a.onNames == b.onNames && (a.onNames != 0 || a.c == b.c);
}

Position focusPosition()
{
    const EditorVar& e = ed();
    const int onNames = e.EDIT_ON_NAMES != 0 ? 1 : 0;
    return {onNames != 0 ? 0 : e.FOCUS_CASE, e.FOCUS_VAR, onNames};
}

// Where FOUND was last set to 1. Replace takes FOUND on trust only while the
// focus is still there: after a click elsewhere it checks the new focus cell
// rather than overwrite a value that was never matched.
Position foundAt()
{
    const EditorVar& e = ed();
    return {e.FOUND_CASE, e.FOUND_VAR, e.FOUND_ON_NAMES};
}

void setFoundAt(const Position& p)
{
    EditorVar& e = ed();
    e.FOUND_CASE = p.c;
    e.FOUND_VAR = p.v;
    e.FOUND_ON_NAMES = p.onNames;
}

void bringFindToTop() { bringToTop(ed().FIND_WINDOW_HANDLE); }

// The settled focus requested again, so SETFOCUSBOX redraws it where it is.
void resettleFocus()
{
    EditorVar& e = ed();
    e.FOCUS_ROW = e.EDIT_ROW;
    e.FOCUS_COL = e.EDIT_COL;
    e.FOCUS_ON_NAMES = e.EDIT_ON_NAMES;
    SETFOCUSBOX();
}

// The focus settled on p as SETFOCUSBOX settles it, without moving the view
// or painting. Replace all settles the focus this way and shows it once at
// its end: scrolling to every match repainted the whole grid for each
// replacement, half a minute for a column of 10000.
void settleQuietly(const Position& p)
{
    EditorVar& e = ed();
    e.FOCUS_ON_NAMES = e.EDIT_ON_NAMES = p.onNames;
    e.FOCUS_COL = e.EDIT_COL = p.v - e.HSCROLL_POS;
    if (p.onNames == 0) e.FOCUS_ROW = e.EDIT_ROW = p.c - e.VSCROLL_POS;
    e.FOCUS_VAR = e.HSCROLL_POS + e.EDIT_COL;
    e.FOCUS_CASE = e.VSCROLL_POS + e.EDIT_ROW;
    e.SEL_END_VAR = e.FOCUS_VAR;
    e.SEL_END_CASE = e.FOCUS_CASE;
}

// A field's FIELD_LENGTH characters (a character beyond ASCII is one,
// whatever its bytes), blank-padded to that many.
std::string fieldText(std::string_view s) { return padToCharacters(s, FIELD_LENGTH); }

// A field's text as the window keeps it: left-adjusted and ended after its
// last non-blank character. It goes first in the history unless it is
// first already; an older copy of it moves up, else the oldest entry goes.
void keepHistory(std::string& text, std::vector<std::string>& list)
{
    text = trimBoth(fieldText(text));
    refresh(text);
    const std::string first = list.empty() ? std::string() : list.front();
    if (text == first) return;
    const auto older = std::find(list.begin() + (list.empty() ? 0 : 1), list.end(), text);
    if (older != list.end())
        list.erase(older);
    else if (list.size() >= HISTORY_LENGTH)
        list.pop_back();
    list.insert(list.begin(), text);
    refresh(list);
}

// The search or replacement text of a field: quotation marks around it
// removed, left-adjusted, FIELD_LENGTH characters.
std::string itemText(const std::string& field)
{
    std::string t = fieldText(field.substr(0, field.find('\0')));
    STRIPQUOTES(t);
    return fieldText(leftAdjust(t));
}

int textLength(const std::string& t) { return int(characterCount(trimRight(t))); }

bool sameValueText(std::string a, std::string b, int matchCase)
{
    // 12 characters, whatever their bytes.
    a = Name12(a).str();
    b = Name12(leftAdjust(b)).str();
    if (matchCase != 1) {
        ALLCAPS(a);
        ALLCAPS(b);
    }
    return a == b;
}

bool sameNumber(const std::string& t, double cell)
{
    const std::string s = trimRight(t);
    double x = MISSING_VALUE;
    if (s.empty()) return false;
    if (s != std::string(1, MISSING_CHAR) && !isNumericText(s, &x)) return false;
    // A text beyond the range of a double reads as infinity, which the
    // relative test would find equal to everything.
    if (!std::isfinite(x)) return false;
    return std::fabs(x - cell) <= std::fabs(x) * RELATIVE_TOLERANCE;
}

// CHECKFORMATCH without the move of the focus.
bool matches(const std::string& t, int matchCase, const Position& p, int length)
{
    const Dataset& d = data();
    if (p.v < 1 || p.v > d.N_VARS) return false;
    if (p.onNames != 0) return length <= SHOWN_LENGTH && sameValueText(t, d.VAR_NAME[p.v].str(), matchCase);
    if (p.c < 1 || p.c > d.N_CASES) return false;
    if (d.VAR_TYPE[p.v] != 'C') return sameNumber(t, REALVM(p.c, p.v));
    if (length > SHOWN_LENGTH) return false;
    // An unset cell holds code 0 and reads as the blank it is shown as.
    std::string cell = CHARVM(p.c, p.v).str();
    std::replace(cell.begin(), cell.end(), '\0', ' ');
    return sameValueText(t, cell, matchCase);
}

// The positions of one scope in forward order, first..last; the focus is
// index `focus` (it may lie beyond last when the focus is beyond the data).
struct Scope {
    int first = 0, last = -1, focus = 0;
    std::function<Position(int)> at;
};

Scope searchScope(int step)
{
    const EditorVar& e = ed();
    const Dataset& d = data();
    const bool onNames = e.EDIT_ON_NAMES != 0;
    const int fv = e.FOCUS_VAR, fc = onNames ? 0 : e.FOCUS_CASE;
    Scope s;
    if (e.SCOPE_ROW == 1) {
        s.first = 1;
        s.last = d.N_VARS;
        // On the name row too the search starts past the focus: a focus name
        // that matches is met again only by the wrapped pass.
        s.focus = fv;
        s.at = [onNames, fc](int i) { return Position{fc, i, onNames ? 1 : 0}; };
    } else if (e.SCOPE_ALL == 1) {
        // Column by column, each from its name (place 0) through case N_CASES.
        const int n = d.N_CASES + 1;
        s.first = 0;
        s.last = d.N_VARS * n - 1;
        // A focus below the data stands after its column's last case going
        // forward, before the next column's name going backward.
        const int place = step > 0 ? std::min(fc, d.N_CASES) : std::min(fc, n);
        s.focus = (fv - 1) * n + place;
        s.at = [n](int i) { return Position{i % n, i / n + 1, i % n == 0 ? 1 : 0}; };
    } else {
        s.first = 0;  // the name
        s.last = d.N_CASES;
        s.focus = fc;
        s.at = [fv](int i) { return Position{i, fv, i == 0 ? 1 : 0}; };
    }
    return s;
}

// Pass 0 from just past the focus to the end of the scope in the direction
// of `step`; with wrap, pass 1 from the other end up to and including the
// focus. Stops at the first match, which takes the focus.
bool searchFrom(const Scope& s, int step, bool wrap, const std::string& t, int length)
{
    const int matchCase = ed().MATCH_CASE;
    auto found = [&](int i) {
        const Position p = s.at(i);
        return CHECKFORMATCH(t, matchCase, p.c, p.v, p.onNames, length) == 1;
    };
    if (step > 0) {
        const int f = std::min(s.focus, s.last);
        for (int i = f + 1; i <= s.last; ++i)
            if (found(i)) return true;
        if (wrap)
            for (int i = s.first; i <= f; ++i)
                if (found(i)) return true;
    } else {
        const int f = std::min(s.focus, s.last + 1);
        for (int i = f - 1; i >= s.first; --i)
            if (found(i)) return true;
        if (wrap)
            for (int i = s.last; i >= f; --i)
                if (found(i)) return true;
    }
    return false;
}

// The place of the scope and direction among the nine messages of a family:
// column, row, all data; forward, backward without wrap, wrapped.
int messageOffset()
{
    const EditorVar& e = ed();
    const int scope = e.SCOPE_ROW == 1 ? 1 : (e.SCOPE_ALL == 1 ? 2 : 0);
    const int way = e.WRAP_SEARCH == 1 ? 2 : (e.DIRECTION_BACKWARD == 1 ? 1 : 0);
    return 3 * scope + way;
}

// The characters a character cell keeps of r: its printable ones without
// blanks and those beyond ASCII, at most 12, as PUTVIRTUAL stores them.
std::string storedCharacters(const std::string& r)
{
    std::string kept;
    for (char ch : r) {
        const auto u = static_cast<unsigned char>(ch);
        if ((u > ' ' && u <= '~') || u >= 0x80) kept += ch;
    }
    return kept.substr(0, characterPrefix(kept, Name12::LENGTH));
}

// The fault of storing replacement r at p, 0 when it may be stored; a name
// is prepared by CHECKNAME on the way.
int replacementFault(std::string& r, const Position& p)
{
    GlobalVar& g = GLOBAL_VAR;
    g.ERROR_NUMBER = 0;
    if (p.onNames != 0) {
        CHECKNAME(r, EDITOR_VAR.FOCUS_VAR);
        g.WARNING_NUMBER = 0;  // a name longer than 12 characters is cut without a word
        return g.ERROR_NUMBER;
    }
    if (data().VAR_TYPE[p.v] == 'C') return savableCharacterValue(storedCharacters(r)) ? 0 : 160;
    const std::string s = trimRight(r);
    if (s.empty() || s == std::string(1, MISSING_CHAR) || isNumericText(s)) return 0;
    return 118;
}

void store(JournalOperation& op, const std::string& r, const Position& p)
{
    Dataset& d = data();
    op.record(p.c, p.v, [&] {
        if (p.onNames != 0) {
            Name12 name(leftAdjust(r));
            d.VAR_NAME[p.v] = name;
        } else {
            PUTVIRTUAL(r, p.c, p.v);
        }
    });
    if (p.onNames != 0)
        paintNameCell(p.v - ed().HSCROLL_POS);
    else
        paintDataCell(p.c, p.v, 0);
}

int undoInWindow()
{
    ED_UNDO();
    bringFindToTop();
    return KEEP_WINDOW_OPEN;
}

int redoInWindow()
{
    ED_REDO();
    bringFindToTop();
    return KEEP_WINDOW_OPEN;
}

}  // namespace

int CHECKFORMATCH(const std::string& text, int matchCase, int c, int v, int onNames, int length)
{
    const Position p{c, v, onNames != 0 ? 1 : 0};
    if (!matches(fieldText(leftAdjust(text)), matchCase, p, length)) return 0;
    EditorVar& e = ed();
    if (e.REPLACE_ALL_MODE == 1) {
        settleQuietly(p);
        return 1;
    }
    e.FOCUS_ON_NAMES = p.onNames;
    e.FOCUS_ROW = p.onNames != 0 ? e.EDIT_ROW : c - e.VSCROLL_POS;
    e.FOCUS_COL = v - e.HSCROLL_POS;
    SETFOCUSBOX();
    return 1;
}

int FIND_CB()
{
    EditorVar& e = ed();
    GlobalVar& g = GLOBAL_VAR;
    g.ERROR_NUMBER = 0;
    const bool allMode = e.REPLACE_ALL_MODE == 1;
    // Replace all settled a pending entry before it began, and nothing can
    // be typed while it runs.
    if (!allMode) {
        ENTERQUERY();
        if (g.ERROR_NUMBER != 0) return KEEP_WINDOW_OPEN;
        keepHistory(e.FIND_TEXT, e.FIND_LIST);
    }
    const std::string t = itemText(e.FIND_TEXT);
    const int step = e.DIRECTION_BACKWARD == 1 ? -1 : 1;
    e.FOUND = searchFrom(searchScope(step), step, e.WRAP_SEARCH == 1, t, textLength(t)) ? 1 : 0;
    if (e.FOUND == 1) setFoundAt(focusPosition());
    if (allMode) return KEEP_WINDOW_OPEN;
    if (e.FOUND == 0) {
        SHOMSG(111 + messageOffset(), 0, 1);
        resettleFocus();
    }
    bringFindToTop();
    return KEEP_WINDOW_OPEN;
}

namespace {

// Replace at the focus, recorded in `op`: its own operation for Replace, the
// one of the whole run for Replace all.
int replaceAtFocus(JournalOperation& op)
{
    EditorVar& e = ed();
    GlobalVar& g = GLOBAL_VAR;
    const Dataset& d = data();
    g.ERROR_NUMBER = 0;
    const bool allMode = e.REPLACE_ALL_MODE == 1;
    if (!allMode) {
        ENTERQUERY();
        if (g.ERROR_NUMBER != 0) return KEEP_WINDOW_OPEN;
        keepHistory(e.REPLACE_TEXT, e.REPLACE_LIST);
    }
    std::string r = itemText(e.REPLACE_TEXT);
    const Position p = focusPosition();
    if (p.v < 1 || p.v > d.N_VARS || (p.onNames == 0 && (p.c < 1 || p.c > d.N_CASES))) {
        if (!allMode) bringFindToTop();
        return KEEP_WINDOW_OPEN;
    }
    if (e.FOUND == 0 || !samePosition(foundAt(), p)) {
        const std::string t = itemText(e.FIND_TEXT);
        e.FOUND = CHECKFORMATCH(t, e.MATCH_CASE, p.c, p.v, p.onNames, textLength(t));
        if (e.FOUND == 0) {
            if (!allMode) bringFindToTop();
            return KEEP_WINDOW_OPEN;
        }
        setFoundAt(p);
    }
    const int fault = replacementFault(r, p);
    if (fault != 0) {
        g.ERROR_NUMBER = fault;
        if (!allMode) {
            SHOERR(fault);
            resettleFocus();
            bringFindToTop();
        }
        return KEEP_WINDOW_OPEN;
    }
    store(op, r, p);
    if (!allMode) op.commit();
    e.DATA_CHANGED = 1;
    UPDATEINFOBAR();
    showGrid();
    if (!allMode) bringFindToTop();
    return KEEP_WINDOW_OPEN;
}

}  // namespace

int RPL_CB()
{
    JournalOperation op;
    return replaceAtFocus(op);
}

int RPLALL_CB()
{
    EditorVar& e = ed();
    GlobalVar& g = GLOBAL_VAR;
    const Dataset& d = data();
    g.ERROR_NUMBER = 0;
    ENTERQUERY();
    if (g.ERROR_NUMBER != 0) return KEEP_WINDOW_OPEN;
    const int answer = SHOMSG(107, 0, 2);
    bringFindToTop();
    if (answer != 1) return KEEP_WINDOW_OPEN;

    // A selection goes now, as the first move of the focus would take it.
    resettleFocus();
    e.REPLACE_ALL_MODE = 1;
    e.REPLACE_COUNT = 0;
    SHOMSG(PROGRESS_NOTICE, 0, 0);
    // All the replacements of one Replace all are undone together.
    JournalOperation op;
    keepHistory(e.FIND_TEXT, e.FIND_LIST);
    keepHistory(e.REPLACE_TEXT, e.REPLACE_LIST);
    const std::string t = itemText(e.FIND_TEXT);
    // The search is back at its start when it meets again the first place
    // whose new value still matches. The first match alone would not do: when
    // its new value no longer matches (a character "9" made "9.0") while
    // others still do (the number 9 made 9.0), a wrapped search would go
    // round those others until the limit.
    Position start;
    bool started = false;
    const long long limit = static_cast<long long>(d.MAX_CASES + 1) * d.MAX_VARS;
    for (long long i = 0; i < limit; ++i) {
        FIND_CB();
        if (e.FOUND == 0) break;
        const Position p = focusPosition();
        if (started && samePosition(start, p)) break;
        replaceAtFocus(op);
        if (g.ERROR_NUMBER != 0) break;
        ++e.REPLACE_COUNT;
        if (!started && matches(t, e.MATCH_CASE, p, textLength(t))) {
            start = p;
            started = true;
        }
    }
    CLOSEWAIT();
    e.REPLACE_ALL_MODE = 0;
    g.ERROR_NUMBER = 0;  // a refusal only ended the run
    resettleFocus();
    SHOMSG(126 + messageOffset(), e.REPLACE_COUNT, 1);
    op.commit();
    bringFindToTop();
    return KEEP_WINDOW_OPEN;
}

int ED_FINDREPLACE()
{
    EditorVar& e = ed();
    GlobalVar& g = GLOBAL_VAR;
    if (g.DATA.N_VARS == 0) return KEEP_WINDOW_OPEN;
    g.ERROR_NUMBER = 0;
    ENTERQUERY();
    if (g.ERROR_NUMBER != 0) return KEEP_WINDOW_OPEN;
    e.FOUND = 0;
    e.REPLACE_COUNT = 0;
    // One window: the command brings an open one back rather than build another on the same flag.
    if (e.FIND_WINDOW_OPEN < 0 && windowExists(e.FIND_WINDOW_HANDLE)) {
        bringFindToTop();
        return KEEP_WINDOW_OPEN;
    }

    const FontSpec fieldFont{"Courier New", NORMAL_FONT_POINTS * g.FONT_SCALE, false, false};
    const GlobalCon& c = GLOBAL_CON;
    Window w(" Find / Replace");
    // A close box and Escape close it, as they close other tool windows.
    w.toolWindow().alwaysOnTop().position(g.WORK_WIDTH - 402, g.WORK_TOP + 2);
    w.background(c.LIGHT_GREY).textColour(c.BLACK).font("Arial", 0.95 * g.FONT_SCALE);
    w.accelerator("Ctrl+Z", undoInWindow).accelerator("Ctrl+Y", redoInWindow).accelerator("Esc", [] { return 0; });
    w.text("Find item:    ").comboField(e.FIND_TEXT, e.FIND_LIST, 22, 10, fieldFont, int(FIELD_LENGTH));
    w.check("Match Case", e.MATCH_CASE).newline();
    w.text("Replace with (optional):  ")
        .comboField(e.REPLACE_TEXT, e.REPLACE_LIST, 22, 10, fieldFont, int(FIELD_LENGTH))
        .newline();
    w.column().box("Search");
    w.radio("Current column", e.SCOPE_COLUMN).radioLine();
    w.radio("Current row", e.SCOPE_ROW).radioLine();
    w.radio("All data", e.SCOPE_ALL);
    w.endBox().endColumn();
    w.column().box("Direction");
    w.radio("Forward", e.DIRECTION_FORWARD).radioLine();
    w.radio("Backward", e.DIRECTION_BACKWARD).newline();
    w.check("Wrap Search", e.WRAP_SEARCH);
    w.endBox().endColumn();
    w.column();
    w.button("Find Next", FIND_CB, c.GREEN).newline();
    w.button("Replace", RPL_CB, c.YELLOW).newline();
    w.button("Replace all", RPLALL_CB, c.YELLOW).newline();
    w.button("Close", [] { return 0; }, c.RED);
    w.endColumn();
    w.openFlag(e.FIND_WINDOW_OPEN);
    e.FIND_WINDOW_HANDLE = w.show();
    bringFindToTop();
    return KEEP_WINDOW_OPEN;
}

void closeFindReplace()
{
    EditorVar& e = ed();
    if (e.FIND_WINDOW_OPEN == 0) return;
    e.FIND_WINDOW_OPEN = 0;
    refresh(e.FIND_WINDOW_OPEN);
}

void raiseFindReplace()
{
    const EditorVar& e = ed();
    // Over the editor again, but the keys stay with the grid the command came from.
    if (e.FIND_WINDOW_OPEN < 0) raiseWindow(e.FIND_WINDOW_HANDLE);
}
