/*
 * Field reads and writes through its data set by column index and keeps no value of its own. Each
 * getter takes value() from DataSet::fieldValue and converts it, except asString, which asks
 * DataSet::fieldText. Each setter builds a Value and passes it to DataSet::setFieldValue, which
 * applies the edit-state and read-only rules. Large objects go to and from devices through
 * copyLobTo and copyStreamToLob, and the file operations wrap these in a QFile.
 */
#include "platform/dac/Field.h"

#include "platform/Exception.h"
#include "platform/dac/DataSet.h"

#include <QDir>
#include <QFile>

namespace dac {

Field::Field(DataSet& dataSet, int index, QString name, FieldType type, int size, int precision, int scale)
    : dataSet_(dataSet), index_(index), name_(std::move(name)), type_(type), size_(size), precision_(precision),
      scale_(scale)
{
}

Value Field::value() const
{
    return dataSet_.fieldValue(index_);
}

bool Field::isNull() const
{
    return value().isNull();
}

QString Field::asString() const
{
    // Goes through fieldText rather than value() so the data set can give the engine's own text
    // where it can.
    return dataSet_.fieldText(index_);
}

qint64 Field::asInteger() const
{
    return value().toInteger();
}

double Field::asFloat() const
{
    return value().toFloat();
}

bool Field::asBoolean() const
{
    return value().toBoolean();
}

QDateTime Field::asDateTime() const
{
    return value().toDateTime();
}

QByteArray Field::asBytes() const
{
    return value().toBytes();
}

QVariant Field::asVariant() const
{
    return value().toVariant(type_);
}

qint64 Field::byteSize() const
{
    return value().byteSize();
}

void Field::saveToStream(QIODevice& target) const
{
    const Value v = value();
    // Null writes nothing, and the device is left untouched.
    if (v.isNull())
        return;
    // A large object is copied from its own handle in chunks and never loaded whole; other values
    // are wrapped in an in-memory large object, so both paths share copyLobTo.
    if (v.kind() == Value::Kind::LargeObject) {
        copyLobTo(*v.lob(), target);
        return;
    }
    const QByteArray bytes = v.toBytes();
    copyLobTo(*makeMemoryLob(bytes), target);
}

void Field::saveToFile(const QString& path) const
{
    QFile file(path);
    // Truncate makes sure no tail of an older, longer file remains.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(QStringLiteral("Cannot create file \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    saveToStream(file);
    // Flush reports a write that failed in QFile's buffer; the file itself closes when it goes out
    // of scope.
    if (!file.flush())
        throw FileError(QStringLiteral("Cannot write file \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

void Field::setNull()
{
    setValue(Value());
}

void Field::setString(const QString& text)
{
    setValue(Value::fromString(text));
}

void Field::setInteger(qint64 value)
{
    setValue(Value::fromInteger(value));
}

void Field::setFloat(double value)
{
    setValue(Value::fromFloat(value));
}

void Field::setBoolean(bool value)
{
    // Booleans are stored as integers: true becomes 1 and false becomes 0.
    setValue(Value::fromInteger(value ? 1 : 0));
}

void Field::setDateTime(const QDateTime& value)
{
    setValue(Value::fromDateTime(value));
}

void Field::setBytes(const QByteArray& bytes)
{
    // A null QByteArray becomes SQL null, while an empty but non-null one stays an empty value.
    setValue(bytes.isNull() ? Value() : Value::fromBytes(bytes));
}

void Field::setVariant(const QVariant& value)
{
    setValue(Value::fromVariant(value));
}

void Field::setValue(const Value& value)
{
    dataSet_.setFieldValue(index_, value);
}

void Field::loadFromStream(QIODevice& source)
{
    // The copied content is flagged as character data when the field is a character large object
    // or a string field.
    setValue(Value::fromLob(copyStreamToLob(source), isCharacterLobFieldType(type_) || isStringFieldType(type_)));
}

void Field::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    loadFromStream(file);
}

} // namespace dac
