// The MySQL SQL dialect: backquoted names, escaped strings, varchar sizes and upserts.
#include "db/dialects/MysqlDBHelper.h"

#include "app/StringUtils.h"
#include "platform/Exception.h"

#include <vector>

namespace {
const QString crlf = QStringLiteral("\r\n");
const QString varchar = QStringLiteral("varchar");
constexpr qint64 maxVarcharTotal = 20000;
constexpr qint64 maxKeptVarchar = 250;

// N of a lower-cased type holding "varchar(N)".
qint64 varcharLength(const QString& column, const QString& type)
{
    const QString open = QStringLiteral("varchar(");
    QString digits;
    // The digits lie between the first "varchar(" and the next ")" after it; "varchar(50)" gives
    // 50, while plain "varchar" leaves no digits and raises.
    const qsizetype start = type.indexOf(open);
    if (start >= 0) {
        const qsizetype from = start + open.size();
        const qsizetype close = type.indexOf(QLatin1Char(')'), from);
        if (close >= 0)
            digits = type.mid(from, close - from);
    }
    bool ok = false;
    const qint64 length = digits.toLongLong(&ok);
    if (!ok)
        throw Exception(QStringLiteral("The column \"%1\" has no valid varchar length: %2").arg(column, type));
    return length;
}
} // namespace

QString TMysqlDBHelper::QuoteName(const QString& Name) const
{
    return QuoteIdentifier(Name, QLatin1Char('`'), QLatin1Char('`'));
}

QString TMysqlDBHelper::EscapeString(const QString& Text) const
{
    QString result = Text;
    // Backslashes are doubled before the quotes are escaped, so the backslash added before each
    // quote is not doubled again: a\'b becomes a\\\'b.
    result.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return result.replace(QLatin1Char('\''), QStringLiteral("\\'"));
}

QString TMysqlDBHelper::BuildUpsertSQL(const QString& Schema, const QString& Table, const QString& KeyField,
                                       const QStringList& Fields, const QStringList& Values) const
{
    CheckParallel(Fields, Values);
    // The statement leaves only KeyField out of the update list, so every other column of a
    // duplicate row takes the new value.
    return QStringLiteral("INSERT INTO ") + QuoteTableName(Schema, Table) + QStringLiteral(" (")
        + QuotedFieldList(Fields) + QLatin1Char(')') + crlf
        + QStringLiteral("VALUES (") + Values.join(QLatin1Char(',')) + QLatin1Char(')') + crlf
        + QStringLiteral("ON DUPLICATE KEY UPDATE ") + AssignmentList(Fields, Values, KeyField, true);
}

QString TMysqlDBHelper::LimitRows(const QString& Query, int RowCount) const
{
    // The limit is appended at the very end of the query text.
    return Query + QStringLiteral(" limit ") + QString::number(RowCount);
}

void TMysqlDBHelper::AdjustColumnTypes(QStringList& Columns) const
{
    struct Varchar {
        qsizetype index;
        qint64 length;
    };
    std::vector<Varchar> varchars;
    qint64 total = 0;
    for (qsizetype i = 0; i < Columns.size(); ++i) {
        // The type is everything after the first "=", the column name everything before it.
        const QString type = Columns[i].section(QLatin1Char('='), 1).toLower();
        // Any type holding "varchar" counts, nvarchar included.
        if (!type.contains(varchar))
            continue;
        const qint64 length = varcharLength(Columns[i].section(QLatin1Char('='), 0, 0), type);
        varchars.push_back({i, length});
        total += length;
    }
    // The lengths of all varchar columns are summed first; 100 columns of varchar(255) total
    // 25500, which is over the limit, so all of them become text because 255 exceeds 250.
    if (total <= maxVarcharTotal)
        return;
    for (const Varchar& column : varchars) {
        if (column.length > maxKeptVarchar) {
            QString& line = Columns[column.index];
            // The column name is kept and the whole type replaced by "text"; varchars of 250 or
            // less never change.
            line = line.section(QLatin1Char('='), 0, 0) + QStringLiteral("=text");
        }
    }
}

bool TMysqlDBHelper::IsSimpleQuery(dac::Connection*, const QString& Query) const
{
    // Counted in the lower-cased text, so a query with one subquery has two and is not simple.
    return CountOccurrences(QStringLiteral("select"), Query.toLower()) <= 1;
}
