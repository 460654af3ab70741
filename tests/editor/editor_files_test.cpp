// The editor's File commands, Decimal Places and Type of Variable, driven as
// a person drives them: the menus, the dialogs answered by the scripted
// user, and the files on the disk checked byte for byte.
#include "editor/editor_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QWidget>

#include <sys/stat.h>

#include "editor/editor_commands.h"
#include "files/data_writer.h"
#include "files/recent_menu.h"
#include "files/save_support.h"

namespace {

using namespace save_support;

// The rows the writer gives Age (numeric) and Sex (character) holding
// (34, M) and (missing, blank): numbers as FLOATTOCHAR writes them, a
// missing one as " .", character values quoted, a blank one as a quoted blank.
const char* const kAgeSexSaved = "Age,Sex\r\n34.0,\"M\"\r\n .,\" \"\r\n";
// Unlike what the writer makes of the same values, the numbers have no decimal and the text no
// quotes. A test can tell from the bytes whether the file has been rewritten.
const char* const kReadable = "Age,Sex\r\n34,M\r\n51,F\r\n";

class EditorFiles : public EditorTest {
public:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Set after the base set-up, so that the data folder is the temporary one when the test
        // begins.
        FILE_SPEC.DATA_FOLDER = temp.path();
    }
    void TearDown() override
    {
        // Cleared before the base tear-down, so that a fault set by a test can meet neither the
        // closing of its editor nor a later test.
        setSaveFault(SaveFault{});
        EditorTest::TearDown();
    }

    static void ageSex() { load({"Age", "Sex"}, "NC", {{"34", "M"}, {".", ""}}); }

    std::string file(const std::string& name, const std::string& bytes)
    {
        spill(temp / name, bytes);
        return temp / name;
    }

    static QWidget* editorWidget()
    {
        const QString caption = QString::fromStdString(windowCaption(EDITOR_VAR.EDITOR_HANDLE));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == caption) return w;
        return nullptr;
    }
    static QString plain(QString t) { return t.remove(QLatin1Char('&')); }
    // The items of a window's File > Recent Data... submenu.
    static QList<QAction*> recentActions(QWidget* window)
    {
        if (!window) return {};
        for (QAction* top : window->findChild<QMenuBar*>()->actions())
            if (plain(top->text()) == "File" && top->menu())
                for (QAction* a : top->menu()->actions())
                    if (plain(a->text()) == "Recent Data..." && a->menu()) return a->menu()->actions();
        return {};
    }
    static std::vector<std::string> recentItems(QWidget* window)
    {
        std::vector<std::string> out;
        for (QAction* item : recentActions(window)) out.push_back(plain(item->text()).toStdString());
        return out;
    }
    static void chooseRecent(QWidget* window, const std::string& path)
    {
        for (QAction* item : recentActions(window))
            if (plain(item->text()).toStdString() == path) {
                item->trigger();
                settle();
                return;
            }
        ADD_FAILURE() << "no recent item " << path;
    }
    // Runs an item of a window's File menu, as a click on it does.
    static void triggerFileItem(QWidget* window, const QString& label)
    {
        ASSERT_NE(window, nullptr);
        for (QAction* top : window->findChild<QMenuBar*>()->actions())
            if (plain(top->text()) == "File" && top->menu())
                for (QAction* a : top->menu()->actions())
                    if (plain(a->text()) == label) {
                        ASSERT_TRUE(a->isEnabled()) << label.toStdString();
                        a->trigger();
                        settle();
                        return;
                    }
        ADD_FAILURE() << "no File item " << label.toStdString();
    }
    static std::string caption() { return windowCaption(EDITOR_VAR.EDITOR_HANDLE); }
    // Opens the editor and in it `path` through Recent Data..., the File
    // Structure dialog accepted as it comes.
    static void openThroughRecent(const std::string& path)
    {
        FILE_SPEC.RECENT_FILES[1] = path;
        open();
        TestUser user;
        user.expect("File Structure").press("OK");
        chooseRecent(editorWidget(), path);
    }

    TempFolder temp;
};

// ------------------------------------------------------------------ New Data

TEST_F(EditorFiles, NewDataAsksAboutTheEntryAndTheAlteredDataAndCancelStopsBeforeAnything)
{
    ageSex();
    open();
    // A second trace to follow: 5 must survive the two attempts that stop and go back to 3 when
    // New Data goes through.
    GLOBAL_VAR.DATA.VAR_DECIMALS[1] = 5;
    type("35");  // typed, not entered
    {
        TestUser user;
        // The answers are used in this order. The pending entry is settled first, and since
        // entering it alters the data, the question about saving follows.
        user.expect("Message").press("Yes");     // 104: enter it
        user.expect("Message").press("Cancel");  // 101: stop
        ED_NEW();
        settle();
        EXPECT_EQ(user.numbers("message"), (std::vector<int>{104, 101}));
    }
    // A reference and not a copy, so the checks after each later command read the data as they are
    // then.
    const Dataset& d = GLOBAL_VAR.DATA;
    EXPECT_EQ(d.N_VARS, 2);
    EXPECT_EQ(REALVM(1, 1), 35.0);  // entered, then nothing more
    EXPECT_EQ(d.VAR_DECIMALS[1], 5);
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 1);
    EXPECT_EQ(EDITOR_VAR.OP_COUNT, 1);
    EXPECT_EQ(caption(), "Data: Untitled");

    // Yes to saving with the chooser cancelled saves nothing, so New stops
    // rather than throw the altered data away.
    {
        TestUser user;
        // Message 104 does not come again, because the entry was made in the first attempt and the
        // edit box holds nothing new.
        user.expect("Message").press("Yes");
        user.expectSaveFile("Save As").cancel();
        ED_NEW();
        settle();
    }
    EXPECT_EQ(d.N_VARS, 2);
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 1);

    {
        TestUser user;
        user.expect("Message").press("No");  // 101: do not save
        ED_NEW();
        settle();
        EXPECT_EQ(user.numbers("message"), std::vector<int>{101});
    }
    EXPECT_EQ(d.N_VARS, 0);
    EXPECT_EQ(d.N_CASES, 0);
    // Variable 2 was of character type, so New Data has to reset the description of old columns
    // too and not just the counts.
    EXPECT_EQ(d.VAR_TYPE[2], 'N');
    EXPECT_EQ(d.VAR_DECIMALS[1], 3);
    EXPECT_TRUE(d.VAR_NAME[1].isBlank());
    EXPECT_EQ(caption(), "Data: Untitled");
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), "Untitled");
    EXPECT_TRUE(FILE_SPEC.SAVE_NAME.isBlank());
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 0);
    EXPECT_EQ(EDITOR_VAR.OP_COUNT, 0);  // the journal is emptied
    EXPECT_EQ(EDITOR_VAR.UNDO_ENABLED, 0);
    EXPECT_EQ(EDITOR_VAR.FOCUS_ON_NAMES, 1);
}

// ----------------------------------------------------------------- Open Data

// An item of the editor's "Recent Data..." opens its file without a dialog,
// and every "Recent Data..." submenu lists the new order: the editor's and a
// second window's, standing for the main window's.
TEST_F(EditorFiles, ARecentItemOpensItsFileAndBothSubmenusListTheNewOrder)
{
    const std::string first = file("first.csv", "X\r\n1\r\n");
    const std::string sites = file("sites.csv", kReadable);
    // RECENT_FILES counts from 1. Both entries are set before the editor opens, so that its
    // submenu lists them from the start.
    FILE_SPEC.RECENT_FILES[1] = first;
    FILE_SPEC.RECENT_FILES[2] = sites;
    Window main("Recent stand-in");
    Menu& fileMenu = main.menu("&File");
    const WindowHandle mainRecent = fileMenu.submenu("&Recent Data...").handle();
    const WindowHandle mainHandle = main.show();
    FILLRECENTMENU(mainRecent, [] { return 2; });
    QWidget* mainWidget = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Recent stand-in") mainWidget = w;
    ageSex();
    open();
    // With the data marked as unaltered, opening another file does not first ask whether to save.
    EDITOR_VAR.DATA_CHANGED = 0;
    ASSERT_EQ(recentItems(editorWidget()), (std::vector<std::string>{first, sites}));

    {
        TestUser user;  // no file dialog, only the File Structure question
        user.expect("File Structure").press("OK");
        chooseRecent(editorWidget(), sites);
    }
    const Dataset& d = GLOBAL_VAR.DATA;
    EXPECT_EQ(d.N_VARS, 2);
    EXPECT_EQ(d.N_CASES, 2);
    EXPECT_EQ(d.VAR_TYPE[2], 'C');
    EXPECT_EQ(REALVM(2, 1), 51.0);
    EXPECT_EQ(caption(), "Data: " + sites);
    // The opened file moves to the first place and the other one shifts down, with no second entry
    // for the same path.
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[1].trimmed(), sites);
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[2].trimmed(), first);
    const std::vector<std::string> order{sites, first};
    EXPECT_EQ(recentItems(editorWidget()), order);
    EXPECT_EQ(recentItems(mainWidget), order);
    EXPECT_TRUE(FILE_SPEC.OPEN_NAME.isBlank());
    // SAVE_NAME stays blank after opening, since nothing has been saved to this file yet. The
    // first Save Data into it therefore still asks.
    EXPECT_TRUE(FILE_SPEC.SAVE_NAME.isBlank());
    EXPECT_EQ(FILE_SPEC.DATA_FILE, 0);
    EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);

    // A recent file that is gone is error 5, and nothing changes.
    std::remove(first.c_str());
    {
        TestUser user;
        user.expect("Torvik Error Message").press("OK");
        // The check that the file exists comes before any change: the cells, the caption and the
        // order of the recent files are as they were.
        chooseRecent(editorWidget(), first);
        EXPECT_EQ(user.numbers("error"), std::vector<int>{5});
    }
    EXPECT_EQ(d.N_CASES, 2);
    EXPECT_EQ(caption(), "Data: " + sites);
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[1].trimmed(), sites);
    EXPECT_TRUE(FILE_SPEC.OPEN_NAME.isBlank());
    closeWindow(mainHandle);
    settle();
}

// ---------------------------------------------------------------- Save As

TEST_F(EditorFiles, SaveAsWritesANewFileOrOverAnExistingOneAfterItsQuestion)
{
    struct Case {
        const char* what;
        bool exists;
        bool theFileRead;  // the target is DATA_FILE_NAME
        const char* answer;  // to the overwrite question; "" for none
        int question;
        bool written;
    };
    // The question depends on the target. An existing file asks message 1, but the one named in
    // DATA_FILE_NAME asks 135. Declining writes nothing and brings warning 4.
    const Case cases[] = {
        {"a new file", false, false, "", 0, true},
        {"another existing file", true, false, "Yes", 1, true},
        {"the file that was read", true, true, "Yes", 135, true},
        {"a declined overwrite", true, false, "No", 1, false},
    };
    // At 34 bytes this is longer than the 27 that the writer makes of Age and Sex, so a file
    // overwritten without being cut to length would show a remainder.
    const std::string old = "Old,Longer,Content\r\n1,2,3\r\n4,5,6\r\n";
    ageSex();
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = temp / "target.csv";
        // All cases use the same path, so whatever the case before left there goes first. The file
        // name, the caption, SAVE_NAME and the change flag are likewise set anew.
        std::remove(path.c_str());
        if (c.exists) spill(path, old);
        FILE_SPEC.DATA_FILE_NAME = c.theFileRead ? path : "Untitled";
        setEditorCaption();
        FILE_SPEC.SAVE_NAME.blank();
        EDITOR_VAR.DATA_CHANGED = 1;
        const int ops = EDITOR_VAR.OP_COUNT;
        {
            TestUser user;
            user.expectSaveFile("Save As").returns(path);
            // An empty answer scripts no question, so for a new file the dialog that chooses the
            // name is the only one provided for.
            if (*c.answer) user.expect("Message").press(c.answer);
            if (!c.written) user.expect("Warning Message").press("OK");
            ED_SAVAS();
            settle();
            EXPECT_EQ(user.numbers("message"), c.question ? std::vector<int>{c.question} : std::vector<int>());
            EXPECT_EQ(user.numbers("warning"), c.written ? std::vector<int>() : std::vector<int>{4});
        }
        EXPECT_EQ(slurp(path), c.written ? std::string(kAgeSexSaved) : old);
        EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, c.written ? 0 : 1);
        EXPECT_EQ(FILE_SPEC.SAVE_NAME.trimmed(), c.written ? path : "");
        // The caption follows the file after a successful save. After the declined overwrite it
        // still says Untitled, though a path had been chosen.
        EXPECT_EQ(caption(), "Data: " + (c.written || c.theFileRead ? path : std::string("Untitled")));
        EXPECT_EQ(EDITOR_VAR.OP_COUNT, ops);
    }
}

// Save As writes unchanged data too; without variables it is message 3.
TEST_F(EditorFiles, SaveAsWritesUnchangedDataAndHasNothingToSaveWithoutVariables)
{
    ageSex();
    open();
    const std::string path = temp / "unchanged.csv";
    {
        TestUser user;
        user.expectSaveFile("Save As").returns(path);
        // The change flag was not set by loading or opening, and the file must be written all the
        // same. Save Data differs here: it writes nothing while the data are unchanged.
        ED_SAVAS();
    }
    EXPECT_EQ(slurp(path), kAgeSexSaved);

    GLOBAL_VAR.DATA.N_VARS = 0;
    for (int (*command)() : {ED_SAVAS, ED_SAVDTA}) {
        // With a file name set, Save Data is not merely passing on to Save As for want of one.
        // Both commands find by themselves that there are no variables.
        FILE_SPEC.DATA_FILE_NAME = path;
        TestUser user;
        user.expect("Message").press("OK");
        command();
        EXPECT_EQ(user.numbers("message"), std::vector<int>{3});
    }
}

// ------------------------------------------------------ Export (plain CSV)

// File > Export for other programs (plain CSV) writes the plain form (a
// missing number and a blank value as empty fields, LF or CR LF as chosen)
// and is not a save: the file name, the caption, SAVE_NAME and the unsaved
// state stay whatever they were. A declined overwrite, a cancelled chooser
// or line-ending dialog and a failed write leave the old file.
TEST_F(EditorFiles, ExportWritesThePlainCsvAndLeavesTheDatasetAsItWas)
{
    struct Case {
        const char* what;
        bool exists;
        bool readOnly;
        const char* overwrite;  // the answer to message 1, "" when not asked
        const char* ending;     // the radio chosen, "" for Cancel (or not asked), nullptr: the chooser cancelled
        int changed;            // DATA_CHANGED before and after
        bool fromFile;          // the data were read from (and saved into) a file
        const char* bytes;      // what the target holds afterwards
        std::vector<int> errors;
    };
    const char* const lf = "Age,Sex\n34,M\n,\n";
    const char* const crlf = "Age,Sex\r\n34,M\r\n,\r\n";
    const std::string old = "Old,Longer,Content\r\n1,2,3\r\n";
    const Case cases[] = {
        {"a new file, LF, unsaved data", false, false, "", "LF (Linux, macOS)", 1, false, lf, {}},
        {"a new file, CR LF, saved data", false, false, "", "CR LF (Windows)", 0, true, crlf, {}},
        {"over a file, Yes", true, false, "Yes", "CR LF (Windows)", 1, true, crlf, {}},
        {"over a file, No", true, false, "No", "", 1, false, nullptr, {}},
        {"the line endings cancelled", true, false, "Yes", "", 0, true, nullptr, {}},
        {"the chooser cancelled", true, false, "", nullptr, 1, false, nullptr, {}},
        {"a read-only file: said before the line endings", true, true, "Yes", "", 1, true, nullptr, {120}},
    };
    ageSex();
    open();
    GLOBAL_VAR.DATA_OPTIONS_ENABLED = 1;
    refresh(GLOBAL_VAR.DATA_OPTIONS_ENABLED);
    const std::string dataFile = file("read.csv", kReadable);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = temp / "export.csv";
        chmod(path.c_str(), 0644);
        std::remove(path.c_str());
        if (c.exists) spill(path, old);
        if (c.readOnly) chmod(path.c_str(), 0444);
        FILE_SPEC.DATA_FILE_NAME = c.fromFile ? dataFile : "Untitled";
        FILE_SPEC.SAVE_NAME = c.fromFile ? dataFile : "";
        setEditorCaption();
        EDITOR_VAR.DATA_CHANGED = c.changed;
        const int ops = EDITOR_VAR.OP_COUNT;
        {
            TestUser user;
            if (c.ending)
                user.expectSaveFile("Export for other programs (plain CSV)").returns(path);
            else
                user.expectSaveFile("Export for other programs (plain CSV)").cancel();
            if (*c.overwrite) user.expect("Message").press(c.overwrite);
            if (std::string(c.overwrite) == "No") user.expect("Warning Message").press("OK");
            if (c.ending && std::string(c.overwrite) != "No" && !c.readOnly) {
                if (*c.ending)
                    user.expect("Line Endings").choose(c.ending).press("OK");
                else
                    user.expect("Line Endings").press("Cancel");
            }
            for (int error : c.errors) {
                (void)error;
                user.expect("Torvik Error Message").press("OK");
            }
            triggerFileItem(editorWidget(), "Export for other programs (plain CSV)");
            EXPECT_EQ(user.numbers("error"), c.errors);
            EXPECT_EQ(user.numbers("message"), *c.overwrite ? std::vector<int>{1} : std::vector<int>());
        }
        if (c.bytes)
            EXPECT_EQ(slurp(path), c.bytes);
        else if (c.exists)
            EXPECT_EQ(slurp(path), old);
        else
            EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
        EXPECT_EQ(slurp(dataFile), kReadable);
        EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, c.changed);
        EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), c.fromFile ? dataFile : "Untitled");
        EXPECT_EQ(FILE_SPEC.SAVE_NAME.trimmed(), c.fromFile ? dataFile : "");
        EXPECT_EQ(caption(), "Data: " + (c.fromFile ? dataFile : std::string("Untitled")));
        EXPECT_EQ(EDITOR_VAR.OP_COUNT, ops);
    }
    std::remove((temp / "export.csv").c_str());
    EXPECT_EQ(REALVM(1, 1), 34.0);  // the dataset itself untouched
    EXPECT_EQ(CHARVM(1, 2), Name12("M"));
}

// Without variables there is nothing to export: message 3, no chooser.
TEST_F(EditorFiles, ExportWithoutVariablesIsMessage3)
{
    open();
    TestUser user;
    user.expect("Message").press("OK");
    ED_EXPORTCSV();
    EXPECT_EQ(user.numbers("message"), std::vector<int>{3});
}

// A plain CSV under a statistics program's ending would be read by nobody:
// error 174 before any question, and a file of that name is as it was.
TEST_F(EditorFiles, ExportUnderAStatisticsProgramsEndingIsError174)
{
    ageSex();
    open();
    for (const char* name : {"study.sav", "STUDY.DTA", "study.zsav", "study.por", "study.sas7bdat", "study.xpt"}) {
        SCOPED_TRACE(name);
        const std::string path = file(name, "the old file");
        {
            TestUser user;
            user.expectSaveFile("Export for other programs (plain CSV)").returns(path);
            user.expect("Torvik Error Message").press("OK");
            ED_EXPORTCSV();
            EXPECT_EQ(user.numbers("error"), std::vector<int>{174});
            EXPECT_EQ(user.numbers("message"), std::vector<int>());
        }
        EXPECT_EQ(slurp(path), "the old file");
        EXPECT_EQ(filesIn(temp.path()), std::set<std::string>{name});
        std::remove(path.c_str());
    }
}

// -------------------------------------------------------------- Save Data

TEST_F(EditorFiles, SaveDataWithoutAFileRunsSaveAs)
{
    ageSex();
    open();
    // Save Data does nothing with unchanged data, so the flag is needed for it to get as far as
    // asking for a name.
    EDITOR_VAR.DATA_CHANGED = 1;
    const std::string path = temp / "first.csv";
    {
        TestUser user;
        user.expectSaveFile("Save As").returns(path);
        ED_SAVDTA();
    }
    EXPECT_EQ(slurp(path), kAgeSexSaved);
    EXPECT_EQ(caption(), "Data: " + path);
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 0);
}

// The first Save Data after a file was read asks message 135; the next one
// writes at once; with unchanged data nothing is written and nothing shown.
TEST_F(EditorFiles, SaveDataIntoTheFileReadAsksOnceThenWritesWithoutAQuestion)
{
    const std::string path = file("read.csv", kReadable);
    openThroughRecent(path);
    ASSERT_EQ(GLOBAL_VAR.DATA.N_CASES, 2);
    {
        TestUser user;  // unchanged: nothing at all
        ED_SAVDTA();
    }
    EXPECT_EQ(slurp(path), kReadable);

    click(1, 1);
    type("35");
    keys("Return");
    {
        TestUser user;
        user.expect("Message").press("Yes");
        ED_SAVDTA();
        EXPECT_EQ(user.numbers("message"), std::vector<int>{135});
    }
    EXPECT_EQ(slurp(path), "Age,Sex\r\n35.0,\"M\"\r\n51.0,\"F\"\r\n");
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 0);

    click(2, 1);
    type("52");
    keys("Return");
    {
        TestUser user;  // no question this time
        ED_SAVDTA();
    }
    EXPECT_EQ(slurp(path), "Age,Sex\r\n35.0,\"M\"\r\n52.0,\"F\"\r\n");
    EXPECT_EQ(caption(), "Data: " + path);
}

// A disk that fills up while saving: error 120 and nothing else changes;
// the user saves elsewhere afterwards.
TEST_F(EditorFiles, AFailedSaveIsError120AndKeepsTheDataTheChangeFlagAndTheJournal)
{
    const std::string path = file("kept.csv", kReadable);
    ageSex();
    open();
    click(1, 1);
    type("35");
    keys("Return");
    FILE_SPEC.DATA_FILE_NAME = path;
    FILE_SPEC.SAVE_NAME = path;  // saved there before: no question
    setEditorCaption();
    const int ops = EDITOR_VAR.OP_COUNT;
    setSaveFault(SaveFault{10, false, false});
    // The order matters. Save Data has SAVE_NAME to go by and asks nothing, but its failure blanks
    // that name. Save As, which runs second, asks 135 because the chosen path is the current data
    // file.
    for (int (*command)() : {ED_SAVDTA, ED_SAVAS}) {
        TestUser user;
        if (command == ED_SAVAS) {
            user.expectSaveFile("Save As").returns(path);
            user.expect("Message").press("Yes");  // 135: the current file
        }
        user.expect("Torvik Error Message").press("OK");
        command();
        EXPECT_EQ(user.numbers("error"), std::vector<int>{120});
        EXPECT_EQ(slurp(path), kReadable);  // the old file is whole
        EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 1);
        EXPECT_EQ(REALVM(1, 1), 35.0);
        EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 2);
        EXPECT_EQ(EDITOR_VAR.OP_COUNT, ops);
        EXPECT_EQ(EDITOR_VAR.UNDO_ENABLED, 1);
        // A failed save withdraws the permission to overwrite without a question, so the next save
        // into this file asks again.
        EXPECT_TRUE(FILE_SPEC.SAVE_NAME.isBlank());
        EXPECT_EQ(caption(), "Data: " + path);
    }

    setSaveFault(SaveFault{});
    // A new path, so no question about overwriting is scripted, only the dialog that chooses the
    // name.
    const std::string elsewhere = temp / "elsewhere.csv";
    {
        TestUser user;
        user.expectSaveFile("Save As").returns(elsewhere);
        ED_SAVAS();
    }
    EXPECT_EQ(slurp(elsewhere), "Age,Sex\r\n35.0,\"M\"\r\n .,\" \"\r\n");
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 0);
}

// What no saved file could hold is refused where it is typed (160, 161);
// what came in from a file before is refused by the save, which names the
// cell (162, 163) and keeps the old file.
TEST_F(EditorFiles, WhatASavedFileCannotHoldIsRefusedWhereTypedAndWhenSaved)
{
    ageSex();
    open();
    const struct {
        int row, col;
        const char* typed;
        int error;
    } typedCases[] = {{1, 2, "a'b\"c", 160}, {0, 1, "Age,y", 161}};
    for (const auto& t : typedCases) {
        SCOPED_TRACE(t.typed);
        TestUser user;
        user.expect("Torvik Error Message").press("OK");
        click(t.row, t.col);
        type(t.typed);
        keys("Return");
        EXPECT_EQ(user.numbers("error"), std::vector<int>{t.error});
        EXPECT_EQ(cellEditBox().text(), t.typed);  // kept in the box to be mended
        cellEditBox().setText("");
    }
    EXPECT_EQ(GLOBAL_VAR.DATA.VAR_NAME[1].trimmed(), "Age");
    EXPECT_EQ(CHARVM(1, 2).trimmed(), "M");

    const std::string path = file("kept.csv", kReadable);
    const struct {
        std::vector<std::string> names;
        std::vector<std::vector<std::string>> rows;
        int error;
        const char* names_the_cell;
    } saved[] = {
        {{"Age", "Sex"}, {{"34", "M"}, {"51", "it's\"x\""}}, 162, "The value of case 2 of variable 2 holds both"},
        {{"Age", "Sex,m"}, {{"34", "M"}, {"51", "F"}}, 163, "The name of variable 2 holds a comma"},
    };
    for (const auto& c : saved) {
        SCOPED_TRACE(c.error);
        load(c.names, "NC", c.rows);
        TestUser user;
        user.expectSaveFile("Save As").returns(path);
        user.expect("Message").press("Yes");
        user.expect("Torvik Error Message").press("OK");
        ED_SAVAS();
        EXPECT_EQ(user.numbers("error"), std::vector<int>{c.error});
        ASSERT_FALSE(user.shown().empty());
        EXPECT_NE(user.shown().back().text.find(c.names_the_cell), std::string::npos) << user.shown().back().text;
        EXPECT_EQ(slurp(path), kReadable);
        EXPECT_TRUE(FILE_SPEC.SAVE_NAME.isBlank());
    }
}

// A names row alone opens as its variables without cases, and Save As
// writes the row back.
TEST_F(EditorFiles, ANamesOnlyFileOpensAsItsVariablesAndSavesBack)
{
    const std::string path = file("names.csv", "Age,Weight\r\n");
    openThroughRecent(path);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 2);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 0);
    EXPECT_EQ(GLOBAL_VAR.DATA.VAR_NAME[2].trimmed(), "Weight");
    const std::string copy = temp / "copy.csv";
    {
        TestUser user;
        user.expectSaveFile("Save As").returns(copy);
        ED_SAVAS();
    }
    EXPECT_EQ(slurp(copy), "Age,Weight\r\n");
}

// Save As writes an SPSS or a Stata file by the chosen name's ending (any
// case); Save writes into it again without a question. Opened, it shows the
// data saved; data read from such a file go to Save As first, which the
// user may cancel with the file untouched.
TEST_F(EditorFiles, SaveAsWritesSpssAndStataFilesByTheChosenEnding)
{
    const struct {
        const char* name;
        const char* signature;
    } cases[] = {{"study.SAV", "$FL2"}, {"study.dta", "<stata_dta>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ageSex();
        open();
        FILE_SPEC.DATA_FILE_NAME = "Untitled";
        FILE_SPEC.SAVE_NAME.blank();
        const std::string path = temp / c.name;
        EDITOR_VAR.DATA_CHANGED = 1;
        {
            TestUser user;
            user.expectSaveFile("Save As").returns(path);
            ED_SAVAS();
            settle();
            EXPECT_EQ(user.numbers("error"), std::vector<int>());
        }
        EXPECT_EQ(slurp(path).substr(0, std::strlen(c.signature)), c.signature);
        EXPECT_EQ(caption(), "Data: " + path);
        EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 0);

        click(1, 1);
        type("35");
        keys("Return");
        {
            TestUser user;  // the file Save As wrote: no chooser, no question
            ED_SAVDTA();
            settle();
        }
        EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 0);

        ED_OPENPATH(path);
        settle();
        const Dataset& d = GLOBAL_VAR.DATA;
        ASSERT_EQ(d.N_VARS, 2);
        ASSERT_EQ(d.N_CASES, 2);
        EXPECT_EQ(d.VAR_NAME[1].trimmed(), "Age");
        EXPECT_EQ(d.VAR_NAME[2].trimmed(), "Sex");
        EXPECT_EQ(std::string(d.VAR_TYPE + 1, 2), "NC");
        EXPECT_EQ(REALVM(1, 1), 35.0);
        EXPECT_EQ(REALVM(2, 1), MISSING_VALUE);
        EXPECT_EQ(CHARVM(1, 2).trimmed(), "M");
        EXPECT_TRUE(CHARVM(2, 2).isBlank());
        EXPECT_EQ(caption(), "Data: " + path);

        const std::string saved = slurp(path);
        click(1, 1);
        type("36");
        keys("Return");
        {
            TestUser user;
            user.expectSaveFile("Save As").cancel();
            ED_SAVDTA();
            settle();
        }
        EXPECT_EQ(slurp(path), saved);
        EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 1);
        EDITOR_VAR.DATA_CHANGED = 0;
    }
}

// Save As into a statistics program's file that cannot be had: an ending
// Torvik reads but does not write (173, before any question), a name the
// program refuses (172), a folder that takes no new file (120). Each time
// the old file, the data and their unsaved state stay as they were.
TEST_F(EditorFiles, SaveAsOfAStatisticsProgramsFileThatCannotBeWrittenKeepsEverything)
{
    struct Case {
        const char* name;
        const char* secondName;  // of variable 2
        SaveFault fault;
        int question;  // the overwrite question asked, 0 for none
        int error;
    };
    const Case cases[] = {
        {"old.por", "Sex", {}, 0, 173},
        {"old.XPT", "Sex", {}, 0, 173},
        {"old.sas7bdat", "Sex", {}, 0, 173},
        {"old.dta", "in", {}, 1, 172},
        {"old.sav", "all", {}, 1, 172},
        {"old.sav", "Sex", {-1, false, false, true}, 1, 120},
    };
    ageSex();
    open();
    click(1, 1);
    type("35");
    keys("Return");
    const int ops = EDITOR_VAR.OP_COUNT;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.secondName);
        const std::string path = file(c.name, "the old file");
        GLOBAL_VAR.DATA.VAR_NAME[2] = c.secondName;
        setSaveFault(c.fault);
        {
            TestUser user;
            user.expectSaveFile("Save As").returns(path);
            if (c.question) user.expect("Message").press("Yes");
            user.expect("Torvik Error Message").press("OK");
            ED_SAVAS();
            settle();
            EXPECT_EQ(user.numbers("message"), c.question ? std::vector<int>{c.question} : std::vector<int>());
            EXPECT_EQ(user.numbers("error"), std::vector<int>{c.error});
        }
        setSaveFault(SaveFault{});
        EXPECT_EQ(slurp(path), "the old file");
        EXPECT_EQ(filesIn(temp.path()), std::set<std::string>{c.name});
        std::remove(path.c_str());
        EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 1);
        EXPECT_EQ(EDITOR_VAR.OP_COUNT, ops);
        EXPECT_EQ(REALVM(1, 1), 35.0);
        EXPECT_TRUE(FILE_SPEC.SAVE_NAME.isBlank());
        EXPECT_EQ(caption(), "Data: Untitled");
    }
}

// Names and character values beyond ASCII hold 12 characters, however many
// bytes they take, through typing, copy and paste, undo and redo, saving and
// reading back; a 13th character is cut with warning 103.
TEST_F(EditorFiles, TwelveCharactersBeyondAsciiGoThroughTypingPasteUndoAndSaving)
{
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const std::string tokyo = "\xe6\x9d\xb1\xe4\xba\xac", ideograph = "\xe6\x9d\xb1";
    struct Case {
        std::string typed, kept;
        bool cut;
    };
    const Case cases[] = {
        {"Zurich", "Zurich", false},
        {"Z\xc3\xbcrich", "Z\xc3\xbcrich", false},
        {times(tokyo, 4), times(tokyo, 4), false},               // 8 characters, 24 bytes
        {times(ideograph, 13), times(ideograph, 12), true},      // 13 cut to 12
        {"\xc3\x98rstedsvej_12", "\xc3\x98rstedsvej_1", true},   // 13 characters in 14 bytes
    };
    const Dataset& d = GLOBAL_VAR.DATA;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        load({"Id", "City"}, "NC", {{"1", "x"}, {"2", "y"}});
        open();
        {
            TestUser user;
            user.always("Warning Message").press("OK");
            click(1, 2);
            type(c.typed);
            keys("Return");
            click(0, 2);
            type(c.typed);
            keys("Return");
            const std::vector<int> warned = c.cut ? std::vector<int>{103, 103} : std::vector<int>();
            EXPECT_EQ(user.numbers("warning"), warned);
        }
        EXPECT_EQ(CHARVM(1, 2).trimmed(), c.kept);
        EXPECT_EQ(d.VAR_NAME[2].trimmed(), c.kept);
        click(1, 2);
        ED_COPY();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.kept + "\n");
        click(2, 2);
        ED_PASTE();
        EXPECT_EQ(CHARVM(2, 2).trimmed(), c.kept);

        ED_UNDO();
        EXPECT_EQ(CHARVM(2, 2).trimmed(), "y");
        ED_UNDO();
        EXPECT_EQ(d.VAR_NAME[2].trimmed(), "City");
        ED_UNDO();
        EXPECT_EQ(CHARVM(1, 2).trimmed(), "x");
        for (int k = 0; k < 3; ++k) ED_REDO();
        EXPECT_EQ(CHARVM(1, 2).trimmed(), c.kept);
        EXPECT_EQ(d.VAR_NAME[2].trimmed(), c.kept);
        EXPECT_EQ(CHARVM(2, 2).trimmed(), c.kept);
        // A column inserted before it moves the name and the values whole, and back.
        click(1, 1);
        ED_INSERTCOL();
        EXPECT_EQ(d.VAR_NAME[3].trimmed(), c.kept);
        EXPECT_EQ(CHARVM(1, 3).trimmed(), c.kept);
        EXPECT_EQ(CHARVM(2, 3).trimmed(), c.kept);
        ED_UNDO();
        EXPECT_EQ(d.N_VARS, 2);
        EXPECT_EQ(d.VAR_NAME[2].trimmed(), c.kept);
        EXPECT_EQ(CHARVM(2, 2).trimmed(), c.kept);

        const std::string path = temp / "cities.csv";
        {
            TestUser user;
            user.always("Message").press("Yes");
            user.expectSaveFile("Save As").returns(path);
            ED_SAVAS();
        }
        EXPECT_EQ(slurp(path), "Id," + c.kept + "\r\n1.0,\"" + c.kept + "\"\r\n2.0,\"" + c.kept + "\"\r\n");
        closeEditor();
        WIPEMEM();
        openThroughRecent(path);
        EXPECT_EQ(d.N_CASES, 2);
        EXPECT_EQ(d.VAR_NAME[2].trimmed(), c.kept);
        EXPECT_EQ(CHARVM(1, 2).trimmed(), c.kept);
        EXPECT_EQ(CHARVM(2, 2).trimmed(), c.kept);
        closeEditor();
        WIPEMEM();
    }
}

// Closing the editor: Yes to saving and a save that fails keeps it open
// with the data.
TEST_F(EditorFiles, ClosingWithASaveThatFailsKeepsTheEditorOpen)
{
    ageSex();
    open();
    EDITOR_VAR.DATA_CHANGED = 1;
    setSaveFault(SaveFault{0, false, false});
    {
        TestUser user;
        // Closing goes through the same steps as a save by hand: the question, the name, then the
        // error. Since the data did not reach the disk, ED_EXIT has to stop there.
        user.expect("Message").press("Yes");
        user.expectSaveFile("Save As").returns(temp / "full.csv");
        user.expect("Torvik Error Message").press("OK");
        ED_EXIT();
        settle();
    }
    EXPECT_EQ(EDITOR_VAR.EDITOR_OPEN, 1);
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 1);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 2);
}

// ------------------------------------------------------------ Decimal Places

struct Shown {
    std::string a, b, d;  // the display texts of case 1 of variables 1, 2, 4
    int decimals[6];      // VAR_DECIMALS of 1, 2, 3 (character), 4, 5 (beyond the data), 1000
};

// Takes a snapshot by value, so it can be compared after later commands. Variable 3 is character,
// so its text is left out and just its decimals are kept. Entries 5 and 1000 show how far beyond
// the data a command reaches.
Shown shownNow()
{
    const Dataset& d = GLOBAL_VAR.DATA;
    auto text = [](int v) {
        Name12 t(GETVIRTUAL(1, v));
        t.leftAdjust();
        return t.trimmed();
    };
    return {text(1), text(2), text(4),
            {d.VAR_DECIMALS[1], d.VAR_DECIMALS[2], d.VAR_DECIMALS[3], d.VAR_DECIMALS[4], d.VAR_DECIMALS[5],
             d.VAR_DECIMALS[1000]}};
}

// The text in when names the step in a failure report. The entry number is the index in decimals
// and not a variable: entry 5 stands for variable 1000.
void expectShown(const Shown& s, const Shown& want, const char* when)
{
    EXPECT_EQ(s.a, want.a) << when;
    EXPECT_EQ(s.b, want.b) << when;
    EXPECT_EQ(s.d, want.d) << when;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.decimals[i], want.decimals[i]) << when << " entry " << i;
}

// One variable, a selection of four (one of them character) and all of
// them, each one operation that Undo takes back whole, for every variable
// it changed, and Redo applies again.
TEST_F(EditorFiles, DecimalPlacesForOneSomeAndAllVariablesAreUndoneAndRedoneWhole)
{
    load({"A", "B", "C", "D"}, "NNCN", {{"2.75", "1", "x", "10.25"}, {"3", "4", "y", "5"}});
    open();
    const Shown start{"2.750", "1.000", "10.250", {3, 3, 3, 3, 3, 3}};
    const Shown one{"2.750", "1.0", "10.250", {3, 1, 3, 3, 3, 3}};
    // For a selection the character variable keeps its 3 although it lies inside the block. With
    // no decimals 2.75 is shown as 3 and 10.25 as 10.
    const Shown some{"3", "1", "10", {0, 0, 3, 0, 3, 3}};
    // Applied to all, the number goes into every entry looked at, the character variable and the
    // unused columns up to 1000 included. Variables made later would thus start with it.
    const Shown all{"2.75", "1.00", "10.25", {2, 2, 2, 2, 2, 2}};
    expectShown(shownNow(), start, "at the start");

    click(1, 2);
    {
        TestUser user;
        user.expect("Decimal Places")
            .check([](LiveWindow& w) {
                const std::vector<std::string> want{"Choose the number of decimal places to display for",
                                                    "all numeric variables in the current selection."};
                EXPECT_EQ(w.texts(), want);
                EXPECT_FALSE(w.isChecked("Apply to all Numeric Variables in the data"));
                EXPECT_TRUE(w.isDefault("OK"));
                EXPECT_EQ(w.buttons(), (std::vector<std::string>{"OK", "Cancel"}));
            })
            .select(1, "1")
            .screenshot(screenshotPath("decimal-places.png"))
            .press("OK");
        DECIMALS();
    }
    expectShown(shownNow(), one, "one variable");
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 0);  // decimals are not saved

    click(1, 1);
    // The selection covers four columns in one row, which is enough: decimals belong to the
    // variable and not to the cell.
    click(1, 4, true);
    {
        TestUser user;
        user.expect("Decimal Places").select(1, "0").press("OK");
        DECIMALS();
    }
    expectShown(shownNow(), some, "the selection");

    {
        TestUser user;
        // The selection of four is still there, and the ticked box takes precedence over it.
        user.expect("Decimal Places").select(1, "2").tick("Apply to all Numeric Variables in the data").press("OK");
        DECIMALS();
    }
    expectShown(shownNow(), all, "all variables");

    // Cancel changes nothing and adds nothing to the journal.
    const int ops = EDITOR_VAR.OP_COUNT;
    {
        TestUser user;
        user.expect("Decimal Places").select(1, "7").press("Cancel");
        DECIMALS();
    }
    EXPECT_EQ(EDITOR_VAR.OP_COUNT, ops);
    expectShown(shownNow(), all, "after Cancel");

    // Each Undo has to restore a separate number for every variable. Going back from the selection
    // gives B its 1 again but A and D their 3, so one common former value would not do.
    ED_UNDO();
    expectShown(shownNow(), some, "undo all");
    ED_UNDO();
    expectShown(shownNow(), one, "undo the selection");
    ED_UNDO();
    expectShown(shownNow(), start, "undo one");
    ED_REDO();
    expectShown(shownNow(), one, "redo one");
    ED_REDO();
    expectShown(shownNow(), some, "redo the selection");
    ED_REDO();
    expectShown(shownNow(), all, "redo all");
}

// ---------------------------------------------------------- Type of Variable

TEST_F(EditorFiles, NumericToCharacterTakesTheSavedTextsAndUndoGivesTheNumbersBack)
{
    load({"Score", "Code"}, "NC", {{"2.5", "12"}, {".", "abc"}, {"42", "1a"}, {"1e-20", ""}});
    open();
    click(1, 1);
    {
        TestUser user;
        user.expect("Type of Variable")
            .check([](LiveWindow& w) {
                ASSERT_FALSE(w.texts().empty());
                EXPECT_EQ(w.texts()[0], "Variable Name:  Score       ");
                EXPECT_TRUE(w.isChecked("Numeric"));
                EXPECT_FALSE(w.isChecked("Character"));
                EXPECT_TRUE(w.isDefault("OK"));
            })
            .choose("Character")
            .screenshot(screenshotPath("type-of-variable.png"))
            .press("OK");
        ED_TYPE();
    }
    const Dataset& d = GLOBAL_VAR.DATA;
    EXPECT_EQ(d.VAR_TYPE[1], 'C');
    EXPECT_EQ(CHARVM(1, 1).trimmed(), "2.5");
    EXPECT_TRUE(CHARVM(2, 1).isBlank());  // the missing value
    EXPECT_EQ(CHARVM(3, 1).trimmed(), "42.0");
    EXPECT_EQ(CHARVM(4, 1).trimmed(), "1.0E-20");
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 1);
    EXPECT_EQ(status(), "      A,1 = 2.5   Type = Character");

    ED_UNDO();
    EXPECT_EQ(d.VAR_TYPE[1], 'N');
    EXPECT_EQ(REALVM(1, 1), 2.5);
    EXPECT_EQ(REALVM(2, 1), MISSING_VALUE);
    EXPECT_EQ(REALVM(3, 1), 42.0);
    EXPECT_EQ(REALVM(4, 1), 1e-20);
    ED_REDO();
    EXPECT_EQ(d.VAR_TYPE[1], 'C');
    EXPECT_EQ(CHARVM(1, 1).trimmed(), "2.5");
}

// Numeric to character and back keeps the value where its saved text fits
// in a character value, and keeps as many digits as fit where it does not.
TEST_F(EditorFiles, ATypeChangeThereAndBackKeepsTheNumber)
{
    struct Case {
        const char* typed;
        const char* asText;
        double back;
    };
    const Case cases[] = {
        {"0.0035", "0.0035", 0.0035},
        {"3.14159", "3.14159", 3.14159},
        {"100", "100.0", 100.0},
        {"1e-20", "1.0E-20", 1e-20},
        {"0.333333333333333", "0.3333333333", 0.3333333333},
        {"1.5e20", "1.5E+20", 1.5e20},
        {"-123456.789012345", "-123456.789", -123456.789},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        TearDown();
        SetUp();
        load({"X"}, "N", {{k.typed}});
        open();
        click(1, 1);
        {
            TestUser user;
            user.expect("Type of Variable").choose("Character").press("OK");
            ED_TYPE();
        }
        EXPECT_EQ(CHARVM(1, 1).trimmed(), k.asText);
        {
            TestUser user;
            user.expect("Type of Variable").choose("Numeric").press("OK");
            user.expect("Message").press("Yes");
            ED_TYPE();
        }
        EXPECT_EQ(REALVM(1, 1), k.back);
    }
}

TEST_F(EditorFiles, CharacterToNumericAsksFirstAndTurnsWhatIsNotANumberMissing)
{
    // Of the four texts in Code only "12" is a number as a whole. "1a" begins like one and must
    // still become missing, as must the blank.
    load({"Score", "Code"}, "NC", {{"2.5", "12"}, {".", "abc"}, {"42", "1a"}, {"1", ""}});
    open();
    click(1, 2);
    const Dataset& d = GLOBAL_VAR.DATA;
    const int ops = EDITOR_VAR.OP_COUNT;
    {
        TestUser user;
        user.expect("Type of Variable").choose("Numeric").press("OK");
        // Declining message 110 leaves the type, the texts and the journal as they were, even
        // though OK was pressed in the dialog before it.
        user.expect("Message").press("No");
        ED_TYPE();
        EXPECT_EQ(user.numbers("message"), std::vector<int>{110});
    }
    EXPECT_EQ(d.VAR_TYPE[2], 'C');
    EXPECT_EQ(CHARVM(2, 2).trimmed(), "abc");
    EXPECT_EQ(EDITOR_VAR.OP_COUNT, ops);

    {
        TestUser user;
        user.expect("Type of Variable").choose("Numeric").press("OK");
        user.expect("Message").press("Yes");
        ED_TYPE();
    }
    EXPECT_EQ(d.VAR_TYPE[2], 'N');
    EXPECT_EQ(REALVM(1, 2), 12.0);
    for (int c = 2; c <= 4; ++c) EXPECT_EQ(REALVM(c, 2), MISSING_VALUE) << c;

    // "abc" and "1a" both became the same missing value, so Undo cannot work them out from the
    // numbers and has to bring back the texts themselves.
    ED_UNDO();
    EXPECT_EQ(d.VAR_TYPE[2], 'C');
    EXPECT_EQ(CHARVM(1, 2).trimmed(), "12");
    EXPECT_EQ(CHARVM(2, 2).trimmed(), "abc");
    EXPECT_EQ(CHARVM(3, 2).trimmed(), "1a");
    EXPECT_TRUE(CHARVM(4, 2).isBlank());
}

// OK with the type unchanged records nothing: Undo takes back the entry
// before it. A column beyond the data becomes character, and a value typed
// there makes a character variable.
TEST_F(EditorFiles, TheSameTypeChangesNothingAndAColumnBeyondTheDataKeepsItsNewType)
{
    load({"Score"}, "N", {{"2.5"}});
    open();
    type("7");
    keys("Return");
    {
        TestUser user;
        user.expect("Type of Variable").press("OK");
        ED_TYPE();
    }
    // Had the unchanged type been recorded as an operation, this Undo would have taken that back
    // and left the 7 in the cell.
    ED_UNDO();
    EXPECT_EQ(REALVM(1, 1), 2.5);  // the entry, not a type change, was taken back

    // Two columns past the only variable. The name shown in the dialog is therefore twelve blanks.
    click(1, 3);
    {
        TestUser user;
        user.expect("Type of Variable")
            .check([](LiveWindow& w) { EXPECT_EQ(w.texts()[0], "Variable Name:  " + std::string(12, ' ')); })
            .choose("Character")
            .press("OK");
        ED_TYPE();
    }
    EXPECT_EQ(GLOBAL_VAR.DATA.VAR_TYPE[3], 'C');
    // Choosing a type does not make a variable. N_VARS goes to 3 when the value is entered, and
    // column 2 is then counted along with it.
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 1);
    type("abc");
    keys("Return");
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 3);
    EXPECT_EQ(CHARVM(1, 3).trimmed(), "abc");
}

// ---------------------------------------------------------------- Print Data

std::string pdfText(const std::string& pdf)
{
    // Needs the pdftotext program. The "-" sends the text to standard output, and -layout keeps
    // the columns side by side. After a failure or 60 seconds the result is empty, so a search in
    // it finds nothing and the test fails.
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput().toStdString();
}

TEST_F(EditorFiles, PrintDataPrintsTheTableAsTheGridShowsItAndACancelPrintsNothing)
{
    load({"Age", "Sex"}, "NC", {{"34", "M"}, {".", "F"}, {"2.5", "M"}});
    open();
    const std::string pdf = temp / "data.pdf";
    {
        TestUser user;
        user.expectPrinter().returns(pdf);
        ED_PRN();
    }
    const std::string text = pdfText(pdf);
    // The numbers are looked for with three decimals, as in the grid, and not in the form "34.0"
    // that the file writer uses.
    for (const char* shown : {"Untitled Data in Current Memory", "Page 1 of 1", "Case", "Age", "Sex", "34.000",
                              "2.500", "M", "F"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    // Makes a picture of the printed page for a person to look at. Its result is not checked, so a
    // missing pdftoppm does not fail the test.
    QProcess::execute("pdftoppm", {"-png", "-r", "100", "-singlefile", QString::fromStdString(pdf),
                                   QString::fromStdString(screenshotPath("printed-data"))});

    // Typed but not entered: not printed, and still in the box afterwards.
    type("99");
    const std::string cancelled = temp / "cancelled.pdf";
    {
        TestUser user;
        user.expectPrinter().cancel();
        ED_PRN();
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(cancelled)));
    EXPECT_EQ(cellEditBox().text(), "99");
    EXPECT_EQ(REALVM(1, 1), 34.0);

    // With a data file: its name, and once the data are altered, "Unsaved".
    FILE_SPEC.DATA_FILE_NAME = temp / "read.csv";
    const std::string named = temp / "named.pdf";
    {
        TestUser user;
        user.expectPrinter().returns(named);
        ED_PRN();
    }
    EXPECT_NE(pdfText(named).find(temp / "read.csv"), std::string::npos);
    // Enters the 99 that has been waiting in the edit box since before the cancelled print. This
    // is what alters the data, so the heading changes from the file's name to "Unsaved".
    keys("Return");
    const std::string changed = temp / "changed.pdf";
    {
        TestUser user;
        user.expectPrinter().returns(changed);
        ED_PRN();
    }
    EXPECT_NE(pdfText(changed).find("Unsaved Data in Current Memory"), std::string::npos);
}

}  // namespace
