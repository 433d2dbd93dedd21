#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TAboutBoxDialog;
class TNotifyUpdateDlg;
class TSkelmarOptionDlg;
} // namespace Ui

// Opens a web page or mail link; one that cannot be opened shows its address in a message.
void OpenWebPage(const QUrl& Url);

// The about box: product, platform, version, home page.
class TAboutBoxDialog : public QDialog {
public:
    explicit TAboutBoxDialog(QWidget* Parent = nullptr);
    ~TAboutBoxDialog() override;
    std::unique_ptr<Ui::TAboutBoxDialog> ui;

private:
    void HyperLinkClick();
};

// The export option "Use LOB Value As Name" of config.ini.
class TSkelmarOptionDlg : public QDialog {
public:
    explicit TSkelmarOptionDlg(QWidget* Parent = nullptr);
    ~TSkelmarOptionDlg() override;
    std::unique_ptr<Ui::TSkelmarOptionDlg> ui;

    void btnOKBtnClick();
    void btnCancelBtnClick();
};

// The answer of the update check: a newer version, the latest version, or why there was no
// answer. The server's text is shown as plain text.
class TNotifyUpdateDlg : public QDialog {
public:
    explicit TNotifyUpdateDlg(QWidget* Parent = nullptr);
    ~TNotifyUpdateDlg() override;
    std::unique_ptr<Ui::TNotifyUpdateDlg> ui;

    // The daily check: a notice only when a newer version was found (failures stay silent).
    static void NotifyIfDue(QWidget* Parent);
    // The check the user asked for: always a dialog.
    static void CheckAndShow(QWidget* Parent);

    void ShowNewVersion();
    void ShowUpToDate();
    void ShowCheckFailed();

private:
    void Show();
    void chkNotShowClick();
    void lblLinkClick();
};
