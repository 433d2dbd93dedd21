/*
 * Makes the product's services through virtual factory methods, holds them in Owned members and
 * frees them in a set order. Construct registers the singleton, then turns a failure into a
 * report, a freed instance and SilentAbort. Run frees the singleton after the inherited run.
 */
#include "app/Skelmar.h"

#include "app/ErrorReport.h"
#include "app/StandardError.h"
#include "platform/Exception.h"

TSkelmar::TSkelmar() = default;

TSkelmar::~TSkelmar()
{
    // Explicit resets free the services in this order, not the reverse declaration order that
    // would free the session manager first.
    DBObjectFactory_.reset();
    LobObjectFactory_.reset();
    BatchFileCreator_.reset();
    SessionManager_.reset();
}

TSkelmar* TSkelmar::Instance()
{
    auto* app = dynamic_cast<TSkelmar*>(TApp::Find());
    if (!app)
        throw Exception(QStringLiteral("TSkelmar not create."));
    return app;
}

void TSkelmar::Construct(TSkelmar* App)
{
    SetInstance(App);
    try {
        App->CreateServices();
    } catch (const std::exception& e) {
        const QString message = exceptionMessage(e);
        TLog::GetGlobalLogger()->Debug(message);
        if (App->IsCommandLine()) {
            WriteToStandardError(message);
        } else {
            ShowExceptionReport(message);
        }
        FreeInstance();
        throw SilentAbort();
    }
}

void TSkelmar::CreateServices()
{
    DBObjectFactory_ = CreateDBObjectFactory();
    LobObjectFactory_ = CreateLobObjectFactory();
    BatchFileCreator_ = CreateBatchFileCreator();
    SessionManager_ = CreateSessionManager();
}

int TSkelmar::Run()
{
    const int exitCode = TDataApp::Run();
    FreeInstance();
    return exitCode;
}
