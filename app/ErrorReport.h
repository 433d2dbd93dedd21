#pragma once

#include <QString>

// The whole error report: screenshot of our own active window, the dialog, the post, and
// "Thanks for your report." after a successful post. Modal; only for window runs.
void ShowExceptionReport(const QString& Message);
