#include "transfer/TextToUtf8.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <optional>

namespace {

constexpr qint64 chunkSize = 64 * 1024;

[[noreturn]] void raise(const QString& what, const QFileDevice& file)
{
    throw FileError(QStringLiteral("%1 \"%2\": %3").arg(what, QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

} // namespace

std::unique_ptr<QTemporaryFile> ConvertTextFileToUtf8(const QString& Path)
{
    QFile source(Path);
    if (!source.open(QIODevice::ReadOnly))
        raise(QStringLiteral("Cannot open file"), source);
    auto target = std::make_unique<QTemporaryFile>();
    if (!target->open())
        raise(QStringLiteral("Cannot create a temporary file"), *target);

    std::optional<QStringDecoder> decoder;
    bool pendingCr = false; // a CR ended the last chunk: an LF at the start of the next belongs to it
    bool lineOpen = false;  // characters written since the last line end
    QString out;
    while (true) {
        const QByteArray bytes = source.read(chunkSize);
        if (bytes.isEmpty()) {
            if (source.error() != QFileDevice::NoError)
                raise(QStringLiteral("Cannot read file"), source);
            break;
        }
        if (!decoder) {
            const auto encoding = QStringConverter::encodingForData(bytes);
            decoder.emplace(encoding.value_or(QStringConverter::Utf8));
        }
        const QString text = decoder->decode(bytes);
        out.clear();
        for (const QChar c : text) {
            if (c == QLatin1Char('\n') && pendingCr) {
                pendingCr = false;
                continue;
            }
            pendingCr = c == QLatin1Char('\r');
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                out += QStringLiteral("\r\n");
                lineOpen = false;
            } else {
                out += c;
                lineOpen = true;
            }
        }
        const QByteArray utf8 = out.toUtf8();
        if (target->write(utf8) != utf8.size())
            raise(QStringLiteral("Cannot write the temporary file"), *target);
    }
    if (lineOpen && target->write("\r\n", 2) != 2)
        raise(QStringLiteral("Cannot write the temporary file"), *target);
    if (!target->flush())
        raise(QStringLiteral("Cannot write the temporary file"), *target);
    return target;
}
