// Tests of replacing the program's clock in tests.
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

TEST(Clock, ATestClockReplacesTheSystemClockForItsLifetime)
{
    {
        ManualClock manual;
        EXPECT_EQ(&appClock(), &manual);
        const qint64 before = appClock().elapsedMs();
        manual.advance(1500);
        // Only the manual advance moves elapsed time, so the difference is exactly 1500 ms.
        EXPECT_EQ(appClock().elapsedMs() - before, 1500);
        EXPECT_EQ(appClock().now(), QDateTime(QDate(2021, 4, 11), QTime(9, 5, 8, 542)));
    }
    // Once the ManualClock is out of scope, appClock() must be a SystemClock again.
    EXPECT_NE(dynamic_cast<SystemClock*>(&appClock()), nullptr);
}
