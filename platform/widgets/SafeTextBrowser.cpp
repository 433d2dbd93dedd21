// Text browser that never reaches outside the document it shows.
#include "platform/widgets/SafeTextBrowser.h"

#include <QUrl>

// Turning both off means a clicked link only emits the anchor signal; the browser neither follows
// it nor hands it to the desktop.
SafeTextBrowser::SafeTextBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

bool SafeTextBrowser::decodeDataUrl(const QUrl& url, QByteArray& bytes)
{
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
        return false;
    // mid(5) drops the five characters of "data:"; FullyEncoded keeps percent escapes so the
    // payload is decoded once below. For "data:image/png;base64,iVBO" the header is
    // "image/png;base64".
    const QString path = url.toString(QUrl::FullyEncoded).mid(5);
    const qsizetype comma = path.indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    const QString header = path.left(comma);
    const QByteArray payload = path.mid(comma + 1).toLatin1();
    if (header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) {
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromPercentEncoding(payload));
        if (!decoded)
            return false;
        bytes = *decoded;
    } else {
        bytes = QByteArray::fromPercentEncoding(payload);
    }
    return true;
}

QVariant SafeTextBrowser::loadResource(int, const QUrl& name)
{
    QByteArray bytes;
    if (decodeDataUrl(name, bytes))
        return bytes;
    // Any address that is not a decodable data: address is counted and answered with an empty
    // variant, so nothing is fetched from elsewhere.
    ++refused_;
    return {};
}
