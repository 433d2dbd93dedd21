// A small HTTP server on 127.0.0.1 that records requests and gives set replies.
#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// One request as it reached the server.
struct RecordedRequest {
    QByteArray raw;     // the whole request, bytes as received
    QByteArray method;  // "GET", "POST", ...
    QByteArray target;  // the path and query of the request line
    QByteArray headers; // the header lines, each ended by CR LF
    QByteArray body;

    // The value of the first header of that name (without case); empty when missing.
    QByteArray header(const QByteArray& name) const;
};

// An HTTP/1.1 server on 127.0.0.1 and a free port, for tests. It serves from the thread that
// made it, so the test's own event loop (a synchronous client waiting, for example) drives it.
// It records each complete request (bodies by Content-Length) and answers with the status and
// body the test chooses, then closes the connection; or, told so, never answers.
class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();

    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    // http://127.0.0.1:<port> + path.
    QUrl url(const QString& path = QStringLiteral("/")) const;

    void setStatus(int status) { status_ = status; }
    void setBody(const QByteArray& body) { body_ = body; }
    // false: requests are recorded but never answered, the connection stays open.
    void setAnswering(bool answering) { answering_ = answering; }

    const QList<RecordedRequest>& requests() const { return requests_; }

private:
    void accept();
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket);

    QTcpServer server_;
    QList<RecordedRequest> requests_;
    int status_ = 200;
    QByteArray body_ = "OK";
    bool answering_ = true;
};
