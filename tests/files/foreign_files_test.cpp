// Files as other programs write them (R, Excel, pandas), byte for byte: each
// must give the names, types and values of a plain CSV file of the same data,
// and tell the user what the reader decided. Then the rules behind them, on
// small files in memory.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "files/data_file.h"
#include "files/data_writer.h"
#include "files/input_load.h"
#include "files/input_scan.h"
#include "reader_support.h"

using namespace reader_support;

namespace {

const std::string FIXTURES = std::string(TORVIK_TEST_FILES) + "/fixtures/";

// What a read left: the structure, every name, type and cell as bytes.
struct Read {
    // These starting values hold only until readHandle copies the real ones in. It does that for a
    // refused file too, so the error, its row and its column can be checked.
    int error = 0, row = 0, column = 0;
    char delimiter = '?';
    int names = -1, decimalComma = -1;
    std::vector<std::string> varNames;
    std::string types;
    std::vector<std::vector<std::string>> cells;  // character cells trimmed, numbers as %.17g, "." missing
    std::vector<int> warnings;
    std::string otherMissing;
    int otherMissingFields = 0;
};

// Seventeen significant digits tell any two different doubles apart, so equal text means an equal
// value. The price is that an expected cell must be exact in binary to be written short: 2.5 and
// 3.75 print as they stand, while 0.1 would print as 0.10000000000000001.
std::string cellText(int c, int v)
{
    if (GLOBAL_VAR.DATA.VAR_TYPE[v] == 'C') return CHARVM(c, v).trimmed();
    const double x = REALVM(c, v);
    if (x == MISSING_VALUE) return ".";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// Scans and loads an open handle with the reader's own guesses accepted, then copies the outcome
// out of the global state. The result is a copy, so a test may read a second file and still
// compare it with the first.
Read readHandle(int handle)
{
    installHooks(Answer{});
    Read r;
    r.error = scanAndLoad(handle);
    r.row = FILE_SPEC.LINE_NO;
    r.column = FILE_SPEC.LINE_POS;
    r.delimiter = FILE_SPEC.DELIMITER;
    r.names = FILE_SPEC.NAMES_IN_FILE;
    r.decimalComma = FILE_SPEC.DECIMAL_COMMA;
    r.warnings = seen().warnings;
    r.otherMissing = FILE_SPEC.OTHER_MISSING;
    r.otherMissingFields = FILE_SPEC.OTHER_MISSING_FIELDS;
    removeHooks();
    // After an error the names, types and cells stay empty. A failed scan leaves the dataset as it
    // was, so going on would report the cells of an earlier read as those of the refused file.
    if (r.error != 0) return r;
    const Dataset& d = GLOBAL_VAR.DATA;
    // The store counts variables and cases from 1 and the vectors from 0: variable 1 ends up in
    // varNames[0] and case 1 in cells[0].
    for (int v = 1; v <= d.N_VARS; ++v) {
        r.varNames.push_back(d.VAR_NAME[v].trimmed());
        r.types += d.VAR_TYPE[v];
    }
    for (int c = 1; c <= d.N_CASES; ++c) {
        r.cells.emplace_back();
        for (int v = 1; v <= d.N_VARS; ++v) r.cells.back().push_back(cellText(c, v));
    }
    return r;
}

Read readFile(const std::string& name) { return readHandle(OPENINFILE(FIXTURES + name)); }
// `piece` is how many bytes the stream hands out at a time, 0 meaning no such limit. OPENINBYTES
// gets a bare pointer and length, and the whole read is over before this returns, so a temporary
// string may be passed.
Read readBytes(const std::string& bytes, std::size_t piece = 0)
{
    return readHandle(OPENINBYTES(bytes.data(), bytes.size(), piece));
}

class ForeignFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobalState();
        unsigned char* handle = nullptr;
        ALLOCMEM(handle);
        // Without a block the memcpy below would read through a null pointer. A fatal failure here
        // also keeps the test body from running.
        ASSERT_NE(handle, nullptr);
        // Keeps the bytes of a cell that nothing has been stored in, so it has to come before the
        // first read fills the block.
        std::memcpy(GLOBAL_VAR.DATA.UNSET_CELL, GLOBAL_VAR.DATA.CELL_STORE, CELL_BYTES);
    }
    void TearDown() override
    {
        // Needed although readHandle removes its hooks itself: the threaded test installs them
        // directly, and an assertion that ends a test early still comes through here.
        removeHooks();
        resetGlobalState();
    }
};

struct Foreign {
    const char* file;
    const char* plain;     // the plain CSV file of the same data
    char delimiter;
    int decimalComma;
    std::vector<int> warnings;
    const char* otherMissing;  // the spellings warning 8 names
    int otherMissingFields;
};

// The names, types and values of the plain files, worked out by hand.
const std::vector<std::string> kAsciiNames = {"y", "score", "site"};
// One inner vector a case, in the notation of cellText, so "." is the missing score of the second
// case.
const std::vector<std::vector<std::string>> kAsciiCells = {
    {"1", "2.5", "Oslo"}, {"0", ".", "Bergen"}, {"1", "3.75", "Lima"}};
// The comparison is by bytes, so these escapes must compile to UTF-8, which is what the store
// holds; a compiler with another execution character set would make every such name differ.
const std::vector<std::string> kUnicodeNames = {"y", "score", "R\u00e9gion", "\u6771\u4eac"};
const std::vector<std::vector<std::string>> kUnicodeCells = {{"1", "2.5", "Z\u00fcrich", "5"},
                                                             {"0", ".", "Gen\u00e8ve", "6"},
                                                             {"1", "3.75", "\u00d8rsted", "7"},
                                                             {"0", "1.25", "\u6771\u4eac", "8"}};
const std::vector<std::string> kLatinNames = {"y", "score", "R\u00e9gion", "\u00d8rsted"};
const std::vector<std::vector<std::string>> kLatinCells = {{"1", "2.5", "Z\u00fcrich", "5"},
                                                           {"0", ".", "Gen\u00e8ve", "6"}};

// Works in two steps: the plain files are checked against the values worked out by hand, then each
// foreign file against its plain one. The first step is what notices a mistake that both readings
// would share.
TEST_F(ForeignFiles, EveryProgramsFileReadsAsThePlainFileOfItsData)
{
    // The references first: plain files, read as they always were.
    struct Reference {
        const char* file;
        // References are enough here, because the vectors they name live as long as the program.
        const std::vector<std::string>& names;
        const char* types;
        const std::vector<std::vector<std::string>>& cells;
    };
    for (const Reference& ref : {Reference{"plain_ascii.csv", kAsciiNames, "NNC", kAsciiCells},
                                 Reference{"unicode_plain.csv", kUnicodeNames, "NNCN", kUnicodeCells},
                                 Reference{"latin_plain.csv", kLatinNames, "NNCN", kLatinCells}}) {
        SCOPED_TRACE(ref.file);
        const Read plain = readFile(ref.file);
        ASSERT_EQ(plain.error, 0);
        EXPECT_EQ(plain.varNames, ref.names);
        EXPECT_EQ(plain.types, ref.types);
        EXPECT_EQ(plain.cells, ref.cells);
        EXPECT_TRUE(plain.warnings.empty());
    }

    // The delimiter and the decimal comma differ from row to row while the data must not:
    // r_write_csv2.csv has semicolons and decimal commas and still has to give the 2.5 of
    // plain_ascii.csv. The missing score of Bergen is the one field counted under "NA".
    const Foreign table[] = {
        {"r_write_csv.csv", "plain_ascii.csv", ',', 0, {OTHER_MISSING_WARNING}, "NA", 1},
        {"r_write_csv2.csv", "plain_ascii.csv", ';', 1, {OTHER_MISSING_WARNING}, "NA", 1},
        {"excel_csv_utf8.csv", "plain_ascii.csv", ',', 0, {}, "", 0},
        {"excel_unicode_text.txt", "plain_ascii.csv", '\t', 0, {}, "", 0},
        {"pandas_to_csv.csv", "plain_ascii.csv", ',', 0, {}, "", 0},
        {"unicode_excel_text.txt", "unicode_plain.csv", '\t', 0, {}, "", 0},
        {"excel_csv_semicolon.csv", "latin_plain.csv", ';', 1, {WINDOWS_1252_WARNING}, "", 0},
    };
    for (const Foreign& f : table) {
        SCOPED_TRACE(f.file);
        const Read plain = readFile(f.plain);
        const Read got = readFile(f.file);
        // Ends the whole test, not just this row, since nothing after it means anything for a
        // refused file.
        ASSERT_EQ(got.error, 0) << "row " << got.row << " column " << got.column;
        EXPECT_EQ(got.delimiter, f.delimiter);
        EXPECT_EQ(got.names, 1);
        EXPECT_EQ(got.decimalComma, f.decimalComma);
        EXPECT_EQ(got.varNames, plain.varNames);
        EXPECT_EQ(got.types, plain.types);
        EXPECT_EQ(got.cells, plain.cells);
        EXPECT_EQ(got.warnings, f.warnings);
        EXPECT_EQ(got.otherMissing, f.otherMissing);
        EXPECT_EQ(got.otherMissingFields, f.otherMissingFields);
    }
}

// Small files for the rules themselves.
struct Rule {
    const char* what;
    std::string bytes;
    // Row and column count from 1 and are compared only when an error is expected; rows that
    // should load carry 0 in all three.
    int error, row, column;
    char delimiter;
    int names;
    // Left empty, the names are not compared, as for files without a names row.
    std::vector<std::string> varNames;
    std::string types;
    std::vector<std::vector<std::string>> cells;
    std::vector<int> warnings;
};

TEST_F(ForeignFiles, TheRulesOfEncodingsQuotedNamesMissingValuesAndSemicolons)
{
    // Literals are split where a hex or octal escape would swallow the next character: "\xBF"
    // followed by "Age" would take the A as a digit. UTF-16 texts hold zero bytes, so their length
    // is given: 2 for the mark and 2 for each of 8 characters make 18, and 17 cuts the last line
    // end in half. That half becomes U+FFFD after the 2 and turns the column into text. In the row
    // with \xC3\xBC\x01 the fault is the third byte but column 2.
    const Rule table[] = {
        {"a UTF-8 mark is no part of the first name", "\xEF\xBB\xBF" "Age,Weight\r\n1,2\r\n", 0, 0, 0, ',', 1,
         {"Age", "Weight"}, "NN", {{"1", "2"}}, {}},
        {"UTF-16 BE with its mark", std::string("\xFE\xFF" "\0a\0,\0b\0\n" "\0" "1\0,\0" "2\0\n", 18), 0, 0, 0, ',', 1,
         {"a", "b"}, "NN", {{"1", "2"}}, {}},
        {"a UTF-16 file whose text ends in half a character",
         std::string("\xFF\xFE" "a\0,\0b\0\n\0" "1\0,\0" "2\0\n", 17), 0, 0, 0, ',', 1, {"a", "b"}, "NC",
         {{"1", "2\xEF\xBF\xBD"}}, {}},
        {"columns count characters, not bytes", "a,b\n\xC3\xBC\x01,2\n", 3, 2, 2, ',', 1, {}, "", {}, {}},
        {"a control character beyond ASCII is illegal", "a,b\n1,\xC2\x85\n", 3, 2, 3, ',', 1, {}, "", {}, {}},
        {"a file that marks itself UTF-8 and is not", "\xEF\xBB\xBF" "a,b\n1,\xE9\n", 3, 2, 3, ',', 1, {}, "", {},
         {}},
        {"a byte that can only continue a character, at the start of a line",
         "\xEF\xBB\xBF" "a,b\n\x90\x90\n", 3, 2, 1, ',', 1, {}, "", {}, {}},
        {"not UTF-8 beyond the first line: Windows-1252 all the same", "a,b\n1,Z\xFCrich\n", 0, 0, 0, ',', 1,
         {"a", "b"}, "NC", {{"1", "Z\xC3\xBCrich"}}, {WINDOWS_1252_WARNING}},
        {"a name may begin with any letter", "\xC3\x89tat,\xCE\xB1\n1,2\n", 0, 0, 0, ',', 1,
         {"\xC3\x89tat", "\xCE\xB1"}, "NN", {{"1", "2"}}, {}},
        {"a value holds 12 characters in more bytes", "a,b\n1,abcdefghijk\xC3\xA9\n", 0, 0, 0, ',', 1,
         {"a", "b"}, "NC", {{"1", "abcdefghijk\xC3\xA9"}}, {}},
        {"a value of 13 characters is cut at 12, never in a character", "a,b\n1,abcdefghijkl\xC3\xA9\n", 0, 0, 0,
         ',', 1, {"a", "b"}, "NC", {{"1", "abcdefghijkl"}}, {3}},
        {"a name of 7 characters in 14 bytes is whole", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9,b\n1,2\n",
         0, 0, 0, ',', 1, {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "b"}, "NN", {{"1", "2"}}, {}},
        {"a quoted names row with a bare name is data", "\"a\",b\n1,2\n", 0, 0, 0, ',', 0, {}, "CC",
         {{"a", "b"}, {"1", "2"}}, {}},
        {"R's write.csv with its row names: the empty first name is a generic one",
         "\"\",\"y\",\"score\"\n\"1\",1,2.5\n\"2\",0,NA\n", 0, 0, 0, ',', 1, {"Var00001", "y", "score"}, "CNN",
         {{"1", "1", "2.5"}, {"2", "0", "."}}, {OTHER_MISSING_WARNING}},
        {"an empty quoted first field alone is no name but a missing number", "\"\"\n1\n", 0, 0, 0, '\0', 0, {},
         "N", {{"."}, {"1"}}, {OTHER_MISSING_WARNING}},
        {"a tab in a quoted name of a tab-delimited file is a blank", "\"a\tb\"\t\"c\"\n1\t2\n", 0, 0, 0, '\t', 1,
         {"a_b", "c"}, "NN", {{"1", "2"}}, {}},
        {"quoted texts in data rows stay texts", "\"a\",\"b\"\n\"1\",2\n", 0, 0, 0, ',', 1, {"a", "b"}, "CN",
         {{"1", "2"}}, {}},
        {"a doubled quotation mark in a quoted text is the mark itself, as R and spreadsheets write it",
         "\"id\",\"note\"\n1,\"say\"\"hi\"\"\"\n2,\"\"\"\"\n3,\"a\"\"b\"\n", 0, 0, 0, ',', 1, {"id", "note"}, "NC",
         {{"1", "say\"hi\""}, {"2", "\""}, {"3", "a\"b"}}, {}},
        {"a quotation mark after the closing one and a blank still wants a delimiter", "a,b\n1,\"x\" \"y\"\n", 18,
         2, 7, ',', 1, {}, "", {}, {}},
        {"every spelling in a numeric column, once per file",
         "x,y\nNA,1\nNaN,N/A\nnan,#N/A\nNULL,\"\"\n5,2\n", 0, 0, 0, ',', 1, {"x", "y"}, "NN",
         {{".", "1"}, {".", "."}, {".", "."}, {".", "."}, {"5", "2"}}, {OTHER_MISSING_WARNING}},
        {"in a character column they stay texts", "x,s\n1,NA\n2,Oslo\n", 0, 0, 0, ',', 1, {"x", "s"}, "NC",
         {{"1", "NA"}, {"2", "Oslo"}}, {}},
        {"a column of nothing but NA is numeric and missing", "x\nNA\nNA\n", 0, 0, 0, '\0', 1, {"x"}, "N",
         {{"."}, {"."}}, {OTHER_MISSING_WARNING}},
        {"semicolons without decimal commas", "a;b\n1;2\n3;4\n", 0, 0, 0, ';', 1, {"a", "b"}, "NN",
         {{"1", "2"}, {"3", "4"}}, {}},
        {"semicolons in rows of commas but no decimal commas: commas", "a;b,c\nd;e,f\n", 0, 0, 0, ',', 1,
         {"a;b", "c"}, "CC", {{"d;e", "f"}}, {}},
        {"rows with other numbers of semicolons: not semicolons", "a;b\n1;2;3\n", 0, 0, 0, '\0', 1, {"a;b"}, "C",
         {{"1;2;3"}}, {}},
        {"a decimal comma and a decimal point both read", "x;y\n-2,5;1.5\n3;4\n", 0, 0, 0, ';', 1, {"x", "y"},
         "NN", {{"-2.5", "1.5"}, {"3", "4"}}, {}},
        {"a decimal comma with thousands points is text", "x;y\n1.234,5;1,5\n", 0, 0, 0, ';', 1, {"x", "y"},
         "CN", {{"1.234,5", "1.5"}}, {}},
    };
    for (const Rule& t : table) {
        SCOPED_TRACE(t.what);
        // Pieces of 1 and 3 bytes make reads end inside a mark, a CR LF or a character of several
        // bytes; the outcome must be the same as for the file handed out whole.
        for (std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
            SCOPED_TRACE(piece);
            const Read got = readBytes(t.bytes, piece);
            EXPECT_EQ(got.error, t.error);
            if (t.error != 0) {
                EXPECT_EQ(got.row, t.row);
                EXPECT_EQ(got.column, t.column);
                // Goes on to the next piece size: a refused file has no names, types or cells to
                // compare.
                continue;
            }
            EXPECT_EQ(got.delimiter, t.delimiter);
            EXPECT_EQ(got.names, t.names);
            if (!t.varNames.empty()) {
                EXPECT_EQ(got.varNames, t.varNames);
            }
            EXPECT_EQ(got.types, t.types);
            EXPECT_EQ(got.cells, t.cells);
            EXPECT_EQ(got.warnings, t.warnings);
        }
    }
    // The one warning names every spelling found, in a fixed order.
    const Read all = readBytes("x,y\nNA,1\nNaN,N/A\nnan,#N/A\nNULL,\"\"\n5,2\n");
    // The order is the reader's, not the file's: N/A comes before nan and #N/A in the rows above
    // but after both here. The seven fields each have a spelling of their own, so both counts are
    // 7.
    EXPECT_EQ(all.otherMissing, "NA, NaN, nan, #N/A, N/A, NULL, \"\"");
    EXPECT_EQ(all.otherMissingFields, 7);
}

// Reads a file, saves the dataset from the store and reads the saved copy. WRITEDATAFILE is given
// only a path and writes what the store holds, so no other read may come between.
TEST_F(ForeignFiles, TextBeyondAsciiIsSavedAsUtf8AndReadsBackUnchanged)
{
    for (const char* file : {"unicode_excel_text.txt", "excel_csv_semicolon.csv"}) {
        SCOPED_TRACE(file);
        const Read first = readFile(file);
        ASSERT_EQ(first.error, 0);
        const std::string path = ::testing::TempDir() + "saved_unicode.csv";
        ASSERT_EQ(WRITEDATAFILE(path), 0);
        std::ifstream in(path, std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // UTF-8 without a mark, the names as they were.
        EXPECT_EQ(saved.compare(0, 3, "y,s"), 0);
        EXPECT_NE(saved.find("R\u00e9gion"), std::string::npos);
        // Région and Genève occur in both data sets, so the same checks serve both files. The
        // quotation marks belong to the search: text values are saved quoted.
        EXPECT_NE(saved.find("\"Gen\u00e8ve\""), std::string::npos);
        const Read again = readHandle(OPENINFILE(path));
        ASSERT_EQ(again.error, 0);
        EXPECT_EQ(again.delimiter, ',');
        // Zero also for the file that came with decimal commas: the saved copy has points and
        // commas between its fields.
        EXPECT_EQ(again.decimalComma, 0);
        EXPECT_EQ(again.varNames, first.varNames);
        EXPECT_EQ(again.types, first.types);
        EXPECT_EQ(again.cells, first.cells);
        // The Windows-1252 warning of the first read must be gone, since the copy is UTF-8, and
        // the missing score must not be saved in a spelling that warning 8 would name.
        EXPECT_TRUE(again.warnings.empty());
        std::remove(path.c_str());
    }
}

TEST_F(ForeignFiles, ATranscodedFileIsStillLoadedOnThreads)
{
    // Enough UTF-16 rows for several row marks of the scan.
    std::u16string text = u"\ufeffy\tsite\r\n";
    for (int c = 0; c < 3000; ++c) text += (c % 2 ? u"1\tZ\u00fcrich\r\n" : u"0\t\u6771\u4eac\r\n");
    const std::string path = ::testing::TempDir() + "threads_utf16.txt";
    {
        // The inner block closes the stream, so that all bytes are in the file before it is opened
        // for reading.
        std::ofstream out(path, std::ios::binary);
        for (char16_t u : text) {
            // Low byte first, whatever the machine's own order: the mark U+FEFF goes out as FF FE,
            // which says little-endian.
            out.put(static_cast<char>(u & 0xFF));
            out.put(static_cast<char>(u >> 8));
        }
    }
    // Has to be set before the scan, which places the marks. The rows take 48,000 bytes as UTF-16
    // and 31,500 as UTF-8, so by either count a spacing of 4096 gives more than the two marks
    // asked for below.
    setRowMarkSpacing(4096);
    installHooks(Answer{});
    LoadReport report;
    ASSERT_EQ(scanAndLoad(OPENINFILE(path), &report, 4), 0);
    // The spacing is global, so it is put back for the tests that follow.
    setRowMarkSpacing(0);
    EXPECT_GT(scannedRowMarks().size(), 2u);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 3000);
    EXPECT_EQ(report.rows, 3000);
    // The first and the last case lie in different parts of the file, so a part loaded to the
    // wrong rows would show here even with the right number of cases.
    EXPECT_EQ(cellText(1, 2), "\u6771\u4eac");
    EXPECT_EQ(cellText(3000, 2), "Z\u00fcrich");
    std::remove(path.c_str());
}

}  // namespace
