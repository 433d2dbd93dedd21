// The named input parameters of a statement.
#pragma once

#include "platform/dac/FieldType.h"
#include "platform/dac/Value.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QIODevice;

namespace dac {

// One named input parameter of a statement (":name" in its text). A parameter keeps its value
// from one execution to the next until it is set again, so a prepared statement runs many
// times with only the changed values set.
class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }

    // The kind of value the parameter carries. Setting a value sets the kind (setString gives
    // ftString, setBytes ftVarBytes, ...); setDataType may name it more precisely before or
    // after, for example ftOraClob for a long text. The backends bind by the value; the kind
    // decides whether bytes go to the engine as text (character kinds) or as binary.
    FieldType dataType() const { return dataType_; }
    void setDataType(FieldType type) { dataType_ = type; }

    bool isNull() const { return value_.isNull(); }
    void clear(); // null, the kind kept

    void setString(const QString& text);
    void setInteger(qint64 value);
    void setFloat(double value);
    void setBoolean(bool value);
    void setDateTime(const QDateTime& value); // an invalid date-time gives null
    void setBytes(const QByteArray& bytes);
    // A QVariant as Value::fromVariant reads it.
    void setValue(const QVariant& value);

    // Large objects, passed to the engine in chunks when the statement executes (no copy in
    // memory when the backend can stream into the statement's target; see the backend's
    // notes). lobType is the column's kind: a binary type (ftBlob, ftOraBlob, ...) sends the
    // bytes as they are, a character type (ftOraClob, ftMemo, ftWideMemo, ...) sends them as
    // UTF-8 text. Any other lobType raises DatabaseError ("... cannot be loaded as a large
    // object"): only the large-object kinds load from files and streams.
    //
    // The file is opened now (FileError naming it when it cannot be) and read at execution.
    void loadFromFile(const QString& path, FieldType lobType);
    // The device is read at execution from its position at this call; the caller keeps it
    // open until then. A sequential device is copied now (see copyStreamToLob).
    void loadFromStream(QIODevice& device, FieldType lobType);

    const Value& value() const { return value_; }
    void setRawValue(Value value, FieldType type);

private:
    QString name_;
    FieldType dataType_ = ftUnknown;
    Value value_;
};

// The parameters of one statement, in order of their first appearance in its text. Look-ups
// by name ignore letter case.
class Params {
public:
    int count() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    Param& operator[](int index) { return *items_.at(static_cast<size_t>(index)); }
    const Param& operator[](int index) const { return *items_.at(static_cast<size_t>(index)); }

    // nullptr when there is no such parameter.
    Param* findParam(const QString& name);
    const Param* findParam(const QString& name) const;
    // Raises DatabaseError "Parameter 'NAME' not found" when there is none.
    Param& paramByName(const QString& name);
    const Param& paramByName(const QString& name) const;

    QStringList names() const;

    // Makes the list exactly these names, in this order; a parameter whose name stays keeps
    // its value and kind.
    void setNames(const QStringList& names);
    // Adds a parameter (or returns the one of that name).
    Param& add(const QString& name);
    void clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<Param>> items_;
};

} // namespace dac
