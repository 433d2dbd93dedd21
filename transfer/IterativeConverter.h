// The record loop shared by every bulk transfer.
#pragma once

#include "transfer/ConvertStatus.h"

#include <exception>

// The record loop shared by every bulk transfer: open a row source, count it, take and convert
// one record after the other. A failing record is counted and reported and the loop goes on;
// a failure outside the records ends the run with an exception after the clean-up.
class TIterativeConverter {
public:
    TIterativeConverter() = default;
    virtual ~TIterativeConverter() = default;
    TIterativeConverter(const TIterativeConverter&) = delete;
    TIterativeConverter& operator=(const TIterativeConverter&) = delete;

    // True when it returns; exceptions of the row source reach the caller after Cleanup.
    // A second Run while one is in progress (from a handler during the loop) raises.
    bool Run();
    // Takes effect before the next record.
    void Cancel() { Cancelled = true; }
    bool IsRunning() const { return running_; }

    TConvertStatus Status;
    bool Cancelled = false;
    int TakenCount = 0;
    int LoggedErrorCount = 0;
    double LastTick = 0;

protected:
    virtual void Prepare() {}
    virtual void BeginConvert();
    virtual void DoAfterConvertAll() {}
    virtual void EndConvert();
    virtual void Cleanup() {}
    virtual bool IsEmpty() { return false; }
    virtual bool HasNext() = 0;
    virtual void Next() = 0;
    // Converts the record taken by Next; catches its own failure: Errors + 1, then
    // HandleRecordError.
    virtual void ConvertOneRecord() = 0;
    virtual bool IsTotalUnknown() { return Status.Total == -1; }
    virtual void CountTotal() = 0;

    // Text names the record ("Serial: 3", a file name); E is the caught exception.
    void HandleRecordError(const QString& Text, const std::exception& E);

private:
    void ConvertAll();
    bool ShouldStop();
    bool IsTotalExceeded();
    void DoAfterConvertSome();
    void UpdateProcessedCount();
    void LogRecordError(const std::exception& E);

    bool running_ = false;
};
