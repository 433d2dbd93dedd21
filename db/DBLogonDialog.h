// What the engine needs from a logon dialog, and the modes it is shown in.
#pragma once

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

// The logon dialog as the logon controller sees it; the windows layer makes it. The
// controller gives it the SSH connection and the logon option once (both not owned), and for
// every dialog logon calls SetConnection, SetMode(Logon) and ShowLogon in this order. The dialog
// connects by itself: it moves its values into the option (and the option into the
// connection), opens the SSH tunnel when the option asks for one, opens the connection and
// records the logon with TDBLogonOption::AddToRecent. The controller's result is whether the
// connection is open when ShowLogon returns.
class TDBLogonDialog {
public:
    TDBLogonDialog() = default;
    TDBLogonDialog(const TDBLogonDialog&) = delete;
    TDBLogonDialog& operator=(const TDBLogonDialog&) = delete;
    virtual ~TDBLogonDialog();

    virtual void SetSSHConnection(TSSHConnection* SSHConnection) = 0;
    virtual void SetLogonOption(TDBLogonOption* LogonOption) = 0;
    virtual void SetConnection(dac::Connection* Connection) = 0;
    virtual void SetMode(TLogonFormMode Mode) = 0;
    // Shows the dialog modally; when it is already visible it is only brought to the front.
    virtual void ShowLogon() = 0;

    // A window run frees every window before the services: *Slot is cleared when this dialog
    // is destroyed, so that its owner never frees it twice.
    void ClearOnDestroy(TDBLogonDialog** Slot) { slot_ = Slot; }

private:
    TDBLogonDialog** slot_ = nullptr;
};
