// Pictures of the export, import and merge windows, filled in and run on the sample database.
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Fills in an export, import or merge window on the sample database, runs it, and pictures it
// through Save (filled in; the export also during its run; each after its run with its log
// page). Files go below WorkFolder. False for any other window.
bool PictureTaskWindow(QDialog& Dialog, const QString& WorkFolder,
                       const std::function<void(QWidget& Window, const QString& Name)>& Save);
