// Undo and Redo through the editor's keys: the data, the table's size, the
// names, the focus and the scroll position come back as they were.
#include "editor/editor_fixture.h"

#include <random>

#include "editor/editor_commands.h"

namespace {

TEST_F(EditorTest, AnEntryIsUndoneToTheExactFormerCellAndRedoneOnce)
{
    load({"Age", "Sex"}, "NC", {{"34", "M"}, {".", " "}});
    open();
    TestUser user;
    user.always("Message").press("OK");
    keys("Down");  // case 2: a missing value
    type("40");
    keys("Return");
    EXPECT_EQ(REALVM(2, 1), 40.0);
    EXPECT_EQ(EDITOR_VAR.UNDO_ENABLED, 1);
    keys("Ctrl+Z");
    EXPECT_EQ(REALVM(2, 1), MISSING_VALUE);
    EXPECT_EQ(EDITOR_VAR.FOCUS_CASE, 2);  // the focus is where it was before the entry
    EXPECT_EQ(EDITOR_VAR.FOCUS_VAR, 1);
    EXPECT_EQ(EDITOR_VAR.UNDO_ENABLED, 0);
    EXPECT_EQ(EDITOR_VAR.REDO_ENABLED, 1);
    keys("Ctrl+Y");
    EXPECT_EQ(REALVM(2, 1), 40.0);
    EXPECT_EQ(EDITOR_VAR.FOCUS_VAR, 1);   // the entry is made before Enter moves on
    keys("Ctrl+Y");
    EXPECT_EQ(user.numbers("message"), std::vector<int>{103});
}

TEST_F(EditorTest, UndoRightAfterOpeningHasNothingToTakeBack)
{
    load({"Age"}, "N", {{"34"}});
    open();
    TestUser user;
    user.always("Message").press("OK");
    EXPECT_EQ(ED_UNDO(), 2);
    EXPECT_EQ(ED_REDO(), 2);
    EXPECT_EQ(user.numbers("message"), (std::vector<int>{105, 103}));
}

TEST_F(EditorTest, UndoingAnEntryBeyondTheDataShrinksTheTableAgain)
{
    load({"Age", "Sex"}, "NC", {{"34", "M"}, {"51", "F"}});
    open();
    const EditorVar& e = EDITOR_VAR;
    const Dataset& d = GLOBAL_VAR.DATA;
    const int hRange = e.HSCROLL_RANGE, vRange = e.VSCROLL_RANGE;
    const std::vector<unsigned char> before(d.CELL_STORE, d.CELL_STORE + 8 * d.MAX_VARS * CELL_BYTES);
    click(4, 4);  // two cases and two variables beyond the data
    type("9");
    keys("Return");
    EXPECT_EQ(d.N_VARS, 4);
    EXPECT_EQ(d.N_CASES, 4);
    EXPECT_EQ(d.VAR_NAME[3].trimmed(), "Var00003");
    keys("Ctrl+Z");
    EXPECT_EQ(d.N_VARS, 2);
    EXPECT_EQ(d.N_CASES, 2);
    EXPECT_TRUE(d.VAR_NAME[3].isBlank());
    EXPECT_TRUE(d.VAR_NAME[4].isBlank());
    EXPECT_EQ(e.HSCROLL_RANGE, hRange);
    EXPECT_EQ(e.VSCROLL_RANGE, vRange);
    EXPECT_EQ(e.FOCUS_VAR, 4);
    EXPECT_EQ(e.FOCUS_CASE, 4);
    EXPECT_EQ(e.SELECTION_ON, 0);
    // Every byte of the cells touched, the unset ones included, is as before.
    const std::vector<unsigned char> after(d.CELL_STORE, d.CELL_STORE + 8 * d.MAX_VARS * CELL_BYTES);
    EXPECT_EQ(after, before);
}

TEST_F(EditorTest, ANewEntryAfterUndoLeavesNothingToRedo)
{
    load({"Age"}, "N", {{"1"}, {"2"}, {"3"}});
    open();
    TestUser user;
    user.always("Message").press("OK");
    for (const char* v : {"10", "20", "30"}) {
        type(v);
        keys("Down");
    }
    keys("Ctrl+Z");
    keys("Ctrl+Z");
    keys("Ctrl+Z");
    EXPECT_EQ(REALVM(1, 1), 1.0);
    EXPECT_EQ(EDITOR_VAR.REDO_ENABLED, 1);
    type("7");
    keys("Return");
    EXPECT_EQ(EDITOR_VAR.REDO_ENABLED, 0);
    keys("Ctrl+Y");
    EXPECT_EQ(user.numbers("message"), std::vector<int>{103});
    EXPECT_EQ(REALVM(2, 1), 2.0);
}

TEST_F(EditorTest, UndoWhileTypingTakesBackOnlyTheTyping)
{
    load({"Age"}, "N", {{"1"}});
    open();
    type("5");
    keys("Return");
    keys("Ctrl+Home");
    type("8");
    keys("Ctrl+Z");
    EXPECT_EQ(cellEditBox().text(), "");
    EXPECT_EQ(REALVM(1, 1), 5.0);
    keys("Ctrl+Z");
    EXPECT_EQ(REALVM(1, 1), 1.0);
}

// Entries, names, undos and redos at random, on the editor and on a plain
// model of the table; they must agree after every step, and undoing all
// must give back the starting cell block byte for byte.
struct Model {
    int vars = 0, cases = 0;
    std::vector<std::string> names;              // 1-based
    std::vector<std::vector<std::string>> cells;  // [case][var], display texts
};

Model snapshot()
{
    const Dataset& d = GLOBAL_VAR.DATA;
    Model m;
    m.vars = d.N_VARS;
    m.cases = d.N_CASES;
    m.names.push_back("");
    for (int v = 1; v <= d.N_VARS; ++v) m.names.push_back(d.VAR_NAME[v].trimmed());
    m.cells.resize(d.N_CASES + 1);
    for (int c = 1; c <= d.N_CASES; ++c) {
        m.cells[c].push_back("");
        for (int v = 1; v <= d.N_VARS; ++v) m.cells[c].push_back(GETVIRTUAL(c, v));
    }
    return m;
}

bool same(const Model& a, const Model& b)
{
    return a.vars == b.vars && a.cases == b.cases && a.names == b.names && a.cells == b.cells;
}

// The display text a stored entry gets, worked out without the editor: a
// number right-adjusted with 3 decimals in 12 characters, a text
// left-adjusted, a missing number as "." under the decimal point.
std::string shown(const std::string& typed, char type)
{
    if (type == 'C') {
        std::string s = typed;
        s.resize(12, ' ');
        return s;
    }
    if (typed == ".") return std::string(8, ' ') + "." + std::string(3, ' ');
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%12.3f", std::stod(typed));
    return buffer;
}

TEST_F(EditorTest, RandomEntriesUndosAndRedosAgreeWithAPlainModel)
{
    load({"Num", "Txt"}, "NC", {{"1", "a"}, {"2", "b"}});
    open();
    TestUser user;
    user.always("Torvik Error Message").press("OK");
    user.always("Message").press("OK");
    const Dataset& d = GLOBAL_VAR.DATA;
    const EditorVar& e = EDITOR_VAR;
    const std::size_t blockBytes = std::size_t(d.MAX_CASES) * d.MAX_VARS * CELL_BYTES;
    const std::vector<unsigned char> startBlock(d.CELL_STORE, d.CELL_STORE + blockBytes);
    const Model start = snapshot();

    std::vector<Model> done{start};  // done.back() is the state now
    std::vector<Model> undone;
    std::mt19937 random(20261221);
    int nameCounter = 0;
    for (int step = 0; step < 1500; ++step) {
        const int what = int(random() % 10);
        if (what < 6) {
            // An entry in a random cell of the first page; the name row now and then.
            const int row = int(random() % 4), col = 1 + int(random() % 3);
            click(row, col);
            const int v = e.FOCUS_VAR, c = e.FOCUS_CASE;
            const char kind = d.VAR_TYPE[v];
            Model next = done.back();
            std::string typed;
            bool valid = true;
            if (row == 0) {
                typed = "N" + std::to_string(++nameCounter);
            } else if (kind == 'C') {
                typed = std::string(1, char('a' + random() % 26)) + std::to_string(random() % 100);
            } else if (random() % 8 == 0) {
                typed = "abc";  // not a number: refused
                valid = false;
            } else if (random() % 8 == 0) {
                typed = ".";
            } else {
                typed = std::to_string(int(random() % 2000) - 1000) + ".5";
            }
            type(typed);
            keys("Return");
            if (!valid) {
                keys("Esc");
                ASSERT_TRUE(same(snapshot(), done.back())) << "step " << step;
                continue;
            }
            // What the model expects: the table grows to hold the entry.
            if (v > next.vars) {
                for (int nv = next.vars + 1; nv <= v; ++nv) {
                    char g[16];
                    std::snprintf(g, sizeof g, "Var%05d", nv);
                    next.names.push_back(g);
                    for (int k = 1; k <= next.cases; ++k) next.cells[k].push_back(shown(".", d.VAR_TYPE[nv]));
                }
                next.vars = v;
            }
            if (row > 0 && c > next.cases) {
                for (int k = next.cases + 1; k <= c; ++k) {
                    next.cells.emplace_back(1, "");
                    for (int nv = 1; nv <= next.vars; ++nv)
                        next.cells[k].push_back(d.VAR_TYPE[nv] == 'C' ? std::string(12, ' ') : shown(".", 'N'));
                }
                next.cases = c;
            }
            if (row == 0)
                next.names[v] = typed;
            else
                next.cells[c][v] = shown(typed, kind);
            done.push_back(next);
            undone.clear();
        } else if (what < 8) {
            keys("Ctrl+Z");
            if (done.size() > 1) {
                undone.push_back(done.back());
                done.pop_back();
            }
        } else {
            keys("Ctrl+Y");
            if (!undone.empty()) {
                done.push_back(undone.back());
                undone.pop_back();
            }
        }
        ASSERT_TRUE(same(snapshot(), done.back())) << "step " << step;
    }

    // Redoing everything goes on through what the last undos took back.
    const Model end = undone.empty() ? done.back() : undone.front();
    while (e.OP_COUNT > 0) keys("Ctrl+Z");
    EXPECT_TRUE(same(snapshot(), start));
    EXPECT_EQ(std::memcmp(d.CELL_STORE, startBlock.data(), blockBytes), 0);
    while (e.REDO_COUNT > 0) keys("Ctrl+Y");
    EXPECT_TRUE(same(snapshot(), end));
}

}  // namespace
