// The PostgreSQL SQL dialect: quoted names and upserts through a common table expression.
#include "db/dialects/PostgresDBHelper.h"

namespace {
const QString crlf = QStringLiteral("\r\n");

// A function-local static, built on the first call and reused by every Redshift method below.
const TPostgresDBHelper& postgres()
{
    static const TPostgresDBHelper helper;
    return helper;
}
} // namespace

QString TPostgresDBHelper::QuoteName(const QString& Name) const
{
    return QuoteIdentifier(Name, QLatin1Char('"'), QLatin1Char('"'));
}

QString TPostgresDBHelper::BuildUpsertSQL(const QString& Schema, const QString& Table, const QString& KeyField,
                                          const QStringList& Fields, const QStringList& Values) const
{
    CheckParallel(Fields, Values);
    const QString table = QuoteTableName(Schema, Table);
    const QString condition = QuoteName(KeyField) + QLatin1Char('=') + KeyValue(KeyField, Fields, Values);
    // The update in the common table expression runs first and RETURNING * yields the rows it
    // changed; the insert runs only when that set is empty, so key "id" value 7 updates a row with
    // "id"=7 or inserts one.
    return QStringLiteral("WITH upsert AS (UPDATE ") + table + QStringLiteral(" SET ")
        + AssignmentList(Fields, Values, KeyField, true) + QStringLiteral(" WHERE ") + condition
        + QStringLiteral(" RETURNING *)") + crlf
        + QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + QuotedFieldList(Fields)
        + QStringLiteral(") SELECT ") + Values.join(QLatin1Char(','))
        + QStringLiteral(" WHERE NOT EXISTS (SELECT * FROM upsert)");
}

QString TPostgresDBHelper::LimitRows(const QString& Query, int RowCount) const
{
    // The limit is appended at the very end of the query text.
    return Query + QStringLiteral(" limit ") + QString::number(RowCount);
}

QString TRedshiftDBHelper::QuoteName(const QString& Name) const
{
    // The Redshift methods forward to the shared PostgreSQL helper, so quoting, upsert and limit
    // text match it exactly.
    return postgres().QuoteName(Name);
}

QString TRedshiftDBHelper::BuildUpsertSQL(const QString& Schema, const QString& Table, const QString& KeyField,
                                          const QStringList& Fields, const QStringList& Values) const
{
    return postgres().BuildUpsertSQL(Schema, Table, KeyField, Fields, Values);
}

QString TRedshiftDBHelper::LimitRows(const QString& Query, int RowCount) const
{
    return postgres().LimitRows(Query, RowCount);
}
