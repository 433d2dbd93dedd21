#include "app/AppEnvironment.h"
#include "app/AppSettings.h"
#include "app/DebugHelper.h"
#include "app/Log.h"
#include "app/Prompts.h"
#include "app/StandardError.h"
#include "db/DBUtils.h"
#include "platform/Exception.h"
#include "platform/dac/Configuration.h"
#include "product/Vantrel.h"
#include "product/WindowsModule.h"

#include <QCoreApplication>

namespace {

void reportStartupFailure(const QString& message)
{
    TLog::GetGlobalLogger()->Debug(message);
    if (TApp::IsWindowRun())
        prompts().error(message);
    else
        WriteToStandardError(message);
}

// Module initialisation, the application object's run, and module finalisation.
int runApplication()
{
    TLog::Initialize();
    TDebugHelper::Start();
    int exitCode = ecFailed;
    try {
        if (!EnsureAppDataDir())
            throw FileError(QStringLiteral("Cannot create the folder \"%1\"").arg(GetAppDataDir()));
        TDBImportSettings::Load();
        TSkelmarSettings::Load();
        // Where the Oracle client library is, when the user names it (read at the first logon).
        dac::configure({ReadAppSetting(QStringLiteral("OracleClientLibrary"))});
        exitCode = TVantrel::Instance()->Run();
    } catch (const SilentAbort&) {
        exitCode = ecFailed;
    } catch (const std::exception& e) {
        reportStartupFailure(exceptionMessage(e));
        exitCode = ecFailed;
    }
    TDebugHelper::Stop();
    TLog::Finalize();
    return exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    // The run mode follows the arguments as given, before Qt takes out its own options.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    TApp::SetCommandLine(QString::fromLocal8Bit(argv[0]), arguments);

    if (TApp::IsWindowRun())
        return RunWindowsModule(argc, argv, runApplication);

    // A command-line run never opens a window, so it needs no display.
    QCoreApplication application(argc, argv);
    UnattendedPrompts unattended;
    setPrompts(&unattended);
    const int exitCode = runApplication();
    setPrompts(nullptr);
    return exitCode;
}
