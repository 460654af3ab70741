// The plain CSV for other programs: the fields and whole files worked out by
// hand, a large random dataset read back number by number with strtod, and
// what a failing export must leave alone.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <sstream>

#include "files/plain_csv.h"
#include "data/file_replace.h"
#include "save_support.h"

using namespace save_support;

namespace {

std::string numberField(double x)
{
    char out[PLAIN_NUMBER_ROOM];
    return std::string(out, plainNumber(x, out));
}

std::string textField(const std::string& text)
{
    std::string out = "x";  // what is there already stays
    appendPlainText(out, text);
    return out.substr(1);
}

class PlainCsvTest : public ::testing::Test {
protected:
    void SetUp() override { freshStore(); }
    void TearDown() override
    {
        setSaveFault(SaveFault{});
        resetGlobalState();
    }

    // A fresh store holding the dataset (see makeDataset).
    static void freshDataset(const std::vector<std::pair<std::string, char>>& vars,
                             const std::vector<std::vector<std::string>>& rows)
    {
        freshStore();
        makeDataset(vars, rows);
    }

    TempFolder temp;
    const std::string& folder = temp.path();
};

// The shortest text that reads back as the same double, the fixed form
// where it is no longer than the scientific one (a tie goes to the fixed),
// except for whole numbers beyond 18 digits.
TEST(PlainNumber, ShortestExactTexts)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {34.0, "34"},
        {100.0, "100"},
        {123456789.0, "123456789"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {2.0 / 3.0, "0.6666666666666666"},
        {-0.0, "-0"},
        {0.0, "0"},
        {0.001, "0.001"},  // five characters either way
        {0.0001, "1e-04"},
        {1e15, "1e+15"},
        {1e20, "1e+20"},
        {9007199254740992.0, "9007199254740992"},  // 2^53
        {123456789012345678.0, "123456789012345680"},  // 18 digits: a 64-bit integer
        // Shorter in the fixed form, but more digits than a 64-bit integer holds.
        {123456789012345678901.0, "1.2345678901234568e+20"},
        {9223372036854775808.0, "9.223372036854776e+18"},  // 2^63
        {-9223372036854775808.0, "-9.223372036854776e+18"},
        {4611686018427387904.0, "4.611686018427388e+18"},  // 2^62
        {1e-300, "1e-300"},
        {5e-324, "5e-324"},
        {-1e34, "-1e+34"},
        // Missing: an empty field.
        {-1.0e36, ""},
        {1e35, ""},
        {-1e35, ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberField(c.value), c.text) << c.text;
        if (*c.text) {
            EXPECT_EQ(std::strtod(c.text, nullptr), c.value) << c.text;
        }
    }
}

// Quoted only when a reader would otherwise split or trim the field.
TEST(PlainText, QuotedByTheUsualRules)
{
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"M", "M"},
        {"", ""},
        {"in side", "in side"},
        {"it's", "it's"},
        {"Z\xc3\xbcrich", "Z\xc3\xbcrich"},
        {"\xe6\x9d\xb1\xe4\xba\xac", "\xe6\x9d\xb1\xe4\xba\xac"},
        {"a,b", "\"a,b\""},
        {",", "\",\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"a\rb", "\"a\rb\""},
        {"a\nb", "\"a\nb\""},
        {"a\r\nb", "\"a\r\nb\""},
        {" lead", "\" lead\""},
        {"trail ", "\"trail \""},
        {" ", "\" \""},
    };
    for (const auto& c : cases) EXPECT_EQ(textField(c.text), c.field) << c.text;
}

TEST_F(PlainCsvTest, WrittenBytesOfSmallDatasets)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, char>> vars;
        std::vector<std::vector<std::string>> rows;
        LineEnding ending;
        const char* bytes;
    };
    const std::vector<std::pair<std::string, char>> mixed = {{"Age", 'N'}, {"Sex", 'C'}, {"Note", 'C'}};
    const std::vector<std::vector<std::string>> mixedRows = {
        {"34", "M", "a,b"}, {".", "", "say\"hi\""}, {"0.1", "Z\xc3\xbcrich", "'x'"}, {"1e20", "F"}};
    const Case cases[] = {
        {"numbers, missing values, quoting, UTF-8; LF",
         mixed, mixedRows, LineEnding::Lf,
         "Age,Sex,Note\n34,M,\"a,b\"\n,,\"say\"\"hi\"\"\"\n0.1,Z\xc3\xbcrich,'x'\n1e+20,F,\n"},
        {"the same with CR LF",
         mixed, mixedRows, LineEnding::CrLf,
         "Age,Sex,Note\r\n34,M,\"a,b\"\r\n,,\"say\"\"hi\"\"\"\r\n0.1,Z\xc3\xbcrich,'x'\r\n1e+20,F,\r\n"},
        // The program's own form has no place for a comma in a name; this one has.
        {"names that need quotes",
         {{"Dose,mg", 'N'}, {"Q\"", 'N'}}, {{"-0", "1e-300"}}, LineEnding::Lf,
         "\"Dose,mg\",\"Q\"\"\"\n-0,1e-300\n"},
        // A row inserted in the editor and never typed in.
        {"unset cells", {{"X", 'N'}, {"Code", 'C'}}, {{}}, LineEnding::Lf, "X,Code\n0,\n"},
        {"names only", {{"Dose", 'N'}, {"Group", 'C'}}, {}, LineEnding::CrLf, "Dose,Group\r\n"},
        // An empty line would be skipped by every reader, the case lost.
        {"one variable, a missing number", {{"X", 'N'}}, {{"1"}, {"."}, {"2"}}, LineEnding::Lf, "X\n1\nNA\n2\n"},
        {"one variable, a blank value, unset at the end", {{"Code", 'C'}}, {{"a"}, {""}, {"b"}, {}}, LineEnding::CrLf,
         "Code\r\na\r\n\"\"\r\nb\r\n\"\"\r\n"},
        // Twelve characters in more than 12 bytes, a name and values: whole.
        {"texts of 12 characters in up to 36 bytes",
         {{"\xc3\x98rstedsvej_1", 'C'}}, {{"\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac"}, {"Z\xc3\xbcrich_Stra\xc3\x9f"}}, LineEnding::Lf,
         "\xc3\x98rstedsvej_1\n\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\nZ\xc3\xbcrich_Stra\xc3\x9f\n"},
    };
    for (const Case& c : cases) {
        freshDataset(c.vars, c.rows);
        const std::string path = folder + "/plain.csv";
        ASSERT_EQ(writePlainCsv(path, c.ending), 0) << c.what;
        EXPECT_EQ(slurp(path), c.bytes) << c.what;
    }
    EXPECT_EQ(filesIn(folder), std::set<std::string>{"plain.csv"});
}

// Far more than one block of rows: every number reads back with strtod as
// the double in its cell, every missing one is an empty field, and every
// row has its fields and one LF.
TEST_F(PlainCsvTest, ALargeDatasetReadsBackExactly)
{
    constexpr int cases = 10000, vars = 14;
    Dataset& d = GLOBAL_VAR.DATA;
    ASSERT_GE(d.MAX_CASES, cases);
    d.N_VARS = vars;
    d.N_CASES = cases;
    for (int v = 1; v <= vars; ++v) d.VAR_NAME[v] = "V" + std::to_string(v);
    std::mt19937_64 random(28);
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-300, 34);
    std::vector<double> expected;
    for (int c = 1; c <= cases; ++c)
        for (int v = 1; v <= vars; ++v) {
            double x = 0;
            switch (kind(random)) {
            case 0: x = MISSING_VALUE; break;
            case 1: x = std::round(unit(random) * 1000); break;
            case 2: x = unit(random); break;
            default: x = unit(random) * std::pow(10.0, exponent(random)); break;
            }
            std::memcpy(cellAddress(c, v), &x, sizeof x);
            expected.push_back(x);
        }
    const std::string path = folder + "/large.csv";
    ASSERT_EQ(writePlainCsv(path, LineEnding::Lf), 0);
    const std::string text = slurp(path);
    ASSERT_GT(text.size(), std::size_t{2} << 20);
    EXPECT_EQ(text.find('\r'), std::string::npos);

    std::istringstream in(text);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "V1,V2,V3,V4,V5,V6,V7,V8,V9,V10,V11,V12,V13,V14");
    std::size_t at = 0, rows = 0;
    while (std::getline(in, line)) {
        ++rows;
        std::istringstream fields(line);
        std::string field;
        int n = 0;
        while (std::getline(fields, field, ',')) {
            ASSERT_LT(at, expected.size());
            const double x = expected[at++];
            if (x == MISSING_VALUE)
                EXPECT_EQ(field, "") << "case " << rows;
            else
                EXPECT_EQ(std::strtod(field.c_str(), nullptr), x) << field;
            ++n;
        }
        // A missing value last: getline gives no field for it.
        if (!line.empty() && line.back() == ',') {
            ASSERT_LT(at, expected.size());
            EXPECT_EQ(expected[at++], MISSING_VALUE) << "case " << rows;
            ++n;
        }
        ASSERT_EQ(n, vars) << line;
    }
    EXPECT_EQ(rows, std::size_t{cases});
    EXPECT_EQ(at, expected.size());
}

// A target that cannot be written, a folder that takes no new file, a full
// disk, a failing flush or close: 120, the old file exactly as it was and no
// other file left; the dataset is not touched.
TEST_F(PlainCsvTest, AFailedExportKeepsTheOldFile)
{
    makeDataset({{"A", 'N'}, {"B", 'C'}}, {{"1", "x"}, {"2", "y"}});
    const std::string old = "Old,Longer,Content\r\n1,2,3\r\n";
    const std::string path = folder + "/data.csv";
    const struct {
        const char* what;
        SaveFault fault;
        bool readOnly;
    } cases[] = {
        {"a read-only file", {}, true},
        {"a folder that takes no new file, as a read-only one", {-1, false, false, true}, false},
        {"a full disk after 5 bytes", {5, false, false, false}, false},
        {"a full disk at once", {0, false, false, false}, false},
        {"a flush that fails", {-1, true, false, false}, false},
        {"a close that fails", {-1, false, true, false}, false},
    };
    for (const auto& c : cases) {
        chmod(path.c_str(), 0644);
        spill(path, old);
        if (c.readOnly) chmod(path.c_str(), 0444);
        setSaveFault(c.fault);
        EXPECT_EQ(writePlainCsv(path, LineEnding::Lf), 120) << c.what;
        setSaveFault(SaveFault{});
        EXPECT_EQ(slurp(path), old) << c.what;
        EXPECT_EQ(filesIn(folder), std::set<std::string>{"data.csv"}) << c.what;
    }
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 2);
    EXPECT_EQ(REALVM(2, 1), 2.0);

    // A folder that really is read-only refuses anyone but the superuser.
    const std::string sealed = folder + "/sealed";
    mkdir(sealed.c_str(), 0755);
    spill(sealed + "/data.csv", old);
    chmod(sealed.c_str(), 0555);
    EXPECT_EQ(writePlainCsv(sealed + "/data.csv", LineEnding::CrLf), geteuid() == 0 ? 0 : 120);
    if (geteuid() != 0) {
        EXPECT_EQ(slurp(sealed + "/data.csv"), old);
        EXPECT_EQ(filesIn(sealed), std::set<std::string>{"data.csv"});
    }
    EXPECT_EQ(writePlainCsv(folder + "/missing/new.csv", LineEnding::Lf), 120);
    EXPECT_EQ(writePlainCsv(folder, LineEnding::Lf), 120);
}

}  // namespace
