// Draws a run's progress on the controls of a task window.
#include "ui/GUIProgressMonitor.h"

#include <QLabel>
#include <QProgressBar>

namespace {

// Null labels and unchanged text are skipped, which avoids repaints; repaint() draws at once
// instead of waiting for the event loop.
void setLabel(QLabel* label, const QString& text, bool withToolTip)
{
    if (!label || label->text() == text)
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
    // The message line is drawn in blue.
    if (MessageLabel) {
        QPalette palette = MessageLabel->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        MessageLabel->setPalette(palette);
    }
    UnitName = QStringLiteral("records");
    // Reset runs after the controls and the unit name are stored.
    Reset();
}

void TGUIProgressMonitor::Draw(const TProgressState& State)
{
    // The bar is touched only when its maximum or position has changed.
    if (ProgressBar && (ProgressBar->maximum() != State.Maximum || ProgressBar->value() != State.Position)) {
        ProgressBar->setMaximum(State.Maximum);
        ProgressBar->setValue(State.Position);
        ProgressBar->repaint();
    }
    setLabel(StatusLabel, State.Status, true);
    setLabel(PercentLabel, State.Percent, false);
    setLabel(MessageLabel, State.Message, true);
}
