#pragma once

#include "app/RunContext.h"

#include <QString>
#include <functional>
#include <memory>

class TDBDictionary;
class TDBHelper;
class TDBLogon;
class TDBLogonDialog;
class TDBLogonOption;
class TSqlExecutor;

namespace dac {
class Connection;
}

// The one object through which the program reaches the database. Made for one database type
// name ("Oracle"), it owns the logon controller (and with it the one connection), the
// dictionary and the script runner, all bound to that connection; it never opens or closes
// the connection itself. Its class-level makers build the type-specific objects; names are
// compared exactly and case-sensitively, and a maker with nothing for a name returns none.
class TDBObjectFactory {
public:
    // Makes, in this order, the logon controller, the dictionary and the script runner.
    // The context goes to the logon controller (and its SSH tunnel).
    explicit TDBObjectFactory(const QString& DBType, const TRunContext& Context = TRunContext::Unattended());
    // Frees the script runner, the dictionary, then the logon controller (the connection last).
    virtual ~TDBObjectFactory();
    TDBObjectFactory(const TDBObjectFactory&) = delete;
    TDBObjectFactory& operator=(const TDBObjectFactory&) = delete;

    virtual QString GetDBType() const;
    // None for a type without a dictionary.
    virtual TDBDictionary* GetDictionary() const;
    virtual TDBLogon* GetDBLogon() const;
    virtual TSqlExecutor* GetSqlExecutor() const;
    // The one connection of the process, held by the logon controller.
    dac::Connection* GetConnection() const;

    static std::unique_ptr<TDBLogon> CreateDBLogon(const QString& DBType,
                                                   const TRunContext& Context = TRunContext::Unattended());
    // A closed connection whose provider name is the type name ("Azure SQL" becomes
    // "SQL Server").
    static std::unique_ptr<dac::Connection> CreateConnection(const QString& DBType);
    // A TOracleDBDictionary bound to the connection when its provider is "Oracle"; else none.
    static std::unique_ptr<TDBDictionary> CreateDictionary(dac::Connection* Connection);
    // A TUniSqlExecutor bound to the connection.
    static std::unique_ptr<TSqlExecutor> CreateSqlExecutor(dac::Connection* Connection);
    // The dialect helper of a provider name (see CreateDBHelper.h).
    static std::unique_ptr<TDBHelper> CreateDBHelper(const QString& ProviderName);
    // The logon dialog of the type, made by the installed maker; none without one (a
    // command-line run installs none).
    static std::unique_ptr<TDBLogonDialog> CreateLogonForm(const QString& DBType);
    // A TOracleDBLogonOption for "Oracle"; else none.
    static std::unique_ptr<TDBLogonOption> CreateLogonOption(const QString& DBType);

    // The logon dialog comes from the window code, which installs its maker at start-up
    // (nullptr removes it). The maker returns none for a type it has no dialog for.
    using LogonFormMaker = std::function<std::unique_ptr<TDBLogonDialog>(const QString& DBType)>;
    static void SetLogonFormMaker(LogonFormMaker Maker);

private:
    QString DBType;
    std::unique_ptr<TDBDictionary> Dictionary;
    std::unique_ptr<TDBLogon> DBLogon;
    std::unique_ptr<TSqlExecutor> SqlExecutor;
};

// The main window's view of the logon state.
class TDBFacade {
public:
    void SetFactory(TDBObjectFactory* Factory) { this->Factory = Factory; }
    // Logs off (connection and SSH tunnel); true when no connection is open afterwards.
    bool Logoff();
    bool IsConnected() const;

private:
    TDBObjectFactory* Factory = nullptr; // not owned
};
