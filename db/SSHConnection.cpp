// The SSH tunnel to the database server: logon, host key checks and port forwarding.
#include "db/SSHConnection.h"

#include "app/AppEnvironment.h"
#include "app/Log.h"
#include "app/Prompts.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "db/SshTunnelSource.h"

namespace {

// Seconds allowed both for connecting and for forwarding; the value is passed to the tunnel in
// both calls.
constexpr int kTimeoutSeconds = 15;
// How many listen ports startForwarding is allowed to try, starting at LocalPort.
constexpr int kListenAttempts = 3;

bool isPort(int port)
{
    return port > 0 && port <= 65535;
}

// Logs on the global logger before raising, so a refusal shows in the log even when the caller
// swallows the exception. Because it is noreturn, the switch cases that call it need no break.
[[noreturn]] void refuse(const QString& message)
{
    TLog::GetGlobalLogger()->Error(message);
    throw Exception(message);
}

} // namespace

// Context is kept by reference and must outlive this object. The key store lives in the
// application data folder.
TSSHConnection::TSSHConnection(const TRunContext& Context)
    : AuthKind(QStringLiteral("Password")), Context(Context)
{
    Storage.Path = GetAppDataDir();
}

TSSHConnection::~TSSHConnection()
{
    Close();
}

QString TSSHConnection::ServerName() const
{
    return Host + QLatin1Char(':') + QString::number(Port);
}

// An explicit AskUnknownHostKey wins either way; the run context decides only when it is unset.
bool TSSHConnection::MayAskUser() const
{
    return AskUnknownHostKey.value_or(Context.Interactive);
}

// Close comes first, so calling this on an open connection tears down the old tunnel before any
// check can fail. A RemotePort of 0 fails the port check.
void TSSHConnection::ClientBeforeConnect()
{
    Close();
    if (Host.isEmpty())
        throw Exception(QStringLiteral("The SSH host is not set."));
    if (!isPort(Port))
        throw Exception(QStringLiteral("The SSH port %1 is not valid.").arg(Port));
    if (UserName.isEmpty())
        throw Exception(QStringLiteral("The SSH user name is not set."));
    if (!isPort(RemotePort))
        throw Exception(QStringLiteral("The port to reach through the SSH tunnel is not set."));
    Client = NewSshTunnel();
}

void TSSHConnection::OpenTunnel()
{
    ClientBeforeConnect();
    LastChannelError.clear();
    try {
        // The server key is checked before any authentication, so no password or key is offered to
        // a server whose key was not accepted.
        Client->connect(Host, Port, UserName, Storage.fileName(), kTimeoutSeconds);
        bool Accept = false;
        ServerKeyValidate(Client->serverKey(), Accept);
        if (!Accept)
            throw Exception(QStringLiteral("The key of SSH server %1 was not accepted.").arg(ServerName()));

        if (AuthKind == QLatin1String("Password"))
            Client->authenticateWithPassword(Password);
        else
            Client->authenticateWithPublicKey();

        const QString target = RemoteHost.isEmpty() ? Host : RemoteHost;
        // Returns the port that was bound, or a negative value when none of the kListenAttempts
        // ports could be taken.
        const int port = Client->startForwarding(LocalPort, kListenAttempts, target, RemotePort, kTimeoutSeconds);
        if (port < 0) {
            // Moves LocalPort past the attempts just made (4217 becomes 4220), so a retry starts
            // beyond them.
            LocalPort += kListenAttempts;
            throw Exception(QStringLiteral("Can not use SSH tunneling: bind listen port error."));
        }
        LocalPort = port;
    } catch (...) {
        // Any failure, including a refused key, closes the client, so no half-open connection or
        // listener remains.
        Close();
        throw;
    }
}

void TSSHConnection::ServerKeyValidate(const SshServerKey& Key, bool& Accept)
{
    // The store keeps a key per host and port, so servers behind one address stay apart.
    CheckServerKey(ServerName(), Key, Accept);
}

void TSSHConnection::CheckServerKey(const QString& KeyName, const SshServerKey& Key, bool& Accept)
{
    // The decision uses the state the client found for this host while connecting. Key only
    // supplies the fingerprint and bit length for the messages.
    switch (Client->hostKeyState()) {
    case SshHostKeyState::Known:
        Accept = true;
        return;
    case SshHostKeyState::Changed:
        refuse(QStringLiteral("The key received from SSH server %1 differs from the key stored for it. The "
                              "connection is refused: another machine may pose as the server. Fingerprint of "
                              "the received key: %2. If the server's key was replaced on purpose, remove its "
                              "line from %3.")
                   .arg(KeyName, Key.fingerprint, Storage.fileName()));
    case SshHostKeyState::Unreadable:
        refuse(QStringLiteral("The stored SSH server keys in %1 can not be read: %2")
                   .arg(Storage.fileName(), Client->lastError()));
    case SshHostKeyState::Unknown:
        break;
    }
    // Reached only for an Unknown key.
    if (!MayAskUser())
        refuse(QStringLiteral("The key of SSH server %1 is not known yet, and a command-line run can not ask "
                              "to accept it. Fingerprint: %2. Log on once through the logon dialog to accept "
                              "the key.")
                   .arg(KeyName, Key.fingerprint));
    const QString question = QStringLiteral("The authenticity of server can not be verified.\r\n"
                                            "Fingerprint for the key received from server: ")
        + Key.fingerprint + QStringLiteral(".\r\n") + QStringLiteral("Key length: ") + QString::number(Key.bits)
        + QStringLiteral(" bits.\r\n") + QStringLiteral("Are you sure you want to continue connecting?");
    // Any answer other than Yes returns with Accept still false, which makes OpenTunnel raise.
    if (prompts().question(question) != Prompts::Yes)
        return;
    // The key is written to the store only after the user agrees, so the next connection finds it
    // Known.
    Client->storeHostKey();
    Accept = true;
}

void TSSHConnection::Close()
{
    // The forwarding error is saved before the client is destroyed, so LastTunnelError can still
    // report it afterwards.
    if (Client) {
        Client->stopForwarding();
        LastChannelError = Client->forwardingError();
    }
    Client.reset();
}

bool TSSHConnection::IsTunnelOpen() const
{
    return Client && Client->isForwarding();
}

QString TSSHConnection::LastTunnelError() const
{
    return Client ? Client->forwardingError() : LastChannelError;
}

// Copies only host, port, user name and password. The connection's AuthKind, remote target and
// LocalPort keep their values.
void TSSHConnectionOption::AssignToConnection(TSSHConnection& Connection) const
{
    Connection.Host = Host;
    Connection.Port = Port;
    Connection.UserName = UserName;
    Connection.Password = Password;
}

void TSSHConnectionOption::AssignFromConnection(const TSSHConnection& Connection)
{
    Host = Connection.Host;
    Port = Connection.Port;
    UserName = Connection.UserName;
    Password = Connection.Password;
}

void TSSHConnectionOption::LoadFromIni(const QString& FileName, const QString& Section)
{
    const IniFile ini(FileName);
    Host = ini.readString(Section, QStringLiteral("SSHHost"));
    // A missing SSHPort reads as 22.
    Port = ini.readInteger(Section, QStringLiteral("SSHPort"), 22);
    UserName = ini.readString(Section, QStringLiteral("SSHUserName"));
    SavePassword = ini.readBool(Section, QStringLiteral("SSHSavePassword"), false);
    PasswordEncrypted = ini.readBool(Section, QStringLiteral("SSHPasswordEncrypted"), false);
    const QString stored = ini.readString(Section, QStringLiteral("SSHPassword"));
    // The cipher is needed only for a non-empty password marked as enciphered. Otherwise the
    // stored text is taken as it is.
    if (PasswordEncrypted && !stored.isEmpty()) {
        if (!DecryptPassword)
            throw Exception(QStringLiteral("No password cipher is set for the SSH settings."));
        Password = DecryptPassword(stored);
    } else {
        Password = stored;
    }
}

void TSSHConnectionOption::SaveToIni(const QString& FileName, const QString& Section) const
{
    QString stored;
    // Without SavePassword, or with an empty password, an empty value is written, which replaces
    // any password saved earlier.
    if (SavePassword && !Password.isEmpty()) {
        if (!EncryptPassword)
            throw Exception(QStringLiteral("No password cipher is set for the SSH settings."));
        stored = EncryptPassword(Password);
    }
    IniFile ini(FileName);
    // The file is restricted to its owner only when it is to hold a cipher text.
    if (!stored.isEmpty())
        ini.setOwnerOnly(true);
    ini.writeTogether([&] {
        ini.writeString(Section, QStringLiteral("SSHHost"), Host);
        ini.writeInteger(Section, QStringLiteral("SSHPort"), Port);
        ini.writeString(Section, QStringLiteral("SSHUserName"), UserName);
        ini.writeBool(Section, QStringLiteral("SSHSavePassword"), SavePassword);
        // Always true, because the value written under SSHPassword is either empty or enciphered.
        ini.writeBool(Section, QStringLiteral("SSHPasswordEncrypted"), true);
        ini.writeString(Section, QStringLiteral("SSHPassword"), stored);
    });
}
