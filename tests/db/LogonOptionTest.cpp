/*
 * Tests how TOracleDBLogonOption moves its settings between several forms. It writes and reads INI
 * sections, checking them byte for byte against a fixture, and it reads and writes command-line
 * parameters. It also applies itself to and reads itself from a dac::Connection, and it validates
 * and summarizes. The LogonSection fixture gives INI tests a temporary user folder with a
 * logon.ini path in it, and two sections can share one file. Each test makes fresh options and
 * also checks that fields a given path does not handle keep their prior values.
 */
#include "db/LogonOption.h"

#include "db/SSHConnection.h"
#include "platform/dac/Connection.h"
#include "tests/support/SqliteFixtures.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UserFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class LogonSection : public ::testing::Test {
protected:
    // Only the path is set here; the file does not exist until a test writes it.
    void SetUp() override { file = user.path() + QStringLiteral("/logon.ini"); }

    TemporaryUserFolder user; // the cipher key comes from the per-user conf.ini (none here)
    QString file;
};

// Sets every field, including SSH with saved passwords, so the SourceDB section covers enciphered
// passwords and every SSH key.
void fillSource(TOracleDBLogonOption& option)
{
    option.SavePassword = true;
    option.Password = QStringLiteral("tiger");
    option.UseUnicode = QStringLiteral("True");
    option.UseSSH = true;
    // SSHOption is used directly on a default-constructed option, so it is already present without
    // any setup.
    option.SSHOption->Host = QStringLiteral("bastion.example");
    option.SSHOption->Port = 2222;
    option.SSHOption->UserName = QStringLiteral("jump");
    option.SSHOption->SavePassword = true;
    option.SSHOption->Password = QStringLiteral("password");
    option.Username = QStringLiteral("SCOTT");
    option.Protocol = QStringLiteral("TCP/IP Connect");
    option.Server = QStringLiteral("dbhost");
    option.Port = QStringLiteral("1521");
    option.Database = QStringLiteral("ORCL");
    option.Mode = QStringLiteral("SYSDBA");
}

// SavePassword is off even though a password is set, to show that it is not stored. Server, Port
// and SSH stay at their defaults.
void fillTarget(TOracleDBLogonOption& option)
{
    option.SavePassword = false;
    option.Password = QStringLiteral("not stored");
    option.UseUnicode = QStringLiteral("False");
    option.Username = QStringLiteral("scott");
    option.Protocol = QStringLiteral("OCI Connect");
    option.Database = QStringLiteral("PROD");
}

} // namespace

// Both sections go into one file in this order. The bytes must match the fixture exactly, so any
// change to key order, line endings or enciphered text fails here.
TEST_F(LogonSection, WritesTheKeysInOrderAndReadsThemBack)
{
    TOracleDBLogonOption source;
    fillSource(source);
    source.SaveToIni(file, QStringLiteral("SourceDB"));
    TOracleDBLogonOption target;
    fillTarget(target);
    target.SaveToIni(file, QStringLiteral("TargetDB"));
    EXPECT_EQ(readBytes(file), readBytes(fixturePath(QStringLiteral("db/logon-sections.ini"))));

    TOracleDBLogonOption read;
    read.LoadFromIni(file, QStringLiteral("SourceDB"));
    EXPECT_TRUE(read.SavePassword);
    EXPECT_TRUE(read.PasswordEncrypted);
    EXPECT_EQ(read.Password, QStringLiteral("tiger"));
    EXPECT_EQ(read.UseUnicode, QStringLiteral("True"));
    EXPECT_TRUE(read.UseSSH);
    EXPECT_EQ(read.SSHOption->Host, QStringLiteral("bastion.example"));
    EXPECT_EQ(read.SSHOption->Port, 2222);
    EXPECT_EQ(read.SSHOption->UserName, QStringLiteral("jump"));
    EXPECT_TRUE(read.SSHOption->SavePassword);
    EXPECT_EQ(read.SSHOption->Password, QStringLiteral("password"));
    EXPECT_EQ(read.Username, QStringLiteral("SCOTT"));
    EXPECT_EQ(read.Protocol, QStringLiteral("TCP/IP Connect"));
    EXPECT_EQ(read.Server, QStringLiteral("dbhost"));
    EXPECT_EQ(read.Port, QStringLiteral("1521"));
    EXPECT_EQ(read.Database, QStringLiteral("ORCL"));
    EXPECT_EQ(read.Mode, QStringLiteral("SYSDBA"));

    // The same object is reused. Keys in TargetDB overwrite its fields, but with UseSSH off the
    // SSH keys are skipped, so the SourceDB host remains.
    read.LoadFromIni(file, QStringLiteral("TargetDB"));
    EXPECT_FALSE(read.SavePassword);
    EXPECT_FALSE(read.PasswordEncrypted);
    EXPECT_EQ(read.Password, QString()) << "a password that is not saved reads back empty";
    EXPECT_EQ(read.UseUnicode, QStringLiteral("False"));
    EXPECT_FALSE(read.UseSSH);
    EXPECT_EQ(read.SSHOption->Host, QStringLiteral("bastion.example")) << "SSH keys not read: values kept";
    EXPECT_EQ(read.Protocol, QStringLiteral("OCI Connect"));
    EXPECT_EQ(read.Database, QStringLiteral("PROD"));
    EXPECT_EQ(read.Port, QString()) << "an empty Port key is not the missing key";
}

// Hand-written sections test the defaults. With PasswordEncrypted=0 the password is taken as plain
// text. A missing Port gives "1521", a missing UseUnicode gives "False", a missing Protocol gives
// an empty value, and a missing SSHPort gives 22.
TEST_F(LogonSection, HandWrittenSections)
{
    writeBytes(file, "[A]\r\nSavePassword=1\r\nPasswordEncrypted=0\r\nPassword=plain text\r\nUsername=u\r\n"
                     "\r\n[B]\r\nSavePassword=0\r\nPassword=784F7E325F85E4F4\r\nUseSSH=0\r\nSSHHost=h\r\n"
                     "SSHPassword=zz\r\n"
                     "\r\n[C]\r\nUseSSH=1\r\nSSHHost=jump\r\n");
    TOracleDBLogonOption option;
    option.LoadFromIni(file, QStringLiteral("A"));
    EXPECT_EQ(option.Password, QStringLiteral("plain text"));
    EXPECT_EQ(option.Port, QStringLiteral("1521")) << "missing Port";
    EXPECT_EQ(option.UseUnicode, QStringLiteral("False")) << "missing UseUnicode";
    EXPECT_EQ(option.Protocol, QString());

    // The Password value in B is ignored because SavePassword=0, and SSHHost is ignored because
    // UseSSH=0.
    option.LoadFromIni(file, QStringLiteral("B"));
    EXPECT_EQ(option.Password, QString()) << "read only when SavePassword is set";
    EXPECT_EQ(option.SSHOption->Host, QString()) << "UseSSH=0: SSH keys are not read";

    option.LoadFromIni(file, QStringLiteral("C"));
    EXPECT_EQ(option.SSHOption->Host, QStringLiteral("jump"));
    EXPECT_EQ(option.SSHOption->Port, 22) << "missing SSHPort";

    option.LoadFromIni(user.path() + QStringLiteral("/missing.ini"), QStringLiteral("A"));
    EXPECT_EQ(option.Username, QString()) << "a missing file reads as defaults";
    EXPECT_EQ(option.Port, QStringLiteral("1521"));
}

// When a password is marked enciphered but is not valid hex, LoadFromIni throws this message and
// does not return an empty password.
TEST_F(LogonSection, BadCipherTextIsAnError)
{
    writeBytes(file, "[SourceDB]\r\nSavePassword=1\r\nPasswordEncrypted=1\r\nPassword=78J07M92SV97OEG6\r\n");
    TOracleDBLogonOption option;
    EXPECT_EQ(messageOf([&] { option.LoadFromIni(file, QStringLiteral("SourceDB")); }),
              QStringLiteral("Error: not a Hex String"));
}

// Only "true" in any case, "1" and "-1" are written as 1. Anything else, including "yes" and the
// empty string, is written as 0. Each round removes the file first, so a line left by the previous
// case cannot match. The search includes the CRLF on both sides, so only a whole line counts.
TEST_F(LogonSection, UseUnicodeIsWrittenAsABoolean)
{
    const std::pair<const char*, const char*> cases[] = {
        {"True", "1"}, {"true", "1"}, {"TRUE", "1"}, {"1", "1"}, {"-1", "1"},
        {"False", "0"}, {"0", "0"}, {"yes", "0"}, {"", "0"},
    };
    for (const auto& [text, written] : cases) {
        QFile::remove(file);
        TOracleDBLogonOption option;
        option.UseUnicode = QString::fromUtf8(text);
        option.SaveToIni(file, QStringLiteral("S"));
        EXPECT_TRUE(readBytes(file).contains(QByteArray("\r\nUseUnicode=") + written + "\r\n")) << text;
    }
}

// When the SSH password is not to be saved, SSHPassword is written empty, but
// SSHPasswordEncrypted=1 is still written on the line just before it.
TEST_F(LogonSection, SshPasswordIsStoredOnlyWhenAskedFor)
{
    TOracleDBLogonOption option;
    option.UseSSH = true;
    option.SSHOption->Host = QStringLiteral("jump");
    option.SSHOption->Password = QStringLiteral("secret");
    option.SSHOption->SavePassword = false;
    option.SaveToIni(file, QStringLiteral("S"));
    const QByteArray text = readBytes(file);
    EXPECT_TRUE(text.contains("\r\nSSHPasswordEncrypted=1\r\nSSHPassword=\r\n")) << text.toStdString();
}

// A saved password of either kind must leave the file without group and other read bits, while the
// owner can still read it.
TEST_F(LogonSection, FileWithACipherPasswordIsReadableByItsOwnerOnly)
{
    const auto othersMayRead = [](const QString& path) {
        return bool(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    };
    TOracleDBLogonOption option;
    option.SavePassword = true;
    option.Password = QStringLiteral("tiger");
    option.SaveToIni(file, QStringLiteral("S"));
    EXPECT_FALSE(othersMayRead(file));
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::ReadOwner);

    const QString other = user.path() + QStringLiteral("/ssh.ini");
    TOracleDBLogonOption ssh;
    ssh.UseSSH = true;
    ssh.SSHOption->SavePassword = true;
    ssh.SSHOption->Password = QStringLiteral("secret");
    ssh.SaveToIni(other, QStringLiteral("S"));
    EXPECT_FALSE(othersMayRead(other)) << "an enciphered SSH password counts as well";
}

// Keys match in any case and spaces around key and value are trimmed. The value starts after the
// first "=", so "a=b" stays whole. A non-empty oracle_ key wins over the plain key, and an empty
// or blank one falls back to it. Prefixed mode and unicode come out lower case ("SYSDBA" becomes
// "sysdba"), while plain keys keep their case. Unknown keys and keys without "=" are ignored. With
// no unicode key the value is "False".
TEST(TOracleDBLogonOption, CommandLineKeys)
{
    struct Case {
        QStringList params;
        const char* username;
        const char* password;
        const char* database;
        const char* mode;
        const char* unicode;
    };
    const Case cases[] = {
        {{"oracle_username=scott", "oracle_password=tiger", "oracle_database=db:1521:ORCL", "oracle_mode=SYSDBA",
          "oracle_unicode=TRUE"},
         "scott", "tiger", "db:1521:ORCL", "sysdba", "true"},
        {{"username=u2", "password=p2", "database=d2", "mode=SYSDBA", "unicode=True"}, "u2", "p2", "d2", "SYSDBA",
         "True"},
        {{"oracle_username=", "username=second", "ORACLE_PASSWORD= a=b ", "Database=  spaced  "}, "second", "a=b",
         "spaced", "", "False"},
        {{"oracle_username=  ", "username=", "task=x.elt"}, "", "", "", "", "False"},
        {{"oracle_mode=", "mode=SysOper", "oracle_unicode=", "unicode=0"}, "", "", "", "SysOper", "0"},
        {{"oracle_username=first", "username=second"}, "first", "", "", "", "False"},
        {{" username = u3", "\tDATABASE = d3 ", "password"}, "u3", "", "d3", "", "False"},
    };
    for (const Case& c : cases) {
        TOracleDBLogonOption option;
        option.Protocol = QStringLiteral("OCI Connect");
        option.Server = QStringLiteral("kept");
        option.SavePassword = true;
        option.ReadFromParams(c.params);
        const std::string trace = c.params.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(option.Username, QString::fromUtf8(c.username)) << trace;
        EXPECT_EQ(option.Password, QString::fromUtf8(c.password)) << trace;
        EXPECT_EQ(option.Database, QString::fromUtf8(c.database)) << trace;
        EXPECT_EQ(option.Mode, QString::fromUtf8(c.mode)) << trace;
        EXPECT_EQ(option.UseUnicode, QString::fromUtf8(c.unicode)) << trace;
        EXPECT_EQ(option.Protocol, QStringLiteral("OCI Connect")) << "not a command-line key";
        EXPECT_EQ(option.Server, QStringLiteral("kept"));
        EXPECT_TRUE(option.SavePassword);
    }
}

// Writes a leading space and double-quoted oracle_ keys. Server, port and database are joined with
// colons into one database value, and protocol and password are not written.
TEST(TOracleDBLogonOption, CommandLineTextHasNoPassword)
{
    TOracleDBLogonOption option;
    option.Username = QStringLiteral("scott");
    option.Password = QStringLiteral("tiger");
    option.Protocol = QStringLiteral("TCP/IP Connect");
    option.Server = QStringLiteral("db");
    option.Port = QStringLiteral("1521");
    option.Database = QStringLiteral("ORCL");
    option.Mode = QStringLiteral("sysdba");
    option.UseUnicode = QStringLiteral("True");
    EXPECT_EQ(option.ToCommandLine(), QStringLiteral(" oracle_username=\"scott\" oracle_database=\"db:1521:ORCL\" "
                                                     "oracle_mode=\"sysdba\" oracle_unicode=\"True\""));
}

// The server text is host:port:database when a host is given, or when the protocol is TCP/IP;
// otherwise it is Database as given. Direct is "True" only when the final text has the
// host:port:sid shape, whatever the protocol, so "h:1521/svc" gives "False". CharLength is "0"
// only for "true" in any case, so "1" gives "1". ConnectMode is "cm" followed by the mode as
// written, or "cmNormal" when the mode is empty. UseUnicode is copied as is.
TEST(TOracleDBLogonOption, ApplyToConnection)
{
    struct Case {
        const char* protocol;
        const char* server;
        const char* port;
        const char* database;
        const char* unicode;
        const char* mode;
        const char* expectedServer;
        const char* direct;
        const char* charLength;
        const char* connectMode;
    };
    const Case cases[] = {
        {"TCP/IP Connect", "db", "1521", "ORCL", "True", "", "db:1521:ORCL", "True", "0", "cmNormal"},
        {"OCI Connect", "", "", "PROD", "False", "SYSDBA", "PROD", "False", "1", "cmSYSDBA"},
        {"OCI Connect", "x", "1", "h:1522:SID", "true", "sysoper", "h:1522:SID", "True", "0", "cmsysoper"},
        {"", "", "", "h:1:S", "TRUE", "", "h:1:S", "True", "0", "cmNormal"},
        {"OCI Connect", "", "", "h:1521/svc", "1", "", "h:1521/svc", "False", "1", "cmNormal"},
        {"", "db", "1521", "ORCL", "", "Normal", "db:1521:ORCL", "True", "1", "cmNormal"},
        // A command-line logon names only the database: no host, so a net service name.
        {"", "", "", "ORCL", "", "", "ORCL", "False", "1", "cmNormal"},
    };
    for (const Case& c : cases) {
        TOracleDBLogonOption option;
        option.Username = QStringLiteral("scott");
        option.Password = QStringLiteral("tiger");
        option.Protocol = QString::fromUtf8(c.protocol);
        option.Server = QString::fromUtf8(c.server);
        option.Port = QString::fromUtf8(c.port);
        option.Database = QString::fromUtf8(c.database);
        option.UseUnicode = QString::fromUtf8(c.unicode);
        option.Mode = QString::fromUtf8(c.mode);
        // Port 7 and the database value are preset to prove that ApplyToConnection leaves both
        // alone.
        dac::Connection connection;
        connection.setPort(7);
        connection.setDatabase(QStringLiteral("untouched"));
        option.ApplyToConnection(connection);
        const std::string trace = c.expectedServer;
        EXPECT_EQ(connection.userName(), QStringLiteral("scott"));
        EXPECT_EQ(connection.password(), QStringLiteral("tiger"));
        EXPECT_EQ(connection.server(), QString::fromUtf8(c.expectedServer)) << trace;
        EXPECT_EQ(connection.option(QStringLiteral("Direct")), QString::fromUtf8(c.direct)) << trace;
        EXPECT_EQ(connection.option(QStringLiteral("UseUnicode")), QString::fromUtf8(c.unicode)) << trace;
        EXPECT_EQ(connection.option(QStringLiteral("CharLength")), QString::fromUtf8(c.charLength)) << trace;
        EXPECT_EQ(connection.option(QStringLiteral("ConnectMode")), QString::fromUtf8(c.connectMode)) << trace;
        EXPECT_EQ(connection.port(), 7);
        EXPECT_EQ(connection.database(), QStringLiteral("untouched"));
    }
}

// A host:port:sid server text selects TCP/IP and splits at the first two colons, so "sn=SALES"
// stays whole as the database. Any other text selects OCI, puts the whole text into Database and
// clears Server and Port, which replaces the "stale" value. Mode is ConnectMode with the leading
// "cm" removed and written in lower case, or "normal" when ConnectMode is empty.
TEST(TOracleDBLogonOption, ReadFromConnection)
{
    struct Case {
        const char* server;
        const char* connectMode;
        const char* protocol;
        const char* host;
        const char* port;
        const char* database;
        const char* mode;
    };
    const Case cases[] = {
        {"db:1521:ORCL", "cmSysDBA", "TCP/IP Connect", "db", "1521", "ORCL", "sysdba"},
        {"PROD", "cmNormal", "OCI Connect", "", "", "PROD", "normal"},
        {"db:1521:sn=SALES", "", "TCP/IP Connect", "db", "1521", "sn=SALES", "normal"},
        {"db:1521/sales", "cmSYSOPER", "OCI Connect", "", "", "db:1521/sales", "sysoper"},
    };
    for (const Case& c : cases) {
        dac::Connection connection;
        connection.setUserName(QStringLiteral("scott"));
        connection.setPassword(QStringLiteral("tiger"));
        connection.setServer(QString::fromUtf8(c.server));
        connection.setOption(QStringLiteral("ConnectMode"), QString::fromUtf8(c.connectMode));
        connection.setOption(QStringLiteral("UseUnicode"), QStringLiteral("True"));
        TOracleDBLogonOption option;
        option.Server = QStringLiteral("stale");
        option.ReadFromConnection(connection);
        EXPECT_EQ(option.Username, QStringLiteral("scott"));
        EXPECT_EQ(option.Password, QStringLiteral("tiger"));
        EXPECT_EQ(option.Protocol, QString::fromUtf8(c.protocol)) << c.server;
        EXPECT_EQ(option.Server, QString::fromUtf8(c.host)) << c.server;
        EXPECT_EQ(option.Port, QString::fromUtf8(c.port)) << c.server;
        EXPECT_EQ(option.Database, QString::fromUtf8(c.database)) << c.server;
        EXPECT_EQ(option.Mode, QString::fromUtf8(c.mode)) << c.server;
        EXPECT_EQ(option.UseUnicode, QStringLiteral("True"));
    }
}

// Validate checks Username, then Password, then Database, and stops at the first empty one with
// its message. Server and Port are not required. The summary shows UseSSH as 0 or -1 and
// UseUnicode as given, and never the password.
TEST(TOracleDBLogonOption, ValidateAndSummary)
{
    TOracleDBLogonOption option;
    EXPECT_FALSE(option.Validate());
    EXPECT_EQ(option.ErrorMessage, QStringLiteral("Please enter Username."));
    option.Username = QStringLiteral("scott");
    EXPECT_FALSE(option.Validate());
    EXPECT_EQ(option.ErrorMessage, QStringLiteral("Please enter Password."));
    option.Password = QStringLiteral("tiger");
    EXPECT_FALSE(option.Validate());
    EXPECT_EQ(option.ErrorMessage, QStringLiteral("Please enter Database."));
    option.Database = QStringLiteral("ORCL");
    EXPECT_TRUE(option.Validate());

    option.UseUnicode = QStringLiteral("True");
    EXPECT_EQ(option.GetSummary(), QStringLiteral("DBType: Oracle, UseSSH: 0, UseUnicode: True"));
    option.UseSSH = true;
    EXPECT_EQ(option.GetSummary(), QStringLiteral("DBType: Oracle, UseSSH: -1, UseUnicode: True"));
    EXPECT_FALSE(option.GetSummary().contains(QStringLiteral("tiger")));
    EXPECT_EQ(option.GetTypeName(), QStringLiteral("Oracle"));
}
