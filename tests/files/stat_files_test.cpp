// The statistics programs' data files of fixtures/stat (written by ReadStat's
// own writer, tests/files/make_stat_fixtures.cpp) load as the CSV files of
// the same data do; the files the reader must refuse leave the dataset alone.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/stat_file_reader.h"
#include "reader_support.h"

using namespace reader_support;

namespace {

const std::string STAT = std::string(TORVIK_TEST_FILES) + "/fixtures/stat/";
const std::string FIXTURES = std::string(TORVIK_TEST_FILES) + "/fixtures/";
constexpr double M = MISSING_VALUE;

// The dataset as the user sees it: names, types, every cell's value.
struct Loaded {
    std::vector<std::string> names;
    std::string types;
    std::vector<std::vector<double>> numbers;     // by case, numeric variables
    std::vector<std::vector<std::string>> texts;  // by case, character variables
    std::vector<int> warnings;
    bool operator==(const Loaded& o) const
    {
        return names == o.names && types == o.types && numbers == o.numbers && texts == o.texts &&
               warnings == o.warnings;
    }
};

Loaded loaded()
{
    const Dataset& d = GLOBAL_VAR.DATA;
    Loaded l;
    for (int v = 1; v <= d.N_VARS; ++v) {
        l.names.push_back(d.VAR_NAME[v].trimmed());
        l.types += d.VAR_TYPE[v];
    }
    for (int c = 1; c <= d.N_CASES; ++c) {
        l.numbers.emplace_back();
        l.texts.emplace_back();
        for (int v = 1; v <= d.N_VARS; ++v) {
            if (d.VAR_TYPE[v] == 'C')
                l.texts.back().push_back(CHARVM(c, v).str());
            else
                l.numbers.back().push_back(REALVM(c, v));
        }
    }
    l.warnings = seen().warnings;
    return l;
}

class StatFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobalState();
        unsigned char* handle = nullptr;
        ALLOCMEM(handle);
        installHooks(Answer{});
    }
    void TearDown() override
    {
        removeHooks();
        resetGlobalState();
    }
    static Loaded csv(const std::string& name)
    {
        installHooks(Answer{});
        EXPECT_EQ(scanAndLoad(OPENINFILE(STAT + name)), 0);
        return loaded();
    }
    static Loaded stat(const std::string& path)
    {
        installHooks(Answer{});
        EXPECT_EQ(readStatFile(path, false), 0) << FILE_SPEC.FOREIGN_FAULT;
        return loaded();
    }
};

TEST_F(StatFiles, EveryKindLoadsAsTheCsvOfTheSameData)
{
    const Loaded expected = csv("basic.csv");
    // Worked out from basic.csv by hand: the text cut to 12 (warning 3),
    // its inner blanks "_", the empty string and the "." both blank or missing.
    ASSERT_EQ(expected.names, (std::vector<std::string>{"id", "score", "grp"}));
    ASSERT_EQ(expected.types, "NNC");
    ASSERT_EQ(expected.numbers, (std::vector<std::vector<double>>{{1, 0.5}, {2, -2.25}, {3, M}, {4, 1024}}));
    ASSERT_EQ(expected.texts, (std::vector<std::vector<std::string>>{
                                  {"a           "}, {"            "}, {"long_text_va"}, {"x_y         "}}));
    ASSERT_EQ(expected.warnings, std::vector<int>{3});
    for (const char* name : {"basic.sav", "basic.zsav", "basic.dta", "basic.sas7bdat", "basic.xpt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(stat(STAT + name), expected);
        EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), STAT + name);
        EXPECT_EQ(FILE_SPEC.FILE_VARS, 3);
        EXPECT_EQ(FILE_SPEC.FILE_CASES, 4);
    }
}

TEST_F(StatFiles, LongAndDuplicateNamesAreCutAndReplacedAsInATextFile)
{
    const Loaded expected = csv("long_names.csv");
    ASSERT_EQ(expected.names, (std::vector<std::string>{"measurement_", "Var00002", "ok"}));
    ASSERT_EQ(expected.warnings, (std::vector<int>{1, 2}));
    EXPECT_EQ(stat(STAT + "long_names.dta"), expected);
}

TEST_F(StatFiles, NamesAndTextsBeyondAsciiHoldTwelveCharactersAsInATextFile)
{
    const Loaded expected = csv("wide_text.csv");
    // By hand: the name of 13 characters cut to 12 (warning 1), the 13
    // ideographs to 12 (warning 3), each padded to 12 characters.
    const std::string tokyo4 = "\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac";
    std::string twelve;
    for (int i = 0; i < 12; ++i) twelve += "\xe6\x9d\xb1";
    ASSERT_EQ(expected.names, (std::vector<std::string>{"id", "\xc3\x98rstedsvej_1"}));
    ASSERT_EQ(expected.texts, (std::vector<std::vector<std::string>>{
                                  {tokyo4 + "    "}, {twelve}, {"Z\xc3\xbcrich      "}}));
    ASSERT_EQ(expected.warnings, (std::vector<int>{1, 3}));
    for (const char* name : {"wide_text.sav", "wide_text.dta"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(stat(STAT + name), expected);
    }
}

TEST_F(StatFiles, UserMissingAndTaggedMissingNumbersAreMissing)
{
    // 99 and -9 are the variable's own missing codes; the last case is system-missing.
    EXPECT_EQ(stat(STAT + "user_missing.sav").numbers,
              (std::vector<std::vector<double>>{{1}, {M}, {2}, {M}, {M}}));
    // Its labels name the codes; the values stay the stored numbers.
    EXPECT_EQ(valueLabelOf(1, 1.0), "yes");
    EXPECT_EQ(valueLabelOf(1, 2.0), "no");
    EXPECT_EQ(valueLabelOf(1, 3.0), "");
    EXPECT_EQ(valueLabelOf(2, 1.0), "");
    // Stata's .a and the plain missing value; the next file's labels replace the last's.
    EXPECT_EQ(stat(STAT + "tagged_missing.dta").numbers, (std::vector<std::vector<double>>{{1}, {M}, {2}, {M}}));
    EXPECT_TRUE(FILE_SPEC.VALUE_LABELS.empty());
}

TEST_F(StatFiles, RefusedFilesLeaveTheDatasetAsItWas)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("stat_files_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto copy = [&](const std::string& from, const std::string& to, std::size_t bytes = std::string::npos) {
        std::ifstream in(from, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream((dir / to).string(), std::ios::binary) << content.substr(0, bytes);
        return (dir / to).string();
    };
    struct Case {
        std::string path;
        int error;
        const char* fault;  // what FOREIGN_FAULT begins with ("" for errors 9 and 10)
    };
    const std::vector<Case> cases = {
        {STAT + "vars_1001.sav", 9, ""},
        {STAT + "cases_10001.sav", 10, ""},
        {copy(STAT + "basic.dta", "stata.sav"), NOT_WHAT_ENDING_SAYS, "stata.sav is not an SPSS data file"},
        {copy(STAT + "basic.sav", "spss.dta"), NOT_WHAT_ENDING_SAYS, "spss.dta is not a Stata data file"},
        {copy(STAT + "basic.csv", "text.sas7bdat"), NOT_WHAT_ENDING_SAYS, "text.sas7bdat is not a SAS data file"},
        {copy(STAT + "basic.csv", "text.xpt"), NOT_WHAT_ENDING_SAYS, "text.xpt is not a SAS transport data file"},
        {copy(STAT + "basic.csv", "text.por"), NOT_WHAT_ENDING_SAYS, "text.por is not an SPSS portable data file"},
        {copy(STAT + "basic.sav", "empty.sav", 0), NOT_WHAT_ENDING_SAYS, "empty.sav is not an SPSS data file"},
        {copy(STAT + "basic.sav", "cut.sav", 400), STAT_FILE_UNREADABLE, "cut.sav: "},
        {copy(STAT + "basic.dta", "cut.dta", 1500), STAT_FILE_UNREADABLE, "cut.dta: "},
        {(dir / "none.sav").string(), STAT_FILE_UNREADABLE, "none.sav: "},
    };
    installHooks(Answer{});
    ASSERT_EQ(scanAndLoad(OPENINFILE(FIXTURES + "comma_names.csv")), 0);
    FILE_SPEC.DATA_FILE_NAME = "earlier.csv";
    const Snapshot before = Snapshot::take();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        EXPECT_EQ(readStatFile(k.path, false), k.error);
        EXPECT_EQ(FILE_SPEC.FOREIGN_FAULT.rfind(k.fault, 0), 0u) << FILE_SPEC.FOREIGN_FAULT;
        EXPECT_TRUE(Snapshot::take() == before);
        EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), "earlier.csv");
    }
    std::filesystem::remove_all(dir);
}

TEST(StatFileNames, TheEndingChoosesTheReader)
{
    for (const char* yes : {"a.sav", "A.SAV", "b.zsav", "c.por", "d.dta", "e.sas7bdat", "f.XPT", "dir.x/g.dta"})
        EXPECT_TRUE(isStatFileName(yes)) << yes;
    for (const char* no : {"a.csv", "a.txt", "sav", "dir.sav/data", "a.sav.csv", "a.sas7bcat"})
        EXPECT_FALSE(isStatFileName(no)) << no;
}

}  // namespace
