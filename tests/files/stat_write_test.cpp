// The writer of SPSS and Stata files: a CSV read, written as .sav or .dta and
// read back keeps every value bit for bit (by Torvik's reader and by R's
// haven); the names those programs refuse, the endings Torvik does not
// write, and a failing write leave the old file as it was.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "files/data_writer.h"
#include "files/stat_file_reader.h"
#include "files/stat_file_writer.h"
#include "reader_support.h"
#include "save_support.h"

using namespace reader_support;
using namespace save_support;

namespace {

// A number as its bits show it (C's "%a": -0.0 and 0.0 differ), a missing
// one "NA", a character value as the hexadecimal of its bytes: the form R
// prints below, so that both readers are held to one list.
std::string hexOf(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

std::string hexBytes(const std::string& s)
{
    std::string out;
    char two[3];
    for (unsigned char ch : s) {
        std::snprintf(two, sizeof two, "%02x", ch);
        out += two;
    }
    return out;
}

struct Column {
    std::string name;
    std::string type;  // "double" or "character", as R's typeof says
    std::vector<std::string> values;
    bool operator==(const Column& o) const { return name == o.name && type == o.type && values == o.values; }
};

std::ostream& operator<<(std::ostream& os, const Column& c)
{
    os << c.name << " " << c.type;
    for (const std::string& v : c.values) os << " [" << v << "]";
    return os;
}

std::vector<Column> columns()
{
    const Dataset& d = GLOBAL_VAR.DATA;
    std::vector<Column> out;
    for (int v = 1; v <= d.N_VARS; ++v) {
        Column col{d.VAR_NAME[v].trimmed(), d.VAR_TYPE[v] == 'C' ? "character" : "double", {}};
        for (int c = 1; c <= d.N_CASES; ++c) {
            if (d.VAR_TYPE[v] == 'C') {
                col.values.push_back(hexBytes(CHARVM(c, v).trimmed()));
            } else {
                const double x = REALVM(c, v);
                col.values.push_back(x == MISSING_VALUE ? "NA" : hexOf(x));
            }
        }
        out.push_back(col);
    }
    return out;
}

// Numbers whose last bit a writer through text would lose, the sign of
// zero, the extremes the store keeps, a missing number, one blank text, and
// texts beyond ASCII, two of 12 characters in more than 12 bytes (twelve
// ideographs in 36, a street of Zurich in 14), which no writer may cut.
const char* const kValuesCsv = "id,x,town,big\n"
                               "1,0.1,Z\xc3\xbcrich,-0.0\n"
                               "2,0.33333333333333331,,1e-300\n"
                               "3,.,\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac,9007199254740992\n"
                               "4,-2.5,ABCDEFGHIJKL,123456789012345678\n"
                               "5,1e34,x,-1e-34\n"
                               "6,0.5,Z\xc3\xbcrich_Stra\xc3\x9f,7\n";

// What kValuesCsv holds, from the C library's own reading of its numbers.
std::vector<Column> valuesExpected()
{
    return {
        {"id", "double", {hexOf(1), hexOf(2), hexOf(3), hexOf(4), hexOf(5), hexOf(6)}},
        {"x", "double", {hexOf(0.1), hexOf(1.0 / 3.0), "NA", hexOf(-2.5), hexOf(1e34), hexOf(0.5)}},
        {"town",
         "character",
         {hexBytes("Z\xc3\xbcrich"), "", hexBytes("\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac"),
          hexBytes("ABCDEFGHIJKL"), hexBytes("x"), hexBytes("Z\xc3\xbcrich_Stra\xc3\x9f")}},
        {"big",
         "double",
         {hexOf(-0.0), hexOf(1e-300), hexOf(9007199254740992.0), hexOf(123456789012345678.0), hexOf(-1e-34),
          hexOf(7)}},
    };
}

class StatWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshStore();
        installHooks(Answer{});
    }
    void TearDown() override
    {
        setSaveFault(SaveFault{});
        removeHooks();
        resetGlobalState();
    }

    // Reads a text file as File > Open does, the guessed structure accepted.
    void loadCsv(const std::string& name, const std::string& bytes)
    {
        spill(folder + "/" + name, bytes);
        installHooks(Answer{});
        ASSERT_EQ(scanAndLoad(OPENINFILE(folder + "/" + name)), 0);
    }
    void makeDataset(const std::vector<std::string>& names, const std::string& types)
    {
        Dataset& d = GLOBAL_VAR.DATA;
        d.N_VARS = static_cast<int>(names.size());
        d.N_CASES = 2;
        for (int v = 1; v <= d.N_VARS; ++v) {
            d.VAR_NAME[v] = names[v - 1];
            d.VAR_TYPE[v] = types[v - 1];
            PUTVIRTUAL(types[v - 1] == 'C' ? "a" : "1", 1, v);
            PUTVIRTUAL(types[v - 1] == 'C' ? "b" : "2", 2, v);
        }
    }

    TempFolder temp;
    const std::string& folder = temp.path();
};

TEST_F(StatWrite, RoundTripsThroughSpssAndStataKeepEveryValue)
{
    struct Case {
        const char* csv;
        std::vector<Column> expected;
    };
    const Case cases[] = {
        {kValuesCsv, valuesExpected()},
        // A names row alone: variables without cases.
        {"Dose,Group\n", {{"Dose", "double", {}}, {"Group", "double", {}}}},
        // A character variable without a character in it: a string of one byte.
        {"Name,Note\n\"a\",\" \"\n\"b\",\" \"\n",
         {{"Name", "character", {hexBytes("a"), hexBytes("b")}}, {"Note", "character", {"", ""}}}},
    };
    for (const Case& c : cases) {
        for (const char* name : {"data.sav", "data.dta", "DATA.SAV", "Data.Dta"}) {
            SCOPED_TRACE(std::string(name) + " of " + c.csv);
            loadCsv("in.csv", c.csv);
            ASSERT_EQ(columns(), c.expected);
            ASSERT_EQ(WRITEDATAFILE(folder + "/direct.csv"), 0);

            const std::string path = folder + "/" + name;
            ASSERT_EQ(writeDataFileAs(path), 0) << FILE_SPEC.FOREIGN_FAULT;
            const std::string bytes = slurp(path);
            const bool spss = std::string(name).find(".sav") != std::string::npos ||
                              std::string(name).find(".SAV") != std::string::npos;
            EXPECT_EQ(bytes.substr(0, spss ? 4 : 11), spss ? "$FL2" : "<stata_dta>");

            resetGlobalState();
            freshStore();
            installHooks(Answer{});
            ASSERT_EQ(readStatFile(path, false), 0) << FILE_SPEC.FOREIGN_FAULT;
            EXPECT_EQ(columns(), c.expected);
            EXPECT_EQ(seen().warnings, std::vector<int>());
            // And back to text: the same bytes as the text written straight from the CSV.
            ASSERT_EQ(WRITEDATAFILE(folder + "/again.csv"), 0);
            EXPECT_EQ(slurp(folder + "/again.csv"), slurp(folder + "/direct.csv"));
            std::remove(path.c_str());
        }
    }
}

// R's haven, the reader of these files that R users have, finds the same
// types and values: doubles bit for bit, NA for a missing number, the texts'
// bytes (a blank text is the empty string).
TEST_F(StatWrite, HavenReadsTheSameValuesAndTypes)
{
    const char* const rscript = "/usr/bin/Rscript";
    if (::access(rscript, X_OK) != 0 || std::system("/usr/bin/Rscript -e 'library(haven)' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "R with haven is not installed";
    const std::string script = folder + "/print.R";
    spill(script, "library(haven)\n"
                  "f <- commandArgs(TRUE)[1]\n"
                  "d <- if (grepl('sav$', f)) read_sav(f) else read_dta(f)\n"
                  "for (n in names(d)) {\n"
                  "  x <- d[[n]]\n"
                  "  v <- if (is.character(x)) vapply(x, function(s) paste(as.character(charToRaw(s)), collapse = ''), '')\n"
                  "       else ifelse(is.na(x), 'NA', sprintf('%a', x))\n"
                  "  cat(n, typeof(x), v, sep = '\\t')\n"
                  "  cat('\\n')\n"
                  "}\n");
    loadCsv("in.csv", kValuesCsv);
    for (const char* name : {"data.sav", "data.dta"}) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name;
        ASSERT_EQ(writeDataFileAs(path), 0) << FILE_SPEC.FOREIGN_FAULT;
        const std::string printed = folder + "/printed.txt";
        ASSERT_EQ(std::system((std::string(rscript) + " " + script + " " + path + " >" + printed + " 2>&1").c_str()), 0)
            << slurp(printed);
        std::vector<Column> read;
        std::istringstream lines(slurp(printed));
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            std::istringstream parts(line);
            for (std::string f; std::getline(parts, f, '\t');) fields.push_back(f);
            if (line.back() == '\t') fields.push_back("");
            ASSERT_GE(fields.size(), 2u) << line;
            read.push_back({fields[0], fields[1], std::vector<std::string>(fields.begin() + 2, fields.end())});
        }
        EXPECT_EQ(read, valuesExpected());
    }
}

// Each program's own rules: what one refuses the other may take. A refused
// name writes nothing, so the file already there stays as it was.
TEST_F(StatWrite, NamesTheProgramRefusesAreAnErrorAndNothingIsWritten)
{
    struct Case {
        const char* ending;
        std::vector<std::string> names;
        int refused;         // the variable named in the fault; 0: written
        const char* reason;  // part of the fault's reason
    };
    const Case cases[] = {
        {".sav", {"ok", "CA-125"}, 2, "illegal character"},
        {".dta", {"ok", "CA-125"}, 2, "illegal character"},
        {".sav", {"x y", "ok"}, 1, "illegal character"},
        {".dta", {"age.yrs"}, 1, "illegal character"},
        {".sav", {"age.yrs"}, 0, ""},
        {".dta", {"ok", "_first"}, 0, ""},
        {".sav", {"ok", "_first"}, 2, "begins with an illegal character"},
        {".dta", {"ok", "in"}, 2, "reserved word"},
        {".dta", {"str12"}, 1, "reserved word"},
        {".sav", {"in", "str12"}, 0, ""},
        {".sav", {"ok", "WITH"}, 2, "reserved word"},
        {".sav", {"ok", "all"}, 2, "reserved word"},
        {".dta", {"all", "WITH"}, 0, ""},
        {".sav", {"age", "sex", "AGE"}, 3, "SPSS ignores case, so it is the name of variable 1, age"},
        {".dta", {"age", "sex", "AGE"}, 0, ""},
    };
    const std::string old = "the old file";
    for (const Case& c : cases) {
        const std::string path = folder + "/out" + c.ending;
        SCOPED_TRACE(path + " " + c.names.back());
        makeDataset(c.names, std::string(c.names.size(), 'N'));
        spill(path, old);
        const int error = writeDataFileAs(path);
        const std::string written = slurp(path);
        std::remove(path.c_str());
        if (c.refused == 0) {
            EXPECT_EQ(error, 0) << FILE_SPEC.FOREIGN_FAULT;
            EXPECT_NE(written, old);
            continue;
        }
        EXPECT_EQ(error, STAT_FILE_REFUSED);
        const std::string named = "variable " + std::to_string(c.refused) + ", " + c.names[c.refused - 1] + ": ";
        EXPECT_EQ(FILE_SPEC.FOREIGN_FAULT.substr(0, named.size()), named);
        EXPECT_THAT(FILE_SPEC.FOREIGN_FAULT, ::testing::HasSubstr(c.reason));
        EXPECT_EQ(written, old);
        EXPECT_EQ(filesIn(folder), std::set<std::string>());
    }
}

// A folder that takes no new file (read-only), a disk that is full at once
// or fills in the middle, data that never reach the disk: 120, and the old
// file and the dataset are as they were, with nothing left beside them.
TEST_F(StatWrite, AFailingWriteKeepsTheOldFileAndTheData)
{
    std::string rows = "dose,group\n";
    for (int c = 0; c < 3000; ++c) rows += std::to_string(c) + ".25,g" + std::to_string(c % 7) + "\n";
    loadCsv("in.csv", rows);
    std::remove((folder + "/in.csv").c_str());
    const SaveFault faults[] = {
        {-1, false, false, true},  // the folder refuses the new file
        {0, false, false},         // nothing can be written at all
        {4096, false, false},      // the disk fills in the middle
        {-1, true, false},         // the data do not reach the disk
    };
    for (const char* name : {"kept.sav", "kept.dta"}) {
        const std::string path = folder + "/" + name;
        spill(path, "the old file");
        for (const SaveFault& fault : faults) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(fault.writeFailsAfter));
            const Snapshot before = Snapshot::take();
            setSaveFault(fault);
            EXPECT_EQ(writeDataFileAs(path), 120);
            setSaveFault(SaveFault{});
            EXPECT_EQ(slurp(path), "the old file");
            EXPECT_EQ(filesIn(folder), std::set<std::string>{name});
            EXPECT_TRUE(Snapshot::take() == before);
        }
        std::remove(path.c_str());
    }
    // A real read-only folder; the superuser writes into one all the same.
    if (geteuid() != 0) {
        const std::string sealed = folder + "/sealed";
        mkdir(sealed.c_str(), 0755);
        spill(sealed + "/kept.sav", "the old file");
        chmod(sealed.c_str(), 0555);
        EXPECT_EQ(writeDataFileAs(sealed + "/kept.sav"), 120);
        EXPECT_EQ(slurp(sealed + "/kept.sav"), "the old file");
        EXPECT_EQ(filesIn(sealed), std::set<std::string>{"kept.sav"});
    }
}

TEST_F(StatWrite, EndingsReadButNotWrittenAreRefusedAndOthersAreText)
{
    makeDataset({"a"}, "N");
    struct Case {
        const char* name;
        int error;      // of checkSaveEnding and writeDataFileAs
        bool statFile;  // isWritableStatFileName
    };
    const Case cases[] = {
        {"x.zsav", ENDING_NOT_WRITTEN, false}, {"x.POR", ENDING_NOT_WRITTEN, false},
        {"x.sas7bdat", ENDING_NOT_WRITTEN, false}, {"x.Xpt", ENDING_NOT_WRITTEN, false},
        {"x.sav", 0, true}, {"x.DTA", 0, true}, {"x.csv", 0, false}, {"x", 0, false},
        {"x.sav.txt", 0, false}, {"x.savx", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        EXPECT_EQ(checkSaveEnding(path), c.error);
        EXPECT_EQ(isWritableStatFileName(path), c.statFile);
        EXPECT_EQ(writeDataFileAs(path), c.error);
        EXPECT_EQ(filesIn(folder).count(c.name), c.error == 0 ? 1u : 0u);
        if (c.error == 0 && !c.statFile) {
            EXPECT_EQ(slurp(path), "a\r\n1.0\r\n2.0\r\n");
        }
    }
    // An ending belongs to the file's name, not to its folder's.
    mkdir((folder + "/in.sav").c_str(), 0755);
    EXPECT_FALSE(isWritableStatFileName(folder + "/in.sav/plain"));
    EXPECT_EQ(writeDataFileAs(folder + "/in.sav/plain"), 0);
    EXPECT_EQ(slurp(folder + "/in.sav/plain"), "a\r\n1.0\r\n2.0\r\n");
}

// The labels a file brought in go back with their variables; Stata labels
// whole numbers only, and a variable made character has none.
TEST_F(StatWrite, ValueLabelsGoBackWithTheirVariables)
{
    const std::string stat = std::string(TORVIK_TEST_FILES) + "/fixtures/stat/";
    ASSERT_EQ(readStatFile(stat + "labelled.sav", false), 0);
    using Labels = std::map<std::string, std::map<double, std::string>>;
    ASSERT_EQ(FILE_SPEC.VALUE_LABELS, (Labels{{"Disease", {{0, "healthy"}, {1, "diseased"}}}}));
    FILE_SPEC.VALUE_LABELS["Rating"] = {{1, "low"}, {2.5, "between"}, {5, "h\xc3\xb6" "ch"}};
    FILE_SPEC.VALUE_LABELS["Gone"] = {{1, "no such variable"}};
    const Labels labels = FILE_SPEC.VALUE_LABELS;
    const struct {
        const char* name;
        Labels expected;
    } cases[] = {
        {"labels.sav", {{"Disease", {{0, "healthy"}, {1, "diseased"}}}, {"Rating", {{1, "low"}, {2.5, "between"}, {5, "h\xc3\xb6" "ch"}}}}},
        {"labels.dta", {{"Disease", {{0, "healthy"}, {1, "diseased"}}}, {"Rating", {{1, "low"}, {5, "h\xc3\xb6" "ch"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(readStatFile(stat + "labelled.sav", false), 0);
        FILE_SPEC.VALUE_LABELS = labels;
        ASSERT_EQ(writeDataFileAs(folder + "/" + c.name), 0) << FILE_SPEC.FOREIGN_FAULT;
        ASSERT_EQ(readStatFile(folder + "/" + c.name, false), 0);
        EXPECT_EQ(FILE_SPEC.VALUE_LABELS, c.expected);
    }
    FILE_SPEC.VALUE_LABELS = labels;
    GLOBAL_VAR.DATA.VAR_TYPE[1] = 'C';
    for (int c = 1; c <= GLOBAL_VAR.DATA.N_CASES; ++c) PUTVIRTUAL("h", c, 1);
    ASSERT_EQ(writeDataFileAs(folder + "/character.sav"), 0);
    ASSERT_EQ(readStatFile(folder + "/character.sav", false), 0);
    EXPECT_EQ(FILE_SPEC.VALUE_LABELS, (Labels{{"Rating", {{1, "low"}, {2.5, "between"}, {5, "h\xc3\xb6" "ch"}}}}));
}

// Labels of texts go back into an SPSS file, the values as loaded, one of
// more bytes than any case holds and one of 12 characters in more bytes;
// Stata labels no texts.
TEST_F(StatWrite, TextValueLabelsGoBackIntoSpssFiles)
{
    const std::string stat = std::string(TORVIK_TEST_FILES) + "/fixtures/stat/";
    using TextLabels = std::map<std::string, std::map<std::string, std::string>>;
    ASSERT_EQ(readStatFile(stat + "haven_missing.sav", false), 0);
    const std::string name = GLOBAL_VAR.DATA.VAR_NAME[3].trimmed();
    ASSERT_EQ(FILE_SPEC.TEXT_VALUE_LABELS,
              (TextLabels{{name, {{"F", "Female"}, {"M", "Male"}, {"not_aske", "Not asked"}}}}));
    FILE_SPEC.TEXT_VALUE_LABELS[name]["Z\xc3\xbcrich_Stra\xc3\x9f"] = "Z\xc3\xbcrich";
    FILE_SPEC.TEXT_VALUE_LABELS[name]["unused_value"] = "no case has it";
    const TextLabels labels = FILE_SPEC.TEXT_VALUE_LABELS;
    ASSERT_EQ(writeDataFileAs(folder + "/texts.sav"), 0) << FILE_SPEC.FOREIGN_FAULT;
    ASSERT_EQ(writeDataFileAs(folder + "/texts.dta"), 0) << FILE_SPEC.FOREIGN_FAULT;

    ASSERT_EQ(readStatFile(folder + "/texts.sav", false), 0);
    EXPECT_EQ(FILE_SPEC.TEXT_VALUE_LABELS, labels);
    EXPECT_EQ(valueLabelOf(3, std::string("M")), "Male");
    ASSERT_EQ(readStatFile(folder + "/texts.dta", false), 0);
    EXPECT_EQ(FILE_SPEC.TEXT_VALUE_LABELS, TextLabels{});
}

}  // namespace
