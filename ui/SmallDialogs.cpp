// The about box, the options dialog and the update notice.
#include "ui/SmallDialogs.h"

#include "app/AppEnvironment.h"
#include "app/AppSettings.h"
#include "app/ProductInfo.h"
#include "app/Prompts.h"
#include "app/UpdateChecker.h"
#include "app/Version.h"
#include "ui/LinkLabel.h"
#include "ui/ObjectIcons.h"
#include "ui_AboutBoxDialog.h"
#include "ui_NotifyUpdateDlg.h"
#include "ui_SkelmarOptionDlg.h"


void OpenWebPage(const QUrl& Url)
{
    // openUrl returns false when the link could not be handed on; the address is then shown so the
    // user can open it by hand.
    if (!prompts().openUrl(Url))
        prompts().information(QStringLiteral("Cannot open %1; please open it yourself.").arg(Url.toString()));
}

TAboutBoxDialog::TAboutBoxDialog(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TAboutBoxDialog>())
{
    ui->setupUi(this);
    // The product name is followed by the platform name in brackets.
    ui->ProductName->setText(QStringLiteral("Vantrel (") + GetPlatformName() + QLatin1Char(')'));
    ui->ProgramIcon->setPixmap(ApplicationIcon().pixmap(64, 64));
    ui->VersionLabel->setText(QStringLiteral("Version %1.%2 (Release %3 Build %4)")
                                  .arg(TAppVersion::Major)
                                  .arg(TAppVersion::Minor)
                                  .arg(TAppVersion::Release)
                                  .arg(TAppVersion::Build));
    // The label's text is the site address itself, and HyperLinkClick opens whatever text the
    // label holds, so the shown address and the opened one are the same.
    ui->HyperLink->setText(QLatin1String(product::kMakerSite));
    MakeLinkLabel(ui->HyperLink, [this] { HyperLinkClick(); });
    connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutBoxDialog::~TAboutBoxDialog() = default;

void TAboutBoxDialog::HyperLinkClick()
{
    OpenWebPage(QUrl(ui->HyperLink->text()));
}

TSkelmarOptionDlg::TSkelmarOptionDlg(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TSkelmarOptionDlg>())
{
    ui->setupUi(this);
    // The check box starts from the stored setting; only OK writes it back and saves it, so Cancel
    // or closing the window leaves the setting unchanged.
    ui->chkUseLobValueAsName->setChecked(TSkelmarSettings::UseLobValueAsName);
    connect(ui->btnOKBtn, &QPushButton::clicked, this, &TSkelmarOptionDlg::btnOKBtnClick);
    connect(ui->btnCancelBtn, &QPushButton::clicked, this, &TSkelmarOptionDlg::btnCancelBtnClick);
}

TSkelmarOptionDlg::~TSkelmarOptionDlg() = default;

void TSkelmarOptionDlg::btnOKBtnClick()
{
    TSkelmarSettings::UseLobValueAsName = ui->chkUseLobValueAsName->isChecked();
    TSkelmarSettings::Save();
    accept();
}

void TSkelmarOptionDlg::btnCancelBtnClick()
{
    reject();
}

TNotifyUpdateDlg::TNotifyUpdateDlg(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TNotifyUpdateDlg>())
{
    ui->setupUi(this);
    MakeLinkLabel(ui->lblLink, [this] { lblLinkClick(); });
    connect(ui->chkNotShow, &QCheckBox::clicked, this, &TNotifyUpdateDlg::chkNotShowClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TNotifyUpdateDlg::~TNotifyUpdateDlg() = default;

void TNotifyUpdateDlg::NotifyIfDue(QWidget* Parent)
{
    TUpdateChecker& checker = UpdateChecker();
    checker.CheckIfDue();
    // After CheckIfDue, only a found newer version leads to a dialog; a check error or no news
    // shows nothing here.
    if (!checker.HasNewVersion)
        return;
    TNotifyUpdateDlg dialog(Parent);
    dialog.setWindowTitle(QStringLiteral("Upgrade Notify"));
    dialog.ShowNewVersion();
}

void TNotifyUpdateDlg::CheckAndShow(QWidget* Parent)
{
    TUpdateChecker& checker = UpdateChecker();
    // CheckNow runs the check now, and exactly one of three views follows: a newer version wins
    // over an error text, and no error means the running version is the latest.
    checker.CheckNow();
    TNotifyUpdateDlg dialog(Parent);
    dialog.setWindowTitle(QStringLiteral("Check Update"));
    if (checker.HasNewVersion)
        dialog.ShowNewVersion();
    else if (!checker.CheckError.isEmpty())
        dialog.ShowCheckFailed();
    else
        dialog.ShowUpToDate();
}

void TNotifyUpdateDlg::ShowNewVersion()
{
    ui->lblHeader->setText(QStringLiteral("Updates are available for Vantrel, version ") + UpdateChecker().LatestVersion);
    ui->lblNotify->setText(QStringLiteral("Please download and install latest version from "));
    // The link label shows the full address, and lblLinkClick opens that same text.
    ui->lblLink->setText(product::makerUrl(QStringLiteral("/vantrel/")).toString());
    Show();
}

void TNotifyUpdateDlg::ShowUpToDate()
{
    ui->lblHeader->setText(QStringLiteral("This is the latest version (") + UpdateChecker().CurrentVersion +
                           QStringLiteral(") of ") + QLatin1String(product::kName));
    ui->lblNotify->setText(QStringLiteral("You can see update news on this page: "));
    ui->lblLink->setText(product::makerUrl(QStringLiteral("/update_news.php?product=Vantrel")).toString());
    Show();
}

void TNotifyUpdateDlg::ShowCheckFailed()
{
    ui->lblHeader->setText(QStringLiteral("Could not check for a newer version of Vantrel: ") +
                           UpdateChecker().CheckError);
    ui->lblNotify->setText(QStringLiteral("You can see update news on this page: "));
    ui->lblLink->setText(product::makerUrl(QStringLiteral("/update_news.php?product=Vantrel")).toString());
    Show();
}

void TNotifyUpdateDlg::Show()
{
    // The "do not show" box always starts cleared; clicking it writes the setting at once, whether
    // the dialog is then closed or not.
    ui->chkNotShow->setChecked(false);
    // The window is fitted to the texts just set before it is shown modally.
    adjustSize();
    prompts().exec(*this);
}

void TNotifyUpdateDlg::chkNotShowClick()
{
    // The setting is stored as "-1" while checked and "0" while cleared.
    WriteAppSetting(QStringLiteral("NotNotifyUpdate"), ui->chkNotShow->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
}

void TNotifyUpdateDlg::lblLinkClick()
{
    // Opens the address the label shows, which ShowNewVersion, ShowUpToDate or ShowCheckFailed has
    // just set.
    OpenWebPage(QUrl(ui->lblLink->text()));
}
