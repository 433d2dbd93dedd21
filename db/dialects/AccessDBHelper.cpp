// The Microsoft Access SQL dialect: bracketed names and select top.
#include "db/dialects/AccessDBHelper.h"

QString TAccessDBHelper::QuoteName(const QString& Name) const
{
    return QuoteIdentifier(Name, QLatin1Char('['), QLatin1Char(']'));
}

QString TAccessDBHelper::LimitRows(const QString& Query, int RowCount) const
{
    return SelectTop(Query, RowCount);
}
