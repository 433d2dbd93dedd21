// What the program asks about the connected database: schemas, tables, columns, keys and quoted names.
#pragma once

#include "db/NameValueList.h"
#include "db/TableInfo.h"

#include <QString>
#include <QStringList>
#include <memory>

class TDBHelper;

namespace dac {
class Connection;
class DataSet;
}

// What the rest of the program asks about the connected database: schemas, tables, views,
// the current schema, a table's columns, indexes and primary key, quoted names, and ready-made
// statements. Every question goes to the database again (nothing is cached), so every
// operation except the quoting and text ones needs an open connection. Lists are returned by
// value; GetTableInfo returns a new record owned by the caller.
//
// Database failures pass to the caller as the data-access layer raises them.
class TDBDictionary {
public:
    TDBDictionary();
    virtual ~TDBDictionary();
    TDBDictionary(const TDBDictionary&) = delete;
    TDBDictionary& operator=(const TDBDictionary&) = delete;

    // Keeps the connection (not owned) and makes the dialect helper of its provider name.
    void SetConnection(dac::Connection* Connection);
    dac::Connection* GetConnection() const { return Connection; }
    // The dialect helper; none for a provider without one.
    TDBHelper* GetHelper() const { return Helper.get(); }

    // The schema chosen in the object tree; no operation of the dictionary reads it.
    QString Schema;

    virtual void GetColumns(const QString& Schema, const QString& Table, TTableInfo& Info);
    virtual void GetIndexes(const QString& Schema, const QString& Table, TTableInfo& Info);
    virtual void GetPrimaryKeys(const QString& Schema, const QString& Table, TTableInfo& Info);
    virtual QString NormalizeName(const QString& Name) const;
    // "user@server:port:database" as far as these are set (see GetConnectionText in DBUtils.h).
    virtual QString GetConnectionText() const = 0;
    virtual QStringList GetSchemas() = 0;
    virtual QString GetCurrentSchema() = 0;
    virtual QStringList GetTables(const QString& Schema) = 0;
    virtual QStringList GetViews(const QString& Schema) = 0;
    // column = type text, in table order.
    virtual NameValueList GetDBFieldTypes(const QString& Schema, const QString& Table);
    virtual std::unique_ptr<TTableInfo> GetTableInfo(const QString& Schema, const QString& Table);
    // The columns of the unique indexes that have exactly one column.
    virtual QStringList GetUniqueKeyColumns(const QString& Schema, const QString& Table);
    // "drop table " + QuoteTableName(Schema, Table)
    virtual QString GetDropTableSQL(const QString& Schema, const QString& Table) const;

    QString GetProviderName() const;
    // False for the providers "Access", "SQLite" and "DBF" (in any letter case).
    bool HasSchemas() const;
    // The connection's database property.
    QString GetDatabaseName() const;
    // Quoting through the dialect helper: a name is wrapped (inner quote characters doubled)
    // unless it already is one well-formed quoted identifier.
    QString QuoteName(const QString& Name) const;
    QString QuoteTableName(const QString& Schema, const QString& Table) const;
    // "select * from " + QuoteTableName(Schema, Table)
    QString GetSelectAllSQL(const QString& Schema, const QString& Table) const;
    // The number of rows of a query ("select count(1) from (query) a"); 0 on any failure.
    qint64 GetRecordCount(const QString& Query);

protected:
    dac::Connection* Connection = nullptr;
    std::unique_ptr<TDBHelper> Helper;

    // Raises when there is no helper (a provider the program has no dialect for).
    const TDBHelper& helper() const;
};

// Tables, views and the connection text through the data-access metadata.
class TUniDBDictionary : public TDBDictionary {
public:
    QString GetConnectionText() const override;
    QStringList GetTables(const QString& Schema) override;
    QStringList GetViews(const QString& Schema) override;
    // Object names of a schema ("TABLE" or "VIEW") in the platform's order. Any failure is
    // raised again as a plain Exception with the same message.
    virtual QStringList GetObjectNames(const QString& Schema, const QString& ObjectType);

    // A new query on the dictionary's connection, owned by the caller.
    std::unique_ptr<dac::DataSet> CreateQuery() const;
};

// Oracle: schemas, the current schema, column types and table descriptions from Oracle's own
// dictionary views. Table and schema names are bound as parameters after DequoteName; the
// owner condition is added only when the schema is not empty.
class TOracleDBDictionary : public TUniDBDictionary {
public:
    QStringList GetSchemas() override;
    QString GetCurrentSchema() override;
    NameValueList GetDBFieldTypes(const QString& Schema, const QString& Table) override;
    std::unique_ptr<TTableInfo> GetTableInfo(const QString& Schema, const QString& Table) override;

    // The trimmed name; a name that begins with a double quote gives the text up to the next
    // single double quote (the rest without one), each doubled double quote read as one.
    static QString DequoteName(const QString& Name);
};
