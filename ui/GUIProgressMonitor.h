// Draws a run's progress on the bar and labels of a task window.
#pragma once

#include "transfer/ProgressMonitor.h"

class QLabel;
class QProgressBar;

// Draws a run's progress on the bar, status line, message and percentage of a task window,
// at once (the record loop processes window messages about once a second).
class TGUIProgressMonitor : public TProgressMonitor {
public:
    void Init(QProgressBar* AProgressBar, QLabel* AStatusLabel, QLabel* AMessageLabel, QLabel* APercentLabel);

    QProgressBar* ProgressBar = nullptr;
    QLabel* StatusLabel = nullptr;
    QLabel* MessageLabel = nullptr;
    QLabel* PercentLabel = nullptr;

protected:
    void Draw(const TProgressState& State) override;
};
