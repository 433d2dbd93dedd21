// Showing an error report, with or without windows.
#pragma once

#include <QString>

// The error report of a window run (see TWindowLayer::ShowExceptionReport); without windows
// the message goes to prompts().error.
void ShowExceptionReport(const QString& Message);
