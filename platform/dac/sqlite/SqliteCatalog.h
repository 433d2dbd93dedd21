#pragma once

// Small questions to SQLite's own catalog, shared by the statements, the metadata and the
// Oracle dictionary compatibility.

#include "platform/dac/FieldType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dac::sqlite {

class Database;

// Runs a query with bound values; every row as a list of values (NULL as an invalid QVariant).
QList<QVariantList> queryRows(Database& database, const QString& sql, const QVariantList& values = {});

// The database (schema) name as SQLite knows it for an owner name in any case ("MAIN" ->
// "main"); empty names give "main"; an unknown name is returned unchanged.
QString resolveSchema(Database& database, const QString& owner);

struct CatalogTable {
    bool exists = false;
    bool isView = false;
    bool withoutRowid = false;
    QStringList columns;    // real columns, in table order
    QStringList primaryKey; // in key order; empty without a declared key
};

CatalogTable describeTable(Database& database, const QString& schema, const QString& table);

// The schema that holds a table (not a view) of that name, in the engine's order of looking
// (temp, main, attached databases); empty when none does.
QString schemaOfTable(Database& database, const QString& table);

// The name that reads the row address of a rowid table ("rowid", "_rowid_" or "oid", the first
// that no real column shadows); empty when the table has none.
QString rowidName(const CatalogTable& table);

// The field type of a declared column type: the shared Oracle mapping, then SQLite's own
// affinity rules for names it does not know.
FieldType fieldTypeOfDeclaredType(const QString& declaredType);

// How Oracle's dictionary would show a declared type: INTEGER, INT, SMALLINT and BIGINT as
// NUMBER with scale 0, DECIMAL and NUMERIC as NUMBER, VARCHAR as VARCHAR2, DATETIME as DATE.
OracleType dictionaryType(const QString& declaredType);

} // namespace dac::sqlite
