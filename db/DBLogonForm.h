#pragma once

#include <QDialog>

class TDBLogonOption;
class TSSHConnection;

namespace dac {
class Connection;
}

// What the logon dialog is shown for; the controller uses Logon only.
enum class TLogonFormMode : int {
    Test = 0,              // "Test Connection"; stays open after connecting
    Logon = 1,             // closes once connected
    Plain = 2,             // stays open after connecting
    NoConnectControls = 3, // connect button, help button and status hidden
};

// The logon dialog as the logon controller sees it. The controller gives it the SSH
// connection and the logon option once (both not owned), and for every dialog logon calls
// SetConnection, SetMode(Logon) and ShowLogon in this order. The dialog connects by itself: it
// moves its values into the option (and the option into the connection), opens the SSH tunnel
// when the option asks for one (TDBLogonOption::OpenSSHTunnel), opens the connection and
// records the logon with TDBLogonOption::AddToRecent. The controller's result is whether the
// connection is open when ShowLogon returns.
class TDBLogonForm : public QDialog {
public:
    explicit TDBLogonForm(QWidget* Parent = nullptr);
    ~TDBLogonForm() override;

    // Keeps the connection (not owned), then InitForConnection.
    void SetConnection(dac::Connection* Connection);
    virtual void SetMode(TLogonFormMode Mode);
    // Shows the dialog modally (through prompts()); when it is already visible it is only
    // brought to the front.
    void ShowLogon();

    void SetSSHConnection(TSSHConnection* SSHConnection) { this->SSHConnection = SSHConnection; }
    void SetLogonOption(TDBLogonOption* LogonOption) { this->LogonOption = LogonOption; }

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
