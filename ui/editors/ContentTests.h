#pragma once

#include <QByteArray>
#include <QString>

namespace dac {
class Field;
}

// What the content tests may look at of a value: its start and its end, never the whole of a
// large value.
struct ValueSample {
    static constexpr int kHeadBytes = 4096;
    static constexpr int kTailBytes = 1024;

    bool isNull = true;
    qint64 size = 0;     // bytes
    QByteArray head;     // the first kHeadBytes bytes (all of a short value)
    QByteArray tail;     // the last kTailBytes bytes (all of a short value)

    // Reads head and tail through the field's large-object reader (or its bytes, for values
    // that are not large objects).
    static ValueSample of(const dac::Field& field);
    static ValueSample ofBytes(const QByteArray& bytes);
    bool whole() const { return size <= kHeadBytes; }
};

// A text of exactly count characters copied byte for byte from the start of bytes.
QString BytesPrefixToString(const QByteArray& bytes, int count);

// The four content tests. The text tests read the value as UTF-8 text; the byte tests its bytes.
bool IsRtfValue(const ValueSample& value);
bool IsJsonValue(const ValueSample& value);
bool IsXmlValue(const ValueSample& value);
bool IsHtmlValue(const ValueSample& value);

bool IsRtfValue(const dac::Field& field);
bool IsJsonValue(const dac::Field& field);
bool IsXmlValue(const dac::Field& field);
bool IsHtmlValue(const dac::Field& field);
