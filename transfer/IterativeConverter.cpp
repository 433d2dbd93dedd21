// The record loop shared by every bulk transfer.
#include "transfer/IterativeConverter.h"

#include "app/Log.h"
#include "platform/Clock.h"
#include "platform/Exception.h"

#include <QCoreApplication>

namespace {

// How often the loop lets the window library process pending messages (Stop, repaints).
constexpr double messageIntervalMs = 1000;

// The flag is set when the guard is made and cleared when it is destroyed, so running_ drops both
// on return and on an exception.
struct RunningFlag {
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    bool& flag_;
};

} // namespace

bool TIterativeConverter::Run()
{
    // Events processed during the loop can call Run again; this check stops that second run.
    if (running_)
        throw Exception(QStringLiteral("The task is already running."));
    RunningFlag running(running_);
    try {
        Prepare();
        // An empty source skips the loop and the status, but Cleanup still runs.
        if (!IsEmpty()) {
            BeginConvert();
            ConvertAll();
            EndConvert();
        }
    } catch (...) {
        // Cleanup runs on both paths; here the exception is raised again after it.
        Cleanup();
        throw;
    }
    Cleanup();
    return true;
}

void TIterativeConverter::BeginConvert()
{
    // Counters are reset for each run.
    Cancelled = false;
    LoggedErrorCount = 0;
    CountTotal();
    Status.Start();
}

void TIterativeConverter::EndConvert()
{
    // A cancelled run is stopped without being marked complete.
    if (!Cancelled)
        Status.Complete();
    Status.Stop();
}

void TIterativeConverter::ConvertAll()
{
    TakenCount = 0;
    LastTick = double(appClock().elapsedMs());
    // ShouldStop is checked before each record, so a Cancel takes effect between records.
    while (HasNext() && !ShouldStop()) {
        Next();
        ConvertOneRecord();
        DoAfterConvertSome();
        ++TakenCount;
    }
    DoAfterConvertAll();
}

bool TIterativeConverter::ShouldStop()
{
    return Cancelled || IsTotalExceeded();
}

bool TIterativeConverter::IsTotalExceeded()
{
    if (IsTotalUnknown())
        return false;
    return Status.Total < TakenCount;
}

void TIterativeConverter::DoAfterConvertSome()
{
    UpdateProcessedCount();
    Status.DoProgress();
    const double now = double(appClock().elapsedMs());
    // Events are processed at most about once a second, not after every record.
    if (now - LastTick > messageIntervalMs) {
        QCoreApplication::processEvents();
        LastTick = now;
    }
}

void TIterativeConverter::UpdateProcessedCount()
{
    // TakenCount is raised only after this call, hence the +1. The third record (TakenCount 2)
    // with one error so far gives 2. A negative result is held at 0.
    const int processed = TakenCount + 1 - Status.Errors;
    Status.Processed = processed < 0 ? 0 : processed;
}

void TIterativeConverter::HandleRecordError(const QString& Text, const std::exception& E)
{
    Status.LastError = Text + QStringLiteral("\r\n") + exceptionMessage(E);
    Status.DoError();
    LogRecordError(E);
}

void TIterativeConverter::LogRecordError(const std::exception& E)
{
    // Only the first five record errors of a run go to the log; every error is still counted in
    // Status.
    if (LoggedErrorCount < 5) {
        TLog::GetGlobalLogger()->Error(exceptionMessage(E));
        ++LoggedErrorCount;
    }
}
