/*
 * Captures one of the program's own windows as a JPEG file. windowToCapture picks the active
 * window, or else the first visible main window among the top-level widgets. SaveWidgetAsJpeg
 * grabs that widget's rendering, creates the target folder and writes the file at quality 70.
 * CaptureActiveForm removes any old file first, and removes the target again when saving fails, so
 * a failed capture leaves no file under that name.
 */
#include "ui/Screenshot.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QMainWindow>
#include <QPixmap>

namespace {

QWidget* windowToCapture()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && qobject_cast<QMainWindow*>(widget))
            return widget;
    }
    return nullptr;
}

} // namespace

bool SaveWidgetAsJpeg(QWidget* Widget, const QString& FileName)
{
    const QPixmap picture = Widget->grab();
    if (picture.isNull())
        return false;
    if (!QDir().mkpath(QFileInfo(FileName).absolutePath()))
        return false;
    return picture.save(FileName, "JPG", 70);
}

bool CaptureActiveForm(const QString& FileName)
{
    if (QFileInfo::exists(FileName) && !QFile::remove(FileName))
        return false;
    QWidget* window = windowToCapture();
    if (!window)
        return false;
    if (SaveWidgetAsJpeg(window, FileName))
        return true;
    QFile::remove(FileName); // a half-written picture is not sent either
    return false;
}
