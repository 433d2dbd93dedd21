// Tests of Oracle date and number format models on the embedded engine.
#include "platform/dac/sqlite/OracleFormat.h"
#include "tests/platform/dac/QtPrinters.h"

#include <gtest/gtest.h>

using namespace dac::sqlite;

namespace {

// One round-trip case: a format model and the exact text it must produce for kMoment.
struct DateCase {
    const char* format;
    const char* text;
};

class OracleDateFormatTest : public ::testing::TestWithParam<DateCase> {};

// Every date case formats this moment. Its 450 ms show up only through FF3, and its hour 21 reads
// as 09 pm under a 12-hour HH.
const QDateTime kMoment(QDate(2021, 4, 5), QTime(21, 7, 3, 450));

TEST_P(OracleDateFormatTest, FormatsAndReadsBack)
{
    const QString format = QString::fromLatin1(GetParam().format);
    EXPECT_EQ(formatOracleDate(kMoment, format), QString::fromLatin1(GetParam().text));
    // Only the date is compared after parsing, because several of the models carry no time at all.
    const auto parsed = parseOracleDate(QString::fromLatin1(GetParam().text), format);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->date(), kMoment.date());
}

// FM drops leading zeros, giving "5.4.2021". MONTH pads the month name to nine characters, so
// APRIL is followed by five blanks. Text in double quotes, such as "T", is copied as it stands.
const DateCase kDates[] = {
    {"YYYY-MM-DD HH24:MI:SS", "2021-04-05 21:07:03"},
    {"DD.MM.RRRR", "05.04.2021"},
    {"FMDD.MM.YYYY", "5.4.2021"},
    {"dd-Mon-yyyy hh:mi pm", "05-Apr-2021 09:07 pm"},
    {"DD-MON-YY", "05-APR-21"},
    {"DD MONTH YYYY", "05 APRIL     2021"},
    {"Dy, DD.MM.YYYY", "Mon, 05.04.2021"},
    {"YYYYMMDD\"T\"HH24MISS.FF3", "20210405T210703.450"},
};

INSTANTIATE_TEST_SUITE_P(Dates, OracleDateFormatTest, ::testing::ValuesIn(kDates));

TEST(OracleDateFormat, RefusesWhatDoesNotMatch)
{
    // February 30 is refused rather than rolled over into March.
    EXPECT_FALSE(parseOracleDate(QStringLiteral("2021-02-30"), QStringLiteral("YYYY-MM-DD")).has_value());
    // Text left over after the model has been matched makes the parse fail.
    EXPECT_FALSE(parseOracleDate(QStringLiteral("2021-04-05 extra"), QStringLiteral("YYYY-MM-DD")).has_value());
    // Under HH with AM, 13 is out of range, and 12 AM becomes hour 0.
    EXPECT_FALSE(parseOracleDate(QStringLiteral("13:00 PM"), QStringLiteral("HH:MI AM")).has_value());
    EXPECT_EQ(parseOracleDate(QStringLiteral("12:30 AM"), QStringLiteral("HH:MI AM"))->time(), QTime(0, 30));
}

struct NumberCase {
    double value;
    const char* format;
    const char* text;
};

class OracleNumberFormatTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(OracleNumberFormatTest, Formats)
{
    EXPECT_EQ(formatOracleNumber(GetParam().value, QString::fromLatin1(GetParam().format)),
              QString::fromLatin1(GetParam().text));
}

// Unless FM is given, one leading position is kept for the sign, so 1234.5 gives " 1,234.50". A 9
// prints no zero before the point (" .50") where a 0 does (" 0.50"). A value too wide for the
// model fills every position, sign included, with '#'.
const NumberCase kNumbers[] = {
    {1234.5, "9,999.99", " 1,234.50"},
    {-1.5, "9990.99", "   -1.50"},
    {0.5, "99.99", "   .50"},
    {0.5, "90.99", "  0.50"},
    {7, "000", " 007"},
    {0, "999", "   0"},
    {1.5, "FM990.99", "1.5"},
    {12, "FM9,999", "12"},
    {123456, "9,999", "######"},
    {2.675, "9.99", " 2.68"},
};

INSTANTIATE_TEST_SUITE_P(Numbers, OracleNumberFormatTest, ::testing::ValuesIn(kNumbers));

} // namespace
