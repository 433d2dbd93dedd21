// One column of an open data set, reading and writing the value of the current record.
#pragma once

#include "platform/dac/FieldType.h"
#include "platform/dac/Value.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

class QIODevice;

namespace dac {

class DataSet;

// One column of an open data set, reading and writing the value of the current record.
// Fields are made by DataSet::open and belong to the data set; they are valid until it closes.
//
// Reading: a data set at its end (forward-only, after the last row) or without rows reads
// every field as null instead of failing; a buffered data set after next() on its last record
// still shows that record (eof() is then true). Text follows Value::toText: numbers in the C
// locale, dates as "yyyy-MM-dd hh:mm:ss", null as the empty text; the bytes of a character
// large object are its UTF-8 text.
//
// Writing: only in the data set's edit or insert state (DatabaseError "Data set is not in edit
// or insert mode" otherwise) and only when the field is not read-only (DatabaseError "Field
// 'NAME' cannot be modified"). The new value stays in the record buffer until DataSet::post.
class Field {
public:
    Field(DataSet& dataSet, int index, QString name, FieldType type, int size, int precision, int scale);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    DataSet& dataSet() const { return dataSet_; }
    int index() const { return index_; } // 0-based position among the data set's fields
    const QString& name() const { return name_; }
    FieldType dataType() const { return type_; }
    // Characters of text fields, bytes of RAW fields, 0 for the others.
    int size() const { return size_; }
    // Digits of numeric fields as the column declares them (15 for floats without), 0 otherwise.
    int precision() const { return precision_; }
    int scale() const { return scale_; }
    // A large object (isLobFieldType): read and write it with the stream and file operations.
    bool isBlob() const { return isLobFieldType(type_); }

    // The field's own read-only flag. A field is read-only from the start when it does not
    // belong to the data set's base table and the data set's fieldsReadOnly option is on.
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // Display format for grids (for example "#0.##"); the layer stores it only.
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }

    bool isNull() const;
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    // All bytes at once (a large object whole, in memory): for small values. Large objects are
    // read with saveToStream or saveToFile.
    QByteArray asBytes() const;
    QVariant asVariant() const;
    // Size of the value in bytes (UTF-8 for text) without reading a large object; 0 for null.
    qint64 byteSize() const;
    // The value as it is held (for observers and for copying between data sets).
    Value value() const;

    // Writes the value (null: nothing) to the device in chunks of kLobChunkSize.
    // Raises FileError when the device refuses, DatabaseError when the database does.
    void saveToStream(QIODevice& target) const;
    // Creates or replaces the file. Raises FileError naming the file.
    void saveToFile(const QString& path) const;

    void setNull();
    void setString(const QString& text);
    void setInteger(qint64 value);
    void setFloat(double value);
    void setBoolean(bool value);
    void setDateTime(const QDateTime& value);
    void setBytes(const QByteArray& bytes);
    void setVariant(const QVariant& value);
    void setValue(const Value& value);
    // Replaces the value by everything from the device's position to its end. The content is
    // copied now (in memory up to kLobMemoryLimit, above that into a temporary file), so the
    // device may close afterwards; post() passes it to the database in chunks.
    void loadFromStream(QIODevice& source);
    // Replaces the value by the file's bytes. Raises FileError naming the file.
    void loadFromFile(const QString& path);

private:
    DataSet& dataSet_;
    int index_;
    QString name_;
    FieldType type_;
    int size_;
    int precision_;
    int scale_;
    bool readOnly_ = false;
    QString displayFormat_;
};

} // namespace dac
