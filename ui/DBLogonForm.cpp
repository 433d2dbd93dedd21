#include "ui/DBLogonForm.h"

#include "app/Prompts.h"

TDBLogonForm::TDBLogonForm(QWidget* Parent) : QDialog(Parent) {}

TDBLogonForm::~TDBLogonForm() = default;

void TDBLogonForm::SetConnection(dac::Connection* Connection)
{
    this->Connection = Connection;
    InitForConnection();
}

void TDBLogonForm::SetMode(TLogonFormMode Mode)
{
    this->Mode = Mode;
}

void TDBLogonForm::ShowLogon()
{
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    prompts().exec(*this);
}
