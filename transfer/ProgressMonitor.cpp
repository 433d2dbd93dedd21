#include "transfer/ProgressMonitor.h"

#include "platform/Clock.h"
#include "transfer/TimeTexts.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>

namespace {

void setLabel(QLabel* label, const QString& text, bool withToolTip)
{
    if (!label)
        return;
    label->setText(text);
    if (withToolTip)
        label->setToolTip(text);
    label->repaint();
}

} // namespace

void TGUIProgressMonitor::Init(QProgressBar* AProgressBar, QLabel* AStatusLabel, QLabel* AMessageLabel, QLabel* APercentLabel)
{
    ProgressBar = AProgressBar;
    StatusLabel = AStatusLabel;
    MessageLabel = AMessageLabel;
    PercentLabel = APercentLabel;
    if (MessageLabel) {
        QPalette palette = MessageLabel->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        MessageLabel->setPalette(palette);
    }
    UnitName = QStringLiteral("records");
    Reset();
}

void TGUIProgressMonitor::SetTotal(int N)
{
    Total = N;
    if (ProgressBar)
        ProgressBar->setMaximum(std::max(N, 0));
}

void TGUIProgressMonitor::SetBarPosition(int P)
{
    if (!ProgressBar)
        return;
    ProgressBar->setValue(std::clamp(P, 0, ProgressBar->maximum()));
    ProgressBar->repaint();
}

void TGUIProgressMonitor::ShowPercent(int Current)
{
    if (Total <= 0)
        return;
    const double percent = std::clamp(double(Current) * 100.0 / double(Total), 0.0, 100.0);
    setLabel(PercentLabel, QStringLiteral("%1 %").arg(percent, 0, 'f', 0), false);
}

void TGUIProgressMonitor::Progress(int Current)
{
    if (Step == 0)
        Step = 1;
    if (Current % Step != 0)
        return;
    SetBarPosition(Current);
    ShowPercent(Current);
    const QString totalText = Total > 0 ? QString::number(Total) : QStringLiteral("> ") + QString::number(Current);
    const double elapsed = double(appClock().elapsedMs()) - StartTick;
    const double remaining = EstimateRemaining(elapsed, Current, Total);
    SetStatus(QStringLiteral("%1 %2 / %3 %2    Elapsed: %4    Remaining: %5")
                  .arg(Current)
                  .arg(UnitName, totalText, FormatElapsed(elapsed, false), FormatElapsed(remaining, false)));
}

void TGUIProgressMonitor::Finish(int Current)
{
    SetBarPosition(Current);
    ShowPercent(Current);
}

void TGUIProgressMonitor::Reset()
{
    SetBarPosition(0);
    setLabel(StatusLabel, QString(), true);
    setLabel(PercentLabel, QString(), false);
    setLabel(MessageLabel, QString(), true);
}

void TGUIProgressMonitor::SetMessage(const QString& Text)
{
    setLabel(MessageLabel, Text, true);
}

void TGUIProgressMonitor::SetStatus(const QString& Text)
{
    setLabel(StatusLabel, Text, true);
}
