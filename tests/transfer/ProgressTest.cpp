// Tests of the texts for elapsed and remaining times and timestamps.
#include "transfer/TimeTexts.h"

#include <gtest/gtest.h>

TEST(TimeTexts, FormatElapsed)
{
    // 59600 ms shows 00:00:59, so seconds are cut, not rounded; 360000000 ms is 100 hours and the
    // hour field grows past two digits.
    const struct { double ms; bool withMs; const char* text; } cases[] = {
        {41503, true, "00:00:41.503"}, {41503, false, "00:00:41"}, {3725000, false, "01:02:05"},
        {59600, false, "00:00:59"}, {3599999, false, "00:59:59"}, {360000000, false, "100:00:00"},
        {0, true, "00:00:00.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatElapsed(c.ms, c.withMs), QString::fromLatin1(c.text)) << c.ms;
}

TEST(TimeTexts, EstimateRemainingNeverGoesNegative)
{
    // 250 of 1000 done in 10000 ms is 40 ms each, and the 750 left take 30000 ms; a count at or
    // past the total, no progress, or a negative total gives 0.
    EXPECT_DOUBLE_EQ(EstimateRemaining(10000, 250, 1000), 30000);
    EXPECT_DOUBLE_EQ(EstimateRemaining(10000, 1000, 1000), 0);
    EXPECT_DOUBLE_EQ(EstimateRemaining(10000, 0, 1000), 0);
    EXPECT_DOUBLE_EQ(EstimateRemaining(10000, 1200, 1000), 0) << "more done than counted";
    EXPECT_DOUBLE_EQ(EstimateRemaining(10000, 5, -1), 0) << "unknown total";
}

TEST(TimeTexts, Timestamps)
{
    const QDateTime t(QDate(2022, 4, 11), QTime(10, 20, 30));
    EXPECT_EQ(FormatTimestamp(t), QStringLiteral("2022-04-11 10:20:30"));
    EXPECT_EQ(FormatFileTimestamp(t), QStringLiteral("2022_04_11_10_20_30"));
}
