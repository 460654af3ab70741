// Start-up and exit: the required files and their fatal errors, the history
// file read at start-up and written at exit, and the temporary bitmaps.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "state/global_state.h"
#include "app/history_file.h"
#include "app/main_window.h"
#include "app/program_exit.h"
#include "app/startup.h"
#include "data/dataset_store.h"
#include "data/file_replace.h"
#include "support/gui_support.h"

namespace {

std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A current folder laid out as the program's run folder, file by file.
class StartUp : public ::testing::Test {
protected:
    // A death test runs its statement in a new process that runs the test
    // again from the start; it inherits the folder through the environment,
    // so that what it leaves behind is there for the parent to check.
    void SetUp() override
    {
        resetGlobalState();
        previous = QDir::currentPath();
        if (const char* inherited = std::getenv(kFolderVariable)) {
            ASSERT_TRUE(QDir::setCurrent(inherited));
            return;
        }
        dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir->isValid());
        ASSERT_TRUE(QDir::setCurrent(dir->path()));
        setenv(kFolderVariable, dir->path().toUtf8().constData(), 1);
    }
    void TearDown() override
    {
        QDir::setCurrent(previous);
        if (dir) unsetenv(kFolderVariable);
    }

    static void installHelp() { ASSERT_TRUE(QFile::copy(TORVIK_HELP_CHM, HELP_FILE)); }
    // A history record with recognisable values.
    static std::vector<unsigned char> installHistory()
    {
        resetGlobalState();
        EDITOR_VAR.EDITOR_X = 40;
        EDITOR_VAR.EDITOR_WIDTH = 700;
        FILE_SPEC.DATA_FOLDER = "/data/in";
        FILE_SPEC.OUTPUT_FOLDER = "/data/out";
        FILE_SPEC.RECENT_FILES[1] = "/data/in/b.csv";
        FILE_SPEC.RECENT_FILES[2] = "/data/in/a.csv";
        std::vector<unsigned char> record = historyRecord();
        resetGlobalState();
        writeBytes(HISTORY_FILE, record);
        return record;
    }

    static constexpr const char* kFolderVariable = "TORVIK_STARTUP_TEST_FOLDER";
    QString previous;
    std::unique_ptr<QTemporaryDir> dir;
};

// The error a fatal start-up shows, written where the death test reads it.
void reportErrors(ScriptedUser& user)
{
    user.always("Torvik Error Message").check([](LiveWindow& w) {
        for (const std::string& t : w.texts()) std::fprintf(stderr, "shown: %s\n", t.c_str());
    }).press("OK");
}

// Starts the program; only a fatal error can end this in a death test.
void startAndReport()
{
    ScriptedUser user;
    reportErrors(user);
    TORVIK();
    std::exit(0);
}

using StartUpDeathTest = StartUp;

TEST_F(StartUpDeathTest, AMissingHelpFileIsError215)
{
    installHistory();
    EXPECT_EXIT(
        startAndReport(),
        ::testing::ExitedWithCode(1), "shown: A required file, Torvik.chm, could not be found");
}

TEST_F(StartUpDeathTest, TheHelpFileIsCheckedBeforeTheHistoryFile)
{
    EXPECT_EQ(CHECKFILES(), 215);
    EXPECT_EXIT(
        startAndReport(),
        ::testing::ExitedWithCode(1), "shown: A required file, Torvik.chm, could not be found");
}

TEST_F(StartUpDeathTest, AMissingHistoryFileIsError209)
{
    installHelp();
    EXPECT_EQ(CHECKFILES(), 209);
    QDir().mkdir(HISTORY_FILE);  // a folder of that name is no history file either
    EXPECT_EQ(CHECKFILES(), 209);
    EXPECT_EXIT(
        startAndReport(),
        ::testing::ExitedWithCode(1), "shown: A required file, Torvik.hst, could not be found");
}

TEST_F(StartUpDeathTest, AnUnreadableHistoryFileIsError1)
{
    installHelp();
    std::vector<unsigned char> record = installHistory();
    record.resize(record.size() - 10);  // cut short
    writeBytes(HISTORY_FILE, record);
    EXPECT_EQ(CHECKFILES(), 0);
    EXPECT_EXIT(
        startAndReport(),
        ::testing::ExitedWithCode(1), "shown: A system error occurred while accessing a file");
}

TEST_F(StartUpDeathTest, NoCellBlockIsError11)
{
    installHelp();
    installHistory();
    EXPECT_EXIT(
        {
            setCellAllocator([](std::size_t) -> void* { return nullptr; });
            startAndReport();
        },
        ::testing::ExitedWithCode(1), "shown: There is not enough available memory to run the program");
}

TEST_F(StartUp, StartUpReadsTheHistoryAndExitWritesItBack)
{
    installHelp();
    const std::vector<unsigned char> record = installHistory();
    for (const char* name : {"tmpROCgrp1.bmp", "tmpROCgrp2.bmp", "tmpROCall.bmp"}) std::ofstream(name) << "BM";

    struct Seen {
        std::vector<std::string> recent;
        bool started = false;
        unsigned char unset[CELL_BYTES] = {1};
    } seen;
    // Once the program runs: look at it, change what the exit writes, and leave by File > Exit Torvik.
    QTimer::singleShot(0, [&seen] {
        seen.started = GLOBAL_VAR.MAIN_OPEN < 0 && GLOBAL_VAR.DATA.CELL_STORE != nullptr &&
                       EDITOR_VAR.JOURNAL_FILE != nullptr && EDITOR_VAR.CLIPBOARD_FILE != nullptr &&
                       GLOBAL_CON.COLUMN_LETTERS[27].trimmed() == "     AA";
        std::memcpy(seen.unset, GLOBAL_VAR.DATA.UNSET_CELL, CELL_BYTES);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowTitle() != "Torvik Main Window" || !w->isVisible()) continue;
            for (QAction* m : w->findChild<QMenuBar*>()->actions()) {
                if (m->text() != "&File") continue;
                for (QAction* a : m->menu()->actions()) {
                    if (a->text() == "&Recent Data...")
                        for (QAction* r : a->menu()->actions()) seen.recent.push_back(r->text().toStdString());
                }
                // The editor is open: its window's place and size go into the record.
                moveWindow(EDITOR_VAR.EDITOR_HANDLE, 40, 77);
                resizeWindow(EDITOR_VAR.EDITOR_HANDLE, 700, 500);
                FILE_SPEC.OUTPUT_FOLDER = "/elsewhere";
                m->menu()->actions().last()->trigger();  // E&xit Torvik
            }
        }
    });
    ScriptedUser user;
    EXPECT_EQ(TORVIK(), 0);

    EXPECT_TRUE(seen.started);
    EXPECT_EQ(seen.recent, (std::vector<std::string>{"/data/in/b.csv", "/data/in/a.csv"}));
    const unsigned char zeros[CELL_BYTES] = {};
    EXPECT_EQ(std::memcmp(seen.unset, zeros, CELL_BYTES), 0);  // the fresh block's first cell
    EXPECT_EQ(GLOBAL_VAR.DATA.CELL_STORE, nullptr);            // released at exit
    EXPECT_EQ(GLOBAL_VAR.MAIN_OPEN, 0);
    for (const char* name : {"tmpROCgrp1.bmp", "tmpROCgrp2.bmp", "tmpROCall.bmp"})
        EXPECT_FALSE(QFile::exists(name)) << name;

    // The record written back is the one read, with the two changes.
    resetGlobalState();
    takeHistoryRecord(record.data(), record.size());
    EDITOR_VAR.EDITOR_Y = 77;
    EDITOR_VAR.EDITOR_HEIGHT = 500;
    FILE_SPEC.OUTPUT_FOLDER = "/elsewhere";
    EXPECT_EQ(fileBytes(HISTORY_FILE), historyRecord());
    EXPECT_TRUE(user.unexpected().empty());
}

TEST_F(StartUpDeathTest, ABitmapThatCannotBeDeletedStopsTheExitBeforeTheHistoryIsWritten)
{
    const std::vector<unsigned char> record = installHistory();
    std::ofstream("tmpROCgrp1.bmp") << "BM";
    QDir().mkpath("tmpROCgrp2.bmp/inside");
    EXPECT_EXIT(
        {
            ScriptedUser user;
            reportErrors(user);
            FILE_SPEC.DATA_FOLDER = "/changed";
            MA_EXIT();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "shown: A system error occurred while accessing a file");
    EXPECT_EQ(fileBytes(HISTORY_FILE), record);
    EXPECT_FALSE(QFile::exists("tmpROCgrp1.bmp"));
}

TEST_F(StartUp, ExitWithNothingAnalysedWritesOnlyTheHistory)
{
    installHistory();
    FILE_SPEC.RECENT_FILES[1] = "/new/first.csv";
    EXPECT_EQ(MA_EXIT(), 0);
    resetGlobalState();
    ASSERT_EQ(READHISTORY(), 0);
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[1].trimmed(), "/new/first.csv");
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{HISTORY_FILE});
}

TEST_F(StartUp, ScreenAndWorkAreaAreMeasured)
{
    MEASURESCREEN();
    EXPECT_EQ(GLOBAL_VAR.SCREEN_WIDTH, 1280);
    EXPECT_EQ(GLOBAL_VAR.SCREEN_HEIGHT, 1024);
    EXPECT_EQ(GLOBAL_VAR.WORK_WIDTH, GLOBAL_VAR.WORK_RIGHT - GLOBAL_VAR.WORK_LEFT);
    EXPECT_EQ(GLOBAL_VAR.WORK_HEIGHT, GLOBAL_VAR.WORK_BOTTOM - GLOBAL_VAR.WORK_TOP);
    EXPECT_GT(GLOBAL_VAR.WORK_WIDTH, 0);
}

// Settings that cannot be kept are said, and the program still ends as it
// should: a full disk at exit is error 148, not a fatal error.
TEST_F(StartUp, AHistoryFileThatCannotBeWrittenAtExitIsReportedAndTheProgramEndsNormally)
{
    const std::vector<unsigned char> record = installHistory();
    FILE_SPEC.DATA_FOLDER = "/changed";
    ScriptedUser user;
    user.expect("Torvik Error Message").press("OK");
    SaveFault full;
    full.writeFailsAfter = 0;
    setSaveFault(full);
    const int status = MA_EXIT();
    setSaveFault(SaveFault{});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(user.numbers("error"), std::vector<int>{148});
    EXPECT_EQ(fileBytes(HISTORY_FILE), record);
    EXPECT_TRUE(user.unexpected().empty());
}

// `torvik FILE`: once the windows are up, the file is opened as File > Open
// Data opens it, through the File Structure question, and the editor shows it.
TEST_F(StartUp, AFileGivenToTheProgramIsOpenedInTheEditor)
{
    installHelp();
    installHistory();
    const std::string data = QDir::current().absoluteFilePath(QStringLiteral("given.csv")).toStdString();
    std::ofstream(data, std::ios::binary) << "Gold,Score\r\n1,0.5\r\n0,0.25\r\n1,0.75\r\n";

    struct Seen {
        std::string caption;
        int vars = 0, cases = 0;
        double score3 = 0;
    } seen;
    ScriptedUser user;
    user.expect("File Structure").press("OK");
    // Leaves once the file is in, or after ten seconds when it never comes.
    QTimer poll;
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (GLOBAL_VAR.DATA.N_VARS == 0 && ++ticks < 200) return;
        poll.stop();
        seen.caption = windowCaption(EDITOR_VAR.EDITOR_HANDLE);
        seen.vars = GLOBAL_VAR.DATA.N_VARS;
        seen.cases = GLOBAL_VAR.DATA.N_CASES;
        seen.score3 = GLOBAL_VAR.DATA.N_CASES >= 3 ? REALVM(3, 2) : 0;
        GLOBAL_VAR.MAIN_OPEN = 0;
        refresh(GLOBAL_VAR.MAIN_OPEN);
    });
    poll.start(50);
    EXPECT_EQ(TORVIK(data), 0);

    EXPECT_EQ(seen.caption, "Data: " + data);
    EXPECT_EQ(seen.vars, 2);
    EXPECT_EQ(seen.cases, 3);
    EXPECT_DOUBLE_EQ(seen.score3, 0.75);
    EXPECT_EQ(user.numbers("error"), std::vector<int>{});
    EXPECT_TRUE(user.unexpected().empty());
    EXPECT_TRUE(user.allStepsTaken());
}

}  // namespace
