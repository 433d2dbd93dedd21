/*
 * Checks what the progress outputer shows for a conversion run: the bar, the percent, status and
 * message labels, and the log memo. The fixture wires the widgets and the run's status into the
 * outputer before each test. Tests then set the run's counters, advance the manual clock and call
 * Start, DoProgress, DoError and Stop, reading the widgets after each call.
 */
#include "app/App.h"
#include "tests/support/ManualClock.h"
#include "ui/ProgressConvertOutputer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <gtest/gtest.h>

class ProgressDisplayTest : public ::testing::Test {
protected:
    // MaxProgressStep is a global, so it is set before each test; Init, SetStatus and Attach then
    // connect the widgets and this run's status to the outputer.
    void SetUp() override
    {
        MaxProgressStep = 1000;
        outputer.Init(&bar, &status, &message, &percent, &memo);
        outputer.SetStatus(&run);
        outputer.Attach();
    }
    // Declared first, so it is destroyed last. The outputer is declared last, so it is destroyed
    // before the widgets and run it was given.
    ManualClock clock;
    QProgressBar bar;
    QLabel status, message, percent;
    QPlainTextEdit memo;
    TConvertStatus run;
    TProgressConvertOutputer outputer;
};

TEST_F(ProgressDisplayTest, RedrawsOnlyOnMultiplesOfTheStep)
{
    // With 250 records, 9 does not move the bar but 10 does. 10 of 250 is 4 %, and 4 s for 10
    // records leaves 240 records at the same rate, 96 s, shown as 00:01:36.
    run.Total = 250;
    run.Start();
    EXPECT_EQ(status.text(), QStringLiteral("0 records / 250 records    Elapsed: 00:00:00    Remaining: 00:00:00"));
    clock.advance(4000);
    run.Processed = 9;
    run.DoProgress();
    EXPECT_EQ(bar.value(), 0);
    run.Processed = 10;
    run.DoProgress();
    EXPECT_EQ(bar.value(), 10);
    EXPECT_EQ(percent.text(), QStringLiteral("4 %"));
    EXPECT_EQ(status.text(), QStringLiteral("10 records / 250 records    Elapsed: 00:00:04    Remaining: 00:01:36"));
}

TEST_F(ProgressDisplayTest, AnUnknownOrZeroTotalShowsTheCountOnly)
{
    // A total of 0 shows the count against "> 0" with no percent, and Stop's summary then has no
    // error part.
    run.Total = 0;
    run.Start();
    EXPECT_EQ(status.text(), QStringLiteral("0 records / > 0 records    Elapsed: 00:00:00    Remaining: 00:00:00"));
    EXPECT_EQ(percent.text(), QString());
    run.Stop();
    EXPECT_EQ(status.text(), QStringLiteral("0 records,    Elapsed: 00:00:00.000.    "));
}

TEST_F(ProgressDisplayTest, TheSummaryNamesFailedRowsAndTheMessageAsksToSeeTheLog)
{
    run.Total = 10;
    run.Start();
    // Stop's summary joins the processed count, the elapsed time with milliseconds and the error
    // count. The memo holds the last error's lines followed by that summary, and 7 of 10 gives 70
    // %.
    run.Errors = 3;
    run.LastError = QStringLiteral("Serial: 9\r\nORA-01403");
    run.DoError();
    run.Processed = 7;
    clock.advance(1234);
    run.Stop();
    EXPECT_EQ(status.text(), QStringLiteral("7 records,    Elapsed: 00:00:01.234.    3 rows can not convert."));
    EXPECT_EQ(message.text(), QStringLiteral("Error, please see log.    "));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Serial: 9\nORA-01403\n7 records,    Elapsed: 00:00:01.234.    3 rows can not convert."));
    EXPECT_EQ(percent.text(), QStringLiteral("70 %"));

    outputer.Clear();
    EXPECT_EQ(memo.toPlainText(), QString());
    EXPECT_EQ(status.text(), QString());
    EXPECT_EQ(bar.value(), 0);
}

TEST_F(ProgressDisplayTest, MoreRecordsThanCountedNeverShowMoreThanAHundredPercent)
{
    run.Total = 10;
    run.Start();
    clock.advance(100);
    // 12 processed of 10 is clamped to 100 % and a bar at the total.
    run.Processed = 12;
    run.DoProgress();
    EXPECT_EQ(percent.text(), QStringLiteral("100 %"));
    EXPECT_EQ(bar.value(), 10);
}

TEST_F(ProgressDisplayTest, RedrawsAtMostTenTimesASecond)
{
    run.Total = 50; // step 1
    run.Start();
    // At 30 ms a record the bar moves every 4th record, each 120 ms, the first multiple of 30 at
    // or past 100 ms. That gives 0, 4, ..., 48, and Stop then shows all 50.
    QList<int> shown; // bar positions after each record; one record every 30 ms
    for (int i = 1; i <= 50; ++i) {
        clock.advance(30);
        run.Processed = i;
        run.DoProgress();
        if (shown.isEmpty() || shown.last() != bar.value())
            shown << bar.value();
    }
    EXPECT_EQ(shown, (QList<int>{0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48}));
    run.Stop();
    EXPECT_EQ(bar.value(), 50) << "the end is always shown";
    EXPECT_EQ(percent.text(), QStringLiteral("100 %"));

    // Start redraws at once, without waiting out the 100 ms gap since Stop's redraw.
    run.Start(); // a new run shows its start at once
    EXPECT_EQ(status.text(), QStringLiteral("0 records / 50 records    Elapsed: 00:00:00    Remaining: 00:00:00"));
}
