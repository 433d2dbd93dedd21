// Values of fields and parameters: conversions between numbers, text, bytes and dates.
#include "platform/dac/Value.h"

#include <QLocale>

#include <cmath>

namespace dac {

namespace {

// Days between the Julian day epoch and 1970-01-01.
constexpr double kJulianDayOf1970 = 2440587.5;

// Reads count decimal digits from position from. A missing or non-digit character sets *ok to
// false and returns 0. It never sets *ok back to true, so a caller can chain several reads and
// check once at the end. For example, digits("2024-05", 0, 4) gives 2024.
int digits(QStringView s, qsizetype from, qsizetype count, bool* ok)
{
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (i >= s.size() || !s[i].isDigit()) {
            *ok = false;
            return 0;
        }
        n = n * 10 + s[i].digitValue();
    }
    return n;
}

// Keeps the date and time fields of a UTC value but builds a local-time QDateTime from them.
// Integer second 0 therefore reads as 1970-01-01 00:00 in every local zone.
QDateTime fromUtcWallClock(const QDateTime& utc)
{
    return QDateTime(utc.date(), utc.time());
}

// Uses the shortest 'g' form that reads back to the same double, in the C locale, so 12.5 gives
// "12.5".
QString formatFloat(double d)
{
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// An invalid date-time gives empty text. Types other than ftDate and ftTime get the full form
// without a fraction.
QString dateText(const QDateTime& dt, FieldType type)
{
    if (!dt.isValid())
        return {};
    switch (type) {
    case ftDate:
        return dt.toString(QStringLiteral("yyyy-MM-dd"));
    case ftTime:
        return dt.toString(QStringLiteral("hh:mm:ss"));
    default:
        return formatDateTimeText(dt);
    }
}

} // namespace

QDateTime parseDateTimeText(const QString& text)
{
    const QString s = text.trimmed();
    bool ok = true;
    // The length and both dashes are checked before any digits are read. Shorter or differently
    // shaped texts give an invalid result.
    if (s.size() < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return {};
    const int year = digits(s, 0, 4, &ok);
    const int month = digits(s, 5, 2, &ok);
    const int day = digits(s, 8, 2, &ok);
    // A failed digit read leaves 0 in the part, so the date is invalid too. Both conditions are
    // tested together below.
    const QDate date(year, month, day);
    if (!ok || !date.isValid())
        return {};
    // A bare date reads as midnight.
    if (s.size() == 10)
        return QDateTime(date, QTime(0, 0));
    if (s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T'))
        return {};
    // Running past the end only clears ok. The size check that follows still rejects "yyyy-MM-dd
    // hh" with no minutes.
    const int hour = digits(s, 11, 2, &ok);
    if (s.size() < 16 || s[13] != QLatin1Char(':'))
        return {};
    const int minute = digits(s, 14, 2, &ok);
    int second = 0;
    int msec = 0;
    qsizetype pos = 16;
    // Seconds and the fraction after them are optional.
    if (pos < s.size() && s[pos] == QLatin1Char(':')) {
        second = digits(s, 17, 2, &ok);
        pos = 19;
        if (pos < s.size() && s[pos] == QLatin1Char('.')) {
            ++pos;
            // Fraction digits weigh 100, 10 and 1 ms. After that, scale reaches 0, so further
            // digits are consumed but add nothing: ".5" gives 500 ms and ".1234" gives 123 ms.
            int scale = 100;
            while (pos < s.size() && s[pos].isDigit()) {
                msec += s[pos].digitValue() * scale;
                scale /= 10;
                ++pos;
            }
        }
    }
    // A trailing "Z" is accepted and ignored, so the result is still local time, not UTC.
    if (pos < s.size() && s[pos] == QLatin1Char('Z'))
        ++pos;
    const QTime time(hour, minute, second, msec);
    // Text left over after the parsed parts, such as a "+01:00" offset, makes the whole result
    // invalid.
    if (!ok || pos != s.size() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QString formatDateTimeText(const QDateTime& value, bool withFraction)
{
    if (!value.isValid())
        return {};
    // Milliseconds are written only when asked for and non-zero, so whole seconds never get
    // ".000".
    if (withFraction && value.time().msec() != 0)
        return value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    return value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

Value Value::fromInteger(qint64 value)
{
    Value v;
    v.kind_ = Kind::Integer;
    v.integer_ = value;
    return v;
}

Value Value::fromFloat(double value)
{
    Value v;
    v.kind_ = Kind::Float;
    v.float_ = value;
    return v;
}

Value Value::fromString(const QString& text)
{
    // The text is stored as UTF-8 and keeps the Text kind.
    return fromUtf8(text.toUtf8());
}

Value Value::fromUtf8(QByteArray utf8)
{
    Value v;
    v.kind_ = Kind::Text;
    v.data_ = std::move(utf8);
    return v;
}

Value Value::fromBytes(QByteArray bytes)
{
    Value v;
    v.kind_ = Kind::Bytes;
    v.data_ = std::move(bytes);
    return v;
}

Value Value::fromDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    Value v;
    v.kind_ = Kind::DateTime;
    v.dateTime_ = value;
    return v;
}

Value Value::fromLob(std::shared_ptr<const Lob> lob, bool characters)
{
    // A null Lob pointer gives a null Value rather than a LargeObject.
    if (!lob)
        return {};
    Value v;
    v.kind_ = Kind::LargeObject;
    v.lob_ = std::move(lob);
    v.characters_ = characters;
    return v;
}

Value Value::fromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        // Booleans are stored as the Integer 1 or 0.
        return fromInteger(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return fromInteger(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromFloat(value.toDouble());
    case QMetaType::QByteArray:
        return fromBytes(value.toByteArray());
    case QMetaType::QDateTime:
        return fromDateTime(value.toDateTime());
    case QMetaType::QDate:
        // A date alone becomes a date-time at midnight.
        return fromDateTime(QDateTime(value.toDate(), QTime(0, 0)));
    default:
        // Strings and every other variant type go through toString and are stored as UTF-8 Text.
        return fromString(value.toString());
    }
}

QString Value::toText(FieldType type) const
{
    switch (kind_) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        if (type == ftBoolean)
            return integer_ != 0 ? QStringLiteral("True") : QStringLiteral("False");
        // Numbers for date types go through toDateTime: integers as Unix seconds, floats as Julian
        // days. For example, fromFloat(2440587.5) with ftDate gives "1970-01-01".
        if (isDateTimeFieldType(type))
            return dateText(toDateTime(), type);
        return QString::number(integer_);
    case Kind::Float:
        if (type == ftBoolean)
            return float_ != 0 ? QStringLiteral("True") : QStringLiteral("False");
        if (isDateTimeFieldType(type))
            return dateText(toDateTime(), type);
        return formatFloat(float_);
    case Kind::Text:
        // Text for a date type is reformatted only when it parses. Otherwise the stored text is
        // returned as it is.
        if (isDateTimeFieldType(type)) {
            const QDateTime dt = toDateTime();
            if (dt.isValid())
                return dateText(dt, type);
        }
        // Binary types map one byte to one character, so no byte is lost the way invalid UTF-8
        // would be.
        if (isBinaryFieldType(type))
            return QString::fromLatin1(data_);
        return QString::fromUtf8(data_);
    case Kind::Bytes:
        // With ftUnknown, Bytes also read as Latin-1. toInteger, toFloat and toBoolean therefore
        // see Latin-1 text for Bytes.
        if (isBinaryFieldType(type) || type == ftUnknown)
            return QString::fromLatin1(data_);
        return QString::fromUtf8(data_);
    case Kind::DateTime:
        return dateText(dateTime_, isDateTimeFieldType(type) ? type : ftDateTime);
    case Kind::LargeObject: {
        // The whole content is read into memory on every call.
        const QByteArray bytes = readWholeLob(*lob_);
        if (characters_ || isCharacterLobFieldType(type) || isStringFieldType(type))
            return QString::fromUtf8(bytes);
        return QString::fromLatin1(bytes);
    }
    }
    return {};
}

qint64 Value::toInteger() const
{
    switch (kind_) {
    case Kind::Null:
        return 0;
    case Kind::Integer:
        return integer_;
    case Kind::Float:
        // Infinite and NaN floats give 0. Rounding is half away from zero, so 2.5 gives 3 and -2.5
        // gives -3.
        return std::isfinite(float_) ? qRound64(float_) : 0;
    case Kind::DateTime:
        return dateTime_.toSecsSinceEpoch();
    default: {
        // Text, Bytes and large objects are parsed as an integer first, which keeps full 64-bit
        // precision. The double parse is the fallback, so "12.7" gives 13.
        const QString text = toText(ftUnknown).trimmed();
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (ok)
            return n;
        const double d = text.toDouble(&ok);
        return ok && std::isfinite(d) ? qRound64(d) : 0;
    }
    }
}

double Value::toFloat() const
{
    switch (kind_) {
    case Kind::Null:
        return 0;
    case Kind::Integer:
        return static_cast<double>(integer_);
    case Kind::Float:
        return float_;
    case Kind::DateTime:
        // The inverse of the Float case of toDateTime. Milliseconds become days offset by the
        // Julian day of the Unix epoch, so 1970-01-01 00:00 UTC gives 2440587.5.
        return static_cast<double>(dateTime_.toMSecsSinceEpoch()) / 86400000.0 + kJulianDayOf1970;
    default: {
        bool ok = false;
        const double d = toText(ftUnknown).trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    }
}

QDateTime Value::toDateTime() const
{
    switch (kind_) {
    case Kind::DateTime:
        return dateTime_;
    case Kind::Text:
        // Only Text is parsed. Bytes, large objects and null give an invalid date-time.
        return parseDateTimeText(QString::fromUtf8(data_));
    case Kind::Float: {
        if (!std::isfinite(float_))
            return {};
        // For example, 2440588.0 gives 0.5 days, that is 43200000 ms, which is 1970-01-01 12:00.
        const qint64 ms = qRound64((float_ - kJulianDayOf1970) * 86400000.0);
        return fromUtcWallClock(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    }
    case Kind::Integer:
        return fromUtcWallClock(QDateTime::fromSecsSinceEpoch(integer_, Qt::UTC));
    default:
        return {};
    }
}

bool Value::toBoolean() const
{
    switch (kind_) {
    case Kind::Null:
        return false;
    case Kind::Integer:
        return integer_ != 0;
    case Kind::Float:
        return float_ != 0;
    default: {
        const QString t = toText(ftUnknown).trimmed();
        // Only "true" and "y" are matched as words. Other texts count when they parse as a
        // non-zero number, so "1" and "2" are true while "0.0" and "no" are false.
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok && d != 0;
    }
    }
}

QByteArray Value::toBytes() const
{
    switch (kind_) {
    case Kind::Null:
        return {};
    case Kind::Text:
    case Kind::Bytes:
        // Text returns its stored UTF-8 bytes unchanged.
        return data_;
    case Kind::LargeObject:
        return readWholeLob(*lob_);
    default:
        // Integers, floats and date-times are converted to text for ftUnknown: a DateTime gives
        // "yyyy-MM-dd hh:mm:ss".
        return toText(ftUnknown).toUtf8();
    }
}

qint64 Value::byteSize() const
{
    switch (kind_) {
    case Kind::Null:
        return 0;
    case Kind::Text:
    case Kind::Bytes:
        return data_.size();
    case Kind::LargeObject:
        // The Lob reports its size without its content being read.
        return lob_->size();
    default:
        // The remaining kinds have no stored bytes, so their text is built to be measured.
        return toBytes().size();
    }
}

QVariant Value::toVariant(FieldType type) const
{
    switch (kind_) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        if (type == ftBoolean)
            return QVariant(integer_ != 0);
        if (isDateTimeFieldType(type))
            return toDateTime();
        return QVariant(static_cast<qlonglong>(integer_));
    case Kind::Float:
        if (isDateTimeFieldType(type))
            return toDateTime();
        return QVariant(float_);
    case Kind::Text:
        if (isDateTimeFieldType(type)) {
            const QDateTime dt = toDateTime();
            if (dt.isValid())
                return dt;
        }
        if (isBinaryFieldType(type))
            return QVariant(data_);
        return QVariant(QString::fromUtf8(data_));
    case Kind::Bytes:
        // With ftUnknown, Bytes stay a QByteArray rather than becoming text.
        if (isBinaryFieldType(type) || type == ftUnknown)
            return QVariant(data_);
        return QVariant(QString::fromUtf8(data_));
    case Kind::DateTime:
        return dateTime_;
    case Kind::LargeObject:
        // Character large objects become a QString. All others become the raw bytes, read whole in
        // either case.
        if (characters_ || isCharacterLobFieldType(type))
            return QVariant(QString::fromUtf8(readWholeLob(*lob_)));
        return QVariant(readWholeLob(*lob_));
    }
    return {};
}

} // namespace dac
