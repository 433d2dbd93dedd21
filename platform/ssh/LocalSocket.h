// TCP sockets on the loopback address, for the local end of the SSH tunnel.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// TCP sockets on the loopback address, for the local end of the SSH tunnel. The handle type is
// the one libssh uses for its own sockets (an int on POSIX systems, a SOCKET on Windows).
#if defined(_WIN32)
using SocketHandle = std::uintptr_t;
#else
using SocketHandle = int;
#endif

// One socket, closed when the object goes. Move-only.
class LocalSocket {
public:
    LocalSocket() = default;
    explicit LocalSocket(SocketHandle handle) : handle_(handle) {}
    ~LocalSocket() { close(); }
    LocalSocket(LocalSocket&& other) noexcept : handle_(other.release()) {}
    LocalSocket& operator=(LocalSocket&& other) noexcept;
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;

    static const SocketHandle invalid;

    bool isValid() const { return handle_ != invalid; }
    SocketHandle handle() const { return handle_; }
    SocketHandle release();
    void close();

    // A socket listening on 127.0.0.1:port, non-blocking; an invalid socket with the reason in
    // error when the port cannot be taken (in use, not allowed).
    static LocalSocket listenOnLoopback(int port, QString* error);
    // The port a listening or connected socket is bound to; 0 when unknown.
    int localPort() const;

    // The next pending connection, non-blocking and without send delay; an invalid socket when
    // none is waiting. peerPort receives the client's port.
    LocalSocket acceptPending(int* peerPort) const;

    enum class IoStatus { Done, WouldBlock, Closed, Failed };
    // Sends what the socket takes now; written receives the count.
    IoStatus sendSome(const char* data, std::size_t size, std::size_t* written) const;
    // Receives what is there now; received receives the count (0 with Closed at end of stream).
    IoStatus receiveSome(char* buffer, std::size_t size, std::size_t* received) const;
    // No more data will be sent; the peer reads the end of the stream.
    void shutdownSending() const;

private:
    SocketHandle handle_ = invalid;
};

// Wakes a thread that waits for socket events: a connected pair of which the waiting side
// watches the reading end. Once signalled it stays readable.
class WakeSignal {
public:
    WakeSignal();
    bool isValid() const { return reader_.isValid() && writer_.isValid(); }
    SocketHandle readHandle() const { return reader_.handle(); }
    void signal() const;

private:
    LocalSocket reader_;
    LocalSocket writer_;
};
