// Questions about the connected database's objects, passed to its backend.
#include "platform/dac/MetaData.h"

#include "platform/dac/Backend.h"
#include "platform/dac/Connection.h"

namespace dac {

// Each question is passed straight to the connection's backend at the moment of the call. Nothing
// is kept between calls and no error is caught here, so results and DatabaseErrors come from the
// backend as they are.
QStringList MetaData::schemas() const
{
    return connection_.backend().schemas();
}

QString MetaData::currentSchema() const
{
    return connection_.backend().currentSchema();
}

QStringList MetaData::objectNames(const QString& schema, ObjectKind kind) const
{
    return connection_.backend().objectNames(schema, kind);
}

QList<TableColumn> MetaData::columns(const QString& schema, const QString& table) const
{
    return connection_.backend().columns(schema, table);
}

QList<TableIndex> MetaData::indexes(const QString& schema, const QString& table) const
{
    return connection_.backend().indexes(schema, table);
}

QList<IndexColumn> MetaData::indexColumns(const QString& schema, const QString& table) const
{
    return connection_.backend().indexColumns(schema, table);
}

} // namespace dac
