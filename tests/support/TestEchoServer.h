// A TCP echo server on 127.0.0.1 for tests, on a thread of its own.
#pragma once

#include <QByteArray>
#include <condition_variable>
#include <memory>
#include <mutex>

class QThread;

// A TCP server on a free port of 127.0.0.1, on a thread of its own: it sends back whatever a
// client sends. With a greeting it instead sends the greeting and closes each connection.
class TestEchoServer {
public:
    explicit TestEchoServer(QByteArray greeting = {});
    ~TestEchoServer();
    TestEchoServer(const TestEchoServer&) = delete;
    TestEchoServer& operator=(const TestEchoServer&) = delete;

    // 0 when the server could not listen.
    int port() const { return port_; }
    int accepted() const;
    // Waits until `count` connections have ended, at most timeoutMs; false on time-out.
    bool waitForClosed(int count, int timeoutMs) const;

private:
    struct State {
        mutable std::mutex mutex;
        mutable std::condition_variable changed;
        int accepted = 0;
        int closed = 0;
    };

    std::shared_ptr<State> state_;
    std::unique_ptr<QThread> thread_;
    int port_ = 0;
};

// Sends payload to 127.0.0.1:port and reads until as many bytes came back, the peer closed or
// waitMs passed; what came back.
QByteArray roundTrip(int port, const QByteArray& payload, int waitMs = 60000);
