// The batch tool's scratch folder: one per run under TMPDIR, the temporary
// folder of everything the run makes, gone at a fatal error, whose message
// is said on standard error before the process ends.

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

#include "batch/scratch_folder.h"
#include "messages/messages.h"
#include "batch/batch_session.h"

namespace {

// The scratch folders in `folder` (the test and Qt keep files of their own there).
QStringList scratchFolders(const QString& folder)
{
    return QDir(folder).entryList({"torvik-batch.*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(ScratchFolderDeathTest, AFatalErrorSaysItsMessageAndLeavesNoScratchFolder)
{
    QTemporaryDir tmp;
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    for (int number : {1, 11, 23}) {
        EXPECT_EXIT(
            {
                if (!openScratchFolder()) std::exit(3);
                // Something of the run's own inside it, as the working folder is.
                QDir(QDir::tempPath()).mkpath("torvik-batch-work/inner");
                // The batch tool's messages go to its session, as no one sees a dialog.
                BatchSession session("test");
                SHOERR(number, 0, 0);
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), "torvik-batch: error " + std::to_string(number) + ": ")
            << number;
        EXPECT_EQ(scratchFolders(tmp.path()), QStringList()) << number;
    }
    qputenv("TMPDIR", before);
}

TEST(ScratchFolder, IsTheTemporaryFolderOfTheRunAndGoesWithEverythingInIt)
{
    QTemporaryDir tmp;
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    ASSERT_TRUE(openScratchFolder());
    const QStringList made = scratchFolders(tmp.path());
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made[0].startsWith("torvik-batch.")) << made[0].toStdString();
    EXPECT_EQ(QDir::tempPath(), tmp.path() + "/" + made[0]);
    QTemporaryDir work;  // as a run's working folder is made
    ASSERT_TRUE(work.isValid());
    QDir(work.path()).mkpath("a/b");
    work.setAutoRemove(false);
    closeScratchFolder();
    EXPECT_EQ(scratchFolders(tmp.path()), QStringList());
    qputenv("TMPDIR", before);
}

}  // namespace
