// The scan and the loader over a table of small fixture files, each showing
// one rule of the data-file format; expected values are worked out by hand
// from the file's bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <iterator>
#include <sstream>

#include "data/number_format.h"
#include "files/field_reader.h"
#include "reader_support.h"

using namespace reader_support;

namespace {

const std::string FIXTURES = std::string(TORVIK_TEST_FILES) + "/fixtures/";

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Refuses every block above the smallest, so that the store holds 60 x 20.
void* smallBlockOnly(std::size_t bytes)
{
    return bytes <= 60u * 20u * CELL_BYTES ? std::calloc(bytes, 1) : nullptr;
}

void attachStore(bool small)
{
    resetGlobalState();
    setCellAllocator(small ? smallBlockOnly : nullptr);
    unsigned char* handle = nullptr;
    ALLOCMEM(handle);
    std::memcpy(GLOBAL_VAR.DATA.UNSET_CELL, GLOBAL_VAR.DATA.CELL_STORE, CELL_BYTES);
}

// Loads a small earlier dataset, so that a failed scan has something to leave alone.
void loadEarlierDataset()
{
    installHooks(Answer{});
    ASSERT_EQ(scanAndLoad(OPENINFILE(FIXTURES + "comma_names.csv")), 0);
    GLOBAL_VAR.DATA.VAR_DECIMALS[1] = 7;
}

// ',' ' ' '\t' and '0' for the code-0 "none".
char delimiterOf(char c) { return c == '0' ? '\0' : c; }

struct Expect {
    const char* file;
    char answerDelimiter;  // 'g': accept the guess
    int answerNames;       // -1: accept the guess
    char guessedDelimiter; // '?': the dialog is not reached
    int guessedNames;
    int error = 0, row = 0, column = 0;
    int vars = 0, cases = 0;
    const char* types = "";
    std::vector<std::string> names = {};
    std::vector<int> warnings = {};
    std::vector<std::vector<std::string>> values = {};  // "." is a missing number
    bool smallStore = false;
};

std::ostream& operator<<(std::ostream& os, const Expect& e) { return os << e.file; }

// Reads what the store holds, in the table's notation.
std::string cellText(int c, int v)
{
    if (GLOBAL_VAR.DATA.VAR_TYPE[v] == 'C') return CHARVM(c, v).trimmed();
    double x = REALVM(c, v);
    if (x == MISSING_VALUE) return ".";
    std::ostringstream os;
    os.precision(17);
    os << x;
    return os.str();
}

bool sameValue(const std::string& expected, const std::string& got, char type)
{
    if (type == 'C' || expected == "." || got == ".") return expected == got;
    return std::strtod(expected.c_str(), nullptr) == std::strtod(got.c_str(), nullptr);
}

class FixtureTable : public ::testing::TestWithParam<Expect> {
protected:
    void TearDown() override
    {
        removeHooks();
        setCellAllocator(nullptr);
        resetGlobalState();
    }
};

const Expect kTable[] = {
    // --- the delimiter and names guesses
    {"comma_names.csv", 'g', -1, ',', 1, 0, 0, 0, 2, 2, "NN", {"Age", "Weight"}, {},
     {{"30", "70.5"}, {"41", "82"}}},
    {"blank_numbers.txt", 'g', -1, ' ', 0, 0, 0, 0, 3, 2, "NNN", {"Var00001", "Var00002", "Var00003"}, {},
     {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"comma_spaced.txt", 'g', -1, ',', 0, 0, 0, 0, 3, 2, "NNN", {}, {}, {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"tab_names.txt", 'g', -1, '\t', 1, 0, 0, 0, 2, 1, "NN", {"a", "b"}, {}, {{"1", "2"}}},
    {"single_token.txt", 'g', -1, '0', 0, 0, 0, 0, 1, 3, "N", {"Var00001"}, {}, {{"42"}, {"17"}, {"."}}},
    {"quoted_first.txt", 'g', -1, ' ', 0, 0, 0, 0, 2, 2, "CN", {}, {}, {{"a,b", "7"}, {"c_d", "8"}}},
    {"names_empty_field.csv", 'g', -1, ',', 0, 0, 0, 0, 3, 2, "CNC", {}, {},
     {{"Age", ".", "Weight"}, {"1", "2", "3"}}},
    {"names_trailing_comma.csv", 'g', -1, ',', 0, 0, 0, 0, 3, 2, "CCN", {}, {},
     {{"Age", "Weight", "."}, {"1", "2", "."}}},
    {"names_quoted.csv", 'g', -1, ',', 0, 0, 0, 0, 2, 2, "CC", {}, {}, {{"Age", "Weight"}, {"1", "2"}}},
    {"names_bad.csv", 'g', -1, ',', 0, 0, 0, 0, 2, 2, "CC", {}, {}, {{"Age", "2nd"}, {"1", "2"}}},
    {"quote_mid_field.csv", 'g', -1, ',', 1, 0, 0, 0, 2, 1, "NN", {"ab'c", "d"}, {}, {{"1", "2"}}},
    {"single_var_names.txt", 'g', -1, '0', 1, 0, 0, 0, 1, 3, "N", {"Age"}, {}, {{"5"}, {"."}, {"7"}}},

    // --- errors with their row and column
    {"names_bad.csv", 'g', 1, ',', 0, 8, 1, 8},
    {"row_count.csv", 'g', -1, ',', 0, 4, 2, 6},
    {"illegal_char.txt", 'g', -1, ',', 0, 3, 3, 5},
    // ... also while the first non-blank line is looked for, before any question is asked:
    // on a line of blanks after an empty line, and inside the first line itself.
    {"illegal_blank_line.txt", 'g', -1, '?', -1, 3, 2, 2},
    // A byte that Windows-1252 leaves undefined is the control character of its code.
    {"control_first_line.txt", 'g', -1, '?', -1, 3, 1, 4},
    // Not UTF-8: read as Windows-1252, where byte 128 is the euro sign.
    {"illegal_first_line.txt", 'g', -1, ',', 1, 0, 0, 0, 2, 1, "NN", {"a", "b\xe2\x82\xac" "c"}, {7}, {{"1", "2"}}},
    {"empty.txt", 'g', -1, '?', -1, 2},
    {"blanks_only.txt", 'g', -1, '?', -1, 2},
    {"long_field.csv", 'g', -1, ',', 1, 6, 2, 253},
    {"open_quote.csv", 'g', -1, ',', 1, 7, 2, 5},
    {"after_quote.csv", 'g', -1, ',', 1, 18, 2, 4},
    {"empty_lines.csv", 'g', -1, ',', 1, 4, 6, 6},
    {"leading_blank_lines.txt", 'g', -1, ',', 1, 4, 6, 6},
    {"mixed_ends_error.csv", 'g', -1, ',', 1, 4, 4, 6},
    {"blank_row_blank_delim.txt", 'g', -1, ' ', 0, 4, 2, 4},
    // A line of blanks is a row: first, it is a names row that holds no name ...
    {"blank_line_first.txt", 'g', -1, ' ', 1, 8, 1, 4},
    // ... and without names, a row of one empty field.
    {"blank_line_first.txt", 'g', 0, ' ', 1, 4, 2, 4},
    {"wide_21.csv", 'g', -1, ',', 0, 9, 1, 54, 0, 0, "", {}, {}, {}, true},
    {"cases_61.txt", 'g', -1, '0', 0, 10, 61, 3, 0, 0, "", {}, {}, {}, true},

    // --- limits just met
    {"long_field_ok.csv", 'g', -1, ',', 1, 0, 0, 0, 2, 1, "NN", {"a", "b"}, {}, {{"1", "."}}},
    {"wide_20.csv", 'g', -1, ',', 0, 0, 0, 0, 20, 1, "NNNNNNNNNNNNNNNNNNNN", {}, {},
     {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19",
       "20"}}, true},

    // --- line ends
    {"crlf.csv", 'g', -1, ',', 1, 0, 0, 0, 2, 2, "NN", {"A", "B"}, {}, {{"1", "2"}, {"3", "4"}}},
    {"cr_only.csv", 'g', -1, ',', 1, 0, 0, 0, 2, 2, "NN", {"A", "B"}, {}, {{"1", "2"}, {"3", "4"}}},
    {"mixed_ends.csv", 'g', -1, ',', 1, 0, 0, 0, 2, 2, "NN", {"A", "B"}, {}, {{"1", "2"}, {"3", "4"}}},

    // --- names: blanks, truncation, duplicates, a names-only file
    {"names_fixed.csv", 'g', -1, ',', 1, 0, 0, 0, 4, 1, "NNNN",
     {"Dose", "Var00002", "Body_weight", "AVeryLongNam"}, {1, 2}, {{"1", "2", "3", "4"}}},
    {"generic_in_file.csv", 'g', -1, ',', 1, 0, 0, 0, 3, 1, "NNN", {"Var00001", "A", "Var00003"}, {2},
     {{"1", "2", "3"}}},
    {"names_only.csv", 'g', -1, ',', 1, 0, 0, 0, 2, 0, "NN", {"Age", "Weight"}, {}, {}},

    // --- values: missing fields, characters, quoting, number forms
    {"missing_fields.csv", 'g', -1, ',', 0, 0, 0, 0, 3, 2, "NNN", {}, {}, {{"1", ".", "3"}, {".", "2", "3"}}},
    {"char_values.csv", 'g', -1, ',', 1, 0, 0, 0, 3, 3, "CNC", {"City", "Pop", "Code"}, {3},
     {{"New_York", "3", "12"}, {"Los_Angeles,", "4", "7"}, {"x", ".", "8"}}},
    {"numeric_missing.txt", 'g', -1, '0', 0, 0, 0, 0, 1, 3, "N", {}, {}, {{"3"}, {"."}, {"5"}}},
    {"numeric_char.txt", 'g', -1, '0', 0, 0, 0, 0, 1, 3, "C", {}, {}, {{"3"}, {"x"}, {"5"}}},
    {"numbers_forms.csv", 'g', -1, ',', 1, 0, 0, 0, 5, 1, "NNNNN", {"a", "b", "c", "d", "e"}, {},
     {{"1e5", "-0.25", ".", "9.9e34", "1234"}}},
    {"blank_after_quote.csv", 'g', -1, ',', 0, 0, 0, 0, 2, 2, "CN", {}, {}, {{"ab", "1"}, {"c", "2"}}},
    {"cases_60_names.txt", 'g', -1, '0', 1, 0, 0, 0, 1, 60, "N", {"x"}, {}, {}, true},

    // --- tabs: with the blank delimiter a tab separates fields in both passes
    {"tabs_blank_delim.txt", 'g', -1, ' ', 0, 0, 0, 0, 3, 3, "NNN", {}, {},
     {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}},
    {"tabs_blank_shifted.txt", 'g', -1, ' ', 0, 4, 2, 8},
    // ... with the comma a tab is a blank: skipped before a field, "_" inside a character value
    {"tabs_comma.csv", 'g', -1, ',', 1, 0, 0, 0, 2, 2, "NC", {"a", "b"}, {}, {{"1", "2"}, {"3", "x_y"}}},
    // ... so a tab before a quoted field does not keep it from being quoted.
    {"tab_before_quote.csv", ',', 0, '\t', 0, 0, 0, 0, 2, 2, "CC", {}, {}, {{"a,b", "c"}, {"d", "e"}}},
};

TEST_P(FixtureTable, ScanAndLoad)
{
    const Expect& e = GetParam();
    attachStore(e.smallStore);
    loadEarlierDataset();
    const Snapshot before = Snapshot::take();

    Answer a;
    a.keepDelimiter = e.answerDelimiter == 'g';
    a.delimiter = delimiterOf(e.answerDelimiter);
    a.names = e.answerNames;
    installHooks(a);
    LoadReport report;
    const int handle = OPENINFILE(FIXTURES + e.file);
    ASSERT_GT(handle, 0) << e.file;
    const int error = scanAndLoad(handle, &report);

    if (e.guessedDelimiter == '?') {
        EXPECT_FALSE(seen().asked);
    } else {
        ASSERT_TRUE(seen().asked);
        EXPECT_EQ(seen().guessedDelimiter, delimiterOf(e.guessedDelimiter));
        EXPECT_EQ(seen().guessedNames, e.guessedNames);
    }
    EXPECT_EQ(error, e.error);
    if (e.error != 0) {
        if (e.row != 0) {
            EXPECT_EQ(FILE_SPEC.LINE_NO, e.row);
            EXPECT_EQ(FILE_SPEC.LINE_POS, e.column);
        }
        EXPECT_TRUE(Snapshot::take() == before) << "a failed scan changed the dataset";
        EXPECT_TRUE(seen().warnings.empty());
        return;
    }

    const Dataset& d = GLOBAL_VAR.DATA;
    EXPECT_EQ(FILE_SPEC.FILE_VARS, e.vars);
    EXPECT_EQ(FILE_SPEC.FILE_CASES, e.cases);
    EXPECT_EQ(d.N_VARS, e.vars);  // a names row alone too: its variables without cases
    EXPECT_EQ(d.N_CASES, e.cases);
    EXPECT_EQ(std::string(d.VAR_TYPE + 1, d.VAR_TYPE + 1 + e.vars), e.types);
    for (int v = e.vars + 1; v <= MAX_VARS_LIMIT; ++v) ASSERT_EQ(d.VAR_TYPE[v], 'N') << v;
    EXPECT_EQ(d.VAR_DECIMALS[1], 7) << "opening a file leaves the decimals alone";
    for (std::size_t i = 0; i < e.names.size(); ++i)
        EXPECT_EQ(d.VAR_NAME[i + 1].trimmed(), e.names[i]) << "variable " << i + 1;
    if (e.names.empty() && e.cases > 0) {
        for (int v = 1; v <= e.vars; ++v) EXPECT_EQ(d.VAR_NAME[v].trimmed(), genericName(v));
    }
    EXPECT_EQ(seen().warnings, e.warnings);

    // Both passes split every row the same way.
    EXPECT_EQ(report.rows, e.cases);
    EXPECT_EQ(report.shortRows, 0);
    EXPECT_EQ(report.longRows, 0);

    for (std::size_t c = 0; c < e.values.size(); ++c)
        for (std::size_t v = 0; v < e.values[c].size(); ++v) {
            const int vc = static_cast<int>(c + 1), vv = static_cast<int>(v + 1);
            EXPECT_TRUE(sameValue(e.values[c][v], cellText(vc, vv), d.VAR_TYPE[vv]))
                << "case " << vc << " variable " << vv << ": expected " << e.values[c][v] << ", stored "
                << cellText(vc, vv);
        }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTable, ::testing::ValuesIn(kTable));

// Random data files for comparing two ways of reading: a names row or not,
// then rows of `fields` fields (now and then one more or less), each one a
// number from `number` or, one in oddEvery, one of `odd`, the lines ended in
// one way with now and then another.
struct RandomFiles {
    std::mt19937 random;
    std::vector<std::string> odd;
    int oddEvery;

    int pick(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    template <class Number>
    std::string make(char delimiter, int fields, int rows, Number number)
    {
        const char* const ends[] = {"\n", "\r\n", "\r", "\n\n", "\r\n\r\n"};
        const char* const end = ends[pick(3)];
        std::string bytes;
        if (pick(2)) {
            for (int v = 1; v <= fields; ++v) bytes += "v" + std::to_string(v) + (v < fields ? delimiter : ' ');
            bytes += end;
        }
        for (int row = 0; row < rows; ++row) {
            int n = fields;
            if (pick(20) == 0) n += pick(2) ? 1 : -1;
            for (int v = 1; v <= n; ++v) {
                bytes += pick(oddEvery) == 0 ? odd[static_cast<std::size_t>(pick(static_cast<int>(odd.size())))] : number();
                if (v < n) bytes += delimiter;
            }
            bytes += pick(10) == 0 ? ends[pick(static_cast<int>(std::size(ends)))] : end;
        }
        return bytes;
    }
};

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override { attachStore(false); }
    void TearDown() override
    {
        removeHooks();
        setCellAllocator(nullptr);
        resetGlobalState();
    }

    // The outcome of reading bytes, in one comparable text; every cell as
    // its bytes, so that values compare bit for bit.
    static std::string outcome(const std::string& bytes, std::size_t piece, long failAt = -1, bool small = false)
    {
        attachStore(small);
        installHooks(Answer{});
        return state(scanAndLoad(OPENINBYTES(bytes.data(), bytes.size(), piece, failAt)));
    }

    // What a read left, in one comparable text, with the error it ended in.
    static std::string state(int error, const LoadReport* report = nullptr)
    {
        std::ostringstream os;
        if (report)
            os << report->rows << ' ' << report->shortRows << ' ' << report->longRows << ' ' << report->namesRead << ' ';
        os << error << ' ' << FILE_SPEC.LINE_NO << ' ' << FILE_SPEC.LINE_POS << ' ' << FILE_SPEC.FILE_VARS
           << ' ' << FILE_SPEC.FILE_CASES << ' ' << int(FILE_SPEC.DELIMITER) << ' ' << FILE_SPEC.NAMES_IN_FILE
           << ' ';
        const Dataset& d = GLOBAL_VAR.DATA;
        for (int v = 1; v <= d.N_VARS; ++v) os << d.VAR_TYPE[v] << d.VAR_NAME[v].trimmed() << ' ';
        for (int c = 1; c <= d.N_CASES; ++c)
            for (int v = 1; v <= d.N_VARS; ++v) {
                const unsigned char* cell =
                    d.CELL_STORE + (static_cast<std::size_t>(c - 1) * d.MAX_VARS + (v - 1)) * CELL_BYTES;
                for (int b = 0; b < CELL_BYTES; ++b) os << int(cell[b]) << ',';
                os << '|';
            }
        for (int w : seen().warnings) os << " w" << w;
        return os.str();
    }
};

// The quick readings of fields and numbers give what the careful reading of
// a byte at a time gives (a stream handed out a byte at a time never lets
// them start): on random files of numbers near the edges of the quick forms,
// with quotes, blanks, tabs, texts in numeric columns, short and long rows,
// illegal bytes, every kind of line end, blank lines, and a block too small
// for the file. (A read failure is left out: where it strikes depends on how
// the bytes are handed out, and the quick readings never read.) Every cell is compared bit for bit, with the
// error and where it was found, the counts, the types and the warnings.
TEST_F(ReaderTest, QuickReadingsAgreeWithTheCarefulOne)
{
    RandomFiles files{std::mt19937(23),
                      {".", "", "1.2.3", "1e5", "-", "+.", "abc", "'1,2'", "\"x y\"", " 12", "12 ", "1\t2",
                       "12345678", "-1234567", "'ab'c", "\"open", "1\xe9", "x\x7f", "123456789012345678901234567890",
                       "0000001", "-.", "9.9e34"},
                      12};
    auto pick = [&](int n) { return files.pick(n); };
    auto number = [&] {
        std::string t;
        if (pick(5) == 0) t += pick(2) ? '-' : '+';
        const int length = 1 + pick(9);
        const int point = pick(length + 2) - 1;
        for (int k = 0; k < length; ++k) t += k == point ? '.' : static_cast<char>('0' + pick(10));
        return t;
    };
    for (int file = 0; file < 400; ++file) {
        const char delimiter = ",,,\t "[pick(5)];
        std::string bytes = files.make(delimiter, 1 + pick(24), 1 + pick(12), number);
        if (pick(4) == 0) bytes.pop_back();  // the last line end lost, or a CR LF cut in two
        const bool small = pick(4) == 0;
        const std::string careful = outcome(bytes, 1, -1, small);
        for (std::size_t piece : {std::size_t{0}, std::size_t{11}, std::size_t{64}})
            ASSERT_EQ(outcome(bytes, piece, -1, small), careful)
                << "file " << file << " piece " << piece << ":\n" << bytes;
    }
}

// The load shared among threads gives what the one-thread load gives, to
// every cell's bytes, warning, count and the row and column it ends at: on
// every fixture and corpus file and on random files (quotes, short and long
// rows, texts in numeric columns, blank lines, CR LF and CR alone), also when
// the file changes between the scan and the load and when a read fails. The
// scan is made to mark its rows every few bytes, so that small files are
// shared too; the threads read the file itself, with pread.
class ThreadedLoad : public ReaderTest {
protected:
    void TearDown() override
    {
        setRowMarkSpacing(0);
        setFileReadFailure(-1);
        std::remove(path().c_str());
        ReaderTest::TearDown();
    }
    // One file a test, since the tests may run side by side.
    static std::string path()
    {
        return ::testing::TempDir() + "threaded_load_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
               ".txt";
    }
    static void write(const std::string& bytes)
    {
        // Written over in place: the handle the scan opened reads the new bytes.
        std::ofstream(path(), std::ios::binary | std::ios::trunc) << bytes;
    }
    // Scans `scanned`, then loads `loaded` (the same file, written over) with
    // `threads`, the reads from byte failAt on failing in the load.
    static std::string load(const std::string& scanned, const std::string& loaded, int threads, long failAt,
                            const std::string& file = "")
    {
        attachStore(false);
        installHooks(Answer{});
        if (file.empty()) write(scanned);
        FILE_SPEC.DATA_FILE = OPENINFILE(file.empty() ? path() : file);
        EXPECT_GT(FILE_SPEC.DATA_FILE, 0);
        GLOBAL_VAR.ERROR_NUMBER = 0;
        GETFILEINFO();
        LoadReport report;
        if (GLOBAL_VAR.ERROR_NUMBER == 0) {
            if (loaded != scanned) write(loaded);
            setFileReadFailure(failAt);
            WIPEMEM();
            GETFILEDATA(&report, threads);
            setFileReadFailure(-1);
        }
        CLOSEINFILE(FILE_SPEC.DATA_FILE);
        FILE_SPEC.DATA_FILE = 0;
        return state(GLOBAL_VAR.ERROR_NUMBER, &report);
    }
};

TEST_F(ThreadedLoad, FixturesAndCorpusLoadAsOnOneThread)
{
    for (const char* folder : {"/fixtures/", "/corpus/"}) {
        const std::string dir = std::string(TORVIK_TEST_FILES) + folder;
        for (const Expect& e : kTable) {
            const std::string file = dir + e.file;
            if (!std::ifstream(file)) continue;
            for (std::size_t spacing : {1u, 5u, 40u}) {
                setRowMarkSpacing(spacing);
                const std::string one = load("", "", 1, -1, file);
                for (int threads : {2, 3, 8}) EXPECT_EQ(load("", "", threads, -1, file), one) << file << " " << spacing;
            }
        }
    }
}

// Changes that keep every part's rows, bytes and last row where the scan saw
// them, which only the line count or the line end before a part tells.
TEST_F(ThreadedLoad, ChangesAtThePartsEdgesAreSeen)
{
    const struct {
        const char* what;
        std::string scanned, loaded;
        std::size_t spacing;
    } cases[] = {
        {"a CR LF across the last part's start", "1,2\n3,4\n5,6\n", "1,2\n3,4\r\n5,6\n", 8},
        {"an empty line for a byte of a row", "11,2\n3,4\n5,6\n", "\n1,2\n3,4\n5,6\n", 9},
    };
    for (const auto& c : cases) {
        setRowMarkSpacing(c.spacing);
        EXPECT_EQ(load(c.scanned, c.loaded, 2, -1), load(c.scanned, c.loaded, 1, -1)) << c.what;
    }
}

TEST_F(ThreadedLoad, RandomFilesLoadAsOnOneThread)
{
    RandomFiles files{std::mt19937(31),
                      {".", "", "abc", "'1,2'", "\"x y\"", " 12", "12 ", "'open", "123456789012", "a long text value",
                       "1e5", "-"},
                      10};
    auto pick = [&](int n) { return files.pick(n); };
    auto randomFile = [&] {
        return files.make(',', 1 + pick(12), 1 + pick(40),
                          [&] { return std::to_string(pick(100000)) + "." + std::to_string(pick(1000)); });
    };
    for (int file = 0; file < 150; ++file) {
        const std::string scanned = randomFile();
        std::string loaded = scanned;
        switch (pick(5)) {
        case 0:  // another file of its own
            loaded = randomFile();
            break;
        case 1:  // a byte changed, or one more or less
            if (!loaded.empty()) {
                const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(loaded.size())));
                const int how = pick(3);
                if (how == 0) loaded[at] = ",\n\r1."[pick(5)];
                if (how == 1) loaded.insert(at, 1, ",\n1"[pick(4)]);
                if (how == 2) loaded.erase(at, 1);
            }
            break;
        default:
            break;
        }
        const long failAt = pick(4) == 0 ? pick(static_cast<int>(scanned.size()) + 1) : -1;
        setRowMarkSpacing(1 + pick(60));
        const std::string one = load(scanned, loaded, 1, failAt);
        for (int threads : {2, 5})
            ASSERT_EQ(load(scanned, loaded, threads, failAt), one)
                << "file " << file << " threads " << threads << " fail at " << failAt << ":\n"
                << scanned << "\n--- loaded:\n" << loaded;
    }
}

// The buffer may end anywhere, also between the CR and the LF of a line
// end: every fixture reads the same when handed out a byte or a few at a time.
TEST_F(ReaderTest, BufferEdgesChangeNothing)
{
    for (const Expect& e : kTable) {
        if (e.smallStore) continue;
        const std::string bytes = slurp(FIXTURES + e.file);
        const std::string whole = outcome(bytes, 0);
        for (std::size_t piece : {1u, 2u, 3u, 7u}) EXPECT_EQ(outcome(bytes, piece), whole) << e.file << " piece " << piece;
    }
}

// A read failure anywhere, in the scan or in the loader, is error 1; in the
// scan it leaves the dataset as it was.
TEST_F(ReaderTest, ReadFailureIsErrorOne)
{
    const std::string bytes = "Age,Weight\r\n30,70.5\n\r41,82\r\n";
    bool sawScanFailure = false, sawLoadFailure = false, sawSuccess = false;
    for (long failAt = 0; failAt <= static_cast<long>(4 * bytes.size()); ++failAt) {
        attachStore(false);
        loadEarlierDataset();
        const Snapshot before = Snapshot::take();
        installHooks(Answer{});
        FILE_SPEC.DATA_FILE = OPENINBYTES(bytes.data(), bytes.size(), 5, failAt);
        GLOBAL_VAR.ERROR_NUMBER = 0;
        GETFILEINFO();
        if (GLOBAL_VAR.ERROR_NUMBER != 0) {
            EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 1) << failAt;
            EXPECT_NE(FILE_SPEC.FILE_IO_STATUS, 0) << failAt;
            EXPECT_TRUE(Snapshot::take() == before) << failAt;
            sawScanFailure = true;
        } else {
            WIPEMEM();
            GETFILEDATA();
            if (GLOBAL_VAR.ERROR_NUMBER != 0) {
                EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 1) << failAt;
                EXPECT_NE(FILE_SPEC.FILE_IO_STATUS, 0) << failAt;
                sawLoadFailure = true;
            } else {
                EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 2);
                sawSuccess = true;
            }
        }
        CLOSEINFILE(FILE_SPEC.DATA_FILE);
    }
    EXPECT_TRUE(sawScanFailure && sawLoadFailure && sawSuccess);
}

// A file that changed between the scan and the load is error 144 without the
// load's warnings, and still leaves every cell of N_CASES x N_VARS written:
// short rows and lost rows are padded with missing values, surplus fields
// are dropped.
TEST_F(ReaderTest, FileChangedBetweenPasses)
{
    const std::string scanned = "a,b,c\n1,2,3\n4,5,6\n7,8,9\n";
    const std::string loaded = "a,b,c\n1,'2\n4,5,6,0\n";
    installHooks(Answer{});
    FILE_SPEC.DATA_FILE = OPENINBYTES(scanned.data(), scanned.size());
    GETFILEINFO();
    ASSERT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    CLOSEINFILE(FILE_SPEC.DATA_FILE);
    // Fill the block first, so that a cell the loader skipped would show.
    GLOBAL_VAR.DATA.N_VARS = 3;
    WIPEMEM();
    std::memset(GLOBAL_VAR.DATA.CELL_STORE, 0x41, 4 * GLOBAL_VAR.DATA.MAX_VARS * CELL_BYTES);

    FILE_SPEC.DATA_FILE = OPENINBYTES(loaded.data(), loaded.size());
    LoadReport report;
    GETFILEDATA(&report);
    CLOSEINFILE(FILE_SPEC.DATA_FILE);
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, FILE_CHANGED);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 3);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 3);
    EXPECT_EQ(report.shortRows, 1);
    EXPECT_EQ(report.longRows, 1);
    EXPECT_TRUE(seen().warnings.empty());
    const char* expected[3][3] = {{"1", "2", "."}, {"4", "5", "6"}, {".", ".", "."}};
    for (int c = 1; c <= 3; ++c)
        for (int v = 1; v <= 3; ++v) EXPECT_EQ(cellText(c, v), expected[c - 1][v - 1]) << c << "," << v;
}

// Whether the load finds that the file is no longer the one scanned: rows
// lost, cut inside a row or added are; what the scan does not count as a row
// is not.
TEST_F(ReaderTest, TheLoadTellsAFileThatNoLongerMatchesItsScan)
{
    const std::string scanned = "a,b,c\n1,2,3\n4,5,6\n7,8,9\n";
    const struct {
        const char* what;
        std::string loaded;
        int error;
    } cases[] = {
        {"the same file", scanned, 0},
        {"empty lines added at the end", scanned + "\n\r\n\n", 0},
        {"the last line end lost", "a,b,c\n1,2,3\n4,5,6\n7,8,9", 0},
        {"the last row lost", "a,b,c\n1,2,3\n4,5,6\n", FILE_CHANGED},
        {"cut inside the last row", "a,b,c\n1,2,3\n4,5,6\n7,8", FILE_CHANGED},
        {"cut inside the names row", "a,b", FILE_CHANGED},
        {"emptied", "", FILE_CHANGED},
        {"a row added", scanned + "10,11,12\n", FILE_CHANGED},
        {"a field added to a row", "a,b,c\n1,2,3\n4,5,6,7\n7,8,9\n", FILE_CHANGED},
        // A number rewritten: as another number, or missing, it is data; as
        // a text the scan would have made its column character.
        {"a number rewritten as another", "a,b,c\n1,2,3\n4,5,6\n7,0,9\n", 0},
        {"a number rewritten as missing", "a,b,c\n1,2,3\n4,.,6\n7,8,9\n", 0},
        {"a number rewritten as a text", "a,b,c\n1,2,3\n4,x,6\n7,8,9\n", FILE_CHANGED},
        {"a number rewritten as a quoted text", "a,b,c\n1,2,3\n4,5,6\n7,8,'y'\n", FILE_CHANGED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        installHooks(Answer{});
        FILE_SPEC.DATA_FILE = OPENINBYTES(scanned.data(), scanned.size());
        GLOBAL_VAR.ERROR_NUMBER = 0;
        GETFILEINFO();
        ASSERT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
        CLOSEINFILE(FILE_SPEC.DATA_FILE);
        WIPEMEM();
        FILE_SPEC.DATA_FILE = OPENINBYTES(c.loaded.data(), c.loaded.size());
        GETFILEDATA();
        CLOSEINFILE(FILE_SPEC.DATA_FILE);
        FILE_SPEC.DATA_FILE = 0;
        EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, c.error);
        EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 3);
    }
}

// The loader keeps a whole field: a long number with its exponent at the end
// reads as written.
TEST_F(ReaderTest, LongNumberKeepsItsExponent)
{
    const std::string number = "1." + std::string(240, '0') + "E-5";  // 245 characters
    const std::string bytes = "x\n" + number + "\n";
    installHooks(Answer{});
    ASSERT_EQ(scanAndLoad(OPENINBYTES(bytes.data(), bytes.size())), 0);
    EXPECT_EQ(REALVM(1, 1), 1.0e-5);
}

// Every number of a file is stored as the double nearest to its text: the
// values agree bit for bit with glibc's strtod, which rounds correctly. The
// texts cover the short forms the fast path reads and the long ones it
// leaves to the general reading: up to 20 digits, the point anywhere,
// exponents with E, e, D or d near the edges of the exact powers of ten.
TEST_F(ReaderTest, NumbersReadAsTheNearestDouble)
{
    std::mt19937 random(7);
    std::vector<std::string> texts = {"9007199254740992", "9007199254740993", "9007199254740991.5",
                                      "1e22",             "1e23",             "123456789012345678e-22",
                                      "4.35D-3",          "-0.0",             "17.E+0"};
    for (int i = 0; i < 4000; ++i) {
        std::string t;
        if (random() % 4 == 0) t += random() % 2 ? '-' : '+';
        const int digits = 1 + static_cast<int>(random() % 20);
        const int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: no point
        for (int d = 0; d < digits; ++d) {
            if (d == point) t += '.';
            t += static_cast<char>('0' + random() % 10);
        }
        if (point == digits) t += '.';
        if (random() % 3 == 0) {
            t += "EeDd"[random() % 4];
            if (random() % 2) t += random() % 2 ? '-' : '+';
            t += std::to_string(random() % 30);
        }
        texts.push_back(t);
    }
    std::string bytes = "x\n";
    for (const std::string& t : texts) bytes += t + "\n";
    installHooks(Answer{});
    ASSERT_EQ(scanAndLoad(OPENINBYTES(bytes.data(), bytes.size())), 0);
    ASSERT_EQ(GLOBAL_VAR.DATA.VAR_TYPE[1], 'N');
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string c = texts[i];
        for (char& ch : c)
            if (ch == 'D' || ch == 'd') ch = 'e';
        const double want = std::strtod(c.c_str(), nullptr);
        const double got = REALVM(static_cast<int>(i + 1), 1);
        if (std::fabs(want) >= MISSING_LIMIT) {
            EXPECT_EQ(got, MISSING_VALUE) << texts[i];
        } else {
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << texts[i] << ": " << got << " vs " << want;
        }
    }
}

// The block's classes, 16 bytes at a time, are those of the bytes one by one.
TEST(NumberField, BlocksAreClassifiedAsByteByByte)
{
    std::mt19937 random(3);
    const char common[] = "0123456789.+-,\t ";
    for (int i = 0; i < 20000; ++i) {
        unsigned char block[64];
        for (unsigned char& b : block)
            b = random() % 2 ? static_cast<unsigned char>(random()) : common[random() % (sizeof common - 1)];
        for (unsigned char delimiter : {',', '\t', ' '}) {
            const ByteClasses fast = classify(block, delimiter), slow = classifyBytes(block, delimiter);
            ASSERT_EQ(fast.delimiter, slow.delimiter);
            ASSERT_EQ(fast.digit, slow.digit);
            ASSERT_EQ(fast.point, slow.point);
            ASSERT_EQ(fast.sign, slow.sign);
        }
    }
}

// The common numeric field is judged from the block's classes: what it takes
// is a field the rule calls a number, of the value the rule reads, and it
// takes every field of the form, with a value up to 8 characters after the sign.
TEST(NumberField, TakesWhatTheRuleReadsTheSame)
{
    const std::regex form(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+))");
    auto judge = [](const std::string& text, unsigned offset, double* value) {
        unsigned char block[80];
        std::memset(block, 'x', sizeof block);
        std::memcpy(block + offset, text.data(), text.size());
        block[offset + text.size()] = ',';
        const ByteClasses classes = classify(block, ',');
        return plainNumber(block, classes, offset, offset + static_cast<unsigned>(text.size()), value);
    };
    const struct {
        const char* text;
        bool judged, read;
    } table[] = {
        {"123.456", true, true}, {"-1.5", true, true},       {"+7", true, true},   {".5", true, true},
        {"5.", true, true},      {"0", true, true},          {"-0", true, true},   {"-.25", true, true},
        {"12345678", true, true}, {"-1234.567", true, true}, {"123456789", true, false},
        {"1234567890123456789012345", true, false},
        {".", false, false},  {"-", false, false},   {"+.", false, false},  {"1.2.3", false, false},
        {"1e5", false, false}, {"", false, false},   {" 1", false, false},  {"1 ", false, false},
        {"--1", false, false}, {"1-", false, false}, {"'1'", false, false}, {"1\xe9", false, false},
    };
    for (const auto& row : table) {
        for (unsigned offset : {0u, 1u, 9u, 30u}) {
            if (offset + std::strlen(row.text) > 62) continue;
            double x = 0.0;
            EXPECT_EQ(judge(row.text, offset, nullptr), row.judged) << '"' << row.text << '"';
            EXPECT_EQ(judge(row.text, offset, &x), row.read) << '"' << row.text << '"';
            double want = 0.0;
            if (row.read) {
                EXPECT_TRUE(isNumericText(row.text, &want) && std::memcmp(&x, &want, sizeof x) == 0) << row.text;
            }
        }
    }
    std::mt19937 random(5);
    const char alphabet[] = "0123456789.+-e x";
    for (int i = 0; i < 200000; ++i) {
        std::string text(random() % 12, ' ');
        for (char& c : text) c = alphabet[random() % (sizeof alphabet - 1)];
        const unsigned offset = random() % 40;
        double x = 0.0, want = 0.0;
        const bool judged = judge(text, offset, nullptr);
        ASSERT_EQ(judged, std::regex_match(text, form)) << '"' << text << '"';
        if (judged) {
            ASSERT_TRUE(isNumericText(text)) << '"' << text << '"';
        }
        if (judge(text, offset, &x)) {
            ASSERT_TRUE(judged && isNumericText(text, &want)) << '"' << text << '"';
            ASSERT_EQ(std::memcmp(&x, &want, sizeof x), 0) << '"' << text << '"';
        } else {
            const std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
            ASSERT_TRUE(!judged || text.size() - sign > 8) << '"' << text << '"';
        }
    }
}

// The scan judges every field by the numeric-text rule, read short texts a
// word at a time: its verdicts and values on random short texts agree with
// the rule written as a regular expression and with strtod.
TEST(NumericRule, ShortTextsAgreeWithTheRuleAndStrtod)
{
    const std::regex rule(R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eEdD][+-]?[0-9]+)?)");
    const char alphabet[] = "0123456789..+-eEdD, x";
    std::mt19937 random(11);
    for (int i = 0; i < 200000; ++i) {
        std::string t(1 + random() % 10, ' ');
        for (char& c : t) c = alphabet[random() % (sizeof alphabet - 1)];
        if (random() % 2) {  // plenty of plain numbers too
            for (char& c : t) c = "0123456789."[random() % 11];
        }
        double x = 0;
        const bool numeric = isNumericText(t, &x);
        ASSERT_EQ(numeric, std::regex_match(t, rule)) << '"' << t << '"';
        ASSERT_EQ(isNumericText(t), numeric) << '"' << t << '"';
        if (!numeric) continue;
        std::string c = t;
        for (char& ch : c)
            if (ch == 'D' || ch == 'd') ch = 'e';
        const double want = std::strtod(c.c_str(), nullptr);
        ASSERT_EQ(std::memcmp(&x, &want, sizeof x), 0) << '"' << t << '"';
    }
}

// CHECKFIELD on its own: the counting and the judging.
TEST(CheckField, CountsAndJudges)
{
    struct Row {
        const char* field;
        char delimiter;
        int eol;
        int namesIn, countIn;
        char type;
        int namesOut, countOut;
    } rows[] = {
        {"", ',', 0, 1, 0, 'N', 0, 1},      // an empty first field counts and is no name
        {"", ' ', 1, 0, 2, 'N', 0, 2},      // trailing blanks of a blank-delimited row
        {"", ' ', 1, 0, 0, 'N', 0, 1},      // a row of blanks is one field
        {"", ',', 1, 0, 2, 'N', 0, 3},      // a comma row's empty last field
        {"   ", ',', 0, 0, 1, 'N', 0, 2},   // only blanks is empty
        {".", ',', 0, 0, 0, 'N', 0, 1},
        {"1 234", ',', 0, 0, 0, 'N', 0, 1}, // blanks are squeezed out, as the store does
        {"1e5", ',', 0, 0, 0, 'N', 0, 1},
        {"e5", ',', 0, 0, 0, 'C', 0, 1},
        {"'12'", ',', 0, 0, 0, 'C', 0, 1},
        {"x", ',', 0, 0, 0, 'C', 0, 1},
        {"Age", ',', 0, 1, 0, 'N', 1, 1},
        {"2nd", ',', 1, 1, 1, 'N', 0, 2},
        {"'Age'", ',', 0, 1, 0, 'N', 0, 1},
    };
    for (const Row& r : rows) {
        int names = r.namesIn, count = r.countIn;
        char type = '?';
        CHECKFIELD(r.field, r.delimiter, r.eol, 0, names, type, count);
        EXPECT_EQ(type, r.type) << '"' << r.field << '"';
        EXPECT_EQ(names, r.namesOut) << '"' << r.field << '"';
        EXPECT_EQ(count, r.countOut) << '"' << r.field << '"';
    }
}

// GETNEXTCHAR's line ends, flags and what is left for the next call.
TEST(GetNextChar, LineEnds)
{
    const std::string bytes = "a\r\nb\rc\n\r";
    DataStream s(bytes.data(), bytes.size(), 1);
    struct Got { char ch; int eol, eof; } want[] = {
        {'a', 0, 0}, {'\r', 1, 0}, {'b', 0, 0}, {'\r', 1, 0}, {'c', 0, 0}, {'\n', 1, 0}, {'\r', 1, 1}, {0, 0, 1}};
    for (const Got& w : want) {
        char ch;
        int eol, eof, status;
        GETNEXTCHAR(s, ch, eol, eof, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ch, w.ch);
        EXPECT_EQ(eol, w.eol);
        EXPECT_EQ(eof, w.eof);
    }
}

TEST(OpenSequence, NoFileOpenDoesNothing)
{
    resetGlobalState();
    GLOBAL_VAR.ERROR_NUMBER = 42;
    FILE_SPEC.DATA_FILE = 0;
    GETFILEINFO();
    GETFILEDATA();
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 42);
    EXPECT_EQ(OPENINFILE(FIXTURES + "does-not-exist.csv"), 0);
}

}  // namespace
