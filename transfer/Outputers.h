#pragma once

#include "app/Log.h"
#include "transfer/ConvertStatus.h"
#include "transfer/ProgressMonitor.h"

#include <QString>
#include <memory>

// The sink of a running conversion.
class TOutputer {
public:
    virtual ~TOutputer() = default;
    TOutputer() = default;
    TOutputer(const TOutputer&) = delete;
    TOutputer& operator=(const TOutputer&) = delete;
    void SetLogFile(const QString& FileName) { LogFile = FileName; }
    virtual void Attach() = 0;
    virtual void Clear() {}
    // One time-stamped line in the log file; nothing without a log file. The file stays open
    // from one line to the next for as long as the outputer lives.
    virtual void Output(const QString& Text);

    QString LogFile;

private:
    TLogFileWriter logWriter_;
};

// An outputer bound to the events of one status (a status has one outputer at a time).
class TConvertOutputer : public TOutputer {
public:
    void SetStatus(TConvertStatus* AStatus) { Status = AStatus; }
    void Attach() override;

    virtual void HandleError(TConvertStatus* Sender) = 0;
    virtual void HandleStart(TConvertStatus* Sender) = 0;
    virtual void HandleStop(TConvertStatus* Sender) = 0;
    virtual void HandleProgress(TConvertStatus* Sender) = 0;

    TConvertStatus* Status = nullptr;
};

// Writes record errors and the summary of a run to the log file (command-line runs).
class TLogConvertOutputer : public TConvertOutputer {
public:
    void HandleError(TConvertStatus* Sender) override;
    void HandleStart(TConvertStatus*) override {}
    void HandleStop(TConvertStatus* Sender) override;
    void HandleProgress(TConvertStatus*) override {}
};

// Follows a run on a progress monitor: start, every record, errors and the summary. A task
// window's outputer draws the monitor and adds a log view.
class TMonitorConvertOutputer : public TConvertOutputer {
public:
    explicit TMonitorConvertOutputer(std::unique_ptr<TProgressMonitor> AMonitor = std::make_unique<TProgressMonitor>());
    void Clear() override;
    void HandleError(TConvertStatus* Sender) override;
    void HandleStart(TConvertStatus* Sender) override;
    void HandleStop(TConvertStatus* Sender) override;
    void HandleProgress(TConvertStatus* Sender) override;

    std::unique_ptr<TProgressMonitor> Monitor;
};

// The progress step for a total: 1 below 100 records, 10 below 1,000, 100 below 10,000,
// otherwise a hundredth of the total rounded up; 100 for an unknown total; never above
// MaxProgressStep.
int ProgressStepFor(int Total);
