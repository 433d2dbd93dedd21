#include "app/AppEnvironment.h"
#include "app/AppSettings.h"
#include "app/DebugHelper.h"
#include "app/GuiApplication.h"
#include "app/Log.h"
#include "app/Prompts.h"
#include "db/DBUtils.h"
#include "platform/Exception.h"
#include "platform/dac/oci/OciLibrary.h"
#include "product/Vantrel.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>

namespace {

void reportStartupFailure(const QString& message, bool commandLine)
{
    TLog::GetGlobalLogger()->Debug(message);
    if (commandLine)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    else
        prompts().error(message);
}

} // namespace

int main(int argc, char** argv)
{
    // The run mode follows the arguments as given, before Qt takes out its own options.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool commandLine = !arguments.isEmpty();
    TApp::SetCommandLine(QString::fromLocal8Bit(argv[0]), arguments);

    // A command-line run never opens a window, so it needs no display.
    std::unique_ptr<QCoreApplication> qtApp;
    if (commandLine)
        qtApp = std::make_unique<QCoreApplication>(argc, argv);
    else
        qtApp = std::make_unique<TGuiApplication>(argc, argv);
    UnattendedPrompts unattended;
    if (commandLine)
        setPrompts(&unattended);

    // Module initialisation, in this order.
    TLog::Initialize();
    TDebugHelper::Start();
    int exitCode = ecFailed;
    try {
        if (!EnsureAppDataDir())
            throw FileError(QStringLiteral("Cannot create the folder \"%1\"").arg(GetAppDataDir()));
        TDBImportSettings::Load();
        TSkelmarSettings::Load();
        // Where the Oracle client library is, when the user names it (read at the first logon).
        dac::oci::setClientLibrarySetting(ReadAppSetting(QStringLiteral("OracleClientLibrary")));
        exitCode = TVantrel::Instance()->Run();
    } catch (const SilentAbort&) {
        exitCode = ecFailed;
    } catch (const std::exception& e) {
        reportStartupFailure(exceptionMessage(e), commandLine);
        exitCode = ecFailed;
    }

    // Module finalisation, in reverse order.
    TDebugHelper::Stop();
    TLog::Finalize();
    setPrompts(nullptr);
    return exitCode;
}
