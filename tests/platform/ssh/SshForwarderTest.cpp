// Tests of SSH port forwarding against a local OpenSSH server.
#include "platform/Exception.h"
#include "platform/ssh/LocalSocket.h"
#include "platform/ssh/SshForwarder.h"
#include "platform/ssh/SshSession.h"
#include "tests/support/TestEchoServer.h"
#include "tests/support/TestSshd.h"

#include <QDeadlineTimer>
#include <libssh/libssh.h>
#if !defined(_WIN32)
#include <sys/socket.h>
#endif
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

// Limit in milliseconds for each blocking socket call; the concurrent test allows twice this per
// connection.
constexpr int kWaitMs = 60000;

// The same seed gives the same bytes, so a failure can be reproduced; only the low 8 bits of each
// 32-bit draw are kept.
QByteArray randomBytes(qsizetype size, unsigned seed)
{
    std::mt19937 generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator() & 0xFF);
    return bytes;
}

// Binding to port 0 lets the system pick a free port, which is released again when probe is
// destroyed on return, so nothing listens there afterwards; 0 if the listen fails.
int unusedPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

class SshForwarderTest : public ::testing::Test {
protected:
    // One sshd serves every test of the suite: it starts before the first test and stops after the
    // last.
    static void SetUpTestSuite() { SuiteSshd::start(); }
    static void TearDownTestSuite() { SuiteSshd::stop(); }

    // Each test body runs with a session that is already connected and password-authenticated. A
    // test is skipped when the suite reports why sshd cannot run, and fails when there is no
    // server for another reason.
    void SetUp() override
    {
        if (!SuiteSshd::unavailableReason().isEmpty())
            GTEST_SKIP() << SuiteSshd::unavailableReason().toStdString();
        sshd_ = SuiteSshd::server();
        ASSERT_NE(sshd_, nullptr) << SuiteSshd::startError().toStdString();
        // The known-hosts path points into this test's own temporary directory.
        session_.connect(QStringLiteral("127.0.0.1"), sshd_->port(), TestSshd::userName,
                         dir_.path() + QStringLiteral("/known_hosts"), 15);
        session_.authenticateWithPassword(TestSshd::password);
    }

    // A running forwarder from a free local port to 127.0.0.1:destinationPort.
    std::unique_ptr<SshForwarder> forwardTo(int destinationPort)
    {
        QString error;
        // Port 0 lets the system choose a free loopback port, read back later through localPort().
        // EXPECT_TRUE is used rather than ASSERT_TRUE because gtest's ASSERT macros need a
        // function that returns void.
        LocalSocket listener = LocalSocket::listenOnLoopback(0, &error);
        EXPECT_TRUE(listener.isValid()) << error.toStdString();
        // The listener is moved into the forwarder, which holds it from here on and works over
        // session_.
        auto forwarder = std::make_unique<SshForwarder>(session_, std::move(listener), QStringLiteral("127.0.0.1"),
                                                        destinationPort, 15);
        forwarder->start();
        return forwarder;
    }

    // Members are destroyed in reverse order, so session_ goes before dir_ and the known-hosts
    // file inside it.
    TestSshd* sshd_ = nullptr;
    QTemporaryDir dir_;
    SshSession session_;
};


TEST_F(SshForwarderTest, OneMebibyteComesBackUnchanged)
{
    TestEchoServer echo;
    ASSERT_NE(echo.port(), 0);
    auto forwarder = forwardTo(echo.port());
    const QByteArray payload = randomBytes(1024 * 1024, 1);

    // One MiB sent through the tunnel to an echo server must come back byte for byte, with the
    // forwarder still running and no error recorded.
    const QByteArray received = roundTrip(forwarder->localPort(), payload);

    EXPECT_EQ(received.size(), payload.size());
    EXPECT_TRUE(received == payload);
    EXPECT_TRUE(forwarder->isRunning());
    EXPECT_EQ(forwarder->lastError(), QString());
}

TEST_F(SshForwarderTest, ConcurrentConnectionsKeepTheirOwnBytes)
{
    TestEchoServer echo;
    auto forwarder = forwardTo(echo.port());
    const int port = forwarder->localPort();
    std::vector<QByteArray> payloads;
    std::vector<std::future<QByteArray>> results;
    // Sizes of 256 KiB + i differ by one byte each, and the seeds 10 + i differ too, so bytes
    // crossed between connections would change a length or the content.
    for (unsigned i = 0; i < 4; ++i)
        payloads.push_back(randomBytes(256 * 1024 + i, 10 + i));
    for (const QByteArray& payload : payloads)
        results.push_back(std::async(std::launch::async, [port, payload] { return roundTrip(port, payload); }));

    for (std::size_t i = 0; i < results.size(); ++i) {
        // Each result may take up to 2 * kWaitMs, 120000 ms; the ASSERT stops the test before
        // get() could block forever.
        ASSERT_EQ(results[i].wait_for(std::chrono::milliseconds(2 * kWaitMs)), std::future_status::ready);
        EXPECT_TRUE(results[i].get() == payloads[i]) << "connection " << i;
    }
    // Four local connections must give four far connections, counted on both sides.
    EXPECT_EQ(echo.accepted(), 4);
    EXPECT_EQ(forwarder->acceptedCount(), 4);
}

TEST_F(SshForwarderTest, FarSideClosingEndsTheLocalConnectionAfterItsData)
{
    // greeter is built with a text, and the test expects exactly that text followed by the end of
    // the connection.
    TestEchoServer greeter("hello from the far side");
    auto forwarder = forwardTo(greeter.port());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(forwarder->localPort()));
    ASSERT_TRUE(socket.waitForConnected(kWaitMs));

    QByteArray received;
    const QDeadlineTimer deadline(kWaitMs);
    // Reads until the forwarder closes the local socket or the deadline passes; each wait gets
    // only what is left of the shared deadline.
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForReadyRead(int(deadline.remainingTime()));
        received += socket.readAll();
    }
    // Bytes that arrived together with the close are still buffered after the loop ends.
    received += socket.readAll();

    EXPECT_EQ(received, QByteArray("hello from the far side"));
    EXPECT_NE(socket.state(), QAbstractSocket::ConnectedState);
}

TEST_F(SshForwarderTest, LocalClientClosingEndsTheFarConnection)
{
    TestEchoServer echo;
    auto forwarder = forwardTo(echo.port());
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(forwarder->localPort()));
        ASSERT_TRUE(socket.waitForConnected(kWaitMs));
        socket.write("ping");
        ASSERT_TRUE(socket.waitForReadyRead(kWaitMs));
        socket.close();
    }
    EXPECT_TRUE(echo.waitForClosed(1, kWaitMs));
    EXPECT_TRUE(forwarder->isRunning());
}

TEST_F(SshForwarderTest, StopClosesOpenConnectionsAndFreesThePort)
{
    TestEchoServer echo;
    auto forwarder = forwardTo(echo.port());
    const int port = forwarder->localPort();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    ASSERT_TRUE(socket.waitForConnected(kWaitMs));
    socket.write("ping");
    ASSERT_TRUE(socket.waitForReadyRead(kWaitMs));
    EXPECT_EQ(socket.readAll(), QByteArray("ping"));

    // Stopped while a connection is open, after one echo has shown that it works.
    forwarder->stop();

    EXPECT_FALSE(forwarder->isRunning());
    EXPECT_EQ(forwarder->openCount(), 0);
    // The socket may already be unconnected when this runs; otherwise it must disconnect within
    // the wait.
    EXPECT_TRUE(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(kWaitMs));
    EXPECT_TRUE(echo.waitForClosed(1, kWaitMs));
    QString error;
    // Listening again on the same port succeeds only if stop released it.
    EXPECT_TRUE(LocalSocket::listenOnLoopback(port, &error).isValid()) << error.toStdString();
    // The session is the caller's again and still usable.
    EXPECT_TRUE(session_.isConnected());
    // A new forwarder on the same session shows that stop left the session usable.
    auto again = forwardTo(echo.port());
    EXPECT_EQ(roundTrip(again->localPort(), "again"), QByteArray("again"));
}

TEST_F(SshForwarderTest, RefusedDestinationClosesOnlyThatConnection)
{
    // unusedPort gives a port that nothing listens on, so the far connection is refused.
    auto forwarder = forwardTo(unusedPort());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(forwarder->localPort()));
    ASSERT_TRUE(socket.waitForConnected(kWaitMs));

    // Only that local connection is dropped; the reason is kept in lastError and the forwarder
    // keeps accepting.
    EXPECT_TRUE(socket.waitForDisconnected(kWaitMs));
    EXPECT_TRUE(forwarder->lastError().contains(QStringLiteral("did not open a channel")))
        << forwarder->lastError().toStdString();
    EXPECT_TRUE(forwarder->isRunning());
}

#if !defined(_WIN32)
// Built only outside Windows, because it uses shutdown and SHUT_RDWR from sys/socket.h.
TEST_F(SshForwarderTest, BrokenSshConnectionEndsTheForwardingAndItsConnections)
{
    TestEchoServer echo;
    auto forwarder = forwardTo(echo.port());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(forwarder->localPort()));
    ASSERT_TRUE(socket.waitForConnected(kWaitMs));
    socket.write("ping");
    ASSERT_TRUE(socket.waitForReadyRead(kWaitMs));

    // As if the network went away: the forwarding thread sees its SSH socket end.
    ::shutdown(ssh_get_fd(session_.handle()), SHUT_RDWR);

    // Once the SSH socket is shut down under the session, the open local connection must end.
    // After stop, lastError must say that the server closed the connection, and the session must
    // report that it is no longer connected.
    EXPECT_TRUE(socket.waitForDisconnected(kWaitMs));
    forwarder->stop();
    EXPECT_TRUE(forwarder->lastError().startsWith(QStringLiteral("The SSH server closed the connection")))
        << forwarder->lastError().toStdString();
    EXPECT_FALSE(session_.isConnected());
}
#endif

} // namespace
