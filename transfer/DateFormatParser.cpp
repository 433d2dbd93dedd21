// Reads a date key as a date and time using the layout the detector found.
#include "transfer/DateFormatParser.h"

#include "app/StringUtils.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "transfer/DateTokens.h"

#include <QDate>
#include <QTime>

namespace {

// Base-10 conversion that yields defaultValue instead of 0 when the text is empty or no number, so
// Parse can tell a missing component from a zero.
int toIntDef(const QString& text, int defaultValue)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

// Fraction digits of a second as milliseconds: 4 gives 400, 45 gives 450, 123456 gives 123.
int fractionToMilliseconds(const QString& digits)
{
    if (digits.isEmpty())
        return 0;
    // Digits beyond the third are dropped, not rounded: "999999" gives 999.
    if (digits.size() >= 3)
        return toIntDef(digits.left(3), 0);
    return toIntDef(digits, 0) * (digits.size() == 1 ? 100 : 10);
}

} // namespace

TDateFormatParser::TDateFormatParser()
    : Detector(std::make_unique<TDateFormatDetector>())
    , Translator(std::make_unique<TDateLocaleTranslator>())
{
    // Keyed by the exact group text of each token, because Parse recognises a component by
    // comparing the layout's group texts; Month and Month2, Day and Day2, and every fraction width
    // collapse to one component each.
    ComponentPatterns = {
        {QLatin1String(DateTokens::Year4), Component::Year4},
        {QLatin1String(DateTokens::Year2), Component::Year2},
        {QLatin1String(DateTokens::Month), Component::Month},
        {QLatin1String(DateTokens::Month2), Component::Month},
        {QLatin1String(DateTokens::MonthWord), Component::MonthWord},
        {QLatin1String(DateTokens::Day), Component::Day},
        {QLatin1String(DateTokens::Day2), Component::Day},
        {QLatin1String(DateTokens::Hour), Component::Hour},
        {QLatin1String(DateTokens::Minute), Component::Minute},
        {QLatin1String(DateTokens::Second), Component::Second},
        {QLatin1String(DateTokens::Fraction3), Component::Fraction},
        {QLatin1String(DateTokens::Fraction6), Component::Fraction},
        {QLatin1String(DateTokens::Fraction7), Component::Fraction},
        {QLatin1String(DateTokens::Fraction9), Component::Fraction},
        {QLatin1String(DateTokens::Fraction1), Component::Fraction},
        {QLatin1String(DateTokens::Century), Component::Century},
    };
    // Parse accepts exactly the detector's format names, looked up here instead of by scanning the
    // layout list.
    for (const TDateLayout& layout : Detector->Patterns())
        FormatPatterns.insert(layout.FormatName, layout.Pattern);
}

TDateFormatParser::~TDateFormatParser() = default;

QString TDateFormatParser::Detect(const QString& Text) const
{
    return Detector->Detect(Text);
}

QDateTime TDateFormatParser::Parse(const QString& Text, const QString& Format) const
{
    // An unknown Format yields an empty pattern from QHash::value and is rejected here.
    const QString pattern = FormatPatterns.value(Format);
    if (pattern.isEmpty())
        throw Exception(QStringLiteral("Cannot read the date \"%1\": \"%2\" is not a date format.").arg(Text, Format));
    const QStringList matches = RegexMatchAll(Text, pattern);
    if (matches.isEmpty())
        throw Exception(QStringLiteral("\"%1\" is not a date of the format \"%2\".").arg(Text, Format));

    // The text of each parenthesised group of the pattern, in order: group i is match item i + 1.
    const QStringList groups = RegexMatchAll(pattern, QStringLiteral("\\([^\\(]*\\)"));
    QString century, year, month, day, hour, minute, second, fraction;
    bool hourTaken = false, minuteTaken = false, anyComponent = false;
    // Group texts are found as "(" up to the next ")" with no inner "(", which works because no
    // token nests parentheses; literal groups such as "(GMT)", "(UTC)" or the Excel ones map to
    // None.
    for (qsizetype i = 0; i < groups.size() && i + 1 < matches.size(); ++i) {
        const Component component = ComponentPatterns.value(groups[i], Component::None);
        const QString value = Trim(matches[i + 1]);
        // A layout whose groups all map to None, such as "Excel Date", ends in the exception after
        // the loop.
        anyComponent = anyComponent || component != Component::None;
        switch (component) {
        case Component::Century:
            century = value;
            break;
        case Component::Year4:
            year = value;
            break;
        // With "yyyymmdd", "20140506" gives century "20", then year "20" + "14" = "2014", month
        // "05" and day "06"; without a century group "14" also becomes 2014.
        case Component::Year2:
            // After the seconds, two digits are hundredths of a second, not a year.
            if (!second.isEmpty())
                fraction = value;
            else
                year = (century.isEmpty() ? QStringLiteral("20") : century) + value;
            break;
        case Component::Month:
            month = value;
            break;
        case Component::MonthWord:
            // The word comes back as a number in text, or as other text when it is no month, which
            // toIntDef turns into 0: "Sep" gives "9", while "September" gives "9tember" and
            // raises.
            month = Translator->MonthToNumber(value);
            if (toIntDef(month, 0) == 0)
                throw Exception(QStringLiteral("\"%1\" in the date \"%2\" is not a month.").arg(value, Text));
            break;
        case Component::Day:
            day = value;
            break;
        case Component::Hour:
            // Only the first hour and minute count: later ones belong to a zone offset, which is ignored.
            if (!hourTaken) {
                hour = value;
                hourTaken = true;
            }
            break;
        // Example: "2014-05-06 10:20:30+02:00" read as "yyyy-mm-dd hh24:mi:ssTZR" keeps hour 10
        // and minute 20 and drops the 02:00.
        case Component::Minute:
            if (!minuteTaken) {
                minute = value;
                minuteTaken = true;
            }
            break;
        case Component::Second:
            second = value;
            break;
        case Component::Fraction:
            fraction = value;
            break;
        case Component::None:
            break;
        }
    }
    if (!anyComponent)
        throw Exception(QStringLiteral("Dates of the format \"%1\" cannot be read: \"%2\".").arg(Format, Text));

    // The whole text is searched for PM and AM, not only the AM/PM group: "05/06/14 3:05:00 PM"
    // gives hour 15, "12:10 AM" gives hour 0, and "12:30 PM" stays 12.
    const QString upper = Text.toUpper();
    if (upper.contains(QLatin1String("PM"))) {
        bool ok = false;
        const int h = hour.toInt(&ok, 10);
        if (!ok)
            throw Exception(QStringLiteral("The date \"%1\" has PM but no hour.").arg(Text));
        if (h < 12)
            hour = QString::number(h + 12);
    } else if (upper.contains(QLatin1String("AM")) && toIntDef(hour, -1) == 12) {
        hour = QStringLiteral("0");
    }

    // Missing parts fall back to 1900-01-01 00:00:00.000; QDate and QTime reject values such as 31
    // April or hour 24, which the Hour token accepts.
    const QDate date(toIntDef(year, 1900), toIntDef(month, 1), toIntDef(day, 1));
    const QTime time(toIntDef(hour, 0), toIntDef(minute, 0), toIntDef(second, 0), fractionToMilliseconds(fraction));
    if (!date.isValid() || !time.isValid())
        throw Exception(QStringLiteral("\"%1\" is not a valid date and time.").arg(Text));
    return QDateTime(date, time, Qt::UTC);
}

QString TDateFormatParser::DetectFormat(const QString& Text)
{
    // Display names equal format names here; subclasses may override the three virtual methods to
    // map between them.
    const QString name = ToDisplayName(Detect(Text));
    if (name.toUpper() == QLatin1String("CANNOT DETECT"))
        return ToDisplayName(QStringLiteral("yyyy-mm-dd hh24:mi:ss"));
    return name;
}

QString TDateFormatParser::ToDisplayName(const QString& Format)
{
    return Format;
}

QString TDateFormatParser::FromDisplayName(const QString& Name)
{
    return Name;
}
