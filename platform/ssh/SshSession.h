// One SSH session: connecting, checking the host key and authenticating.
#pragma once

#include "platform/ssh/SshTunnel.h"

#include <QString>

struct ssh_session_struct;

// One SSH client connection (libssh). Raises Exception with a readable message on every failure.
// Not thread-safe: one thread at a time uses it (the tunnel hands it to its forwarding thread
// between start and stop).
class SshSession {
public:
    SshSession();
    ~SshSession();
    SshSession(const SshSession&) = delete;
    SshSession& operator=(const SshSession&) = delete;

    // Connects and runs the key exchange, nothing more: the caller checks the server key, then
    // authenticates. Keys are checked against, and stored in, knownHostsFile (OpenSSH format,
    // one line per host and port); the user's own SSH configuration is not read.
    void connect(const QString& host, int port, const QString& user, const QString& knownHostsFile,
                 int timeoutSeconds);

    const SshServerKey& serverKey() const { return serverKey_; }
    SshHostKeyState hostKeyState() const;
    // Records the server's key for this host and port in the known-hosts file.
    void storeHostKey();

    void authenticateWithPassword(const QString& password);
    // The keys of a running SSH agent and the user's default key files.
    void authenticateWithPublicKey();

    bool isConnected() const;
    void disconnect();

    ssh_session_struct* handle() const { return session_; }
    QString lastError() const;

private:
    [[noreturn]] void fail(const QString& what) const;

    ssh_session_struct* session_ = nullptr;
    QString host_;
    int port_ = 0;
    QString user_;
    QString knownHostsFile_;
    SshServerKey serverKey_;
};
