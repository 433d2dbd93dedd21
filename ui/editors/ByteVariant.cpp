// Conversions between byte-array variants and devices.
#include "ui/editors/ByteVariant.h"

#include "platform/Exception.h"

#include <QBuffer>
#include <QByteArray>

QVariant StreamToByteVariant(QIODevice& stream)
{
    // A device that reports no bytes gives a null variant rather than an empty byte array, so a
    // null value written by ByteVariantToStream reads back as null.
    if (stream.size() <= 0)
        return {};
    stream.seek(0);
    return QVariant(stream.readAll());
}

void ByteVariantToStream(const QVariant& value, QIODevice& stream)
{
    QByteArray bytes;
    if (!value.isNull()) {
        if (value.typeId() != QMetaType::QByteArray)
            throw Exception(QStringLiteral("Invalid variant type conversion"));
        bytes = value.toByteArray();
    }
    // A buffer gets the bytes by assignment, which replaces its old content whatever its length;
    // other devices are written from the start and rewound.
    if (auto* buffer = qobject_cast<QBuffer*>(&stream)) {
        buffer->buffer() = bytes;
        buffer->seek(0);
        return;
    }
    stream.seek(0);
    if (stream.write(bytes) != bytes.size())
        throw FileError(QStringLiteral("Stream write error"));
    stream.seek(0);
}
