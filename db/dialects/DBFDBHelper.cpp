// The DBF file SQL dialect: bracketed names, no schemas and DBF column types.
#include "db/dialects/DBFDBHelper.h"

#include "db/DBGlobalStore.h"
#include "db/DBObjectFactory.h"
#include "platform/Text.h"
#include "platform/dac/Connection.h"

namespace {

// The DBF type of a column type, or an empty text when the type stays.
QString dbfType(const QString& type)
{
    // Lower-casing first makes every test below ignore letter case, and the returned type is lower
    // case; for example "VARCHAR(40)" becomes "char(40)".
    const QString t = type.toLower();
    if (t.contains(QStringLiteral("varchar"))) {
        // Only the exact text "varchar(255)" becomes char(254); any other length keeps its size.
        if (t == QStringLiteral("varchar(255)"))
            return QStringLiteral("char(254)");
        const QString var = QStringLiteral("var");
        // Everything up to and including the first "var" is dropped, so "nvarchar(10)" also gives
        // "char(10)".
        return t.mid(t.indexOf(var) + var.size());
    }
    // Tested after varchar, so any type holding "datetime" anywhere becomes date.
    if (t.contains(QStringLiteral("datetime")))
        return QStringLiteral("date");
    // Only whole-text matches count; "integer(4)" or "double precision" come back empty and stay
    // unchanged.
    if (t == QStringLiteral("integer") || t == QStringLiteral("double") || t == QStringLiteral("float"))
        return QStringLiteral("numeric");
    return QString();
}

} // namespace

QString TDBFDBHelper::QuoteName(const QString& Name) const
{
    return QuoteIdentifier(Name, QLatin1Char('['), QLatin1Char(']'));
}

QString TDBFDBHelper::QuoteTableName(const QString&, const QString& Table) const
{
    return QuoteName(Trim(Table));
}

bool TDBFDBHelper::IsSimpleQuery(dac::Connection*, const QString& Query) const
{
    return !Query.toLower().contains(QLatin1String("where "));
}

void TDBFDBHelper::AdjustColumnTypes(QStringList& Columns) const
{
    // The target factory is global state read at each call; without one the columns are left as
    // they are.
    const TDBObjectFactory* target = TDBGlobalStore::TargetDBFactory;
    if (!target)
        return;
    const dac::Connection* connection = target->GetConnection();
    // A missing connection is treated like an unset option, which ends in "dfAuto" and so no
    // change.
    QString format = connection ? connection->option(QStringLiteral("DBFFormat")) : QString();
    if (format.isEmpty())
        format = QStringLiteral("dfAuto");
    AdjustColumnTypesForFormat(Columns, format);
}

void TDBFDBHelper::AdjustColumnTypesForFormat(QStringList& Columns, const QString& Format)
{
    if (Format == QStringLiteral("dfVisualFoxPro") || Format == QStringLiteral("dfAuto"))
        return;
    for (QString& line : Columns) {
        // The type is the text after the first "="; the column name part is kept exactly as
        // written, and lines without "=" are skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString type = dbfType(line.mid(equals + 1));
        if (!type.isEmpty())
            line = line.left(equals + 1) + type;
    }
}
