// Streaming text-file conversions of the text view.
#include "ui/editors/TextFileCodec.h"

#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Converts text to UTF-8 with CR LF line ends, 64 KiB at a time. CrLfLines holds back a CR until
// the next byte shows whether an LF follows, so a pair split across chunks still counts as one
// break; finish must be called after the last write. copyWithCrLfLines passes raw bytes through
// it. readTextFileAsCrLfUtf8 first picks an encoding from a byte-order mark, then decodes each
// chunk with a stateful QStringDecoder and re-encodes it as UTF-8 before the same pass. A decoding
// error, a read error or a UTF-8 file ending in a cut sequence raises Exception.
constexpr qint64 kChunk = 64 * 1024;

// Turns every line end into CR LF while the bytes pass; finish() ends the last line.
class CrLfLines {
public:
    explicit CrLfLines(QIODevice& target) : target_(target) {}

    void write(const QByteArray& bytes)
    {
        QByteArray out;
        // Reserves a sixteenth more for added CRs: a 64 KiB chunk gets 4 KiB extra, and text with
        // more LFs just grows the buffer.
        out.reserve(bytes.size() + bytes.size() / 16);
        for (const char c : bytes) {
            // A CR held from the previous byte, possibly from the previous chunk, becomes CR LF;
            // if this byte is its LF it is dropped, so "a\r\nb" stays one break and "a\rb" gives
            // "a\r\nb".
            if (pendingCr_) {
                pendingCr_ = false;
                out += "\r\n";
                if (c == '\n')
                    continue;
            }
            if (c == '\r')
                pendingCr_ = true;
            else if (c == '\n')
                out += "\r\n";
            else
                out += c;
        }
        put(out);
    }

    void finish()
    {
        // A held CR still yields its break; otherwise output that does not end in LF gets one, and
        // empty input writes nothing at all.
        if (pendingCr_)
            put("\r\n");
        else if (written_ && !endsWithBreak_)
            put("\r\n");
        pendingCr_ = false;
    }

private:
    void put(const QByteArray& bytes)
    {
        if (bytes.isEmpty())
            return;
        // A short write counts as failure just as an error does.
        if (target_.write(bytes) != bytes.size())
            throw FileError(QStringLiteral("Cannot write: ") + target_.errorString());
        written_ = true;
        // The tail of the latest put is enough, because each put is appended after the previous
        // one.
        endsWithBreak_ = bytes.endsWith('\n');
    }

    QIODevice& target_;
    bool pendingCr_ = false;
    bool written_ = false;
    bool endsWithBreak_ = false;
};

// The encoding a byte-order mark names, and its length; UTF-8 without one.
QStringDecoder::Encoding encodingOf(const QByteArray& start, int& bomLength)
{
    bomLength = 0;
    if (start.startsWith("\xEF\xBB\xBF")) {
        bomLength = 3;
        return QStringDecoder::Utf8;
    }
    // UTF-32LE is checked before UTF-16LE because its mark FF FE 00 00 starts with the UTF-16LE
    // mark FF FE.
    if (start.startsWith(QByteArray("\xFF\xFE\x00\x00", 4))) {
        bomLength = 4;
        return QStringDecoder::Utf32LE;
    }
    if (start.startsWith(QByteArray("\x00\x00\xFE\xFF", 4))) {
        bomLength = 4;
        return QStringDecoder::Utf32BE;
    }
    if (start.startsWith("\xFF\xFE")) {
        bomLength = 2;
        return QStringDecoder::Utf16LE;
    }
    if (start.startsWith("\xFE\xFF")) {
        bomLength = 2;
        return QStringDecoder::Utf16BE;
    }
    return QStringDecoder::Utf8;
}

// Whether the text ends in the middle of a character.
bool endsInsideSequence(QStringDecoder::Encoding encoding, const QByteArray& last)
{
    if (encoding != QStringDecoder::Utf8)
        return false;
    // Walks back to the last lead byte, with seen counting the bytes from it to the end. For 'a',
    // E2, 82 it stops at E2 with seen 2 against length 3, so the text is cut.
    for (qsizetype i = last.size() - 1, seen = 1; i >= 0; --i, ++seen) {
        const auto b = static_cast<unsigned char>(last[i]);
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte
        const int length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
        return seen < length;
    }
    return false;
}

} // namespace

void copyWithCrLfLines(QIODevice& source, QIODevice& target)
{
    CrLfLines lines(target);
    while (true) {
        const QByteArray chunk = source.read(kChunk);
        if (chunk.isEmpty())
            break;
        lines.write(chunk);
    }
    lines.finish();
}

void readTextFileAsCrLfUtf8(const QString& path, QIODevice& target)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"") + path + QStringLiteral("\": ") + file.errorString());
    int bomLength = 0;
    const QStringDecoder::Encoding encoding = encodingOf(file.peek(4), bomLength);
    // Skips the byte-order mark so it does not reach target.
    file.read(bomLength);
    // The decoder keeps a sequence cut between two chunks for the next one.
    QStringDecoder decoder(encoding);
    CrLfLines lines(target);
    QByteArray last;
    while (true) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty())
            break;
        // Four bytes hold the longest UTF-8 sequence; the decoder keeps a cut tail instead of
        // flagging it, so the check after the loop needs these bytes.
        last = chunk.right(4);
        const QString text = decoder.decode(chunk);
        // Stops at the first bad chunk; the check below raises the error.
        if (decoder.hasError())
            break;
        lines.write(text.toUtf8());
    }
    // On failure finish is skipped, and target keeps only what was already written.
    if (decoder.hasError() || file.error() != QFile::NoError || endsInsideSequence(encoding, last))
        throw Exception(QStringLiteral("The file ") + QFileInfo(path).fileName() +
                        QStringLiteral(" is not UTF-8 text and cannot be loaded into the text view."));
    lines.finish();
}
