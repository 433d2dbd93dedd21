// Basic text helpers: trimming, booleans from text and splitting into lines.
#include "platform/Text.h"

QStringView TrimmedView(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    // Every UTF-16 unit at or below 0x20 is cut, tabs, CR, LF and NUL included. Non-ASCII spaces
    // stay.
    while (begin < end && s.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 0x20)
        --end;
    return s.sliced(begin, end - begin);
}

QString Trim(const QString& s)
{
    const QStringView trimmed = TrimmedView(s);
    // When nothing was cut, s itself is returned rather than a new string.
    return trimmed.size() == s.size() ? s : trimmed.toString();
}

bool StrToBoolDef(const QString& text, bool defaultValue)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    // Any integer decides: "-1" gives true and "0" gives false. Text that toLongLong rejects, the
    // empty text included, gives the default.
    const qlonglong number = text.toLongLong(&isNumber);
    if (isNumber)
        return number != 0;
    return defaultValue;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            // CR LF is one line end, so "a\r\n\nb" gives "a", "", "b".
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // Empty text gives an empty list.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QString FormatByteSize(qint64 bytes)
{
    if (bytes == 1)
        return QStringLiteral("1 byte");
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    static const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = static_cast<double>(bytes) / 1024;
    int unit = 0;
    // A value that would round to 1024.0 moves up a unit: 1048575 bytes is 1023.999 KiB and shows
    // as "1 MiB". EiB is the last unit.
    while (value >= 1023.95 && unit + 1 < 6) {
        value /= 1024;
        ++unit;
    }
    const QString number = QString::number(value, 'f', 1);
    return (number.endsWith(QLatin1String(".0")) ? number.chopped(2) : number) + QLatin1Char(' ')
         + QLatin1String(units[unit]);
}

QString ArgumentName(const QString& argument)
{
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    // Only the first "=" splits, so "Name = a=b" gives the name "name" and the value "a=b".
    return equals < 0 ? QString() : Trim(argument.left(equals)).toLower();
}

QString ArgumentValue(const QString& argument)
{
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : Trim(argument.mid(equals + 1));
}
