#pragma once

#include <QString>

class QLabel;
class QProgressBar;

class TProgressMonitor {
public:
    virtual ~TProgressMonitor() = default;
    void SetStep(int AStep) { Step = AStep == 0 ? 1 : AStep; }

    virtual void SetTotal(int N) = 0;
    virtual void Progress(int Current) = 0;
    virtual void Finish(int Current) = 0;
    virtual void Reset() = 0;
    virtual void SetMessage(const QString& Text) = 0;
    virtual void SetStatus(const QString& Text) = 0;

    double StartTick = 0;
    int Step = 1;
    QString UnitName;
};

// Bar, status line, message and percentage of a task window; redraws on every Step-th value
// only, and at once (the record loop processes window messages about once a second).
class TGUIProgressMonitor : public TProgressMonitor {
public:
    void Init(QProgressBar* AProgressBar, QLabel* AStatusLabel, QLabel* AMessageLabel, QLabel* APercentLabel);
    void SetTotal(int N) override;
    void Progress(int Current) override;
    void Finish(int Current) override;
    void Reset() override;
    void SetMessage(const QString& Text) override;
    void SetStatus(const QString& Text) override;

    QProgressBar* ProgressBar = nullptr;
    QLabel* StatusLabel = nullptr;
    QLabel* MessageLabel = nullptr;
    QLabel* PercentLabel = nullptr;
    int Total = 0;

private:
    void SetBarPosition(int P);
    void ShowPercent(int Current);
};
