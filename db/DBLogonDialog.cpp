// Clears the slot that points at a logon dialog when the dialog goes.
#include "db/DBLogonDialog.h"

TDBLogonDialog::~TDBLogonDialog()
{
    if (slot_ && *slot_ == this)
        *slot_ = nullptr;
}
