// Save As as a person meets it: the file chooser, the overwrite questions,
// the warning after a declined overwrite and the error for a file that
// cannot be written, then the file SAVEDATA leaves.

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>

#include <sys/stat.h>
#include <unistd.h>


#include "state/global_state.h"
#include "data/dataset_store.h"
#include "files/data_file.h"
#include "files/data_save.h"
#include "files/open_data_file.h"
#include "platform/window.h"
#include "save_support.h"
#include "support/gui_support.h"

namespace {

using namespace save_support;

const char* const kAgeSex = "Age,Sex\r\n34.0,\"M\"\r\n .,\" \"\r\n";

class SaveAs : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshStore();
        Dataset& d = GLOBAL_VAR.DATA;
        d.N_VARS = 2;
        d.N_CASES = 2;
        d.VAR_NAME[1] = "Age";
        d.VAR_NAME[2] = "Sex";
        d.VAR_TYPE[1] = 'N';
        d.VAR_TYPE[2] = 'C';
        PUTVIRTUAL("34", 1, 1);
        PUTVIRTUAL("M", 1, 2);
        PUTVIRTUAL(".", 2, 1);
        PUTVIRTUAL("", 2, 2);
        FILE_SPEC.DATA_FOLDER = folder;
        EDITOR_VAR.DATA_CHANGED = 1;
    }
    void TearDown() override { resetGlobalState(); }

    std::string existing(const std::string& name, const std::string& bytes)
    {
        spill(temp / name, bytes);
        return temp / name;
    }

    TempFolder temp;
    const std::string& folder = temp.path();
};

TEST_F(SaveAs, ANewFileIsWrittenWithoutAQuestion)
{
    const std::string path = folder + "/new.csv";
    {
        TestUser user;
        user.expectSaveFile("Save As").returns(path);
        OPENDATASAVEFILE(1);
        EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
        EXPECT_EQ(FILE_SPEC.SAVE_NAME.trimmed(), path);
        SAVEDATA();
        EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
        ASSERT_FALSE(user.shown().empty());
        EXPECT_EQ(user.shown()[0].kind, "save-file");
        EXPECT_EQ(user.shown()[0].text, folder);  // the chooser starts in the data folder
        EXPECT_EQ(user.numbers("message"), std::vector<int>());
    }
    EXPECT_EQ(slurp(path), kAgeSex);
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 1);  // the editor's to clear, not the saver's
}

// Yes to the question: message 1 for another file, 135 for the file that was
// read (whose reader, still open, lets it go).
TEST_F(SaveAs, OverwritingAsksAndWritesTheWholeFile)
{
    for (const bool theFileRead : {false, true}) {
        const std::string path = existing("old.csv", "Old,Longer,Content\r\n1,2,3\r\n4,5,6\r\n");
        if (theFileRead) {
            FILE_SPEC.DATA_FILE_NAME = path;
            FILE_SPEC.DATA_FILE = OPENINFILE(path);
        }
        {
            TestUser user;
            user.expectSaveFile("Save As").returns(path);
            user.expect("Message").press("Yes");
            OPENDATASAVEFILE(1);
            EXPECT_EQ(user.numbers("message"), std::vector<int>{theFileRead ? 135 : 1});
        }
        EXPECT_EQ(FILE_SPEC.SAVE_NAME.trimmed(), path);
        EXPECT_EQ(FILE_SPEC.DATA_FILE, 0);
        SAVEDATA();
        EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
        EXPECT_EQ(slurp(path), kAgeSex) << theFileRead;
    }
}

// Save Data of the file that was read passes its name in (ask 0).
TEST_F(SaveAs, SaveDataOfTheFileReadAsks135)
{
    const std::string path = existing("read.csv", "A\r\n1\r\n");
    FILE_SPEC.DATA_FILE_NAME = path;
    FILE_SPEC.SAVE_NAME = path;
    TestUser user;
    user.expect("Message").check([](LiveWindow& w) {
        EXPECT_EQ(w.texts(), (std::vector<std::string>{
                                 "Saving will alter the data and possibly the formatting\n"
                                 "in your input file. Do you wish to continue?"}));
    }).press("Yes");
    OPENDATASAVEFILE(0);
    SAVEDATA();
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    EXPECT_EQ(slurp(path), kAgeSex);
}

// No, or the question's close box: warning 4, SAVE_NAME blank, the file as it was.
TEST_F(SaveAs, ADeclinedOverwriteSavesNothing)
{
    const std::string bytes = "Keep,This\r\n1,2\r\n";
    const std::string path = existing("keep.csv", bytes);
    for (const bool closeBox : {false, true}) {
        TestUser user;
        user.expectSaveFile("Save As").returns(path);
        ScriptStep& question = user.expect("Message");
        if (closeBox)
            question.closeBox();
        else
            question.press("No");
        user.expect("Warning Message").check([](LiveWindow& w) {
            EXPECT_EQ(w.texts(), (std::vector<std::string>{"Nothing has been saved yet."}));
        }).press("OK");
        OPENDATASAVEFILE(1);
        EXPECT_TRUE(FILE_SPEC.SAVE_NAME.isBlank());
        EXPECT_EQ(user.numbers("warning"), std::vector<int>{4});
        SAVEDATA();
        EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 19);
        EXPECT_EQ(slurp(path), bytes);
    }
}

// A read-only file (after Yes), a folder that is not there, and a path longer
// than SAVE_NAME holds (at once): error 120 with its text, SAVE_NAME blank.
TEST_F(SaveAs, AFileThatCannotBeWrittenIsError120)
{
    const std::string readOnly = existing("locked.csv", "locked\r\n");
    chmod(readOnly.c_str(), 0444);
    const struct {
        std::string path;
        bool asks;
    } cases[] = {
        {readOnly, true},
        {folder + "/no/such/folder.csv", false},
        {folder + "/" + std::string(130, 'n') + ".csv", false},
    };
    for (const auto& c : cases) {
        TestUser user;
        user.expectSaveFile("Save As").returns(c.path);
        if (c.asks) user.expect("Message").press("Yes");
        user.expect("Torvik Error Message").check([](LiveWindow& w) {
            EXPECT_EQ(w.texts(), (std::vector<std::string>{
                                     "Saving into this file is not possible. (Are you trying\n"
                                     "to save to something that is specified as Read-Only?)"}));
        }).press("OK");
        OPENDATASAVEFILE(1);
        EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 120);
        EXPECT_TRUE(FILE_SPEC.SAVE_NAME.isBlank());
        EXPECT_EQ(user.numbers("error"), std::vector<int>{120});
    }
    EXPECT_EQ(slurp(readOnly), "locked\r\n");
}

TEST_F(SaveAs, ACancelledChooserSavesNothingAndSaysNothing)
{
    FILE_SPEC.SAVE_NAME = folder + "/earlier.csv";
    TestUser user;
    user.expectSaveFile("Save As").cancel();
    OPENDATASAVEFILE(1);
    EXPECT_TRUE(FILE_SPEC.SAVE_NAME.isBlank());
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    EXPECT_EQ(user.shown().size(), 1u);
}

// The desktop program runs under the user's locale (Qt takes it from the
// environment at start-up). One whose decimal separator is a comma changes
// neither what the reader reads, nor what the saver writes, nor what a
// number field takes and shows.
TEST_F(SaveAs, ADecimalCommaLocaleChangesNeitherReadingNorSavingNorNumberFields)
{
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    const QLocale savedQt;
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no locale de_DE.UTF-8 (tools/setup.sh makes it)";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));

    // Saving: the fixture's file, byte for byte.
    const std::string saved = folder + "/saved.csv";
    {
        TestUser user;
        user.expectSaveFile("Save As").returns(saved);
        OPENDATASAVEFILE(1);
        SAVEDATA();
        EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    }
    EXPECT_EQ(slurp(saved), kAgeSex);

    // Reading: points are decimal points, a comma parts the fields.
    const std::string input = existing("input.csv", "x,y\r\n2.5,1e-3\r\n-0.25,.\r\n");
    {
        TestUser user;
        user.always("File Structure").press("OK");
        ASSERT_EQ(READDATAFILE(input), 0);
    }
    const Dataset& d = GLOBAL_VAR.DATA;
    ASSERT_EQ(d.N_VARS, 2);
    ASSERT_EQ(d.N_CASES, 2);
    EXPECT_EQ(REALVM(1, 1), 2.5);
    EXPECT_EQ(REALVM(1, 2), 0.001);
    EXPECT_EQ(REALVM(2, 1), -0.25);
    EXPECT_EQ(REALVM(2, 2), MISSING_VALUE);

    // A number field shows 0.25 with a point and takes "1.75" as typed.
    double real = 0.25;
    int whole = 3;
    {
        TestUser user;
        user.expect("Numbers").check([](LiveWindow& w) {
            EXPECT_EQ(w.fieldText(1), "0.25");
            EXPECT_EQ(w.fieldText(2), "3");
        }).type(1, "1.75").type(2, "12").press("OK");
        Window w("Numbers");
        w.realField(real, 10).intField(whole, 6).button("OK", {}, Colour::Green, Default);
        w.showModal();
    }
    EXPECT_EQ(real, 1.75);
    EXPECT_EQ(whole, 12);

    std::setlocale(LC_ALL, savedC.c_str());
    QLocale::setDefault(savedQt);
}

}  // namespace
