/*
 * Builds the services of the application object: one database object factory published as both the
 * source and the target factory in the global store, a session manager whose saved tasks become
 * the recent tasks of the context, and a LOB object factory over the database factory. The
 * command-line run wires a processor to these factories, and the destructor clears the global
 * pointers before the inherited destructor frees the factory.
 */
#include "product/Vantrel.h"

#include "db/DBGlobalStore.h"
#include "db/DBLogon.h"
#include "db/DBObjectFactory.h"
#include "db/LogonOption.h"
#include "platform/Exception.h"
#include "platform/dac/Connection.h"
#include "transfer/CmdLineProcessor.h"
#include "transfer/LobObjectFactory.h"
#include "transfer/SessionExecutors.h"
#include "transfer/SessionManager.h"

TVantrel::~TVantrel()
{
    // The factory goes with the inherited destructor; nothing may reach it afterwards.
    TDBGlobalStore::SourceDBFactory = nullptr;
    TDBGlobalStore::TargetDBFactory = nullptr;
}

TSkelmar* TVantrel::Instance()
{
    // An existing application object of this kind is returned as is; otherwise a new one is
    // constructed and the base accessor reads it back.
    if (auto* app = dynamic_cast<TSkelmar*>(TApp::Find()))
        return app;
    Construct(new TVantrel());
    return TSkelmar::Instance();
}

Owned<TSessionManager> TVantrel::CreateSessionManager()
{
    auto manager = std::make_unique<TSessionManager>();
    // The context keeps a raw pointer into the manager's saved tasks, which is valid only while
    // the manager lives.
    MutableContext().RecentTasks = manager->SavedTasks.get();
    return Owned<TSessionManager>::adopt(std::move(manager));
}

Owned<TDBObjectFactory> TVantrel::CreateDBObjectFactory()
{
    auto factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Oracle"), Context());
    TDBGlobalStore::SourceDBFactory = factory.get();
    TDBGlobalStore::TargetDBFactory = factory.get();
    return Owned<TDBObjectFactory>::adopt(std::move(factory));
}

QString TVantrel::GetAppInfo() const
{
    QString info = TSkelmar::GetAppInfo();
    const dac::Connection* connection = DBObjectFactory() ? DBObjectFactory()->GetConnection() : nullptr;
    if (connection && connection->isConnected())
        info += QStringLiteral("\r\nDB Version: ") + connection->serverVersion();
    return info;
}

bool TVantrel::Logon()
{
    // The current connection is closed first, so the logon dialog starts from a disconnected
    // state.
    DBObjectFactory()->GetConnection()->close();
    return DBObjectFactory()->GetDBLogon()->LogonWithDialog();
}

TDBLogonOption* TVantrel::GetSourceLogonOption() const
{
    return DBObjectFactory()->GetDBLogon()->GetLogonOption();
}

TDBLogonOption* TVantrel::GetTargetLogonOption() const
{
    return DBObjectFactory()->GetDBLogon()->GetLogonOption();
}

Owned<TLobObjectFactory> TVantrel::CreateLobObjectFactory()
{
    return Owned<TLobObjectFactory>::adopt(std::make_unique<TLobObjectFactory>(*DBObjectFactory(), Context()));
}

std::unique_ptr<TCmdLineProcessor> TVantrel::CreateCmdLineProcessor()
{
    return std::make_unique<TLobCmdLineProcessor>();
}

TExitCode TVantrel::RunCommandLine()
{
    std::unique_ptr<TCmdLineProcessor> processor = CreateCmdLineProcessor();
    // Only a LOB processor is given the database factory; a subclass returning another processor
    // skips this step.
    if (auto* lob = dynamic_cast<TLobCmdLineProcessor*>(processor.get()))
        lob->SetDBFactory(DBObjectFactory());
    // The session object factory is a local and is valid only for the duration of Execute.
    TSkelmarSessionObjectFactory sessions(*LobObjectFactory());
    processor->SetSessionFactory(&sessions);
    return processor->Execute(Arguments());
}
