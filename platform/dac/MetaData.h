// Questions about the connected database's schemas, tables, columns, indexes and keys.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dac {

class Connection;

// One column of a table or view, described the way Oracle's dictionary does.
struct TableColumn {
    QString name;
    QString dataType;   // Oracle-style name in upper case: "VARCHAR2", "NUMBER", "TIMESTAMP(6)"
    int length = -1;    // characters of text types, bytes of RAW; -1 when not given
    int precision = -1; // digits of NUMBER; -1 when not given
    int scale = -1;     // -1 when not given
    bool nullable = true;
    QString defaultValue; // the default expression as written; empty when there is none
};

struct TableIndex {
    QString name;
    bool unique = false;
};

struct IndexColumn {
    QString indexName;
    QString columnName;
    int position = 0; // 1-based position of the column in its index
};

// Questions about the objects of the connected database, answered from the engine's own
// catalog at the moment of the call (nothing is cached). Schema names are the engine's owners
// (for the embedded engine the attached database names in upper case); an empty schema means
// the current one. Names are matched as the engine matches them. A table that does not exist
// gives empty lists.
//
// Raises DatabaseError when the connection is closed or the engine fails.
class MetaData {
public:
    enum class ObjectKind { Table, View };

    explicit MetaData(Connection& connection) : connection_(connection) {}

    // Every schema, ordered by name.
    QStringList schemas() const;
    // The schema the connection works in.
    QString currentSchema() const;
    // Table or view names of a schema, ordered by name.
    QStringList objectNames(const QString& schema, ObjectKind kind) const;
    QStringList tables(const QString& schema) const { return objectNames(schema, ObjectKind::Table); }
    QStringList views(const QString& schema) const { return objectNames(schema, ObjectKind::View); }
    // Columns in table order.
    QList<TableColumn> columns(const QString& schema, const QString& table) const;
    // Indexes of a table, ordered by name.
    QList<TableIndex> indexes(const QString& schema, const QString& table) const;
    // The columns of every index of a table, by index name and then position.
    QList<IndexColumn> indexColumns(const QString& schema, const QString& table) const;

private:
    Connection& connection_;
};

} // namespace dac
