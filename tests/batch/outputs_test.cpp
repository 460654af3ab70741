// Every output of torvik-batch replaces what stands at its path only once it
// is whole: a failure half-way leaves the old file as it was and no stray
// file beside it, a symbolic link stays a link, a device is written through,
// a full standard output is exit 1, and the input file is never an output.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

#include "state/global_state.h"
#include "batch/analyze.h"
#include "batch/convert.h"
#include "batch/inspect.h"
#include "data/file_replace.h"
#include "support/batch_run.h"

namespace {

const QString RATINGS = QStringLiteral(TORVIK_TEST_FILES "/analysis/ratings.txt");
// Starts with RATINGS, so it has to stay below it: objects at namespace scope in one source file
// are initialised in the order of their definitions.
const QStringList ANALYZE{RATINGS, "--gold", "Disease", "--surrogate", "Rating"};

// A file that cannot be opened gives an empty array, the same as an empty file; the comparisons
// below expect non-empty text, so a vanished file fails them too.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed assertion here leaves only this helper; the calling test goes on.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One output of the tool: how to ask for it at `path` (for --out, the folder
// is path's), in process, and how its good content begins.
struct Output {
    // Also decides the path: an entry with "--out" in this text is given statistics.txt by
    // outputIn and is left out of the device test.
    const char* what;
    // Runs inside the test process, because a fault set with setSaveFault would not reach a
    // separate torvik-batch process.
    std::function<int(const QString& path)> run;
    const char* begins;
};

const Output OUTPUTS[] = {
    {"analyze --json", [](const QString& p) { return runAnalyze(ANALYZE + QStringList{"--json", p}); }, "{"},
    {"analyze --print", [](const QString& p) { return runAnalyze(ANALYZE + QStringList{"--print", p}); }, "%PDF"},
    {"analyze --out (statistics.txt)",
     [](const QString& p) { return runAnalyze(ANALYZE + QStringList{"--out", QFileInfo(p).path()}); }, "\r\n"},
    {"inspect --json", [](const QString& p) { return runInspect({RATINGS, "--json", p}); }, "{"},
    {"convert (data file)", [](const QString& p) { return runConvert({RATINGS, p}); }, "Disease,"},
    {"convert (.pdf)", [](const QString& p) { return runConvert({RATINGS, p}); }, "%PDF"},
};

bool isPdf(const Output& o) { return QString(o.what).contains(".pdf"); }

QString outputIn(const QTemporaryDir& dir, const Output& o)
{
    return dir.path() + (QString(o.what).contains("--out") ? "/statistics.txt" : isPdf(o) ? "/output.pdf" : "/output");
}

QStringList filesIn(const QTemporaryDir& dir) { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

// A disk that fills after 10 bytes, and a file the user made read-only
// (which the rename would ignore; every output refuses it as a save does).
TEST(BatchOutputs, AFailedWriteLeavesTheOldFileAndNoStrayFile)
{
    for (const bool readOnly : {false, true}) {
        for (const Output& o : OUTPUTS) {
            SCOPED_TRACE(std::string(o.what) + (readOnly ? ", read-only" : ", full disk"));
            QTemporaryDir dir;
            const QString path = outputIn(dir, o);
            put(path, "the old output\n");
            if (readOnly) {
                ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
            }
            const QStringList before = filesIn(dir);
            if (!readOnly) setSaveFault({10, false, false});
            const int status = o.run(path);
            setSaveFault({});
            EXPECT_EQ(status, 1);
            EXPECT_EQ(contents(path), "the old output\n");
            // --out writes its reports one by one: those before the refused one are new.
            if (!readOnly || !QString(o.what).contains("--out")) {
                EXPECT_EQ(filesIn(dir).size(), before.size()) << filesIn(dir).join(' ').toStdString();
            }
            for (const QString& name : filesIn(dir)) EXPECT_FALSE(name.endsWith(".tmp")) << name.toStdString();
        }
    }
}

// A folder given as an output file is said to be one, not an input/output error.
TEST(BatchOutputs, AFolderAsTheOutputIsSaidToBeOne)
{
    QTemporaryDir dir;
    const QStringList cases[] = {
        QStringList{"analyze"} + ANALYZE + QStringList{"--json", dir.path()},
        {"inspect", RATINGS, "--json", dir.path()},
        {"convert", RATINGS, dir.path()},
    };
    for (const QStringList& c : cases) {
        const BatchOutcome r = runBatch(TORVIK_BATCH, c);
        EXPECT_EQ(r.status, 1) << c.join(' ').toStdString();
        EXPECT_NE(r.err.indexOf("it is a folder, not a file"), -1) << r.err.toStdString();
    }
}

TEST(BatchOutputs, ALinkStaysALinkAndItsFileGetsTheOutput)
{
    for (const Output& o : OUTPUTS) {
        SCOPED_TRACE(o.what);
        QTemporaryDir dir, elsewhere;
        const QString path = outputIn(dir, o), target = elsewhere.path() + "/target";
        put(target, "the old output\n");
        ASSERT_TRUE(QFile::link(target, path));
        EXPECT_EQ(o.run(path), 0);
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        // Read from the target and not through the path: had the link been replaced by a plain
        // file, the path would show good content while the target kept the old.
        EXPECT_TRUE(contents(target).startsWith(o.begins)) << contents(target).left(20).toStdString();
    }
}

TEST(BatchOutputs, ADeviceIsWrittenThroughNotReplaced)
{
    // /dev/full takes nothing: the output fails, and the device is still one.
    for (const Output& o : OUTPUTS) {
        if (QString(o.what).contains("--out")) continue;  // a folder of files, not one path
        SCOPED_TRACE(o.what);
        QTemporaryDir dir;
        const QString link = dir.path() + (isPdf(o) ? "/full.pdf" : "/full");
        ASSERT_TRUE(QFile::link("/dev/full", link));
        EXPECT_EQ(o.run(link), 1);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_FALSE(QFileInfo("/dev/full").isFile());
        const QString null = dir.path() + (isPdf(o) ? "/null.pdf" : "/null");
        ASSERT_TRUE(QFile::link("/dev/null", null));
        EXPECT_EQ(o.run(null), 0);
        EXPECT_EQ(o.run("/dev/null"), 0);
        EXPECT_FALSE(QFileInfo("/dev/null").isFile());
    }
}

TEST(BatchOutputs, AnOutputNamingTheInputIsRefused)
{
    QTemporaryDir dir;
    const QString input = dir.path() + "/ratings.txt";
    // Works on a copy, so that a run that does overwrite its input spoils only this folder and not
    // the shared ratings file.
    ASSERT_TRUE(QFile::copy(RATINGS, input));
    const QByteArray data = contents(input);
    const QStringList analyze{input, "--gold", "Disease", "--surrogate", "Rating"};
    const QStringList cases[] = {
        {"analyze", "--json", input},
        {"analyze", "--print", input},
        {"inspect", input, "--json", input},
    };
    // Copied by value because takeFirst removes the command from the list. The analyze cases then
    // get their input from the analyze list, while the inspect case carries its own.
    for (QStringList c : cases) {
        SCOPED_TRACE(c.join(' ').toStdString());
        const QString command = c.takeFirst();
        const BatchOutcome r = runBatch(TORVIK_BATCH, QStringList{command} + (command == "analyze" ? analyze : QStringList()) + c);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.indexOf("is the input file"), -1) << r.err.toStdString();
        EXPECT_EQ(contents(input), data);
    }
    // The same file through a link, and the report folder that holds it.
    QFile::link(input, dir.path() + "/alias.txt");
    EXPECT_EQ(runBatch(TORVIK_BATCH, QStringList{"analyze"} + analyze + QStringList{"--json", dir.path() + "/alias.txt"}).status, 1);
    QTemporaryDir reports;
    // The input bears the very name that --out writes, so the report folder alone makes it an
    // output.
    ASSERT_TRUE(QFile::copy(RATINGS, reports.path() + "/statistics.txt"));
    const BatchOutcome r = runBatch(TORVIK_BATCH, {"analyze", reports.path() + "/statistics.txt", "--gold", "Disease",
                                                   "--surrogate", "Rating", "--out", reports.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(contents(reports.path() + "/statistics.txt"), data);
    EXPECT_EQ(contents(input), data);
}

// An input that bears the name of a graph of --out, in any form, numbered
// for groups or not, is refused before anything is written, by analyze and
// by compare.
TEST(BatchOutputs, AnInputNamedLikeAGraphOfOutIsRefused)
{
    const struct {
        const char* name;
        const char* format;
    } cases[] = {{"ROC.png", "png"}, {"ROC.svg", "svg"}, {"CIplot.pdf", "pdf"}, {"ROC(2).png", "png"},
                 {"CIplot(1).svg", "svg"}, {"ROC.bmp", "bmp"}};
    for (const auto& c : cases)
        for (const char* command : {"analyze", "compare"}) {
            SCOPED_TRACE(std::string(command) + " " + c.name);
            QTemporaryDir dir;
            const QString input = dir.path() + "/" + c.name;
            ASSERT_TRUE(QFile::copy(RATINGS, input));
            const QByteArray data = contents(input);
            QStringList arguments{command, input, "--gold", "Disease", "--surrogate", "Rating"};
            if (QString(command) == "compare") arguments << "--surrogate" << "Disease2";
            arguments << "--out" << dir.path() << "--graph-format" << c.format;
            const BatchOutcome r = runBatch(TORVIK_BATCH, arguments);
            EXPECT_EQ(r.status, 1) << r.err.toStdString();
            EXPECT_NE(r.err.indexOf("is the input file"), -1) << r.err.toStdString();
            EXPECT_EQ(contents(input), data);
            EXPECT_EQ(filesIn(dir), QStringList{c.name});
        }
}

// Runs writing --out into one folder at once take turns: afterwards every
// report there is of one run (each run's surrogate has its own name).
TEST(BatchOutputs, RunsIntoOneOutFolderAtOnceLeaveOneRunsFiles)
{
    QTemporaryDir dir;
    const QByteArray data = contents(RATINGS);
    const int runs = 8;
    for (int i = 1; i <= runs; ++i) {
        QByteArray renamed = data;
        renamed.replace("Rating", "Score" + QByteArray::number(i));
        put(dir.path() + "/in" + QString::number(i) + ".txt", renamed);
    }
    const char* reports[] = {"frequencies.txt", "probabilities.txt", "statistics.txt", "thresholds.txt"};
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = 1; i <= runs; ++i) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove("QT_QPA_PLATFORM");
            p->setProcessEnvironment(env);
            p->start(TORVIK_BATCH, {"analyze", dir.path() + "/in" + QString::number(i) + ".txt", "--gold", "Disease",
                                    "--surrogate", "Score" + QString::number(i), "--out", dir.path() + "/out"});
            running.push_back(std::move(p));
        }
        for (auto& p : running) {
            ASSERT_TRUE(p->waitForFinished(60000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        }
        QString which;
        for (const char* name : reports) {
            const QByteArray text = contents(dir.path() + "/out/" + name);
            const qsizetype at = text.indexOf("Score");
            ASSERT_NE(at, -1) << name;
            const QString run = QString::fromLatin1(text.mid(at, 6));
            if (which.isEmpty()) which = run;
            EXPECT_EQ(run, which) << name << " in round " << round;
        }
    }
}

TEST(BatchOutputs, AFullStandardOutputIsExitOneWithAMessage)
{
    const QStringList cases[] = {
        QStringList{"analyze"} + ANALYZE + QStringList{"--json", "-"},
        {"inspect", RATINGS, "--values"},
        {"inspect", RATINGS},
    };
    for (const QStringList& c : cases) {
        SCOPED_TRACE(c.join(' ').toStdString());
        // Started by hand rather than with runBatch, because standard output has to go to
        // /dev/full, where writes fail for lack of space.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.setStandardOutputFile("/dev/full");
        p.start(TORVIK_BATCH, c);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_NE(p.readAllStandardError().indexOf("cannot write the JSON to standard output"), -1);
    }
}

TEST(BatchHelp, HelpPrintsTheUsageAndExitsWithZero)
{
    const QStringList cases[] = {{"--help"}, {"-h"}, {"analyze", "--help"}, {"inspect", "--help"}, {"convert", "-h"}};
    for (const QStringList& c : cases) {
        const BatchOutcome r = runBatch(TORVIK_BATCH, c);
        EXPECT_EQ(r.status, 0) << c.join(' ').toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith("usage: torvik-batch COMMAND")) << c.join(' ').toStdString();
    }
    EXPECT_EQ(runBatch(TORVIK_BATCH, {"--frobnicate"}).status, 2);
}

}  // namespace
