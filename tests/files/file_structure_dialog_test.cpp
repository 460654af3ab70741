// The File Structure dialog and the open sequence on real widgets, the
// scripted user playing the person in front of them.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "state/global_state.h"
#include "platform/window.h"
#include "data/dataset_store.h"
#include "files/input_load.h"
#include "files/input_scan.h"
#include "files/open_data_file.h"
#include "messages/messages.h"
#include "support/gui_support.h"

namespace {

const std::string FIXTURES = std::string(TORVIK_TEST_FILES) + "/fixtures/";
const char* const NAMES_BOX = "Names of variables are at the top of the file.";

class OpenSequence : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobalState();
        unsigned char* block = nullptr;
        ALLOCMEM(block);
        ASSERT_NE(block, nullptr);
        std::memcpy(GLOBAL_VAR.DATA.UNSET_CELL, block, CELL_BYTES);
    }
    void TearDown() override
    {
        CLOSEWAIT();
        processEvents();
        resetGlobalState();
    }
};

std::vector<std::string> soundsOf(const ScriptedUser& user)
{
    std::vector<std::string> sounds;
    for (const ShownRecord& r : user.shown())
        if (r.kind == "sound") sounds.push_back(r.caption);
    return sounds;
}

TEST_F(OpenSequence, DialogShowsTheGuessWithOkFocusedAndPlaysTheAsterisk)
{
    TestUser user;
    user.expect("File Structure")
        .check([](LiveWindow& w) {
            const std::vector<std::string> texts = w.texts();
            ASSERT_GE(texts.size(), 6u);
            EXPECT_EQ(texts[0], "Your input file appears to have the structure indicated below.");
            EXPECT_EQ(texts[1], "If this is not correct change the settings before pressing OK.");
            EXPECT_EQ(texts[2], "Remember that files saved from within the Torvik Editor always");
            EXPECT_EQ(texts[3], "will contain names of variables and use commas as the delimiter.");
            EXPECT_EQ(texts[4], "      The delimiting characters between data items are:");
            EXPECT_EQ(w.radios(), (std::vector<std::string>{"Commas", "Spaces", "Tabs", "Semicolons",
                                                            "None (Only 1 variable)"}));
            // comma_names.csv: commas, and a names row.
            EXPECT_TRUE(w.isChecked("Commas"));
            EXPECT_FALSE(w.isChecked("Spaces"));
            EXPECT_FALSE(w.isChecked("Tabs"));
            EXPECT_FALSE(w.isChecked("None (Only 1 variable)"));
            EXPECT_TRUE(w.isChecked(NAMES_BOX));
            EXPECT_FALSE(w.isChecked("Semicolons"));
            EXPECT_FALSE(w.isChecked("Numbers are written with a decimal comma (2,5 for 2.5)."));
            EXPECT_EQ(w.buttons(), std::vector<std::string>{"OK"});
            EXPECT_TRUE(w.isDefault("OK"));
            EXPECT_TRUE(w.hasFocus("OK"));
            EXPECT_EQ(focusControl(), GLOBAL_VAR.FOCUS_CONTROL);
            int r = 0, g = 0, b = 0;
            ASSERT_TRUE(w.buttonColour("OK", r, g, b));
            EXPECT_EQ((Rgb{r, g, b}), Colour::Green);
            // The progress notice steps aside while the dialog is up.
            EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
        })
        .screenshot(screenshotPath("file-structure-dialog.png"))
        .press("OK");
    EXPECT_EQ(READDATAFILE(FIXTURES + "comma_names.csv"), 0);
    EXPECT_EQ(soundsOf(user), std::vector<std::string>{"asterisk"});
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 2);
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), FIXTURES + "comma_names.csv");
    EXPECT_EQ(FILE_SPEC.DATA_FILE, 0);
    EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
}

// The guess for "1,2 3" is the blank (no comma after the first blank);
// choosing Commas instead splits the rows at the commas, and the blank inside
// "2 3" is squeezed out of the number.
TEST_F(OpenSequence, ChosenDelimiterDecidesHowTheScanSplitsRows)
{
    struct Case {
        const char* radio;
        char delimiter;
        std::string types;
        std::vector<std::string> firstCase;  // character values, or numbers as text
    } cases[] = {
        {"Spaces", ' ', "CN", {"1,2", "3"}},
        {"Commas", ',', "NN", {"1", "23"}},
        {"Tabs", '\t', "C", {"1,2_3"}},
        {"None (Only 1 variable)", '\0', "C", {"1,2_3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        TestUser user;
        user.expect("File Structure")
            .check([](LiveWindow& w) {
                EXPECT_TRUE(w.isChecked("Spaces"));
                EXPECT_FALSE(w.isChecked(NAMES_BOX));
            })
            .choose(c.radio)
            .press("OK");
        ASSERT_EQ(READDATAFILE(FIXTURES + "comma_then_blank.txt"), 0);
        EXPECT_EQ(FILE_SPEC.DELIMITER, c.delimiter);
        ASSERT_EQ(GLOBAL_VAR.DATA.N_VARS, static_cast<int>(c.types.size()));
        EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 2);
        for (std::size_t v = 0; v < c.types.size(); ++v) {
            const int var = static_cast<int>(v + 1);
            EXPECT_EQ(GLOBAL_VAR.DATA.VAR_TYPE[var], c.types[v]) << var;
            if (c.types[v] == 'C')
                EXPECT_EQ(CHARVM(1, var).trimmed(), c.firstCase[v]) << var;
            else
                EXPECT_EQ(REALVM(1, var), std::stod(c.firstCase[v])) << var;
        }
    }
}

// Ticking the box where the first row does not hold names is error 8 at the
// line end that ended "2nd"; the dataset loaded before stays as it was.
TEST_F(OpenSequence, TickedNamesBoxMakesTheScanCheckTheNames)
{
    {
        TestUser user;
        user.always("File Structure").press("OK");
        ASSERT_EQ(READDATAFILE(FIXTURES + "comma_names.csv"), 0);
    }
    TestUser user;
    user.expect("File Structure")
        .check([](LiveWindow& w) { EXPECT_FALSE(w.isChecked(NAMES_BOX)); })
        .tick(NAMES_BOX)
        .press("OK");
    user.expect("Torvik Error Message")
        .check([](LiveWindow& w) {
            ASSERT_EQ(w.texts().size(), 1u);
            EXPECT_NE(w.texts()[0].find("See row 1, column 8 in your file."), std::string::npos);
        })
        .press("OK");
    EXPECT_EQ(READDATAFILE(FIXTURES + "names_bad.csv"), 8);
    EXPECT_EQ(user.numbers("error"), std::vector<int>{8});
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 2);
    EXPECT_EQ(GLOBAL_VAR.DATA.VAR_NAME[1].trimmed(), "Age");
    EXPECT_EQ(REALVM(2, 2), 82.0);
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), FIXTURES + "comma_names.csv");
    EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);

    // Unticked, the same file loads as two character variables.
    TestUser again;
    again.expect("File Structure").press("OK");
    EXPECT_EQ(READDATAFILE(FIXTURES + "names_bad.csv"), 0);
    EXPECT_EQ(GLOBAL_VAR.DATA.VAR_TYPE[2], 'C');
    EXPECT_EQ(CHARVM(1, 2).trimmed(), "2nd");
}

// Escape, as a person presses it, and the close box give up the open: the
// dataset read before stays, with its name, and nothing is shown.
TEST_F(OpenSequence, EscapeOrTheCloseBoxInTheDialogCancelsTheOpenAndKeepsTheData)
{
    {
        TestUser user;
        user.always("File Structure").press("OK");
        ASSERT_EQ(READDATAFILE(FIXTURES + "comma_names.csv"), 0);
    }
    const std::string first = FIXTURES + "comma_names.csv";
    for (const bool escape : {true, false}) {
        TestUser user;
        ScriptStep& step = user.expect("File Structure");
        if (escape) step.check([](LiveWindow&) { userKeys("Esc"); });
        else step.closeBox();
        EXPECT_NE(READDATAFILE(FIXTURES + "names_fixed.csv"), 0) << escape;
        EXPECT_TRUE(user.numbers("error").empty()) << escape;
        EXPECT_TRUE(user.numbers("warning").empty()) << escape;
        EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 2) << escape;
        EXPECT_EQ(GLOBAL_VAR.DATA.VAR_NAME[1].trimmed(), "Age") << escape;
        EXPECT_EQ(REALVM(2, 2), 82.0) << escape;
        EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), first) << escape;
        EXPECT_EQ(FILE_SPEC.DATA_FILE, 0) << escape;
        EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0) << escape;
    }
}

TEST_F(OpenSequence, WarningsAreShownInOrderAfterTheDialog)
{
    TestUser user;
    user.expect("File Structure").press("OK");
    user.expect("Warning Message").press("OK");
    user.expect("Warning Message").press("OK");
    EXPECT_EQ(READDATAFILE(FIXTURES + "names_fixed.csv"), 0);
    EXPECT_EQ(user.numbers("warning"), (std::vector<int>{1, 2}));
    EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
}

// What a file becomes between its scan and its load.
std::string g_changedPath, g_afterScan;
void changeTheFile() { std::ofstream(g_changedPath, std::ios::binary | std::ios::trunc) << g_afterScan; }

// A file cut short, grown or with a number rewritten as a text between its
// scan and its load no longer has the rows the scan counted: error 144, none of the load's warnings, and
// the data, their names and DATA_FILE_NAME as they were.
TEST_F(OpenSequence, AFileThatChangesAfterItsScanIsRefusedAndTheDataStay)
{
    {
        TestUser user;
        user.expect("File Structure").press("OK");
        ASSERT_EQ(READDATAFILE(FIXTURES + "comma_names.csv"), 0);
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "torvik-changed-file";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "data.csv").string();
    const struct {
        const char* what;
        const char* afterScan;
    } cases[] = {
        {"cut inside a row", "Size,Name\n1,\"a long name to be cut\"\n2,b\n3"},
        {"cut at a row's end", "Size,Name\n1,\"a long name to be cut\"\n2,b\n"},
        {"grown by a row", "Size,Name\n1,\"a long name to be cut\"\n2,b\n3,c\n4,d\n"},
        {"a number rewritten as a text", "Size,Name\n1,\"a long name to be cut\"\nx,b\n3,c\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary) << "Size,Name\n1,\"a long name to be cut\"\n2,b\n3,c\n";
        g_changedPath = path;
        g_afterScan = c.afterScan;
        setAfterScanHook(changeTheFile);
        TestUser user;
        user.expect("File Structure").press("OK");
        user.expect("Torvik Error Message")
            .check([](LiveWindow& w) {
                ASSERT_EQ(w.texts().size(), 1u);
                EXPECT_EQ(w.texts()[0], "The file changed while it was being read: it no longer has\n"
                                        "the rows found in it a moment before. Nothing was read from it;\n"
                                        "the data in memory are as they were. Please open it again.");
            })
            .press("OK");
        EXPECT_EQ(READDATAFILE(path), 144);
        setAfterScanHook(nullptr);
        EXPECT_EQ(user.numbers("error"), std::vector<int>{144});
        EXPECT_TRUE(user.numbers("warning").empty());  // not warning 3 for the long name
        EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 2);
        EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 2);
        EXPECT_EQ(GLOBAL_VAR.DATA.VAR_NAME[1].trimmed(), "Age");
        EXPECT_EQ(REALVM(1, 2), 70.5);
        EXPECT_EQ(REALVM(2, 1), 41.0);
        EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), FIXTURES + "comma_names.csv");
        EXPECT_EQ(FILE_SPEC.DATA_FILE, 0);
        EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
    }
    std::filesystem::remove_all(folder);
}

// A folder opens for reading on this system and fails only at its first
// read, once the fatal error 1; it is error 146 before anything is read.
TEST_F(OpenSequence, AFolderIsRefusedBeforeItIsReadAndTheDataStay)
{
    {
        TestUser user;
        user.expect("File Structure").press("OK");
        ASSERT_EQ(READDATAFILE(FIXTURES + "comma_names.csv"), 0);
    }
    TestUser user;
    user.expect("Torvik Error Message").press("OK");
    EXPECT_EQ(READDATAFILE(FIXTURES), 146);
    EXPECT_EQ(user.numbers("error"), std::vector<int>{146});
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 2);
    EXPECT_EQ(REALVM(2, 2), 82.0);
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), FIXTURES + "comma_names.csv");
    EXPECT_EQ(FILE_SPEC.DATA_FILE, 0);
}

// The first open of a session has an empty dataset, whose cells nobody
// vouches for; its load is shared among threads all the same. What stands is
// the file to every cell, and a load that fails leaves the block clear, as
// on one thread.
TEST_F(OpenSequence, AFirstOpenSharesItsLoadWhateverTheEmptyBlockHolds)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "torvik-first-open";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "data.csv").string();
    std::string rows = "A,B,C\n";
    for (int c = 1; c <= 60; ++c) rows += std::to_string(c) + "," + std::to_string(c * 2) + ".5,x" + std::to_string(c) + "\n";
    setRowMarkSpacing(64);  // a part every few rows
    setLoadThreads(4);
    const std::size_t rowBytes = static_cast<std::size_t>(GLOBAL_VAR.DATA.MAX_VARS) * CELL_BYTES;
    for (bool changes : {false, true}) {
        SCOPED_TRACE(changes ? "the file grows after its scan" : "the file stays");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << rows;
        // What an earlier dataset may have left behind its counts.
        GLOBAL_VAR.DATA.N_VARS = 0;
        GLOBAL_VAR.DATA.N_CASES = 0;
        std::memset(GLOBAL_VAR.DATA.CELL_STORE, 0xAB, 70 * rowBytes);
        g_changedPath = path;
        g_afterScan = rows + "61,1,y\n";
        setAfterScanHook(changes ? changeTheFile : nullptr);
        TestUser user;
        user.expect("File Structure").press("OK");
        if (changes) user.expect("Torvik Error Message").press("OK");
        EXPECT_EQ(READDATAFILE(path), changes ? 144 : 0);
        setAfterScanHook(nullptr);
        if (changes) {
            EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 0);
            bool clear = true;
            for (std::size_t i = 0; i < 70 * rowBytes; ++i) clear = clear && GLOBAL_VAR.DATA.CELL_STORE[i] == 0;
            EXPECT_TRUE(clear);
            continue;
        }
        ASSERT_EQ(GLOBAL_VAR.DATA.N_VARS, 3);
        ASSERT_EQ(GLOBAL_VAR.DATA.N_CASES, 60);
        for (int c = 1; c <= 60; ++c) {
            EXPECT_EQ(REALVM(c, 1), c) << c;
            EXPECT_EQ(REALVM(c, 2), c * 2 + 0.5) << c;
            EXPECT_EQ(CHARVM(c, 3).trimmed(), "x" + std::to_string(c)) << c;
        }
    }
    setRowMarkSpacing(0);
    setLoadThreads(0);
    std::filesystem::remove_all(folder);
}

}  // namespace
