/*
 * Tests the life cycle of the application object through a TestApp whose service creation and
 * command-line run are replaced by static hooks, and a ScriptedWindowLayer that is the registered
 * window layer for its lifetime. The fixture starts the debug log and sets a command line with one
 * argument, which selects the command-line run; tests wanting a window run reset it to no
 * arguments. The cases cover the accessors without an object, the name taken from the program
 * path, exit codes, where failures are reported in each mode, and exception handling. TearDown
 * clears the hooks and the command line so no test leaks them.
 */
#include "app/AppEnvironment.h"
#include "app/DebugHelper.h"
#include "app/Skelmar.h"
#include "app/Version.h"
#include "app/WindowLayer.h"
#include "platform/Exception.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/UserFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <functional>

namespace {

// An application object whose services, command-line run and main window a test chooses.
class TestApp : public TSkelmar {
public:
    // Construction runs the service creation, so a throwing hook makes this call throw (see the
    // failure tests below).
    static TSkelmar* Make() { Construct(new TestApp()); return TSkelmar::Instance(); }

    // Static, because the object is made inside Construct and not by the test; an empty hook means
    // the base behaviour.
    static std::function<void()> onCreateServices;
    static std::function<TExitCode()> onRunCommandLine;

    TExitCode RunCommandLine() override { return onRunCommandLine ? onRunCommandLine() : TSkelmar::RunCommandLine(); }

protected:
    // Replaces the service creation entirely; without a hook no services are made.
    void CreateServices() override
    {
        if (onCreateServices)
            onCreateServices();
    }
};

std::function<void()> TestApp::onCreateServices;
std::function<TExitCode()> TestApp::onRunCommandLine;

// A windows layer whose main window is a function of the test.
class ScriptedWindowLayer : public TWindowLayer {
public:
    // Registers on construction and unregisters on destruction, so the layer exists exactly for
    // its scope.
    ScriptedWindowLayer() { setWindowLayer(this); }
    ~ScriptedWindowLayer() override { setWindowLayer(nullptr); }
    void RunMainWindow(TApp& App) override
    {
        ++runs;
        if (onRun)
            onRun(App);
    }
    void ShowExceptionReport(const QString& Message) override { reports << Message; }

    std::function<void(TApp&)> onRun;
    int runs = 0;
    QStringList reports;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDebugHelper::Start();
        TDebugHelper::Clear();
        // One argument selects the command-line run by default.
        TApp::SetCommandLine(QStringLiteral("/opt/vantrel/vantrel"), {QStringLiteral("task=x.elt")});
    }
    void TearDown() override
    {
        TestApp::onCreateServices = nullptr;
        TestApp::onRunCommandLine = nullptr;
        TApp::SetCommandLine(QString(), {});
        TDebugHelper::Stop();
    }
    TemporaryUserFolder user;
    FakePrompts fake;
};

} // namespace

TEST_F(AppTest, AccessorsRaiseWhenThereIsNoObject)
{
    // Without an object each accessor raises its own message, while Find returns null.
    EXPECT_EQ(messageOf([] { TApp::Instance(); }), QStringLiteral("TApp not create."));
    EXPECT_EQ(messageOf([] { TDataApp::Instance(); }), QStringLiteral("TDataApp not create."));
    EXPECT_EQ(messageOf([] { TSkelmar::Instance(); }), QStringLiteral("TSkelmar not create."));
    EXPECT_FALSE(TApp::IsGuiMode());
    EXPECT_EQ(TApp::Find(), nullptr) << "the look-up that does not raise";
}

TEST(AppVersion, IsTheBuildsVersionNumber)
{
    EXPECT_EQ(TAppVersion::Full(), QStringLiteral("5.2.2.220411"));
    EXPECT_EQ(TAppVersion::Short(), QStringLiteral("5.2"));
    EXPECT_EQ(QStringLiteral("%1.%2.%3.%4").arg(TAppVersion::Major).arg(TAppVersion::Minor).arg(TAppVersion::Release).arg(TAppVersion::Build),
              TAppVersion::Full());
}

TEST_F(AppTest, TheNameIsTheProgramFileWithoutItsFirstExe)
{
    // Only a trailing lower-case ".exe" is removed, and once: "a.exe.exe" keeps one, and
    // "VANTREL.EXE" keeps its upper-case suffix.
    const struct { const char* path; const char* name; } cases[] = {
        {"/opt/vantrel/vantrel", "vantrel"}, {"C:/Tools/Vantrel.exe", "Vantrel"},
        {"a.exe.exe", "a.exe"}, {"VANTREL.EXE", "VANTREL.EXE"},
    };
    for (const auto& c : cases) {
        TApp::SetCommandLine(QString::fromLatin1(c.path), {QStringLiteral("x")});
        TSkelmar* app = TestApp::Make();
        EXPECT_EQ(app->AppName(), QString::fromLatin1(c.name)) << c.path;
        // No command-line hook is set here, so the base run fails; the run also frees the object,
        // so the next case can make a new one.
        EXPECT_EQ(app->Run(), ecFailed);
        EXPECT_TRUE(TDebugHelper::GetLog().contains(QStringLiteral("[debug]\tStart ") + QString::fromLatin1(c.name) + QStringLiteral("\r\n")));
    }
}

TEST_F(AppTest, AnyArgumentChoosesTheCommandLineRunAndItsResultIsTheExitCode)
{
    // Any argument, even one that is not a name=value pair, makes it a command-line run.
    TApp::SetCommandLine(QStringLiteral("vantrel"), {QStringLiteral("not-a-pair")});
    bool ran = false;
    TestApp::onRunCommandLine = [&] {
        ran = true;
        EXPECT_FALSE(TApp::IsGuiMode());
        EXPECT_EQ(MaxProgressStep, 1000);
        return ecRecordErrors;
    };
    TSkelmar* app = TestApp::Make();
    EXPECT_TRUE(app->IsCommandLine());
    EXPECT_EQ(app->Run(), ecRecordErrors);
    EXPECT_TRUE(ran);
    // After Run the object is gone, so the accessor raises again.
    EXPECT_EQ(messageOf([] { TSkelmar::Instance(); }), QStringLiteral("TSkelmar not create.")) << "freed after the run";
}

TEST_F(AppTest, AnExceptionEscapingTheCommandLineRunFailsItAndReachesTheDebugLogAndStandardError)
{
    TestApp::onRunCommandLine = []() -> TExitCode { throw Exception(QStringLiteral("task file broken")); };
    TSkelmar* app = TestApp::Make();
    testing::internal::CaptureStderr();
    const int code = app->Run();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, ecFailed);
    EXPECT_NE(err.find("task file broken"), std::string::npos);
    EXPECT_TRUE(TDebugHelper::GetLog().contains(QStringLiteral("[debug]\ttask file broken")));
    // FakePrompts counts dialogs; zero shows that no prompt was used in the unattended run.
    EXPECT_EQ(fake.errors.size() + fake.execCount, 0) << "no dialog in a command-line run";
}

TEST_F(AppTest, AFailureCreatingTheServicesInACommandLineRunGoesToStandardErrorOnly)
{
    TestApp::onCreateServices = [] { throw Exception(QStringLiteral("no factory")); };
    testing::internal::CaptureStderr();
    // The failure surfaces as SilentAbort after its message has been written, and no object is
    // left installed.
    EXPECT_THROW(TestApp::Make(), SilentAbort);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no factory"), std::string::npos);
    EXPECT_EQ(fake.errors.size() + fake.execCount, 0);
    EXPECT_EQ(messageOf([] { TApp::Instance(); }), QStringLiteral("TApp not create."));
}

TEST_F(AppTest, AFailureCreatingTheServicesInAWindowRunIsReported)
{
    // No arguments: a window run, where the same failure is shown as exactly one prompt.
    TApp::SetCommandLine(QStringLiteral("vantrel"), {});
    TestApp::onCreateServices = [] { throw Exception(QStringLiteral("no factory")); };
    EXPECT_THROW(TestApp::Make(), SilentAbort);
    EXPECT_EQ(fake.errors.size() + fake.execCount, 1);
}

TEST_F(AppTest, TheWindowRunLogsErrorsToExceptionLogAndExitsWithZero)
{
    TApp::SetCommandLine(QStringLiteral("vantrel"), {});
    EnsureAppDataDir();
    ScriptedWindowLayer windows;
    windows.onRun = [](TApp& App) {
        EXPECT_TRUE(TApp::IsGuiMode());
        // The context is interactive because this is a window run.
        EXPECT_TRUE(App.Context().Interactive) << "what the services were made with follows the run";
        TLog::GetGlobalLogger()->Error(QStringLiteral("during the run"));
        EXPECT_TRUE(TExceptionStat::HasErrors());
    };
    TSkelmar* app = TestApp::Make();
    EXPECT_FALSE(app->IsCommandLine());
    EXPECT_EQ(app->Run(), ecSuccess);
    EXPECT_EQ(windows.runs, 1);

    // Logged after the run has ended, this error must not reach exception.log, and by then the
    // error statistics are cleared.
    TLog::GetGlobalLogger()->Error(QStringLiteral("after the run"));
    QFile log(GetErrorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("[error]\tduring the run\r\n"));
    EXPECT_FALSE(text.contains("after the run"));
    EXPECT_FALSE(TExceptionStat::HasErrors());
}

TEST_F(AppTest, TheErrorReportGoesToTheWindowsLayerWhenThereIsOne)
{
    TSkelmar* app = TestApp::Make();
    // GuiMode is set by hand to test the routing of reports without running any windows.
    app->GuiMode = true;
    {
        ScriptedWindowLayer windows;
        app->ShowErrorReport(QStringLiteral("Disk full"));
        EXPECT_EQ(windows.reports, QStringList{"Disk full"});
        EXPECT_EQ(fake.errors.size(), 0);
    }
    // The layer has unregistered at the end of its scope, so the report falls back to a prompt.
    app->ShowErrorReport(QStringLiteral("Disk full"));
    EXPECT_EQ(fake.errors, QStringList{"Disk full"}) << "without windows the report is a plain message";
    // Reset so that Run takes the command-line path and frees the object for the next test.
    app->GuiMode = false;
    app->Run(); // a command-line run that frees the object
}

TEST_F(AppTest, HandleExceptionLogsReportsOnceAndClearsTheTaskErrorLog)
{
    TSkelmar* app = TestApp::Make();
    app->GuiMode = true;
    TExceptionStat::Start();
    // In a window-mode object one exception is logged as an error, reported once, and clears the
    // task error statistics.
    app->HandleException(nullptr, Exception(QStringLiteral("Access violation at 0")));
    EXPECT_TRUE(TDebugHelper::GetLog().contains(QStringLiteral("[error]\tAccess violation at 0")));
    EXPECT_EQ(fake.errors.size() + fake.execCount, 1);
    EXPECT_FALSE(TExceptionStat::HasErrors());

    // A silent abort adds no prompt.
    app->HandleException(nullptr, SilentAbort());
    EXPECT_EQ(fake.errors.size() + fake.execCount, 1) << "a silent abort is not reported";
    TExceptionStat::Stop();
    app->GuiMode = false;
    // With GuiMode off no prompt is shown.
    app->HandleException(nullptr, Exception(QStringLiteral("outside a window run")));
    EXPECT_EQ(fake.errors.size() + fake.execCount, 1);
    app->Run(); // a command-line run that frees the object
}
