// The Oracle SQL dialect: quoted names and the merge statement for upserts.
#include "db/dialects/OracleDBHelper.h"

namespace {
const QString crlf = QStringLiteral("\r\n");
}

QString TOracleDBHelper::QuoteName(const QString& Name) const
{
    // Uses standard double-quote quoting.
    return QuoteIdentifier(Name, QLatin1Char('"'), QLatin1Char('"'));
}

QString TOracleDBHelper::BuildUpsertSQL(const QString& Schema, const QString& Table, const QString& KeyField,
                                        const QStringList& Fields, const QStringList& Values) const
{
    CheckParallel(Fields, Values);
    const QString condition = QuoteName(KeyField) + QLatin1Char('=') + KeyValue(KeyField, Fields, Values);
    // USING dual gives a one-row source, so the ON condition tests only the target key; with key
    // "id" value 7, a matching row has its other fields updated, otherwise all fields are
    // inserted.
    return QStringLiteral("MERGE INTO ") + QuoteTableName(Schema, Table) + QStringLiteral(" USING dual ON (")
        + condition + QLatin1Char(')') + crlf
        + QStringLiteral("WHEN MATCHED THEN UPDATE SET ") + AssignmentList(Fields, Values, KeyField, true) + crlf
        + QStringLiteral("WHEN NOT MATCHED THEN INSERT (") + QuotedFieldList(Fields) + QLatin1Char(')') + crlf
        + QStringLiteral("VALUES (") + Values.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString TOracleDBHelper::GetStringToDateFunction(dac::FieldType Type) const
{
    switch (Type) {
    case dac::ftDate:
    case dac::ftTime:
    case dac::ftDateTime:
        return QStringLiteral("to_date");
    case dac::ftTimeStamp:
        return QStringLiteral("to_timestamp");
    default:
        // Any other field type gets the empty text.
        return QString();
    }
}

bool TOracleDBHelper::IsSimpleQuery(dac::Connection*, const QString& Query) const
{
    const QString text = Query.toLower();
    // The leading space is required, so a pivot written right after a parenthesis or at the very
    // start does not count.
    return !text.contains(QLatin1String(" pivot")) && !text.contains(QLatin1String(" unpivot"));
}

QString TOracleDBHelper::LimitRows(const QString& Query, int RowCount) const
{
    // "where" anywhere, even inside a name such as "somewhere" or a subquery, picks " and";
    // "select * from t where a=1" with 10 gives "select * from t where a=1 and ROWNUM <= 10".
    const QString joint = Query.toLower().contains(QStringLiteral("where")) ? QStringLiteral(" and")
                                                                            : QStringLiteral(" where");
    return Query + joint + QStringLiteral(" ROWNUM <= ") + QString::number(RowCount);
}

QString TOracleDBHelper::FormatDateColumn(const QString& Column, const QString& Format) const
{
    const QString q = QuoteName(Column);
    // An empty format or "DEFAULT" in any letter case returns the plain quoted column.
    if (Format.isEmpty() || Format.toLower() == QStringLiteral("default"))
        return q;
    // The quoted column appears twice, once inside to_char and once as its alias, so the result
    // keeps the column name; column "d" with format "YYYY" gives to_char("d",'YYYY') "d".
    return QStringLiteral("to_char(%1,'%2') %1").arg(q, EscapeString(Format));
}

QString TOracleDBHelper::FormatNumberColumn(const QString& Column, const QString& Format) const
{
    const QString q = QuoteName(Column);
    if (Format.isEmpty())
        return q;
    // Unlike dates, "default" has no special meaning here; ltrim removes the leading blank that
    // to_char reserves for the sign.
    return QStringLiteral("ltrim(to_char(%1,'%2')) %1").arg(q, EscapeString(Format));
}
