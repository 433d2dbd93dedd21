#pragma once

#include "app/Log.h"
#include "app/RunContext.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>

class QObject;
class TDBLogonOption;

// Exit codes of the process. The window run always ends with ecSuccess.
enum TExitCode : int {
    ecSuccess = 0,
    ecFailed = 1,       // the command-line run could not run or failed
    ecRecordErrors = 2, // the command-line run finished, but records failed
};

// The application object: one per process, the root of the process-wide services.
// TApp chooses the run mode, runs the windows with error logging around them, and handles
// exceptions that escape the event loop.
class TApp {
public:
    virtual ~TApp();

    // The singleton; raises "TApp not create." when there is none.
    static TApp* Instance();
    // The singleton, or none; for the few places that may run without one.
    static TApp* Find();
    // True while a singleton exists whose window run has started.
    static bool IsGuiMode();
    // The program's arguments as given, before the window library removes its own options.
    // main() records them before anything else.
    static void SetCommandLine(const QString& ProgramPath, const QStringList& Arguments);
    static const QStringList& Arguments();
    // The run mode the arguments choose: a window run without any argument, otherwise the
    // command-line run. The one test of the mode, before and during the run.
    static bool IsWindowRun();

    // The whole run; the result is the process exit code.
    virtual int Run();
    virtual bool IsCommandLine() const;
    virtual void Init() {}
    virtual TExitCode RunCommandLine() { return ecFailed; }
    // System information for the error report.
    virtual QString GetAppInfo() const;

    // Logs an exception that escaped an event handler, reports it and clears the task-error log.
    void HandleException(QObject* Sender, const std::exception& E);
    // The error report, only while the window run is on.
    void ShowErrorReport(const QString& Message);
    // Where the event loop sends what escapes a handler; stderr when no application object exists.
    static void HandleUnhandled(QObject* Sender, const std::exception& E);

    const QString& AppName() const { return AppName_; }
    // The context the services are made with; interactive once the window run starts.
    const TRunContext& Context() const { return Context_; }
    bool GuiMode = false;

protected:
    TApp();
    // Registers / forgets the object as the singleton.
    static void SetInstance(TApp* App);
    // Frees the singleton (the object that calls it must not touch itself afterwards).
    static void FreeInstance();

    // The main window of the window run, made by the installed windows layer; nothing
    // without one.
    virtual void RunGui();
    void StartLogging();
    void StopLogging();
    TRunContext& MutableContext() { return Context_; }

private:
    TRunContext Context_;
    QString AppName_;
    std::unique_ptr<TFileLogAppender> ErrorLogAppender;
};

// The process-wide ceiling of the progress update step; 1000 once TDataApp::Init has run.
extern int MaxProgressStep;

// A data program: the progress-step ceiling and the logon options of its source and target
// databases.
class TDataApp : public TApp {
public:
    // Raises "TDataApp not create." when there is none.
    static TDataApp* Instance();
    void Init() override;

    // The logon options (not owned by the caller); none in a program without a database.
    virtual TDBLogonOption* GetSourceLogonOption() const { return nullptr; }
    virtual TDBLogonOption* GetTargetLogonOption() const { return nullptr; }
};
