// The SQLite SQL dialect: bracketed or double-quoted names.
#include "db/dialects/SqliteDBHelper.h"

#include "platform/Text.h"

// An argument "[a]" is returned unchanged, "a]b" is wrapped in double quotes, and any other name
// is wrapped in brackets.
QString TSqliteDBHelper::QuoteName(const QString& Name) const
{
    // "[]" counts as bracketed, with an empty inside.
    const bool bracketed = Name.size() >= 2 && Name.front() == u'[' && Name.back() == u']';
    // A name is kept as it stands only when no "]" lies between its brackets, so "[a]b]" falls
    // through to double quotes.
    if (bracketed && !Name.mid(1, Name.size() - 2).contains(u']'))
        return Name;
    if (Name.contains(u']'))
        return QuoteIdentifier(Name, u'"', u'"');
    return QuoteIdentifier(Name, u'[', u']');
}

QString TSqliteDBHelper::QuoteTableName(const QString&, const QString& Table) const
{
    return QuoteName(Trim(Table));
}

QString TSqliteDBHelper::BuildUpsertSQL(const QString& Schema, const QString& Table, const QString&,
                                        const QStringList& Fields, const QStringList& Values) const
{
    CheckParallel(Fields, Values);
    // INSERT OR REPLACE resolves a row's conflict through the table's own unique keys, so the key
    // field argument goes unused. Values are joined exactly as given, with no quoting added.
    return QStringLiteral("INSERT OR REPLACE INTO ") + QuoteTableName(Schema, Table) + QStringLiteral(" (")
        + QuotedFieldList(Fields) + QStringLiteral(")\r\nVALUES (") + Values.join(QLatin1Char(','))
        + QLatin1Char(')');
}

QString TSqliteDBHelper::LimitRows(const QString& Query, int RowCount) const
{
    return Query + QStringLiteral(" limit ") + QString::number(RowCount);
}
