// Converts a text file of any Unicode encoding into a temporary UTF-8 file, chunk by chunk.
#include "transfer/TextToUtf8.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <optional>

namespace {

// Each read takes at most 64 KiB, so memory use does not grow with the file.
constexpr qint64 chunkSize = 64 * 1024;

// A decoder that can tell whether the text ended inside a character.
class TextDecoder : public QStringDecoder {
public:
    using QStringDecoder::QStringDecoder;
    // Nonzero when the last bytes stopped inside a multi-byte sequence.
    bool insideCharacter() const { return state.remainingChars != 0; }
};

[[noreturn]] void raiseNotText(const QString& path)
{
    throw FileError(QStringLiteral("The file \"%1\" is not valid UTF-8 text (nor UTF-16 or UTF-32 text with a byte-order "
                                   "mark); nothing is stored for it.")
                        .arg(QDir::toNativeSeparators(path)));
}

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

    std::optional<TextDecoder> decoder;
    bool pendingHighSurrogate = false; // a UTF-16 pair may span two chunks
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
        // The encoding is judged from the first chunk only. When none is found, UTF-8 is used.
        if (!decoder) {
            const auto encoding = QStringConverter::encodingForData(bytes);
            decoder.emplace(encoding.value_or(QStringConverter::Utf8));
        }
        // The one decoder keeps its state across chunks, so a character split between two chunks
        // decodes whole.
        const QString text = decoder->decode(bytes);
        if (decoder->hasError())
            raiseNotText(Path);
        out.clear();
        for (const QChar c : text) {
            // A low surrogate must follow exactly one high surrogate. A lone low surrogate fails,
            // and so does a high surrogate followed by anything else.
            if (pendingHighSurrogate != c.isLowSurrogate())
                raiseNotText(Path);
            pendingHighSurrogate = c.isHighSurrogate();
            // Example: "a\r" ending one chunk and "\nb" starting the next give "a" CR LF "b", not
            // two line ends.
            if (c == QLatin1Char('\n') && pendingCr) {
                pendingCr = false;
                continue;
            }
            pendingCr = c == QLatin1Char('\r');
            // A lone CR, a lone LF and CR LF each become CR LF.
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
    // Text that ends halfway through a surrogate pair or a byte sequence is rejected.
    if (pendingHighSurrogate || (decoder && decoder->insideCharacter()))
        raiseNotText(Path);
    // A last line without a line end gets CR LF.
    if (lineOpen && target->write("\r\n", 2) != 2)
        raise(QStringLiteral("Cannot write the temporary file"), *target);
    if (!target->flush())
        raise(QStringLiteral("Cannot write the temporary file"), *target);
    // The caller owns the temporary file, which stays open with its position after the written
    // text.
    return target;
}
