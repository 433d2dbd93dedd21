// Tests of the record loop shared by the bulk transfers.
#include "app/App.h"
#include "app/DebugHelper.h"
#include "app/Log.h"
#include "platform/Exception.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestPaths.h"
#include "transfer/IterativeConverter.h"
#include "transfer/Outputers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <set>

namespace {

// A converter over `available` records numbered 1.., of which those in `failing` fail.
class ListConverter : public TIterativeConverter {
public:
    // available is how many records HasNext yields, while counted is what CountTotal reports. They
    // may differ, and -1 stands for an unknown total.
    int available = 0;
    int counted = 0;
    std::set<int> failing;
    bool failOpen = false;
    bool cleanedUp = false;
    std::function<void(int)> onRecord;

protected:
    // Resetting position and cleanedUp lets one converter run twice. The throw comes after the
    // reset, so the test can check that Cleanup still follows a failed Prepare.
    void Prepare() override
    {
        cleanedUp = false;
        position = 0;
        if (failOpen)
            throw Exception(QStringLiteral("ORA-00942: table or view does not exist"));
    }
    void Cleanup() override { cleanedUp = true; }
    bool HasNext() override { return position < available; }
    void Next() override { ++position; }
    void CountTotal() override { Status.Total = counted; }
    // A record error is caught here, counted in Errors and passed to HandleRecordError with the
    // serial text. The tests expect LastError to be that text and the message joined by CR LF.
    void ConvertOneRecord() override
    {
        try {
            if (onRecord)
                onRecord(position);
            if (failing.count(position))
                throw Exception(QStringLiteral("record %1 broken").arg(position));
        } catch (const std::exception& e) {
            ++Status.Errors;
            HandleRecordError(QStringLiteral("Serial: %1").arg(position), e);
        }
    }

private:
    int position = 0;
};

// Records the callback names in the order they fire; progress entries carry Processed, as in "p2".
struct Events {
    explicit Events(TConvertStatus& status)
    {
        status.OnStart = [this](TConvertStatus*) { log << "start"; };
        status.OnStop = [this](TConvertStatus*) { log << "stop"; };
        status.OnError = [this](TConvertStatus*) { log << "error"; };
        status.OnProgress = [this](TConvertStatus* s) { log << QStringLiteral("p%1").arg(s->Processed); };
    }
    QStringList log;
};

class ConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDebugHelper::Start();
        TDebugHelper::Clear();
    }
    void TearDown() override { TDebugHelper::Stop(); }
    // Counts the "[error]\t" entries in the debug log collected since SetUp cleared it.
    int loggedErrors() const { return int(TDebugHelper::GetLog().count(QStringLiteral("[error]\t"))); }
};

} // namespace

TEST_F(ConverterTest, AnEmptySourceStartsAndStops)
{
    ListConverter c;
    Events events(c.Status);
    EXPECT_TRUE(c.Run());
    EXPECT_EQ(events.log, (QStringList{"start", "stop"}));
    EXPECT_EQ(c.Status.Processed, 0);
    EXPECT_EQ(c.Status.Total, 0);
    EXPECT_TRUE(c.cleanedUp);
}

TEST_F(ConverterTest, AFailingRecordIsCountedReportedAndTheLoopGoesOn)
{
    ListConverter c;
    c.available = c.counted = 3;
    c.failing = {2};
    Events events(c.Status);
    c.Run();
    // Record 1 succeeds (p1). Record 2 fails: an error event, then progress with Processed still
    // 1. Record 3 succeeds (p2). So Processed counts successes only, yet a failed record still
    // reports progress.
    EXPECT_EQ(events.log, (QStringList{"start", "p1", "error", "p1", "p2", "stop"}));
    EXPECT_EQ(c.Status.Processed, 2);
    EXPECT_EQ(c.Status.Errors, 1);
    EXPECT_EQ(c.Status.Total, 3) << "a run with errors keeps its counted total";
    EXPECT_EQ(c.Status.LastError, QStringLiteral("Serial: 2\r\nrecord 2 broken"));
    EXPECT_EQ(loggedErrors(), 1);
}

TEST_F(ConverterTest, OnlyTheFirstFiveRecordErrorsOfARunAreLogged)
{
    ListConverter c;
    c.available = c.counted = 7;
    c.failing = {1, 2, 3, 4, 5, 6, 7};
    Events events(c.Status);
    c.Run();
    EXPECT_EQ(events.log.count(QStringLiteral("error")), 7);
    // All seven failures raise an error event, but only five reach the log. The second run logs
    // five more, making ten.
    EXPECT_EQ(loggedErrors(), 5);
    c.Run();
    EXPECT_EQ(loggedErrors(), 10) << "the limit starts again with every run";
}

TEST_F(ConverterTest, TheTotalEndsAsWhatWasReallyProcessed)
{
    // In the first case, 10 are counted and 12 are available; the run stops after 11 records and
    // Total becomes 11. With 8 available, both end as 8, and -1 reads all 1500.
    const struct { int counted, available, processed, total; } cases[] = {
        {10, 12, 11, 11}, // the strict test cuts after Total + 1 records
        {10, 8, 8, 8},
        {-1, 1500, 1500, 1500}, // an unknown total runs to the end of the rows
    };
    for (const auto& k : cases) {
        ListConverter c;
        c.counted = k.counted;
        c.available = k.available;
        c.Run();
        EXPECT_EQ(c.Status.Processed, k.processed) << k.counted << "/" << k.available;
        EXPECT_EQ(c.Status.Total, k.total) << k.counted << "/" << k.available;
    }
}

TEST_F(ConverterTest, CancelStopsBeforeTheNextRecord)
{
    ListConverter c;
    c.available = c.counted = 10;
    // Cancel is called while record 4 is converted. That record still counts, so Processed is 4
    // and no fifth record starts.
    c.onRecord = [&](int n) {
        if (n == 4)
            c.Cancel();
    };
    Events events(c.Status);
    c.Run();
    EXPECT_EQ(c.Status.Processed, 4);
    EXPECT_EQ(c.Status.Total, 10) << "a cancelled run keeps its count";
    EXPECT_EQ(events.log.last(), QStringLiteral("stop"));
}

TEST_F(ConverterTest, AFailureOpeningTheSourceReachesTheCallerAfterCleanup)
{
    ListConverter c;
    c.failOpen = true;
    Events events(c.Status);
    // Prepare throws, and Run passes the exception on after Cleanup. No start or stop event fires,
    // and the converter is no longer running.
    EXPECT_THROW(c.Run(), Exception);
    EXPECT_TRUE(c.cleanedUp);
    EXPECT_TRUE(events.log.isEmpty());
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(ConverterTest, ASecondStartDuringARunIsRefused)
{
    ListConverter c;
    c.available = c.counted = 2;
    QString refusal;
    // The nested Run from inside a record must throw the refusal, while the outer run still
    // finishes both records.
    c.onRecord = [&](int) {
        try {
            c.Run();
        } catch (const Exception& e) {
            refusal = e.message();
        }
    };
    c.Run();
    EXPECT_EQ(refusal, QStringLiteral("The task is already running."));
    EXPECT_EQ(c.Status.Processed, 2);
}

TEST(LogOutputer, WritesRecordErrorsAndTheSummary)
{
    ManualClock clock;
    QTemporaryDir dir;
    ListConverter c;
    c.available = c.counted = 3;
    c.failing = {3};
    // Each record moves the manual clock on by 500 ms, so three records give an Elapsed time of
    // 1.5 s. The log holds the record-3 error, then a summary of 2 records and 1 failed row.
    c.onRecord = [&](int) { clock.advance(500); };
    TLogConvertOutputer outputer;
    outputer.SetLogFile(dir.filePath(QStringLiteral("run.log")));
    outputer.SetStatus(&c.Status);
    outputer.Attach();
    c.Run();
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("run.log"))),
              QByteArray("[2021-04-11 09.05.08.542] Serial: 3\r\nrecord 3 broken\r\n"
                         "[2021-04-11 09.05.08.542] 2 records    Elapsed: 00:00:01.500.  1 rows can not convert.\r\n"));
}

TEST(LogOutputer, WithoutALogFileNothingIsWritten)
{
    TLogConvertOutputer outputer;
    // With no log file set, Output must neither throw nor write anything.
    EXPECT_NO_THROW(outputer.Output(QStringLiteral("x")));
}

TEST(ProgressStep, FollowsTheTotal)
{
    // MaxProgressStep is a global and stays at 1000 after this test. In the table, totals below
    // 100 step by 1, those to 999 by 10, and those to 10000 by 100. Above that the step grows
    // (10001 gives 101) up to the cap (250000 gives 1000). An unknown total of -1 steps by 100.
    MaxProgressStep = 1000;
    const struct { int total, step; } cases[] = {{0, 1}, {99, 1}, {100, 10}, {999, 10}, {1000, 100}, {9999, 100},
                                                 {10000, 100}, {10001, 101}, {250000, 1000}, {-1, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(ProgressStepFor(c.total), c.step) << c.total;
}
