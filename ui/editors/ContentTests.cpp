// Content tests on the head and tail of a value.
#include "ui/editors/ContentTests.h"

#include "platform/dac/Field.h"
#include "platform/dac/Lob.h"
#include "platform/dac/Value.h"

namespace {

// Reads in a loop because one read may return fewer bytes than asked; a count of zero or less ends
// it, and the result is cut to the bytes read, so it can be shorter than length.
QByteArray readRange(const dac::Lob& lob, qint64 offset, qint64 length)
{
    QByteArray out(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const qint64 n = lob.read(offset + done, out.data() + done, length - done);
        if (n <= 0)
            break;
        done += n;
    }
    out.truncate(done);
    return out;
}

// Space and every code point below it count as blank; nothing above 0x20 does.
bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

QString trimmedControls(const QString& s)
{
    qsizetype start = 0;
    qsizetype end = s.size();
    while (start < end && isBlankOrControl(s[start]))
        ++start;
    while (end > start && isBlankOrControl(s[end - 1]))
        --end;
    return s.mid(start, end - start);
}

// ASCII letters only, as the tests compare.
QString asciiLower(QString s)
{
    for (QChar& c : s)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return s;
}

QString asciiUpper(QString s)
{
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return s;
}

// The tail as text, decoded from the first character boundary in it.
QString tailText(const ValueSample& value)
{
    // For a whole value the tail is only a suffix of head, so all of head is decoded instead.
    if (value.whole())
        return QString::fromUtf8(value.head);
    qsizetype start = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx) at the cut, which belong to a character that began
    // before the tail.
    while (start < value.tail.size() && (static_cast<unsigned char>(value.tail[start]) & 0xC0) == 0x80)
        ++start;
    return QString::fromUtf8(value.tail.mid(start));
}

} // namespace

// Example: a 5000-byte array gives head bytes 0 to 4095 and tail bytes 3976 to 4999; for a
// 600-byte array head and tail are the same 600 bytes.
ValueSample ValueSample::ofBytes(const QByteArray& bytes)
{
    ValueSample s;
    s.isNull = false;
    s.size = bytes.size();
    s.head = bytes.left(kHeadBytes);
    s.tail = bytes.right(kTailBytes);
    return s;
}

ValueSample ValueSample::of(const dac::Field& field)
{
    if (field.isNull())
        return {};
    const dac::Value value = field.value();
    // Values that are not large objects, or have no large-object reader, are sampled from bytes
    // held in memory: text values from their data, others through asBytes.
    if (value.kind() != dac::Value::Kind::LargeObject || !value.lob())
        return ofBytes(value.kind() == dac::Value::Kind::Text ? value.data() : field.asBytes());
    const dac::Lob& lob = *value.lob();
    ValueSample s;
    s.isNull = false;
    s.size = lob.size();
    s.head = readRange(lob, 0, qMin<qint64>(s.size, kHeadBytes));
    // A tail start of 0 means the value fits in 1024 bytes, so the tail comes from the head
    // without a second read; size 3000 gives a start of 1976 and one more read of 1024 bytes.
    const qint64 tailStart = qMax<qint64>(0, s.size - kTailBytes);
    s.tail = tailStart == 0 ? s.head.right(kTailBytes) : readRange(lob, tailStart, s.size - tailStart);
    return s;
}

// fromLatin1 maps each byte to one character; callers check size first so that head holds at least
// count bytes.
QString BytesPrefixToString(const QByteArray& bytes, int count)
{
    return QString::fromLatin1(bytes.constData(), count);
}

bool IsRtfValue(const ValueSample& value)
{
    if (value.isNull || value.size < 10)
        return false;
    // Finds "rtf" anywhere in the first ten bytes, which covers an opening such as "{\rtf1".
    return BytesPrefixToString(value.head, 10).contains(QLatin1String("rtf"));
}

bool IsJsonValue(const ValueSample& value)
{
    if (value.isNull || value.size == 0)
        return false;
    // Only the very first character is tested, so a value with leading blanks such as " [1]" is
    // not taken for JSON.
    const QString start = QString::fromUtf8(value.head.left(64));
    if (start.startsWith(QLatin1Char('[')))
        return true;
    // A brace start counts unless the first ten characters hold "rtf", so RTF text is not taken
    // for JSON.
    if (start.startsWith(QLatin1Char('{')))
        return !start.left(10).contains(QLatin1String("rtf"));
    return false;
}

bool IsXmlValue(const ValueSample& value)
{
    if (value.isNull)
        return false;
    // A value longer than the head has more than a hundred characters whatever its encoding.
    const QString whole = value.whole() ? QString::fromUtf8(value.head) : QString();
    // A whole value of under five characters cannot start with "<?xml" and is rejected before the
    // closing-tag test.
    if (value.whole() && whole.size() < 5)
        return false;
    const QString start = value.whole() ? whole.left(5) : QString::fromUtf8(value.head.left(32)).left(5);
    if (asciiLower(start) == QLatin1String("<?xml"))
        return true;
    // Otherwise the last 100 characters must end in a closing tag: "a\r\n</root>\r\n" is trimmed
    // to "a\r\n</root>", cut after the last carriage return to "\n</root>", trimmed again to
    // "</root>", and passes.
    const QString text = value.whole() ? whole : tailText(value);
    QString end = text.size() > 100 ? text.right(100) : text;
    end = trimmedControls(end);
    const qsizetype cr = end.lastIndexOf(QLatin1Char('\r'));
    if (cr >= 0)
        end = end.mid(cr + 1);
    end = trimmedControls(end);
    return end.startsWith(QLatin1String("</")) && end.endsWith(QLatin1Char('>'));
}

bool IsHtmlValue(const ValueSample& value)
{
    if (value.isNull || value.size < 20)
        return false;
    const QString start = BytesPrefixToString(value.head, 20);
    // Upper-casing the start makes the doctype match case-insensitive, just as lower-casing does
    // for "<html".
    return asciiLower(start).startsWith(QLatin1String("<html")) ||
           asciiUpper(start).startsWith(QLatin1String("<!DOCTYPE HTML"));
}

bool IsRtfValue(const dac::Field& field)
{
    return IsRtfValue(ValueSample::of(field));
}

bool IsJsonValue(const dac::Field& field)
{
    return IsJsonValue(ValueSample::of(field));
}

bool IsXmlValue(const dac::Field& field)
{
    return IsXmlValue(ValueSample::of(field));
}

bool IsHtmlValue(const dac::Field& field)
{
    return IsHtmlValue(ValueSample::of(field));
}
