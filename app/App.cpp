/*
 * Keeps one process-wide application object and the command line in file-scope state, and runs the
 * process in one of two modes chosen by whether any argument was given. SetCommandLine must record
 * the program path before the object is built, because the constructor derives the application
 * name from it; SetInstance then registers the object that Instance, Find and IsGuiMode read. Run
 * calls Init, then either RunCommandLine, with every exception turned into ecFailed and a line on
 * stderr, or the window run wrapped in the error-log appender and the task-error log. Exceptions
 * that escape the event loop come back through HandleUnhandled to the singleton's HandleException.
 */
#include "app/App.h"

#include "app/AppEnvironment.h"
#include "app/DebugHelper.h"
#include "app/ErrorReport.h"
#include "app/StandardError.h"
#include "app/WindowLayer.h"
#include "platform/Exception.h"

#include <QFileInfo>

int MaxProgressStep = 0;

namespace {

// Freed only by FreeInstance; the destructor clears it only when it points at the object being
// destroyed, so deleting any other TApp leaves the registered one in place.
TApp* singleton = nullptr;
QString programPath;
QStringList arguments;

// The program file's name without its first ".exe" (case-sensitive).
QString appNameOf(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    // Matches anywhere in the name: "Tool.exe" gives "Tool", and "my.exe.bak" gives "my.bak".
    const qsizetype exe = name.indexOf(QLatin1String(".exe"));
    if (exe >= 0)
        name.remove(exe, 4);
    return name;
}

} // namespace

TApp::TApp() : AppName_(appNameOf(programPath))
{
    // Errors raised through the context come back here, so they are shown only during a window run
    // (see ShowErrorReport).
    Context_.ReportError = [this](const QString& Headline) { ShowErrorReport(Headline); };
}

TApp::~TApp()
{
    if (singleton == this)
        singleton = nullptr;
}

TApp* TApp::Instance()
{
    if (!singleton)
        throw Exception(QStringLiteral("TApp not create."));
    return singleton;
}

TApp* TApp::Find()
{
    return singleton;
}

bool TApp::IsGuiMode()
{
    return singleton && singleton->GuiMode;
}

void TApp::SetCommandLine(const QString& ProgramPath, const QStringList& Arguments)
{
    programPath = ProgramPath;
    arguments = Arguments;
}

const QStringList& TApp::Arguments()
{
    return arguments;
}

void TApp::SetInstance(TApp* App)
{
    singleton = App;
}

void TApp::FreeInstance()
{
    delete singleton;
    singleton = nullptr;
}

bool TApp::IsWindowRun()
{
    // Any argument at all, even one empty string, selects the command-line run.
    return arguments.isEmpty();
}

bool TApp::IsCommandLine() const
{
    return !IsWindowRun();
}

int TApp::Run()
{
    TLog::GetGlobalLogger()->Debug(QStringLiteral("Start ") + AppName_);
    Init();
    // GuiMode and the interactive context stay false here, so error reports are not shown and
    // failures reach only the debug log and stderr.
    if (IsCommandLine()) {
        try {
            return RunCommandLine();
        } catch (const std::exception& e) {
            const QString message = exceptionMessage(e);
            TLog::GetGlobalLogger()->Debug(message);
            WriteToStandardError(message);
        } catch (...) {
            const QString message = QStringLiteral("Unknown exception in the command-line run.");
            TLog::GetGlobalLogger()->Debug(message);
            WriteToStandardError(message);
        }
        return ecFailed;
    }
    // Set before logging starts and the windows open, so reports raised while the main window runs
    // are shown.
    GuiMode = true;
    Context_.Interactive = true;
    StartLogging();
    RunGui();
    StopLogging();
    return ecSuccess;
}

QString TApp::GetAppInfo() const
{
    return GetPlatformName();
}

void TApp::StartLogging()
{
    // From here on every error-level line of the global logger is also appended to exception.log;
    // the appender is owned here, and StopLogging removes it from the logger before freeing it.
    ErrorLogAppender = std::make_unique<TFileLogAppender>(GetErrorLogPath());
    ErrorLogAppender->SetLevelError();
    TLog::GetGlobalLogger()->AddAppender(ErrorLogAppender.get());
    TExceptionStat::Start();
}

void TApp::StopLogging()
{
    if (ErrorLogAppender) {
        TLog::GetGlobalLogger()->RemoveAppender(ErrorLogAppender.get());
        ErrorLogAppender.reset();
    }
    TExceptionStat::Stop();
}

void TApp::RunGui()
{
    if (TWindowLayer* layer = windowLayer())
        layer->RunMainWindow(*this);
}

void TApp::HandleException(QObject*, const std::exception& E)
{
    // SilentAbort ends an action without a log line or a report.
    if (dynamic_cast<const SilentAbort*>(&E))
        return;
    const QString message = exceptionMessage(E);
    // If writing the error log throws, that failure goes to stderr and the original message is
    // still reported.
    try {
        TLog::GetGlobalLogger()->Error(message);
    } catch (const std::exception& logFailure) {
        // exception.log could not be written; the report still shows the original error.
        WriteToStandardError(exceptionMessage(logFailure));
    }
    ShowErrorReport(message);
    // The report already covered this error, so the task-error log is emptied to keep a later
    // ReportIfAny from reporting it again.
    TExceptionStat::Clear();
}

void TApp::ShowErrorReport(const QString& Message)
{
    if (GuiMode)
        ShowExceptionReport(Message);
}

void TApp::HandleUnhandled(QObject* Sender, const std::exception& E)
{
    // When the handler itself throws, its message and then the original one both go to stderr; a
    // non-standard exception from the handler is dropped, and only the original is written.
    if (singleton) {
        try {
            singleton->HandleException(Sender, E);
            return;
        } catch (const std::exception& inner) {
            WriteToStandardError(exceptionMessage(inner));
        } catch (...) {
        }
    }
    WriteToStandardError(exceptionMessage(E));
}

TDataApp* TDataApp::Instance()
{
    // A registered plain TApp casts to null, so that case raises the same way as having no object.
    auto* app = dynamic_cast<TDataApp*>(singleton);
    if (!app)
        throw Exception(QStringLiteral("TDataApp not create."));
    return app;
}

void TDataApp::Init()
{
    TApp::Init();
    MaxProgressStep = 1000;
}
