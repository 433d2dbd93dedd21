// Tests of the SSH tunnel against a local OpenSSH server: settings, host keys and forwarding.
#include "db/SSHConnection.h"
#include "db/SshTunnelSource.h"

#include "app/AppEnvironment.h"
#include "app/Log.h"
#include "app/Prompts.h"
#include "platform/Exception.h"
#include "platform/ssh/LibsshTunnel.h"
#include "platform/ssh/LocalSocket.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/TestEchoServer.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestSshd.h"
#include "tests/support/UserFolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace {

// Timeout in milliseconds for each socket wait below: sixty seconds.
constexpr int kWaitMs = 60000;
// Message OpenTunnel throws when none of the local ports it tries can be bound.
const QString kBindError = QStringLiteral("Can not use SSH tunneling: bind listen port error.");

// A block of `count` ports of 127.0.0.1 that are free right now; 0 when none was found.
int freePortBlock(int count)
{
    // Each attempt lets the system pick a free port by listening on port 0, then binds that port
    // and the count-1 ports after it, one by one. Up to 50 such starts are tried.
    for (int attempt = 0; attempt < 50; ++attempt) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            continue;
        const int base = probe.serverPort();
        probe.close();
        // The block must stay within the port range; for example, base 65535 with count 2 is
        // skipped.
        if (base + count > 65535)
            continue;
        std::vector<std::unique_ptr<QTcpServer>> held;
        bool free = true;
        // Stops at the first port that cannot be bound. All held listeners are released on return,
        // so the block is free only at that moment.
        for (int port = base; port < base + count && free; ++port) {
            held.push_back(std::make_unique<QTcpServer>());
            free = held.back()->listen(QHostAddress::LocalHost, quint16(port));
        }
        if (free)
            return base;
    }
    // 0 after 50 failed starts; tests that need a real block assert that the result is not 0.
    return 0;
}

// Listeners that keep ports busy while they live.
std::vector<std::unique_ptr<QTcpServer>> occupy(int firstPort, int count)
{
    // A port that cannot be bound fails the test, but the listeners bound so far are still
    // returned. The caller keeps the vector alive for as long as the ports must stay busy.
    std::vector<std::unique_ptr<QTcpServer>> servers;
    for (int port = firstPort; port < firstPort + count; ++port) {
        servers.push_back(std::make_unique<QTcpServer>());
        EXPECT_TRUE(servers.back()->listen(QHostAddress::LocalHost, quint16(port))) << "port " << port;
    }
    return servers;
}

// Every test gets its own per-user folder and prompts that answer without a window; the tunnel
// is linked in (the program loads it as a module).
class SSHConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every host-key question is answered Yes unless a test changes it, and each question is
        // counted in prompts_.questions.
        prompts_.standingAnswer = Prompts::Yes;
        // Installs the libssh tunnel used by OpenTunnel; TearDown clears it so no later test
        // inherits it.
        SetSshTunnelMaker(makeLibsshTunnel);
    }
    void TearDown() override { SetSshTunnelMaker({}); }

    // Path of the stored host keys in the per-user folder; tests check that it exists only after a
    // key was accepted.
    QString keyFile() const { return GetAppDataDir() + QStringLiteral("ssh_known_hosts"); }

    TemporaryUserFolder user_;
    FakePrompts prompts_;
};

TEST_F(SSHConnectionTest, FreshConnectionHasItsStartValues)
{
    // Start values: LocalPort 4217, AuthKind "Password", both ports 0, empty texts, host keys kept
    // in the user's data folder, and no tunnel open.
    TSSHConnection connection;
    EXPECT_EQ(connection.LocalPort, 4217);
    EXPECT_EQ(connection.AuthKind, QStringLiteral("Password"));
    EXPECT_EQ(connection.Port, 0);
    EXPECT_EQ(connection.RemotePort, 0);
    EXPECT_TRUE(connection.Host.isEmpty() && connection.UserName.isEmpty() && connection.Password.isEmpty());
    EXPECT_EQ(connection.Storage.fileName(), user_.dataHome() + QStringLiteral("/Vantrel/ssh_known_hosts"));
    EXPECT_FALSE(connection.IsTunnelOpen());
}

// One case: spoil breaks a single setting of an otherwise valid connection, and message is the
// exact text OpenTunnel must throw.
struct MissingSetting {
    const char* name;
    std::function<void(TSSHConnection&)> spoil;
    const char* message;
};

// gtest prints a parameter through PrintTo when a case fails; without it the struct would be shown
// as raw bytes.
void PrintTo(const MissingSetting& setting, std::ostream* out)
{
    *out << setting.name;
}

class SSHConnectionSettingsTest : public SSHConnectionTest, public ::testing::WithParamInterface<MissingSetting> {};

TEST_P(SSHConnectionSettingsTest, IsRefusedBeforeAnythingIsOpened)
{
    TSSHConnection connection;
    connection.Host = QStringLiteral("127.0.0.1");
    connection.Port = 22;
    connection.UserName = QStringLiteral("someone");
    connection.RemotePort = 1521;
    // Applies this case's one fault after every required setting was made valid.
    GetParam().spoil(connection);

    // Validation must come first: the throw leaves no tunnel, LocalPort at its start value and no
    // host-key question asked.
    EXPECT_EQ(messageOf([&] { connection.OpenTunnel(); }), QString::fromLatin1(GetParam().message));
    EXPECT_FALSE(connection.IsTunnelOpen());
    EXPECT_EQ(connection.LocalPort, 4217);
    EXPECT_EQ(prompts_.questions.size(), 0);
}

// Port 65536 is one past the largest TCP port. The last lambda names each instance after the
// case's name field.
INSTANTIATE_TEST_SUITE_P(
    Settings, SSHConnectionSettingsTest,
    ::testing::Values(
        MissingSetting {"NoHost", [](TSSHConnection& c) { c.Host.clear(); }, "The SSH host is not set."},
        MissingSetting {"PortZero", [](TSSHConnection& c) { c.Port = 0; }, "The SSH port 0 is not valid."},
        MissingSetting {"PortTooLarge", [](TSSHConnection& c) { c.Port = 65536; }, "The SSH port 65536 is not valid."},
        MissingSetting {"NoUser", [](TSSHConnection& c) { c.UserName.clear(); }, "The SSH user name is not set."},
        MissingSetting {"NoRemotePort", [](TSSHConnection& c) { c.RemotePort = 0; },
                        "The port to reach through the SSH tunnel is not set."}),
    [](const ::testing::TestParamInfo<MissingSetting>& info) { return std::string(info.param.name); });

TEST_F(SSHConnectionTest, UnreachableServerFailsAndLeavesNothingOpen)
{
    TSSHConnection connection;
    connection.Host = QStringLiteral("127.0.0.1");
    // A port that was free a moment ago, so nothing should accept the SSH connection.
    connection.Port = freePortBlock(1);
    connection.UserName = QStringLiteral("someone");
    connection.RemotePort = 1521;

    const QString message = messageOf([&] { connection.OpenTunnel(); });

    EXPECT_TRUE(message.startsWith(QStringLiteral("Can not connect to SSH server 127.0.0.1:"))) << message.toStdString();
    EXPECT_FALSE(connection.IsTunnelOpen());
    // No key was received, so the known-hosts file must not be created.
    EXPECT_FALSE(QFile::exists(keyFile()));
}

// Tests against a real sshd on 127.0.0.1 (see TestSshd), shared by the tests of this suite.
class SSHTunnelTest : public SSHConnectionTest {
protected:
    // One sshd serves the whole suite; start and stop run once, around all of its tests.
    static void SetUpTestSuite() { SuiteSshd::start(); }
    static void TearDownTestSuite() { SuiteSshd::stop(); }

    void SetUp() override
    {
        SSHConnectionTest::SetUp();
        // When the suite's sshd cannot run on this machine, every test is skipped with the reason
        // instead of failing.
        if (!SuiteSshd::unavailableReason().isEmpty())
            GTEST_SKIP() << SuiteSshd::unavailableReason().toStdString();
        sshd_ = SuiteSshd::server();
        // A null server with no reason to skip means the start failed; startError says why.
        ASSERT_NE(sshd_, nullptr) << SuiteSshd::startError().toStdString();
        ASSERT_NE(echo_.port(), 0);
    }

    // A connection to the test sshd that reaches the echo server and may ask about keys.
    std::unique_ptr<TSSHConnection> makeConnection(const TRunContext& context = TRunContext::Unattended())
    {
        // The context defaults to an unattended run. Setting AskUnknownHostKey to true asks about
        // unknown keys anyway; some tests reset it to let the context decide.
        auto connection = std::make_unique<TSSHConnection>(context);
        connection->Host = QStringLiteral("127.0.0.1");
        connection->Port = sshd_->port();
        connection->UserName = TestSshd::userName;
        connection->Password = TestSshd::password;
        // The tunnel reaches the echo server's port. LocalPort starts at a port free right now, so
        // it is normally not moved.
        connection->RemotePort = echo_.port();
        connection->LocalPort = freePortBlock(1);
        connection->AskUnknownHostKey = true;
        return connection;
    }

    TestSshd* sshd_ = nullptr;
    TestEchoServer echo_;
};


TEST_F(SSHTunnelTest, UnknownKeyIsConfirmedByTheUserAndStored)
{
    auto connection = makeConnection();
    const int localPort = connection->LocalPort;

    // The fresh user folder knows no key, so exactly one question is asked and answered Yes.
    connection->OpenTunnel();

    ASSERT_TRUE(connection->IsTunnelOpen());
    EXPECT_EQ(connection->LocalPort, localPort);
    EXPECT_EQ(prompts_.questions.size(), 1);
    // The question shows the server key's MD5 fingerprint and, for this ed25519 key, a length of
    // 256 bits.
    EXPECT_EQ(prompts_.questions.last(),
              QStringLiteral("The authenticity of server can not be verified.\r\n"
                             "Fingerprint for the key received from server: %1.\r\n"
                             "Key length: 256 bits.\r\n"
                             "Are you sure you want to continue connecting?")
                  .arg(sshd_->hostKeyMd5()));
    const QByteArray stored = readBytes(keyFile());
    EXPECT_TRUE(stored.contains(QStringLiteral("[127.0.0.1]:%1 ssh-ed25519 ").arg(sshd_->port()).toLatin1()))
        << stored.toStdString();
    // With no RemoteHost the tunnel reaches the SSH host itself, here where the echo server runs.
    EXPECT_EQ(roundTrip(connection->LocalPort, "through the tunnel"), QByteArray("through the tunnel"));
}

TEST_F(SSHTunnelTest, StoredKeyPassesWithoutAQuestion)
{
    // The first connection accepts and stores the key, using up one question.
    makeConnection()->OpenTunnel();
    ASSERT_EQ(prompts_.questions.size(), 1);

    auto later = makeConnection();
    // A new connection object finds the stored key in the file, so no second question is asked.
    later->OpenTunnel();

    EXPECT_TRUE(later->IsTunnelOpen());
    EXPECT_EQ(prompts_.questions.size(), 1);
}

class SSHTunnelDeclineTest : public SSHTunnelTest, public ::testing::WithParamInterface<Prompts::Answer> {};

TEST_P(SSHTunnelDeclineTest, DeclinedKeyIsNotStoredAndAskedAgainNextTime)
{
    // Both No and Cancel count as refusing the key.
    prompts_.standingAnswer = GetParam();
    auto connection = makeConnection();

    EXPECT_EQ(messageOf([&] { connection->OpenTunnel(); }),
              QStringLiteral("The key of SSH server 127.0.0.1:%1 was not accepted.").arg(sshd_->port()));
    EXPECT_FALSE(connection->IsTunnelOpen());
    EXPECT_FALSE(QFile::exists(keyFile()));

    // A declined key was not stored, so the next attempt asks again, which makes two questions.
    messageOf([&] { connection->OpenTunnel(); });
    EXPECT_EQ(prompts_.questions.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Answers, SSHTunnelDeclineTest, ::testing::Values(Prompts::No, Prompts::Cancel),
                         [](const ::testing::TestParamInfo<Prompts::Answer>& info) {
                             // Names the two instances after their answer.
                             return std::string(info.param == Prompts::No ? "No" : "Cancel");
                         });

TEST_F(SSHTunnelTest, ChangedKeyIsRefusedAndNeverOfferedForReplacement)
{
    auto connection = makeConnection();
    // Opening once stores the first key, and Close ends the tunnel before the server is changed.
    connection->OpenTunnel();
    connection->Close();
    const QByteArray storedBefore = readBytes(keyFile());
    // The sshd is stopped, given a new host key and started again, so the stored key no longer
    // matches.
    sshd_->stop();
    QString error;
    ASSERT_TRUE(sshd_->replaceHostKey(&error)) << error.toStdString();
    ASSERT_TRUE(sshd_->start(&error)) << error.toStdString();
    // A memory appender catches the log of the refused attempt. It is removed right after the
    // call, before it goes out of scope.
    TMemoryLogAppender log;
    TLog::GetGlobalLogger()->AddAppender(&log);

    const QString message = messageOf([&] { connection->OpenTunnel(); });

    TLog::GetGlobalLogger()->RemoveAppender(&log);
    EXPECT_TRUE(message.startsWith(QStringLiteral("The key received from SSH server 127.0.0.1:%1 differs from the "
                                                  "key stored for it. The connection is refused"
                                                  ).arg(sshd_->port())))
        << message.toStdString();
    EXPECT_TRUE(message.contains(sshd_->hostKeyMd5()));
    // The count is still one, from the first open, because a changed key is never put to the user.
    EXPECT_EQ(prompts_.questions.size(), 1);
    EXPECT_FALSE(connection->IsTunnelOpen());
    // The file still holds the old key, byte for byte.
    EXPECT_EQ(readBytes(keyFile()), storedBefore);
    EXPECT_TRUE(log.GetText().contains(QStringLiteral("differs from the key stored")));
}

TEST_F(SSHTunnelTest, WrongPasswordFailsBeforeAnyPortIsTaken)
{
    auto connection = makeConnection();
    connection->Password = QStringLiteral("not-the-password");
    // The port is kept to show below that it was never bound.
    const int localPort = connection->LocalPort;

    const QString message = messageOf([&] { connection->OpenTunnel(); });

    EXPECT_TRUE(message.startsWith(QStringLiteral("SSH authentication failed for user vtest at 127.0.0.1:")))
        << message.toStdString();
    EXPECT_FALSE(connection->IsTunnelOpen());
    EXPECT_EQ(connection->LocalPort, localPort);
    QString error;
    // Binding that same port succeeds afterwards, so authentication failed before the tunnel took
    // any local port.
    EXPECT_TRUE(LocalSocket::listenOnLoopback(localPort, &error).isValid());
}

TEST_F(SSHTunnelTest, OneMebibyteGoesThroughAndComesBackUnchanged)
{
    auto connection = makeConnection();
    // RemoteHost is set explicitly here, unlike in the other tests, which leave it empty.
    connection->RemoteHost = QStringLiteral("127.0.0.1");
    connection->OpenTunnel();
    // A fixed seed makes the megabyte the same on every run.
    std::mt19937 generator(7);
    QByteArray payload(1024 * 1024, Qt::Uninitialized);
    for (char& byte : payload)
        byte = char(generator() & 0xFF);

    const QByteArray received = roundTrip(connection->LocalPort, payload);

    EXPECT_EQ(received.size(), payload.size());
    EXPECT_TRUE(received == payload);
    // No forwarding error was recorded during the transfer.
    EXPECT_EQ(connection->LastTunnelError(), QString());
}

TEST_F(SSHTunnelTest, BusyPortIsSkipped)
{
    const int base = freePortBlock(2);
    ASSERT_NE(base, 0);
    // Only the first of the two free ports is held busy; busy lives until the end of the test.
    auto busy = occupy(base, 1);
    auto connection = makeConnection();
    connection->LocalPort = base;

    connection->OpenTunnel();

    // The tunnel moves on to the next port and updates LocalPort to it.
    EXPECT_EQ(connection->LocalPort, base + 1);
    EXPECT_EQ(roundTrip(base + 1, "skipped one"), QByteArray("skipped one"));
}

TEST_F(SSHTunnelTest, ThreeBusyPortsFailTheTunnelAndTheNextAttemptStartsAfterThem)
{
    // Four ports: three to keep busy and a fourth that must stay free for the second attempt.
    const int base = freePortBlock(4);
    ASSERT_NE(base, 0);
    auto connection = makeConnection();
    connection->LocalPort = base;
    {
        // Ports base to base+2 are held only inside this block.
        auto busy = occupy(base, 3);
        EXPECT_EQ(messageOf([&] { connection->OpenTunnel(); }), kBindError);
        EXPECT_FALSE(connection->IsTunnelOpen());
        // After three failed ports, LocalPort points past them. With base 40000, ports 40000 to
        // 40002 were tried and LocalPort is left at 40003.
        EXPECT_EQ(connection->LocalPort, base + 3);
    }

    // The busy listeners are gone now, but the next attempt starts at base+3 and opens there.
    connection->OpenTunnel();

    EXPECT_EQ(connection->LocalPort, base + 3);
    EXPECT_EQ(roundTrip(base + 3, "fourth port"), QByteArray("fourth port"));
}

TEST_F(SSHTunnelTest, CommandLineRunRefusesAnUnknownKeyWithoutAsking)
{
    auto connection = makeConnection();
    // Clearing the optional lets the run context decide. makeConnection's default context is
    // unattended, so no question may be asked.
    connection->AskUnknownHostKey.reset(); // decided by the run mode: no window run here
    TMemoryLogAppender log;
    TLog::GetGlobalLogger()->AddAppender(&log);

    const QString message = messageOf([&] { connection->OpenTunnel(); });

    TLog::GetGlobalLogger()->RemoveAppender(&log);
    EXPECT_TRUE(message.startsWith(QStringLiteral("The key of SSH server 127.0.0.1:%1 is not known yet, and a "
                                                  "command-line run can not ask to accept it.")
                                       .arg(sshd_->port())))
        << message.toStdString();
    EXPECT_EQ(prompts_.questions.size(), 0);
    EXPECT_FALSE(connection->IsTunnelOpen());
    EXPECT_FALSE(QFile::exists(keyFile()));
    // The refusal is also logged as an error.
    EXPECT_TRUE(log.GetText().contains(QStringLiteral("[error]"))) << log.GetText().toStdString();
    EXPECT_TRUE(log.GetText().contains(QStringLiteral("is not known yet")));
}

TEST_F(SSHTunnelTest, AnInteractiveRunAsksAboutAnUnknownKey)
{
    // A context marked interactive turns the same unknown key into a question.
    TRunContext windowRun;
    windowRun.Interactive = true;
    auto connection = makeConnection(windowRun);
    connection->AskUnknownHostKey.reset(); // decided by the run's context

    connection->OpenTunnel();

    EXPECT_EQ(prompts_.questions.size(), 1);
    EXPECT_TRUE(connection->IsTunnelOpen());
}

TEST_F(SSHTunnelTest, CommandLineRunAcceptsAKeyStoredEarlier)
{
    // A first connection, which may ask, stores the key.
    makeConnection()->OpenTunnel();
    auto connection = makeConnection();
    // false forbids questions, but a stored key needs none, so the tunnel opens and the count
    // stays at one.
    connection->AskUnknownHostKey = false;

    connection->OpenTunnel();

    EXPECT_TRUE(connection->IsTunnelOpen());
    EXPECT_EQ(prompts_.questions.size(), 1);
}

TEST_F(SSHTunnelTest, AuthKindOtherThanPasswordUsesPublicKeys)
{
    auto connection = makeConnection();
    // Any AuthKind other than "Password" selects public-key authentication, so the password from
    // makeConnection is not used.
    connection->AuthKind = QStringLiteral("PublicKey");

    // The test account has no key, and the server takes none: the right password does not help.
    const QString message = messageOf([&] { connection->OpenTunnel(); });

    EXPECT_TRUE(message.startsWith(QStringLiteral("SSH public-key authentication failed for user vtest")))
        << message.toStdString();
    EXPECT_FALSE(connection->IsTunnelOpen());
}

TEST_F(SSHTunnelTest, CloseEndsForwardedConnectionsAndFreesThePort)
{
    auto connection = makeConnection();
    connection->OpenTunnel();
    const int port = connection->LocalPort;
    QTcpSocket client;
    // A client goes through the tunnel and waits for the echo of "ping", so one forwarded
    // connection is fully set up before Close.
    client.connectToHost(QHostAddress::LocalHost, quint16(port));
    ASSERT_TRUE(client.waitForConnected(kWaitMs));
    client.write("ping");
    ASSERT_TRUE(client.waitForReadyRead(kWaitMs));

    connection->Close();

    EXPECT_FALSE(connection->IsTunnelOpen());
    // The client may already be disconnected; otherwise it must see the disconnect within the
    // wait.
    EXPECT_TRUE(client.state() == QAbstractSocket::UnconnectedState || client.waitForDisconnected(kWaitMs));
    // The echo server must see its one connection closed, which shows that Close also ended the
    // forwarded side.
    EXPECT_TRUE(echo_.waitForClosed(1, kWaitMs));
    QString error;
    // The local port can be bound again after Close.
    EXPECT_TRUE(LocalSocket::listenOnLoopback(port, &error).isValid()) << error.toStdString();
}

TEST_F(SSHTunnelTest, RefusedForwardingIsReportedAfterTheTunnelOpened)
{
    auto connection = makeConnection();
    // This port was free a moment ago, so the sshd's forwarding to it is refused.
    connection->RemotePort = freePortBlock(1); // nothing listens there
    // OpenTunnel still succeeds, because forwarding is tried only when a local client connects.
    connection->OpenTunnel();

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, quint16(connection->LocalPort));
    ASSERT_TRUE(client.waitForConnected(kWaitMs));
    // The refused channel closes the local client. The error is kept for LastTunnelError, while
    // the tunnel itself stays open.
    EXPECT_TRUE(client.waitForDisconnected(kWaitMs));
    EXPECT_TRUE(connection->LastTunnelError().contains(QStringLiteral("did not open a channel")))
        << connection->LastTunnelError().toStdString();
    EXPECT_TRUE(connection->IsTunnelOpen());
}

// ---- the stored SSH settings ----

// A stand-in for the logon option's cipher: reversible, and strict about its input like the real one.
QString fakeEncrypt(const QString& text)
{
    // Upper-case hex of the UTF-8 bytes, so the saved text can be predicted in a test.
    return QString::fromLatin1(text.toUtf8().toHex().toUpper());
}

QString fakeDecrypt(const QString& text)
{
    // Any character that is not a hex digit throws the message DecryptStringHex throws for bad
    // input, so load failures can be checked.
    for (const QChar c : text) {
        if (!c.isDigit() && !QStringLiteral("ABCDEFabcdef").contains(c))
            throw Exception(QStringLiteral("Error: not a Hex String"));
    }
    // An empty text gives an empty password.
    return QString::fromUtf8(QByteArray::fromHex(text.toLatin1()));
}

TSSHConnectionOption optionWithCipher()
{
    // Both hooks are set, because saving with SavePassword enciphers and loading with
    // SSHPasswordEncrypted=1 deciphers.
    TSSHConnectionOption option;
    option.EncryptPassword = fakeEncrypt;
    option.DecryptPassword = fakeDecrypt;
    return option;
}

class SSHConnectionOptionTest : public ::testing::Test {
protected:
    // The ini file in this test's temporary folder, made by writeFile or SaveToIni.
    QString file() const { return dir_.path() + QStringLiteral("/logon.ini"); }
    void writeFile(const QByteArray& text) { writeBytes(file(), text); }

    QTemporaryDir dir_;
};

TEST_F(SSHConnectionOptionTest, FreshOptionIsEmptyWithPortZero)
{
    // A fresh option has Port 0, while loading a file that has no SSHPort gives 22.
    const TSSHConnectionOption option;
    EXPECT_TRUE(option.Host.isEmpty() && option.UserName.isEmpty() && option.Password.isEmpty());
    EXPECT_EQ(option.Port, 0);
    EXPECT_FALSE(option.SavePassword);
    EXPECT_FALSE(option.PasswordEncrypted);
}

TEST_F(SSHConnectionOptionTest, SaveWritesTheSixKeysInOrderWithTheCipherText)
{
    TSSHConnectionOption option = optionWithCipher();
    option.Host = QStringLiteral("gate.example.org");
    option.Port = 2222;
    option.UserName = QStringLiteral("tunnel");
    option.SavePassword = true;
    option.Password = QStringLiteral("s3cret");

    // Writes into section SourceDB of a new file, which is expected to hold exactly this section.
    option.SaveToIni(file(), QStringLiteral("SourceDB"));

    // Six keys in a fixed order with CR LF line ends; SSHPassword holds fakeEncrypt's output for
    // the password.
    EXPECT_EQ(readBytes(file()), QByteArray("[SourceDB]\r\n"
                                            "SSHHost=gate.example.org\r\n"
                                            "SSHPort=2222\r\n"
                                            "SSHUserName=tunnel\r\n"
                                            "SSHSavePassword=1\r\n"
                                            "SSHPasswordEncrypted=1\r\n"
                                            "SSHPassword=733363726574\r\n"));
#if !defined(_WIN32)
    // The file must not be readable by group or others, since it may hold a password.
    EXPECT_EQ(QFile::permissions(file()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
#endif
}

TEST_F(SSHConnectionOptionTest, SaveWithoutSavePasswordWritesNoPasswordButTheEncryptedFlag)
{
    // With SavePassword false nothing is enciphered, so no cipher hooks are needed.
    TSSHConnectionOption option; // no cipher is needed when no password is written
    option.Host = QStringLiteral("gate");
    option.Port = 22;
    option.Password = QStringLiteral("s3cret");

    option.SaveToIni(file(), QStringLiteral("TargetDB"));

    const QByteArray text = readBytes(file());
    // SSHPassword is written empty, yet SSHPasswordEncrypted is still 1.
    EXPECT_TRUE(text.contains("SSHSavePassword=0\r\nSSHPasswordEncrypted=1\r\nSSHPassword=\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("s3cret"));
}

TEST_F(SSHConnectionOptionTest, SavedSettingsReadBackTheSame)
{
    TSSHConnectionOption saved = optionWithCipher();
    saved.Host = QStringLiteral("gate");
    saved.Port = 2200;
    // A non-ASCII user name and password show that the text survives both the file and the cipher.
    saved.UserName = QStringLiteral("über");
    saved.SavePassword = true;
    saved.Password = QStringLiteral("pä ss");
    saved.SaveToIni(file(), QStringLiteral("Oracle"));

    TSSHConnectionOption read = optionWithCipher();
    read.LoadFromIni(file(), QStringLiteral("Oracle"));

    EXPECT_EQ(read.Host, saved.Host);
    EXPECT_EQ(read.Port, 2200);
    EXPECT_EQ(read.UserName, saved.UserName);
    EXPECT_TRUE(read.SavePassword);
    EXPECT_TRUE(read.PasswordEncrypted);
    EXPECT_EQ(read.Password, saved.Password);
}

TEST_F(SSHConnectionOptionTest, MissingKeysReadAsTheirDefaults)
{
    // A section with none of the SSH keys; the unrelated UseSSH key is left alone.
    writeFile("[SourceDB]\r\nUseSSH=1\r\n");
    TSSHConnectionOption option;
    option.Host = QStringLiteral("before");
    option.SavePassword = true;

    // Loading overwrites every field, so the values set before ("before" and true) give way to
    // defaults.
    option.LoadFromIni(file(), QStringLiteral("SourceDB"));

    EXPECT_EQ(option.Host, QString());
    EXPECT_EQ(option.Port, 22);
    EXPECT_EQ(option.UserName, QString());
    EXPECT_FALSE(option.SavePassword);
    EXPECT_FALSE(option.PasswordEncrypted);
    EXPECT_EQ(option.Password, QString());
}

TEST_F(SSHConnectionOptionTest, PasswordIsReadWhateverSavePasswordSays)
{
    struct Case {
        const char* keys;
        const char* password;
    };
    // SSHPasswordEncrypted alone decides whether the text is deciphered. SavePassword does not
    // stop the read, and an empty text stays empty.
    const Case cases[] = {
        {"SSHSavePassword=1\r\nSSHPasswordEncrypted=0\r\nSSHPassword=plain\r\n", "plain"},
        {"SSHSavePassword=0\r\nSSHPasswordEncrypted=1\r\nSSHPassword=706C61696E\r\n", "plain"},
        {"SSHSavePassword=1\r\nSSHPasswordEncrypted=1\r\nSSHPassword=\r\n", ""},
    };
    for (const Case& c : cases) {
        writeFile(QByteArray("[S]\r\n") + c.keys);
        TSSHConnectionOption option = optionWithCipher();
        option.LoadFromIni(file(), QStringLiteral("S"));
        EXPECT_EQ(option.Password, QString::fromLatin1(c.password)) << c.keys;
    }
}

TEST_F(SSHConnectionOptionTest, DamagedCipherTextFailsTheLoad)
{
    // XYZ is not hex, so DecryptPassword throws and LoadFromIni passes the error on.
    writeFile("[S]\r\nSSHHost=gate\r\nSSHPasswordEncrypted=1\r\nSSHPassword=XYZ\r\n");
    TSSHConnectionOption option = optionWithCipher();

    EXPECT_EQ(messageOf([&] { option.LoadFromIni(file(), QStringLiteral("S")); }),
              QStringLiteral("Error: not a Hex String"));
}

TEST_F(SSHConnectionOptionTest, AssignCopiesHostPortUserAndPasswordBothWays)
{
    TSSHConnectionOption option;
    option.Host = QStringLiteral("gate");
    option.Port = 2222;
    option.UserName = QStringLiteral("tunnel");
    option.Password = QStringLiteral("pw");
    option.SavePassword = true;
    TSSHConnection connection;

    // AssignToConnection copies host, port, user name and password.
    option.AssignToConnection(connection);
    EXPECT_EQ(connection.Host, QStringLiteral("gate"));
    EXPECT_EQ(connection.Port, 2222);
    EXPECT_EQ(connection.UserName, QStringLiteral("tunnel"));
    EXPECT_EQ(connection.Password, QStringLiteral("pw"));

    connection.Host = QStringLiteral("other");
    connection.Port = 22;
    connection.UserName = QStringLiteral("someone");
    connection.Password = QStringLiteral("pw2");
    option.AssignFromConnection(connection);
    EXPECT_EQ(option.Host, QStringLiteral("other"));
    EXPECT_EQ(option.Port, 22);
    EXPECT_EQ(option.UserName, QStringLiteral("someone"));
    EXPECT_EQ(option.Password, QStringLiteral("pw2"));
    // AssignFromConnection leaves SavePassword as it was.
    EXPECT_TRUE(option.SavePassword);
}

} // namespace
