// Loopback TCP sockets for the local end of the SSH tunnel, on POSIX and Windows.
#include "platform/ssh/LocalSocket.h"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#if defined(_WIN32)
constexpr SocketHandle kInvalid = INVALID_SOCKET;

int lastError() { return WSAGetLastError(); }
bool wouldBlock(int error) { return error == WSAEWOULDBLOCK; }
void closeHandle(SocketHandle handle) { ::closesocket(handle); }
QString errorText(int error) { return QStringLiteral("socket error %1").arg(error); }

bool setNonBlocking(SocketHandle handle)
{
    u_long on = 1;
    return ::ioctlsocket(handle, FIONBIO, &on) == 0;
}
#else
constexpr SocketHandle kInvalid = -1;

int lastError() { return errno; }
// EINTR counts as would-block, so an interrupted call is tried again on the next turn instead of
// failing the connection.
bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }
void closeHandle(SocketHandle handle) { ::close(handle); }
QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool setNonBlocking(SocketHandle handle)
{
    const int flags = ::fcntl(handle, F_GETFL, 0);
    return flags >= 0 && ::fcntl(handle, F_SETFL, flags | O_NONBLOCK) == 0;
}
#endif

SocketHandle openTcpSocket()
{
#if defined(_WIN32)
    return ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
#else
    // SOCK_CLOEXEC keeps the socket from being inherited by programs this process executes.
    return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
#endif
}

sockaddr_in loopbackAddress(int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // htons and htonl put the port and address in network byte order. The cast keeps only the low
    // 16 bits; listenOnLoopback range-checks the port first.
    address.sin_port = htons(static_cast<quint16>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

const SocketHandle LocalSocket::invalid = kInvalid;

// The old handle is closed before the other's is taken, so none leaks. Self-assignment leaves the
// socket open.
LocalSocket& LocalSocket::operator=(LocalSocket&& other) noexcept
{
    if (this != &other) {
        close();
        handle_ = other.release();
    }
    return *this;
}

// After this the caller owns the handle and must close it; this object no longer does.
SocketHandle LocalSocket::release()
{
    const SocketHandle handle = handle_;
    handle_ = invalid;
    return handle;
}

void LocalSocket::close()
{
    if (isValid())
        closeHandle(release());
}

// error is written only on failure and must then point somewhere. Port 0 lets the system pick a
// free port, which localPort() reads back.
LocalSocket LocalSocket::listenOnLoopback(int port, QString* error)
{
    if (port < 0 || port > 65535) {
        *error = QStringLiteral("port %1 is out of range").arg(port);
        return {};
    }
    LocalSocket socket(openTcpSocket());
    if (!socket.isValid()) {
        *error = errorText(lastError());
        return {};
    }
#if defined(_WIN32)
    // Without this, Windows lets another program bind the same port over ours.
    BOOL exclusive = TRUE;
    ::setsockopt(socket.handle(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                 sizeof exclusive);
#else
    // Lets the port be taken again at once after a tunnel closed; a port that another socket
    // listens on still fails.
    int reuse = 1;
    ::setsockopt(socket.handle(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
#endif
    const sockaddr_in address = loopbackAddress(port);
    // A port that is already taken makes bind fail. On any failure, the early return closes the
    // socket through its destructor.
    if (::bind(socket.handle(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(socket.handle(), SOMAXCONN) != 0 || !setNonBlocking(socket.handle())) {
        *error = errorText(lastError());
        return {};
    }
    return socket;
}

int LocalSocket::localPort() const
{
    sockaddr_in address {};
    socklen_t length = sizeof address;
    if (::getsockname(handle_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

LocalSocket LocalSocket::acceptPending(int* peerPort) const
{
    sockaddr_in address {};
    socklen_t length = sizeof address;
    // On a listener from listenOnLoopback, which is non-blocking, accept fails at once when no
    // connection waits, giving an invalid socket. A client that cannot be made non-blocking is
    // closed by its destructor on return, and peerPort is then left as it was.
    LocalSocket client(::accept(handle_, reinterpret_cast<sockaddr*>(&address), &length));
    if (!client.isValid() || !setNonBlocking(client.handle()))
        return {};
    int noDelay = 1;
    ::setsockopt(client.handle(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
                 sizeof noDelay);
    *peerPort = ntohs(address.sin_port);
    return client;
}

LocalSocket::IoStatus LocalSocket::sendSome(const char* data, std::size_t size, std::size_t* written) const
{
    *written = 0;
#if defined(_WIN32)
    const int result = ::send(handle_, data, static_cast<int>(size), 0);
#else
    // MSG_NOSIGNAL turns a write to a peer that went away into an error instead of a SIGPIPE that
    // would end the process.
    const ssize_t result = ::send(handle_, data, size, MSG_NOSIGNAL);
#endif
    // A result of 0 still counts as Done, with 0 bytes written.
    if (result >= 0) {
        *written = static_cast<std::size_t>(result);
        return IoStatus::Done;
    }
    return wouldBlock(lastError()) ? IoStatus::WouldBlock : IoStatus::Failed;
}

LocalSocket::IoStatus LocalSocket::receiveSome(char* buffer, std::size_t size, std::size_t* received) const
{
    *received = 0;
#if defined(_WIN32)
    const int result = ::recv(handle_, buffer, static_cast<int>(size), 0);
#else
    const ssize_t result = ::recv(handle_, buffer, size, 0);
#endif
    // recv returns 0 only at the peer's orderly end of stream, hence Closed.
    if (result > 0) {
        *received = static_cast<std::size_t>(result);
        return IoStatus::Done;
    }
    if (result == 0)
        return IoStatus::Closed;
    return wouldBlock(lastError()) ? IoStatus::WouldBlock : IoStatus::Failed;
}

// Only the sending direction is shut; the socket can still receive.
void LocalSocket::shutdownSending() const
{
#if defined(_WIN32)
    ::shutdown(handle_, SD_SEND);
#else
    ::shutdown(handle_, SHUT_WR);
#endif
}

WakeSignal::WakeSignal()
{
    // A loopback pair works with every poll function, Windows' included (a pipe would not).
    QString error;
    LocalSocket listener = LocalSocket::listenOnLoopback(0, &error);
    if (!listener.isValid())
        return;
    // The writer stays blocking, since only listening and accepted sockets are made non-blocking.
    // So connect below completes or fails before it returns.
    LocalSocket writer(openTcpSocket());
    if (!writer.isValid())
        return;
    const sockaddr_in address = loopbackAddress(listener.localPort());
    if (::connect(writer.handle(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return;
    // The listener is non-blocking, but the connection is complete once connect returned.
    int peerPort = 0;
    LocalSocket reader = listener.acceptPending(&peerPort);
    // The port check makes sure the accepted connection is this writer and not another local
    // program that connected first. Any early return leaves both members invalid, so isValid() is
    // false.
    if (!reader.isValid() || peerPort != writer.localPort())
        return;
    // The listener is closed when the constructor ends; only the connected pair is kept.
    reader_ = std::move(reader);
    writer_ = std::move(writer);
}

void WakeSignal::signal() const
{
    const char byte = 1;
    std::size_t written = 0;
    // The outcome is ignored: if the send buffer is full, earlier bytes are still unread, so the
    // reading end is readable anyway.
    writer_.sendSome(&byte, 1, &written);
}
