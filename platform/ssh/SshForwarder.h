// Local port forwarding over an authenticated SSH session.
#pragma once

#include "platform/ssh/LocalSocket.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class SshSession;

// Local port forwarding over an authenticated SSH session: every connection accepted on the
// listening socket gets its own "direct-tcpip" channel to the destination, and bytes are copied
// both ways until both sides have finished (an end of stream on one side is passed on to the
// other). Runs on a thread of its own from start() to stop(); meanwhile no other thread may use
// the session.
class SshForwarder {
public:
    // listener: a listening socket on the loopback address (LocalSocket::listenOnLoopback).
    // destinationHost is resolved by the SSH server.
    SshForwarder(SshSession& session, LocalSocket listener, QString destinationHost, int destinationPort,
                 int openTimeoutSeconds);
    ~SshForwarder();
    SshForwarder(const SshForwarder&) = delete;
    SshForwarder& operator=(const SshForwarder&) = delete;

    int localPort() const { return localPort_; }

    // Raises Exception when the thread cannot start.
    void start();
    // Ends the thread, closes every local connection, channel and the listening socket, and gives
    // the session back to the calling thread. Returns at once when not running.
    void stop();
    // True from start() until stop() or until the SSH connection broke.
    bool isRunning() const { return running_.load(); }

    // The reason the last connection or the forwarding as a whole failed; empty when none did.
    QString lastError() const;
    // Local connections accepted so far.
    int acceptedCount() const { return accepted_.load(); }
    // Local connections open now.
    int openCount() const { return open_.load(); }

private:
    struct Connection;

    void run();
    void loop(void* event); // an ssh_event
    void acceptPending();
    void service(Connection& connection);
    void copyToLocal(Connection& connection);
    void copyToRemote(Connection& connection);
    void setError(const QString& message);

    SshSession& session_;
    LocalSocket listener_;
    int localPort_ = 0;
    QByteArray destinationHost_;
    int destinationPort_ = 0;
    int openTimeoutMs_ = 0;

    WakeSignal wake_;
    std::thread thread_;
    std::atomic<bool> stopRequested_ {false};
    std::atomic<bool> running_ {false};
    std::atomic<int> accepted_ {0};
    std::atomic<int> open_ {0};
    mutable std::mutex errorMutex_;
    QString lastError_;

    std::vector<std::unique_ptr<Connection>> connections_;
};
