// The standard SQL dialect that the database-specific helpers build on.
#include "db/dialects/DBHelper.h"

#include "platform/Exception.h"
#include "platform/Text.h"

// The standard SQL quote character opens and closes the name.
QString TDBHelper::QuoteName(const QString& Name) const
{
    return QuoteIdentifier(Name, QLatin1Char('"'), QLatin1Char('"'));
}

QString TDBHelper::QuoteTableName(const QString& Schema, const QString& Table) const
{
    // Both parts are trimmed, so table " t " with schema "  " gives "\"t\"", while schema "s"
    // gives "\"s\".\"t\"".
    const QString table = QuoteName(Trim(Table));
    const QString schema = Trim(Schema);
    if (schema.isEmpty())
        return table;
    return QuoteName(schema) + QLatin1Char('.') + table;
}

QString TDBHelper::EscapeString(const QString& Text) const
{
    QString result = Text;
    // Only single quotes are doubled; backslashes pass through unchanged, unlike the MySQL
    // override.
    return result.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString TDBHelper::BuildUpsertSQL(const QString&, const QString&, const QString&, const QStringList&,
                                  const QStringList&) const
{
    // A dialect without its own upsert fails only when this is called, and the message names the
    // concrete class through ClassName.
    throw Exception(ClassName() + QStringLiteral(" has no insert-or-update statement"));
}

QString TDBHelper::GetParamExpression(const QString& ParamName, const QString&) const
{
    // The type text is ignored: "id" gives ":id".
    return QLatin1Char(':') + ParamName;
}

QString TDBHelper::GetParamExpressionEx(const QString& ParamName, const QString&) const
{
    return QLatin1Char(':') + ParamName;
}

QString TDBHelper::LimitRows(const QString& Query, int) const
{
    // The base ignores the row count and returns the query unchanged.
    return Query;
}

QString TDBHelper::FormatDateColumn(const QString& Column, const QString&) const
{
    return QuoteName(Column);
}

QString TDBHelper::FormatNumberColumn(const QString& Column, const QString&) const
{
    return QuoteName(Column);
}

QString TDBHelper::GetStringToDateFunction(dac::FieldType) const
{
    // Checked first, so a dialect that declares no such function gets the empty text instead of an
    // exception.
    if (!UsesStringToDateFunction())
        return QString();
    throw Exception(QStringLiteral("Class: ") + ClassName() + QStringLiteral(" Should implement GetStringToDateFunction"));
}

bool TDBHelper::IsSimpleQuery(dac::Connection*, const QString&) const
{
    return true;
}

void TDBHelper::AdjustColumnTypes(QStringList&) const
{
}

QString TDBHelper::QuoteIdentifier(const QString& Name, QChar Open, QChar Close)
{
    const auto wellFormed = [&] {
        // Shorter than two characters, or not opened by Open and closed by Close, means the name
        // is not quoted yet.
        if (Name.size() < 2 || Name.front() != Open || Name.back() != Close)
            return false;
        const qsizetype end = Name.size() - 1;
        for (qsizetype i = 1; i < end; ++i) {
            if (Name[i] != Close)
                continue;
            // Each Close inside the body must be followed at once by a second Close that is still
            // inside the body; with brackets, "[a]b]" fails here and becomes "[[a]]b]]]", while
            // "[a]]b]" is kept.
            if (i + 1 >= end || Name[i + 1] != Close)
                return false;
            // Skips the second Close of the pair so it is not read as the start of another pair.
            ++i;
        }
        return true;
    };
    if (wellFormed())
        return Name;
    QString body = Name;
    // Only Close is doubled; an Open character inside the name stays single when the two differ,
    // so "x]y" gives "[x]]y]".
    body.replace(Close, QString(2, Close));
    return Open + body + Close;
}

QString TDBHelper::KeyValue(const QString& KeyField, const QStringList& Fields, const QStringList& Values)
{
    // Finds the first exact, case-sensitive match; with a duplicated field name, the value of its
    // first occurrence is used.
    const qsizetype index = Fields.indexOf(KeyField);
    if (index < 0)
        throw Exception(QStringLiteral("The key field \"%1\" is not among the fields").arg(KeyField));
    // Each upsert builder calls CheckParallel before this, so the index found in Fields is also
    // valid in Values.
    return Values.at(index);
}

QString TDBHelper::SelectTop(const QString& Query, int RowCount)
{
    const QString select = QStringLiteral("select");
    // The first "select" is found in any letter case; text before it is dropped, so "  SELECT a
    // FROM t" with 5 gives "select top 5 a FROM t".
    const qsizetype at = Query.indexOf(select, 0, Qt::CaseInsensitive);
    if (at < 0)
        return Query;
    return QStringLiteral("select top ") + QString::number(RowCount) + Query.mid(at + select.size());
}

void TDBHelper::CheckParallel(const QStringList& Fields, const QStringList& Values)
{
    if (Fields.size() != Values.size())
        throw Exception(QStringLiteral("%1 fields but %2 values").arg(Fields.size()).arg(Values.size()));
}

QString TDBHelper::QuotedFieldList(const QStringList& Fields) const
{
    QStringList quoted;
    for (const QString& field : Fields)
        quoted << QuoteName(field);
    // Joined with a bare comma and no spaces, as the upsert statements paste it.
    return quoted.join(QLatin1Char(','));
}

QString TDBHelper::AssignmentList(const QStringList& Fields, const QStringList& Values, const QString& KeyField,
                                  bool SkipKey) const
{
    QStringList assignments;
    for (qsizetype i = 0; i < Fields.size(); ++i) {
        // With SkipKey false the key field gets an assignment too; the comparison is exact text.
        if (SkipKey && Fields[i] == KeyField)
            continue;
        assignments << QuoteName(Fields[i]) + QLatin1Char('=') + Values.at(i);
    }
    return assignments.join(QLatin1Char(','));
}
