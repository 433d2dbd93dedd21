// Runs the built program as a user without a display would.
#include "tests/e2e/VantrelProcess.h"

#include "tests/support/TestPaths.h"

#include <QProcess>
#include <gtest/gtest.h>

QProcessEnvironment userEnvironment(const QString& home)
{
    // Built from an empty environment, so only the three variables below reach the child; PATH is
    // copied from the test process.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    return env;
}

VantrelRun runVantrel(const QStringList& arguments, const QProcessEnvironment& environment, const QString& workingFolder)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(buildDir() + QStringLiteral("/vantrel"), arguments);
    VantrelRun run;
    // If the program does not start, the failure is recorded and the returned run keeps exitCode
    // -1.
    if (!process.waitForStarted(30000)) {
        ADD_FAILURE() << "vantrel did not start: " << process.errorString().toStdString();
        return run;
    }
    // Closing standard input means a child that reads from it gets end of input instead of
    // waiting.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        // A run that hangs is killed, and its status and output are still collected below.
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "vantrel did not finish within two minutes";
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    run.standardOutput = process.readAllStandardOutput();
    run.standardError = process.readAllStandardError();
    return run;
}
