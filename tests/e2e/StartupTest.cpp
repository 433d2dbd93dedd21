#include "tests/e2e/VantrelProcess.h"

#include <QDir>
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
