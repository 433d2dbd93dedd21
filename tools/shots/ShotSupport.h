// Shared helpers of the picture programs: waiting for drawing, and prompts that picture modal windows.
#pragma once

// What the picture programs share: waiting for the window system to draw, and prompts that show
// a modal window, let it be pictured and close it at once.

#include "ui/WidgetPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSize>
#include <functional>

// Lets the window system draw for a moment.
inline void settle(int milliseconds = 300)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Real dialogs, except that a modal window is shown (at size, when that is valid), pictured
// by onShown and closed at once.
class PicturePrompts : public WidgetPrompts {
public:
    std::function<void(QDialog&)> onShown;
    QSize size;

    int exec(QDialog& dialog) override
    {
        if (size.isValid())
            dialog.resize(size);
        dialog.show();
        settle();
        if (onShown)
            onShown(dialog);
        dialog.hide();
        return QDialog::Rejected;
    }
};
