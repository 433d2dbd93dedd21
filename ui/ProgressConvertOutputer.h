// Drives the progress controls and the log memo of a task window.
#pragma once

#include "transfer/Outputers.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TGUIProgressMonitor;

// Drives the progress controls and the log memo of a task window.
class TProgressConvertOutputer : public TMonitorConvertOutputer {
public:
    TProgressConvertOutputer();
    void Init(QProgressBar* ProgressBar, QLabel* StatusLabel, QLabel* MessageLabel, QLabel* PercentLabel,
              QPlainTextEdit* LogMemo);
    void Output(const QString& Text) override;
    void Clear() override;

    TGUIProgressMonitor& GUIMonitor() const;
    QPlainTextEdit* LogMemo = nullptr;
};
