// The Oracle SQL dialect.
#pragma once

#include "db/dialects/DBHelper.h"

class TOracleDBHelper : public TDBHelper {
public:
    QString ClassName() const override { return QStringLiteral("TOracleDBHelper"); }
    QString QuoteName(const QString& Name) const override;
    // MERGE INTO ... USING dual; the key field is not updated.
    QString BuildUpsertSQL(const QString& Schema, const QString& Table, const QString& KeyField,
                           const QStringList& Fields, const QStringList& Values) const override;
    QString GetCurrentDateFunction() const override { return QStringLiteral("sysdate"); }
    bool UsesStringToDateFunction() const override { return true; }
    // to_date for dates and times, to_timestamp for time stamps, empty for other types.
    QString GetStringToDateFunction(dac::FieldType Type) const override;
    QString GetServerTimeSQL() const override { return QStringLiteral("select sysdate from dual"); }
    // Appends " where ROWNUM <= n", or " and ROWNUM <= n" when the text holds "where" anywhere.
    QString LimitRows(const QString& Query, int RowCount) const override;
    // to_char(q,'format') q, unless the format is empty or "default" in any letter case.
    QString FormatDateColumn(const QString& Column, const QString& Format) const override;
    // ltrim(to_char(q,'format')) q, unless the format is empty.
    QString FormatNumberColumn(const QString& Column, const QString& Format) const override;
    // No for a text holding " pivot" or " unpivot" (any letter case).
    bool IsSimpleQuery(dac::Connection* Connection, const QString& Query) const override;
    bool OptionC() const override { return true; }
    bool OptionD() const override { return true; }
    bool OptionE() const override { return true; }
};
