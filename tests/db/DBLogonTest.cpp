// Tests of logging on and off from INI sections, command-line parameters and the dialog.
#include "db/DBLogon.h"

#include "app/AppEnvironment.h"
#include "app/Log.h"
#include "db/DBLogonDialog.h"
#include "db/DBObjectFactory.h"
#include "db/LogonOption.h"
#include "db/SSHConnection.h"
#include "db/SshTunnelSource.h"
#include "platform/ssh/LibsshTunnel.h"
#include "platform/Exception.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DatabaseError.h"
#include "tests/support/SqliteFixtures.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestEchoServer.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestSshd.h"
#include "tests/support/UserFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// The one logon type under test, used both to build logons and to name providers.
const QString oracle = QStringLiteral("Oracle");

class Logon : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings and recent-logon files go into this folder, so it is created before any
        // logon is built.
        QDir().mkpath(GetAppDataDir());
        ASSERT_TRUE(dir.isValid());
        database = dir.filePath(QStringLiteral("embedded.db"));
        runSqliteScript(database, QStringLiteral("create table T (X NUMBER(5))"));
        // Oracle connections opened from now on are served by the embedded engine from this SQLite
        // file.
        embedded = std::make_unique<EmbeddedEngineVariable>(database);
        logon = std::make_unique<TDBLogon>(oracle);
        // The cast relies on an Oracle logon handing out an Oracle logon option.
        option = static_cast<TOracleDBLogonOption*>(logon->GetLogonOption());
        taskFile = dir.filePath(QStringLiteral("task.elt"));
    }
    void TearDown() override
    {
        // The logon, and with it its connection, goes first, while the engine that served the
        // connection still exists.
        logon.reset();
        embedded.reset();
    }

    // The error the data-access layer gives for opening an Oracle connection now.
    // The message and code of the error a plain open of the connection raises.
    static std::pair<QString, int> openFailure()
    {
        // A bare connection with no settings gives the same error a logon meets when the engine
        // cannot open its file. An empty pair means the open succeeded.
        dac::Connection connection;
        connection.setProviderName(oracle);
        try {
            connection.open();
        } catch (const dac::DatabaseError& e) {
            return {e.message(), e.code()};
        }
        return {};
    }
    static QString openError() { return openFailure().first; }

    void writeTask(const QByteArray& section)
    {
        // A task file with CRLF line ends whose SourceDB section is the bytes passed in.
        writeBytes(taskFile, "[Export]\r\nTable=T\r\n\r\n[SourceDB]\r\n" + section);
    }

    // Declared first, the temporary user folder outlives every other member.
    TemporaryUserFolder user;
    QTemporaryDir dir;
    QString database;
    QString taskFile;
    std::unique_ptr<EmbeddedEngineVariable> embedded;
    std::unique_ptr<TDBLogon> logon;
    // Points into the logon and is invalid once the logon is reset.
    TOracleDBLogonOption* option = nullptr;
};

// The password is stored in plain text, and the protocol has a server and port, so the address is
// built from its parts.
const QByteArray plainSection = "SavePassword=1\r\nPasswordEncrypted=0\r\nPassword=tiger\r\nUseUnicode=1\r\n"
                                "UseSSH=0\r\nDBType=Oracle\r\nUsername=scott\r\nProtocol=TCP/IP Connect\r\n"
                                "Server=dbhost\r\nPort=1521\r\nDatabase=ORCL\r\nMode=\r\n";

} // namespace

TEST_F(Logon, FromIniOpensTheConnection)
{
    writeTask(plainSection);
    EXPECT_TRUE(logon->LogonFromIni(taskFile, QStringLiteral("SourceDB")));
    EXPECT_TRUE(logon->IsConnected());
    const dac::Connection& connection = *logon->GetConnection();
    // Server, port and database are joined with colons, and Direct marks that the program built
    // this address itself.
    EXPECT_EQ(connection.server(), QStringLiteral("dbhost:1521:ORCL"));
    EXPECT_EQ(connection.userName(), QStringLiteral("scott"));
    EXPECT_EQ(connection.option(QStringLiteral("Direct")), QStringLiteral("True"));
    EXPECT_FALSE(logon->GetSSHConnection()->IsTunnelOpen());

    logon->Logoff();
    EXPECT_FALSE(logon->IsConnected());
}

TEST_F(Logon, FailingOpenFromIniAndFromParams)
{
    // Pointing the engine at a file that does not exist makes every open fail, so both paths must
    // wrap the same error.
    embedded = std::make_unique<EmbeddedEngineVariable>(dir.filePath(QStringLiteral("missing.db")));
    const QString error = openError();
    ASSERT_FALSE(error.isEmpty());

    writeTask(plainSection);
    // Each path adds its own prefix before the engine's message.
    EXPECT_EQ(messageOf([&] { logon->LogonFromIni(taskFile, QStringLiteral("SourceDB")); }),
              QStringLiteral("Can not via ini login database . ") + error);
    EXPECT_EQ(messageOf([&] {
                  logon->LogonFromParams({QStringLiteral("oracle_username=scott"), QStringLiteral("password=tiger"),
                                          QStringLiteral("database=db:1521:ORCL")});
              }),
              QStringLiteral("Can not via cmd login database . ") + error);
    EXPECT_FALSE(logon->IsConnected());

    // The context is added to the server's error, which keeps its kind and code.
    const QString notADatabase = dir.filePath(QStringLiteral("garbage.db"));
    // A file of 4096 'x' bytes is no database, which gives an error with a code of its own.
    writeBytes(notADatabase, QByteArray(4096, 'x'));
    // Resetting first destroys the old engine variable before the new one is built; otherwise both
    // would exist for a moment.
    embedded.reset();
    embedded = std::make_unique<EmbeddedEngineVariable>(notADatabase);
    const int code = openFailure().second;
    ASSERT_NE(code, 0);
    for (bool fromIni : {true, false}) {
        try {
            if (fromIni)
                logon->LogonFromIni(taskFile, QStringLiteral("SourceDB"));
            else
                logon->LogonFromParams({QStringLiteral("database=db:1521:ORCL")});
            // Reached only when the logon raised nothing.
            FAIL() << "nothing raised";
        } catch (const dac::DatabaseError& e) {
            EXPECT_EQ(e.code(), code) << fromIni;
        }
    }
}

TEST_F(Logon, UndecipherablePasswordInATaskFileIsAnError)
{
    // An encrypted password that is not hex text raises an error before any connection is tried.
    writeTask("SavePassword=1\r\nPasswordEncrypted=1\r\nPassword=not hex\r\nUsername=scott\r\n");
    EXPECT_EQ(messageOf([&] { logon->LogonFromIni(taskFile, QStringLiteral("SourceDB")); }),
              QStringLiteral("Error: not a Hex String"));
    EXPECT_FALSE(logon->IsConnected());
}

TEST_F(Logon, FromParamsNeverOpensATunnel)
{
    // The SSH settings point at port 1, where nothing listens, so any tunnel attempt would fail.
    option->UseSSH = true;
    option->SSHOption->Host = QStringLiteral("127.0.0.1");
    option->SSHOption->Port = 1;
    option->SSHOption->UserName = QStringLiteral("nobody");
    // The parameter path ignores UseSSH, so the logon succeeds with no tunnel.
    EXPECT_TRUE(logon->LogonFromParams({QStringLiteral("oracle_username=scott"), QStringLiteral("oracle_password=tiger"),
                                        QStringLiteral("oracle_database=dbhost:1521:ORCL")}));
    EXPECT_FALSE(logon->GetSSHConnection()->IsTunnelOpen());
    EXPECT_EQ(logon->GetConnection()->server(), QStringLiteral("dbhost:1521:ORCL"));
}

// The server text the Oracle client gets, and whether the program builds the address itself
// ("Direct"), for every form a logon can name its database in.
TEST_F(Logon, ServerTextForEveryFormOfTheDatabase)
{
    const char* descriptor = "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=h)(PORT=1521))(CONNECT_DATA=(SERVICE_NAME=s)))";
    // Aliases, host:port/service and full descriptors go to the client unchanged with Direct
    // False. Only host:port:SID and host:port:sn= forms count as Direct, under either key name.
    const struct { const char* database; const char* server; const char* direct; } arguments[] = {
        {"PROD", "PROD", "False"},
        {"dbhost:1521/ORCLPDB", "dbhost:1521/ORCLPDB", "False"},
        {"dbhost:1521:ORCL", "dbhost:1521:ORCL", "True"},
        {"dbhost:1521:sn=SALES", "dbhost:1521:sn=SALES", "True"},
        {descriptor, descriptor, "False"},
    };
    for (const auto& c : arguments) {
        for (const char* key : {"database=", "oracle_database="}) {
            TDBLogon fresh(oracle);
            ASSERT_TRUE(fresh.LogonFromParams({QStringLiteral("username=scott"), QLatin1String(key) + QLatin1String(c.database)}));
            EXPECT_EQ(fresh.GetConnection()->server(), QLatin1String(c.server)) << key << c.database;
            EXPECT_EQ(fresh.GetConnection()->option(QStringLiteral("Direct")), QLatin1String(c.direct)) << key << c.database;
        }
    }

    // OCI Connect uses Database as it stands and ignores Server. With TCP/IP and a server the
    // address is built from server, port and database, with port 1521 when none is given.
    // Otherwise the form of Database decides Direct.
    const struct { const char* section; const char* server; const char* direct; } sections[] = {
        {"Protocol=OCI Connect\r\nDatabase=PROD\r\n", "PROD", "False"},
        {"Protocol=OCI Connect\r\nServer=ignored\r\nDatabase=dbhost:1521/ORCLPDB\r\n", "dbhost:1521/ORCLPDB", "False"},
        {"Database=PROD\r\n", "PROD", "False"},
        {"Protocol=TCP/IP Connect\r\nDatabase=PROD\r\n", "PROD", "False"},
        {"Database=dbhost:1521/ORCLPDB\r\n", "dbhost:1521/ORCLPDB", "False"},
        {"Database=dbhost:1521:ORCL\r\n", "dbhost:1521:ORCL", "True"},
        {"Protocol=TCP/IP Connect\r\nServer=dbhost\r\nPort=1522\r\nDatabase=ORCL\r\n", "dbhost:1522:ORCL", "True"},
        {"Protocol=TCP/IP Connect\r\nServer=dbhost\r\nDatabase=ORCL\r\n", "dbhost:1521:ORCL", "True"},
    };
    for (const auto& c : sections) {
        writeTask(QByteArray("Username=scott\r\n") + c.section);
        TDBLogon fresh(oracle);
        ASSERT_TRUE(fresh.LogonFromIni(taskFile, QStringLiteral("SourceDB")));
        EXPECT_EQ(fresh.GetConnection()->server(), QLatin1String(c.server)) << c.section;
        EXPECT_EQ(fresh.GetConnection()->option(QStringLiteral("Direct")), QLatin1String(c.direct)) << c.section;
    }
}

TEST_F(Logon, ArgumentNamesWithBlanksAreMatchedLikeAnyOther)
{
    // Names and values are trimmed of blanks and tabs, and names match regardless of letter case.
    EXPECT_TRUE(logon->LogonFromParams({QStringLiteral(" Username = scott"), QStringLiteral("\tdatabase =PROD ")}));
    EXPECT_EQ(logon->GetConnection()->userName(), QStringLiteral("scott"));
    EXPECT_EQ(logon->GetConnection()->server(), QStringLiteral("PROD"));
}

TEST_F(Logon, TunnelNeedsTheDatabaseHostAndPort)
{
    // An OCI alias has no host and port to forward to, so the tunnel cannot be set up and the
    // logon fails.
    writeTask("UseSSH=1\r\nSSHHost=127.0.0.1\r\nSSHPort=22\r\nSSHUserName=u\r\nUsername=scott\r\n"
              "Protocol=OCI Connect\r\nDatabase=PROD_ALIAS\r\n");
    const QString message = messageOf([&] { logon->LogonFromIni(taskFile, QStringLiteral("SourceDB")); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Can not via ini login database . At SSH connect: SSH tunneling "
                                                  "needs the database server's host and port")))
        << message.toStdString();
    EXPECT_FALSE(logon->IsConnected());
}

namespace {

// Two neighbouring ports of 127.0.0.1 free right now (the tunnel may skip one).
int freeLocalPort()
{
    // Port 0 lets the system choose. The port is free only after the probe closes, and only until
    // something else binds it; 0 means listening failed.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Sends the bytes to the local port and reads until as many bytes came back or a ten-second wait
// passes without data; an empty result means the connection failed.
QByteArray throughTunnel(int port, const QByteArray& bytes)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(10000))
        return {};
    socket.write(bytes);
    QByteArray received;
    while (received.size() < bytes.size() && socket.waitForReadyRead(10000))
        received += socket.readAll();
    return received;
}

} // namespace

TEST_F(Logon, TunnelForwardsToTheLogonsOwnHostAndPort)
{
    // Without a usable test SSH server the test is skipped, not failed.
    if (const QString reason = TestSshd::unavailableReason(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    TestSshd sshd;
    QString error;
    ASSERT_TRUE(sshd.start(&error)) << error.toStdString();
    SetSshTunnelMaker(makeLibsshTunnel); // the program loads it as a module
    // A shared_ptr holding null still calls its deleter, so the tunnel maker is cleared at scope
    // exit even when an ASSERT returns early.
    const std::shared_ptr<void> restoreMaker(nullptr, [](void*) { SetSshTunnelMaker({}); });
    // The echo server plays the database listener, so bytes sent through the tunnel come back
    // unchanged.
    TestEchoServer listener; // plays the database listener
    ASSERT_GT(listener.port(), 0);

    // Server and Port name the echo server; the SSH password is stored in plain text.
    const QByteArray section = "UseSSH=1\r\nSSHHost=127.0.0.1\r\nSSHPort=" + QByteArray::number(sshd.port())
        + "\r\nSSHUserName=" + TestSshd::userName.toUtf8() + "\r\nSSHSavePassword=1\r\nSSHPasswordEncrypted=0\r\n"
        + "SSHPassword=" + TestSshd::password.toUtf8() + "\r\nUsername=scott\r\nSavePassword=1\r\nPassword=tiger\r\n"
        + "Protocol=TCP/IP Connect\r\nServer=127.0.0.1\r\nPort=" + QByteArray::number(listener.port())
        + "\r\nDatabase=ORCL\r\n";
    writeTask(section);
    TSSHConnection& ssh = *logon->GetSSHConnection();
    ssh.LocalPort = freeLocalPort();

    // A command-line run cannot confirm a key it does not know yet.
    TMemoryLogAppender log;
    // The log is captured only around the refused logon.
    TLog::GetGlobalLogger()->AddAppender(&log);
    const QString refused = messageOf([&] { logon->LogonFromIni(taskFile, QStringLiteral("SourceDB")); });
    TLog::GetGlobalLogger()->RemoveAppender(&log);
    // With no way to ask, an unknown host key stops the logon, and the message carries the SSH
    // step.
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Can not via ini login database . At SSH connect: The key of SSH "
                                                  "server")))
        << refused.toStdString();
    EXPECT_TRUE(log.GetText().contains(QStringLiteral("is not known yet"))) << "the refusal is logged";
    EXPECT_FALSE(logon->IsConnected());

    // Through the dialog the key is confirmed once.
    FakePrompts prompts;
    // One Yes answers the host-key question; AskUnknownHostKey lets the prompt be put at all.
    prompts.answers.push_back(Prompts::Yes);
    ssh.AskUnknownHostKey = true;
    ASSERT_TRUE(logon->LogonFromIni(taskFile, QStringLiteral("SourceDB")));
    ASSERT_TRUE(ssh.IsTunnelOpen());
    EXPECT_EQ(ssh.RemoteHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(ssh.RemotePort, listener.port());
    // The client is sent to the tunnel's local end with the same SID, so Direct stays in effect.
    EXPECT_EQ(logon->GetConnection()->server(),
              QStringLiteral("127.0.0.1:") + QString::number(ssh.LocalPort) + QStringLiteral(":ORCL"))
        << "the same SID at the tunnel's local end";
    // 19 bytes repeated 50 times gives 950 bytes, which may arrive in several reads; the helper
    // keeps reading until all are back.
    const QByteArray bytes = QByteArray("listener handshake ").repeated(50);
    EXPECT_EQ(throughTunnel(ssh.LocalPort, bytes), bytes) << "the tunnel reaches the logon's own host and port";

    // Logging off closes the tunnel as well as the connection.
    logon->Logoff();
    EXPECT_FALSE(logon->IsConnected());
    EXPECT_FALSE(ssh.IsTunnelOpen());

    // The key is known now; a database that cannot be opened leaves no tunnel behind.
    embedded = std::make_unique<EmbeddedEngineVariable>(dir.filePath(QStringLiteral("missing.db")));
    EXPECT_EQ(messageOf([&] { logon->LogonFromIni(taskFile, QStringLiteral("SourceDB")); }),
              QStringLiteral("Can not via ini login database . ") + openError());
    // The key was confirmed once, so the failed logon asks nothing more.
    EXPECT_EQ(prompts.questions.size(), 1) << "a known key is not asked about again";
    EXPECT_FALSE(ssh.IsTunnelOpen());
}

TEST_F(Logon, WithoutADialogTheDialogLogonFails)
{
    // No logon-form maker is set here, so the logon has no dialog and the dialog logon returns
    // false.
    EXPECT_EQ(logon->GetLogonForm(), nullptr);
    EXPECT_FALSE(logon->LogonWithDialog());
}

namespace {

// A logon dialog without a window: ShowLogon runs the test's onShow.
class RecordingLogonForm : public TDBLogonDialog {
public:
    void SetSSHConnection(TSSHConnection* SSH) override { SSHConnection = SSH; }
    void SetLogonOption(TDBLogonOption* Option) override { LogonOption = Option; }
    // The controller's call to hand over its connection is recorded under this name, so the order
    // check sees it.
    void SetConnection(dac::Connection* AConnection) override
    {
        Connection = AConnection;
        calls << QStringLiteral("InitForConnection");
    }
    // The mode is recorded as its integer value.
    void SetMode(TLogonFormMode Mode) override { calls << QStringLiteral("SetMode %1").arg(static_cast<int>(Mode)); }
    // ShowLogon runs onShow in place of a window, so a test can act as the user would.
    void ShowLogon() override
    {
        calls << QStringLiteral("exec");
        if (onShow)
            onShow(*this);
    }
    dac::Connection* GetConnection() const { return Connection; }
    TSSHConnection* GetSSHConnection() const { return SSHConnection; }
    TDBLogonOption* GetLogonOption() const { return LogonOption; }

    QStringList calls;
    std::function<void(RecordingLogonForm&)> onShow;

private:
    dac::Connection* Connection = nullptr;
    TSSHConnection* SSHConnection = nullptr;
    TDBLogonOption* LogonOption = nullptr;
};

class DialogLogon : public Logon {
protected:
    void SetUp() override
    {
        // The maker is set before the base SetUp builds the logon, because the logon asks the
        // factory for its form while being built. Only the Oracle type gets a form.
        TDBObjectFactory::SetLogonFormMaker([this](const QString& type) -> std::unique_ptr<TDBLogonDialog> {
            if (type != oracle)
                return nullptr;
            auto form = std::make_unique<RecordingLogonForm>();
            // A plain pointer is kept so tests can reach the form the logon received.
            form_ = form.get();
            return form;
        });
        Logon::SetUp();
    }
    void TearDown() override
    {
        Logon::TearDown();
        // The maker is cleared only after the logon is gone, so later tests build logons without a
        // dialog.
        TDBObjectFactory::SetLogonFormMaker(nullptr);
    }
    RecordingLogonForm* form_ = nullptr;
};

} // namespace

TEST_F(DialogLogon, TheDialogConnectsAndTheControllerReportsIt)
{
    ASSERT_NE(form_, nullptr);
    EXPECT_EQ(logon->GetLogonForm(), form_);
    EXPECT_EQ(form_->GetSSHConnection(), logon->GetSSHConnection());
    EXPECT_EQ(form_->GetLogonOption(), logon->GetLogonOption());

    // Acts as a user filling the dialog: it sets the fields, applies them to the connection and
    // SSH connection, opens the connection and adds it to the recent list.
    form_->onShow = [&](RecordingLogonForm& form) {
        auto& formOption = static_cast<TOracleDBLogonOption&>(*form.GetLogonOption());
        formOption.Username = QStringLiteral("scott");
        formOption.Password = QStringLiteral("tiger");
        formOption.Protocol = QStringLiteral("TCP/IP Connect");
        formOption.Server = QStringLiteral("dbhost");
        formOption.Port = QStringLiteral("1521");
        formOption.Database = QStringLiteral("ORCL");
        formOption.ApplyToLogon(*form.GetConnection(), *form.GetSSHConnection());
        form.GetConnection()->open();
        formOption.AddToRecent(formOption.GetDescription(*form.GetConnection()));
    };
    EXPECT_TRUE(logon->LogonWithDialog());
    // The connection is handed over before the mode is set, and both before the dialog is shown.
    EXPECT_EQ(form_->calls, (QStringList{"InitForConnection", "SetMode 1", "exec"}));
    EXPECT_EQ(form_->GetConnection(), logon->GetConnection());
    QStringList recent;
    option->ListRecent(recent);
    EXPECT_EQ(recent, QStringList{"scott@dbhost:1521:ORCL"});

    logon->Logoff();
    form_->onShow = nullptr;
    // With onShow cleared the dialog closes with the connection still closed, so the logon reports
    // failure.
    EXPECT_FALSE(logon->LogonWithDialog()) << "closed without connecting";
}

TEST_F(DialogLogon, TheWindowRunMayFreeTheDialogFirst)
{
    ASSERT_NE(form_, nullptr);
    // Deleted from outside, the form must no longer be reported by the logon.
    delete form_; // the window run frees every top-level window before the services
    EXPECT_EQ(logon->GetLogonForm(), nullptr);
    EXPECT_FALSE(logon->LogonWithDialog());
    logon.reset(); // and the controller does not free it again
}

// ---- recent logons ----

namespace {

class RecentLogons : public Logon {
protected:
    // The recent list maps a display name to the settings file saved for it.
    QString savedFile(const QString& displayName) { return option->RecentList->FilePathOf(displayName); }

    void logOn(const QString& user)
    {
        option->Username = user;
        // Every entry gets a display name of the form user@host:port:SID.
        option->AddToRecent(user + QStringLiteral("@dbhost:1521:ORCL"));
    }

    // A fixed clock makes the saved file names, which are built from the time, predictable.
    ManualClock clock{QDateTime(QDate(2021, 4, 11), QTime(9, 5, 7))};
};

} // namespace

TEST_F(RecentLogons, SavedFileAndListEntry)
{
    // An empty prefix gives the plain recent list file.
    option->OpenRecentList(QString());
    option->SavePassword = true;
    option->Password = QStringLiteral("tiger");
    option->Protocol = QStringLiteral("TCP/IP Connect");
    logOn(QStringLiteral("scott"));

    // The file name is the provider name followed by the clock's time to the second.
    const QString file = GetAppDataDir() + QStringLiteral("Oracle_2021_04_11_09_05_07.ini");
    EXPECT_EQ(savedFile(QStringLiteral("scott@dbhost:1521:ORCL")), file);
    const QByteArray text = readBytes(file);
    // Although SavePassword is on, the password is written encrypted as hex text, not as typed.
    EXPECT_TRUE(text.startsWith("[Oracle]\r\nSavePassword=1\r\nPasswordEncrypted=1\r\nPavwhity=28X77E839H22IWF1\r\n"))
        << text.toStdString();
    EXPECT_FALSE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        << "a saved password is readable by its owner only";
    // Each list line holds the save time, the file path and the display name, separated by bars
    // and ending in CRLF.
    EXPECT_EQ(readBytes(GetAppDataDir() + QStringLiteral("recent_oracle_list.txt")),
              QByteArray("2021-04-11 09:05:07|") + file.toUtf8() + "|scott@dbhost:1521:ORCL\r\n");

    option->Username = QStringLiteral("changed");
    option->Password.clear();
    // The display name is matched regardless of letter case, and loading fills user name and
    // password back in.
    option->LoadRecent(QStringLiteral("SCOTT@dbhost:1521:ORCL"));
    EXPECT_EQ(option->Username, QStringLiteral("scott"));
    EXPECT_EQ(option->Password, QStringLiteral("tiger"));

    option->LoadRecent(QStringLiteral("nobody@nowhere"));
    EXPECT_EQ(option->Username, QStringLiteral("scott")) << "an unknown name loads nothing";
}

TEST_F(RecentLogons, SameDisplayNameTwiceKeepsTheNewerFile)
{
    logOn(QStringLiteral("scott"));
    const QString older = savedFile(QStringLiteral("scott@dbhost:1521:ORCL"));
    // One minute later the time-based file name differs, so the newer save gets a file of its own.
    clock.advance(60 * 1000);
    logOn(QStringLiteral("scott"));
    const QString newer = savedFile(QStringLiteral("scott@dbhost:1521:ORCL"));

    EXPECT_NE(older, newer);
    // Saving the same display name again removes the older file and keeps one list entry.
    EXPECT_FALSE(QFileInfo::exists(older));
    EXPECT_TRUE(QFileInfo::exists(newer));
    EXPECT_EQ(option->RecentList->Count(), 1);
}

TEST_F(RecentLogons, TwoLogonsWithinOneSecondKeepTwoFiles)
{
    logOn(QStringLiteral("scott"));
    // All three saves fall in one clock second, so the time alone cannot make their file names
    // differ.
    logOn(QStringLiteral("scott")); // the same name again in the same second
    logOn(QStringLiteral("adams"));
    const QString scott = savedFile(QStringLiteral("scott@dbhost:1521:ORCL"));
    const QString adams = savedFile(QStringLiteral("adams@dbhost:1521:ORCL"));
    EXPECT_NE(scott, adams);
    EXPECT_TRUE(QFileInfo::exists(scott)) << "not deleted as the older entry's file";
    EXPECT_TRUE(QFileInfo::exists(adams));
    EXPECT_TRUE(readBytes(scott).contains("Username=scott"));
    EXPECT_TRUE(readBytes(adams).contains("Username=adams"));
}

TEST_F(RecentLogons, TheTwentyFirstDropsTheOldest)
{
    QStringList files;
    // 21 saves one second apart; the list keeps 20, and the file of the first entry is removed.
    for (int i = 1; i <= 21; ++i) {
        logOn(QStringLiteral("user%1").arg(i));
        files << savedFile(QStringLiteral("user%1@dbhost:1521:ORCL").arg(i));
        clock.advance(1000);
    }
    EXPECT_EQ(option->RecentList->Count(), 20);
    EXPECT_FALSE(QFileInfo::exists(files.first()));
    EXPECT_TRUE(QFileInfo::exists(files[1]));
    EXPECT_TRUE(QFileInfo::exists(files.last()));
    QStringList names;
    option->ListRecent(names);
    // Newest first, so the second user, the oldest one kept, ends the list.
    EXPECT_EQ(names.first(), QStringLiteral("user21@dbhost:1521:ORCL")) << "newest first";
    EXPECT_EQ(names.last(), QStringLiteral("user2@dbhost:1521:ORCL"));
}

TEST_F(RecentLogons, PrefixedListsForSourceAndTarget)
{
    // The prefix is lower-cased into the list file's name, and each prefix keeps a list of its
    // own.
    option->OpenRecentList(QStringLiteral("Source"));
    logOn(QStringLiteral("scott"));
    EXPECT_TRUE(QFileInfo::exists(GetAppDataDir() + QStringLiteral("recent_source_oracle_list.txt")));
    option->OpenRecentList(QStringLiteral("Dest"));
    QStringList names;
    option->ListRecent(names);
    EXPECT_TRUE(names.isEmpty());
    logOn(QStringLiteral("adams"));
    EXPECT_TRUE(QFileInfo::exists(GetAppDataDir() + QStringLiteral("recent_dest_oracle_list.txt")));
}

TEST_F(RecentLogons, UndecipherablePasswordsAreDroppedWithAWarning)
{
    option->SavePassword = true;
    option->Password = QStringLiteral("tiger");
    option->UseSSH = true;
    option->SSHOption->Host = QStringLiteral("jump");
    option->SSHOption->SavePassword = true;
    option->SSHOption->Password = QStringLiteral("secret");
    logOn(QStringLiteral("scott"));
    const QString file = savedFile(QStringLiteral("scott@dbhost:1521:ORCL"));
    QByteArray text = readBytes(file);
    // Both stored passwords are made unreadable: one is replaced, the other gets non-hex
    // characters put before it.
    text.replace("Pavwhity=28X77E839H22IWF1", "Password=damaged!");
    text.replace("SSHPassword=", "SSHPassword=zz");
    writeBytes(file, text);

    option->Username.clear();
    option->SSHOption->Host.clear();
    TMemoryLogAppender log;
    TLog::GetGlobalLogger()->AddAppender(&log);
    option->LoadRecent(QStringLiteral("scott@dbhost:1521:ORCL"));
    TLog::GetGlobalLogger()->RemoveAppender(&log);

    // The other fields still load; only the two passwords are cleared, each with one warning.
    EXPECT_EQ(option->Username, QStringLiteral("scott"));
    EXPECT_EQ(option->Password, QString());
    EXPECT_EQ(option->SSHOption->Host, QStringLiteral("jump"));
    EXPECT_EQ(option->SSHOption->Password, QString());
    EXPECT_EQ(log.Lines.size(), 2);
    for (const QString& line : log.Lines) {
        EXPECT_TRUE(line.contains(LogLevelPrefix(llWarn))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("can not be deciphered"))) << line.toStdString();
    }

    // The same file read as a task file stays an error.
    EXPECT_EQ(messageOf([&] { option->LoadFromIni(file, oracle); }), QStringLiteral("Error: not a Hex String"));
}

// ---- the rest of the controller ----

TEST_F(Logon, OtherTypesHaveNoLogon)
{
    // Building a logon for a type that has none raises an error naming the type.
    EXPECT_EQ(messageOf([] { TDBLogon("SQLite"); }), QStringLiteral("There is no logon for the database type \"SQLite\""));
}

TEST_F(Logon, MySqlDatabaseOnlyForMySql)
{
    logon->GetConnection()->setDatabase(QStringLiteral("kept"));
    // For an Oracle logon this leaves the connection's database unchanged.
    logon->SetMySQLDatabase(QStringLiteral("SALES"));
    EXPECT_EQ(logon->GetConnection()->database(), QStringLiteral("kept"));
}

TEST_F(Logon, FacadeReportsAndEndsTheLogon)
{
    TDBObjectFactory factory(oracle);
    TDBFacade facade;
    // The facade reports on the logon its factory holds, and Logoff on the facade returns true and
    // ends it.
    facade.SetFactory(&factory);
    EXPECT_FALSE(facade.IsConnected());
    writeTask(plainSection);
    ASSERT_TRUE(factory.GetDBLogon()->LogonFromIni(taskFile, QStringLiteral("SourceDB")));
    EXPECT_TRUE(facade.IsConnected());
    EXPECT_TRUE(facade.Logoff());
    EXPECT_FALSE(facade.IsConnected());
}
