#pragma once
// Runs torvik-batch as a person runs it, for the tests of its commands: the
// exit status and what it printed.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <unistd.h>

struct BatchOutcome {
    int status = -1;  // -1: it did not end normally within a minute
    QByteArray out, err;
};

// `program`: the tool's path; `folder`: its working folder (empty: this one).
inline BatchOutcome runBatch(const QString& program, const QStringList& arguments, const QString& folder = {})
{
    QProcess p;
    // The tool chooses its screen itself: no platform from the test's environment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    p.setProcessEnvironment(env);
    if (!folder.isEmpty()) p.setWorkingDirectory(folder);
    p.start(program, arguments);
    BatchOutcome r;
    if (!p.waitForFinished(60000)) return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A data file in `folder` that its owner may not read; empty where the
// refusal cannot be made (root reads a file whatever its permissions say).
inline QString unreadableFile(const QString& folder)
{
    if (::geteuid() == 0) return {};
    const QString path = folder + "/unreadable.csv";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("a,b\n1,2\n") < 0) return {};
    f.close();
    return f.setPermissions(QFileDevice::WriteOwner) ? path : QString();
}
