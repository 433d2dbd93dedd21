// The SQLite SQL dialect.
#pragma once

#include "db/dialects/DBHelper.h"

class TSqliteDBHelper : public TDBHelper {
public:
    QString ClassName() const override { return QStringLiteral("TSqliteDBHelper"); }
    // [name]; a name holding "]" as "name" with inner '"' doubled (SQLite reads no escape inside
    // brackets). A bracketed name without an inner "]" stays as it is.
    QString QuoteName(const QString& Name) const override;
    // The quoted trimmed table; the schema is not used.
    QString QuoteTableName(const QString& Schema, const QString& Table) const override;
    // INSERT OR REPLACE
    QString BuildUpsertSQL(const QString& Schema, const QString& Table, const QString& KeyField,
                           const QStringList& Fields, const QStringList& Values) const override;
    bool UsesStringToDateFunction() const override { return false; }
    // ... limit n
    QString LimitRows(const QString& Query, int RowCount) const override;
};
