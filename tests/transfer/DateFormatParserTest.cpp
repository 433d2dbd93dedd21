// Tests of reading date keys as dates and times.
#include "platform/Exception.h"
#include "tests/transfer/DefaultLocale.h"
#include "transfer/DateFormatParser.h"

#include <gtest/gtest.h>

namespace {

class DateFormatParserTest : public ::testing::Test {
protected:
    // Formats with Qt's pattern letters, where MM is the month and mm the minutes. Returns a
    // std::string so EXPECT_EQ prints both sides readably.
    std::string parsed(const char* text, const char* format)
    {
        return parser.Parse(QString::fromUtf8(text), QLatin1String(format))
            .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
            .toStdString();
    }
    // Returns the message of the Exception that Parse throws. If Parse returns instead, it records
    // a non-fatal failure and returns an empty string, so a following contains check fails too.
    QString failure(const char* text, const char* format)
    {
        try {
            parser.Parse(QString::fromUtf8(text), QLatin1String(format));
        } catch (const Exception& e) {
            return e.message();
        }
        ADD_FAILURE() << text << " as " << format << " did not fail";
        return {};
    }

    // Declared before parser, so en_US is the default when parser is built. It is destroyed after
    // parser, restoring the previous default.
    DefaultLocale english{QLocale(QLocale::English, QLocale::UnitedStates)};
    TDateFormatParser parser;
};

} // namespace

TEST_F(DateFormatParserTest, TwoDigitYearsLieInThisCentury)
{
    EXPECT_EQ(parsed("05/06/14", "mm/dd/yy"), "2014-05-06 00:00:00.000");
    EXPECT_EQ(parsed("05/06/99", "mm/dd/yy"), "2099-05-06 00:00:00.000");
    // Century digits before the two-digit year are kept.
    EXPECT_EQ(parsed("19990102", "yyyymmdd"), "1999-01-02 00:00:00.000");
    EXPECT_EQ(parsed("20140506", "yyyymmdd"), "2014-05-06 00:00:00.000");
}

TEST_F(DateFormatParserTest, TwelveHourClock)
{
    // The test expects PM to add 12 to hours 1 to 11 (10 becomes 22), 12 PM to stay 12 and 12 AM
    // to become 0. A lower-case marker matches, and an hour above 12 is kept as written. With no
    // date fields, the date is 1900-01-01.
    EXPECT_EQ(parsed("10:20:30 PM", "hh24:mi:ss AM"), "1900-01-01 22:20:30.000");
    EXPECT_EQ(parsed("12:05:00 PM", "hh24:mi:ss AM"), "1900-01-01 12:05:00.000");
    EXPECT_EQ(parsed("12:05:00 AM", "hh24:mi:ss AM"), "1900-01-01 00:05:00.000");
    EXPECT_EQ(parsed("10:20:30 am", "hh24:mi:ss AM"), "1900-01-01 10:20:30.000");
    EXPECT_EQ(parsed("13:20:30 PM", "hh24:mi:ss AM"), "1900-01-01 13:20:30.000");
}

TEST_F(DateFormatParserTest, MonthWordsOfTheLocaleAndInEnglish)
{
    EXPECT_EQ(parsed("06 May 2014", "dd mon yyyy"), "2014-05-06 00:00:00.000");
    EXPECT_EQ(parsed("06 DEC 2014", "dd mon yyyy"), "2014-12-06 00:00:00.000");
    {
        const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        // Built after German has been made the default, and destroyed before that default is
        // restored.
        TDateFormatParser germanParser;
        EXPECT_EQ(germanParser.Parse(QStringLiteral("06 Mai 2014"), QStringLiteral("dd mon yyyy")),
                  QDateTime(QDate(2014, 5, 6), QTime(0, 0), Qt::UTC));
        EXPECT_EQ(germanParser.Parse(QStringLiteral("06 Oct 2014"), QStringLiteral("dd mon yyyy")),
                  QDateTime(QDate(2014, 10, 6), QTime(0, 0), Qt::UTC));
        for (const char* key : {"06 Dez 2014", "06 Dez. 2014"}) {
            // Each key's format comes from Detect, so the plain and the dotted abbreviation must
            // both be detected and then read.
            EXPECT_EQ(germanParser.Parse(QString::fromLatin1(key), germanParser.Detect(QString::fromLatin1(key))),
                      QDateTime(QDate(2014, 12, 6), QTime(0, 0), Qt::UTC))
                << key;
        }
    }
    // A word that is no month abbreviation is an error, never month 1.
    EXPECT_TRUE(failure("06 September 2014", "dd mon yyyy").contains(QStringLiteral("September")));
    EXPECT_FALSE(failure("06 Foo 2014", "dd mon yyyy").isEmpty());
}

TEST_F(DateFormatParserTest, InvalidKeysFailWithTheKeyInTheMessage)
{
    const struct {
        const char* key;
        const char* format;
    } cases[] = {
        {"2014-02-30", "yyyy-mm-dd"},            // no such day
        {"2014-05-06 24:00:00", "yyyy-mm-dd hh24:mi:ss"},
        {"0000-05-06", "yyyy-mm-dd"},
        {"2014-05-06", "Cannot Detect"},         // no pattern
        {"2014-05-06", "no such format"},
        {"2014-05-06", "mm/dd/yyyy"},            // does not match the format
        {"notes", "yyyy-mm-dd"},
        {"2014-05-06t10:20:30", "yyyy-mm-ddThh24:mi:ss"}, // detected upper-cased, read as given
    };
    // Each case must throw, and the message must quote the key.
    for (const auto& c : cases)
        EXPECT_TRUE(failure(c.key, c.format).contains(QLatin1String(c.key))) << c.key << " as " << c.format;
    // An empty key is no date either, whatever the format.
    EXPECT_FALSE(failure("", "yyyy-mm-dd").isEmpty());
    EXPECT_FALSE(failure("", "Cannot Detect").isEmpty());
}

TEST_F(DateFormatParserTest, PmWithoutAnHourFails)
{
    // The key begins with PM where the layout has a weekday. The expected message reports a PM
    // marker with no hour to apply it to.
    EXPECT_TRUE(failure("PMt, 06 May 2014", "dy, dd mon yyyy").contains(QStringLiteral("PM but no hour")));
    // Without PM the same layout reads.
    EXPECT_EQ(parsed("Tue, 06 May 2014", "dy, dd mon yyyy"), "2014-05-06 00:00:00.000");
}

TEST_F(DateFormatParserTest, DetectFormatFallsBackToTheDefaultFormat)
{
    // Detect reports "Cannot Detect" for a key of no known layout, while DetectFormat falls back
    // to the full date-and-time format.
    EXPECT_EQ(parser.Detect(QStringLiteral("report")).toStdString(), "Cannot Detect");
    EXPECT_EQ(parser.DetectFormat(QStringLiteral("report")).toStdString(), "yyyy-mm-dd hh24:mi:ss");
    EXPECT_EQ(parser.DetectFormat(QStringLiteral("2014-05-06")).toStdString(), "yyyy-mm-dd");
}

TEST_F(DateFormatParserTest, DetectedFormatReadsLaterKeysOfTheSameLayout)
{
    // The importer detects once, from the first key, and reads every key with that format.
    const QString format = parser.Detect(QStringLiteral("2014_05_06 10_20_30"));
    EXPECT_EQ(parser.Parse(QStringLiteral("2015_12_31 23_59_59"), format),
              QDateTime(QDate(2015, 12, 31), QTime(23, 59, 59), Qt::UTC));
    // A dashed key does not match the underscore layout, so reading it with that format throws.
    EXPECT_THROW(parser.Parse(QStringLiteral("2015-12-31"), format), Exception);
}
