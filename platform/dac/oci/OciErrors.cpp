// Turns the Oracle client library's error records into messages and errors.
#include "platform/dac/oci/OciErrors.h"

namespace dac::oci {

QString ociErrorMessage(sword status, sb4 code, const QByteArray& recordText)
{
    // The buffer is read only up to its first zero byte; a buffer without one is taken whole.
    const qsizetype end = recordText.indexOf('\0');
    QString text = QString::fromUtf8(end < 0 ? recordText : recordText.left(end));
    qsizetype length = text.size();
    while (length > 0 && text.at(length - 1).unicode() <= 0x20)
        --length;
    text.truncate(length);
    if (!text.isEmpty())
        return text;
    if (code != 0)
        return QStringLiteral("ORA-%1").arg(code, 5, 10, QLatin1Char('0'));
    if (status == OCI_INVALID_HANDLE)
        return QStringLiteral("The Oracle client reported an invalid handle");
    return QStringLiteral("The Oracle client failed without a message (status %1)").arg(status);
}

DatabaseError ociError(const OciFunctions& api, void* errorHandle, ub4 handleType, sword status)
{
    sb4 code = 0;
    // The zero-filled buffer still holds a terminating zero if nothing is written. With no handle,
    // or with an invalid-handle status, OCIErrorGet is skipped and code stays 0, so the message
    // falls back to the status.
    QByteArray text(3072, '\0');
    if (errorHandle && status != OCI_INVALID_HANDLE) {
        api.OCIErrorGet(errorHandle, 1, nullptr, &code, reinterpret_cast<OraText*>(text.data()),
            static_cast<ub4>(text.size()), handleType);
    }
    return DatabaseError(ociErrorMessage(status, code, text), code);
}

} // namespace dac::oci
