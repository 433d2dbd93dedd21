// The SSH tunnel over libssh: an SshSession and an SshForwarder behind the SshTunnel interface.
#include "platform/ssh/LibsshTunnel.h"

#include "platform/ssh/LocalSocket.h"
#include "platform/ssh/SshForwarder.h"
#include "platform/ssh/SshSession.h"

namespace {

// The session, host-key and authentication calls all go to the one SshSession. Forwarding adds an
// SshForwarder on that same session.
class LibsshTunnel : public SshTunnel {
public:
    void connect(const QString& host, int port, const QString& user, const QString& knownHostsFile,
                 int timeoutSeconds) override
    {
        session_.connect(host, port, user, knownHostsFile, timeoutSeconds);
    }
    SshServerKey serverKey() const override { return session_.serverKey(); }
    SshHostKeyState hostKeyState() const override { return session_.hostKeyState(); }
    void storeHostKey() override { session_.storeHostKey(); }
    QString lastError() const override { return session_.lastError(); }
    void authenticateWithPassword(const QString& password) override { session_.authenticateWithPassword(password); }
    void authenticateWithPublicKey() override { session_.authenticateWithPublicKey(); }

    // Tries firstPort, firstPort + 1, and so on, for at most attempts tries. The port is raised
    // only after a failed try, so it names the socket that listens. Example: firstPort 5000,
    // attempts 3, with 5000 taken, returns 5001. It returns -1 when attempts is 0 or every port
    // tried is taken.
    int startForwarding(int firstPort, int attempts, const QString& destinationHost, int destinationPort,
                        int openTimeoutSeconds) override
    {
        LocalSocket listener;
        int port = firstPort;
        for (int attempt = 0; attempt < attempts; ++attempt, ++port) {
            QString error;
            listener = LocalSocket::listenOnLoopback(port, &error);
            if (listener.isValid())
                break;
        }
        if (!listener.isValid())
            return -1;
        // This assignment destroys any previous forwarder, whose destructor stops and joins its
        // thread before the new one starts. start() raises Exception when its thread cannot start.
        forwarder_ = std::make_unique<SshForwarder>(session_, std::move(listener), destinationHost, destinationPort,
                                                    openTimeoutSeconds);
        forwarder_->start();
        return port;
    }
    bool isForwarding() const override { return forwarder_ && forwarder_->isRunning(); }
    void stopForwarding() override
    {
        if (forwarder_)
            forwarder_->stop();
    }
    // The forwarder is kept after stopForwarding, so the reason a forwarding ended can still be
    // read.
    QString forwardingError() const override { return forwarder_ ? forwarder_->lastError() : QString(); }

private:
    SshSession session_;
    // Declared after the session, so destroyed before it: its thread uses the session.
    std::unique_ptr<SshForwarder> forwarder_;
};

} // namespace

std::unique_ptr<SshTunnel> makeLibsshTunnel()
{
    return std::make_unique<LibsshTunnel>();
}
