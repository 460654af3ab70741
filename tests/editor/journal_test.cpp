// The undo journal: operations recorded as the editing commands record them
// (SAVEPRIORPARMS, SAVEPRIORS / change / SAVECHANGE, SAVECURRPARMS), taken
// back and applied again; a random model run against plain copies; and the
// mend of a journal that cannot be written or read.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "editor/journal.h"
#include "messages/messages.h"
#include "support/gui_support.h"

namespace {

using Cell = std::array<unsigned char, CELL_BYTES>;

// The journal routines take no state as arguments: they work on these two globals, so a test sets
// them up directly and reads the outcome back from them.
Dataset& ds() { return GLOBAL_VAR.DATA; }
EditorVar& ed() { return EDITOR_VAR; }

// A block of 60 cases x 20 variables: ALLOCMEM's last size, small enough to
// copy whole after every step of the model run.
void* smallBlock(std::size_t bytes) { return bytes <= 60u * 20u * CELL_BYTES ? std::calloc(bytes, 1) : nullptr; }

// Addressed as the store lays cells out, independently of its routines.
unsigned char* at(int c, int v)
{
    // Cases and variables count from 1 and the cells of one case lie side by side. In the 60 x 20
    // block cell (3, 2) is at index 2 * 20 + 1 = 41. The index is widened before the
    // multiplication, which keeps it out of int arithmetic in the big block too.
    return ds().CELL_STORE + (static_cast<std::size_t>(c - 1) * ds().MAX_VARS + (v - 1)) * CELL_BYTES;
}
// Copies raw bytes, so a comparison tells an unset cell from a missing number and a blank text,
// which a comparison of displayed values might not.
Cell cellBytes(int c, int v)
{
    Cell out;
    std::memcpy(out.data(), at(c, v), CELL_BYTES);
    return out;
}
// Writes past the store's own routines and records nothing. A test that wants the change
// journalled has to put SAVEPRIORS and SAVECHANGE around it.
void setCell(int c, int v, const Cell& bytes) { std::memcpy(at(c, v), bytes.data(), CELL_BYTES); }

// The double fills the first bytes and the rest stay zero. The number 0 therefore gives the same
// bytes as an unset cell, so a test that must tell the two apart needs other values.
Cell numberCell(double x)
{
    Cell out{};
    std::memcpy(out.data(), &x, sizeof x);
    return out;
}
// Padded with blanks, not zeros: an empty text gives a cell full of blanks, which differs from an
// unset one. The text must fit in CELL_BYTES.
Cell textCell(const char* text)
{
    Cell out;
    out.fill(' ');
    std::memcpy(out.data(), text, std::strlen(text));
    return out;
}

// Asks the system for the size, which leaves out whatever still sits in the stream's buffer. The
// sizes expected after SAVECURRPARMS thus also require that the records have reached the file by
// then.
long long journalSize()
{
    struct stat st {};
    fstat(fileno(ed().JOURNAL_FILE), &st);
    return static_cast<long long>(st.st_size);
}

class Journal : public ::testing::Test {
protected:
    // The allocator has to be in place before attachBlock asks for memory, and the journal is
    // emptied last, once its file is there. If the file cannot be made, the failed assertion keeps
    // the test body from running.
    void SetUp() override
    {
        resetGlobalState();
        setCellAllocator(&smallBlock);
        attachBlock();
        ed().JOURNAL_FILE = std::tmpfile();
        ASSERT_NE(ed().JOURNAL_FILE, nullptr);
        EMPTYJOURNAL();
    }
    // An injected fault is withdrawn first so that it cannot reach the next test. The file is
    // closed while the state still holds its pointer, before the reset; the pointer may be null
    // when SetUp failed.
    void TearDown() override
    {
        injectJournalFault(JournalFault::None);
        CLOSEWAIT();
        if (ed().JOURNAL_FILE) std::fclose(ed().JOURNAL_FILE);
        ed().JOURNAL_FILE = nullptr;
        setCellAllocator(nullptr);
        resetGlobalState();
    }
    static void attachBlock()
    {
        unsigned char* handle = nullptr;
        ALLOCMEM(handle);
        ASSERT_NE(handle, nullptr);
        // A fresh block holds nothing but unset cells, so its first cell serves as the pattern for
        // one. This has to happen before a test writes to the block.
        std::memcpy(ds().UNSET_CELL, ds().CELL_STORE, CELL_BYTES);
    }
    // A dataset of `cases` x `vars`, the variables numeric and named V1, V2, ...
    static void makeData(int cases, int vars)
    {
        // Sets counts and names and leaves types, decimals and cells as they stand. A test that
        // wants a character variable sets VAR_TYPE itself afterwards.
        ds().N_CASES = cases;
        ds().N_VARS = vars;
        for (int v = 1; v <= vars; ++v) ds().VAR_NAME[v] = "V" + std::to_string(v);
    }
    // One cell entry as the grid commits it.
    static void enter(int c, int v, const std::string& text)
    {
        // The order matters: SAVEPRIORS must see the cell before PUTVIRTUAL overwrites it, and
        // SAVECHANGE must see it afterwards. The outer pair brackets the operation with the
        // parameters before and after, so one entry comes to three records: header, change,
        // trailer.
        SAVEPRIORPARMS();
        SAVEPRIORS(c, v);
        PUTVIRTUAL(text, c, v);
        SAVECHANGE(c, v);
        SAVECURRPARMS();
    }
    // Undo or Redo when there is nothing to do: the message, nothing else.
    static void expectMessage(void (*command)(), int number)
    {
        TestUser user;
        user.expect("Message").press("OK");
        command();
        // Comparing the whole list, not just its last number, also fails when a second message
        // appears.
        EXPECT_EQ(user.numbers("message"), std::vector<int>{number});
    }
};

// -------------------------------------------------------------- one entry

struct PriorCase {
    // One row of the table below: the cell's bytes before, the text typed over them, and the bytes
    // that text must produce for a variable of the given type.
    const char* what;
    char type;
    Cell prior;
    const char* entered;
    Cell entry;  // the cell after the entry
};

TEST_F(Journal, AnEntryUndoneGivesBackItsCellExactlyAndRedoBringsTheEntryBack)
{
    const Cell unset{};
    // A typed "." stores -1.0e36, the number that marks a missing value, while an unset cell is
    // zero bytes. Undo has to give back whichever of the two was there, hence a row for each.
    const PriorCase cases[] = {
        {"a number", 'N', numberCell(2.5), "7.25", numberCell(7.25)},
        {"a missing number", 'N', numberCell(-1.0e36), "7.25", numberCell(7.25)},
        {"an unset numeric cell", 'N', unset, "-3", numberCell(-3.0)},
        {"a number made missing", 'N', numberCell(41.0), ".", numberCell(-1.0e36)},
        {"a text", 'C', textCell("ALPHA"), "beta", textCell("beta")},
        {"a blank text", 'C', textCell(""), "X", textCell("X")},
        {"an unset character cell", 'C', unset, "GAMMA", textCell("GAMMA")},
    };
    for (const PriorCase& k : cases) {
        SCOPED_TRACE(k.what);
        // The row before ends with its entry redone and still in the history. Without emptying it,
        // OP_COUNT would not be 0 after this row's undo.
        EMPTYJOURNAL();
        makeData(4, 3);
        ds().VAR_TYPE[2] = k.type;
        setCell(3, 2, k.prior);
        // Cell (3, 3) follows (3, 2) directly in the block, so a replay that wrote too many bytes
        // would show here.
        const Cell neighbour = cellBytes(3, 3);

        enter(3, 2, k.entered);
        ASSERT_EQ(cellBytes(3, 2), k.entry);
        EXPECT_EQ(ed().UNDO_ENABLED, 1);
        EXPECT_EQ(ed().REDO_ENABLED, 0);

        // The entry may have set the flag already. Cleared here, it can be 1 below only if the
        // undo itself counts as a change of the data.
        ed().DATA_CHANGED = 0;
        UNDOCHANGES();
        EXPECT_EQ(cellBytes(3, 2), k.prior);
        EXPECT_EQ(cellBytes(3, 3), neighbour);
        EXPECT_EQ(ds().VAR_TYPE[2], k.type);
        EXPECT_EQ(ed().OP_COUNT, 0);
        EXPECT_EQ(ed().REDO_COUNT, 1);
        EXPECT_EQ(ed().UNDO_ENABLED, 0);
        EXPECT_EQ(ed().REDO_ENABLED, 1);
        EXPECT_EQ(ed().DATA_CHANGED, 1);
        EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);

        REDOCHANGES();
        EXPECT_EQ(cellBytes(3, 2), k.entry);
        EXPECT_EQ(ed().OP_COUNT, 1);
        EXPECT_EQ(ed().REDO_COUNT, 0);
        EXPECT_EQ(ed().UNDO_ENABLED, 1);
        EXPECT_EQ(ed().REDO_ENABLED, 0);

        // With the entry applied again there is nothing left to redo, and a further Redo must not
        // apply it twice.
        expectMessage(&REDOCHANGES, 103);
        EXPECT_EQ(cellBytes(3, 2), k.entry);
    }
}

TEST_F(Journal, NothingToUndoOrRedoShowsItsMessageAndChangesNothing)
{
    makeData(2, 2);
    expectMessage(&UNDOCHANGES, 105);
    expectMessage(&REDOCHANGES, 103);

    enter(1, 1, "5");
    UNDOCHANGES();
    expectMessage(&UNDOCHANGES, 105);
    // The undo that found nothing must leave the entry waiting for Redo in place.
    EXPECT_EQ(ed().REDO_COUNT, 1);

    // New or opened data: nothing of the previous data is replayed.
    REDOCHANGES();
    // Two operations are now in effect, so the emptying that follows has a real history to drop.
    enter(2, 2, "6");
    EMPTYJOURNAL();
    EXPECT_EQ(ed().UNDO_ENABLED, 0);
    EXPECT_EQ(ed().REDO_ENABLED, 0);
    EXPECT_EQ(journalSize(), 0);
    expectMessage(&UNDOCHANGES, 105);
    expectMessage(&REDOCHANGES, 103);
    // Emptying the journal forgets the history but leaves the data alone: both entries keep their
    // values.
    EXPECT_EQ(REALVM(1, 1), 5.0);
    EXPECT_EQ(REALVM(2, 2), 6.0);
}

TEST_F(Journal, WithoutAJournalFileOneIsOpenedOnFirstUse)
{
    // The pointer is cleared after closing, which is how the routines can tell that there is no
    // file. The one they open in its place is closed by TearDown.
    std::fclose(ed().JOURNAL_FILE);
    ed().JOURNAL_FILE = nullptr;
    makeData(2, 2);
    enter(2, 1, "4");
    ASSERT_NE(ed().JOURNAL_FILE, nullptr);
    EXPECT_EQ(ed().UNDO_ENABLED, 1);
    UNDOCHANGES();
    EXPECT_EQ(cellBytes(2, 1), Cell{});
}

// --------------------------------------------------- the editor's parameters

struct Parameters {
    int cases, vars, vpos, hpos, vrange, hrange, focusCase, focusVar, selCase, selVar, decimalsToAll, onNames;
    // The members are all ints, so there is no padding between them and comparing the bytes is the
    // same as comparing the members one by one.
    bool operator==(const Parameters& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

Parameters parameters()
{
    const EditorVar& e = ed();
    // The values are matched to the members by position, so this list, the declaration and
    // setParameters must change together.
    return {ds().N_CASES, ds().N_VARS, e.VSCROLL_POS, e.HSCROLL_POS, e.VSCROLL_RANGE, e.HSCROLL_RANGE,
            e.FOCUS_CASE, e.FOCUS_VAR, e.SEL_END_CASE, e.SEL_END_VAR, e.DECIMALS_TO_ALL, e.EDIT_ON_NAMES};
}

// The inverse of parameters(). It also sets the counts of cases and variables, without touching
// names or cells.
void setParameters(const Parameters& p)
{
    EditorVar& e = ed();
    ds().N_CASES = p.cases;
    ds().N_VARS = p.vars;
    e.VSCROLL_POS = p.vpos;
    e.HSCROLL_POS = p.hpos;
    e.VSCROLL_RANGE = p.vrange;
    e.HSCROLL_RANGE = p.hrange;
    e.FOCUS_CASE = p.focusCase;
    e.FOCUS_VAR = p.focusVar;
    e.SEL_END_CASE = p.selCase;
    e.SEL_END_VAR = p.selVar;
    e.DECIMALS_TO_ALL = p.decimalsToAll;
    e.EDIT_ON_NAMES = p.onNames;
}

TEST_F(Journal, AnEntryThatAddedCasesAndVariablesIsTakenBackWithItsScrollFocusAndSelection)
{
    makeData(3, 2);
    // Nearly every member differs from its counterpart in `after`, so a parameter left out of the
    // header or trailer shows up as a mismatch.
    const Parameters before{3, 2, 0, 0, 1, 1, 2, 1, 3, 2, 0, 1};
    setParameters(before);

    // Typed into case 5 of variable 4: cases 4 and 5 and variables 3 and 4
    // come into being, the new variables with their generic names.
    SAVEPRIORPARMS();
    for (int v = 3; v <= 4; ++v) {
        // Case 0 stands for the variable's name instead of one of its cells, so the names travel
        // through the same pair of calls as the data.
        SAVEPRIORS(0, v);
        ds().VAR_NAME[v] = "Var0000" + std::to_string(v);
        SAVECHANGE(0, v);
    }
    ds().N_VARS = 4;
    ds().N_CASES = 5;
    SAVEPRIORS(5, 4);
    PUTVIRTUAL("9.5", 5, 4);
    SAVECHANGE(5, 4);
    const Parameters after{5, 4, 1, 2, 3, 4, 5, 4, 5, 4, 0, 0};
    // Set just before SAVECURRPARMS, because the trailer takes the parameters as they are at that
    // call and Redo brings back what the trailer holds.
    setParameters(after);
    SAVECURRPARMS();
    // The operation held three changes, two names and one cell. Once it is closed the count stands
    // at -1, not at 3.
    EXPECT_EQ(ed().CHANGE_COUNT, -1);

    UNDOCHANGES();
    EXPECT_EQ(parameters(), before);
    EXPECT_TRUE(ds().VAR_NAME[3].isBlank());
    EXPECT_TRUE(ds().VAR_NAME[4].isBlank());
    EXPECT_EQ(ds().VAR_NAME[2], "V2");
    // After the undo the data are 3 x 2 again and this cell lies outside them. It must be unset
    // all the same, or the value would reappear when the data next grew that far.
    EXPECT_EQ(cellBytes(5, 4), Cell{});

    REDOCHANGES();
    EXPECT_EQ(parameters(), after);
    EXPECT_EQ(ds().VAR_NAME[3], "Var00003");
    EXPECT_EQ(ds().VAR_NAME[4], "Var00004");
    EXPECT_EQ(REALVM(5, 4), 9.5);
}

TEST_F(Journal, ANewOperationAfterUndoDiscardsWhatWasUndone)
{
    makeData(3, 1);
    enter(1, 1, "1");
    enter(2, 1, "2");
    enter(3, 1, "3");
    // Taking back all three entries brings the journal to its start, with nine records behind that
    // point still there for Redo.
    for (int i = 0; i < 3; ++i) UNDOCHANGES();
    EXPECT_EQ(ed().REDO_COUNT, 3);
    EXPECT_EQ(ed().REDO_ENABLED, 1);

    enter(3, 1, "30");
    EXPECT_EQ(ed().REDO_COUNT, 0);
    EXPECT_EQ(ed().REDO_ENABLED, 0);
    expectMessage(&REDOCHANGES, 103);
    // Only the new entry is left in the file: header, one change, trailer.
    EXPECT_EQ(journalSize(), 3 * JOURNAL_RECORD_BYTES);

    UNDOCHANGES();
    EXPECT_EQ(cellBytes(3, 1), Cell{});
    expectMessage(&UNDOCHANGES, 105);
    // The undo of the new entry must not bring back or disturb the cells of the discarded ones.
    EXPECT_EQ(cellBytes(1, 1), Cell{});
    EXPECT_EQ(cellBytes(2, 1), Cell{});
}

TEST_F(Journal, ATypeChangeIsRecordedWithBothTypesAndUndoneGivesTheNumbersBack)
{
    makeData(3, 2);
    // The missing number in the middle takes a path of its own: it becomes a blank text and has to
    // return as a missing number, not as zero.
    const double values[] = {1.5, MISSING_VALUE, 42.0};
    for (int k = 1; k <= 3; ++k) setCell(k, 2, numberCell(values[k - 1]));
    ed().FOCUS_VAR = 2;
    ed().FOCUS_CASE = 1;

    // Numeric to character as the Type of Variable dialog does it: each cell
    // captured as a number, rewritten as its display text.
    SAVEPRIORPARMS();
    for (int k = 1; k <= 3; ++k) {
        // The round before left the type at 'C'. It has to be numeric again while the cell is
        // captured and read, or the bytes of a number would be taken for text.
        ds().VAR_TYPE[2] = 'N';
        SAVEPRIORS(k, 2);
        std::string t = GETVIRTUAL(k, 2);
        if (REALVM(k, 2) == MISSING_VALUE) t = std::string(12, ' ');
        // The type changes between SAVEPRIORS and SAVECHANGE, so the two sides of the change carry
        // different types. PUTVIRTUAL also needs the new type to store the text as text.
        ds().VAR_TYPE[2] = 'C';
        PUTVIRTUAL(t, k, 2);
        SAVECHANGE(k, 2);
    }
    SAVECURRPARMS();
    ASSERT_EQ(cellBytes(1, 2), textCell("1.500"));
    ASSERT_EQ(cellBytes(2, 2), textCell(""));
    ASSERT_EQ(cellBytes(3, 2), textCell("42.000"));

    UNDOCHANGES();
    EXPECT_EQ(ds().VAR_TYPE[2], 'N');
    // Undo brings back the captured bytes and does not parse the display text, so values come back
    // exactly.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(REALVM(k, 2), values[k - 1]) << k;

    REDOCHANGES();
    EXPECT_EQ(ds().VAR_TYPE[2], 'C');
    EXPECT_EQ(CHARVM(1, 2), "1.500");
    EXPECT_EQ(CHARVM(2, 2), "");
    EXPECT_EQ(CHARVM(3, 2), "42.000");
}

TEST_F(Journal, AChangeOfDecimalsIsRecordedInItsHeaderAndTrailerAlone)
{
    makeData(2, 3);
    // No call names the variable whose decimals change. Variable 3 is the focused one when both
    // the header and the trailer are taken.
    ed().FOCUS_VAR = 3;
    SAVEPRIORPARMS();
    ds().VAR_DECIMALS[3] = 10;
    ed().DECIMALS_TO_ALL = 1;
    SAVECURRPARMS();
    // No SAVEPRIORS or SAVECHANGE was called, so there is no change record between the two.
    EXPECT_EQ(journalSize(), 2 * JOURNAL_RECORD_BYTES);

    UNDOCHANGES();
    EXPECT_EQ(ds().VAR_DECIMALS[3], 3);
    EXPECT_EQ(ed().DECIMALS_TO_ALL, 0);
    REDOCHANGES();
    EXPECT_EQ(ds().VAR_DECIMALS[3], 10);
    EXPECT_EQ(ed().DECIMALS_TO_ALL, 1);
}

// -------------------------------------------------------------- model run

// Everything a replay may touch, copied plainly.
struct State {
    // The bytes of the whole block, not just of the cases and variables in use, so a replay that
    // writes outside the data is caught as well.
    std::vector<unsigned char> cells;
    std::string names;  // all 1000, 12 characters each
    std::string types;
    std::vector<int> decimals;
    Parameters p{};
    bool operator==(const State& o) const
    {
        return cells == o.cells && names == o.names && types == o.types && decimals == o.decimals && p == o.p;
    }
};

State copyOfProgram()
{
    State s;
    // For the small block this is 60 * 20 cells, cheap enough to copy after each of some thousands
    // of steps.
    const std::size_t bytes = static_cast<std::size_t>(ds().MAX_CASES) * ds().MAX_VARS * CELL_BYTES;
    s.cells.assign(ds().CELL_STORE, ds().CELL_STORE + bytes);
    // Names, types and decimals exist for variables beyond the block's 20 columns too, and a
    // replay must leave those alone.
    for (int v = 1; v <= MAX_VARS_LIMIT; ++v) {
        s.names += ds().VAR_NAME[v].view();
        s.types.push_back(ds().VAR_TYPE[v]);
        s.decimals.push_back(ds().VAR_DECIMALS[v]);
    }
    s.p = parameters();
    return s;
}

// A random operation on the program, recorded as the editing commands record it.
class RandomEditor {
public:
    // The seed fixes the course of the run, so a failure reported with its seed and step can be
    // repeated with the same standard library.
    explicit RandomEditor(unsigned seed) : rng_(seed) {}

    // Both ends are included, and lo must not be greater than hi.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::string valueFor(int v)
    {
        // Half of the draws, 0 to 2 out of 0 to 5, give the special entries: empty, missing and
        // unset. The other half falls through to a value that suits the variable's type.
        switch (pick(0, 5)) {
        case 0: return "";
        case 1: return ".";
        case 2: return std::string(unsetCellText());
        default: break;
        }
        if (ds().VAR_TYPE[v] == 'N') return std::to_string(pick(-99999, 99999) / 100.0);
        std::string t;
        for (int n = pick(1, 14); n > 0; --n) t.push_back(static_cast<char>('A' + pick(0, 25)));
        return t;
    }

    // The values need not fit together or fit the data, since a replay has merely to bring them
    // back. FOCUS_VAR is left out because decimals() uses it as an index; entries() sets it to a
    // variable it has written.
    void moveAround()
    {
        EditorVar& e = ed();
        e.VSCROLL_POS = pick(0, 50);
        e.HSCROLL_POS = pick(0, 15);
        e.VSCROLL_RANGE = pick(0, 60);
        e.HSCROLL_RANGE = pick(0, 20);
        e.FOCUS_CASE = pick(0, 60);
        e.SEL_END_CASE = pick(0, 60);
        e.SEL_END_VAR = pick(0, 20);
        e.EDIT_ON_NAMES = pick(0, 1);
    }

    // Cells set through the store, the data grown to take them in.
    void entries()
    {
        const int count = pick(1, 6);
        int c = 0, v = 0;
        for (int i = 0; i < count; ++i) {
            // After the first entry, one draw in four stays on the same cell. An operation can
            // thus change a cell several times, and undo gives the right bytes only if it takes
            // the changes back last to first.
            if (i == 0 || pick(0, 3) != 0) {
                // Up to two cases or variables past the present data, within the block. With 5
                // variables v may be 7, and then 6 and 7 both get a name first.
                c = pick(1, std::min(ds().N_CASES + 2, ds().MAX_CASES));
                v = pick(1, std::min(ds().N_VARS + 2, ds().MAX_VARS));
            }
            for (int nv = ds().N_VARS + 1; nv <= v; ++nv) {
                SAVEPRIORS(0, nv);
                ds().VAR_NAME[nv] = "Var" + std::string(nv < 10 ? "0000" : "000") + std::to_string(nv);
                SAVECHANGE(0, nv);
            }
            // Raised after the loop above, which starts from the old count to find the variables
            // that are new.
            ds().N_VARS = std::max(ds().N_VARS, v);
            ds().N_CASES = std::max(ds().N_CASES, c);
            SAVEPRIORS(c, v);
            PUTVIRTUAL(valueFor(v), c, v);
            SAVECHANGE(c, v);
        }
        ed().FOCUS_VAR = v;
        moveAround();
    }

    void rename()
    {
        // The operation then has no change in it, but operation() still closes it and it counts as
        // one to undo.
        if (ds().N_VARS == 0) return;
        const int v = pick(1, ds().N_VARS);
        SAVEPRIORS(0, v);
        ds().VAR_NAME[v] = "N" + std::to_string(pick(0, 99999));
        SAVECHANGE(0, v);
    }

    void decimals()
    {
        if (ed().FOCUS_VAR >= 1) ds().VAR_DECIMALS[ed().FOCUS_VAR] = pick(0, 10);
    }

    void operation()
    {
        // Whatever is drawn, even a rename or decimals() that does nothing, runs between this call
        // and SAVECURRPARMS, so no operation is left open.
        SAVEPRIORPARMS();
        switch (pick(0, 3)) {
        case 0: rename(); break;
        case 1: decimals(); break;
        default: entries(); break;
        }
        SAVECURRPARMS();
    }

private:
    std::mt19937 rng_;
};

TEST_F(Journal, RandomOperationsUndosAndRedosAgreeWithPlainCopiesAfterEveryStep)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The pointer is kept across the reset and put back, so that the runs share one file.
        // EMPTYJOURNAL then clears what the run before left in it.
        std::FILE* journal = ed().JOURNAL_FILE;
        resetGlobalState();
        attachBlock();
        ed().JOURNAL_FILE = journal;
        EMPTYJOURNAL();
        RandomEditor edit(seed);
        makeData(8, 5);
        // Variable 9 does not exist yet with 5 variables. Its type waits for the data to grow that
        // far, so new columns of both types come up.
        ds().VAR_TYPE[2] = ds().VAR_TYPE[4] = ds().VAR_TYPE[9] = 'C';
        for (int c = 1; c <= 8; ++c)
            for (int v = 1; v <= 5; ++v)
                if (edit.pick(0, 2) != 0) PUTVIRTUAL(edit.valueFor(v), c, v);

        // The cells were filled outside an operation and are not in the journal, so this is the
        // state that undoing everything must arrive at.
        const State start = copyOfProgram();
        std::vector<State> undoable;  // the state before each operation in effect
        std::vector<State> redoable;  // the state after each operation undone, last undone last
        State now = start;
        for (int step = 0; step < 2000; ++step) {
            // Of ten draws five record an operation, three undo and two redo, so both stacks grow
            // and shrink.
            const int what = edit.pick(0, 9);
            if (what < 5) {
                undoable.push_back(now);
                edit.operation();
                now = copyOfProgram();
                // The model's side of the rule that a new operation discards what was undone.
                redoable.clear();
            } else {
                // Undo moves the top of `undoable` into the present, Redo the top of `redoable`.
                const bool undo = what < 8;
                std::vector<State>& from = undo ? undoable : redoable;
                std::vector<State>& to = undo ? redoable : undoable;
                void (*command)() = undo ? &UNDOCHANGES : &REDOCHANGES;
                if (from.empty()) {
                    // Asking for the message at one empty step in ten is enough. The step is then
                    // skipped, and the next one that acts compares the state again.
                    if (edit.pick(0, 9) == 0) expectMessage(command, undo ? 105 : 103);
                    continue;
                }
                command();
                to.push_back(now);
                now = from.back();
                from.pop_back();
            }
            ASSERT_TRUE(copyOfProgram() == now) << "step " << step;
            ASSERT_EQ(ed().OP_COUNT, static_cast<int>(undoable.size())) << step;
            ASSERT_EQ(ed().REDO_COUNT, static_cast<int>(redoable.size())) << step;
            ASSERT_EQ(ed().UNDO_ENABLED, undoable.empty() ? 0 : 1) << step;
            ASSERT_EQ(ed().REDO_ENABLED, redoable.empty() ? 0 : 1) << step;
        }

        while (ed().REDO_COUNT > 0) REDOCHANGES();
        // The run may stop with operations still undone. They are applied first, so the way back
        // to the start and forward again covers the whole history.
        const State end = copyOfProgram();
        while (ed().OP_COUNT > 0) UNDOCHANGES();
        EXPECT_TRUE(copyOfProgram() == start);
        while (ed().REDO_COUNT > 0) REDOCHANGES();
        EXPECT_TRUE(copyOfProgram() == end);
    }
}

// -------------------------------------------------------------- the mend

// An operation of `changes` changes that sets cell (1, 1) to 1, 2, 3, ...
void countingOperation(int changes)
{
    // Change k finds k - 1 in the cell from the second on and leaves k, so the cell ends up
    // holding the number of changes.
    SAVEPRIORPARMS();
    for (int k = 1; k <= changes; ++k) {
        SAVEPRIORS(1, 1);
        setCell(1, 1, numberCell(k));
        SAVECHANGE(1, 1);
    }
    // Makes the trailer differ from the header in a parameter as well, not just in the cell.
    ed().FOCUS_CASE = 7;
    SAVECURRPARMS();
}

struct WriteFault {
    const char* where;
    int changes;
    std::int64_t after;  // bytes the file takes before the write fails
};

TEST_F(Journal, AJournalThatCannotBeWrittenIsGivenUpAndTheEditStands)
{
    // Three changes stay in memory until the operation ends, so their failure comes at the close.
    // The large operations fill the buffer on the way and fail while changes are still being
    // recorded, the last one after an earlier part has gone to the file.
    const WriteFault faults[] = {
        {"the end of a small operation, nothing written", 3, 0},
        {"the end of a small operation, part of a record written", 3, 100},
        {"a full buffer in the middle of a large operation", 100000, 1000},
        {"the second full buffer of a large operation", 200000, 5'000'000},
    };
    for (const WriteFault& f : faults) {
        SCOPED_TRACE(f.where);
        EMPTYJOURNAL();
        makeData(2, 2);
        setCell(1, 1, numberCell(0));
        enter(2, 2, "8");  // history the failure takes with it

        TestUser user;
        user.expect("Message").press("OK");
        // Injected after the entry above, so that entry is whole in the file and its loss can be
        // blamed on the failure alone.
        injectJournalFault(JournalFault::Write, f.after);
        // Spelled out instead of calling countingOperation, because the check that no message has
        // come yet must fall between the last change and SAVECURRPARMS.
        SAVEPRIORPARMS();
        for (int k = 1; k <= f.changes; ++k) {
            SAVEPRIORS(1, 1);
            setCell(1, 1, numberCell(k));
            SAVECHANGE(1, 1);
        }
        // The message waits for the end of the operation.
        EXPECT_TRUE(user.numbers("message").empty());
        SAVECURRPARMS();
        EXPECT_EQ(user.numbers("message"), std::vector<int>{140});

        // Losing the journal costs the history, not the edit: the cell holds the last value
        // although the changes could not be recorded.
        EXPECT_EQ(REALVM(1, 1), f.changes);
        EXPECT_EQ(REALVM(2, 2), 8.0);
        EXPECT_EQ(ed().OP_COUNT, 0);
        EXPECT_EQ(ed().REDO_COUNT, 0);
        EXPECT_EQ(ed().UNDO_ENABLED, 0);
        EXPECT_EQ(ed().REDO_ENABLED, 0);
        EXPECT_EQ(journalSize(), 0);  // no part of an operation is left behind

        // Journalled afresh from the next operation on.
        enter(2, 1, "4");
        EXPECT_EQ(ed().UNDO_ENABLED, 1);
        UNDOCHANGES();
        EXPECT_EQ(cellBytes(2, 1), Cell{});
        // The undo reached the new entry and nothing older, so the operation whose record was lost
        // cannot be taken back.
        EXPECT_EQ(REALVM(1, 1), f.changes);
        expectMessage(&UNDOCHANGES, 105);
    }
}

TEST_F(Journal, ARealFullDeviceGivesUpTheHistory)
{
    // On Linux this device refuses writes with "no space left". Mode "r+" does not create a file,
    // so where the device is missing the open fails and the test is skipped.
    std::FILE* full = std::fopen("/dev/full", "r+");
    if (!full) GTEST_SKIP() << "no /dev/full";
    std::fclose(ed().JOURNAL_FILE);
    ed().JOURNAL_FILE = full;
    makeData(2, 2);

    TestUser user;
    user.expect("Message").press("OK");
    enter(1, 2, "3.5");
    EXPECT_EQ(user.numbers("message"), std::vector<int>{140});
    EXPECT_EQ(REALVM(1, 2), 3.5);
    EXPECT_EQ(ed().UNDO_ENABLED, 0);
    expectMessage(&UNDOCHANGES, 105);
}

TEST_F(Journal, AFileSizeLimitRefusingTheWriteGivesUpTheHistory)
{
    // The kernel refuses a write beyond the limit as a full disk refuses it
    // (EFBIG instead of a signal, once SIGXFSZ is ignored).
    rlimit old {};
    // The limit and the signal's handling belong to the whole process, so the old values are kept
    // and put back before the checks.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Lowers the soft limit alone. With the hard limit untouched, a process without special rights
    // can raise it again afterwards.
    small.rlim_cur = 100'000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    makeData(2, 2);

    {
        TestUser user;
        user.expect("Message").press("OK");
        // At 100000 changes the records need far more than the 100000 bytes allowed, so the limit
        // is met whatever the size of the buffer.
        countingOperation(100000);
        EXPECT_EQ(user.numbers("message"), std::vector<int>{140});
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(REALVM(1, 1), 100000.0);
    EXPECT_EQ(ed().OP_COUNT, 0);
    EXPECT_EQ(journalSize(), 0);
    expectMessage(&UNDOCHANGES, 105);
}

// The big block of 10000 x 1000 cells (untouched pages cost nothing) and an
// operation that sets `n` distinct cells, cell k to k, in the order of the block.
class JournalLarge : public Journal {
protected:
    void SetUp() override
    {
        // The base fixture supplies the clean state and the file. Its small block is then replaced
        // by one from the default allocator, and the data are set to 1000 x 1000.
        Journal::SetUp();
        setCellAllocator(nullptr);
        attachBlock();
        EMPTYJOURNAL();
        makeData(1000, 1000);
    }
    // Cell numbers start at 1 and run along a case first: 1000 is case 1, variable 1000, and 1001
    // is case 2, variable 1.
    static int caseOf(int k) { return (k - 1) / 1000 + 1; }
    static int varOf(int k) { return (k - 1) % 1000 + 1; }
    static void setDistinctCells(int n)
    {
        SAVEPRIORPARMS();
        for (int k = 1; k <= n; ++k) {
            SAVEPRIORS(caseOf(k), varOf(k));
            // The value is the cell's own number, so a cell restored to the wrong place is
            // noticed. As k starts at 1, no new value equals the zero bytes of an unset cell.
            setCell(caseOf(k), varOf(k), numberCell(k));
            SAVECHANGE(caseOf(k), varOf(k));
        }
        // A parameter to watch beside the cells: 1200 once the operation is in effect, 1000 when
        // it is taken back. The cells do not need the room, since even 300000 of them end in case
        // 300.
        ds().N_CASES = 1200;
        SAVECURRPARMS();
    }
    // How many of the first n cells still hold their new value; the rest
    // must be back to unset, and the kept ones must come first.
    static int keptPrefix(int n)
    {
        // Undo works from the last change to the first. One that stops halfway therefore leaves
        // the earliest cells with their new values, and the count of those tells how far it came.
        int kept = 0;
        while (kept < n && cellBytes(caseOf(kept + 1), varOf(kept + 1)) == numberCell(kept + 1)) ++kept;
        for (int k = kept + 1; k <= n; ++k)
            if (cellBytes(caseOf(k), varOf(k)) != Cell{}) {
                ADD_FAILURE() << "cell " << k << " is neither its new value nor taken back";
                break;
            }
        return kept;
    }
    // The state after a failed read: one message, no history in either direction, the data marked
    // as changed and the wait notice taken down on this path too.
    static void expectGivenUpWith141(TestUser& user)
    {
        EXPECT_EQ(user.numbers("message"), std::vector<int>{141});
        EXPECT_EQ(ed().OP_COUNT, 0);
        EXPECT_EQ(ed().REDO_COUNT, 0);
        EXPECT_EQ(ed().UNDO_ENABLED, 0);
        EXPECT_EQ(ed().REDO_ENABLED, 0);
        EXPECT_EQ(ed().DATA_CHANGED, 1);
        EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
    }
};

TEST_F(JournalLarge, AnOperationLargerThanTheBuffersIsTakenBackAndAppliedWhole)
{
    const int n = 300000;
    setDistinctCells(n);
    UNDOCHANGES();
    EXPECT_EQ(keptPrefix(n), 0);
    EXPECT_EQ(ds().N_CASES, 1000);
    REDOCHANGES();
    EXPECT_EQ(keptPrefix(n), n);
    EXPECT_EQ(ds().N_CASES, 1200);
}

TEST_F(JournalLarge, AReadFailureMidUndoLeavesAPartUndoneAndSaysSo)
{
    const int n = 200000;
    setDistinctCells(n);
    const long long size = journalSize();
    {
        TestUser user;
        user.expect("Message").press("OK");
        // Half the file's size places the failure among the changes. The checks below ask only for
        // some cells kept and some not, as the exact spot depends on how much is read at a time.
        injectJournalFault(JournalFault::Read, size / 2);
        UNDOCHANGES();
        expectGivenUpWith141(user);
    }
    const int kept = keptPrefix(n);
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, n);
    EXPECT_EQ(ds().N_CASES, 1200);  // the parameters stay as they were
    expectMessage(&UNDOCHANGES, 105);
    expectMessage(&REDOCHANGES, 103);

    enter(1, 1, "77");
    UNDOCHANGES();
    // At least one cell was kept, and cell 1 is the last that undo would reach, so (1, 1) still
    // held 1 when 77 was entered. Undo returns to that, not to the unset cell.
    EXPECT_EQ(REALVM(1, 1), 1.0);
}

TEST_F(JournalLarge, AReadFailureAtTheStartOfRedoAppliesNothing)
{
    const int n = 1000;
    setDistinctCells(n);
    // This undo has to succeed before the fault is set, or there would be nothing to redo.
    UNDOCHANGES();
    TestUser user;
    user.expect("Message").press("OK");
    injectJournalFault(JournalFault::Read, 0);
    REDOCHANGES();
    expectGivenUpWith141(user);
    EXPECT_EQ(keptPrefix(n), 0);
    // Neither the cells nor the parameters move: the count stays at 1000 and does not take the
    // trailer's 1200.
    EXPECT_EQ(ds().N_CASES, 1000);
}

// Real read failures, no hook: a journal the program may write but not read,
// and one cut short behind its back.
TEST_F(Journal, AJournalThatCannotBeReadIsGivenUpOnUndoAndRedo)
{
    makeData(3, 3);
    char path[] = "/tmp/torvik-journal-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::fclose(ed().JOURNAL_FILE);
    // Opened for writing alone, so reads fail because of the mode of the stream, whatever rights
    // the user running the test has.
    ed().JOURNAL_FILE = std::fopen(path, "w");
    // The name goes at once, while the open stream keeps the file itself until it is closed.
    // Nothing is left in /tmp even if the test stops early.
    unlink(path);
    enter(1, 1, "5");
    {
        TestUser user;
        user.expect("Message").press("OK");
        UNDOCHANGES();
        EXPECT_EQ(user.numbers("message"), std::vector<int>{141});
    }
    // The failure comes before a change is taken back, so the entry stands.
    EXPECT_EQ(REALVM(1, 1), 5.0);
    EXPECT_EQ(ed().OP_COUNT, 0);

    std::fclose(ed().JOURNAL_FILE);
    ed().JOURNAL_FILE = std::tmpfile();
    EMPTYJOURNAL();
    enter(2, 2, "6");
    enter(3, 3, "7");
    UNDOCHANGES();
    // The two entries fill six records, and the undone one holds the last three. Cutting the file
    // to four leaves it its header without change or trailer, so Redo finds it incomplete.
    ASSERT_EQ(ftruncate(fileno(ed().JOURNAL_FILE), 4 * JOURNAL_RECORD_BYTES), 0);
    {
        TestUser user;
        user.expect("Message").press("OK");
        REDOCHANGES();
        EXPECT_EQ(user.numbers("message"), std::vector<int>{141});
    }
    EXPECT_EQ(cellBytes(3, 3), Cell{});
    EXPECT_EQ(REALVM(2, 2), 6.0);
    // The first entry's records were still whole, yet its history goes too: the journal is given
    // up as one, while the value 6 stays in the data.
    expectMessage(&UNDOCHANGES, 105);
}

}  // namespace
