/*
 * Drives the dataset's cell store through its whole life: obtaining, fitting and wiping the block,
 * writing texts and numbers into cells, and reading them back as numbers, 12-character names or
 * display texts. The calls under test share the one dataset in GLOBAL_VAR, so the fixture resets
 * it and obtains a block before a test sets its counts and types. Tests about memory swap in an
 * allocator that logs requests and refuses those above a limit, which makes the sequence of
 * attempted sizes checkable. Where a cell lies outside the current counts, tests raise the counts
 * afterwards to look at what was left there. A seeded random run compares the store with a plain
 * array, and the last tests cover texts too long in bytes for a cell.
 */
#include "data/dataset_store.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "state/global_state.h"
#include "state/error_hook.h"

namespace {

Dataset& D() { return GLOBAL_VAR.DATA; }

// What the allocator was asked for, and where it starts to say yes.
std::vector<std::size_t> g_requests;
// SetUp clears the two logs but not this limit, so a test must set it before it requests memory
// through grantUpTo.
std::size_t g_largestGranted = 0;

void* grantUpTo(std::size_t bytes)
{
    // Logged before the decision, so refused sizes are counted too.
    g_requests.push_back(bytes);
    return bytes <= g_largestGranted ? std::calloc(bytes, 1) : nullptr;
}

// Flat list of three integers per error: number, row, column. One error 1 without a position reads
// {1, 0, 0}.
std::vector<int> g_shownErrors;
void recordError(int number, int row, int column)
{
    g_shownErrors.push_back(number);
    g_shownErrors.push_back(row);
    g_shownErrors.push_back(column);
}

class StoreTest : public ::testing::Test {
protected:
    // The handle is local because the tests reach the block through D().CELL_STORE. The assertion
    // stops a test early when no block could be had.
    void SetUp() override
    {
        resetGlobalState();
        g_requests.clear();
        g_shownErrors.clear();
        unsigned char* handle = nullptr;
        ALLOCMEM(handle);
        ASSERT_NE(handle, nullptr);
    }
    void TearDown() override
    {
        // Without this the next SetUp would obtain its block through grantUpTo and whatever limit
        // this test left behind.
        setCellAllocator(nullptr);
        setErrorHandler(nullptr);
        resetGlobalState();
    }
    // A fresh block from an allocator that grants up to `bytes`.
    static void allocateUpTo(std::size_t bytes)
    {
        // The block from SetUp goes first, so the one held afterwards can only have come from
        // grantUpTo.
        RELEASEMEM();
        g_largestGranted = bytes;
        setCellAllocator(grantUpTo);
        unsigned char* handle = nullptr;
        ALLOCMEM(handle);
    }
    // A dataset of `cases` x `types.size()` with the given types.
    static void shape(int cases, const std::string& types)
    {
        // Sets counts and types only; the cells keep their bytes. VAR_TYPE counts from 1, so "NC"
        // makes variable 1 numeric and variable 2 character, and entries past the string keep
        // their old type.
        D().N_CASES = cases;
        D().N_VARS = static_cast<int>(types.size());
        for (std::size_t i = 0; i < types.size(); ++i) D().VAR_TYPE[i + 1] = types[i];
    }
};

// A cell takes 12 bytes whatever its type: 60 x 20 cells are 14,400 bytes, 10000 x 1000 are
// 120,000,000.
constexpr std::size_t cellBytes(std::size_t cases, std::size_t vars) { return cases * vars * 12; }

TEST_F(StoreTest, AmpleMemoryGivesTheFullBlockZeroFilled)
{
    EXPECT_EQ(D().MAX_CASES, 10000);
    EXPECT_EQ(D().MAX_VARS, 1000);
    const unsigned char* block = D().CELL_STORE;
    const std::size_t last = cellBytes(10000, 1000) - 1;
    // Samples the first byte, the last byte of the first cell, the middle and the very last byte,
    // instead of walking through 120 million.
    for (std::size_t at : {std::size_t{0}, std::size_t{11}, last / 2, last}) EXPECT_EQ(block[at], 0) << at;
}

TEST_F(StoreTest, RefusingTheTenSizesFallsBackTo60By20)
{
    RELEASEMEM();
    // Even the smallest of the ten sizes, 1000 x 910, needs 10,920,000 bytes, so a limit of 14,400
    // lets only the last resort through.
    g_largestGranted = cellBytes(60, 20);
    setCellAllocator(grantUpTo);
    D().N_VARS = 4;
    D().N_CASES = 9;
    D().VAR_NAME[2] = "Age";
    unsigned char* handle = nullptr;
    ALLOCMEM(handle);

    std::vector<std::size_t> expected;
    // Each step gives up 1000 cases and 10 variables: 10000 x 1000, 9000 x 990, down to 1000 x 910
    // at k = 9.
    for (int k = 0; k < 10; ++k) expected.push_back(cellBytes(10000 - 1000 * k, 1000 - 10 * k));
    expected.push_back(cellBytes(60, 20));
    EXPECT_EQ(g_requests, expected);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle, D().CELL_STORE);
    EXPECT_EQ(D().MAX_CASES, 60);
    EXPECT_EQ(D().MAX_VARS, 20);
    // The counts and the variable tables are not the allocator's business.
    EXPECT_EQ(D().N_VARS, 4);
    EXPECT_EQ(D().N_CASES, 9);
    EXPECT_EQ(D().VAR_NAME[2], "Age");
}

TEST_F(StoreTest, TheFirstSizeGrantedIsKept)
{
    // 7000 x 970 is the fourth size on the ladder (k = 3); the three before it are larger and
    // refused, hence four requests and no further ones.
    g_largestGranted = cellBytes(7000, 970);
    setCellAllocator(grantUpTo);
    unsigned char* handle = nullptr;
    ALLOCMEM(handle);
    EXPECT_EQ(g_requests.size(), 4u);
    EXPECT_EQ(D().MAX_CASES, 7000);
    EXPECT_EQ(D().MAX_VARS, 970);
}

TEST_F(StoreTest, RefusingEverythingLeavesNoBlockAndSafeAccess)
{
    g_largestGranted = 0;
    setCellAllocator(grantUpTo);
    // Starts as a non-null address, so finding null afterwards proves that ALLOCMEM wrote the
    // handle on failure.
    unsigned char* handle = reinterpret_cast<unsigned char*>(&handle);
    ALLOCMEM(handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(D().CELL_STORE, nullptr);
    EXPECT_EQ(g_requests.size(), 11u);
    // The capacity stays at the last size tried although no block exists, so a capacity above zero
    // does not tell that there is memory behind it.
    EXPECT_EQ(D().MAX_CASES, 60);
    EXPECT_EQ(D().MAX_VARS, 20);

    // Both cells lie within the counts and the capacity; the absent block is the only reason for
    // the calls below to do nothing or to answer with missing and blank.
    shape(1, "NC");
    PUTVIRTUAL("5", 1, 1);
    COPYVIRTUAL(1, 1, 1, 2);
    EXPECT_EQ(REALVM(1, 1), MISSING_VALUE);
    EXPECT_EQ(CHARVM(1, 2), Name12());
    EXPECT_EQ(GETVIRTUAL(1, 1)[0], '\0');
}

TEST_F(StoreTest, CellsLieCaseAfterCaseWithTheCapacityAsRowLength)
{
    shape(3, "NNN");
    PUTVIRTUAL("42.5", 2, 3);
    double x = 0;
    // Case 2, variable 3 is cell (2 - 1) * 1000 + (3 - 1) = 1002. The row length is MAX_VARS, not
    // the N_VARS of 3. The value is copied out because a 12-byte cell need not be aligned for a
    // double.
    std::memcpy(&x, D().CELL_STORE + (1 * 1000 + 2) * 12, sizeof x);
    EXPECT_EQ(x, 42.5);
}

TEST_F(StoreTest, AFittedBlockHasTheGivenShapeWithinTheCapacity)
{
    struct Case {
        int cases, vars, maxCases, maxVars;
    } cases[] = {
        {3, 2, 3, 2},          // the file's own shape
        {0, 0, 1, 1},          // nothing to hold still leaves a cell
        {20000, 5, 10000, 5},  // never beyond what the held block could take
        {7, 4000, 7, 1000},
    };
    for (const Case& c : cases) {
        unsigned char* handle = nullptr;
        // A fit is limited by the block held at that moment, so each row starts again from the
        // full one. After the 3 x 2 fit, the 10000 x 5 case could not be reached.
        ALLOCMEM(handle);
        ASSERT_TRUE(fitCellBlock(c.cases, c.vars)) << c.cases << " x " << c.vars;
        EXPECT_EQ(D().MAX_CASES, c.maxCases);
        EXPECT_EQ(D().MAX_VARS, c.maxVars);
    }

    // The rows are as long as the new capacity: case 2, variable 1 follows
    // the two cells of case 1.
    unsigned char* handle = nullptr;
    // The loop ended with a 7 x 1000 block; this returns to the full capacity before the last fit.
    ALLOCMEM(handle);
    ASSERT_TRUE(fitCellBlock(3, 2));
    shape(3, "NN");
    PUTVIRTUAL("42.5", 2, 1);
    PUTVIRTUAL("7", 3, 2);
    double x = 0;
    // With rows of 2 cells, case 2, variable 1 is the third cell, at byte 24. With the earlier row
    // length of 1000 it would be at byte 12,000.
    std::memcpy(&x, D().CELL_STORE + 2 * 12, sizeof x);
    EXPECT_EQ(x, 42.5);
    EXPECT_EQ(REALVM(3, 2), 7.0);
    EXPECT_EQ(REALVM(2, 2), 0.0);
    // Beyond the fitted block nothing is reached.
    D().N_CASES = 4;
    // Case 4 is within N_CASES but beyond MAX_CASES, which is 3. Being counted is not enough for a
    // cell to be reached.
    PUTVIRTUAL("1", 4, 1);
    EXPECT_EQ(REALVM(4, 1), MISSING_VALUE);
}

TEST_F(StoreTest, FittingRefusesADatasetInUseAndKeepsTheBlockItCannotReplace)
{
    shape(2, "NN");
    PUTVIRTUAL("5", 2, 2);
    const unsigned char* before = D().CELL_STORE;
    // The requested shape equals the dataset's own, yet the fit is refused because the counts are
    // not zero: a new row length would misplace the stored cells.
    EXPECT_FALSE(fitCellBlock(2, 2));
    EXPECT_EQ(D().CELL_STORE, before);
    EXPECT_EQ(D().MAX_VARS, 1000);
    EXPECT_EQ(REALVM(2, 2), 5.0);

    // Both counts go back to zero, so the next refusal can only come from the allocator. The old
    // block and its capacities must survive that failure.
    shape(0, "");
    g_largestGranted = 0;
    setCellAllocator(grantUpTo);
    EXPECT_FALSE(fitCellBlock(2, 2));
    EXPECT_EQ(D().CELL_STORE, before);
    EXPECT_EQ(D().MAX_CASES, 10000);
    EXPECT_EQ(D().MAX_VARS, 1000);
}

TEST_F(StoreTest, NumericTextsAreStoredByTheRule)
{
    shape(1, "N");
    // Blanks and control characters drop out before the number is read, and D serves as an
    // exponent letter. Magnitudes from 1.0e35 up are missing, so 9.9E34 stays and 1.0E35 does not;
    // 1e400 overflows to missing, while 1e-400 underflows to 0.
    struct Case { const char* text; double stored; };
    const Case cases[] = {
        {"", MISSING_VALUE},      {"    ", MISSING_VALUE},   {".", MISSING_VALUE},
        {" . ", MISSING_VALUE},   {"1e36", MISSING_VALUE},   {"-2.5E40", MISSING_VALUE},
        {"1.0E35", MISSING_VALUE}, {"-1.0e35", MISSING_VALUE}, {"9.9E34", 9.9e34},
        {"-9.99e34", -9.99e34},   {"1e400", MISSING_VALUE},  {"12 345", 12345.0},
        {"1 234", 1234.0},        {"- 5", -5.0},             {"\t3\r\n", 3.0},
        {"2.5d-1", 0.25},         {"+.5", 0.5},              {"7.", 7.0},
        {"abc", MISSING_VALUE},   {"e5", MISSING_VALUE},     {"1,5", MISSING_VALUE},
        {"1.2.3", MISSING_VALUE}, {"-", MISSING_VALUE},      {"1e-400", 0.0},
    };
    for (const Case& c : cases) {
        // A known value goes in first, so a text that was ignored instead of stored as missing
        // would show up as 999.
        PUTVIRTUAL("999", 1, 1);
        PUTVIRTUAL(c.text, 1, 1);
        EXPECT_EQ(REALVM(1, 1), c.stored) << "'" << c.text << "'";
    }
}

TEST_F(StoreTest, CharacterTextsAreSqueezedAndCut)
{
    shape(1, "C");
    // Blanks are removed before the cut to 12, so they use up none of the room: "12 345" is kept
    // as the five characters "12345".
    struct Case { const char* text; const char* stored; };
    const Case cases[] = {
        {"12 345", "12345"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
        {"  New\tYork  ", "NewYork"},
        {"", ""},
        // Control characters go; the bytes of UTF-8 characters stay.
        {"a\x01" "b\x7f" "c\xc3\xa9", "abc\xc3\xa9"},
    };
    for (const Case& c : cases) {
        PUTVIRTUAL(c.text, 1, 1);
        EXPECT_EQ(CHARVM(1, 1), Name12(c.stored)) << c.text;
    }
    // A view of nothing, as a short row pads its missing fields with.
    PUTVIRTUAL("X", 1, 1);
    // The X written just before must be gone: an empty view is stored as a blank text, not
    // skipped.
    PUTVIRTUAL(std::string_view(), 1, 1);
    EXPECT_EQ(CHARVM(1, 1), Name12(""));
}

TEST_F(StoreTest, TextsBeyond250CharactersAndCellsBeyondTheDataAreIgnored)
{
    shape(2, "NC");
    PUTVIRTUAL("1", 1, 1);
    // At 251 characters the write is dropped and the 1 stays. The next text has 249 blanks and a
    // digit, 250 in all, and is accepted: blanks count toward the limit, and the limit itself is
    // allowed.
    PUTVIRTUAL(std::string(251, '2'), 1, 1);
    EXPECT_EQ(REALVM(1, 1), 1.0);
    PUTVIRTUAL(std::string(249, ' ') + "3", 1, 1);
    EXPECT_EQ(REALVM(1, 1), 3.0);

    // Cells (3, 1) and (1, 3) have room in the block but lie outside the counts of 2 x 2, and
    // writes obey the counts.
    for (auto [c, v] : {std::pair{3, 1}, {0, 1}, {1, 0}, {1, 3}, {-1, 1}}) PUTVIRTUAL("8", c, v);
    // Reads outside the counts answer with the missing value, so the counts must grow before the
    // untouched zeros can be seen.
    D().N_CASES = 3;
    D().N_VARS = 3;
    EXPECT_EQ(REALVM(3, 1), 0.0) << "the write to case N_CASES + 1 must not have happened";
    EXPECT_EQ(REALVM(1, 3), 0.0);
    PUTVIRTUAL("8", 3, 1);
    EXPECT_EQ(REALVM(3, 1), 8.0);
}

// A run of a row's numbers at once: each cell as PUTVIRTUAL leaves it for
// the number's text, character cells and cells outside the data untouched.
TEST_F(StoreTest, NumbersOfARowAreStoredAsTheirTextsWouldBe)
{
    shape(2, "NCNN");
    const double xs[] = {1.5, 2.0, -0.0, 7.25, 9.0};
    PUTVIRTUAL("abc", 1, 2);
    // The run starts at case 1, variable 1. Variable 2 is a character column: it uses up the 2.0
    // without storing it, so 7.25 still lands in variable 4.
    PUTNUMBERS(xs, 5, 1, 1);       // the fifth lies beyond N_VARS
    PUTNUMBERS(xs + 3, 1, 3, 1);   // a case beyond N_CASES
    PUTNUMBERS(xs, 2, 2, 0);       // variable 0 does not exist: only xs[1] lands, in variable 1
    const std::string texts[] = {"1.5", "2", "-0", "7.25"};
    // Brings variable 5 into reach, to show below that the fifth number was not written there.
    D().N_VARS = 5;
    for (int v = 1; v <= 4; ++v) {
        if (v == 2) continue;
        // Read before the same cell is overwritten through PUTVIRTUAL, so both routes are compared
        // on one cell.
        const double got = REALVM(1, v);
        PUTVIRTUAL(texts[v - 1], 1, v);
        const double want = REALVM(1, v);
        // Compares bytes because == would treat -0.0 and 0.0 as equal.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << v;
    }
    EXPECT_EQ(CHARVM(1, 2).trimmed(), "abc");
    EXPECT_EQ(REALVM(1, 5), 0.0);
    EXPECT_EQ(REALVM(2, 1), 2.0);
    EXPECT_EQ(REALVM(2, 3), 0.0);
    D().N_CASES = 3;
    EXPECT_EQ(REALVM(3, 1), 0.0);
}

TEST_F(StoreTest, CountsRaisedBeyondTheCapacityStillStayInTheBlock)
{
    allocateUpTo(cellBytes(60, 20));
    // One more than the block holds each way. Unchecked, case 61 would start at byte 14,400, just
    // past the end, and variable 21 of case 1 would fall on case 2, variable 1.
    D().N_CASES = 61;
    D().N_VARS = 21;
    PUTVIRTUAL("1", 61, 1);
    PUTVIRTUAL("1", 1, 21);
    EXPECT_EQ(REALVM(61, 1), MISSING_VALUE);
    EXPECT_EQ(GETVIRTUAL(1, 21)[0], '\0');
}

TEST_F(StoreTest, WritingTheUnsetCellMakesTheCellUnsetAgain)
{
    shape(1, "NC");
    PUTVIRTUAL("5", 1, 1);
    PUTVIRTUAL("abc", 1, 2);
    // This one text turns a cell back into zero bytes, which read as 0.0 in a numeric column, not
    // as missing, and as 12 zero bytes in a character column.
    PUTVIRTUAL(unsetCellText(), 1, 1);
    PUTVIRTUAL(std::string(unsetCellText()) + "    ", 1, 2);  // blank padding does not count
    EXPECT_EQ(REALVM(1, 1), 0.0);
    EXPECT_EQ(CHARVM(1, 2).str(), std::string(12, '\0'));
    // The display turns the zero bytes into blanks, so an unset cell and a blank text look alike
    // here; only CHARVM tells them apart.
    EXPECT_EQ(GETVIRTUAL(1, 2), std::string(12, ' '));

    // Shorter than 12, the padding blanks never match the zero bytes: a normal text.
    PUTVIRTUAL(std::string(5, '\0'), 1, 2);
    EXPECT_EQ(CHARVM(1, 2), Name12());
}

TEST_F(StoreTest, DisplayFollowsTheDecimalsOfTheVariable)
{
    shape(1, "N");
    // The field is 12 wide, with the missing dot where the decimal point would stand. A value that
    // does not fit goes to exponent form: 99999999.9996 at 3 decimals rounds to 100000000.000, 13
    // characters. At 10 decimals even 0.0 is shown with an exponent, and a three-digit exponent
    // drops its E.
    struct Case { int decimals; double x; const char* shown; };
    const Case cases[] = {
        {3, 2.5, "       2.500"},
        {3, MISSING_VALUE, "        .   "},
        {3, 1.0e-10, " 1.00000E-10"},
        {3, -1.0e-10, "-1.00000E-10"},
        {3, 123456789012.0, " 1.23457E+11"},
        {3, 99999999.9996, " 1.00000E+08"},  // rounds up out of the field
        {3, 0.0, "       0.000"},
        {0, 7.0, "          7 "},
        {0, -3.5, "         -4 "},
        {0, MISSING_VALUE, "           ."},
        {1, 0.0, "         0.0"},
        {2, 0.125, "        0.13"},
        {5, 1.0e-9, "     0.00000"},
        {9, -0.5, "-0.500000000"},
        {9, -12.5, "-1.25000E+01"},
        {10, -1234.567, "-1.23457E+03"},
        {10, 0.0, " 0.00000E+00"},
        {10, MISSING_VALUE, " .          "},
        {10, 1.0e-300, " 1.00000-300"},
    };
    for (const Case& c : cases) {
        D().VAR_DECIMALS[1] = c.decimals;
        // Puts the double straight into cell (1, 1), the start of the block, so the display is
        // tested on exactly this value without going through text.
        std::memcpy(D().CELL_STORE, &c.x, sizeof c.x);
        EXPECT_EQ(GETVIRTUAL(1, 1), c.shown) << c.decimals << " " << c.x;
    }
}

TEST_F(StoreTest, DisplayOfBytesThatAreNoNumberIsTheMissingForm)
{
    shape(1, "N");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(D().CELL_STORE, &nan, sizeof nan);
    EXPECT_EQ(GETVIRTUAL(1, 1), "        .   ");
    // A character value read as a number (the type changed without a rewrite)
    // still gives a 12-character display.
    D().VAR_TYPE[1] = 'C';
    // Written while the column is of type C, then read as N. The letters make an arbitrary double,
    // so only the length of the display is checked.
    PUTVIRTUAL("abcdefghijkl", 1, 1);
    D().VAR_TYPE[1] = 'N';
    EXPECT_EQ(GETVIRTUAL(1, 1).size(), 12u);
}

TEST_F(StoreTest, DisplayTextLengthAndOutOfRangeMarker)
{
    shape(2, "NC");
    PUTVIRTUAL("1", 1, 1);
    PUTVIRTUAL("abc", 1, 2);
    // A larger width adds blanks after the 12-character field; the number itself does not move.
    EXPECT_EQ(GETVIRTUAL(1, 1, 20), "       1.000" + std::string(8, ' '));
    EXPECT_EQ(GETVIRTUAL(1, 2), "abc         ");
    EXPECT_EQ(GETVIRTUAL(2, 2), std::string(12, ' ')) << "an unset character cell shows blanks";
    EXPECT_EQ(GETVIRTUAL(2, 1), "       0.000") << "an unset numeric cell shows 0";
    for (auto [c, v] : {std::pair{3, 1}, {0, 1}, {1, 3}, {1, 0}}) {
        // A width of 5 does not shorten the answer. The leading zero byte sets a cell outside the
        // data apart from a blank text, which starts with a blank.
        const std::string t = GETVIRTUAL(c, v, 5);
        EXPECT_EQ(t, std::string(1, '\0') + std::string(11, ' ')) << c << "," << v;
    }
}

TEST_F(StoreTest, ReadsAskForTheRightType)
{
    shape(1, "NC");
    PUTVIRTUAL("4", 1, 1);
    PUTVIRTUAL("xy", 1, 2);
    // A read of the wrong type answers like one out of range: missing for REALVM, a blank name for
    // CHARVM. The bytes are not reinterpreted.
    EXPECT_EQ(REALVM(1, 2), MISSING_VALUE);
    EXPECT_EQ(CHARVM(1, 1), Name12());
    EXPECT_EQ(REALVM(1, 1), 4.0);
    EXPECT_EQ(CHARVM(1, 2), Name12("xy"));
    EXPECT_EQ(REALVM(2, 1), MISSING_VALUE);
    EXPECT_EQ(CHARVM(0, 2), Name12());
}

TEST_F(StoreTest, CopyReachesTheWholeCapacityAndCopiesByTheSourceType)
{
    shape(1, "NC");
    PUTVIRTUAL("6.5", 1, 1);
    PUTVIRTUAL("abcdefghijkl", 1, 2);
    // The counts are 1 x 2, yet this target is accepted: a copy is bounded by the capacity, where
    // PUTVIRTUAL is also bounded by the counts.
    COPYVIRTUAL(1, 1, 10000, 1000);
    COPYVIRTUAL(1, 1, 10001, 1);   // beyond the capacity: nothing
    COPYVIRTUAL(1, 1, 1, 1001);
    // Case 0 does not exist as a source, so the target must keep its 6.5.
    COPYVIRTUAL(0, 1, 1, 1);
    // REALVM obeys the counts, so they are raised to make the far corner readable.
    D().N_CASES = 10000;
    D().N_VARS = 1000;
    EXPECT_EQ(REALVM(10000, 1000), 6.5);
    EXPECT_EQ(REALVM(1, 1), 6.5);

    // A numeric source moves 8 bytes: the last 4 of the target stay.
    D().VAR_TYPE[3] = 'C';
    PUTVIRTUAL("abcdefghijkl", 1, 3);
    // The source type decides how much moves, although the target is a character column.
    COPYVIRTUAL(1, 1, 1, 3);
    EXPECT_EQ(std::memcmp(CHARVM(1, 3).data() + 8, "ijkl", 4), 0);
    // A character source moves all 12.
    D().VAR_TYPE[4] = 'C';
    COPYVIRTUAL(1, 2, 1, 4);
    EXPECT_EQ(CHARVM(1, 4), Name12("abcdefghijkl"));
    COPYVIRTUAL(1, 2, 1, 2);  // onto itself
    EXPECT_EQ(CHARVM(1, 2), Name12("abcdefghijkl"));
}

TEST_F(StoreTest, WipeWithNoVariablesChangesNothing)
{
    // Installed only to prove that nothing is requested; the limit would grant even the full
    // block.
    setCellAllocator(grantUpTo);
    g_largestGranted = cellBytes(10000, 1000);
    D().N_VARS = 0;
    D().N_CASES = 5;
    D().VAR_NAME[1] = "Age";
    // A leftover error number: WIPEMEM clears it even when it leaves the dataset alone.
    GLOBAL_VAR.ERROR_NUMBER = 7;
    unsigned char* before = D().CELL_STORE;
    WIPEMEM();
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    EXPECT_EQ(D().N_CASES, 5);
    EXPECT_EQ(D().VAR_NAME[1], "Age");
    EXPECT_EQ(D().CELL_STORE, before);
    EXPECT_TRUE(g_requests.empty());
}

TEST_F(StoreTest, WipeEmptiesTheDatasetButKeepsTypesAndDecimals)
{
    shape(2, "NC");
    D().VAR_NAME[1] = "Age";
    // The last name in the table, far beyond N_VARS, shows that the whole table is blanked and not
    // just the names in use.
    D().VAR_NAME[1000] = "Last";
    D().VAR_DECIMALS[1] = 5;
    PUTVIRTUAL("3", 2, 1);
    PUTVIRTUAL("x", 1, 2);
    WIPEMEM();
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    EXPECT_EQ(D().N_VARS, 0);
    EXPECT_EQ(D().N_CASES, 0);
    EXPECT_TRUE(D().VAR_NAME[1].isBlank());
    EXPECT_TRUE(D().VAR_NAME[1000].isBlank());
    EXPECT_EQ(D().VAR_TYPE[2], 'C');
    EXPECT_EQ(D().VAR_DECIMALS[1], 5);
    // The wipe set the counts to zero, so the shape is needed again to read the cells. It changes
    // no cell, so the zeros come from the wipe.
    shape(2, "NC");
    EXPECT_EQ(REALVM(2, 1), 0.0);
    EXPECT_EQ(CHARVM(1, 2).str(), std::string(12, '\0'));
}

TEST_F(StoreTest, WipeThatCannotObtainABlockShowsError1)
{
    setErrorHandler(recordError);
    setCellAllocator(grantUpTo);
    g_largestGranted = 0;
    // At least one variable is needed, since WIPEMEM requests no block for a dataset without
    // variables.
    shape(3, "N");
    WIPEMEM();
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 1);
    EXPECT_EQ(g_shownErrors, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(D().N_VARS, 0);
    EXPECT_EQ(D().N_CASES, 0);
    // Unlike a failed fitCellBlock, a failed wipe does not keep the old block.
    EXPECT_EQ(D().CELL_STORE, nullptr);
}

// Random writes through the store against a plain array of what each write
// should have left.
TEST_F(StoreTest, RandomWritesReadBackAsAPlainArray)
{
    const int cases = 150;
    const std::string types = "NNCNCNNNCN";
    const int vars = static_cast<int>(types.size());
    shape(cases, types);
    // The model starts as unset cells read: 0.0 for numbers and 12 zero bytes for texts.
    std::vector<double> numbers(static_cast<std::size_t>(cases * vars), 0.0);
    std::vector<std::string> texts(static_cast<std::size_t>(cases * vars), std::string(12, '\0'));
    auto at = [&](int c, int v) { return static_cast<std::size_t>((c - 1) * vars + (v - 1)); };

    // A fixed seed, so a failing run can be repeated.
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Puts up to two blanks anywhere, even between digits. The expected value stays the same
    // because the store drops blanks before reading a number.
    auto withBlanks = [&](std::string s) {
        for (int k = pick(0, 2); k > 0; --k) s.insert(static_cast<std::size_t>(pick(0, static_cast<int>(s.size()))), " ");
        return s;
    };

    for (int step = 0; step < 20000; ++step) {
        // Reaches one past the data on each side, so some writes must be ignored.
        const int c = pick(0, cases + 1);
        const int v = pick(0, vars + 1);
        const bool inside = c >= 1 && c <= cases && v >= 1 && v <= vars;
        std::string text;
        double number = 0.0;
        std::string chars;
        if (v >= 1 && v <= vars && types[static_cast<std::size_t>(v - 1)] == 'C') {
            // Up to 16 characters, so some texts exceed 12 even after their blanks are gone.
            const int len = pick(0, 16);
            for (int k = 0; k < len; ++k) text += static_cast<char>(pick(32, 126));
            for (char ch : text) if (ch != ' ') chars += ch;
            chars = chars.substr(0, 12);
            chars.resize(12, ' ');
        } else {
            const int kind = pick(0, 9);
            if (kind == 0) {
                text = ".";
                number = MISSING_VALUE;
            } else if (kind == 1) {
                text = "x" + std::to_string(pick(0, 99));
                number = MISSING_VALUE;
            } else {
                // Powers of two from -140 to 130 span tiny values up to about 1e39, so some pass
                // the 1e35 limit and must read as missing.
                const double x = std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(rng), pick(-140, 130));
                char buf[64];
                // Without a precision, to_chars writes the shortest text that reads back to the
                // same double, which allows the exact comparison below.
                auto r = std::to_chars(buf, buf + sizeof buf, x);
                text = std::string(buf, r.ptr);
                number = std::fabs(x) < 1.0e35 ? x : MISSING_VALUE;
            }
            text = withBlanks(text);
        }
        PUTVIRTUAL(text, c, v);
        // A write outside the data leaves the model alone; if it hit a cell inside, the final pass
        // would find it.
        if (!inside) continue;
        numbers[at(c, v)] = number;
        texts[at(c, v)] = chars;
        if (types[static_cast<std::size_t>(v - 1)] == 'N') ASSERT_EQ(REALVM(c, v), number) << "'" << text << "'";
        else ASSERT_EQ(CHARVM(c, v).str(), chars) << "'" << text << "'";
    }
    // The check in the loop sees only the cell just written. This pass finds writes that damaged
    // some other cell.
    for (int c = 1; c <= cases; ++c)
        for (int v = 1; v <= vars; ++v) {
            if (types[static_cast<std::size_t>(v - 1)] == 'N') ASSERT_EQ(REALVM(c, v), numbers[at(c, v)]);
            else ASSERT_EQ(CHARVM(c, v).str(), texts[at(c, v)]);
        }
}

// Texts of 12 characters whatever their bytes, written out in their bytes:
// the expected cut counts characters by hand.
const std::string TOKYO = "\xe6\x9d\xb1\xe4\xba\xac";                 // 2 characters, 6 bytes
const std::string IDEOGRAPH = "\xe6\x9d\xb1";                          // 1, 3
const std::string SUPPLEMENTARY = "\xf0\xa0\x80\x80";                  // U+20000: 1, 4
std::string times(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct TextCase {
    std::string text;
    std::string stored;  // without blanks
    // Kept apart from the byte length because display padding counts characters: "Z\xc3\xbcrich"
    // is 6 characters in 7 bytes.
    int characters;      // of `stored`
    bool inCell;         // the cell holds the text itself
};

// The cut counts characters while the room in a cell counts bytes. "abcdefghijk\xc3\xa9" has 12
// characters and is not cut, but its 13 bytes do not fit in the cell.
std::vector<TextCase> textCases()
{
    return {
        {"Zurich", "Zurich", 6, true},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL", 12, true},
        {"Z\xc3\xbcrich", "Z\xc3\xbcrich", 6, true},
        {times(TOKYO, 4), times(TOKYO, 4), 8, false},
        {times(IDEOGRAPH, 13), times(IDEOGRAPH, 12), 12, false},
        {"\xc3\x98rstedsvej_12", "\xc3\x98rstedsvej_1", 12, false},
        {"abcdefghijk\xc3\xa9", "abcdefghijk\xc3\xa9", 12, false},
        {times(SUPPLEMENTARY, 13), times(SUPPLEMENTARY, 12), 12, false},
    };
}

TEST_F(StoreTest, CharacterCellsHoldTwelveCharactersWhateverTheirBytes)
{
    shape(2, "CCN");
    for (const TextCase& t : textCases()) {
        SCOPED_TRACE(t.text);
        PUTVIRTUAL(t.text, 1, 1);
        EXPECT_EQ(CHARVM(1, 1).trimmed(), t.stored);
        EXPECT_EQ(CHARVM(1, 1), Name12(t.stored));
        // Shown in 15 characters: the text, then blanks to the width.
        EXPECT_EQ(GETVIRTUAL(1, 1, 15), t.stored + std::string(static_cast<std::size_t>(15 - t.characters), ' '));
        const unsigned char* cell = cellAddress(1, 1);
        if (t.inCell) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(cell), 12), t.stored + std::string(12 - t.stored.size(), ' '));
        } else {
            // A text over 12 bytes leaves a mark in the cell, and unpackText finds the text from
            // it.
            EXPECT_EQ(cell[0], LONG_TEXT_MARK);
            EXPECT_EQ(unpackText(cell), t.stored);
        }
        // A copy and a move carry the whole text, and leave the source as it was.
        COPYVIRTUAL(1, 1, 2, 2);
        EXPECT_EQ(CHARVM(2, 2).trimmed(), t.stored);
        // Overwrites the source so that the next check shows the copy does not depend on it.
        PUTVIRTUAL("x", 1, 1);
        EXPECT_EQ(CHARVM(2, 2).trimmed(), t.stored);
        EXPECT_EQ(CHARVM(1, 1).trimmed(), "x");
    }
    // Out of range and numeric cells still read as blanks.
    EXPECT_TRUE(CHARVM(1, 3).isBlank());
    EXPECT_TRUE(CHARVM(3, 1).isBlank());
}

TEST_F(StoreTest, LongTextsAreKeptOnceAndOnlyWhenACellCannotHoldThem)
{
    shape(3, "CC");
    // ASCII and short UTF-8 texts never reach the table.
    PUTVIRTUAL("ABCDEFGHIJKLMNOP", 1, 1);
    PUTVIRTUAL("Z\xc3\xbcrich", 1, 2);
    // Four characters in exactly 12 bytes: the largest text that still stays in the cell.
    PUTVIRTUAL(times(TOKYO, 2), 2, 1);
    EXPECT_EQ(longTextCount(), 0u);
    // The same long text in two cells is one entry; a different one another.
    PUTVIRTUAL(times(TOKYO, 4), 1, 1);
    PUTVIRTUAL(times(TOKYO, 4), 3, 2);
    EXPECT_EQ(longTextCount(), 1u);
    // Equal long texts leave equal marks, so the two cells match byte for byte.
    EXPECT_EQ(std::memcmp(cellAddress(1, 1), cellAddress(3, 2), 12), 0);
    PUTVIRTUAL(times(TOKYO, 5), 2, 2);
    EXPECT_EQ(longTextCount(), 2u);
    // A short text that begins with the mark's byte is no mark: it goes to the table.
    PUTVIRTUAL("\xff" "ab", 2, 1);
    EXPECT_EQ(CHARVM(2, 1).trimmed(), "\xff" "ab");
    // A mark with a number the table has not is read as the bytes it is.
    unsigned char stray[12] = {LONG_TEXT_MARK, 200, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
    // The leading byte alone does not make a mark; its number must also be one the table has.
    // Otherwise all 12 bytes are returned as they are.
    EXPECT_FALSE(isLongTextMark(stray));
    EXPECT_EQ(unpackText(stray), std::string(reinterpret_cast<const char*>(stray), 12));
}

TEST_F(StoreTest, ThreadsStoringLongTextsAtOnceEachGetTheirOwn)
{
    constexpr int cases = 400;
    shape(cases, "CCCC");
    // Each thread writes its own column, so no two write the same cell; what they share is the
    // table of long texts.
    std::vector<std::thread> threads;
    for (int v = 1; v <= 4; ++v)
        threads.emplace_back([v] {
            for (int c = 1; c <= cases; ++c) PUTVIRTUAL(times(TOKYO, 3) + std::to_string(c % 50 + 100 * v), c, v);
        });
    // The columns are read only after all writers have ended.
    for (std::thread& t : threads) t.join();
    for (int v = 1; v <= 4; ++v)
        for (int c = 1; c <= cases; ++c)
            ASSERT_EQ(CHARVM(c, v).trimmed(), times(TOKYO, 3) + std::to_string(c % 50 + 100 * v)) << c << " " << v;
    // c % 50 repeats each text 8 times in a column, and 100 * v keeps the columns apart (100 to
    // 149, 200 to 249 and so on). More than 200 entries would mean a repeated text was entered
    // twice.
    EXPECT_EQ(longTextCount(), 200u);  // 50 texts in each of 4 columns
}

TEST_F(StoreTest, TheBlockOfANumericDatasetIsNoLargerForTextsBeyondAscii)
{
    // The block is asked for at 12 bytes a cell, as before long texts were kept.
    g_requests.clear();
    allocateUpTo(cellBytes(10000, 1000));
    // Stops here if nothing was requested, because front() needs an element.
    ASSERT_FALSE(g_requests.empty());
    EXPECT_EQ(g_requests.front(), std::size_t{120000000});
    EXPECT_EQ(g_requests.size(), 1u);
    shape(10000, std::string(1000, 'N'));
    // Steps of 997 cases and 7 variables touch 11 x 143 cells spread over the block instead of all
    // 10 million.
    for (int c = 1; c <= 10000; c += 997)
        for (int v = 1; v <= 1000; v += 7) PUTVIRTUAL(std::to_string(c * 0.5 + v), c, v);
    EXPECT_EQ(longTextCount(), 0u);
}

}  // namespace
