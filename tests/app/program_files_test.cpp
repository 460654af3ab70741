// Where the program finds its own files: a run folder (the current folder
// holds Torvik.hst) or an installed program (PREFIX/bin beside
// PREFIX/share/torvik), with the history file of each user under their
// configuration folder, written from the defaults at the first start.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/history_file.h"
#include "app/program_files.h"
#include "messages/help_contents.h"
#include "support/scripted_user.h"
#include "platform/window.h"
#include "state/global_state.h"

namespace {

std::string str(const QString& s) { return s.toStdString(); }

// A prefix laid out as `cmake --install` lays it out, a user's home with its
// XDG folders, and a folder to start the program from.
class ProgramFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobalState();
        previous = QDir::currentPath();
        ASSERT_TRUE(root.isValid());
        const QDir r(root.path());
        for (const char* sub : {"prefix/bin", "prefix/share/torvik/Torvik_Data", "home", "started-in"})
            ASSERT_TRUE(r.mkpath(QString::fromLatin1(sub)));
        ASSERT_TRUE(QFile::copy(TORVIK_HELP_CHM, path("prefix/share/torvik/Torvik.chm")));
        for (const char* sample : {"troponin_example.csv", "rating_example.txt"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TORVIK_SAMPLE_DATA "/") + QString::fromLatin1(sample),
                                    path("prefix/share/torvik/Torvik_Data/") + QString::fromLatin1(sample)));
        saveEnvironment({"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"});
        setenv("HOME", str(path("home")).c_str(), 1);
        setenv("XDG_CONFIG_HOME", str(path("config")).c_str(), 1);
        setenv("XDG_CACHE_HOME", str(path("cache")).c_str(), 1);
        ASSERT_TRUE(QDir::setCurrent(path("started-in")));
    }
    void TearDown() override
    {
        QDir::setCurrent(previous);
        for (const auto& [name, value] : saved) {
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    void saveEnvironment(const std::vector<std::string>& names)
    {
        for (const std::string& n : names) {
            const char* v = std::getenv(n.c_str());
            saved.push_back({n, {v != nullptr, v ? v : ""}});
        }
    }
    QString path(const QString& relative) const { return root.path() + QLatin1Char('/') + relative; }
    QString path(const char* relative) const { return path(QString::fromLatin1(relative)); }
    std::string bin() const { return str(path("prefix/bin")); }
    std::string share() const { return str(path("prefix/share/torvik")); }
    std::string history() const { return str(path("config/torvik/Torvik.hst")); }

    QTemporaryDir root;
    QString previous;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved;
};

TEST_F(ProgramFiles, AnInstalledProgramReadsFromItsPrefixAndKeepsTheHistoryInTheUsersConfiguration)
{
    ASSERT_EQ(FINDPROGRAMFILES(bin()), 0);
    EXPECT_EQ(FILE_SPEC.HELP_PATH, share() + "/Torvik.chm");
    EXPECT_EQ(FILE_SPEC.HISTORY_PATH, history());
    // The temporary graph bitmaps go to a folder of the session's own in the
    // user's cache, not where the program was started.
    EXPECT_EQ(QFileInfo(QDir::currentPath()).path(), path("cache/torvik"));
    EXPECT_EQ(QDir::currentPath().toStdString(), FILE_SPEC.SESSION_FOLDER);
    EXPECT_EQ(QFileInfo(QString::fromStdString(history())).size(), static_cast<qint64>(HISTORY_RECORD_BYTES));
    {
        // Help shows the installed file, with none in the current folder.
        ScriptedUser user;
        EXPECT_EQ(showHelpContents(), 2);
        ASSERT_EQ(user.shown().size(), 1u);
        EXPECT_EQ(user.shown()[0].kind, "help");
        EXPECT_EQ(user.shown()[0].text, share() + "/Torvik.chm");
        EXPECT_NE(helpWindow(), 0);
        closeWindow(helpWindow());
    }

    // The record of the defaults: the samples, output in the home folder
    // (there is no documents folder), the editor's geometry zero.
    resetGlobalState();
    ASSERT_EQ(READHISTORY(history()), 0);
    EXPECT_EQ(FILE_SPEC.DATA_FOLDER.trimmed(), share() + "/Torvik_Data");
    EXPECT_EQ(FILE_SPEC.OUTPUT_FOLDER.trimmed(), str(path("home")));
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[1].trimmed(), share() + "/Torvik_Data/rating_example.txt");
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[2].trimmed(), share() + "/Torvik_Data/troponin_example.csv");
    EXPECT_TRUE(FILE_SPEC.RECENT_FILES[3].isBlank());
    EXPECT_EQ(EDITOR_VAR.EDITOR_X, 0);
    EXPECT_EQ(EDITOR_VAR.EDITOR_WIDTH, 0);
    EXPECT_TRUE(QDir(path("started-in")).isEmpty());
}

// Two programs at once do not share their temporary bitmaps; the folder of
// each goes at the end of its session, once the bitmaps are deleted.
TEST_F(ProgramFiles, EachSessionHasAFolderOfItsOwnRemovedAtItsEnd)
{
    ASSERT_EQ(FINDPROGRAMFILES(bin()), 0);
    const std::string first = FILE_SPEC.SESSION_FOLDER;
    ASSERT_EQ(FINDPROGRAMFILES(bin()), 0);
    const std::string second = FILE_SPEC.SESSION_FOLDER;
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(first)).isDir());

    REMOVESESSIONFOLDER();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(second)));
    EXPECT_TRUE(FILE_SPEC.SESSION_FOLDER.empty());
    // One that still holds something (a bitmap that could not be deleted) stays.
    FILE_SPEC.SESSION_FOLDER = first;
    std::ofstream(first + "/kept.txt") << "x";
    REMOVESESSIONFOLDER();
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(first + "/kept.txt")));
}

TEST_F(ProgramFiles, OutputGoesToTheUsersDocumentsWhereTheyHaveThem)
{
    ASSERT_TRUE(QDir().mkpath(path("home/Documents")));
    ASSERT_EQ(FINDPROGRAMFILES(bin()), 0);
    resetGlobalState();
    ASSERT_EQ(READHISTORY(history()), 0);
    EXPECT_EQ(FILE_SPEC.OUTPUT_FOLDER.trimmed(), str(path("home/Documents")));
}

TEST_F(ProgramFiles, ALaterStartKeepsWhatTheUserChanged)
{
    ASSERT_EQ(FINDPROGRAMFILES(bin()), 0);
    FILE_SPEC.OUTPUT_FOLDER = "/chosen/by/the/user";
    ASSERT_EQ(WRITEHISTORY(history()), 0);
    resetGlobalState();
    ASSERT_EQ(FINDPROGRAMFILES(bin()), 0);
    ASSERT_EQ(READHISTORY(history()), 0);
    EXPECT_EQ(FILE_SPEC.OUTPUT_FOLDER.trimmed(), "/chosen/by/the/user");
}

// A run folder keeps everything in the current folder by the bare names,
// installed or not; so does a program that is not installed, whose missing
// files start-up then reports.
TEST_F(ProgramFiles, ARunFolderOrAProgramOutsideAPrefixKeepsTheCurrentFolder)
{
    struct Case {
        const char* what;
        bool runFolder;
        std::string programFolder;
    };
    const Case cases[] = {
        {"a run folder, the program installed", true, bin()},
        {"a run folder, the program not installed", true, str(path("started-in"))},
        {"no run folder, the program not installed", false, str(path("home"))},
        {"no run folder, no program folder", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(QStringLiteral("Torvik.hst"));
        if (c.runFolder) std::ofstream("Torvik.hst", std::ios::binary) << std::string(HISTORY_RECORD_BYTES, '\0');
        FILE_SPEC.HELP_PATH = FILE_SPEC.HISTORY_PATH = "changed";
        ASSERT_EQ(FINDPROGRAMFILES(c.programFolder), 0);
        EXPECT_EQ(FILE_SPEC.HELP_PATH, "Torvik.chm");
        EXPECT_EQ(FILE_SPEC.HISTORY_PATH, "Torvik.hst");
        EXPECT_TRUE(FILE_SPEC.SESSION_FOLDER.empty());
        EXPECT_EQ(QDir::currentPath(), path("started-in"));
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(history())));
    }
}

// A configuration folder that cannot be made (a file stands in its place)
// is a failure, which start-up reports as error 1.
TEST_F(ProgramFiles, AConfigurationFolderThatCannotBeMadeIsAFailure)
{
    std::ofstream(str(path("config"))) << "not a folder";
    EXPECT_EQ(FINDPROGRAMFILES(bin()), 1);
}

}  // namespace
