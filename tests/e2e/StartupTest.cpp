// Tests of how the built program starts in each run mode.
#include "tests/e2e/VantrelProcess.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Startup, OneArgumentRunsWithoutADisplayAndCreatesThePerUserFolder)
{
    QTemporaryDir home;
    const VantrelRun run = runVantrel({QStringLiteral("hello")}, userEnvironment(home.path()));

    // Without a display, creating any window would abort the process.
    EXPECT_FALSE(run.crashed) << run.standardError.toStdString();
    EXPECT_FALSE(run.standardError.contains("qt.qpa")) << run.standardError.toStdString();
    EXPECT_EQ(run.exitCode, 1) << "nothing to run is a failed command-line run";
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("/data/Vantrel")).exists());
}

#if defined(Q_OS_LINUX)
// The dynamic loader names every library it loads when LD_DEBUG=libs.
TEST(Startup, TheCommandLineRunLoadsNoWindowOrSshLibrary)
{
    QTemporaryDir home;
    QProcessEnvironment environment = userEnvironment(home.path());
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    const VantrelRun run = runVantrel({QStringLiteral("hello")}, environment);

    EXPECT_EQ(run.exitCode, 1);
    ASSERT_TRUE(run.standardError.contains("libQt6Core")) << "the loader's trace is there";
    for (const char* library : {"libQt6Widgets", "libQt6Gui", "libQt6Network", "libX11", "libvantrel-windows", "libssh", "libvantrel-ssh"})
        EXPECT_FALSE(run.standardError.contains(library)) << library;
}
#endif

TEST(Startup, TheWindowRunLoadsTheWindowsModuleWithEverySymbolResolved)
{
    QTemporaryDir home;
    QProcessEnvironment environment = userEnvironment(home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_BIND_NOW"), QStringLiteral("1")); // a missing symbol fails the load
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(buildDir() + QStringLiteral("/vantrel"), QStringList());
    ASSERT_TRUE(process.waitForStarted(30000));

    // The per-user folder is made once the module runs the application; a module that cannot
    // be loaded ends the process before.
    const QString userFolder = home.path() + QStringLiteral("/data/Vantrel");
    int waits = 0;
    while (!QDir(userFolder).exists() && process.state() != QProcess::NotRunning && waits++ < 600)
        process.waitForFinished(100);
    const bool running = process.state() != QProcess::NotRunning;
    process.kill();
    process.waitForFinished();
    EXPECT_TRUE(running) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QDir(userFolder).exists());
}
