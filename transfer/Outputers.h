#pragma once

#include "transfer/ConvertStatus.h"
#include "transfer/ProgressMonitor.h"

#include <QString>
#include <memory>

class QPlainTextEdit;

// The sink of a running conversion.
class TOutputer {
public:
    virtual ~TOutputer() = default;
    void SetLogFile(const QString& FileName) { LogFile = FileName; }
    virtual void Attach() = 0;
    virtual void Clear() {}
    // One time-stamped line in the log file; nothing without a log file.
    virtual void Output(const QString& Text);

    QString LogFile;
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

// Drives the progress controls and the log memo of a task window.
class TProgressConvertOutputer : public TConvertOutputer {
public:
    TProgressConvertOutputer();
    void Init(QProgressBar* ProgressBar, QLabel* StatusLabel, QLabel* MessageLabel, QLabel* PercentLabel,
              QPlainTextEdit* LogMemo);
    void Output(const QString& Text) override;
    void Clear() override;
    void HandleError(TConvertStatus* Sender) override;
    void HandleStart(TConvertStatus* Sender) override;
    void HandleStop(TConvertStatus* Sender) override;
    void HandleProgress(TConvertStatus* Sender) override;

    std::unique_ptr<TGUIProgressMonitor> Monitor;
    QPlainTextEdit* LogMemo = nullptr;

private:
    void ChooseStep(int Total);
};

// The progress step for a total: 1 below 100 records, 10 below 1,000, 100 below 10,000,
// otherwise a hundredth of the total rounded up; 100 for an unknown total; never above
// MaxProgressStep.
int ProgressStepFor(int Total);
