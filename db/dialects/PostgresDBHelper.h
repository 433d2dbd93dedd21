// The PostgreSQL SQL dialect.
#pragma once

#include "db/dialects/DBHelper.h"

// The members hold no state, so one instance in the source file is shared for forwarding.
class TPostgresDBHelper : public TDBHelper {
public:
    QString ClassName() const override { return QStringLiteral("TPostgresDBHelper"); }
    // "name", inner double quotes doubled.
    QString QuoteName(const QString& Name) const override;
    bool OptionA() const override { return false; }
    // WITH upsert AS (UPDATE ... RETURNING *) INSERT ... WHERE NOT EXISTS; the key is not updated.
    QString BuildUpsertSQL(const QString& Schema, const QString& Table, const QString& KeyField,
                           const QStringList& Fields, const QStringList& Values) const override;
    bool UsesStringToDateFunction() const override { return true; }
    // to_timestamp is returned for every field type, plain dates and times included.
    QString GetStringToDateFunction(dac::FieldType) const override { return QStringLiteral("to_timestamp"); }
    QString GetServerTimeSQL() const override { return QStringLiteral("select now()"); }
    // ... limit n
    QString LimitRows(const QString& Query, int RowCount) const override;
    QString GetBinaryLobTypeNames() const override { return QStringLiteral("BYTEA"); }
    QString GetTextLobTypeNames() const override { return QStringLiteral("TEXT"); }
};

// Redshift speaks the PostgreSQL dialect: every answer is the PostgreSQL one.
class TRedshiftDBHelper : public TDBHelper {
public:
    // ClassName stays its own, so messages name Redshift rather than PostgreSQL.
    QString ClassName() const override { return QStringLiteral("TRedshiftDBHelper"); }
    // Declared here, but the bodies forward to the shared PostgreSQL helper.
    QString QuoteName(const QString& Name) const override;
    bool OptionA() const override { return false; }
    QString BuildUpsertSQL(const QString& Schema, const QString& Table, const QString& KeyField,
                           const QStringList& Fields, const QStringList& Values) const override;
    // These inline answers repeat the PostgreSQL values instead of forwarding, so a change to
    // either class's inline values must be copied to the other to keep the two alike.
    bool UsesStringToDateFunction() const override { return true; }
    QString GetStringToDateFunction(dac::FieldType) const override { return QStringLiteral("to_timestamp"); }
    QString GetServerTimeSQL() const override { return QStringLiteral("select now()"); }
    QString LimitRows(const QString& Query, int RowCount) const override;
    QString GetBinaryLobTypeNames() const override { return QStringLiteral("BYTEA"); }
    QString GetTextLobTypeNames() const override { return QStringLiteral("TEXT"); }
};
