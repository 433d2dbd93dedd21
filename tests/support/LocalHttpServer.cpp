// A small HTTP server on 127.0.0.1 that records requests and gives set replies.
#include "tests/support/LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// The dynamic property under which each socket keeps bytes not yet parsed, so read can join a
// request that arrives over several readyRead signals.
const char bufferProperty[] = "requestBuffer";

// Codes not listed here get "Status", so a status line such as "HTTP/1.1 418 Status" still has its
// three parts.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// A request whose header and body are complete, taken off the front of buffer; false while
// more bytes are needed.
bool takeRequest(QByteArray& buffer, RecordedRequest& request)
{
    // Nothing is parsed until the blank line that ends the header has arrived.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const qsizetype lineEnd = buffer.indexOf("\r\n");
    const QList<QByteArray> requestLine = buffer.left(lineEnd).split(' ');
    RecordedRequest parsed;
    parsed.method = requestLine.value(0);
    parsed.target = requestLine.value(1);
    // Runs from just after the request line's CR LF through the last header's CR LF: for "GET /
    // HTTP/1.1\r\nHost: x\r\n\r\n", lineEnd is 14 and headerEnd 23, giving "Host: x\r\n".
    parsed.headers = buffer.mid(lineEnd + 2, headerEnd - lineEnd);
    // A missing or unreadable Content-Length counts as 0, so the request then ends at the blank
    // line.
    const qsizetype length = parsed.header("Content-Length").trimmed().toLongLong();
    const qsizetype total = headerEnd + 4 + length;
    if (buffer.size() < total)
        return false;
    parsed.body = buffer.mid(headerEnd + 4, length);
    parsed.raw = buffer.left(total);
    // Bytes of a following request stay at the front of buffer for the next call.
    buffer.remove(0, total);
    request = parsed;
    return true;
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    // Lines still end in CR after a split on LF; trimming the value drops it. A line whose colon
    // is at position 0 has no name and never matches.
    for (const QByteArray& line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

LocalHttpServer::LocalHttpServer()
{
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    if (!server_.listen(QHostAddress::LocalHost, 0))
        ADD_FAILURE() << "local HTTP server cannot listen: " << server_.errorString().toStdString();
}

LocalHttpServer::~LocalHttpServer()
{
    server_.close();
}

QUrl LocalHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void LocalHttpServer::accept()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // With the server as parent, a socket still open is deleted when the server is destroyed.
        socket->setParent(&server_);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Read at once, because bytes may have come in before readyRead was connected.
        read(socket);
    }
}

void LocalHttpServer::read(QTcpSocket* socket)
{
    QByteArray buffer = socket->property(bufferProperty).toByteArray() + socket->readAll();
    RecordedRequest request;
    // Loops so that several requests taken in one read are each recorded and, when answering,
    // answered.
    while (takeRequest(buffer, request)) {
        requests_.append(request);
        if (answering_)
            answer(socket);
    }
    // An incomplete request stays here until the next readyRead adds to it.
    socket->setProperty(bufferProperty, buffer);
}

void LocalHttpServer::answer(QTcpSocket* socket)
{
    // 204 and 304 replies carry no body, so their Content-Length is 0.
    const QByteArray body = status_ == 204 || status_ == 304 ? QByteArray() : body_;
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status_) + ' ' + reasonPhrase(status_) + "\r\n";
    reply += "Content-Type: text/plain\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    reply += "Connection: close\r\n\r\n";
    reply += body;
    socket->write(reply);
    socket->disconnectFromHost(); // after the bytes are written
}
