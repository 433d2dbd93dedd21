#pragma once

#include "app/RunContext.h"

#include <QString>
#include <QStringList>
#include <memory>

class TDBLogonDialog;
class TDBLogonOption;
class TSSHConnection;

namespace dac {
class Connection;
}

// Owns the one data-access connection of the process with everything needed to open it: the
// SSH tunnel, the logon dialog (when there is one) and the logon option. Logs on from an INI
// section, from command-line parameters, or with the dialog; logs off.
//
// Built for "Oracle" only (the only type with a logon option); another type raises.
class TDBLogon {
public:
    // The context goes to the SSH tunnel.
    explicit TDBLogon(const QString& DBType, const TRunContext& Context = TRunContext::Unattended());
    ~TDBLogon();
    TDBLogon(const TDBLogon&) = delete;
    TDBLogon& operator=(const TDBLogon&) = delete;

    // Reads the logon section, opens the SSH tunnel when it asks for one, opens the
    // connection. True when the connection is open. Raises
    //   "Can not via ini login database <database>. At SSH connect: <message>" for the tunnel,
    //   "Can not via ini login database <database>. <message>" for the connection
    // (<database> is the connection's database property, empty for Oracle). Errors of reading
    // the section (a password that cannot be deciphered) pass unchanged.
    bool LogonFromIni(const QString& FileName, const QString& Section);
    // Reads the logon from command-line parameters and opens the connection; never opens a
    // tunnel. Raises "Can not via cmd login database <database>. <message>".
    bool LogonFromParams(const QStringList& Params);
    // Shows the logon dialog; true when the connection is open after it closes. False at once
    // when there is no dialog. Raises nothing of the dialog's.
    bool LogonWithDialog();
    // Closes the connection, then the SSH tunnel.
    void Logoff();
    bool IsConnected() const;

    const QString& GetDBType() const { return DBType; }
    TDBLogonOption* GetLogonOption() const { return LogonOption.get(); }
    dac::Connection* GetConnection() const { return Connection.get(); }
    TSSHConnection* GetSSHConnection() const { return SSHConnection.get(); }
    // None without a dialog, and once the window code has freed it with the other windows.
    TDBLogonDialog* GetLogonForm() const { return LogonForm; }

    // For "MySQL" connections the database becomes the schema; others are left alone.
    void SetMySQLDatabase(const QString& Schema);

private:
    QString DBType;
    std::unique_ptr<dac::Connection> Connection;
    std::unique_ptr<TSSHConnection> SSHConnection;
    std::unique_ptr<TDBLogonOption> LogonOption;
    // Owned, but a top-level window: the window run frees every window before the services at
    // its end, which clears this pointer; the controller frees it only when it still exists.
    TDBLogonDialog* LogonForm = nullptr;
};
