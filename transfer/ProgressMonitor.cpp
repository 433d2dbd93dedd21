/*
 * Keeps a panel's state in step with a run. SetTotal, Finish, Reset, SetMessage and SetStatus
 * change State_ and pass it to Draw. SetPosition and SetPercent only change State_. Progress
 * filters counts by Step and by time, then draws once through SetStatus.
 */
#include "transfer/ProgressMonitor.h"

#include "platform/Clock.h"
#include "transfer/TimeTexts.h"

#include <algorithm>

void TProgressMonitor::SetTotal(int N)
{
    Total = N;
    // A negative (unknown) total gives a maximum of 0, which pins the position at 0.
    State_.Maximum = std::max(N, 0);
    State_.Position = std::clamp(State_.Position, 0, State_.Maximum);
    Draw(State_);
}

void TProgressMonitor::SetPosition(int P)
{
    State_.Position = std::clamp(P, 0, State_.Maximum);
}

void TProgressMonitor::SetPercent(int Current)
{
    // For an unknown or zero total, the previous percent text is kept.
    if (Total <= 0)
        return;
    const double percent = std::clamp(double(Current) * 100.0 / double(Total), 0.0, 100.0);
    State_.Percent = QStringLiteral("%1 %").arg(percent, 0, 'f', 0);
}

void TProgressMonitor::Progress(int Current)
{
    if (Step == 0)
        Step = 1;
    // With Step 10, counts 10, 20 and 30 pass, but 15 does not.
    if (Current % Step != 0)
        return;
    const double now = double(appClock().elapsedMs());
    if (drawnInRun_ && now - lastDrawTick_ < kMinDrawIntervalMs)
        return;
    drawnInRun_ = true;
    lastDrawTick_ = now;
    SetPosition(Current);
    SetPercent(Current);
    // With an unknown total the status shows "> 37" for count 37.
    const QString totalText = Total > 0 ? QString::number(Total) : QStringLiteral("> ") + QString::number(Current);
    const double elapsed = now - StartTick;
    const double remaining = EstimateRemaining(elapsed, Current, Total);
    SetStatus(QStringLiteral("%1 %2 / %3 %2    Elapsed: %4    Remaining: %5")
                  .arg(Current)
                  .arg(UnitName, totalText, FormatElapsed(elapsed, false), FormatElapsed(remaining, false)));
}

void TProgressMonitor::Finish(int Current)
{
    SetPosition(Current);
    SetPercent(Current);
    Draw(State_);
}

void TProgressMonitor::Reset()
{
    SetPosition(0);
    State_.Status.clear();
    State_.Percent.clear();
    State_.Message.clear();
    Draw(State_);
}

void TProgressMonitor::SetMessage(const QString& Text)
{
    State_.Message = Text;
    Draw(State_);
}

void TProgressMonitor::SetStatus(const QString& Text)
{
    State_.Status = Text;
    Draw(State_);
}
