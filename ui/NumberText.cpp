// Numbers of result grids in the user's locale.
#include "ui/NumberText.h"

#include <cmath>

namespace {

// This counts every '#' and '0' after the first '.'. For example, "#0.##" gives 2, while "#0." and
// "#0" give 0.
int decimalsOf(const QString& displayFormat)
{
    const int dot = displayFormat.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    for (int i = dot + 1; i < displayFormat.size(); ++i) {
        if (displayFormat[i] == QLatin1Char('#') || displayFormat[i] == QLatin1Char('0'))
            ++n;
    }
    return n;
}

} // namespace

QString formatNumber(double value, const QString& displayFormat, const QLocale& locale)
{
    // NaN and infinities skip the locale and decimal handling.
    if (!std::isfinite(value))
        return QString::number(value);
    int decimals = decimalsOf(displayFormat);
    const double magnitude = std::fabs(value);
    // For 1234.5, floor(log10) is 3, so there are 4 whole digits. Any magnitude below 1 counts as
    // one whole digit.
    const int wholeDigits = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
    // Whole digits plus decimals stay within 15. For example, 1234.5 with fifteen '#' gets 11
    // decimals, and a 20-digit value gets 0.
    decimals = qBound(0, qMin(decimals, 15 - wholeDigits), 15);
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(value, 'f', decimals);
    const QString point = plain.decimalPoint();
    // Trailing zeros and then a bare point are cut, so "2.50" becomes "2.5" and "3.00" becomes
    // "3".
    if (decimals > 0 && text.contains(point)) {
        while (text.endsWith(plain.zeroDigit()))
            text.chop(plain.zeroDigit().size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // A small negative value such as -0.001 with two decimals ends up as "-0", which is shown as
    // plain zero.
    if (text == QLatin1Char('-') + plain.zeroDigit())
        text = plain.zeroDigit();
    return text;
}

// Group separators are refused in both passes. For example, "1,000" in an English locale is no
// number.
bool parseNumber(const QString& text, const QLocale& locale, double& value)
{
    const QString trimmed = text.trimmed();
    QLocale strict = locale;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    value = strict.toDouble(trimmed, &ok);
    if (ok)
        return true;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    value = c.toDouble(trimmed, &ok);
    return ok;
}
