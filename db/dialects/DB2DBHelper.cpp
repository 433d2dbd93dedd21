// The DB2 SQL dialect: quoted names and the merge statement for upserts.
#include "db/dialects/DB2DBHelper.h"

#include "db/DBUtils.h"

namespace {
// Line break and indent used to lay out the merge statement.
const QString crlf = QStringLiteral("\r\n");
const QString tab = QStringLiteral("\t");
}

QString TDB2DBHelper::QuoteName(const QString& Name) const
{
    return QuoteIdentifier(Name, QLatin1Char('"'), QLatin1Char('"'));
}

// Builds a one-row MERGE: the values, already SQL text and joined as given, form a derived table
// named merge over the quoted fields. Rows matching on the key are updated and the others are
// inserted. For fields a, b, key a and values 1, 'x': USING (VALUES (1,'x')) AS merge ("a","b") ON
// tab."a" = merge."a", then UPDATE SET tab."a"=merge."a",tab."b"=merge."b". The key column is
// updated too.
QString TDB2DBHelper::BuildUpsertSQL(const QString& Schema, const QString& Table, const QString& KeyField,
                                     const QStringList& Fields, const QStringList& Values) const
{
    CheckParallel(Fields, Values);
    const QString key = QuoteName(KeyField);
    const QString fieldList = QuotedFieldList(Fields);
    QStringList updates;
    QStringList mergeValues;
    for (const QString& field : Fields) {
        const QString q = QuoteName(field);
        updates << QStringLiteral("tab.") + q + QStringLiteral("=merge.") + q;
        mergeValues << QStringLiteral("merge.") + q;
    }
    return QStringLiteral("MERGE INTO ") + QuoteTableName(Schema, Table) + QStringLiteral(" AS tab") + crlf
        + QStringLiteral("USING (VALUES") + crlf
        + tab + QLatin1Char('(') + Values.join(QLatin1Char(',')) + QLatin1Char(')') + crlf
        + QStringLiteral(") AS merge (") + fieldList + QLatin1Char(')') + crlf
        + QStringLiteral("ON tab.") + key + QStringLiteral(" = merge.") + key + crlf
        + QStringLiteral("WHEN MATCHED THEN") + crlf + tab + QStringLiteral("UPDATE SET ")
        + updates.join(QLatin1Char(',')) + crlf
        + QStringLiteral("WHEN NOT MATCHED THEN") + crlf + tab + QStringLiteral("INSERT (") + fieldList
        + QLatin1Char(')') + crlf
        + tab + QStringLiteral("VALUES (") + mergeValues.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Appended at the end: "select * from t" with 10 gives "select * from t fetch first 10 rows only".
QString TDB2DBHelper::LimitRows(const QString& Query, int RowCount) const
{
    return Query + QStringLiteral(" fetch first ") + QString::number(RowCount) + QStringLiteral(" rows only");
}

// The query text is not read; the answer depends only on whether the counter reports version 6 for
// this connection.
bool TDB2DBHelper::IsSimpleQuery(dac::Connection* Connection, const QString&) const
{
    TDB2RecordCounter counter;
    counter.SetConnection(Connection);
    return !counter.IsVersion6();
}
