// Tests that detect and read one date key of every layout.
#include "platform/Exception.h"
#include "tests/transfer/DefaultLocale.h"
#include "transfer/DateFormatDetector.h"
#include "transfer/DateFormatParser.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// One key per layout: the layout it is detected as, and the date and time it is read as
// (nullptr: reading it fails).
struct LayoutCase {
    // The key as it appears in the data.
    const char* key;
    // The format name Detect must return for the key, and the format Parse is given.
    const char* format;
    // The result in the form of shown(), or nullptr when Parse must throw.
    const char* expected;
};

// Keys are chosen so that only one reading fits. Thirteen can only be a day, so "13/05/2014" is
// dd/mm/yyyy and "05-13-2014" is mm-dd-yyyy. Layouts without a day read day 1, and those without a
// date read 1900-01-01. Fractions keep three digits by cutting off: .4 gives .400, .123456 gives
// .123 and .987654321 gives .987, not .988.
const LayoutCase layoutCases[] = {
    {"ISODATE(2014-05-06)", "ISODate", nullptr},
    {"05/06/2014", "mm/dd/yyyy", "2014-05-06 00:00:00.000"},
    {"2014.05.06", "yyyy.mm.dd", "2014-05-06 00:00:00.000"},
    {"13/05/2014", "dd/mm/yyyy", "2014-05-13 00:00:00.000"},
    {"06.05.2014", "dd.mm.yyyy", "2014-05-06 00:00:00.000"},
    {"06-05-2014", "dd-mm-yyyy", "2014-05-06 00:00:00.000"},
    {"06 May 2014", "dd mon yyyy", "2014-05-06 00:00:00.000"},
    {"May 06, 2014", "mon dd, yyyy", "2014-05-06 00:00:00.000"},
    {"05-13-2014", "mm-dd-yyyy", "2014-05-13 00:00:00.000"},
    {"2014/05/06", "yyyy/mm/dd", "2014-05-06 00:00:00.000"},
    {"19990102", "yyyymmdd", "1999-01-02 00:00:00.000"},
    {"05/06/14", "mm/dd/yy", "2014-05-06 00:00:00.000"},
    {"14.05.06", "yy.mm.dd", "2014-05-06 00:00:00.000"},
    {"13/05/14", "dd/mm/yy", "2014-05-13 00:00:00.000"},
    {"6.05.14", "dd.mm.yy", "2014-05-06 00:00:00.000"},
    {"06-05-14", "dd-mm-yy", "2014-05-06 00:00:00.000"},
    {"06 May 14", "dd mon yy", "2014-05-06 00:00:00.000"},
    {"May 06, 14", "mon dd, yy", "2014-05-06 00:00:00.000"},
    {"05-13-14", "mm-dd-yy", "2014-05-13 00:00:00.000"},
    {"14/05/6", "yy/mm/dd", "2014-05-06 00:00:00.000"},
    {"140506", "yymmdd", "2014-05-06 00:00:00.000"},
    {"2014-05-06", "yyyy-mm-dd", "2014-05-06 00:00:00.000"},
    {"06-May-14", "dd-mon-yy", "2014-05-06 00:00:00.000"},
    {"Tue, 06 May 2014", "dy, dd mon yyyy", "2014-05-06 00:00:00.000"},
    {"06.05.2014.", "dd.mm.yyyy.", "2014-05-06 00:00:00.000"},
    {"2014:05:06", "yyyy:mm:dd", "2014-05-06 00:00:00.000"},
    {"199912", "yyyymm", "1999-12-01 00:00:00.000"},
    {"2014-05", "yyyy-mm", "2014-05-01 00:00:00.000"},
    {"10:20:30", "hh24:mi:ss", "1900-01-01 10:20:30.000"},
    {"20140506102030", "yyyymmddhh24miss", "2014-05-06 10:20:30.000"},
    {"2014-05-06 10:20:30", "yyyy-mm-dd hh24:mi:ss", "2014-05-06 10:20:30.000"},
    {"2014-05-06 10:20", "yyyy-mm-dd hh24:mi", "2014-05-06 10:20:00.000"},
    {"20140506 10:20:30", "yyyymmdd hh24:mi:ss", "2014-05-06 10:20:30.000"},
    {"2014 05 06 10:20:30", "yyyy mm dd hh24:mi:ss", "2014-05-06 10:20:30.000"},
    {"06/05/2014 10:20:30", "dd/mm/yyyy hh24:mi:ss", "2014-05-06 10:20:30.000"},
    {"05.06.2014 10.20.30", "mm.dd.yyyy hh24.mi.ss", "2014-05-06 10:20:30.000"},
    {"2014/05/06 10:20", "yyyy/mm/dd hh24:mi", "2014-05-06 10:20:00.000"},
    {"06/05/2014 10:20", "dd/mm/yyyy hh24:mi", "2014-05-06 10:20:00.000"},
    {"2014-05-06T10:20:30", "yyyy-mm-ddThh24:mi:ss", "2014-05-06 10:20:30.000"},
    {"06.05.2014. 10:20:30", "dd.mm.yyyy. hh24:mi:ss", "2014-05-06 10:20:30.000"},
    {"06.05.2014 10:20:30", "dd.mm.yyyy hh24:mi:ss", "2014-05-06 10:20:30.000"},
    {"2014/05/06 10:20:30", "yyyy/mm/dd hh24:mi:ss", "2014-05-06 10:20:30.000"},
    {"05/06/14 10:20:30", "mm/dd/yy hh24:mi:ss", "2014-05-06 10:20:30.000"},
    // The layout's groups are year, month, day whatever its name says.
    {"14-05-06 10:20", "dd-mm-yy hh24:mi", "2014-05-06 10:20:00.000"},
    {"06/05/2014 10.20", "dd/mm/yyyy hh24.mi", "2014-05-06 10:20:00.000"},
    {"2014_05_06_10:20:30", "yyyy_mm_dd_hh24:mi:ss", "2014-05-06 10:20:30.000"},
    {"2014_05_06 10:20:30", "yyyy_mm_dd hh24:mi:ss", "2014-05-06 10:20:30.000"},
    {"2014_05_06 10_20_30", "yyyy_mm_dd hh24_mi_ss", "2014-05-06 10:20:30.000"},
    {"2014:05:06 10:20:30", "yyyy:mm:dd hh24:mi:ss", "2014-05-06 10:20:30.000"},
    {"2014-05-06 10:20:30.4", "yyyy-mm-dd hh24:mi:ss.f", "2014-05-06 10:20:30.400"},
    {"2014-05-06 10:20:30.45", "yyyy-mm-dd hh24:mi:ss.ff", "2014-05-06 10:20:30.450"},
    {"06 May 2014 10:20:30:123", "dd mon yyyy hh24:mi:ss:fff", "2014-05-06 10:20:30.123"},
    {"10:20:30:123", "hh24:mi:ss:fff", "1900-01-01 10:20:30.123"},
    {"2014-05-06 10:20:30.123", "yyyy-mm-dd hh24:mi:ss.fff", "2014-05-06 10:20:30.123"},
    {"2014-05-06T10:20:30.123", "yyyy-mm-ddThh24:mi:ss.fff", "2014-05-06 10:20:30.123"},
    {"2014.05.06 10:20:30.123", "yyyy.mm.dd hh24:mi:ss.fff", "2014-05-06 10:20:30.123"},
    {"2014-05-06T10:20:30.123456", "yyyy-mm-ddThh24:mi:ss.ffffff", "2014-05-06 10:20:30.123"},
    {"2014-05-06-10.20.30.123456", "yyyy-mm-dd-hh24.mi.ss.ffffff", "2014-05-06 10:20:30.123"},
    {"2014-05-06 10:20:30.123456", "yyyy-mm-dd hh24:mi:ss.ffffff", "2014-05-06 10:20:30.123"},
    {"2014-05-06 10:20:30.1234567", "yyyy-mm-dd hh24:mi:ss.fffffff", "2014-05-06 10:20:30.123"},
    {"2014-05-06 10:20:30.987654321", "yyyy-mm-dd hh24:mi:ss.fffffffff", "2014-05-06 10:20:30.987"},
    {"05/06/14 10:20:30 PM", "mm/dd/yy hh:mi:ss AM", "2014-05-06 22:20:30.000"},
    {"10:20:30 PM", "hh24:mi:ss AM", "1900-01-01 22:20:30.000"},
    {"May 06 2014 10:20PM", "mon dd yyyy hh:miAM", "2014-05-06 22:20:00.000"},
    {"May 06 2014 10:20:30:123AM", "mon dd yyyy hh:mi:ss:fffAM", "2014-05-06 10:20:30.123"},
    {"2014/05/06 PM 10:20:30", "yyyy/mm/dd AM hh:mi:ss", "2014-05-06 22:20:30.000"},
    {"2014-05-06 AM 12:20:30", "yyyy-mm-dd AM hh:mi:ss", "2014-05-06 00:20:30.000"},
    {"05/06/2014 10:20:30 AM", "mm/dd/yyyy hh:mi:ss AM", "2014-05-06 10:20:30.000"},
    {"13/05/2014 10:20:30 PM", "dd/mm/yyyy hh:mi:ss AM", "2014-05-13 22:20:30.000"},
    {"05/06/14 10:20 PM", "mm/dd/yy hh:mi AM", "2014-05-06 22:20:00.000"},
    {"2014-05-06 10:20:30Z", "yyyy-mm-dd hh24:mi:ssZ", "2014-05-06 10:20:30.000"},
    {"2014-05-06T10:20:30Z", "yyyy-mm-ddThh24:mi:ssZ", "2014-05-06 10:20:30.000"},
    {"2014-05-06T10:20:30.123Z", "yyyy-mm-ddThh24:mi:ss.fffZ", "2014-05-06 10:20:30.123"},
    {"2014-05-06T10:20:30.123456Z", "yyyy-mm-ddThh24:mi:ss.ffffffZ", "2014-05-06 10:20:30.123"},
    // Zone offsets are ignored: the time stays as written.
    {"06/May/2014:10:20:30 +0200", "dd/mon/yyyy:hh24:mi:ss TZR", "2014-05-06 10:20:30.000"},
    {"2014-05-06 10:20:30.1234567 -05:30", "yyyy-mm-dd hh24:mi:ss.fffffff TZR", "2014-05-06 10:20:30.123"},
    {"2014-05-06 10:20:30.123456+02:00", "yyyy-mm-dd hh24:mi:ss.ffffffTZR", "2014-05-06 10:20:30.123"},
    {"Tue, 06 May 2014 10:20:30 +0200", "dy, dd mon yyyy hh24:mi:ss TZR", "2014-05-06 10:20:30.000"},
    {"Tue May 06 2014 10:20:30 GMT+0200", "dy mon dd yyyy hh24:mi:ss GMTTZR", "2014-05-06 10:20:30.000"},
    {"Tue May 06 10:20:30 +0200 2014", "dy mon dd hh24:mi:ss TZR yyyy", "2014-05-06 10:20:30.000"},
    {"2014-05-06 10:20:30+02:00", "yyyy-mm-dd hh24:mi:ssTZR", "2014-05-06 10:20:30.000"},
    {"2014-05-06T10:20:30-0800", "yyyy-mm-ddThh24:mi:ssTZR", "2014-05-06 10:20:30.000"},
    {"2014-05-06T10:20:30.123+02:00", "yyyy-mm-ddThh24:mi:ss.fffTZR", "2014-05-06 10:20:30.123"},
    {"2014:05:06 10:20:30+02:00", "yyyy:mm:dd hh24:mi:ssTZR", "2014-05-06 10:20:30.000"},
    {"2014-05-06 10:20:30 UTC", "yyyy-mm-dd hh24:mi:ss UTC", "2014-05-06 10:20:30.000"},
    // Spreadsheet serial numbers are not converted: no key of these layouts is read as a date.
    {"0.5", "Excel Time", nullptr},
    {"41765", "Excel Date", nullptr},
    {"41765.25", "Excel DateTime", nullptr},
};

// Uses the same text form as the parser test: Qt's letters, with MM the month, mm the minutes and
// zzz the milliseconds.
std::string shown(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toStdString();
}

class DateLayouts : public ::testing::Test {
protected:
    // Declared before parser, so parser is built while en_US is the default, and destroyed after
    // it, restoring the previous default.
    DefaultLocale english{QLocale(QLocale::English, QLocale::UnitedStates)};
    TDateFormatParser parser;
};

} // namespace

TEST_F(DateLayouts, TheCasesCoverEveryLayoutOnce)
{
    // Collects the format names the table uses.
    QSet<QString> covered;
    for (const LayoutCase& c : layoutCases)
        EXPECT_FALSE(covered.contains(QLatin1String(c.format))) << c.format;
    for (const LayoutCase& c : layoutCases)
        covered.insert(QLatin1String(c.format));
    QSet<QString> layouts;
    const TDateFormatDetector detector;
    // Each TDateLayout gives its FormatName, and the set keeps one copy of each name.
    for (const TDateLayout& layout : detector.Patterns())
        layouts.insert(layout.FormatName);
    // The detector is expected to know 88 distinct format names, and the table must use exactly
    // those. A layout added without a case, or a case for no layout, fails here.
    EXPECT_EQ(layouts.size(), 88);
    EXPECT_EQ(covered, layouts);
}

TEST_F(DateLayouts, EveryKeyIsDetectedAsItsLayout)
{
    for (const LayoutCase& c : layoutCases)
        EXPECT_EQ(parser.Detect(QLatin1String(c.key)).toStdString(), c.format) << c.key;
}

TEST_F(DateLayouts, EveryKeyIsReadInItsLayout)
{
    for (const LayoutCase& c : layoutCases) {
        const QString key = QLatin1String(c.key);
        const QString format = QLatin1String(c.format);
        // A non-null expectation means Parse must succeed, and the value must match and carry UTC
        // as its time spec, whatever zone the key names.
        if (c.expected) {
            try {
                const QDateTime value = parser.Parse(key, format);
                EXPECT_EQ(shown(value), c.expected) << c.key << " as " << c.format;
                EXPECT_EQ(value.timeSpec(), Qt::UTC);
            } catch (const Exception& e) {
                // An exception becomes a non-fatal failure carrying its text, so the loop still
                // checks the remaining keys.
                ADD_FAILURE() << c.key << " as " << c.format << " failed: " << e.what();
            }
        } else {
            // The cases with nullptr, the ISODate key and the three spreadsheet keys, must throw.
            EXPECT_THROW(parser.Parse(key, format), Exception) << c.key << " as " << c.format;
        }
    }
}
