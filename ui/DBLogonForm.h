#pragma once

#include "db/DBLogonDialog.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// The base of the logon dialogs: a window that the logon controller drives through
// TDBLogonDialog. It owns the connect sequence (check, connect, remember, status line) and the
// recent-logon list; the dialog of a database type fills in the slots below. The status line,
// connect and help buttons and recent list are found by their names (lblConnect, btnConnect,
// btnHelp, cbbRecentDatabases).
class TDBLogonForm : public QDialog, public TDBLogonDialog {
public:
    explicit TDBLogonForm(QWidget* Parent = nullptr);
    ~TDBLogonForm() override;

    // Keeps the connection (not owned), then InitForConnection.
    void SetConnection(dac::Connection* Connection) override;
    void SetMode(TLogonFormMode Mode) override;
    // Shows the dialog modally (through prompts()); when it is already visible it is only
    // brought to the front.
    void ShowLogon() override;

    void SetSSHConnection(TSSHConnection* SSHConnection) override { this->SSHConnection = SSHConnection; }
    void SetLogonOption(TDBLogonOption* LogonOption) override { this->LogonOption = LogonOption; }

    dac::Connection* GetConnection() const { return Connection; }
    TSSHConnection* GetSSHConnection() const { return SSHConnection; }
    TDBLogonOption* GetLogonOption() const { return LogonOption; }
    TLogonFormMode GetMode() const { return Mode; }

    // Check, connect and remember. A failed connect shows "Cannot Connect." and raises the
    // error (of the same kind) with GetConnectFailHint added.
    void DoConnect();
    void btnConnectClick();
    void btnHelpClick();
    void RecentLogonSelect();

    QLabel* lblConnect = nullptr;
    QPushButton* btnConnect = nullptr;
    QPushButton* btnHelp = nullptr;
    QComboBox* cbbRecentDatabases = nullptr;

protected:
    // Fills the dialog for the connection: lists, recent logons, the newest recent logon.
    virtual void InitForConnection() = 0;
    virtual void DoBeforeConnect() {}
    // Opens the SSH tunnel when the option asks for one, then the connection.
    virtual void ConnectCore();
    // The input checks; the first failing one shows its message and focuses its control.
    virtual bool Validate() = 0;
    virtual void DoConnecting() {}
    virtual QString GetConnectFailHint(const std::exception& Error) const;
    virtual void OptionToForm() = 0;
    virtual void FormToOption() = 0;

    void BindControls();
    void InitRecentLogons();
    // "Source" or "Dest" when the program logs on to two databases; else empty.
    QString GetRecentListPrefix() const;
    void ConnectAndRemember();
    void SetStatus(const QString& Text, const QString& Color = QString());

    dac::Connection* Connection = nullptr;
    TSSHConnection* SSHConnection = nullptr;
    TDBLogonOption* LogonOption = nullptr;
    TLogonFormMode Mode = TLogonFormMode::Test;
};
