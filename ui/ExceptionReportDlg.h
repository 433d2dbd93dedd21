// The error report window, which can post the error with a screenshot and the debug log.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

namespace Ui {
class TExceptionReportDlg;
}

// The error report: the error text (or a headline for a few known kinds of error), a
// screenshot, the debug log, and the post of all of it to the maker's web site. Created for
// one report and freed when it closes; it sends at most once.
class TExceptionReportDlg : public QDialog {
    Q_OBJECT

public:
    explicit TExceptionReportDlg(QWidget* parent = nullptr);
    ~TExceptionReportDlg() override;

    void SetMessage(const QString& Text);
    // An empty FileName means there is no screenshot: the picture area says so and the
    // screenshot is left out of the post.
    void SetScreenshot(const QString& FileName);
    // Shows the dialog modally (through prompts()); the dialog's result.
    int ShowReport();
    void CollectInfo();

    void Send();
    void PutScreenshot();
    void PutLog();
    void PostReport();

    void ChkScreenshotClick();
    void ChkLogClick();
    void ImgScreenshotClick();
    void LblLinkClick();
    void OKBtnClick();
    void LblNotifyClick();
    void CancelBtnClick();

    // Sets the form value Name (names match without case), adding it when missing.
    void SetFormValue(const QString& Name, const QString& Value);
    void RemoveFormValue(const QString& Name);
    // The value of Name; empty when missing.
    QString FormValue(const QString& Name) const;

    // The report was posted.
    bool Sent = false;
    // The screenshot's file; empty when there is none.
    QString ScreenshotFile;
    // The error message as given.
    QString Message;
    // The values to post, in order.
    QList<std::pair<QString, QString>> FormValues;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    std::unique_ptr<Ui::TExceptionReportDlg> ui;
    bool SendStarted_ = false;
};
