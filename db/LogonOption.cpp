// Logon options: checking them, storing them in INI sections and reading them from the command line.
#include "db/LogonOption.h"

#include "app/AppEnvironment.h"
#include "app/Log.h"
#include "app/StringUtils.h"
#include "db/DBUtils.h"
#include "db/PasswordCipher.h"
#include "db/SSHConnection.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "platform/dac/Connection.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

const QString oracleConnect = QStringLiteral("OCI Connect");
// Protocol is compared with oracleConnect only, so any text other than "OCI Connect" takes the
// TCP/IP path.
const QString tcpConnect = QStringLiteral("TCP/IP Connect");
constexpr int recentLogonCount = 20;

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Command-line parameters by name (the first of a name wins), values trimmed.
QHash<QString, QString> parameterValues(const QStringList& Params)
{
    QHash<QString, QString> values;
    for (const QString& param : Params) {
        const QString name = ArgumentName(param);
        // Parameters with an empty name are skipped, and a later repeat of a name is ignored.
        if (!name.isEmpty() && !values.contains(name))
            values.insert(name, ArgumentValue(param));
    }
    return values;
}

} // namespace

// ---- TLogonOption ----

TLogonOption::~TLogonOption() = default;

void TLogonOption::LoadFromIni(const QString& FileName, const QString& Section)
{
    const IniFile ini(FileName);
    SavePassword = ini.readBool(Section, QStringLiteral("SavePassword"), false);
    // Without SavePassword, any password already in memory is dropped along with the stored one.
    if (!SavePassword) {
        PasswordEncrypted = false;
        Password.clear();
        return;
    }
    PasswordEncrypted = ini.readBool(Section, QStringLiteral("PasswordEncrypted"), false);
    const QString stored = ini.readString(Section, QStringLiteral("Password"));
    // An empty stored text is never deciphered, and with PasswordEncrypted false the stored text
    // is taken as plain.
    Password = PasswordEncrypted && !stored.isEmpty() ? DecryptStored(stored, QStringLiteral("password")) : stored;
}

void TLogonOption::SaveToIni(const QString& FileName, const QString& Section)
{
    IniFile ini(FileName);
    // The file is made owner-only exactly when a cipher text password goes into it.
    ini.setOwnerOnly(StoresSecrets());
    ini.writeTogether([&] {
        ini.writeBool(Section, QStringLiteral("SavePassword"), SavePassword);
        // PasswordEncrypted mirrors SavePassword, because the only password this writes is cipher
        // text.
        ini.writeBool(Section, QStringLiteral("PasswordEncrypted"), SavePassword);
        // With no stored secret the key is written empty, which overwrites a password saved in the
        // file before.
        ini.writeString(Section, QStringLiteral("Password"), StoresSecrets() ? EncryptPassword(Password) : QString());
    });
}

QString TLogonOption::GetSummary() const
{
    return QString();
}

QString TLogonOption::EncryptPassword(const QString& Password)
{
    return EncryptStringHex(Password, PasswordCipherKeyText());
}

QString TLogonOption::DecryptPassword(const QString& Cipher)
{
    return DecryptStringHex(Cipher, PasswordCipherKeyText());
}

bool TLogonOption::StoresSecrets() const
{
    return SavePassword && !Password.isEmpty();
}

QString TLogonOption::DecryptStored(const QString& Cipher, const QString& What) const
{
    try {
        return DecryptPassword(Cipher);
    } catch (const Exception& e) {
        // Outside LoadRecent the cipher's error reaches the caller unchanged.
        if (RecentLoadName.isEmpty())
            throw;
        TLog::GetGlobalLogger()->Log(llWarn, QStringLiteral("The saved %1 of the recent logon \"%2\" can not be "
                                                            "deciphered (%3); the logon is loaded without it.")
                                                 .arg(What, RecentLoadName, e.message()));
        return QString();
    }
}

// ---- TDBLogonOption ----

TDBLogonOption::TDBLogonOption() : SSHOption(std::make_unique<TSSHConnectionOption>())
{
    // The SSH password uses the same cipher and key as the logon password.
    SSHOption->EncryptPassword = [](const QString& Password) { return EncryptPassword(Password); };
    // Deciphering goes through DecryptStored, so a broken SSH password during LoadRecent is also
    // logged and left empty instead of raising.
    SSHOption->DecryptPassword = [this](const QString& Cipher) {
        return DecryptStored(Cipher, QStringLiteral("SSH password"));
    };
}

TDBLogonOption::~TDBLogonOption() = default;

void TDBLogonOption::LoadFromIni(const QString& FileName, const QString& Section)
{
    TLogonOption::LoadFromIni(FileName, Section);
    const IniFile ini(FileName);
    // The key is read as a boolean and kept as the text "True" or "False".
    UseUnicode = boolText(ini.readBool(Section, QStringLiteral("UseUnicode"), false));
    UseSSH = ini.readBool(Section, QStringLiteral("UseSSH"), false);
    // Without UseSSH the SSH keys are not read, and SSHOption keeps whatever values it held.
    if (UseSSH)
        SSHOption->LoadFromIni(FileName, Section);
}

void TDBLogonOption::SaveToIni(const QString& FileName, const QString& Section)
{
    TLogonOption::SaveToIni(FileName, Section);
    {
        // The inner scope ends this writer before the SSH option writes its keys to the same file.
        IniFile ini(FileName);
        ini.writeTogether([&] {
            // UseUnicode is turned back into a boolean key, and text that does not convert becomes
            // false.
            ini.writeBool(Section, QStringLiteral("UseUnicode"), StrToBoolDef(UseUnicode, false));
            ini.writeBool(Section, QStringLiteral("UseSSH"), UseSSH);
            ini.writeString(Section, QStringLiteral("DBType"), GetDBType());
        });
    }
    if (UseSSH)
        SSHOption->SaveToIni(FileName, Section);
}

QString TDBLogonOption::GetSummary() const
{
    // With SSH on this gives, for example, "DBType: Oracle, UseSSH: -1, UseUnicode: True".
    return QStringLiteral("DBType: %1, UseSSH: %2, UseUnicode: %3")
        .arg(GetTypeName(), UseSSH ? QStringLiteral("-1") : QStringLiteral("0"), UseUnicode);
}

void TDBLogonOption::ReadFromLogon(const dac::Connection& Connection, const TSSHConnection& SSHConnection)
{
    // UseSSH reflects whether the tunnel is open now, not what was saved.
    UseSSH = SSHConnection.IsTunnelOpen();
    SSHOption->AssignFromConnection(SSHConnection);
    ReadFromConnection(Connection);
}

void TDBLogonOption::ApplyToLogon(dac::Connection& Connection, TSSHConnection& SSHConnection) const
{
    SSHOption->AssignToConnection(SSHConnection);
    ApplyToConnection(Connection);
}

void TDBLogonOption::BindConnection(dac::Connection&)
{
}

void TDBLogonOption::AfterLogon(dac::Connection&)
{
}

QString TDBLogonOption::GetDescription(const dac::Connection& Connection) const
{
    return GetConnectionText(Connection);
}

void TDBLogonOption::OpenSSHTunnel(dac::Connection& Connection, TSSHConnection& SSHConnection) const
{
    // The remote port is taken before setPort replaces the connection's port with the tunnel's
    // local one.
    SSHConnection.RemotePort = Connection.port();
    SSHConnection.OpenTunnel();
    Connection.setServer(QStringLiteral("127.0.0.1"));
    Connection.setPort(SSHConnection.LocalPort);
}

void TDBLogonOption::OpenRecentList(const QString& Prefix)
{
    // Prefix "Source" with type "Oracle" gives "source_oracle"; no prefix gives "oracle".
    QString name = NormalizeDBTypeName(GetDBType()).toLower();
    if (!Prefix.isEmpty())
        name = Prefix.toLower() + QLatin1Char('_') + name;
    // The old list is released before the new one is built.
    RecentList.reset();
    RecentList = std::make_unique<TStoreInfoMRUList>(name, recentLogonCount);
}

TStoreInfoMRUList& TDBLogonOption::recentList()
{
    // The first access with no list open opens the list without a prefix.
    if (!RecentList)
        OpenRecentList(QString());
    return *RecentList;
}

void TDBLogonOption::ListRecent(QStringList& List)
{
    List.clear();
    TStoreInfoMRUList& list = recentList();
    TStoreInfoDesc desc;
    for (int i = 0; i < list.Count(); ++i) {
        list.GetItem(i, desc);
        List << desc.Name;
    }
}

void TDBLogonOption::LoadRecent(const QString& DisplayName)
{
    const QString file = recentList().FilePathOf(DisplayName);
    // A display name the list does not hold leaves the logon unchanged.
    if (file.isEmpty())
        return;
    // While this is set, DecryptStored logs and skips an undecipherable password instead of
    // raising.
    RecentLoadName = DisplayName;
    try {
        // The section is the normalised type, the same one AddToRecent writes.
        LoadFromIni(file, NormalizeDBTypeName(GetDBType()));
    } catch (...) {
        // Cleared on the error path too, so a later plain LoadFromIni raises cipher errors again.
        RecentLoadName.clear();
        throw;
    }
    RecentLoadName.clear();
}

void TDBLogonOption::AddToRecent(const QString& DisplayName)
{
    const QString type = NormalizeDBTypeName(GetDBType());
    // One file per second; a later logon within the same second takes the next free second,
    // so that it never replaces (and the list never deletes) a file another entry names.
    QDateTime now = appClock().now();
    QString file;
    for (;;) {
        // At 10:15:30 with that file already present, the next try is the 10:15:31 name.
        file = GetAppDataDir() + type + QLatin1Char('_') + now.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"))
            + QStringLiteral(".ini");
        if (!QFileInfo::exists(file))
            break;
        now = now.addSecs(1);
    }
    SaveToIni(file, type);
    // The time recorded is the adjusted one, so it matches the file name.
    RecentDesc.Time = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    RecentDesc.FileName = file;
    RecentDesc.Name = DisplayName;
    recentList().Add(RecentDesc);
}

// ---- TOracleDBLogonOption ----

bool TOracleDBLogonOption::Validate()
{
    // The first missing value is the one reported: no username and no password gives "Please enter
    // Username.".
    if (Username.isEmpty())
        ErrorMessage = QStringLiteral("Please enter Username.");
    else if (Password.isEmpty())
        ErrorMessage = QStringLiteral("Please enter Password.");
    else if (Database.isEmpty())
        ErrorMessage = QStringLiteral("Please enter Database.");
    else
        return true;
    return false;
}

void TOracleDBLogonOption::LoadFromIni(const QString& FileName, const QString& Section)
{
    TDBLogonOption::LoadFromIni(FileName, Section);
    const IniFile ini(FileName);
    Username = ini.readString(Section, QStringLiteral("Username"));
    Protocol = ini.readString(Section, QStringLiteral("Protocol"));
    Server = ini.readString(Section, QStringLiteral("Server"));
    // A logon without a Port key gets the listener port 1521.
    Port = ini.readString(Section, QStringLiteral("Port"), QStringLiteral("1521"));
    Database = ini.readString(Section, QStringLiteral("Database"));
    Mode = ini.readString(Section, QStringLiteral("Mode"));
}

void TOracleDBLogonOption::SaveToIni(const QString& FileName, const QString& Section)
{
    TDBLogonOption::SaveToIni(FileName, Section);
    IniFile ini(FileName);
    ini.writeTogether([&] {
        ini.writeString(Section, QStringLiteral("Username"), Username);
        ini.writeString(Section, QStringLiteral("Protocol"), Protocol);
        ini.writeString(Section, QStringLiteral("Server"), Server);
        ini.writeString(Section, QStringLiteral("Port"), Port);
        ini.writeString(Section, QStringLiteral("Database"), Database);
        ini.writeString(Section, QStringLiteral("Mode"), Mode);
    });
}

void TOracleDBLogonOption::ReadFromParams(const QStringList& Params)
{
    const QHash<QString, QString> values = parameterValues(Params);
    // With lowerFirst, only the first key's value is lower-cased: oracle_mode=SYSDBA gives
    // "sysdba", while mode=SYSDBA alone stays "SYSDBA".
    const auto either = [&](const char* first, const char* second, bool lowerFirst) {
        const QString value = values.value(QLatin1String(first));
        if (!value.isEmpty())
            return lowerFirst ? value.toLower() : value;
        return values.value(QLatin1String(second));
    };
    Username = either("oracle_username", "username", false);
    Password = either("oracle_password", "password", false);
    Database = either("oracle_database", "database", false);
    Mode = either("oracle_mode", "mode", true);
    UseUnicode = either("oracle_unicode", "unicode", true);
    // Neither unicode key set gives "False".
    if (UseUnicode.isEmpty())
        UseUnicode = boolText(false);
}

QString TOracleDBLogonOption::ToCommandLine() const
{
    const auto argument = [](const char* key, const QString& value) {
        return QLatin1Char(' ') + QLatin1String(key) + QStringLiteral("=\"") + value + QLatin1Char('"');
    };
    // The database argument is GetDatabaseString, so a TCP/IP logon gives "host:port:SID";
    // ReadFromParams takes that text into Database, and ApplyToConnection then sends it as it is
    // because it holds two ":".
    return argument("oracle_username", Username) + argument("oracle_database", GetDatabaseString())
        + argument("oracle_mode", Mode) + argument("oracle_unicode", UseUnicode);
}

void TOracleDBLogonOption::ReadFromConnection(const dac::Connection& Connection)
{
    Username = Connection.userName();
    Password = Connection.password();
    ParseServerString(Connection.server());
    const QString connectMode = Connection.option(QStringLiteral("ConnectMode"));
    // The search for "cm" is case-sensitive: "cmSYSDBA" gives "sysdba", and a missing option or
    // one without "cm" gives "normal".
    const qsizetype cm = connectMode.indexOf(QLatin1String("cm"));
    Mode = cm < 0 ? QString() : connectMode.mid(cm + 2).toLower();
    if (Mode.isEmpty())
        Mode = QStringLiteral("normal");
    UseUnicode = Connection.option(QStringLiteral("UseUnicode"));
}

void TOracleDBLogonOption::ApplyToConnection(dac::Connection& Connection) const
{
    Connection.setUserName(Username);
    Connection.setPassword(Password);
    // Server "db", Port "1521" and Database "ORCL" under TCP/IP give "db:1521:ORCL"; Database
    // "db:1521:ORCL" is sent unchanged whatever the protocol.
    const QString server = CountOccurrences(QStringLiteral(":"), Database) >= 2 ? Database : GetDatabaseString();
    Connection.setServer(server);
    // Direct is "True" only for a server text with two or more ":", so a net service name goes
    // through the Oracle client.
    Connection.setOption(QStringLiteral("Direct"), boolText(CountOccurrences(QStringLiteral(":"), server) >= 2));
    Connection.setOption(QStringLiteral("UseUnicode"), UseUnicode);
    Connection.setOption(QStringLiteral("CharLength"),
                         UseUnicode.toLower() == QLatin1String("true") ? QStringLiteral("0") : QStringLiteral("1"));
    Connection.setOption(QStringLiteral("ConnectMode"),
                         Mode.isEmpty() ? QStringLiteral("cmNormal") : QStringLiteral("cm") + Mode);
}

void TOracleDBLogonOption::OpenSSHTunnel(dac::Connection& Connection, TSSHConnection& SSHConnection) const
{
    // host:port followed by ":SID", ":sn=NAME", ":sid=NAME" or "/service".
    static const QRegularExpression address(QStringLiteral("^([^:/]+):(\\d{1,5})([:/].*)$"));
    const QString server = Trim(Connection.server());
    const QRegularExpressionMatch m = address.match(server);
    if (!m.hasMatch())
        throw Exception(QStringLiteral("SSH tunneling needs the database server's host and port, as with \"TCP/IP "
                                       "Connect\"; \"%1\" does not name them.")
                            .arg(server));
    SSHConnection.RemoteHost = m.captured(1);
    // At most five digits are accepted; "dbhost:1521/orcl" gives host "dbhost", port 1521, and the
    // rest "/orcl".
    SSHConnection.RemotePort = m.captured(2).toInt();
    SSHConnection.OpenTunnel();
    Connection.setServer(QStringLiteral("127.0.0.1:") + QString::number(SSHConnection.LocalPort) + m.captured(3));
}

QString TOracleDBLogonOption::GetDatabaseString() const
{
    // Without a host there is nothing to build a direct address from: the text (a net service
    // name, host:port/service, a connect descriptor) goes to the Oracle client as it is.
    if (Protocol == oracleConnect || Server.isEmpty())
        return Database;
    // Port is joined as it stands, even when empty: "db" and "" with "ORCL" give "db::ORCL".
    return Server + QLatin1Char(':') + Port + QLatin1Char(':') + Database;
}

void TOracleDBLogonOption::ParseServerString(const QString& ServerText)
{
    Server.clear();
    Port.clear();
    Database.clear();
    // "dbhost:1521/orcl" holds one ":", so the whole text becomes the OCI Database.
    if (CountOccurrences(QStringLiteral(":"), ServerText) < 2) {
        Protocol = oracleConnect;
        Database = ServerText;
        return;
    }
    Protocol = tcpConnect;
    const QStringList parts = ServerText.split(QLatin1Char(':'));
    Server = parts[0];
    Port = parts[1];
    // Only the first three parts are kept: "dbhost:1521:sid=ORCL:x" gives Database "sid=ORCL".
    Database = parts[2];
}
