// One value of a field, a parameter or a result column.
#pragma once

#include "platform/dac/FieldType.h"
#include "platform/dac/Lob.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

namespace dac {

// One value of a field, a parameter or a result column, as the backends deliver and accept
// it. Text is kept as UTF-8 bytes, as the engines give it; large objects are kept as a Lob
// that reads the content when asked.
class Value {
public:
    enum class Kind { Null, Integer, Float, Text, Bytes, DateTime, LargeObject };

    Value() = default; // null

    static Value fromInteger(qint64 value);
    static Value fromFloat(double value);
    static Value fromString(const QString& text);
    static Value fromUtf8(QByteArray utf8);
    static Value fromBytes(QByteArray bytes);
    static Value fromDateTime(const QDateTime& value); // an invalid date-time gives null
    static Value fromLob(std::shared_ptr<const Lob> lob, bool characters);
    // null, bool, integer, floating, string, byte-array and date-time variants; others as text.
    static Value fromVariant(const QVariant& value);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }

    // The stored parts, without conversion (valid for the matching kind).
    qint64 integerValue() const { return integer_; }
    double floatValue() const { return float_; }
    const QByteArray& data() const { return data_; } // Text (UTF-8) and Bytes
    const QDateTime& dateTimeValue() const { return dateTime_; }
    const std::shared_ptr<const Lob>& lob() const { return lob_; }
    bool isCharacterLob() const { return kind_ == Kind::LargeObject && characters_; }

    // Conversions. Null gives the empty text, 0, 0.0, an invalid date-time, no bytes.
    //
    // toText for a field of the given type: numbers in the C locale (floats in the shortest
    // form that reads back, "12.5", "1e+20"); date kinds as "yyyy-MM-dd hh:mm:ss" (ftDate
    // "yyyy-MM-dd", ftTime "hh:mm:ss"), a stored text that is no date stays as it is; booleans
    // "True"/"False"; binary values one character per byte (Latin-1); character large
    // objects their text.
    QString toText(FieldType type) const;
    // Integers as they are, floats rounded, text read as a number (0 when it is none).
    qint64 toInteger() const;
    double toFloat() const;
    // Date-times as they are; text "yyyy-MM-dd[ hh:mm[:ss[.zzz...]]]" (also with "T");
    // floats as Julian day numbers, integers as seconds since 1970 (the embedded engine's
    // conventions). Invalid when the value is no date.
    QDateTime toDateTime() const;
    // Non-zero numbers and the texts "True", "1", "Y" (any case) are true.
    bool toBoolean() const;
    // The bytes: UTF-8 of text, the content of a large object (whole, in memory), the text of
    // a number or date as toText gives it for ftUnknown.
    QByteArray toBytes() const;
    // Size of toBytes() without building it.
    qint64 byteSize() const;
    // As a QVariant: null, qlonglong, double, QString, QByteArray (binary and large objects:
    // the whole content), QDateTime.
    QVariant toVariant(FieldType type) const;

private:
    Kind kind_ = Kind::Null;
    bool characters_ = false;
    qint64 integer_ = 0;
    double float_ = 0;
    QByteArray data_;
    QDateTime dateTime_;
    std::shared_ptr<const Lob> lob_;
};

// Reads the texts the embedded engine stores for dates ("yyyy-MM-dd", "yyyy-MM-dd hh:mm",
// "yyyy-MM-dd hh:mm:ss", with fractions, with "T"); invalid when the text is none of these.
QDateTime parseDateTimeText(const QString& text);
// "yyyy-MM-dd hh:mm:ss", with ".zzz" only when withFraction and the milliseconds are not 0.
QString formatDateTimeText(const QDateTime& value, bool withFraction = false);

} // namespace dac
