#pragma once

#include "ui/DBLogonForm.h"

#include <memory>

class QWidget;
class TOracleDBLogonOption;

namespace Ui {
class TOracleLogonForm;
}

// The Oracle logon dialog: protocol, server, port, SID or net service name, user, password,
// connect mode, Unicode, and the SSH tunnel on its own page.
class TOracleLogonForm : public TDBLogonForm {
public:
    explicit TOracleLogonForm(QWidget* Parent = nullptr);
    ~TOracleLogonForm() override;

    std::unique_ptr<Ui::TOracleLogonForm> ui;

    void LoadAliases();
    // Index of the selected protocol: 0 "OCI Connect", 1 "TCP/IP Connect".
    int ProtocolIndex() const;
    void SetProtocolIndex(int Index);
    void rgProtocolClick();
    void chkUseSSHChange();

    bool Validate() override;
    void FormToOption() override;
    void OptionToForm() override;

protected:
    void InitForConnection() override;
    void ConnectCore() override;
    QString GetConnectFailHint(const std::exception& Error) const override;

private:
    TOracleDBLogonOption& Option() const;
    bool Fail(const QString& Message, QWidget* Control);
};

// Installs the Oracle logon dialog as the database layer's maker of logon dialogs; Remove
// takes it away again.
void InstallLogonFormMaker();
void RemoveLogonFormMaker();
