// Setting the values of a statement's named parameters.
#include "platform/dac/Params.h"

#include "platform/dac/DatabaseError.h"

namespace dac {

// Only value_ is replaced with a default Value, and dataType_ is left alone, so a kind named with
// setDataType survives the reset.
void Param::clear()
{
    value_ = Value();
}

void Param::setString(const QString& text)
{
    setRawValue(Value::fromString(text), ftString);
}

void Param::setInteger(qint64 value)
{
    // Every integer gets ftLargeint, whatever its size: setInteger(5) gives ftLargeint, not a
    // smaller integer kind.
    setRawValue(Value::fromInteger(value), ftLargeint);
}

void Param::setFloat(double value)
{
    setRawValue(Value::fromFloat(value), ftFloat);
}

void Param::setBoolean(bool value)
{
    // A boolean is stored as the integer 1 or 0, and only dataType_ (ftBoolean) records that it
    // was a boolean.
    setRawValue(Value::fromInteger(value ? 1 : 0), ftBoolean);
}

void Param::setDateTime(const QDateTime& value)
{
    setRawValue(Value::fromDateTime(value), ftDateTime);
}

void Param::setBytes(const QByteArray& bytes)
{
    setRawValue(Value::fromBytes(bytes), ftVarBytes);
}

void Param::setValue(const QVariant& value)
{
    // The kind comes from what fromVariant produced, not from the QVariant's own type.
    const Value v = Value::fromVariant(value);
    FieldType type = ftUnknown;
    switch (v.kind()) {
    case Value::Kind::Integer:
        type = ftLargeint;
        break;
    case Value::Kind::Float:
        type = ftFloat;
        break;
    case Value::Kind::Text:
        type = ftString;
        break;
    case Value::Kind::Bytes:
        type = ftVarBytes;
        break;
    case Value::Kind::DateTime:
        type = ftDateTime;
        break;
    default:
        // Any kind not listed above keeps the parameter's current dataType_, so only the value
        // changes.
        type = dataType_;
        break;
    }
    setRawValue(v, type);
}

namespace {

void requireLobType(const QString& name, FieldType lobType)
{
    // This runs before anything is changed, so a rejected lobType leaves the earlier value and
    // kind in place.
    if (!isLobFieldType(lobType))
        throw DatabaseError(QStringLiteral("Parameter '%1': a value of type %2 cannot be loaded as a large object")
                                .arg(name, fieldTypeName(lobType)));
}

} // namespace

void Param::loadFromFile(const QString& path, FieldType lobType)
{
    // The type is checked before makeFileLob, so a non-large-object lobType never opens the file.
    requireLobType(name_, lobType);
    // The character flag follows lobType: a character kind makes the large object text, and any
    // other large-object kind makes it binary.
    setRawValue(Value::fromLob(makeFileLob(path), isCharacterLobFieldType(lobType)), lobType);
}

void Param::loadFromStream(QIODevice& device, FieldType lobType)
{
    requireLobType(name_, lobType);
    setRawValue(Value::fromLob(makeDeviceLob(device), isCharacterLobFieldType(lobType)), lobType);
}

void Param::setRawValue(Value value, FieldType type)
{
    value_ = std::move(value);
    dataType_ = type;
}

Param* Params::findParam(const QString& name)
{
    // This is a linear, case-insensitive scan where the first match wins. The returned pointer
    // stays valid while items_ owns that Param; clear or a setNames without the name destroys it.
    for (const auto& p : items_) {
        if (p->name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    }
    return nullptr;
}

const Param* Params::findParam(const QString& name) const
{
    // The const overload shares the search of the non-const one.
    return const_cast<Params*>(this)->findParam(name);
}

Param& Params::paramByName(const QString& name)
{
    if (Param* p = findParam(name))
        return *p;
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

const Param& Params::paramByName(const QString& name) const
{
    return const_cast<Params*>(this)->paramByName(name);
}

QStringList Params::names() const
{
    // Names come in list order, as add and setNames left it, each written as when the Param was
    // made.
    QStringList result;
    for (const auto& p : items_)
        result << p->name();
    return result;
}

void Params::setNames(const QStringList& names)
{
    // A new list is built and then swapped in. Existing Params that match are moved over as
    // objects, so their value, kind and address stay the same.
    std::vector<std::unique_ptr<Param>> next;
    next.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names) {
        auto it = std::find_if(items_.begin(), items_.end(), [&](const std::unique_ptr<Param>& p) {
            // Slots already moved out are null, hence the p check. With names {"a", "A"}, "a"
            // takes the old Param and "A" finds no match, so it gets a fresh one, and findParam
            // then returns the first.
            return p && p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it != items_.end())
            next.push_back(std::move(*it));
        else
            next.push_back(std::make_unique<Param>(name));
    }
    // Old Params whose names were not listed are destroyed here.
    items_ = std::move(next);
}

Param& Params::add(const QString& name)
{
    // A case-insensitive match is returned as is: add("ID") after "id" returns the "id" Param, and
    // its name is unchanged.
    if (Param* p = findParam(name))
        return *p;
    // The Param is held by unique_ptr, so a later growth of the vector does not move it, and the
    // reference returned stays valid.
    items_.push_back(std::make_unique<Param>(name));
    return *items_.back();
}

} // namespace dac
