// Random sequences of what a person does in the editor (entries, selections,
// copies, cuts, pastes, deletions, insertions, removals, Replace all, undos
// and redos),
// each run on the real editor and on a plain model of the table written here
// from the rules of the commands; after every step the two agree. Undoing
// everything gives back the starting cell block, redoing everything the end.
#include "editor/editor_fixture.h"

#include <cmath>
#include <cstdlib>
#include <random>

#include "editor/editor_commands.h"
#include "support/scripted_user.h"

namespace {

constexpr int LIMIT_VARS = 8;   // the model stays within the first page of the grid
constexpr int LIMIT_CASES = 12;
// Larger than LIMIT_VARS because describe() prints the types of all 14 positions, so a type left
// behind past the last variable shows up as a difference.
constexpr int TYPED = 14;       // positions whose type the model follows

// Fills with blanks on the right and cuts at 12 characters: "Nm7" gets nine blanks after it.
std::string pad(const std::string& s) { return (s + std::string(12, ' ')).substr(0, 12); }
// The name a variable has while nobody has typed one: for 3, "Var00003" and four blanks.
std::string genericName(int v)
{
    char b[16];
    std::snprintf(b, sizeof b, "Var%05d", v);
    return pad(b);
}
// A number as a variable of 3 decimals shows it; "." under the point when missing.
std::string shownNumber(bool missing, int n)
{
    // The point falls in position 9 of 12, where "%12.3f" puts it too: 34 is shown as six blanks
    // and "34.000". The value of n plays no part when the number is missing.
    if (missing) return std::string(8, ' ') + "." + std::string(3, ' ');
    char b[32];
    std::snprintf(b, sizeof b, "%12.3f", double(n));
    return b;
}
std::string blankFor(char type) { return type == 'N' ? shownNumber(true, 0) : std::string(12, ' '); }

// Positions count from 1, so index 0 of names, types and cells is filler. Texts may linger in
// cells outside vars x cases; they do no harm, because describe() stops at the table's edge and
// growth overwrites them with blanks.
struct Model {
    int vars = 0, cases = 0;
    std::vector<std::string> names = std::vector<std::string>(TYPED + 1, std::string(12, ' '));
    std::string types = std::string(TYPED + 1, 'N');
    std::vector<std::vector<std::string>> cells;  // [case][var], display texts, from 1
    int focusVar = 1, focusCase = 1, onNames = 0;
    int endVar = 1, endCase = 1;                    // the selection's corner (the focus when none)

    // Makes room on demand, so even a read can enlarge cells, which is why this is not const and
    // describe() takes its model by value. A returned reference may dangle after a later call that
    // resizes.
    std::string& at(int c, int v)
    {
        if (int(cells.size()) <= c) cells.resize(c + 1);
        if (int(cells[c].size()) <= TYPED) cells[c].resize(TYPED + 1, std::string(12, ' '));
        return cells[c][v];
    }
    bool inData(int c, int v) const { return c >= 1 && c <= cases && v >= 1 && v <= vars; }
    // Also collapses the selection onto the focus. The parameter names hides the member of that
    // name inside this function.
    void focus(int c, int v, int names)
    {
        focusCase = c;
        focusVar = v;
        onNames = names;
        endVar = v;
        endCase = c;
    }
    // The corner may lie on either side of the focus, so the block is put in order here: focus 4
    // with corner 2 gives variables 2 to 4.
    int v1() const { return std::min(focusVar, endVar); }
    int v2() const { return std::max(focusVar, endVar); }
    int c1() const { return std::min(focusCase, endCase); }
    int c2() const { return std::max(focusCase, endCase); }

    // Fills the new rows for the variables present now; columns added later are filled by
    // growVars() over all cases, the new ones included. A target inside the table changes nothing.
    void growCases(int to)
    {
        for (int c = cases + 1; c <= to; ++c)
            for (int v = 1; v <= vars; ++v) at(c, v) = blankFor(types[v]);
        cases = std::max(cases, to);
    }
    void growVars(int to)
    {
        // The blanks depend on types[v], so a caller that gives new columns a type must set it
        // before growing.
        for (int v = vars + 1; v <= to; ++v) {
            names[v] = genericName(v);
            for (int c = 1; c <= cases; ++c) at(c, v) = blankFor(types[v]);
        }
        vars = std::max(vars, to);
    }
};

// The program's table in the model's terms.
Model programTable()
{
    const Dataset& d = GLOBAL_VAR.DATA;
    const EditorVar& e = EDITOR_VAR;
    Model m;
    m.vars = d.N_VARS;
    m.cases = d.N_CASES;
    // Types are read for all TYPED positions, whatever N_VARS is, while names and cells stop at
    // the table's edge.
    for (int v = 1; v <= TYPED; ++v) m.types[v] = d.VAR_TYPE[v];
    for (int v = 1; v <= d.N_VARS; ++v) m.names[v] = d.VAR_NAME[v].str();
    for (int c = 1; c <= d.N_CASES; ++c)
        for (int v = 1; v <= d.N_VARS; ++v) m.at(c, v) = GETVIRTUAL(c, v);
    m.focusVar = e.FOCUS_VAR;
    m.focusCase = e.FOCUS_CASE;
    m.onNames = e.EDIT_ON_NAMES;
    m.endVar = e.SEL_END_VAR;
    m.endCase = e.SEL_END_CASE;
    return m;
}

// What a person sees of the table; the focus case means nothing on the name row.
std::string describe(Model m, bool withFocus = true)
{
    // substr(1) drops the unused position 0. What remains covers the positions beyond the last
    // variable as well.
    std::string s = std::to_string(m.vars) + "x" + std::to_string(m.cases) + " types " + m.types.substr(1) + "\n";
    for (int v = 1; v <= m.vars; ++v) s += "[" + m.names[v] + "]";
    s += "\n";
    for (int c = 1; c <= m.cases; ++c) {
        for (int v = 1; v <= m.vars; ++v) s += "[" + m.at(c, v) + "]";
        s += "\n";
    }
    if (!withFocus) return s;
    s += "focus " + std::to_string(m.focusVar) + "," + (m.onNames ? "names" : std::to_string(m.focusCase));
    if (!m.onNames) s += " corner " + std::to_string(m.endVar) + "," + std::to_string(m.endCase);
    return s;
}

// Each action below picks its target from the model, carries it out on the editor, works out the
// expected table separately and, if the journal records it, stores both states through
// journalled(). The test then calls agree() to compare the two sides.
class EditorModel : public EditorTest {
protected:
    std::mt19937 rng;
    Model model;
    // Each journalled operation: the model at its start and at its end, as
    // its header and trailer record them.
    struct Op {
        // Whole copies of the table, so undo() and redo() need no inverse logic: they put back one
        // of the two.
        Model before, after;
        // Replace all moves the focus to the matches it finds, and its
        // records keep the focus they met: there the focus is the program's.
        bool focusFromProgram = false;
    };
    // The newest operation is at the back of each. Their sizes must match the editor's OP_COUNT
    // and REDO_COUNT.
    std::vector<Op> undoable, redoable;
    // The text at row r, column k, both from 0, is clip[r * clipCols + k]; clipTypes has one
    // letter for each column.
    std::vector<std::string> clip;          // the model's clipboard, row by row
    std::string clipTypes;
    int clipCols = 0, clipRows = 0;
    int nameCounter = 0;

    // Both ends are included. Adding, dropping or reordering a call changes all later choices made
    // from the same seed.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // An operation that the journal records: its before and after states.
    void journalled(const Model& before, const Model& after, bool focusFromProgram = false)
    {
        // Callers pass the member model itself as before, so it has to be copied here, ahead of
        // the assignment to model below.
        undoable.push_back({before, after, focusFromProgram});
        // A new operation ends the chance to redo what was undone earlier.
        redoable.clear();
        model = after;
    }
    void takeFocusFromProgram()
    {
        // Copies only the focus and the corner. Names, types and cells stay the model's own, so
        // agree() still tests them.
        const Model shown = programTable();
        model.focusVar = shown.focusVar;
        model.focusCase = shown.focusCase;
        model.onNames = shown.onNames;
        model.endVar = shown.endVar;
        model.endCase = shown.endCase;
    }

    void clickCell(int c, int v)
    {
        // Screen rows and columns serve as case and variable numbers, which holds only while the
        // grid is not scrolled. Row 0 is the name row.
        click(c, v);
        model.focus(c, v, c == 0 ? 1 : 0);
    }

    void entry()
    {
        // Reaches one variable, and below one case, past the table, so that entries also make it
        // grow, but not beyond the limits.
        const int v = pick(1, std::min(model.vars + 1, LIMIT_VARS));
        const int c = pick(0, std::min(model.cases + 1, LIMIT_CASES));
        clickCell(c, v);
        // Copied after the click, so both the before and the after state have their focus on the
        // entered cell.
        Model after = model;
        std::string typed;
        if (c == 0) {
            typed = "Nm" + std::to_string(++nameCounter);
            // Growth comes first, since it writes the generic name that the typed one then
            // replaces.
            after.growVars(v);
            after.names[v] = pad(typed);
        } else {
            after.growCases(c);
            after.growVars(v);
            if (after.types[v] == 'N') {
                const int n = pick(-99, 999);
                const bool missing = pick(0, 5) == 0;
                typed = missing ? "." : std::to_string(n);
                after.at(c, v) = shownNumber(missing, n);
            } else {
                // The length, 1 to 5, is drawn once in the loop's start; each pass then draws one
                // letter.
                for (int i = pick(1, 5); i > 0; --i) typed.push_back(char('a' + pick(0, 25)));
                after.at(c, v) = pad(typed);
            }
        }
        type(typed);
        keys("Return");
        // Has to precede the two lines below, which shift only the live focus. After an entry in
        // variable 3 the focus is on 4, but undoing and redoing it leaves the focus on 3.
        journalled(model, after);
        model.focusVar = v + 1;  // Return moves across the row; the journal keeps the entered cell
        model.endVar = v + 1;
    }

    void select()
    {
        if (model.vars == 0 || model.cases == 0) return;
        const int v = pick(1, model.vars), c = pick(1, model.cases);
        clickCell(c, v);
        const int v2 = pick(1, model.vars), c2 = pick(1, model.cases);
        // The shift click moves only the corner; the focus stays where the plain click put it.
        // Selecting is not journalled, so both stacks are left alone.
        click(c2, v2, true);
        model.endVar = v2;
        model.endCase = c2;
    }

    // Tests the focus alone; erase() tests the corner as well.
    bool blockInData() const { return !model.onNames && model.inData(model.focusCase, model.focusVar); }

    void copy(bool cut)
    {
        // Leaves before the clipboard is touched, so a step that cannot copy keeps the earlier
        // contents for a later paste.
        if (!blockInData()) return;
        clipCols = model.v2() - model.v1() + 1;
        clipRows = model.c2() - model.c1() + 1;
        clip.clear();
        clipTypes.clear();
        for (int v = model.v1(); v <= model.v2(); ++v) clipTypes.push_back(model.types[v]);
        for (int c = model.c1(); c <= model.c2(); ++c)
            for (int v = model.v1(); v <= model.v2(); ++v) clip.push_back(model.at(c, v));
        if (!cut) {
            ED_COPY();
            return;
        }
        ED_CUT();
        // The clipboard was filled above from the cells as they stood before this blanking. A cut
        // is journalled; a plain copy is not.
        journalled(model, blanked(model));
    }

    // Works on its own copy and leaves the selection in place: numbers become missing, texts
    // become blanks.
    static Model blanked(Model m)
    {
        for (int c = m.c1(); c <= m.c2(); ++c)
            for (int v = m.v1(); v <= m.v2(); ++v) m.at(c, v) = blankFor(m.types[v]);
        return m;
    }

    void erase()
    {
        if (!blockInData() || !model.inData(model.endCase, model.endVar)) return;
        keys("Delete");
        journalled(model, blanked(model));
    }

    void paste()
    {
        if (model.onNames || clipCols == 0) return;
        const int fv = model.focusVar, fc = model.focusCase;
        // Keeps the pasted block within the limits: three columns at variable 7 would end at 9,
        // past LIMIT_VARS, so the step is skipped.
        if (fv + clipCols - 1 > LIMIT_VARS || fc + clipRows - 1 > LIMIT_CASES) return;
        // Only columns that already exist can clash; those past the table take their type from the
        // clipboard.
        for (int i = 0; i < clipCols && fv + i <= model.vars; ++i)
            if (clipTypes[i] != model.types[fv + i]) {
                ED_PASTE();  // error 117: nothing changes
                return;
            }
        ED_PASTE();
        Model after = model;
        after.growCases(fc + clipRows - 1);
        // The focus can lie well past the table after a removal, and the columns in the gap become
        // numeric. With 4 variables, the focus on 6 and clipboard types "CN", column 5 becomes N,
        // 6 C and 7 N. This must come before growVars(), which blanks by type.
        for (int v = after.vars + 1; v <= fv + clipCols - 1; ++v) after.types[v] = v < fv ? 'N' : clipTypes[v - fv];
        after.growVars(fv + clipCols - 1);
        // Integers of 3 decimals and "." read back as they were shown.
        for (int r = 0; r < clipRows; ++r)
            for (int k = 0; k < clipCols; ++k) after.at(fc + r, fv + k) = clip[r * clipCols + k];
        after.focus(fc, fv, 0);
        journalled(model, after);
    }

    // For a column moved from p to q: a generic name follows its position, so "Var00003" moved
    // from 3 to 2 becomes "Var00002". A typed name, or a generic one that carries another number,
    // stays.
    static void renumbered(Model& m, int q, int p)
    {
        if (m.names[q] == genericName(p)) m.names[q] = genericName(q);
    }

    void removeColumns()
    {
        if (model.vars == 0 || model.focusVar > model.vars) return;
        ED_REMOVECOL();
        Model after = model;
        const int first = model.v1(), count = model.v2() - model.v1() + 1;
        // Reads from model and writes to after, so no column is overwritten before it is moved.
        // Removing 2 to 3 of 4 variables brings 4 to 2 and then clears 3 and 4.
        for (int q = first; q <= model.vars; ++q) {
            const int p = q + count;
            if (p <= model.vars) {
                after.names[q] = model.names[p];
                renumbered(after, q, p);
                after.types[q] = model.types[p];
                for (int c = 1; c <= model.cases; ++c) after.at(c, q) = model.at(c, p);
            } else {
                after.names[q] = std::string(12, ' ');
                // Vacated positions turn numeric again, which the comparison sees because it
                // covers types past the table.
                after.types[q] = 'N';
            }
        }
        after.vars -= count;
        // A table with no variables left has no cases either, whereas removing all rows keeps the
        // variables.
        if (after.vars == 0) after.cases = 0;
        // The focus keeps its position even if that now lies outside the table; only the selection
        // collapses.
        after.focus(model.focusCase, model.focusVar, model.onNames);
        journalled(model, after);
    }

    void removeRows()
    {
        if (model.onNames || model.cases == 0 || model.focusCase > model.cases) return;
        ED_REMOVEROW();
        Model after = model;
        const int first = model.c1(), count = model.c2() - model.c1() + 1;
        // Rows below the block move up by count. Removing cases 2 to 3 of 5 brings 4 to 2 and 5 to
        // 3.
        for (int r = first; r + count <= model.cases; ++r)
            for (int v = 1; v <= model.vars; ++v) after.at(r, v) = model.at(r + count, v);
        after.cases -= count;
        after.focus(model.focusCase, model.focusVar, 0);
        journalled(model, after);
    }

    void insertColumn()
    {
        if (model.focusVar > model.vars || model.vars >= LIMIT_VARS) return;
        ED_INSERTCOL();
        Model after = model;
        const int f = model.focusVar;
        after.vars += 1;
        // Moves the focus column and those after it one to the right. With 4 variables and the
        // focus on 2, 4 goes to 5, 3 to 4 and 2 to 3, and generic names are renumbered on the way.
        for (int q = after.vars; q > f; --q) {
            after.names[q] = model.names[q - 1];
            renumbered(after, q, q - 1);
            after.types[q] = model.types[q - 1];
            for (int c = 1; c <= model.cases; ++c) after.at(c, q) = model.at(c, q - 1);
        }
        after.names[f] = genericName(f);
        after.types[f] = 'N';
        for (int c = 1; c <= model.cases; ++c) after.at(c, f) = shownNumber(true, 0);
        // The focus ends on the name row of the new column, even if it stood on a data cell
        // before.
        after.focus(model.focusCase, f, 1);
        journalled(model, after);
    }

    void insertRow()
    {
        if (model.onNames || model.focusCase > model.cases || model.cases >= LIMIT_CASES) return;
        ED_INSERTROW();
        Model after = model;
        const int f = model.focusCase;
        after.cases += 1;
        for (int r = after.cases; r > f; --r)
            for (int v = 1; v <= model.vars; ++v) after.at(r, v) = model.at(r - 1, v);
        // The new row takes the focus row's place, blank according to each variable's type; the
        // old row is now one below.
        for (int v = 1; v <= model.vars; ++v) after.at(f, v) = blankFor(model.types[v]);
        after.focus(f, model.focusVar, 0);
        journalled(model, after);
    }

    // Replace all over all data of a number the table holds by another: every
    // numeric cell of that value takes the new one (no name and no text can
    // equal a number here: names begin with a letter, texts are letters).
    // Where the focus ends is the program's; the data are the model's.
    TestUser* user = nullptr;
    void replaceAll()
    {
        std::vector<std::pair<int, int>> numbers;
        for (int c = 1; c <= model.cases; ++c)
            for (int v = 1; v <= model.vars; ++v)
                if (model.types[v] == 'N' && model.at(c, v) != shownNumber(true, 0)) numbers.push_back({c, v});
        if (numbers.empty()) return;
        const auto [fc, fv] = numbers[std::size_t(pick(0, int(numbers.size()) - 1))];
        // The values entered are whole numbers, so rounding the stored one gives the text to
        // search for.
        const int old = int(std::lround(REALVM(fc, fv)));
        int replacement = pick(-99, 999);
        // Makes sure that the replacement changes something; at the top of the range 999 becomes
        // 1000.
        if (replacement == old) ++replacement;
        Model after = model;
        for (int c = 1; c <= model.cases; ++c)
            for (int v = 1; v <= model.vars; ++v)
                if (model.types[v] == 'N' && model.at(c, v) == shownNumber(false, old))
                    after.at(c, v) = shownNumber(false, replacement);
        // Ctrl+F is sent only while FIND_WINDOW_OPEN is not negative. The handle is read after it,
        // so that it belongs to the window in use.
        if (EDITOR_VAR.FIND_WINDOW_OPEN >= 0) keys("Ctrl+F");
        const WindowHandle w = EDITOR_VAR.FIND_WINDOW_HANDLE;
        // A failed ASSERT leaves only this function, before anything is journalled; the
        // HasFatalFailure() check in the test's loop then ends the run.
        ASSERT_TRUE(userTypeField(w, 1, std::to_string(old)));
        ASSERT_TRUE(userTypeField(w, 2, std::to_string(replacement)));
        ASSERT_TRUE(userPress(w, "All data"));
        ASSERT_TRUE(userPress(w, "Forward"));
        if (EDITOR_VAR.WRAP_SEARCH == 0) {
            ASSERT_TRUE(userPress(w, "Wrap Search"));
        }
        // Both answers are set up before the button is pressed, since the message boxes come up
        // while the press is being handled.
        user->expect("Message").press("Yes");
        user->expect("Message").press("OK");
        ASSERT_TRUE(userPress(w, "Replace all"));
        settle();
        // Counts as one operation however many cells change. The focus is taken over afterwards,
        // because journalled() replaces the whole model.
        journalled(model, after, true);
        takeFocusFromProgram();
    }

    void undo()
    {
        if (undoable.empty()) return;
        ED_UNDO();
        // The operation changes stacks before its state is used, so the lines below find it at the
        // back of redoable.
        redoable.push_back(undoable.back());
        undoable.pop_back();
        // Brings back the focus and selection from the operation's start too, not only the data.
        model = redoable.back().before;
        if (redoable.back().focusFromProgram) takeFocusFromProgram();
    }

    void redo()
    {
        if (redoable.empty()) return;
        ED_REDO();
        undoable.push_back(redoable.back());
        redoable.pop_back();
        model = undoable.back().after;
        if (undoable.back().focusFromProgram) takeFocusFromProgram();
    }

    void agree(const std::string& step)
    {
        Model shown = model;
        if (shown.onNames) shown.focusCase = programTable().focusCase;
        // Compared as text, so a failure prints both tables along with the step that made them
        // differ.
        ASSERT_EQ(describe(programTable()), describe(shown)) << step;
    }
};

// The bytes each cell's type gives meaning to (8 of a number, 12 of a text),
// over the whole block: a numeric cell's other 4 bytes are never read, and
// the journal does not keep them.
std::vector<unsigned char> meaningfulBlock()
{
    const Dataset& d = GLOBAL_VAR.DATA;
    std::vector<unsigned char> bytes;
    // Goes through the full capacity and not just the table, so stray writes outside it are found
    // as well.
    for (int c = 1; c <= d.MAX_CASES; ++c)
        for (int v = 1; v <= d.MAX_VARS; ++v) {
            // Cells lie case after case: with 20 variables to a case, cell (2, 3) is 1 * 20 + 2 =
            // 22 cells from the start.
            const unsigned char* cell = d.CELL_STORE + ((c - 1) * std::size_t(d.MAX_VARS) + (v - 1)) * CELL_BYTES;
            // The types in force at the time of the call decide the length, so two results can
            // match only if the types match too.
            bytes.insert(bytes.end(), cell, cell + (d.VAR_TYPE[v] == 'N' ? 8 : CELL_BYTES));
        }
    return bytes;
}

TEST_F(EditorModel, RandomEditingAgreesWithThePlainModelAndUndoesToTheStartByteForByte)
{
    setCellAllocator(smallBlockOnly);
    for (unsigned seed : {11u, 12u, 13u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The fixture's own SetUp() ran before the small allocator was in place. Starting over
        // gives each seed a block from that allocator and an empty journal.
        TearDown();
        SetUp();
        rng.seed(seed);
        undoable.clear();
        redoable.clear();
        // Without columns on the clipboard paste() does nothing until a copy or cut has filled it.
        clipCols = 0;
        // "Var00003" stands at its own position, so moving columns tests the renumbering from the
        // outset.
        load({"Age", "Sex", "Var00003", "Score"}, "NCNN",
             {{"34", "m", "1", "2"}, {"51", "f", ".", "7"}, {"27", "m", "3", "."}});
        // Wide and tall enough that the model's cells never scroll.
        EDITOR_VAR.EDITOR_WIDTH = 1240;
        EDITOR_VAR.EDITOR_HEIGHT = 900;
        open();
        // Strictly greater, since Return after an entry in variable 8 puts the focus on column 9,
        // which must still be on the page.
        ASSERT_GT(EDITOR_VAR.PAGE_COLUMNS, LIMIT_VARS);
        ASSERT_GT(EDITOR_VAR.PAGE_ROWS, LIMIT_CASES);
        model = programTable();
        TestUser user;
        this->user = &user;
        user.always("Torvik Error Message").press("OK");  // 117, a paste onto another type
        const std::vector<unsigned char> start = meaningfulBlock();
        const Model first = model;

        for (int step = 0; step < 120; ++step) {
            // Several numbers share an action to make it more frequent: entry has 3 chances in 15.
            // Redo gets 13 through the default branch.
            const int what = pick(0, 14);
            std::string name;
            switch (what) {
            case 0: case 1: case 2: name = "entry"; entry(); break;
            case 3: case 4: name = "select"; select(); break;
            case 5: name = "copy"; copy(false); break;
            case 6: name = "cut"; copy(true); break;
            case 7: name = "paste"; paste(); break;
            case 8: name = "delete"; erase(); break;
            case 9: name = pick(0, 1) ? "insert column" : "insert row"; name == "insert row" ? insertRow() : insertColumn(); break;
            case 10: name = pick(0, 1) ? "remove columns" : "remove rows"; name == "remove rows" ? removeRows() : removeColumns(); break;
            case 11: case 12: name = "undo"; undo(); break;
            case 14: name = "replace all"; replaceAll(); break;
            default: name = "redo"; redo(); break;
            }
            // Runs even when the action found nothing to do, so a skipped step must leave both
            // sides as they were.
            agree("step " + std::to_string(step) + ": " + name);
            if (HasFatalFailure()) return;
            // Catches an operation that the journal recorded twice, or missed, although the table
            // looks right.
            ASSERT_EQ(EDITOR_VAR.OP_COUNT, int(undoable.size())) << step;
            ASSERT_EQ(EDITOR_VAR.REDO_COUNT, int(redoable.size())) << step;
        }

        while (!redoable.empty()) redo();
        // Taken with nothing left to redo, so it is the state that the last loop has to reach
        // again.
        const Model end = model;
        const std::vector<unsigned char> endBlock = meaningfulBlock();
        while (!undoable.empty()) undo();
        // The focus is left out because clicks and selections between operations are not
        // journalled, so undoing does not return to the opening focus.
        EXPECT_EQ(describe(programTable(), false), describe(first, false));
        // The bytes can differ where the shown texts agree, for instance in digits beyond the
        // third decimal or in cells outside the table.
        EXPECT_TRUE(meaningfulBlock() == start);
        while (!redoable.empty()) redo();
        EXPECT_EQ(describe(programTable(), false), describe(end, false));
        EXPECT_TRUE(meaningfulBlock() == endBlock);
    }
    setCellAllocator(nullptr);
}

}  // namespace
