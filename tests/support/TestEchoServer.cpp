// A TCP echo server on 127.0.0.1 for tests, on a thread of its own.
#include "tests/support/TestEchoServer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <chrono>
#include <future>

namespace {

// The longest wait, in milliseconds, for the thread to report its port and for it to stop.
constexpr int kStopMs = 10000;

} // namespace

TestEchoServer::TestEchoServer(QByteArray greeting)
    : state_(std::make_shared<State>())
{
    // The thread hands back its port through this promise, or 0 when it cannot listen.
    std::promise<int> listening;
    std::future<int> port = listening.get_future();
    // The thread's lambdas hold their own copy of the shared state, so the counters stay valid on
    // both sides whichever ends first.
    auto state = state_;
    thread_.reset(QThread::create([state, greeting, listening = std::move(listening)]() mutable {
        // Created inside the thread, so its connections and signals run on that thread's event
        // loop.
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            listening.set_value(0);
            return;
        }
        QObject::connect(&server, &QTcpServer::newConnection, [&server, state, greeting] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                {
                    std::lock_guard<std::mutex> lock(state->mutex);
                    ++state->accepted;
                }
                QObject::connect(socket, &QTcpSocket::disconnected, [socket, state] {
                    {
                        std::lock_guard<std::mutex> lock(state->mutex);
                        ++state->closed;
                    }
                    // Wakes waitForClosed; the notify comes after the lock is released.
                    state->changed.notify_all();
                    socket->deleteLater();
                });
                if (!greeting.isEmpty()) {
                    socket->write(greeting);
                    socket->disconnectFromHost();
                    // With a greeting, the echo handler is never connected for that socket.
                    continue;
                }
                QObject::connect(socket, &QTcpSocket::readyRead, [socket] { socket->write(socket->readAll()); });
            }
        });
        listening.set_value(server.serverPort());
        QEventLoop loop; // ended by QThread::quit
        loop.exec();
    }));
    thread_->start();
    // If the thread has not reported within kStopMs, the port stays 0, as it does when listening
    // failed.
    port_ = port.wait_for(std::chrono::milliseconds(kStopMs)) == std::future_status::ready ? port.get() : 0;
}

TestEchoServer::~TestEchoServer()
{
    thread_->quit();
    // If the event loop does not end in time, the thread is terminated and then waited for again.
    if (!thread_->wait(kStopMs))
        thread_->terminate();
    thread_->wait(kStopMs);
}

int TestEchoServer::accepted() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->accepted;
}

bool TestEchoServer::waitForClosed(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(state_->mutex);
    // The predicate is checked under the mutex, so closes counted before the wait began already
    // satisfy it.
    return state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return state_->closed >= count; });
}

QByteArray roundTrip(int port, const QByteArray& payload, int waitMs)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(waitMs))
        return {};
    socket.write(payload);
    QByteArray received;
    const QDeadlineTimer deadline(waitMs);
    // An empty payload skips the loop and returns nothing. Otherwise it stops once at least as
    // many bytes have come back.
    while (received.size() < payload.size() && !deadline.hasExpired()) {
        // waitForReadyRead returns false when the peer closes or the time runs out, and the loop
        // ends with what arrived so far.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        received += socket.readAll();
    }
    return received;
}
