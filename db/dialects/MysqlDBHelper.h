// The MySQL SQL dialect.
#pragma once

#include "db/dialects/DBHelper.h"

class TMysqlDBHelper : public TDBHelper {
public:
    QString ClassName() const override { return QStringLiteral("TMysqlDBHelper"); }
    // `name`, inner backquotes doubled.
    QString QuoteName(const QString& Name) const override;
    // Every "\" doubled, then every "'" written as "\'".
    QString EscapeString(const QString& Text) const override;
    int LimitA() const override { return 50; }
    // INSERT ... ON DUPLICATE KEY UPDATE; the key field is not updated.
    QString BuildUpsertSQL(const QString& Schema, const QString& Table, const QString& KeyField,
                           const QStringList& Fields, const QStringList& Values) const override;
    bool UsesStringToDateFunction() const override { return true; }
    QString GetStringToDateFunction(dac::FieldType) const override { return QStringLiteral("str_to_date"); }
    QString GetServerTimeSQL() const override { return QStringLiteral("select now()"); }
    // ... limit n
    QString LimitRows(const QString& Query, int RowCount) const override;
    QString GetTextLobTypeNames() const override { return QStringLiteral("TEXT"); }
    // Yes when "select" occurs at most once (any letter case).
    bool IsSimpleQuery(dac::Connection* Connection, const QString& Query) const override;
    // When the varchar lengths add up to more than 20000 (the row size MySQL allows), every
    // varchar longer than 250 becomes text. Raises for a varchar without a decimal length.
    void AdjustColumnTypes(QStringList& Columns) const override;
};
