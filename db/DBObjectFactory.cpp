/*
 * Builds and owns, per database type, the logon controller together with a dictionary and a script
 * runner that both share its connection. It also holds the static makers for the type-specific
 * pieces and the process-wide logon-dialog maker. TDBFacade answers logon questions for the main
 * window through a factory it does not own.
 */
#include "db/DBObjectFactory.h"

#include "db/DBDictionary.h"
#include "db/DBLogon.h"
#include "db/DBLogonDialog.h"
#include "db/LogonOption.h"
#include "db/SqlExecutor.h"
#include "db/dialects/CreateDBHelper.h"
#include "platform/dac/Connection.h"

namespace {

TDBObjectFactory::LogonFormMaker& logonFormMaker()
{
    // A function-local static exists at the first call, whatever order other static objects are
    // initialised in.
    static TDBObjectFactory::LogonFormMaker maker;
    return maker;
}

} // namespace

TDBObjectFactory::TDBObjectFactory(const QString& DBType, const TRunContext& Context) : DBType(DBType)
{
    DBLogon = CreateDBLogon(DBType, Context);
    // The logon comes first because GetConnection reads it; made later, the dictionary and runner
    // would be bound to no connection.
    Dictionary = CreateDictionary(GetConnection());
    SqlExecutor = CreateSqlExecutor(GetConnection());
}

TDBObjectFactory::~TDBObjectFactory()
{
    // The runner and dictionary hold the raw connection pointer, so they go before the logon
    // controller that owns it.
    SqlExecutor.reset();
    Dictionary.reset();
    DBLogon.reset();
}

QString TDBObjectFactory::GetDBType() const
{
    return DBType;
}

TDBDictionary* TDBObjectFactory::GetDictionary() const
{
    return Dictionary.get();
}

TDBLogon* TDBObjectFactory::GetDBLogon() const
{
    return DBLogon.get();
}

TSqlExecutor* TDBObjectFactory::GetSqlExecutor() const
{
    return SqlExecutor.get();
}

dac::Connection* TDBObjectFactory::GetConnection() const
{
    return DBLogon ? DBLogon->GetConnection() : nullptr;
}

std::unique_ptr<TDBLogon> TDBObjectFactory::CreateDBLogon(const QString& DBType, const TRunContext& Context)
{
    return std::make_unique<TDBLogon>(DBType, Context);
}

std::unique_ptr<dac::Connection> TDBObjectFactory::CreateConnection(const QString& DBType)
{
    auto connection = std::make_unique<dac::Connection>();
    // "Azure SQL" gets provider "SQL Server"; any other name is kept, e.g. "Oracle".
    connection->setProviderName(DBType == QLatin1String("Azure SQL") ? QStringLiteral("SQL Server") : DBType);
    return connection;
}

std::unique_ptr<TDBDictionary> TDBObjectFactory::CreateDictionary(dac::Connection* Connection)
{
    // Also none when Connection is null.
    if (!Connection || Connection->providerName() != QLatin1String("Oracle"))
        return nullptr;
    auto dictionary = std::make_unique<TOracleDBDictionary>();
    dictionary->SetConnection(Connection);
    return dictionary;
}

std::unique_ptr<TSqlExecutor> TDBObjectFactory::CreateSqlExecutor(dac::Connection* Connection)
{
    auto executor = std::make_unique<TUniSqlExecutor>();
    executor->SetConnection(Connection);
    return executor;
}

std::unique_ptr<TDBHelper> TDBObjectFactory::CreateDBHelper(const QString& ProviderName)
{
    return ::CreateDBHelper(ProviderName);
}

std::unique_ptr<TDBLogonDialog> TDBObjectFactory::CreateLogonForm(const QString& DBType)
{
    // Only a window run installs a maker.
    if (!logonFormMaker())
        return nullptr;
    return logonFormMaker()(DBType);
}

std::unique_ptr<TDBLogonOption> TDBObjectFactory::CreateLogonOption(const QString& DBType)
{
    if (DBType == QLatin1String("Oracle"))
        return std::make_unique<TOracleDBLogonOption>();
    return nullptr;
}

void TDBObjectFactory::SetLogonFormMaker(LogonFormMaker Maker)
{
    // An empty function here makes CreateLogonForm return none again.
    logonFormMaker() = std::move(Maker);
}

bool TDBFacade::Logoff()
{
    // Needs SetFactory first; Factory is used without a check.
    TDBLogon* logon = Factory->GetDBLogon();
    logon->Logoff();
    return !logon->IsConnected();
}

bool TDBFacade::IsConnected() const
{
    const dac::Connection* connection = Factory->GetConnection();
    // False when there is no connection at all.
    return connection && connection->isConnected();
}
