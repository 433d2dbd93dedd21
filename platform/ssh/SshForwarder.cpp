// Copies bytes between local connections and their SSH channels until both sides finish.
#include "platform/ssh/SshForwarder.h"

#include "platform/Exception.h"
#include "platform/ssh/SshSession.h"

#include <algorithm>
#include <chrono>
#include <libssh/callbacks.h>
#include <libssh/libssh.h>

#if !defined(_WIN32)
#include <poll.h>
#endif

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t kChunk = 32 * 1024;
// Bounds the work one connection gets per turn, so that a busy one cannot starve the others.
constexpr int kRoundsPerTurn = 8;
// poll() failing again and again without the session breaking means something is wrong with
// the loop itself; it ends instead of spinning.
constexpr int kMaxPollFailures = 100;

int ignoreEvent(socket_t, int, void*)
{
    return 0;
}

} // namespace

// One accepted local connection and its channel.
//
// The libssh calls made while one connection is served can take in packets for the others
// (data, end of stream, a larger send window). The channel callbacks only mark the connection
// ("attention"), so that the loop serves it again before it waits for the next event.
struct SshForwarder::Connection {
    LocalSocket local;
    int peerPort = 0;
    ssh_channel channel = nullptr;
    ssh_channel_callbacks_struct callbacks {};
    bool open = false;
    SteadyClock::time_point openDeadline;

    QByteArray toLocal;
    qsizetype toLocalSent = 0;
    QByteArray toRemote;
    qsizetype toRemoteSent = 0;

    bool localEnded = false;   // the local client sent its end of stream
    bool remoteEofSent = false; // ... and the channel was told so
    bool remoteEnded = false;  // the channel's end of stream was passed to the local client
    bool remoteClosed = false; // ... and the far side closed the channel altogether
    bool failed = false;
    bool attention = false;
    short watched = 0;         // events the loop watches on the local socket

    bool finished() const { return failed || (remoteEnded && (remoteEofSent || remoteClosed)); }

    // Frees the channel (closing it towards the server) and closes the local socket.
    void release(ssh_event event)
    {
        if (watched && event)
            ssh_event_remove_fd(event, local.handle());
        watched = 0;
        ssh_remove_channel_callbacks(channel, &callbacks);
        ssh_channel_free(channel);
        channel = nullptr;
        local.close();
    }

    static Connection* of(void* userdata) { return static_cast<Connection*>(userdata); }
    static int onData(ssh_session, ssh_channel, void*, uint32_t, int, void* userdata)
    {
        of(userdata)->attention = true;
        return 0; // the data stays in the channel until the loop reads it
    }
    static void onEvent(ssh_session, ssh_channel, void* userdata) { of(userdata)->attention = true; }
    static int onWritable(ssh_session, ssh_channel, uint32_t, void* userdata)
    {
        of(userdata)->attention = true;
        return 0;
    }
};

SshForwarder::SshForwarder(SshSession& session, LocalSocket listener, QString destinationHost, int destinationPort,
                           int openTimeoutSeconds)
    : session_(session)
    , listener_(std::move(listener))
    , localPort_(listener_.localPort())
    , destinationHost_(destinationHost.toUtf8())
    , destinationPort_(destinationPort)
    , openTimeoutMs_(openTimeoutSeconds * 1000)
{
}

SshForwarder::~SshForwarder()
{
    stop();
}

void SshForwarder::start()
{
    if (thread_.joinable())
        return;
    if (!wake_.isValid() || !listener_.isValid() || !session_.handle())
        throw Exception(QStringLiteral("Can not start SSH port forwarding."));
    stopRequested_ = false;
    running_ = true;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::exception& e) {
        running_ = false;
        throw Exception(QStringLiteral("Can not start SSH port forwarding: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

void SshForwarder::stop()
{
    if (!thread_.joinable())
        return;
    // The flag is set before the signal, so the loop sees it whenever it wakes.
    stopRequested_ = true;
    wake_.signal();
    thread_.join();
    running_ = false;
}

QString SshForwarder::lastError() const
{
    std::lock_guard<std::mutex> lock(errorMutex_);
    return lastError_;
}

void SshForwarder::setError(const QString& message)
{
    std::lock_guard<std::mutex> lock(errorMutex_);
    lastError_ = message;
}

void SshForwarder::run()
{
    ssh_session session = session_.handle();
    ssh_set_blocking(session, 0);
    ssh_event event = ssh_event_new();
    if (!event || ssh_event_add_session(event, session) != SSH_OK
        || ssh_event_add_fd(event, wake_.readHandle(), POLLIN, ignoreEvent, nullptr) != SSH_OK
        || ssh_event_add_fd(event, listener_.handle(), POLLIN, ignoreEvent, nullptr) != SSH_OK) {
        setError(QStringLiteral("Can not watch the sockets of the SSH tunnel."));
    } else {
        try {
            loop(event);
        } catch (const std::exception& e) {
            setError(exceptionMessage(e));
        }
    }

    for (auto& connection : connections_)
        connection->release(event);
    connections_.clear();
    open_ = 0;
    if (event) {
        ssh_event_remove_fd(event, wake_.readHandle());
        ssh_event_remove_fd(event, listener_.handle());
        ssh_event_remove_session(event, session);
        ssh_event_free(event);
    }
    listener_.close();
    ssh_set_blocking(session, 1);
    running_ = false;
}

void SshForwarder::loop(void* eventHandle)
{
    auto event = static_cast<ssh_event>(eventHandle);
    int pollFailures = 0;

    while (!stopRequested_) {
        acceptPending();
        for (auto& connection : connections_)
            service(*connection);
        // Checked before any connection is let go, so that its client never sees the end of a
        // tunnel whose reason is not recorded yet.
        if (!session_.isConnected()) {
            setError(QStringLiteral("The SSH server closed the connection: %1").arg(session_.lastError()));
            return;
        }

        // Finished connections go; the others say what they wait for.
        const auto now = SteadyClock::now();
        int timeoutMs = -1;
        bool busy = false;
        for (auto it = connections_.begin(); it != connections_.end();) {
            Connection& c = **it;
            if (c.finished()) {
                c.release(event);
                it = connections_.erase(it);
                continue;
            }
            short wanted = 0;
            if (c.open && !c.localEnded && c.toRemote.isEmpty())
                wanted |= POLLIN;
            if (!c.toLocal.isEmpty())
                wanted |= POLLOUT;
            if (wanted != c.watched) {
                if (c.watched)
                    ssh_event_remove_fd(event, c.local.handle());
                if (wanted && ssh_event_add_fd(event, c.local.handle(), wanted, ignoreEvent, nullptr) != SSH_OK)
                    throw Exception(QStringLiteral("Can not watch a socket of the SSH tunnel."));
                c.watched = wanted;
            }
            if (c.attention || (!c.open && ssh_channel_is_open(c.channel)))
                busy = true;
            if (!c.open) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(c.openDeadline - now).count();
                const int leftMs = int(std::clamp<long long>(left, 0, 60 * 60 * 1000));
                timeoutMs = timeoutMs < 0 ? leftMs : std::min(timeoutMs, leftMs);
            }
            ++it;
        }
        open_ = int(connections_.size());
        if (busy)
            timeoutMs = 0;
        if (stopRequested_)
            return;
        if (ssh_event_dopoll(event, timeoutMs) == SSH_ERROR && session_.isConnected()) {
            if (++pollFailures > kMaxPollFailures)
                throw Exception(QStringLiteral("Waiting for the sockets of the SSH tunnel failed."));
        } else {
            pollFailures = 0;
        }
    }
}

void SshForwarder::acceptPending()
{
    for (;;) {
        int peerPort = 0;
        LocalSocket client = listener_.acceptPending(&peerPort);
        if (!client.isValid())
            return;
        ++accepted_;
        auto connection = std::make_unique<Connection>();
        connection->local = std::move(client);
        connection->peerPort = peerPort;
        connection->channel = ssh_channel_new(session_.handle());
        if (!connection->channel) {
            setError(QStringLiteral("Can not create an SSH channel: %1").arg(session_.lastError()));
            continue; // the local connection closes with the object
        }
        Connection* c = connection.get();
        c->callbacks.userdata = c;
        c->callbacks.channel_data_function = &Connection::onData;
        c->callbacks.channel_eof_function = &Connection::onEvent;
        c->callbacks.channel_close_function = &Connection::onEvent;
        c->callbacks.channel_write_wontblock_function = &Connection::onWritable;
        ssh_callbacks_init(&c->callbacks);
        ssh_set_channel_callbacks(c->channel, &c->callbacks);
        c->openDeadline = SteadyClock::now() + std::chrono::milliseconds(openTimeoutMs_);
        connections_.push_back(std::move(connection));
    }
}

void SshForwarder::service(Connection& c)
{
    c.attention = false;
    if (!c.open) {
        const int rc = ssh_channel_open_forward(c.channel, destinationHost_.constData(), destinationPort_,
                                                "127.0.0.1", c.peerPort);
        if (rc == SSH_AGAIN) {
            if (SteadyClock::now() >= c.openDeadline) {
                setError(QStringLiteral("The SSH server did not open a channel to %1:%2 in time.")
                             .arg(QString::fromUtf8(destinationHost_))
                             .arg(destinationPort_));
                c.failed = true;
            }
            return;
        }
        if (rc != SSH_OK) {
            setError(QStringLiteral("The SSH server did not open a channel to %1:%2: %3")
                         .arg(QString::fromUtf8(destinationHost_))
                         .arg(destinationPort_)
                         .arg(session_.lastError()));
            c.failed = true;
            return;
        }
        c.open = true;
    }
    copyToRemote(c);
    if (!c.failed)
        copyToLocal(c);
}

void SshForwarder::copyToRemote(Connection& c)
{
    char buffer[kChunk];
    for (int round = 0; round < kRoundsPerTurn; ++round) {
        if (c.toRemoteSent < c.toRemote.size()) {
            if (ssh_channel_is_closed(c.channel)) {
                // Nobody reads on the far side any more.
                c.toRemote.clear();
                c.toRemoteSent = 0;
                c.localEnded = c.remoteEofSent = true;
                return;
            }
            const int written = ssh_channel_write(c.channel, c.toRemote.constData() + c.toRemoteSent,
                                                  uint32_t(c.toRemote.size() - c.toRemoteSent));
            if (written == SSH_ERROR) {
                setError(QStringLiteral("Writing to the SSH channel failed: %1").arg(session_.lastError()));
                c.failed = true;
                return;
            }
            if (written > 0)
                c.toRemoteSent += written;
            if (c.toRemoteSent < c.toRemote.size())
                return; // the send window is full; the server will widen it
            c.toRemote.clear();
            c.toRemoteSent = 0;
        }
        if (c.localEnded) {
            if (!c.remoteEofSent) {
                ssh_channel_send_eof(c.channel);
                c.remoteEofSent = true;
            }
            return;
        }
        std::size_t received = 0;
        switch (c.local.receiveSome(buffer, sizeof buffer, &received)) {
        case LocalSocket::IoStatus::Done:
            c.toRemote = QByteArray(buffer, qsizetype(received));
            break;
        case LocalSocket::IoStatus::Closed:
            c.localEnded = true;
            break;
        case LocalSocket::IoStatus::WouldBlock:
            return;
        case LocalSocket::IoStatus::Failed:
            c.failed = true;
            return;
        }
    }
    c.attention = true;
}

void SshForwarder::copyToLocal(Connection& c)
{
    char buffer[kChunk];
    for (int round = 0; round < kRoundsPerTurn; ++round) {
        if (c.toLocalSent < c.toLocal.size()) {
            std::size_t written = 0;
            const auto status = c.local.sendSome(c.toLocal.constData() + c.toLocalSent,
                                                 std::size_t(c.toLocal.size() - c.toLocalSent), &written);
            if (status == LocalSocket::IoStatus::Failed || status == LocalSocket::IoStatus::Closed) {
                c.failed = true; // the local client went away
                return;
            }
            c.toLocalSent += qsizetype(written);
            if (c.toLocalSent < c.toLocal.size())
                return;
            c.toLocal.clear();
            c.toLocalSent = 0;
        }
        if (c.remoteEnded) {
            c.remoteClosed = ssh_channel_is_closed(c.channel);
            return;
        }
        const int read = ssh_channel_read_nonblocking(c.channel, buffer, sizeof buffer, 0);
        if (read > 0) {
            c.toLocal = QByteArray(buffer, read);
            continue;
        }
        const bool closed = ssh_channel_is_closed(c.channel);
        if (read == SSH_EOF || closed || ssh_channel_is_eof(c.channel)) {
            c.local.shutdownSending();
            c.remoteEnded = true;
            c.remoteClosed = closed;
            return;
        }
        if (read == 0 || read == SSH_AGAIN)
            return;
        setError(QStringLiteral("Reading from the SSH channel failed: %1").arg(session_.lastError()));
        c.failed = true;
        return;
    }
    c.attention = true;
}
