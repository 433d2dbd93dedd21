/*
 * Provides the window layer of a windowed run. It creates and shows the main window, runs the
 * event loop until it ends, and then deletes the main window and any remaining top-level windows.
 * It also shows the error report dialog with a screenshot of the active window and thanks the user
 * when the report was sent.
 */
#include "ui/WidgetWindowLayer.h"

#include "app/AppEnvironment.h"
#include "app/Prompts.h"
#include "ui/ExceptionReportDlg.h"
#include "ui/MainForm.h"
#include "ui/Screenshot.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>

std::unique_ptr<QWidget> TWidgetWindowLayer::CreateMainForm(TApp&)
{
    return std::make_unique<TMainForm>();
}

void TWidgetWindowLayer::RunMainWindow(TApp& App)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Vantrel"));
    std::unique_ptr<QWidget> mainForm = CreateMainForm(App);
    mainForm->show();
    QApplication::exec();
    // Every window goes before the services it may use (the connection above all).
    mainForm.reset();
    // Guarded pointers are used because deleting one window can delete others it owns. A window
    // freed that way reads as null, and deleting null does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget>& window : windows)
        delete window.data(); // a window freed with its owner is null by now
}

void TWidgetWindowLayer::ShowExceptionReport(const QString& Message)
{
    const QString screenshotFile = GetAppDataDir() + QStringLiteral("screenshot.jpg");
    // When capture fails, the report gets an empty screenshot path.
    const bool captured = CaptureActiveForm(screenshotFile);

    bool sent = false;
    {
        TExceptionReportDlg dialog;
        dialog.SetMessage(Message);
        dialog.SetScreenshot(captured ? screenshotFile : QString());
        dialog.ShowReport();
        // The dialog is destroyed at the end of this block, before the thank-you message appears.
        sent = dialog.Sent;
    }
    if (sent)
        prompts().information(QStringLiteral("Thanks for your report."));
}
