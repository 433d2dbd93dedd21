// Tests of the basic text helpers.
#include "platform/Text.h"

#include <gtest/gtest.h>

TEST(Trim, RemovesBlanksAndControlCharactersAtBothEnds)
{
    // Every character at or below 0x20 counts as blank at either end, \x01 included, while the
    // inner space stays.
    EXPECT_EQ(Trim(QStringLiteral(" \t\r\n a b \x01")), QStringLiteral("a b"));
    // A string of blanks alone trims to empty.
    EXPECT_EQ(Trim(QStringLiteral("   ")), QString());
    EXPECT_EQ(Trim(QString()), QString());
    // 0xA0 (no-break space) is above 0x20 and stays.
    EXPECT_EQ(Trim(QString(QChar(0xA0)) + QStringLiteral("x")), QString(QChar(0xA0)) + QStringLiteral("x"));
}

TEST(StrToBoolDef, FollowsThePlatformConversion)
{
    struct Case { const char* text; bool def; bool expected; };
    // Nonzero numbers of any sign and True in any case read true; 0 and False read false; empty
    // text and other words give the default, and "1x" reads false.
    const Case cases[] = {
        {"-1", false, true}, {"1", false, true}, {"7", false, true}, {"True", false, true},
        {"true", false, true}, {"TRUE", false, true}, {"0", true, false}, {"False", true, false},
        {"false", true, false}, {"", true, true}, {"", false, false}, {"yes", true, true},
        {"yes", false, false}, {"1x", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToBoolDef(QString::fromLatin1(c.text), c.def), c.expected) << c.text << " default " << c.def;
}

TEST(SplitLines, AcceptsEveryLineEnd)
{
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\nc\rd")), (QStringList{"a", "b", "c", "d"}));
    // A line end at the very end adds no empty last line, while an empty line in the middle is
    // kept.
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\n")), QStringList{"a"});
    EXPECT_EQ(SplitLines(QStringLiteral("a\n\nb")), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(SplitLines(QString()).isEmpty());
}

TEST(FormatByteSize, UsesBinaryUnitsWithOneDecimalWhereItCounts)
{
    struct Case { qint64 bytes; const char* expected; };
    // 1048575 bytes is 1023.999 KiB, which rounds to 1024 and so is shown as 1 MiB; 1000000000 /
    // 1048576 = 953.67, shown as 953.7; 3 << 39 is 1.5 times 2^40, so 1.5 TiB.
    const Case cases[] = {
        {0, "0 bytes"}, {1, "1 byte"}, {1023, "1023 bytes"}, {1024, "1 KiB"}, {1536, "1.5 KiB"},
        {16384, "16 KiB"}, {1048575, "1 MiB"}, {3 * 1048576 + 5, "3 MiB"}, {1000000000, "953.7 MiB"},
        {Q_INT64_C(3) << 39, "1.5 TiB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatByteSize(c.bytes), QLatin1String(c.expected)) << c.bytes;
}
