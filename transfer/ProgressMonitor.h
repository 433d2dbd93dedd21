#pragma once

#include <QString>

// What a progress panel shows at one moment, as plain values and texts.
struct TProgressState {
    int Position = 0; // within 0..Maximum
    int Maximum = 0;  // the total; 0 when it is unknown
    QString Percent;  // "37 %"
    QString Status;   // processed, total, elapsed and remaining time; at the end the summary
    QString Message;  // a notice, for example "Error, please see log.    "
};

// Follows a run's progress and turns it into the values and texts of a progress panel. The
// counts are shown on every Step-th value only, and at most about ten times a second (the
// first count of a run always); each change that is shown goes to Draw, which a panel of the
// windows layer overrides.
class TProgressMonitor {
public:
    virtual ~TProgressMonitor() = default;
    void SetStep(int AStep) { Step = AStep == 0 ? 1 : AStep; }
    // A run starts: the next count is shown whatever the time since the last one.
    void RestartDrawing() { drawnInRun_ = false; }

    // The least time between two counts shown.
    static constexpr double kMinDrawIntervalMs = 100;

    void SetTotal(int N);
    void Progress(int Current);
    void Finish(int Current);
    void Reset();
    void SetMessage(const QString& Text);
    void SetStatus(const QString& Text);

    const TProgressState& State() const { return State_; }

    double StartTick = 0;
    int Step = 1;
    QString UnitName = QStringLiteral("records");
    int Total = 0;

protected:
    virtual void Draw(const TProgressState&) {}

private:
    void SetPosition(int P);
    void SetPercent(int Current);

    TProgressState State_;
    bool drawnInRun_ = false;
    double lastDrawTick_ = 0;
};
