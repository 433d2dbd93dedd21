#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <utility>

class QNetworkAccessManager;
class QNetworkRequest;

// One plain form field of a post.
struct HttpFormField {
    QString name;
    QString value;
};

// A synchronous HTTP client for the main thread. Each request waits in a local event loop
// that leaves user input for later, so the windows do not react while it runs.
// A reply other than 2xx, a network error and a time-out are all raised as Exception.
class HttpClient {
public:
    static constexpr int DefaultTimeoutMs = 30000;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The longest wait for one whole request, in milliseconds.
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    int timeoutMs() const { return timeoutMs_; }
    // The largest reply body accepted, in bytes; a longer one is refused with an Exception
    // (0, the default, accepts any size).
    void setMaxReplyBytes(qint64 bytes) { maxReplyBytes_ = bytes; }
    // A header sent with every following request (replaces one of the same name).
    void setHeader(const QByteArray& name, const QByteArray& value);

    // Each returns the reply's body.
    QByteArray get(const QUrl& url);
    QByteArray post(const QUrl& url, const QByteArray& contentType, const QByteArray& body);
    // "application/x-www-form-urlencoded".
    QByteArray postUrlEncoded(const QUrl& url, const QList<HttpFormField>& fields);
    // "multipart/form-data": the plain fields, then the file as the part fileFieldName.
    // Raises FileError when the file cannot be read.
    QByteArray postMultipart(const QUrl& url, const QList<HttpFormField>& fields, const QString& fileFieldName,
                             const QString& filePath);

    // The status code of the last reply; 0 when none came.
    int lastStatus() const { return lastStatus_; }

private:
    enum class Method { Get, Post };
    QByteArray send(Method method, const QUrl& url, const QByteArray& contentType, const QByteArray& body);

    std::unique_ptr<QNetworkAccessManager> manager_;
    QList<std::pair<QByteArray, QByteArray>> headers_;
    int timeoutMs_ = DefaultTimeoutMs;
    qint64 maxReplyBytes_ = 0;
    int lastStatus_ = 0;
};

// name=value pairs joined by "&"; names and values UTF-8 and percent-encoded, every character
// but letters, digits and "-._~" escaped ("+" becomes %2B, a space %20, CR LF %0D%0A).
QByteArray UrlEncodeForm(const QList<HttpFormField>& fields);

// A file part of a multipart body.
struct HttpFilePart {
    QString fieldName;
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};

// Eight hexadecimal digits of a random number followed by "_multipart_boundary".
QByteArray NewMultipartBoundary();

// The multipart/form-data body: for each plain field, in order,
//   "--" boundary CRLF
//   "Content-Disposition: form-data; name=\"" name "\"" CRLF
//   CRLF
//   value (UTF-8, as it is) CRLF
// then, for the file,
//   "--" boundary CRLF
//   "Content-Disposition: form-data; name=\"" field "\"; filename=\"" file name "\"" CRLF
//   "Content-Type: " content type CRLF
//   CRLF
//   the bytes CRLF
// and finally "--" boundary "--" CRLF. Quotes, CR and LF in names become %22, %0D and %0A.
QByteArray BuildMultipartBody(const QByteArray& boundary, const QList<HttpFormField>& fields,
                              const HttpFilePart* file);
