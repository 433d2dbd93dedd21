#pragma once

#include "db/DBLogonDialog.h"

#include <QDialog>

// The base of the logon dialogs: a window that the logon controller drives through
// TDBLogonDialog.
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

protected:
    // Fills the dialog for the connection: lists, recent logons, the newest recent logon.
    virtual void InitForConnection() = 0;

    dac::Connection* Connection = nullptr;
    TSSHConnection* SSHConnection = nullptr;
    TDBLogonOption* LogonOption = nullptr;
    TLogonFormMode Mode = TLogonFormMode::Test;
};
