// Replaces local and English month abbreviations in a text by month numbers.
#include "transfer/DateLocaleTranslator.h"

#include <QLocale>

namespace {

bool replaceFirst(QString& text, const QString& what, const QString& by)
{
    if (what.isEmpty())
        return false;
    const qsizetype at = text.indexOf(what);
    if (at < 0)
        return false;
    text.replace(at, what.size(), by);
    return true;
}

QString withoutTrailingDot(const QString& word)
{
    return word.endsWith(QLatin1Char('.')) ? word.chopped(1) : word;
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
    // Many locales end some short names with a dot ("Okt.", "Dez.") and not others ("Mai"):
    // a name is matched with its dot and, where that fails, without it.
    for (int i = 0; i < 12; ++i) {
        const QString& local = LocalMonths_[i];
        if (!replaceFirst(result, local, EnglishMonths_[i]) && local.size() > 1)
            replaceFirst(result, withoutTrailingDot(local), EnglishMonths_[i]);
    }
    return result;
}

QString TDateLocaleTranslator::MonthToNumber(const QString& Text) const
{
    // A month word may carry a dot of its own ("Oct.", "Mai."), whatever the locale writes.
    QString result = ToEnglish(Text.size() > 1 ? withoutTrailingDot(Text) : Text).toLower();
    for (int i = 0; i < 12; ++i)
        replaceFirst(result, EnglishMonths_[i], QString::number(i + 1));
    return result;
}
