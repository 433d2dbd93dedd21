#pragma once

#include <QVariant>

class QIODevice;

// Byte-array values of fixed and variable byte columns as variants.

// The device's whole content (read from its start) as a byte array; null for an empty device.
QVariant StreamToByteVariant(QIODevice& stream);
// Replaces the device's content by the value's bytes (null: empty) and rewinds it. Raises
// Exception for a value that is neither null nor a byte array.
void ByteVariantToStream(const QVariant& value, QIODevice& stream);
