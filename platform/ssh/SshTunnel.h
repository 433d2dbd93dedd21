// What a database logon needs of an SSH connection, without libssh: the interface the SSH module
// implements.
#pragma once

#include "platform/ssh/SshServerKey.h"

#include <QString>

// What the known-hosts file says about the key a server showed.
enum class SshHostKeyState {
    Known,      // stored for this host and port, and the same
    Unknown,    // nothing stored for this host and port
    Changed,    // another key is stored for this host and port
    Unreadable, // the known-hosts file could not be read
};

// One SSH connection and the local port forwarding over it. The steps are those of SshSession
// (connect, check the key, authenticate) and then the forwarding. Every failure raises Exception
// with a readable message. Made by the SSH module, which only a logon through a tunnel loads.
class SshTunnel {
public:
    virtual ~SshTunnel() = default;

    virtual void connect(const QString& host, int port, const QString& user, const QString& knownHostsFile,
                         int timeoutSeconds) = 0;
    virtual SshServerKey serverKey() const = 0;
    virtual SshHostKeyState hostKeyState() const = 0;
    virtual void storeHostKey() = 0;
    virtual QString lastError() const = 0;
    virtual void authenticateWithPassword(const QString& password) = 0;
    virtual void authenticateWithPublicKey() = 0;

    // Listens on 127.0.0.1, trying firstPort and the ports after it (attempts ports in all), and
    // forwards every connection made there to destinationHost:destinationPort as the SSH server
    // resolves it. Returns the port it listens on, or -1 when none of them could be taken.
    virtual int startForwarding(int firstPort, int attempts, const QString& destinationHost, int destinationPort,
                                int openTimeoutSeconds) = 0;
    // True from startForwarding until stopForwarding or until the SSH connection broke.
    virtual bool isForwarding() const = 0;
    // Closes every forwarded connection and the listening socket; the reason of the last failure
    // stays readable.
    virtual void stopForwarding() = 0;
    // Why the forwarding or one of its connections failed last; empty when none did.
    virtual QString forwardingError() const = 0;
};

// The name of the function the SSH module exports: SshTunnel* (void), the caller owns the object.
inline constexpr const char* kSshModuleEntry = "vantrel_new_ssh_tunnel";
