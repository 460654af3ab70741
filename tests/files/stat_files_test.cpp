// The statistics programs' data files of fixtures/stat (written by ReadStat's
// own writer, tests/files/make_stat_fixtures.cpp) load as the CSV files of
// the same data do; the files the reader must refuse leave the dataset alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/input_load.h"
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

// A text value's label is found by the value as the store keeps it: the
// key is cut as the cell is, at 12 characters, however many bytes.
TEST_F(StatFiles, ATextLabelsKeyIsTheValueAsStored)
{
    Dataset& d = GLOBAL_VAR.DATA;
    d.N_VARS = 1;
    d.N_CASES = 1;
    d.VAR_TYPE[1] = 'C';
    std::string thirteen;
    for (int i = 0; i < 13; ++i) thirteen += "\xe6\x9d\xb1";
    for (const std::string& text : {std::string("abc"), std::string("Z\xc3\xbcrich Stra\xc3\x9f" "e"), thirteen,
                                    std::string("  two words  ")}) {
        SCOPED_TRACE(text);
        storeCharacterValue(text, 1, 1);
        EXPECT_EQ(characterValueText(text), CHARVM(1, 1).trimmed());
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

// Files written by R's haven (fixtures/stat/make_haven.R) load as the CSV of
// the same data, whose load is worked out here by hand first.
TEST_F(StatFiles, FilesWrittenByHavenLoadAsTheCsvOfTheSameData)
{
    const std::vector<std::vector<double>> numbers = {
        {1, 0.5, 10, 1.5, 1}, {2, -2.25, 20, M, 0}, {3, M, 30, 2.5, 1}, {4, 1024, 40, M, M}, {5, 0.1, 50, 3.5, 0}};
    // Cut to 12 characters (warning 3); the second long name
    // is the first's after the cut and gets its generic name (warning 2).
    const std::vector<std::string> names = {"id", "score", "grp", "measurement_", "Var00005", "status"};
    Loaded basic = csv("haven_basic.csv");
    ASSERT_EQ(basic.names, names);
    ASSERT_EQ(basic.types, "NNCNNN");
    ASSERT_EQ(basic.numbers, numbers);
    ASSERT_EQ(basic.texts, (std::vector<std::vector<std::string>>{{"a           "},
                                                                  {"            "},
                                                                  {"long_text_va"},
                                                                  {"Z\u00fcrich_Stra\u00df"},
                                                                  {"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8    "}}));
    ASSERT_EQ(basic.warnings, (std::vector<int>{1, 2, 3}));
    Loaded ascii = csv("haven_ascii.csv");
    ASSERT_EQ(ascii.numbers, numbers);
    ASSERT_EQ(ascii.texts, (std::vector<std::vector<std::string>>{
                               {"a           "}, {"            "}, {"long_text_va"}, {"Zurich_Stras"}, {"x_y         "}}));
    // haven cut the names to 8 for version 5: no name too long, the same two.
    Loaded cutBy8 = basic;
    cutBy8.names[3] = "measurem";
    cutBy8.warnings = {2, 3};
    const Loaded missing = csv("haven_missing.csv");
    ASSERT_EQ(missing.numbers, (std::vector<std::vector<double>>{{1, 1}, {M, M}, {2, M}, {M, M}, {M, 3}, {5, 10}}));
    const Loaded tagged = csv("haven_tagged.csv");
    ASSERT_EQ(tagged.numbers, (std::vector<std::vector<double>>{{1}, {M}, {2}, {M}, {M}, {3}}));

    struct Case {
        const char* file;
        const Loaded* expected;
        bool statusLabels;  // haven writes value labels into SPSS and Stata files only
    };
    const std::vector<Case> cases = {
        {"haven_basic.sav", &basic, true},        {"haven_basic.zsav", &basic, true},
        {"haven_basic_v14.dta", &basic, true},    {"haven_basic_v15.dta", &basic, true},
        {"haven_basic_v8.xpt", &basic, false},    {"haven_basic.sas7bdat", &basic, false},
        {"haven_basic_v5.xpt", &cutBy8, false},   {"haven_ascii_v8.dta", &ascii, true},
        {"haven_ascii_v9.dta", &ascii, true},     {"haven_ascii_v10.dta", &ascii, true},
        {"haven_ascii_v11.dta", &ascii, true},    {"haven_ascii_v12.dta", &ascii, true},
        {"haven_ascii_v13.dta", &ascii, true},    {"haven_missing.sav", &missing, false},
        {"haven_tagged.dta", &tagged, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        EXPECT_EQ(stat(STAT + k.file), *k.expected);
        EXPECT_EQ(valueLabelOf(6, 1.0), k.statusLabels ? "diseased" : "");
        EXPECT_EQ(valueLabelOf(6, 0.0), k.statusLabels ? "healthy" : "");
    }
    // The labels of a missing code and of a tagged missing value name no loaded value.
    stat(STAT + "haven_missing.sav");
    EXPECT_EQ(valueLabelOf(1, 1.0), "yes");
    EXPECT_EQ(valueLabelOf(1, 99.0), "refused");
    // Labels of string values, by the value as loaded: trimmed, "_" within, cut
    // to 12; the .sav keeps 8 bytes of a labelled text, "not aske".
    for (const auto& [text, label] : std::vector<std::pair<std::string, std::string>>{
             {"M", "Male"}, {"F", "Female"}, {"U", ""}, {"not_aske", "Not asked"}, {"not aske", ""}})
        EXPECT_EQ(valueLabelOf(3, text), label) << text;
    EXPECT_EQ(valueLabelOf(1, std::string("1")), "");
    EXPECT_EQ(valueLabelOf(3, 1.0), "");
    stat(STAT + "haven_tagged.dta");
    EXPECT_EQ(valueLabelOf(1, 1.0), "one");
    EXPECT_EQ(FILE_SPEC.VALUE_LABELS.at("z").size(), 1u);
}

// SAS transport files do not say how their texts are encoded and ReadStat
// passes their bytes on: what is no UTF-8 is read as Windows-1252, and a
// control character counts as a blank, so that the store keeps printable
// words only. basic.xpt with some of its bytes replaced.
TEST_F(StatFiles, TextsThatAreNoPrintableUtf8AreReadAsWindows1252AndBlanks)
{
    std::ifstream in(STAT + "basic.xpt", std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("stat_files_bytes_" + std::to_string(::getpid()) + ".xpt")).string();
    struct Case {
        std::vector<std::pair<std::string, std::string>> replace;  // every occurrence, same length
        std::string name3, text3, text4;                          // worked out by hand
        bool windows1252;                                         // warning 7 first
    };
    const std::vector<Case> cases = {
        // 0x80 is the euro sign, 0xE9 e acute; tab and 0x01 are blanks, inner ones "_".
        {{{"long", "\x80\x01ng"}, {"x y", "\xE9\tz"}}, "grp", "\u20AC_ng_text_va", "\u00E9_z", true},
        // UTF-8 stays as it is; U+0085 is a control character, and the bell in the name too.
        {{{"x y", "\xC3\xA9y"}, {"long", "\xC2\x85ng"}, {"grp", "g\ap"}}, "g_p", "ng_text_valu", "\u00E9y", false},
    };
    for (const Case& k : cases) {
        std::string bytes = original;
        for (const auto& [from, to] : k.replace)
            for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
                bytes.replace(at, from.size(), to);
        std::ofstream(path, std::ios::binary) << bytes;
        SCOPED_TRACE(k.text4);
        const Loaded l = stat(path);
        ASSERT_EQ(l.names.size(), 3u);
        EXPECT_EQ(l.names[2], k.name3);
        ASSERT_EQ(l.texts.size(), 4u);
        EXPECT_EQ(CHARVM(3, 3).trimmed(), k.text3);
        EXPECT_EQ(CHARVM(4, 3).trimmed(), k.text4);
        EXPECT_EQ(l.numbers, (std::vector<std::vector<double>>{{1, 0.5}, {2, -2.25}, {3, M}, {4, 1024}}));
        EXPECT_EQ(!l.warnings.empty() && l.warnings.front() == 7, k.windows1252);
        EXPECT_EQ(std::count(l.warnings.begin(), l.warnings.end(), 7), k.windows1252 ? 1 : 0);
    }
    std::remove(path.c_str());
}

// A Stata file names each variable's labels in a field of 33 bytes (before
// version 118); a name that fills the field has no terminating zero, and
// ReadStat hands it on as it stands. Reading past it ran off ReadStat's
// buffer (caught by the sanitizer build); the file reads, and the name is
// one no labels carry. haven_ascii_v8.dta with the last variable's field full.
TEST_F(StatFiles, AStataLabelNameThatFillsItsFieldIsReadNoFurther)
{
    std::ifstream in(STAT + "haven_ascii_v8.dta", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "status" is the last variable's name, then its labels' name, then the labels' own.
    const std::size_t name = bytes.find("status");
    const std::size_t field = bytes.find("status", name + 1);
    ASSERT_NE(field, std::string::npos);
    bytes.replace(field, 33, std::string(33, 'x'));
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("stat_files_lbl_" + std::to_string(::getpid()) + ".dta")).string();
    std::ofstream(path, std::ios::binary) << bytes;
    const Loaded l = stat(path);
    std::remove(path.c_str());
    EXPECT_EQ(l, csv("haven_ascii.csv"));
    EXPECT_EQ(valueLabelOf(6, 1.0), "");
}

TEST(StatFileNames, TheEndingChoosesTheReader)
{
    for (const char* yes : {"a.sav", "A.SAV", "b.zsav", "c.por", "d.dta", "e.sas7bdat", "f.XPT", "dir.x/g.dta"})
        EXPECT_TRUE(isStatFileName(yes)) << yes;
    for (const char* no : {"a.csv", "a.txt", "sav", "dir.sav/data", "a.sav.csv", "a.sas7bcat"})
        EXPECT_FALSE(isStatFileName(no)) << no;
}

}  // namespace
