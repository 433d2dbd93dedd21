// Oracle date and number format models for TO_CHAR, TO_DATE and TO_TIMESTAMP on SQLite.
#include "platform/dac/sqlite/OracleFormat.h"

#include "platform/Clock.h"

#include <QStringList>
#include <cmath>

namespace dac::sqlite {

namespace {

// Indexed by month minus one; abbreviations are the first three letters.
const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Monday first, so QDate::dayOfWeek minus one is the index.
const char* const kDays[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};

// The elements, longest first where one starts another.
const char* const kElements[] = {"YYYY", "RRRR", "MONTH", "MON", "MM",  "DAY", "DY",   "DD",   "HH24", "HH12", "HH",
                                 "MI",   "SS",   "FF1",   "FF2", "FF3", "FF4", "FF5",  "FF6",  "FF7",  "FF8",  "FF9",
                                 "FF",   "A.M.", "P.M.",  "AM",  "PM",  "YY",  "RR",   "FM"};

struct Element {
    QString name;    // upper case; empty for literal text
    QString written; // as written (for the letter case of names), or the literal text
};

// Names are matched on an upper-cased copy while the written slice comes from the original, so
// "dd-Mon" gives DD, a "-" literal, and MON written "Mon".
QList<Element> splitFormat(const QString& format)
{
    QList<Element> elements;
    const QString upper = format.toUpper();
    qsizetype i = 0;
    while (i < format.size()) {
        // Double-quoted text is one literal; an unclosed quote takes the rest of the format.
        if (format[i] == QLatin1Char('"')) {
            const qsizetype close = format.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? format.size() : close;
            elements.append(Element{QString(), format.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        bool matched = false;
        // The first match in table order wins, so MONTH is taken before MON.
        for (const char* e : kElements) {
            const QLatin1String name(e);
            if (QStringView(upper).mid(i).startsWith(name)) {
                elements.append(Element{name, format.mid(i, name.size())});
                i += name.size();
                matched = true;
                break;
            }
        }
        // Any other character, such as '-', ':' or a blank, becomes a one-character literal.
        if (!matched) {
            elements.append(Element{QString(), format.mid(i, 1)});
            ++i;
        }
    }
    return elements;
}

// A month or day name in the letter case of the element as written.
QString nameInCase(const QString& name, const QString& written)
{
    // "MON" gives "JAN", "Mon" gives "Jan", "mon" gives "jan"; AM and PM follow the same rule.
    if (written.size() >= 2 && written[0].isUpper() && written[1].isUpper())
        return name.toUpper();
    if (!written.isEmpty() && written[0].isUpper())
        return name.left(1).toUpper() + name.mid(1).toLower();
    return name.toLower();
}

QString number(int value, int width, bool fill)
{
    // With fill, 7 at width 2 gives "07"; without it there is no padding.
    return fill ? QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')) : QString::number(value);
}

// The number in decimal with the given digits after the point, rounded half up on its
// shortest decimal form (2.675 gives 2.68, as Oracle's decimal NUMBER does).
QString roundedDecimal(double value, int decimals)
{
    // Fifteen fixed decimals are printed, then the digit just after the kept ones decides: 0.125
    // at two decimals prints "0.125000000000000", the deciding digit is 5, and "0.12" becomes
    // "0.13".
    QString s = QString::number(value, 'f', 15);
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    const qsizetype keep = point + 1 + decimals;
    const bool up = keep < s.size() && s[keep] >= QLatin1Char('5');
    // With no decimals the point goes too and the first decimal digit decides, so 0.5 gives "1".
    s.truncate(decimals > 0 ? keep : point);
    if (up) {
        // Nines carry leftwards past the point: 9.996 at two decimals truncates to "9.99", every
        // carry leaves "0.00", and the prepended 1 makes "10.00".
        qsizetype i = s.size() - 1;
        for (; i >= 0; --i) {
            if (s[i] == QLatin1Char('.'))
                continue;
            if (s[i] == QLatin1Char('9')) {
                s[i] = QLatin1Char('0');
                continue;
            }
            s[i] = QChar(s[i].unicode() + 1);
            break;
        }
        if (i < 0)
            s.prepend(QLatin1Char('1'));
    }
    return s;
}

} // namespace

QString formatOracleDate(const QDateTime& value, const QString& format)
{
    if (!value.isValid())
        return {};
    const QDate d = value.date();
    const QTime t = value.time();
    // FM toggles padding, so a second FM turns it back on; YY and RR stay two digits either way,
    // and the 12-hour forms show hour 0 as 12 and hour 13 as 1.
    bool fill = true;
    QString out;
    for (const Element& e : splitFormat(format)) {
        const QString& n = e.name;
        if (n.isEmpty())
            out += e.written;
        else if (n == u"FM")
            fill = !fill;
        else if (n == u"YYYY" || n == u"RRRR")
            out += number(d.year(), 4, fill);
        else if (n == u"YY" || n == u"RR")
            out += number(d.year() % 100, 2, true);
        else if (n == u"MM")
            out += number(d.month(), 2, fill);
        else if (n == u"MON")
            out += nameInCase(QString::fromLatin1(kMonths[d.month() - 1]).left(3), e.written);
        else if (n == u"MONTH") {
            const QString name = nameInCase(QString::fromLatin1(kMonths[d.month() - 1]), e.written);
            // Nine is the length of the longest names, SEPTEMBER and WEDNESDAY, so padded names
            // line up.
            out += fill ? name.leftJustified(9) : name;
        } else if (n == u"DD")
            out += number(d.day(), 2, fill);
        else if (n == u"DY")
            out += nameInCase(QString::fromLatin1(kDays[d.dayOfWeek() - 1]).left(3), e.written);
        else if (n == u"DAY") {
            const QString name = nameInCase(QString::fromLatin1(kDays[d.dayOfWeek() - 1]), e.written);
            out += fill ? name.leftJustified(9) : name;
        } else if (n == u"HH24")
            out += number(t.hour(), 2, fill);
        else if (n == u"HH" || n == u"HH12")
            out += number(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2, fill);
        else if (n == u"MI")
            out += number(t.minute(), 2, fill);
        else if (n == u"SS")
            out += number(t.second(), 2, fill);
        else if (n.startsWith(u"FF")) {
            // Plain FF means six digits. Milliseconds give three digits, padded or cut on the
            // right: 45 ms gives "045000" for FF6 and "0" for FF1.
            const int digits = n.size() == 3 ? n[2].digitValue() : 6;
            out += QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')).leftJustified(digits, QLatin1Char('0')).left(digits);
        } else if (n == u"AM" || n == u"PM")
            out += nameInCase(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), e.written);
        else if (n == u"A.M." || n == u"P.M.")
            out += nameInCase(t.hour() < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M."), e.written);
    }
    return out;
}

std::optional<QDateTime> parseOracleDate(const QString& text, const QString& format)
{
    // Fields missing from the format keep these defaults: the clock's current year and month, day
    // 1, midnight.
    const QDate today = appClock().now().date();
    int year = today.year();
    int month = today.month();
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    bool pm = false;
    bool twelveHour = false;
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
    };
    // Up to maxDigits digits are taken after blanks, fewer if a non-digit follows, so "5" fits MM;
    // no digit at all fails.
    auto readNumber = [&](int maxDigits, int* value) {
        skipBlanks();
        qsizetype start = pos;
        while (pos < text.size() && pos - start < maxDigits && text[pos].isDigit())
            ++pos;
        if (pos == start)
            return false;
        *value = text.mid(start, pos - start).toInt();
        return true;
    };
    auto readName = [&](const char* const* names, int count, int length, int* index) {
        skipBlanks();
        for (int i = 0; i < count; ++i) {
            const QString name = QString::fromLatin1(names[i]);
            // The full name is tried before its abbreviation, so "MARCH" is consumed whole rather
            // than leaving "CH"; case is ignored, and the first month in table order wins.
            for (const QString& candidate : {name, name.left(length)}) {
                if (QStringView(text).mid(pos).startsWith(candidate, Qt::CaseInsensitive)) {
                    *index = i;
                    pos += candidate.size();
                    return true;
                }
            }
        }
        return false;
    };
    for (const Element& e : splitFormat(format)) {
        const QString& n = e.name;
        bool ok = true;
        int ignored = 0;
        if (n.isEmpty()) {
            // A blank in the format skips any run of blanks in the text; every other character
            // must match, ignoring case.
            for (QChar c : e.written) {
                if (c.isSpace()) {
                    skipBlanks();
                    continue;
                }
                if (pos < text.size() && text[pos].toUpper() == c.toUpper())
                    ++pos;
                else
                    ok = false;
            }
        } else if (n == u"FM") {
        } else if (n == u"YYYY" || n == u"RRRR") {
            ok = readNumber(4, &year);
        } else if (n == u"YY") {
            ok = readNumber(2, &year);
            // YY takes the current century, which is added to the two digits read.
            year += today.year() / 100 * 100;
        } else if (n == u"RR") {
            ok = readNumber(2, &year);
            // RR splits at 50: 49 becomes 2049 and 50 becomes 1950.
            year += year < 50 ? 2000 : 1900;
        } else if (n == u"MM") {
            ok = readNumber(2, &month);
        } else if (n == u"MON" || n == u"MONTH") {
            ok = readName(kMonths, 12, 3, &month);
            ++month;
        } else if (n == u"DD") {
            ok = readNumber(2, &day);
        } else if (n == u"DY" || n == u"DAY") {
            // The weekday must be present but does not change the date.
            ok = readName(kDays, 7, 3, &ignored);
        } else if (n == u"HH24") {
            ok = readNumber(2, &hour);
        } else if (n == u"HH" || n == u"HH12") {
            ok = readNumber(2, &hour);
            twelveHour = true;
        } else if (n == u"MI") {
            ok = readNumber(2, &minute);
        } else if (n == u"SS") {
            ok = readNumber(2, &second);
        } else if (n.startsWith(u"FF")) {
            skipBlanks();
            const qsizetype start = pos;
            while (pos < text.size() && pos - start < 9 && text[pos].isDigit())
                ++pos;
            ok = pos > start;
            // Up to nine digits are read but only the first three count, padded on the right: "5"
            // is 500 ms, "123456" is 123 ms.
            msec = text.mid(start, pos - start).leftJustified(3, QLatin1Char('0')).left(3).toInt();
        } else {
            // The remaining elements are the meridian markers; either marker is accepted whichever
            // one the format wrote, and the dotted forms need their dots in the text.
            skipBlanks();
            const bool dotted = n.contains(QLatin1Char('.'));
            const QString amText = dotted ? QStringLiteral("A.M.") : QStringLiteral("AM");
            const QString pmText = dotted ? QStringLiteral("P.M.") : QStringLiteral("PM");
            if (QStringView(text).mid(pos).startsWith(pmText, Qt::CaseInsensitive)) {
                pm = true;
                pos += pmText.size();
            } else if (QStringView(text).mid(pos).startsWith(amText, Qt::CaseInsensitive)) {
                pos += amText.size();
            } else {
                ok = false;
            }
            twelveHour = true;
        }
        if (!ok)
            return std::nullopt;
    }
    skipBlanks();
    // Text left over after the last element makes the parse fail.
    if (pos != text.size())
        return std::nullopt;
    if (twelveHour) {
        // In 12-hour form only 1 to 12 is accepted; 12 AM becomes 0, 12 PM stays 12, and 3 PM
        // becomes 15.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (pm ? 12 : 0);
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    // QDate and QTime reject out-of-range fields, such as month 13 or day 31 of a 30-day month.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QString formatOracleNumber(double value, const QString& format)
{
    QString pattern = format.toUpper();
    bool fm = false;
    if (pattern.startsWith(u"FM")) {
        fm = true;
        pattern = pattern.mid(2);
    }
    // D and G become the point and the group comma, so a single scan handles both spellings.
    pattern.replace(QLatin1Char('D'), QLatin1Char('.'));
    pattern.replace(QLatin1Char('G'), QLatin1Char(','));
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString intPattern = point < 0 ? pattern : pattern.left(point);
    const QString decPattern = point < 0 ? QString() : pattern.mid(point + 1);
    const int intPositions = static_cast<int>(intPattern.count(QLatin1Char('9')) + intPattern.count(QLatin1Char('0')));
    const int decPositions = static_cast<int>(decPattern.size());
    const bool negative = value < 0;
    const QString digits = roundedDecimal(std::fabs(value), decPositions);
    QString intDigits = decPositions > 0 ? digits.left(digits.indexOf(QLatin1Char('.'))) : digits;
    QString decDigits = decPositions > 0 ? digits.mid(digits.indexOf(QLatin1Char('.')) + 1) : QString();
    // A lone zero integer part is dropped when decimals follow: 0.5 with '9.99' gives "  .50",
    // with one blank for the sign and one for the empty 9.
    if (intDigits == u"0" && (decPositions > 0 || intPositions == 0))
        intDigits.clear();
    // Too many integer digits give hashes one longer than the format, less the FM prefix: 1234
    // with '999' gives "####".
    if (intDigits.size() > intPositions)
        return QString(format.size() + 1 - (fm ? 2 : 0), QLatin1Char('#'));

    // The integer part, right to left; a 0 forces digits from its position to the right.
    const qsizetype firstZero = intPattern.indexOf(QLatin1Char('0'));
    QString intPart;
    qsizetype next = intDigits.size() - 1;
    // Positions left without digits are blank unless they sit at or after the first 0. So 5 with
    // '0999' gives "0005", and 12 with '9,999' gives "   12", because a comma with no digits to
    // its left is blank.
    for (qsizetype i = intPattern.size() - 1; i >= 0; --i) {
        const QChar c = intPattern[i];
        const bool forced = firstZero >= 0 && i >= firstZero;
        if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            if (next >= 0)
                intPart.prepend(intDigits[next--]);
            else
                intPart.prepend(forced ? QLatin1Char('0') : QLatin1Char(' '));
        } else if (c == QLatin1Char(',')) {
            intPart.prepend(next >= 0 || (firstZero >= 0 && i > firstZero) ? QLatin1Char(',') : QLatin1Char(' '));
        } else {
            intPart.prepend(c);
        }
    }
    if (decPositions == 0 && intPart.trimmed().isEmpty() && !intPart.isEmpty())
        intPart[intPart.size() - 1] = QLatin1Char('0');

    if (fm) {
        // Trailing zeros of 9 positions go, up to the last 0 position.
        const qsizetype lastZero = decPattern.lastIndexOf(QLatin1Char('0'));
        // 1 with 'FM9.99' rounds to "1.00" and both zeros go, giving "1."; with 'FM9.90' both
        // stay, giving "1.00".
        while (decDigits.size() > lastZero + 1 && decDigits.endsWith(QLatin1Char('0')))
            decDigits.chop(1);
    }
    // The leading blank reserves room for a minus sign.
    QString out = QLatin1Char(' ') + intPart;
    if (point >= 0)
        out += QLatin1Char('.') + decDigits;
    if (negative) {
        qsizetype first = 0;
        while (first < out.size() && out[first] == QLatin1Char(' '))
            ++first;
        // The minus fills the blank just before the first non-blank character: -12 with '999'
        // gives " -12".
        out[qMax<qsizetype>(first - 1, 0)] = QLatin1Char('-');
    }
    // FM also strips blanks at both ends.
    return fm ? out.trimmed() : out;
}

} // namespace dac::sqlite
