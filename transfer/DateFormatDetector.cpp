// The ordered table of date and time layouts and the matching of a text against them.
#include "transfer/DateFormatDetector.h"

#include "platform/Text.h"
#include "transfer/DateTokens.h"

#include <QHash>

namespace {

// One table row: the format name that Detect returns and the layout's pattern before its
// placeholders are expanded.
struct LayoutSource {
    const char* formatName;
    const char* pattern; // with %placeholders% for the tokens
};

// In matching order: the first layout that matches wins.
constexpr LayoutSource layoutSources[] = {
    {"ISODate", R"(^ISODATE)"},
    {"mm/dd/yyyy", R"(^%M%/%D%/%Y4%$)"},
    {"yyyy.mm.dd", R"(^%Y4%\.%M%\.%D%$)"},
    {"dd/mm/yyyy", R"(^%D%/%M%/%Y4%$)"},
    {"dd.mm.yyyy", R"(^%D%\.%M%\.%Y4%$)"},
    {"dd-mm-yyyy", R"(^%D%-%M%-%Y4%$)"},
    {"dd mon yyyy", R"(^%D%\s+%MW%\s+%Y4%$)"},
    {"mon dd, yyyy", R"(^%MW%\s+%D%,\s+%Y4%$)"},
    {"mm-dd-yyyy", R"(^%M%-%D%-%Y4%$)"},
    {"yyyy/mm/dd", R"(^%Y4%/%M%/%D%$)"},
    {"yyyymmdd", R"(^(19|20)%Y2%%M2%%D2%$)"},
    {"mm/dd/yy", R"(^%M%/%D%/%Y2%$)"},
    {"yy.mm.dd", R"(^%Y2%\.%M%\.%D%$)"},
    {"dd/mm/yy", R"(^%D%/%M%/%Y2%$)"},
    {"dd.mm.yy", R"(^%D%\.%M%\.%Y2%$)"},
    {"dd-mm-yy", R"(^%D%-%M%-%Y2%$)"},
    {"dd mon yy", R"(^%D%\s+%MW%\s+%Y2%$)"},
    {"mon dd, yy", R"(^%MW%\s+%D%,\s+%Y2%$)"},
    {"mm-dd-yy", R"(^%M%-%D%-%Y2%$)"},
    {"yy/mm/dd", R"(^%Y2%/%M%/%D%$)"},
    {"yymmdd", R"(^%Y2%%M2%%D2%$)"},
    {"yyyy-mm-dd", R"(^%Y4%-%M%-%D%$)"},
    {"dd-mon-yy", R"(^%D%-%MW%-%Y2%$)"},
    {"dy, dd mon yyyy", R"(^\w{3},\s+%D%\s+%MW%\s+%Y4%$)"},
    {"dd.mm.yyyy.", R"(^%D%\.%M%\.%Y4%\.$)"},
    {"yyyy:mm:dd", R"(^%Y4%:%M%:%D%$)"},
    {"yyyymm", R"(^(19|20)%Y2%%M2%$)"},
    {"yyyy-mm", R"(^%Y4%-%M2%$)"},
    {"hh24:mi:ss", R"(^%H%:%MI%:%S%$)"},
    {"yyyymmddhh24miss", R"(^%Y4%%M2%%D2%%H%%MI%%S%$)"},
    {"yyyy-mm-dd hh24:mi:ss", R"(^%Y4%-%M%-%D%\s+%H%:%MI%:%S%$)"},
    {"yyyy-mm-dd hh24:mi", R"(^%Y4%-%M%-%D%\s+%H%:%MI%$)"},
    {"yyyymmdd hh24:mi:ss", R"(^%Y4%%M2%%D2%\s+%H%:%MI%:%S%$)"},
    {"yyyy mm dd hh24:mi:ss", R"(^%Y4%\s+%M%\s+%D%\s+%H%:%MI%:%S%$)"},
    {"dd/mm/yyyy hh24:mi:ss", R"(^%D%/%M%/%Y4%\s+%H%:%MI%:%S%$)"},
    {"mm.dd.yyyy hh24.mi.ss", R"(^%M%\.%D%\.%Y4%\s+%H%\.%MI%\.%S%$)"},
    {"yyyy/mm/dd hh24:mi", R"(^%Y4%/%M%/%D%\s+%H%:%MI%$)"},
    {"dd/mm/yyyy hh24:mi", R"(^%D%/%M%/%Y4%\s+%H%:%MI%$)"},
    {"yyyy-mm-ddThh24:mi:ss", R"(^%Y4%-%M%-%D%T%H%:%MI%:%S%$)"},
    {"dd.mm.yyyy. hh24:mi:ss", R"(^%D%\.%M%\.%Y4%\.\s+%H%:%MI%:%S%$)"},
    {"dd.mm.yyyy hh24:mi:ss", R"(^%D%\.%M%\.%Y4%\s+%H%:%MI%:%S%$)"},
    {"yyyy/mm/dd hh24:mi:ss", R"(^%Y4%/%M%/%D%\s+%H%:%MI%:%S%$)"},
    {"mm/dd/yy hh24:mi:ss", R"(^%M%/%D%/%Y2%\s+%H%:%MI%:%S%$)"},
    {"dd-mm-yy hh24:mi", R"(^%Y2%-%M%-%D%\s+%H%:%MI%$)"},
    {"dd/mm/yyyy hh24.mi", R"(^%D%/%M%/%Y4%\s+%H%\.%MI%$)"},
    {"yyyy_mm_dd_hh24:mi:ss", R"(^%Y4%_%M%_%D%_%H%:%MI%:%S%$)"},
    {"yyyy_mm_dd hh24:mi:ss", R"(^%Y4%_%M%_%D%\s+%H%:%MI%:%S%$)"},
    {"yyyy_mm_dd hh24_mi_ss", R"(^%Y4%_%M%_%D%\s+%H%_%MI%_%S%$)"},
    {"yyyy:mm:dd hh24:mi:ss", R"(^%Y4%:%M%:%D%\s+%H%:%MI%:%S%$)"},
    {"yyyy-mm-dd hh24:mi:ss.f", R"(^%Y4%-%M%-%D%\s+%H%:%MI%:%S%\.(\d)$)"},
    {"yyyy-mm-dd hh24:mi:ss.ff", R"(^%Y4%-%M%-%D%\s+%H%:%MI%:%S%\.%Y2%$)"},
    {"dd mon yyyy hh24:mi:ss:fff", R"(^%D%\s+%MW%\s+%Y4%\s+%H%:%MI%:%S%:%F3%$)"},
    {"hh24:mi:ss:fff", R"(^%H%:%MI%:%S%:%F3%$)"},
    {"yyyy-mm-dd hh24:mi:ss.fff", R"(^%Y4%-%M%-%D%\s+%H%:%MI%:%S%\.%F3%$)"},
    {"yyyy-mm-ddThh24:mi:ss.fff", R"(^%Y4%-%M%-%D%T%H%:%MI%:%S%\.%F3%$)"},
    {"yyyy.mm.dd hh24:mi:ss.fff", R"(^%Y4%.%M%.%D%\s+%H%:%MI%:%S%\.%F3%$)"},
    {"yyyy-mm-ddThh24:mi:ss.ffffff", R"(^%Y4%-%M%-%D%T%H%:%MI%:%S%\.%F6%$)"},
    {"yyyy-mm-dd-hh24.mi.ss.ffffff", R"(^%Y4%-%M%-%D%-%H%\.%MI%\.%S%\.%F6%$)"},
    {"yyyy-mm-dd hh24:mi:ss.ffffff", R"(^%Y4%-%M%-%D%\s+%H%:%MI%:%S%\.%F6%$)"},
    {"yyyy-mm-dd hh24:mi:ss.fffffff", R"(^%Y4%-%M%-%D%\s+%H%:%MI%:%S%\.%F7%$)"},
    {"yyyy-mm-dd hh24:mi:ss.fffffffff", R"(^%Y4%-%M%-%D%\s+%H%:%MI%:%S%\.%F9%$)"},
    {"mm/dd/yy hh:mi:ss AM", R"(^%M%/%D%/%Y2%\s+%H%:%MI%:%S%\s+%AP%$)"},
    {"hh24:mi:ss AM", R"(^%H%:%MI%:%S%\s+%AP%$)"},
    {"mon dd yyyy hh:miAM", R"(^%MW%\s+%D%\s+%Y4%\s+%H%:%MI%%AP%$)"},
    {"mon dd yyyy hh:mi:ss:fffAM", R"(^%MW%\s+%D%\s+%Y4%\s+%H%:%MI%:%S%:%F3%%AP%$)"},
    {"yyyy/mm/dd AM hh:mi:ss", R"(^%Y4%/%M%/%D%\s+%AP%\s+%H%:%MI%:%S%$)"},
    {"yyyy-mm-dd AM hh:mi:ss", R"(^%Y4%-%M%-%D%\s+%AP%\s+%H%:%MI%:%S%$)"},
    {"mm/dd/yyyy hh:mi:ss AM", R"(^%M%/%D%/%Y4%\s+%H%:%MI%:%S%\s+%AP%$)"},
    {"dd/mm/yyyy hh:mi:ss AM", R"(^%D%/%M%/%Y4%\s+%H%:%MI%:%S%\s+%AP%$)"},
    {"mm/dd/yy hh:mi AM", R"(^%M%/%D%/%Y2%\s+%H%:%MI%\s+%AP%$)"},
    {"yyyy-mm-dd hh24:mi:ssZ", R"(^%Y4%-%M%-%D%\s+%H%:%MI%:%S%Z$)"},
    {"yyyy-mm-ddThh24:mi:ssZ", R"(^%Y4%-%M%-%D%T%H%:%MI%:%S%Z$)"},
    {"yyyy-mm-ddThh24:mi:ss.fffZ", R"(^%Y4%-%M%-%D%T%H%:%MI%:%S%\.%F3%Z$)"},
    {"yyyy-mm-ddThh24:mi:ss.ffffffZ", R"(^%Y4%-%M%-%D%T%H%:%MI%:%S%\.%F6%Z$)"},
    {"dd/mon/yyyy:hh24:mi:ss TZR", R"(^%D%/%MW%/%Y4%:%H%:%MI%:%S%\s+[+|-]?%H%:?%MI%?$)"},
    {"yyyy-mm-dd hh24:mi:ss.fffffff TZR", R"(^%Y4%-%M%-%D%\s+%H%:%MI%:%S%\.%F7%\s+[+|-]?%H%:?%MI%?$)"},
    {"yyyy-mm-dd hh24:mi:ss.ffffffTZR", R"(^%Y4%-%M%-%D%\s+%H%:%MI%:%S%\.%F6%[+|-]?%H%:?%MI%?$)"},
    {"dy, dd mon yyyy hh24:mi:ss TZR", R"(^\w{3},\s+%D%\s+%MW%\s+%Y4%\s+%H%:%MI%:%S%\s+[+|-]?%H%:?%MI%?$)"},
    {"dy mon dd yyyy hh24:mi:ss GMTTZR", R"(^\w{3}\s+%MW%\s+%D%\s+%Y4%\s+%H%:%MI%:%S%\s+(GMT)[+|-]?%H%:?%MI%?$)"},
    {"dy mon dd hh24:mi:ss TZR yyyy", R"(^\w{3}\s+%MW%\s+%D%\s+%H%:%MI%:%S%\s+[+|-]?%H%:?%MI%?\s+%Y4%$)"},
    {"yyyy-mm-dd hh24:mi:ssTZR", R"(^%Y4%-%M%-%D%\s+%H%:%MI%:%S%[+|-]?%H%:?%MI%?$)"},
    {"yyyy-mm-ddThh24:mi:ssTZR", R"(^%Y4%-%M%-%D%T%H%:%MI%:%S%[+|-]?%H%:?%MI%?$)"},
    {"yyyy-mm-ddThh24:mi:ss.fffTZR", R"(^%Y4%-%M%-%D%T%H%:%MI%:%S%\.%F3%[+|-]?%H%:?%MI%?$)"},
    {"yyyy:mm:dd hh24:mi:ssTZR", R"(^%Y4%:%M%:%D%\s+%H%:%MI%:%S%[+|-]?%H%:?%MI%?$)"},
    {"yyyy-mm-dd hh24:mi:ss UTC", R"(^%Y4%-%M%-%D%\s+%H%:%MI%:%S%\s+(UTC)$)"},
    {"Excel Time", R"(^0\.(\d*)$)"},
    {"Excel Date", R"(^(\d{1,5})$)"},
    {"Excel DateTime", R"(^(\d{1,5})\.(\d*)$)"},
};

// Replaces each %name% placeholder by its token text and copies all other text as it stands:
// "^%Y4%-%M2%$" becomes "^", the Year4 token, "-", the Month2 token and "$".
QString expandTokens(const char* source)
{
    // Built once, on the first call; its names are exactly the placeholders the layout table uses.
    // The century and one-digit fraction groups appear literally in their layouts and have no
    // placeholder.
    static const QHash<QString, QString> tokens = {
        {QStringLiteral("Y4"), QLatin1String(DateTokens::Year4)},
        {QStringLiteral("Y2"), QLatin1String(DateTokens::Year2)},
        {QStringLiteral("M"), QLatin1String(DateTokens::Month)},
        {QStringLiteral("M2"), QLatin1String(DateTokens::Month2)},
        {QStringLiteral("MW"), QLatin1String(DateTokens::MonthWord)},
        {QStringLiteral("D"), QLatin1String(DateTokens::Day)},
        {QStringLiteral("D2"), QLatin1String(DateTokens::Day2)},
        {QStringLiteral("H"), QLatin1String(DateTokens::Hour)},
        {QStringLiteral("MI"), QLatin1String(DateTokens::Minute)},
        {QStringLiteral("S"), QLatin1String(DateTokens::Second)},
        {QStringLiteral("F3"), QLatin1String(DateTokens::Fraction3)},
        {QStringLiteral("F6"), QLatin1String(DateTokens::Fraction6)},
        {QStringLiteral("F7"), QLatin1String(DateTokens::Fraction7)},
        {QStringLiteral("F9"), QLatin1String(DateTokens::Fraction9)},
        {QStringLiteral("AP"), QLatin1String(DateTokens::AmPm)},
    };
    // Two placeholders in a row, as in "%Y4%%M2%", are found one after the other because each
    // global match resumes just after the previous closing "%".
    static const QRegularExpression placeholder(QStringLiteral("%(\\w+)%"));
    const QString text = QString::fromLatin1(source);
    QString pattern;
    // Position just past the last placeholder; the text between it and the next match is copied
    // unchanged.
    qsizetype done = 0;
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(text)) {
        // Checked only in debug builds; there QHash::value would give an empty string for a name
        // outside the table.
        Q_ASSERT(tokens.contains(m.captured(1)));
        pattern += text.mid(done, m.capturedStart() - done) + tokens.value(m.captured(1));
        done = m.capturedEnd();
    }
    // The tail after the last placeholder, usually the closing "$", is added here; a pattern
    // without placeholders, such as the Excel ones, comes back whole.
    return pattern + text.mid(done);
}

// Trimmed, ASCII letters in upper case, without double and single quotes.
QString normalizedKey(const QString& text)
{
    QString result;
    // Trimming comes before quote removal, so " '2014-05-06' " becomes "2014-05-06", but "' 2014
    // '" keeps its inner blanks as " 2014 " and then fails every layout that starts with a digit.
    for (const QChar c : Trim(text)) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            continue;
        // Only a to z are raised, by code-point arithmetic, so accented letters keep their case;
        // this lets "isodate" or "2014-05-06t10:20:30z" meet the literal ISODATE, T and Z of the
        // layouts.
        result += (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 'a' + 'A') : c;
    }
    return result;
}

} // namespace

// Both lists are filled in the same loop, so index i of Patterns_ and of matchers_ always
// describes the same layout; Detect relies on that pairing.
TDateFormatDetector::TDateFormatDetector()
{
    for (const LayoutSource& source : layoutSources) {
        const QString pattern = expandTokens(source.pattern);
        Patterns_.append({QString::fromLatin1(source.formatName), pattern});
        // DotMatchesEverythingOption lets "." also match line breaks; the expressions are kept so
        // each Detect call reuses them.
        matchers_.append(QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption));
    }
}

// The value returned when nothing matches; DetectFormat of the parser recognises it by comparing
// in upper case.
QString TDateFormatDetector::CannotDetect()
{
    return QStringLiteral("Cannot Detect");
}

QString TDateFormatDetector::Detect(const QString& Text) const
{
    // Matching uses the normalized key, not Text as given; a text that is empty after trimming and
    // removing quotes is never matched.
    const QString key = normalizedKey(Text);
    if (key.isEmpty())
        return CannotDetect();
    // Order decides between layouts that accept the same key: "200105" meets "yymmdd" (20, 01, 05)
    // before "yyyymm" is tried, while "201405" fails "yymmdd" because 14 is no two-digit month and
    // falls through to "yyyymm"; "2014-05-06" first matches "yyyy-mm-dd".
    for (qsizetype i = 0; i < matchers_.size(); ++i) {
        if (matchers_[i].match(key).hasMatch())
            return Patterns_[i].FormatName;
    }
    return CannotDetect();
}
