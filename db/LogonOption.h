// Everything needed to log on to one database, and how it is stored, read and checked.
#pragma once

#include "app/RecentLists.h"

#include <QString>
#include <QStringList>
#include <memory>

class TSSHConnection;
class TSSHConnectionOption;

namespace dac {
class Connection;
}

// Everything needed to log on to one database: how it checks itself, how it is stored in a
// logon section of an INI file, read from command-line parameters, and moved into and out of
// the data-access connection.
//
// The logon section, keys in this order (each level writes its parent's keys first):
//   SavePassword, PasswordEncrypted, Password            TLogonOption
//   UseUnicode, UseSSH, DBType, [the six SSH keys]       TDBLogonOption (SSH keys only with UseSSH)
//   Username, Protocol, Server, Port, Database, Mode     TOracleDBLogonOption
// Booleans are written "1"/"0" and read as true when the value starts with "1" (missing or
// empty: the default). A file that holds a cipher text password is made readable by its
// owner only.
class TLogonOption {
public:
    virtual ~TLogonOption();

    QString Password;          // always plain in memory
    bool SavePassword = false; // the password is stored with the logon
    bool PasswordEncrypted = false;
    QString ErrorMessage;      // message of the last failed Validate

    // False, with ErrorMessage set, when a required value is missing.
    virtual bool Validate() = 0;
    // A missing file or section reads as all defaults. A stored password that is not valid
    // cipher text raises the cipher's error ("Error: not a Hex String").
    virtual void LoadFromIni(const QString& FileName, const QString& Section);
    // File errors of the INI writer pass to the caller.
    virtual void SaveToIni(const QString& FileName, const QString& Section);
    virtual QString GetTypeName() const = 0;
    // Reads the logon from command-line parameters ("name=value", names in any letter case).
    virtual void ReadFromParams(const QStringList& Params) = 0;
    // The logon as command-line arguments, without the password.
    virtual QString ToCommandLine() const = 0;
    // One line for the debug log; never holds a password.
    virtual QString GetSummary() const;

    // The saved-password cipher with the program's key text.
    static QString EncryptPassword(const QString& Password);
    static QString DecryptPassword(const QString& Cipher);

protected:
    // Whether SaveToIni writes a cipher text password into the file.
    virtual bool StoresSecrets() const;
    // DecryptPassword of a stored password. While a recent logon is loaded (RecentLoadName
    // set), one that cannot be deciphered gives the empty text and a warning on "Global"
    // instead of the cipher's error.
    QString DecryptStored(const QString& Cipher, const QString& What) const;
    QString RecentLoadName;
};

// A logon through the data-access layer: Unicode, SSH tunnel and the recent logons.
class TDBLogonOption : public TLogonOption {
public:
    TDBLogonOption();
    ~TDBLogonOption() override;

    TStoreInfoDesc RecentDesc;                     // scratch entry for the recent-logon list
    std::unique_ptr<TStoreInfoMRUList> RecentList; // none until OpenRecentList
    QString UseUnicode;                            // "True"/"False", or the command line's text
    bool UseSSH = false;                           // open an SSH tunnel before the connection
    std::unique_ptr<TSSHConnectionOption> SSHOption;

    void LoadFromIni(const QString& FileName, const QString& Section) override;
    void SaveToIni(const QString& FileName, const QString& Section) override;
    QString GetTypeName() const override { return GetDBType(); }
    // "DBType: Oracle, UseSSH: 0, UseUnicode: True"
    QString GetSummary() const override;

    virtual void ReadFromConnection(const dac::Connection& Connection) = 0;
    virtual void ApplyToConnection(dac::Connection& Connection) const = 0;
    virtual QString GetDBType() const = 0;
    // UseSSH := the tunnel is open; the SSH option from the SSH connection; then
    // ReadFromConnection.
    virtual void ReadFromLogon(const dac::Connection& Connection, const TSSHConnection& SSHConnection);
    // The SSH option into the SSH connection, then ApplyToConnection.
    virtual void ApplyToLogon(dac::Connection& Connection, TSSHConnection& SSHConnection) const;
    // Called once when the logon controller is built; does nothing.
    virtual void BindConnection(dac::Connection& Connection);
    // Called after every logon attempt that returns normally; does nothing.
    virtual void AfterLogon(dac::Connection& Connection);
    // The logon's display name in the recent list: GetConnectionText of the connection.
    virtual QString GetDescription(const dac::Connection& Connection) const;
    // Opens the SSH tunnel in front of the connection (after ApplyToLogon) and points the
    // connection at the tunnel's local end. The SSH connection's errors pass to the caller.
    virtual void OpenSSHTunnel(dac::Connection& Connection, TSSHConnection& SSHConnection) const;

    // Recent logons: the list "recent_<name>_list.txt" in the per-user folder, <name> being
    // the lower-cased normalised type ("oracle"), with the lower-cased prefix and "_" in front
    // when a prefix ("Source", "Dest") is given. 20 entries. A list opened before is released.
    void OpenRecentList(const QString& Prefix);
    // Clears List and adds the display name of every entry, newest first.
    void ListRecent(QStringList& List);
    // Loads the logon saved for the display name. A password that cannot be deciphered is
    // left empty and a warning is logged on "Global". Nothing happens for a name the list
    // does not hold.
    void LoadRecent(const QString& DisplayName);
    // Saves the logon as a new recent logon: the file <type>_yyyy_mm_dd_hh_nn_ss.ini in the
    // per-user folder (owner-only), section <type>, then on top of the list.
    void AddToRecent(const QString& DisplayName);

protected:
    // Opens the list with no prefix when none is open.
    TStoreInfoMRUList& recentList();
};

// The Oracle logon.
class TOracleDBLogonOption : public TDBLogonOption {
public:
    QString Username;
    // "OCI Connect" (net service name through the Oracle client) or "TCP/IP Connect"; any
    // other text counts as TCP/IP.
    QString Protocol;
    QString Server;   // host name or address (TCP/IP)
    QString Port;     // listener port
    QString Database; // SID (TCP/IP), net service name (OCI), or host:port:SID
    QString Mode;     // "Normal", "SYSDBA", ..., a lower-case form, or empty

    // Username, Password and Database must not be empty.
    bool Validate() override;
    void LoadFromIni(const QString& FileName, const QString& Section) override;
    void SaveToIni(const QString& FileName, const QString& Section) override;
    // Keys oracle_username/username, oracle_password/password, oracle_database/database,
    // oracle_mode/mode (the first lower-cased), oracle_unicode/unicode (the first lower-cased;
    // "False" when both are empty). The first key wins when its trimmed value is not empty.
    // Protocol, Server, Port, SavePassword and the SSH settings are left as they are.
    void ReadFromParams(const QStringList& Params) override;
    // ' oracle_username="..." oracle_database="..." oracle_mode="..." oracle_unicode="..."'
    QString ToCommandLine() const override;
    void ReadFromConnection(const dac::Connection& Connection) override;
    // User name and password; the server text (Database when it holds two or more ":", else
    // GetDatabaseString); the provider options Direct, UseUnicode, CharLength, ConnectMode.
    void ApplyToConnection(dac::Connection& Connection) const override;
    QString GetDBType() const override { return QStringLiteral("Oracle"); }
    // Forwards to the database host and port of the server text (host:port:SID,
    // host:port:sn=NAME, host:port:sid=NAME, host:port/service) and connects to
    // 127.0.0.1:<local port> with the same SID or service. A net service name cannot be
    // tunnelled (its address is known only to the Oracle client): that raises.
    void OpenSSHTunnel(dac::Connection& Connection, TSSHConnection& SSHConnection) const override;

    // Database for "OCI Connect" or when Server is empty, else Server:Port:Database.
    QString GetDatabaseString() const;
    // Server, Port and Database from a server text: one without two ":" is a net service name
    // or host:port/service (Protocol "OCI Connect", Database the text); otherwise Protocol
    // "TCP/IP Connect" and the first three parts.
    void ParseServerString(const QString& ServerText);
};
