#include "transfer/DateLocaleTranslator.h"

#include <QLocale>

namespace {

void replaceFirst(QString& text, const QString& what, const QString& by)
{
    if (what.isEmpty())
        return;
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), by);
}

} // namespace

TDateLocaleTranslator::TDateLocaleTranslator()
    : EnglishMonths_{QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                     QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                     QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                     QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")}
{
    const QLocale locale;
    for (int month = 1; month <= 12; ++month)
        LocalMonths_ << locale.monthName(month, QLocale::ShortFormat);
}

QString TDateLocaleTranslator::ToEnglish(const QString& Text) const
{
    QString result = Text;
    for (int i = 0; i < 12; ++i)
        replaceFirst(result, LocalMonths_[i], EnglishMonths_[i]);
    return result;
}

QString TDateLocaleTranslator::MonthToNumber(const QString& Text) const
{
    QString result = ToEnglish(Text).toLower();
    for (int i = 0; i < 12; ++i)
        replaceFirst(result, EnglishMonths_[i], QString::number(i + 1));
    return result;
}
