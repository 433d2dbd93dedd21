#include "app/ErrorReport.h"

#include "app/AppEnvironment.h"
#include "app/ExceptionReportDlg.h"
#include "app/Prompts.h"
#include "app/Screenshot.h"

#include <QApplication>

void ShowExceptionReport(const QString& Message)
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
