#pragma once
// Runs torvik-batch as a person runs it, for the tests of its commands: the
// exit status and what it printed.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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
