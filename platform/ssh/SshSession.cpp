// Connects and authenticates an SSH session and checks the server's key against known hosts.
#include "platform/ssh/SshSession.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <libssh/libssh.h>
#include <mutex>

namespace {

// ssh_init runs once per process no matter how many sessions are made or from which threads;
// std::call_once makes a second, concurrent constructor wait until the first call has finished.
void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { ssh_init(); });
}

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

} // namespace

SshSession::SshSession()
{
    initLibrary();
}

SshSession::~SshSession()
{
    disconnect();
}

QString SshSession::lastError() const
{
    // Gives an empty text when no session exists, so fail() then throws only its own short
    // message.
    return session_ ? QString::fromUtf8(ssh_get_error(session_)) : QString();
}

void SshSession::fail(const QString& what) const
{
    // libssh's detail is added after a colon, e.g. "Can not connect to SSH server h:22: <libssh
    // text>"; when libssh reports nothing, the short message stands alone.
    const QString detail = lastError();
    throw Exception(detail.isEmpty() ? what : what + QStringLiteral(": ") + detail);
}

void SshSession::connect(const QString& host, int port, const QString& user, const QString& knownHostsFile,
                         int timeoutSeconds)
{
    // Each connect starts on a fresh libssh session: any earlier one is closed and freed first,
    // and the old server key is cleared so serverKey() cannot show a key from a previous host.
    disconnect();
    host_ = host;
    port_ = port;
    user_ = user;
    knownHostsFile_ = knownHostsFile;
    serverKey_ = {};

    session_ = ssh_new();
    if (!session_)
        throw Exception(QStringLiteral("Can not create an SSH session."));

    // The converted strings are held in named locals so the pointers given to ssh_options_set stay
    // valid throughout those calls.
    const QByteArray hostBytes = utf8(host);
    const QByteArray userBytes = utf8(user);
    // The same file is set as both the user and the global known-hosts file, so only this file is
    // used when keys are checked or stored.
    const QByteArray knownHosts = utf8(QDir::toNativeSeparators(knownHostsFile));
    // libssh's port option takes an unsigned int and its timeout option a long number of seconds,
    // hence these typed copies.
    const unsigned int portValue = static_cast<unsigned int>(port);
    const long timeout = timeoutSeconds;
    const int no = 0;
    // The user's ~/.ssh/config must not redirect a logon the program was told to make.
    if (ssh_options_set(session_, SSH_OPTIONS_PROCESS_CONFIG, &no) != SSH_OK
        || ssh_options_set(session_, SSH_OPTIONS_HOST, hostBytes.constData()) != SSH_OK
        || ssh_options_set(session_, SSH_OPTIONS_PORT, &portValue) != SSH_OK
        || ssh_options_set(session_, SSH_OPTIONS_USER, userBytes.constData()) != SSH_OK
        || ssh_options_set(session_, SSH_OPTIONS_TIMEOUT, &timeout) != SSH_OK
        || ssh_options_set(session_, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData()) != SSH_OK
        || ssh_options_set(session_, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, knownHosts.constData()) != SSH_OK)
        fail(QStringLiteral("Invalid SSH settings for %1:%2").arg(host).arg(port));

    // Runs only the TCP connection and key exchange; no authentication happens here.
    if (ssh_connect(session_) != SSH_OK)
        fail(QStringLiteral("Can not connect to SSH server %1:%2").arg(host).arg(port));

    ssh_key key = nullptr;
    if (ssh_get_server_publickey(session_, &key) != SSH_OK)
        fail(QStringLiteral("SSH server %1:%2 sent no host key").arg(host).arg(port));
    char* base64 = nullptr;
    const int exported = ssh_pki_export_pubkey_base64(key, &base64);
    const QString typeName = QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(key)));
    // The key is freed as soon as its base64 text and type name have been taken, before the export
    // result is checked, so the failure below does not hold on to it.
    ssh_key_free(key);
    if (exported != SSH_OK || !base64)
        fail(QStringLiteral("Can not read the host key of SSH server %1:%2").arg(host).arg(port));
    // The base64 text is decoded into the raw key blob, then released with libssh's own string
    // free.
    serverKey_ = SshServerKey::fromBlob(typeName, QByteArray::fromBase64(QByteArray(base64)));
    ssh_string_free_char(base64);
}

SshHostKeyState SshSession::hostKeyState() const
{
    // Needs a connected session from connect(). OTHER (a key of another type is stored) counts as
    // Changed, and NOT_FOUND (no file yet) counts as Unknown, so a first connection can still be
    // offered for storing; only ERROR, or a result not listed here, becomes Unreadable.
    switch (ssh_session_is_known_server(session_)) {
    case SSH_KNOWN_HOSTS_OK:
        return SshHostKeyState::Known;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
        return SshHostKeyState::Changed;
    case SSH_KNOWN_HOSTS_UNKNOWN:
    case SSH_KNOWN_HOSTS_NOT_FOUND:
        return SshHostKeyState::Unknown;
    case SSH_KNOWN_HOSTS_ERROR:
        break;
    }
    return SshHostKeyState::Unreadable;
}

void SshSession::storeHostKey()
{
    // The folder is created first so that libssh can write the file even when its directory does
    // not exist yet.
    const QString folder = QFileInfo(knownHostsFile_).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("Can not create folder %1.").arg(folder));
    if (ssh_session_update_known_hosts(session_) != SSH_OK)
        fail(QStringLiteral("Can not store the key of SSH server %1:%2 in %3").arg(host_).arg(port_).arg(knownHostsFile_));
}

void SshSession::authenticateWithPassword(const QString& password)
{
    const QByteArray bytes = utf8(password);
    // A null user name makes libssh use the user that connect() set.
    if (ssh_userauth_password(session_, nullptr, bytes.constData()) != SSH_AUTH_SUCCESS)
        fail(QStringLiteral("SSH authentication failed for user %1 at %2:%3").arg(user_, host_).arg(port_));
}

void SshSession::authenticateWithPublicKey()
{
    if (ssh_userauth_publickey_auto(session_, nullptr, nullptr) != SSH_AUTH_SUCCESS)
        fail(QStringLiteral("SSH public-key authentication failed for user %1 at %2:%3").arg(user_, host_).arg(port_));
}

bool SshSession::isConnected() const
{
    // Besides libssh's connected flag, the status bits are checked so that a session whose socket
    // closed or failed reads as disconnected.
    return session_ && ssh_is_connected(session_) && !(ssh_get_status(session_) & (SSH_CLOSED | SSH_CLOSED_ERROR));
}

void SshSession::disconnect()
{
    if (!session_)
        return;
    // Blocking mode is switched back on before ssh_disconnect, because whoever used handle() may
    // have left the session non-blocking.
    ssh_set_blocking(session_, 1);
    if (ssh_is_connected(session_))
        ssh_disconnect(session_);
    ssh_free(session_);
    // Resetting the pointer makes a second disconnect, including the one in the destructor, do
    // nothing.
    session_ = nullptr;
}
