// Tests of recognising date layouts and translating month words.
#include "tests/transfer/DefaultLocale.h"
#include "transfer/DateFormatDetector.h"
#include "transfer/DateLocaleTranslator.h"

#include <gtest/gtest.h>

TEST(DateFormatDetector, CleansTheKeyBeforeMatching)
{
    // Whitespace and surrounding single or double quotes are removed before matching, and case is
    // ignored. Lower-case t and z still give the T and Z layouts, and "isodate(...)" matches
    // ^ISODATE. Month 13 and bare quotes match nothing.
    const TDateFormatDetector detector;
    const struct {
        const char* key;
        const char* format;
    } cases[] = {
        {"", "Cannot Detect"},
        {"   \t ", "Cannot Detect"},
        {"\"\"", "Cannot Detect"},
        {"report", "Cannot Detect"},
        {"2014-13-06", "Cannot Detect"},
        {"\"2014-05-06\"", "yyyy-mm-dd"},
        {"'2014-05-06'", "yyyy-mm-dd"},
        {"  2014-05-06 \r\n", "yyyy-mm-dd"},
        {"2014-05-06t10:20:30", "yyyy-mm-ddThh24:mi:ss"},
        {"2014-05-06 10:20:30z", "yyyy-mm-dd hh24:mi:ssZ"},
        {"06 may 2014", "dd mon yyyy"},
        {"isodate(\"2014-05-06\")", "ISODate"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detector.Detect(QString::fromUtf8(c.key)).toStdString(), c.format) << c.key;
}

TEST(DateFormatDetector, TheFirstMatchingLayoutWins)
{
    // Ambiguous keys go to the earliest layout in the list: mm/dd before dd/mm for plain dates,
    // but dd/mm once a time follows. "201405" cannot be yymmdd (month 14), so it falls to yyyymm.
    // One to five digits read as an Excel date, while nine digits match nothing.
    const TDateFormatDetector detector;
    const struct {
        const char* key;
        const char* format;
    } cases[] = {
        {"05/06/2014", "mm/dd/yyyy"},     // never dd/mm/yyyy
        {"5/6/2014", "mm/dd/yyyy"},
        {"20140506", "yyyymmdd"},
        {"140506", "yymmdd"},
        {"201405", "yyyymm"},
        {"12345", "Excel Date"},
        {"7", "Excel Date"},
        {"123456789", "Cannot Detect"},
        {"14.05.06", "yy.mm.dd"},         // never dd.mm.yy
        {"06/05/14", "mm/dd/yy"},         // never dd/mm/yy or yy/mm/dd
        {"05/06/2014 10:20:30", "dd/mm/yyyy hh24:mi:ss"},
        {"2014_05_06 10_20_30", "yyyy_mm_dd hh24_mi_ss"},
        {"0.5", "Excel Time"},
        {"45000.25", "Excel DateTime"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detector.Detect(QLatin1String(c.key)).toStdString(), c.format) << c.key;
}

TEST(DateFormatDetector, LayoutsAreBuiltFromTheTokens)
{
    const TDateFormatDetector detector;
    const QList<TDateLayout>& layouts = detector.Patterns();
    // The list must hold exactly 88 layouts, and the entries are checked by index. Adding or
    // moving a layout shifts these indices and may change which layout wins in
    // TheFirstMatchingLayoutWins. The loop also checks that no % is left in any pattern.
    ASSERT_EQ(layouts.size(), 88);
    EXPECT_EQ(layouts.first().FormatName, QStringLiteral("ISODate"));
    EXPECT_EQ(layouts.first().Pattern, QStringLiteral("^ISODATE"));
    EXPECT_EQ(layouts[10].FormatName, QStringLiteral("yyyymmdd"));
    EXPECT_EQ(layouts[10].Pattern, QStringLiteral(R"(^(19|20)(\d{2})(1[0-2]|0[0-9])([1|2][0-9]|3[0-1]|0[0-9])$)"));
    EXPECT_EQ(layouts[63].FormatName, QStringLiteral("mon dd yyyy hh:miAM"));
    EXPECT_EQ(layouts[63].Pattern,
              QStringLiteral(R"(^([^\d\s\-\\]*)\s+([1|2][0-9]|3[0-1]|0?[0-9])\s+(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9])([^\d\s]*)$)"));
    EXPECT_EQ(layouts[38].Pattern,
              QStringLiteral(R"(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])T(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)"));
    EXPECT_EQ(layouts.last().FormatName, QStringLiteral("Excel DateTime"));
    for (const TDateLayout& layout : layouts)
        EXPECT_FALSE(layout.Pattern.contains(QLatin1Char('%'))) << layout.FormatName.toStdString();
}

TEST(DateLocaleTranslator, TurnsMonthWordsIntoNumbers)
{
    const DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const TDateLocaleTranslator translator;
    // The translator is built after the DefaultLocale, so its month names come from that locale,
    // starting with "Jan".
    EXPECT_EQ(translator.LocalMonths().first(), QStringLiteral("Jan"));
    const struct {
        const char* text;
        const char* number;
    } cases[] = {
        {"May", "5"}, {"Jan", "1"}, {"JAN", "1"}, {"jan", "1"}, {"Dec", "12"},
        {"September", "9tember"}, {"xyz", "xyz"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translator.MonthToNumber(QLatin1String(c.text)).toStdString(), c.number) << c.text;
}

TEST(DateLocaleTranslator, ReadsTheLocalesOwnAbbreviations)
{
    const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    const TDateLocaleTranslator translator;
    EXPECT_EQ(translator.LocalMonths()[4], QStringLiteral("Mai"));
    // ToEnglish replaces the local name with the lower-case English one. "März" must be read with
    // fromUtf8, because the ä is not ASCII.
    EXPECT_EQ(translator.ToEnglish(QStringLiteral("06 Mai 2014")), QStringLiteral("06 may 2014"));
    EXPECT_EQ(translator.MonthToNumber(QStringLiteral("Mai")), QStringLiteral("5"));
    EXPECT_EQ(translator.MonthToNumber(QString::fromUtf8("März")), QStringLiteral("3"));
    // Local names are matched with their case; English ones in any case.
    EXPECT_EQ(translator.ToEnglish(QStringLiteral("MAI")), QStringLiteral("MAI"));
    EXPECT_EQ(translator.MonthToNumber(QStringLiteral("OCT")), QStringLiteral("10"));
}

TEST(DateLocaleTranslator, MatchesMonthWordsWithAndWithoutTheirDot)
{
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* text;
        const char* number;
    } cases[] = {
        // German short names: "Okt." and "Dez." end with a dot, "Mai" does not.
        {QLocale::German, QLocale::Germany, "Okt.", "10"}, {QLocale::German, QLocale::Germany, "Okt", "10"},
        {QLocale::German, QLocale::Germany, "Dez.", "12"}, {QLocale::German, QLocale::Germany, "Dez", "12"},
        {QLocale::German, QLocale::Germany, "Sept", "9"},  {QLocale::German, QLocale::Germany, "Mai", "5"},
        {QLocale::German, QLocale::Germany, "Mai.", "5"},  {QLocale::German, QLocale::Germany, "Oct.", "10"},
        {QLocale::French, QLocale::France, "févr.", "2"},  {QLocale::French, QLocale::France, "févr", "2"},
        {QLocale::French, QLocale::France, "juil", "7"},   {QLocale::English, QLocale::UnitedStates, "Oct.", "10"},
        {QLocale::English, QLocale::UnitedStates, ".", "."},
    };
    for (const auto& c : cases) {
        const DefaultLocale locale(QLocale(c.language, c.territory));
        // A new translator is built inside each case's locale scope, so it reads that locale's
        // month names. A lone "." holds no month and is returned unchanged.
        const TDateLocaleTranslator translator;
        EXPECT_EQ(translator.MonthToNumber(QString::fromUtf8(c.text)).toStdString(), c.number) << c.text;
    }
    const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TDateLocaleTranslator().ToEnglish(QStringLiteral("06 Okt 2014")), QStringLiteral("06 oct 2014"));
}
