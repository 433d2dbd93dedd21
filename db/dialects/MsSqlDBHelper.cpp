// The SQL Server and Azure SQL dialect: bracketed names and the merge statement for upserts.
#include "db/dialects/MsSqlDBHelper.h"

namespace {
// The line breaks and tab only lay out the generated batch.
const QString crlf = QStringLiteral("\r\n");
const QString tab = QStringLiteral("\t");
}

QString TMsSqlDBHelper::QuoteName(const QString& Name) const
{
    return QuoteIdentifier(Name, QLatin1Char('['), QLatin1Char(']'));
}

QString TMsSqlDBHelper::BuildUpsertSQL(const QString& Schema, const QString& Table, const QString& KeyField,
                                       const QStringList& Fields, const QStringList& Values) const
{
    // Runs before KeyValue so the key's position in Fields is also a valid position in Values.
    CheckParallel(Fields, Values);
    const QString table = QuoteTableName(Schema, Table);
    // The same condition serves the existence probe and the update's where clause; key "id" with
    // value "7" gives "[id]=7".
    const QString condition = QuoteName(KeyField) + QLatin1Char('=') + KeyValue(KeyField, Fields, Values);
    // The batch checks for the key row and then runs either the insert of every field or the
    // update that assigns every field.
    return QStringLiteral("if not exists (select 1 from ") + table + QStringLiteral(" where ") + condition
        + QLatin1Char(')') + crlf
        + tab + QStringLiteral("insert into ") + table + QStringLiteral(" (") + QuotedFieldList(Fields)
        + QStringLiteral(") values (") + Values.join(QLatin1Char(',')) + QLatin1Char(')') + crlf
        + QStringLiteral("else") + crlf
        + tab + QStringLiteral("update ") + table + QStringLiteral(" set ")
        + AssignmentList(Fields, Values, KeyField, false) + QStringLiteral(" where ") + condition;
}

QString TMsSqlDBHelper::GetParamExpression(const QString& ParamName, const QString& TypeText) const
{
    // Name "p" with type "int" gives "convert(int,:p)".
    return QStringLiteral("convert(") + TypeText + QStringLiteral(",:") + ParamName + QLatin1Char(')');
}

QString TMsSqlDBHelper::GetParamExpressionEx(const QString& ParamName, const QString& TypeText) const
{
    return GetParamExpression(ParamName, TypeText);
}

QString TMsSqlDBHelper::LimitRows(const QString& Query, int RowCount) const
{
    return SelectTop(Query, RowCount);
}
