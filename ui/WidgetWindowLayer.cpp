#include "ui/WidgetWindowLayer.h"

#include "app/AppEnvironment.h"
#include "app/Prompts.h"
#include "ui/ExceptionReportDlg.h"
#include "ui/Screenshot.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>

std::unique_ptr<QWidget> TWidgetWindowLayer::CreateMainForm(TApp&)
{
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QStringLiteral("Vantrel"));
    window->resize(1000, 700);
    return window;
}

void TWidgetWindowLayer::RunMainWindow(TApp& App)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Vantrel"));
    std::unique_ptr<QWidget> mainForm = CreateMainForm(App);
    mainForm->show();
    QApplication::exec();
    // Every window goes before the services it may use (the connection above all).
    mainForm.reset();
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget>& window : windows)
        delete window.data(); // a window freed with its owner is null by now
}

void TWidgetWindowLayer::ShowExceptionReport(const QString& Message)
{
    // Without a window library there is no dialog to show (a run without a display).
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        prompts().error(Message);
        return;
    }
    const QString screenshotFile = GetAppDataDir() + QStringLiteral("screenshot.jpg");
    const bool captured = CaptureActiveForm(screenshotFile);

    bool sent = false;
    {
        TExceptionReportDlg dialog;
        dialog.SetMessage(Message);
        dialog.SetScreenshot(captured ? screenshotFile : QString());
        dialog.ShowReport();
        sent = dialog.Sent;
    }
    if (sent)
        prompts().information(QStringLiteral("Thanks for your report."));
}
