// The SSH tunnel to the database server, its options and the store of accepted host keys.
#pragma once

#include "app/RunContext.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class SshTunnel;
struct SshServerKey;

// Where accepted SSH server keys are kept: one known-hosts file (OpenSSH format, one line per
// host and port) in the folder Path.
struct SshKeyStorage {
    QString Path; // ends with "/"
    QString fileName() const { return Path + QStringLiteral("ssh_known_hosts"); }
};

// An SSH tunnel in front of the database connection: connects to an SSH server, checks its key,
// logs on with a password, listens on 127.0.0.1:LocalPort and has the SSH server forward every
// connection made there to RemoteHost:RemotePort. The forwarding runs on a thread of its own.
class TSSHConnection {
public:
    // An interactive context lets the user confirm a server key that is not stored yet.
    explicit TSSHConnection(const TRunContext& Context = TRunContext::Unattended());
    ~TSSHConnection();
    TSSHConnection(const TSSHConnection&) = delete;
    TSSHConnection& operator=(const TSSHConnection&) = delete;

    // Connects, checks the server key, logs on and starts the forwarding; raises on failure,
    // and then nothing of the tunnel stays open.
    void OpenTunnel();
    // Stops the forwarding (closing every forwarded connection), then the SSH connection.
    void Close();
    // The forwarding runs (false once the SSH server has dropped the connection).
    bool IsTunnelOpen() const;

    // The steps of OpenTunnel, in this order.
    void ClientBeforeConnect();
    void ServerKeyValidate(const SshServerKey& Key, bool& Accept);
    void CheckServerKey(const QString& KeyName, const SshServerKey& Key, bool& Accept);

    // Why the forwarding or one of its connections failed last (empty when none did).
    QString LastTunnelError() const;

    QString Host;
    int Port = 0;
    QString UserName;
    // "Password"; any other value means public-key authentication (agent and default key files).
    QString AuthKind;
    QString Password;
    // Where the tunnel listens; one more after every port that could not be taken.
    int LocalPort = 4217;
    // What the tunnel reaches, as the SSH server resolves it; an empty RemoteHost means the SSH
    // host itself.
    QString RemoteHost;
    int RemotePort = 0;
    // Whether a server key that is not stored yet may be offered to the user for confirmation.
    // Unset: exactly in an interactive run; a command-line run refuses such a key.
    std::optional<bool> AskUnknownHostKey;
    SshKeyStorage Storage;

private:
    bool MayAskUser() const;
    QString ServerName() const;

    const TRunContext& Context;
    std::unique_ptr<SshTunnel> Client;
    QString LastChannelError;
};

// The SSH settings stored with a logon (keys SSHHost ... SSHPassword of the logon section).
// The owning logon option writes them only when it uses SSH and reads them only when the
// section says so.
class TSSHConnectionOption {
public:
    void AssignToConnection(TSSHConnection& Connection) const;
    void AssignFromConnection(const TSSHConnection& Connection);

    void LoadFromIni(const QString& FileName, const QString& Section);
    void SaveToIni(const QString& FileName, const QString& Section) const;

    QString Host;
    int Port = 0;
    QString UserName;
    bool SavePassword = false;
    QString Password;
    bool PasswordEncrypted = false;

    // The saved-password cipher of the owning logon option (its EncryptPassword and
    // DecryptPassword); needed only when a password is written or an enciphered one is read.
    std::function<QString(const QString&)> EncryptPassword;
    std::function<QString(const QString&)> DecryptPassword;
};
