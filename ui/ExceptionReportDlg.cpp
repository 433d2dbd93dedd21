/*
 * Builds an error report, lets the user choose whether the screenshot and the log go with it, and
 * posts it over HTTP. SetMessage and SetScreenshot come before ShowReport, which shortens known
 * messages for display, fills the form values through CollectInfo and runs the dialog modally. The
 * OK button or a click on the notify label runs Send: PutScreenshot and PutLog add or change
 * entries, then PostReport posts them. FormValues is the state these steps share, a list of name
 * and value pairs whose names are matched without regard to case.
 */
#include "ui/ExceptionReportDlg.h"

#include "ui_ExceptionReportDlg.h"

#include "app/App.h"
#include "app/AppEnvironment.h"
#include "app/AppSettings.h"
#include "app/DebugHelper.h"
#include "app/HttpClient.h"
#include "app/ProductInfo.h"
#include "app/Version.h"
#include "app/Prompts.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QUrl>

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString defaultReportUrl = product::makerUrl(QStringLiteral("/report_exception.php")).toString();
const QString mongoDriverInstallUrl = QStringLiteral("https://mongoc.org/libmongoc/current/installing.html");

// conf.ini [App] ReportUrl, or the maker's address when it is empty.
QUrl reportUrl()
{
    // The setting is trimmed, so a value of only blanks also falls back to the default address.
    const QString configured = Trim(ReadAppSetting(QStringLiteral("ReportUrl")));
    return QUrl(configured.isEmpty() ? defaultReportUrl : configured);
}

QString appInfo()
{
    // Start-up may fail before the application object is made.
    const TApp* app = TApp::Find();
    return app ? app->GetAppInfo() : GetPlatformName();
}

void keepPlaceWhenHidden(QWidget* widget)
{
    // A hidden widget keeps its space, so the layout does not move when the screenshot or the log
    // is unchecked.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

TExceptionReportDlg::TExceptionReportDlg(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TExceptionReportDlg>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    keepPlaceWhenHidden(ui->ImgScreenshot);
    keepPlaceWhenHidden(ui->MemLog);
    ui->LblLink->hide();
    // With these filters the two labels and the picture react to clicks; eventFilter sends each
    // click on.
    ui->LblLink->installEventFilter(this);
    ui->LblNotify->installEventFilter(this);
    ui->ImgScreenshot->installEventFilter(this);
    connect(ui->ChkScreenshot, &QCheckBox::toggled, this, &TExceptionReportDlg::ChkScreenshotClick);
    connect(ui->ChkLog, &QCheckBox::toggled, this, &TExceptionReportDlg::ChkLogClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TExceptionReportDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TExceptionReportDlg::CancelBtnClick);
    // FormCreate runs after setupUi, since it fills the log view.
    FormCreate();
}

TExceptionReportDlg::~TExceptionReportDlg() = default;

void TExceptionReportDlg::FormCreate()
{
    FormValues.clear();
    ui->MemLog->setPlainText(TDebugHelper::GetLog());
}

void TExceptionReportDlg::SetMessage(const QString& Text)
{
    Message = Text;
}

void TExceptionReportDlg::SetScreenshot(const QString& FileName)
{
    ScreenshotFile = FileName;
    QPixmap picture;
    // A file that fails to load is cleared, which also disables its checkbox below.
    if (!ScreenshotFile.isEmpty() && !picture.load(ScreenshotFile))
        ScreenshotFile.clear(); // a picture we cannot show is not sent either
    if (ScreenshotFile.isEmpty()) {
        ui->ChkScreenshot->setChecked(false);
        ui->ChkScreenshot->setEnabled(false);
        ui->ImgScreenshot->setCursor(Qt::ArrowCursor);
        ui->ImgScreenshot->setPixmap(QPixmap());
        ui->ImgScreenshot->setText(QStringLiteral("No screenshot"));
        ui->ImgScreenshot->setVisible(true);
        return;
    }
    // The picture is scaled to the label's maximum size minus the frame on both sides, keeping its
    // aspect ratio. For example, a maximum of 400x300 with a frame of 1 gives 398x298.
    const int frame = 2 * ui->ImgScreenshot->frameWidth();
    const QSize area = ui->ImgScreenshot->maximumSize() - QSize(frame, frame);
    ui->ImgScreenshot->setPixmap(picture.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui->ChkScreenshot->setEnabled(true);
    ui->ChkScreenshot->setChecked(true);
    ui->ImgScreenshot->setVisible(true);
}

int TExceptionReportDlg::ShowReport()
{
    ui->LblLink->hide();
    QString text = Message;
    // The first match wins. These categories only change the displayed text; CollectInfo still
    // puts the full message into the report.
    if (Message.startsWith(QLatin1String("Assertion failure"))) {
        text = QStringLiteral("Assertion failure");
    } else if (Message.startsWith(QLatin1String("Access violation"))) {
        text = QStringLiteral("Memory Error");
    } else if (Message.contains(QLatin1String("UniDAC"))) {
        text = QStringLiteral("Database Error");
    } else if (Message.contains(QLatin1String("Cannot load client library"))
               && Message.contains(QLatin1String("libmongoc"))) {
        text = Message + crlf + crlf + QStringLiteral("You need to install the MongoDB C Driver.");
        ui->LblLink->setText(mongoDriverInstallUrl);
        ui->LblLink->show();
    }
    ui->memMessage->setPlainText(text);
    // CollectInfo runs on each show and overwrites the same names through SetFormValue.
    CollectInfo();
    return prompts().exec(*this);
}

void TExceptionReportDlg::CollectInfo()
{
    SetFormValue(QStringLiteral("app_name"), QStringLiteral("Vantrel"));
    SetFormValue(QStringLiteral("os_version"), GetPlatformName());
    SetFormValue(QStringLiteral("app_version"), TAppVersion::Full());
    SetFormValue(QStringLiteral("info"),
                 QStringLiteral("Exception: ") + Message + crlf + crlf + QStringLiteral("System Info: ") + appInfo());
    SetFormValue(QStringLiteral("msg"), Message);
}

void TExceptionReportDlg::Send()
{
    // The screenshot and log entries are settled before the post reads FormValues.
    PutScreenshot();
    PutLog();
    PostReport();
}

void TExceptionReportDlg::PutScreenshot()
{
    if (ui->ChkScreenshot->isChecked() && !ScreenshotFile.isEmpty())
        SetFormValue(QStringLiteral("screenshot"), ScreenshotFile);
    else
        RemoveFormValue(QStringLiteral("screenshot"));
}

void TExceptionReportDlg::PutLog()
{
    if (ui->ChkLog->isChecked()) {
        // The log is cleared once copied into the form, even when the post then fails.
        SetFormValue(QStringLiteral("log"), TDebugHelper::GetLog());
        TDebugHelper::Clear();
    } else {
        // An unchecked log is sent as an empty field rather than left out.
        SetFormValue(QStringLiteral("log"), QString());
    }
}

void TExceptionReportDlg::PostReport()
{
    try {
        QList<HttpFormField> fields;
        QString fileField;
        QString filePath;
        for (const auto& [name, value] : FormValues) {
            // Any name containing "screenshot", in any case, is taken as the file field, with its
            // value as the path; when there are several, the last one wins. With a file the post
            // is multipart, otherwise URL-encoded.
            if (name.toLower().contains(QLatin1String("screenshot"))) {
                fileField = name;
                filePath = value;
            } else {
                fields.append({name, value});
            }
        }
        HttpClient client;
        const QUrl url = reportUrl();
        if (fileField.isEmpty())
            client.postUrlEncoded(url, fields);
        else
            client.postMultipart(url, fields, fileField, filePath);
        // Sent is set only when the post returned without throwing; on an error the message is
        // shown and the dialog still closes.
        Sent = true;
    } catch (const std::exception& e) {
        prompts().error(exceptionMessage(e));
    }
}

void TExceptionReportDlg::ChkScreenshotClick()
{
    ui->ImgScreenshot->setVisible(ui->ChkScreenshot->isChecked());
}

void TExceptionReportDlg::ChkLogClick()
{
    ui->MemLog->setVisible(ui->ChkLog->isChecked());
}

void TExceptionReportDlg::ImgScreenshotClick()
{
    if (!ScreenshotFile.isEmpty())
        prompts().openFile(ScreenshotFile);
}

void TExceptionReportDlg::LblLinkClick()
{
    prompts().openUrl(QUrl(ui->LblLink->text()));
}

void TExceptionReportDlg::OKBtnClick()
{
    // Clicks made while a post was under way arrive afterwards; they send nothing more.
    if (SendStarted_)
        return;
    // The flag is set before Send, so the later clicks are ignored.
    SendStarted_ = true;
    Send();
    accept();
}

void TExceptionReportDlg::LblNotifyClick()
{
    if (SendStarted_)
        return;
    SendStarted_ = true;
    ui->LblNotify->setCursor(Qt::WaitCursor);
    Send();
    // The notify label also sends the report, but the dialog ends as rejected.
    reject();
}

void TExceptionReportDlg::CancelBtnClick()
{
    reject();
}

void TExceptionReportDlg::SetFormValue(const QString& Name, const QString& Value)
{
    for (auto& [name, value] : FormValues) {
        // Names match without regard to case, and an existing entry is updated in place, keeping
        // its position.
        if (name.compare(Name, Qt::CaseInsensitive) == 0) {
            value = Value;
            return;
        }
    }
    FormValues.append({Name, Value});
}

void TExceptionReportDlg::RemoveFormValue(const QString& Name)
{
    FormValues.removeIf([&](const std::pair<QString, QString>& entry) {
        return entry.first.compare(Name, Qt::CaseInsensitive) == 0;
    });
}

QString TExceptionReportDlg::FormValue(const QString& Name) const
{
    for (const auto& [name, value] : FormValues) {
        if (name.compare(Name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool TExceptionReportDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release counts as a click; returning true consumes it.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui->LblLink) {
            LblLinkClick();
            return true;
        }
        if (watched == ui->LblNotify) {
            LblNotifyClick();
            return true;
        }
        if (watched == ui->ImgScreenshot) {
            ImgScreenshotClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
