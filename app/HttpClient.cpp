/*
 * Sends synchronous HTTP requests through one owned QNetworkAccessManager and builds the form
 * bodies for them. Every public get and post variant ends in send, which applies the stored
 * headers, starts the request and blocks in a local event loop until the reply finishes or the
 * timer fires. A size cap, when set, is enforced both during the download and after it. Failures
 * are checked in a fixed order (time-out, size, non-2xx status, network error), and each is raised
 * as Exception with the address stripped of user info and query. The body builders are free
 * functions that use no client state.
 */
#include "app/HttpClient.h"

#include "platform/Exception.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTimer>

namespace {

const QByteArray crlf = QByteArrayLiteral("\r\n");
const QByteArray fileContentType = QByteArrayLiteral("application/octet-string");

// A name inside a quoted Content-Disposition parameter.
QByteArray quotedName(const QString& name)
{
    QByteArray bytes = name.toUtf8();
    // Escapes only the three characters that would end the quoted value or the header line; a"b
    // becomes "a%22b".
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

// The address as it may appear in a message: no user name, password or query.
QString shownUrl(const QUrl& url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

// send owns the reply through this deleter, so every exit, the throws included, aborts an
// unfinished request before deleting it.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const
    {
        if (reply->isRunning())
            reply->abort();
        delete reply;
    }
};

} // namespace

HttpClient::HttpClient() : manager_(std::make_unique<QNetworkAccessManager>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::setHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& header : headers_) {
        // Names match without regard to case; the entry keeps its first spelling and position, so
        // setting "accept" after "Accept" changes only the value.
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers_.append({name, value});
}

QByteArray HttpClient::get(const QUrl& url)
{
    return send(Method::Get, url, {}, {});
}

QByteArray HttpClient::post(const QUrl& url, const QByteArray& contentType, const QByteArray& body)
{
    return send(Method::Post, url, contentType, body);
}

QByteArray HttpClient::postUrlEncoded(const QUrl& url, const QList<HttpFormField>& fields)
{
    return post(url, QByteArrayLiteral("application/x-www-form-urlencoded"), UrlEncodeForm(fields));
}

QByteArray HttpClient::postMultipart(const QUrl& url, const QList<HttpFormField>& fields,
                                     const QString& fileFieldName, const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot read the file \"%1\": %2").arg(filePath, file.errorString()));
    HttpFilePart part{fileFieldName, QFileInfo(filePath).fileName(), fileContentType, file.readAll()};
    // readAll returns whatever it could read, so an error flag after it means the data is
    // incomplete.
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read the file \"%1\": %2").arg(filePath, file.errorString()));
    // One value serves both the Content-Type header and the body delimiters, so the two always
    // agree.
    const QByteArray boundary = NewMultipartBoundary();
    return post(url, QByteArrayLiteral("multipart/form-data; boundary=") + boundary,
                BuildMultipartBody(boundary, fields, &part));
}

QByteArray HttpClient::send(Method method, const QUrl& url, const QByteArray& contentType, const QByteArray& body)
{
    // Reset first, so an early throw leaves lastStatus() at 0 rather than the previous request's
    // code.
    lastStatus_ = 0;
    // A relative address such as "api/x" has no scheme and is refused before anything is sent.
    if (!url.isValid() || url.scheme().isEmpty())
        throw Exception(QStringLiteral("The web address \"%1\" is not valid.").arg(url.toString()));

    QNetworkRequest request(url);
    for (const auto& [name, value] : headers_)
        request.setRawHeader(name, value);
    // Set after the stored headers, so it takes precedence over a Content-Type given with
    // setHeader.
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(
        method == Method::Get ? manager_->get(request) : manager_->post(request, body));

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    // The loop is the receiver of these connections and lives on the stack, so they end with it
    // when send returns.
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (maxReplyBytes_ > 0) {
        QNetworkReply* running = reply.get();
        // Either the bytes received so far or an announced total above the cap aborts the
        // transfer; the abort finishes the reply, which ends the wait.
        QObject::connect(running, &QNetworkReply::downloadProgress, &loop, [&, running](qint64 received, qint64 total) {
            if (received > maxReplyBytes_ || total > maxReplyBytes_) {
                tooLarge = true;
                running->abort();
            }
        });
    }
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // The timer covers the whole request; with the default 30000 ms a time-out message reads "30
    // seconds".
    timer.start(timeoutMs_);
    // A reply that has already finished will not emit finished again, so the loop is entered only
    // while it runs; user input stays queued until the loop ends.
    if (reply->isRunning())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    // A timed-out reply is still running here; the throw leaves it to ReplyDeleter, which aborts
    // it.
    if (timedOut && reply->isRunning()) {
        throw Exception(QStringLiteral("The request to %1 timed out after %2 seconds.")
                            .arg(shownUrl(url), QString::number(timeoutMs_ / 1000.0)));
    }

    const auto refuseSize = [&] {
        throw Exception(QStringLiteral("The reply of %1 is longer than %2 bytes.")
                            .arg(shownUrl(url), QString::number(maxReplyBytes_)));
    };
    if (tooLarge)
        refuseSize();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        lastStatus_ = status.toInt();
        // The status is tested before the network error, so a server answer is reported with its
        // code: 404 with reason "Not Found" gives "answered 404 Not Found".
        if (lastStatus_ < 200 || lastStatus_ > 299) {
            QString answer = QString::number(lastStatus_);
            const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            if (!reason.isEmpty())
                answer += QLatin1Char(' ') + reason;
            throw Exception(QStringLiteral("The server at %1 answered %2.").arg(shownUrl(url), answer));
        }
    }
    if (reply->error() != QNetworkReply::NoError) {
        throw Exception(QStringLiteral("The request to %1 failed: %2").arg(shownUrl(url), reply->errorString()));
    }
    QByteArray replyBody = reply->readAll();
    // Checked again after reading, for a body that exceeds the cap without any progress report
    // having done so.
    if (maxReplyBytes_ > 0 && replyBody.size() > maxReplyBytes_)
        refuseSize();
    return replyBody;
}

QByteArray UrlEncodeForm(const QList<HttpFormField>& fields)
{
    QByteArray body;
    for (const HttpFormField& field : fields) {
        // An empty list gives an empty body; "&" goes only between pairs.
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(field.name);
        body += '=';
        body += QUrl::toPercentEncoding(field.value);
    }
    return body;
}

QByteArray NewMultipartBoundary()
{
    const quint32 random = QRandomGenerator::global()->generate();
    // A random 0x1A2B gives "00001A2B_multipart_boundary"; a 32-bit value has at most eight hex
    // digits, so the padded width is always eight.
    return QByteArray::number(random, 16).toUpper().rightJustified(8, '0') + QByteArrayLiteral("_multipart_boundary");
}

QByteArray BuildMultipartBody(const QByteArray& boundary, const QList<HttpFormField>& fields,
                              const HttpFilePart* file)
{
    const QByteArray delimiter = QByteArrayLiteral("--") + boundary + crlf;
    QByteArray body;
    for (const HttpFormField& field : fields) {
        body += delimiter;
        body += QByteArrayLiteral("Content-Disposition: form-data; name=") + quotedName(field.name) + crlf;
        body += crlf;
        body += field.value.toUtf8() + crlf;
    }
    if (file) {
        body += delimiter;
        body += QByteArrayLiteral("Content-Disposition: form-data; name=") + quotedName(file->fieldName)
                + QByteArrayLiteral("; filename=") + quotedName(file->fileName) + crlf;
        body += QByteArrayLiteral("Content-Type: ") + file->contentType + crlf;
        body += crlf;
        body += file->data + crlf;
    }
    // The closing delimiter carries the extra "--" and ends the body even when there are no fields
    // and no file.
    body += QByteArrayLiteral("--") + boundary + QByteArrayLiteral("--") + crlf;
    return body;
}
