// Connects a run's outputer to the progress controls and log memo of a task window.
#include "ui/ProgressConvertOutputer.h"

#include "ui/GUIProgressMonitor.h"

#include <QPlainTextEdit>

// The base class holds the GUI monitor made here, which is why GUIMonitor's static_cast to that
// type holds.
TProgressConvertOutputer::TProgressConvertOutputer() : TMonitorConvertOutputer(std::make_unique<TGUIProgressMonitor>()) {}

TGUIProgressMonitor& TProgressConvertOutputer::GUIMonitor() const
{
    return static_cast<TGUIProgressMonitor&>(*Monitor);
}

// The monitor gets the progress controls, and this class keeps only the memo. A null memo means
// text goes to the monitor alone.
void TProgressConvertOutputer::Init(QProgressBar* ProgressBar, QLabel* StatusLabel, QLabel* MessageLabel,
                                    QLabel* PercentLabel, QPlainTextEdit* Memo)
{
    GUIMonitor().Init(ProgressBar, StatusLabel, MessageLabel, PercentLabel);
    LogMemo = Memo;
}

// The memo gets the text before the monitor.
void TProgressConvertOutputer::Output(const QString& Text)
{
    if (LogMemo)
        LogMemo->appendPlainText(Text);
    TMonitorConvertOutputer::Output(Text);
}

void TProgressConvertOutputer::Clear()
{
    if (LogMemo)
        LogMemo->clear();
    TMonitorConvertOutputer::Clear();
}
