#include "db/DBLogonDialog.h"

TDBLogonDialog::~TDBLogonDialog()
{
    if (slot_ && *slot_ == this)
        *slot_ = nullptr;
}
