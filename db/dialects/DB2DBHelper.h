// The DB2 SQL dialect.
#pragma once

#include "db/dialects/DBHelper.h"

class TDB2DBHelper : public TDBHelper {
public:
    QString ClassName() const override { return QStringLiteral("TDB2DBHelper"); }
    // "name", inner double quotes doubled.
    QString QuoteName(const QString& Name) const override;
    // MERGE ... USING (VALUES ...) AS merge; every field, the key included, is updated.
    QString BuildUpsertSQL(const QString& Schema, const QString& Table, const QString& KeyField,
                           const QStringList& Fields, const QStringList& Values) const override;
    bool UsesStringToDateFunction() const override { return true; }
    QString GetStringToDateFunction(dac::FieldType) const override { return QStringLiteral("TIMESTAMP_FORMAT"); }
    QString GetServerTimeSQL() const override
    {
        return QStringLiteral("select current time from (values 1) as test");
    }
    // ... fetch first n rows only
    QString LimitRows(const QString& Query, int RowCount) const override;
    // No when the server's version starts with "6"; yes otherwise, also when it cannot be read.
    bool IsSimpleQuery(dac::Connection* Connection, const QString& Query) const override;
};
