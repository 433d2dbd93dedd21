// The SQL Server and Azure SQL dialect.
#pragma once

#include "db/dialects/DBHelper.h"

// SQL Server and Azure SQL.
class TMsSqlDBHelper : public TDBHelper {
public:
    QString ClassName() const override { return QStringLiteral("TMsSqlDBHelper"); }
    // [name], inner "]" doubled.
    QString QuoteName(const QString& Name) const override;
    int LimitA() const override { return 100; }
    // if not exists (...) insert ... else update ...; every field, the key included, is updated.
    QString BuildUpsertSQL(const QString& Schema, const QString& Table, const QString& KeyField,
                           const QStringList& Fields, const QStringList& Values) const override;
    // convert(type,:name)
    QString GetParamExpression(const QString& ParamName, const QString& TypeText) const override;
    QString GetParamExpressionEx(const QString& ParamName, const QString& TypeText) const override;
    bool UsesStringToDateFunction() const override { return false; }
    QString GetServerTimeSQL() const override { return QStringLiteral("select getdate()"); }
    // select top n ...
    QString LimitRows(const QString& Query, int RowCount) const override;
    QString GetBinaryLobTypeNames() const override { return QStringLiteral("IMAGE, VARBINARY(MAX)"); }
    QString GetTextLobTypeNames() const override { return QStringLiteral("[N]TEXT, [N]VARCHAR(MAX)"); }
    QString GetLongTextColumnType() const override { return QStringLiteral("NVARCHAR(MAX)"); }
};
