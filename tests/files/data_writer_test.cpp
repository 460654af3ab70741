// The data-file writer: the saved bytes for small datasets worked out by
// hand, random datasets read back by the real reader, and what a failing
// save must leave alone.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>

#include "data/value_text.h"
#include "files/data_writer.h"
#include "reader_support.h"
#include "save_support.h"

using namespace reader_support;
using namespace save_support;

namespace {

class WriterTest : public ::testing::Test {
protected:
    void SetUp() override { freshStore(); }
    void TearDown() override
    {
        setSaveFault(SaveFault{});
        removeHooks();
        resetGlobalState();
    }

    // Reads the file back as File > Open does, accepting the guessed structure.
    int readBack(const std::string& path)
    {
        installHooks(Answer{});
        return scanAndLoad(OPENINFILE(path));
    }

    TempFolder temp;
    const std::string& folder = temp.path();
};

TEST_F(WriterTest, SavedBytesOfSmallDatasets)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, char>> vars;
        std::vector<std::vector<std::string>> rows;
        const char* bytes;
    };
    const Case cases[] = {
        {"a number, a character value, their missing forms",
         {{"Age", 'N'}, {"Sex", 'C'}},
         {{"34", "M"}, {".", ""}},
         "Age,Sex\r\n34.0,\"M\"\r\n .,\" \"\r\n"},
        {"FLOATTOCHAR's texts, one variable without commas",
         {{"X", 'N'}},
         {{"0.1"}, {"0.33333333333333331"}, {"1.0e20"}, {"-1.5e-15"}},
         "X\r\n0.1\r\n0.333333333333333\r\n1.00000000000000E+20\r\n-1.5E-15\r\n"},
        {"twelve characters, and quotation marks inside a value",
         {{"Code", 'C'}, {"Note", 'C'}},
         {{"ABCDEFGHIJKL", "a\"b"}, {"it's", "'"}},
         "Code,Note\r\n\"ABCDEFGHIJKL\",'a\"b'\r\n\"it's\",\"'\"\r\n"},
        {"names only", {{"Dose", 'N'}, {"Group", 'C'}}, {}, "Dose,Group\r\n"},
    };
    for (const Case& c : cases) {
        makeDataset(c.vars, c.rows);
        const std::string path = folder + "/saved.csv";
        ASSERT_EQ(WRITEDATAFILE(path), 0) << c.what;
        EXPECT_EQ(slurp(path), c.bytes) << c.what;
    }
}

// What the reader makes of the two small forms: the names row with commas,
// and one variable with no delimiter at all.
TEST_F(WriterTest, TheReaderTakesTheSavedFormBack)
{
    makeDataset({{"Age", 'N'}, {"Sex", 'C'}}, {{"34", "M"}, {".", ""}});
    GLOBAL_VAR.DATA.VAR_DECIMALS[1] = 3;
    const std::string path = folder + "/agesex.csv";
    ASSERT_EQ(WRITEDATAFILE(path), 0);
    ASSERT_EQ(readBack(path), 0);
    EXPECT_EQ(seen().guessedDelimiter, ',');
    EXPECT_EQ(seen().guessedNames, 1);
    const Dataset& d = GLOBAL_VAR.DATA;
    EXPECT_EQ(d.N_VARS, 2);
    EXPECT_EQ(d.N_CASES, 2);
    EXPECT_EQ(d.VAR_TYPE[1], 'N');
    EXPECT_EQ(d.VAR_TYPE[2], 'C');
    EXPECT_EQ(REALVM(1, 1), 34.0);
    EXPECT_EQ(CHARVM(1, 2), Name12("M"));
    EXPECT_EQ(REALVM(2, 1), MISSING_VALUE);
    EXPECT_EQ(CHARVM(2, 2), Name12(""));

    makeDataset({{"Weight", 'N'}}, {{"70.5"}, {"."}, {"1e20"}});
    ASSERT_EQ(WRITEDATAFILE(path), 0);
    ASSERT_EQ(readBack(path), 0);
    EXPECT_EQ(seen().guessedDelimiter, '\0');
    EXPECT_EQ(seen().guessedNames, 1);
    EXPECT_EQ(d.VAR_NAME[1], Name12("Weight"));
    EXPECT_EQ(d.N_CASES, 3);
    EXPECT_EQ(REALVM(1, 1), 70.5);
    EXPECT_EQ(REALVM(2, 1), MISSING_VALUE);
    EXPECT_EQ(REALVM(3, 1), 1.0e20);
}

// Seeded random datasets saved and read back: names, types, missing values
// and character values come back as they were, numbers as their 15-digit
// text (exactly, for a number typed with at most 15 digits), and saving what
// was read gives the same bytes.
TEST_F(WriterTest, RandomDatasetsComeBackAsSaved)
{
    std::mt19937_64 random(31337);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const std::string nameChars = letters + "0123456789_";
    const std::string path = folder + "/random.csv";

    for (int round = 0; round < 60; ++round) {
        const int nVars = round % 5 == 0 ? 1 : 1 + below(12);
        const int nCases = round % 7 == 0 ? 0 : 1 + below(40);
        std::vector<std::pair<std::string, char>> vars;
        std::set<std::string> used;
        while (static_cast<int>(vars.size()) < nVars) {
            std::string name(1, letters[below(static_cast<int>(letters.size()))]);
            const int length = 1 + below(12);
            while (static_cast<int>(name.size()) < length) name += nameChars[below(static_cast<int>(nameChars.size()))];
            if (used.insert(name).second) vars.push_back({name, below(3) == 0 ? 'C' : 'N'});
        }
        std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(nCases));
        std::vector<std::vector<bool>> typed(rows.size());  // typed with at most 15 digits
        for (auto& row : rows) {
            auto& exact = typed[static_cast<std::size_t>(&row - rows.data())];
            for (const auto& [name, type] : vars) {
                char text[64];
                bool shortNumber = false;
                if (type == 'C') {
                    // Printable characters without blanks, commas and quotation
                    // marks among them; the value may hold one of the marks.
                    std::string value;
                    const int length = below(13);
                    const bool noDouble = below(2) == 0;
                    while (static_cast<int>(value.size()) < length) {
                        const char ch = static_cast<char>(33 + below(94));
                        if (ch != (noDouble ? '"' : '\'')) value += ch;
                    }
                    row.push_back(value);
                } else {
                    switch (below(5)) {
                    case 0: std::snprintf(text, sizeof text, "."); break;
                    case 1: {
                        unsigned long long digits = random() % 1000000000000000ULL;
                        for (int cut = below(15); cut > 0; --cut) digits /= 10;
                        std::snprintf(text, sizeof text, "%s%llue%d", below(2) ? "-" : "", digits, below(60) - 40);
                        shortNumber = true;
                        break;
                    }
                    case 2:
                        std::snprintf(text, sizeof text, "%d", below(2000001) - 1000000);
                        shortNumber = true;
                        break;
                    default: {
                        // Any magnitude of a normal double below the missing limit.
                        const double x = (below(2) ? -1.0 : 1.0) * std::ldexp(0.5 + (random() >> 11) * 0x1p-54,
                                                                             below(1130) - 1015);
                        std::snprintf(text, sizeof text, "%.17g", std::fabs(x) < MISSING_LIMIT ? x : x * 1e-300);
                    }
                    }
                    row.push_back(text);
                }
                exact.push_back(shortNumber);
            }
        }
        // A name with a comma, or a value with both quotation marks, has no
        // saved form the reader takes back: the save is refused at the first
        // (the names row first, then case by case), the old file kept.
        if (round % 4 == 1) {
            auto badVars = vars;
            auto badRows = rows;
            int wantError = 0, wantCase = 0, wantVar = 0;
            if (below(2) == 0) {
                const int v = below(nVars);
                std::string& name = badVars[static_cast<std::size_t>(v)].first;
                name.insert(1 + static_cast<std::size_t>(below(std::min<int>(static_cast<int>(name.size()), 11))), ",");
                wantError = 163;
                wantVar = v + 1;
            } else if (nCases > 0) {
                for (int v = 0; v < nVars; ++v)
                    if (vars[static_cast<std::size_t>(v)].second == 'C') {
                        const int c = below(nCases);
                        badRows[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] = "a'b\"" + std::to_string(c);
                        if (wantError == 0 || c + 1 < wantCase) {
                            wantError = 162;
                            wantCase = c + 1;
                            wantVar = v + 1;
                        }
                    }
            }
            if (wantError != 0) {
                makeDataset(badVars, badRows);
                const std::string before = slurp(path);
                const std::set<std::string> files = filesIn(folder);
                ASSERT_EQ(WRITEDATAFILE(path), wantError) << round;
                EXPECT_EQ(refusedCell(), std::make_pair(wantCase, wantVar)) << round;
                EXPECT_EQ(slurp(path), before) << round;
                EXPECT_EQ(filesIn(folder), files) << round;
            }
        }
        makeDataset(vars, rows);
        std::vector<std::vector<double>> numbers(rows.size());
        std::vector<std::vector<std::string>> chars(rows.size());
        for (int c = 1; c <= nCases; ++c)
            for (int v = 1; v <= nVars; ++v) {
                numbers[c - 1].push_back(REALVM(c, v));
                chars[c - 1].push_back(CHARVM(c, v).str());
            }

        ASSERT_EQ(WRITEDATAFILE(path), 0);
        const std::string saved = slurp(path);
        ASSERT_EQ(readBack(path), 0) << "round " << round << "\n" << saved;
        const Dataset& d = GLOBAL_VAR.DATA;
        EXPECT_EQ(seen().warnings, std::vector<int>()) << round;
        EXPECT_EQ(FILE_SPEC.FILE_VARS, nVars) << round;
        // A names row alone loads its variables without cases.
        EXPECT_EQ(d.N_VARS, nVars) << round;
        EXPECT_EQ(d.N_CASES, nCases) << round;
        for (int v = 1; v <= nVars; ++v) {
            EXPECT_EQ(d.VAR_NAME[v].trimmed(), vars[v - 1].first) << round;
            if (nCases > 0) {
                EXPECT_EQ(d.VAR_TYPE[v], vars[v - 1].second) << round << " var " << v;
            }
        }
        for (int c = 1; c <= nCases; ++c)
            for (int v = 1; v <= nVars; ++v) {
                if (vars[v - 1].second == 'C') {
                    EXPECT_EQ(CHARVM(c, v).str(), chars[c - 1][v - 1]) << round << " case " << c << " var " << v;
                    continue;
                }
                const double x = numbers[c - 1][v - 1];
                const double back = REALVM(c, v);
                if (x == MISSING_VALUE) {
                    EXPECT_EQ(back, MISSING_VALUE) << round;
                } else if (typed[c - 1][v - 1]) {
                    EXPECT_EQ(back, x) << rows[c - 1][v - 1];
                } else {
                    EXPECT_EQ(FLOATTOCHAR(back), FLOATTOCHAR(x)) << rows[c - 1][v - 1];
                    EXPECT_EQ(back, std::strtod(trimRight(FLOATTOCHAR(x)).c_str(), nullptr)) << rows[c - 1][v - 1];
                }
            }
        ASSERT_EQ(WRITEDATAFILE(path), 0);
        EXPECT_EQ(slurp(path), saved) << round;
        if (HasFailure()) return;
    }
}

// A save that fails at any point leaves the old file byte for byte, no
// temporary file beside it, the dataset as it was, and says 120.
TEST_F(WriterTest, AFailedSaveLeavesTheOldFileAsItWas)
{
    std::vector<std::vector<std::string>> rows;
    for (int c = 0; c < 3000; ++c) rows.push_back({std::to_string(c) + ".25", "x" + std::to_string(c)});
    makeDataset({{"Dose", 'N'}, {"Label", 'C'}}, rows);
    const std::string path = folder + "/data.csv";
    const std::string old = "Old,File\r\n1,2\r\n";
    const SaveFault faults[] = {
        {0, false, false},       // nothing can be written at all
        {4096, false, false},    // the disk fills in the middle
        {-1, true, false},       // the data do not reach the disk
        {-1, false, true},       // closing fails
    };
    for (const SaveFault& fault : faults) {
        spill(path, old);
        const Snapshot before = Snapshot::take();
        setSaveFault(fault);
        EXPECT_EQ(WRITEDATAFILE(path), 120);
        setSaveFault(SaveFault{});
        EXPECT_EQ(slurp(path), old);
        EXPECT_EQ(filesIn(folder), std::set<std::string>{"data.csv"});
        EXPECT_TRUE(Snapshot::take() == before);
    }
    // A new file that could not be written is not there at all.
    setSaveFault({100, false, false});
    EXPECT_EQ(WRITEDATAFILE(folder + "/new.csv"), 120);
    EXPECT_EQ(filesIn(folder), std::set<std::string>{"data.csv"});
}

TEST_F(WriterTest, ASaveReplacesTheWholeFileAndKeepsItsPermissions)
{
    makeDataset({{"A", 'N'}}, {{"1"}});
    const std::string path = folder + "/long.csv";
    spill(path, std::string(100000, 'z'));
    chmod(path.c_str(), 0640);
    ASSERT_EQ(WRITEDATAFILE(path), 0);
    EXPECT_EQ(slurp(path), "A\r\n1.0\r\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(filesIn(folder), std::set<std::string>{"long.csv"});
}

// Through a link the file it points to is written; the link stays a link,
// also when it is relative or points to a file not made yet.
TEST_F(WriterTest, ALinkAtTheTargetStaysALink)
{
    makeDataset({{"A", 'N'}}, {{"2"}});
    mkdir((folder + "/real").c_str(), 0755);
    spill(folder + "/real/data.csv", "old\r\n");
    ASSERT_EQ(symlink("real/data.csv", (folder + "/link.csv").c_str()), 0);
    ASSERT_EQ(symlink((folder + "/real/later.csv").c_str(), (folder + "/dangling.csv").c_str()), 0);
    for (const char* link : {"/link.csv", "/dangling.csv"}) {
        const std::string path = folder + link;
        ASSERT_EQ(WRITEDATAFILE(path), 0) << link;
        struct stat st;
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
        EXPECT_EQ(slurp(path), "A\r\n2.0\r\n") << link;
    }
    EXPECT_EQ(slurp(folder + "/real/data.csv"), "A\r\n2.0\r\n");
    EXPECT_EQ(filesIn(folder + "/real"), (std::set<std::string>{"data.csv", "later.csv"}));
}

// A read-only file, a read-only folder for a new file, a folder that is not
// there, and a folder as the target are refused before anything is written.
TEST_F(WriterTest, TargetsThatCannotBeWrittenAreRefused)
{
    makeDataset({{"A", 'N'}}, {{"3"}});
    const std::string readOnly = folder + "/locked.csv";
    spill(readOnly, "keep\r\n");
    chmod(readOnly.c_str(), 0444);
    mkdir((folder + "/sealed").c_str(), 0555);
    for (const std::string& path : {readOnly, folder + "/missing/new.csv", folder + "/sealed", std::string("  ")}) {
        EXPECT_EQ(checkSaveTarget(path), 120) << path;
        EXPECT_EQ(WRITEDATAFILE(path), 120) << path;
    }
    EXPECT_EQ(slurp(readOnly), "keep\r\n");
    // The superuser may make files anywhere, so a sealed folder refuses only others.
    EXPECT_EQ(checkSaveTarget(folder + "/sealed/new.csv"), geteuid() == 0 ? 0 : 120);
}

}  // namespace
