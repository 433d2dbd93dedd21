// Saving pictures of the program's windows as JPEG files.
#pragma once

#include <QString>

class QWidget;

// Writes a JPEG picture of our own active window, or of the main window when none is active,
// to FileName. An existing file is removed first, so that an old picture never stands in for
// a new one. False when no window could be captured (FileName is then absent).
bool CaptureActiveForm(const QString& FileName);

// Saves the widget's own rendering as JPEG with quality 70, overwriting FileName.
// False when the picture cannot be made or written.
bool SaveWidgetAsJpeg(QWidget* Widget, const QString& FileName);
