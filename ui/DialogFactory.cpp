// Opens the main window's small dialogs.
#include "ui/DialogFactory.h"

#include "app/AppSettings.h"
#include "app/Prompts.h"
#include "ui/SmallDialogs.h"
#include "ui/StartTaskDlg.h"

void TDialogFactory::ShowAbout()
{
    TAboutBoxDialog dialog(Owner);
    prompts().exec(dialog);
}

void TDialogFactory::ShowStartTaskDlg()
{
    TStartTaskDlg dialog(Owner);
    prompts().exec(dialog);
}

void TDialogFactory::ShowTaskListOnLaunch()
{
    // Nothing happens when the setting is off or the list was already shown. The flag is set only
    // after the modal dialog closes.
    if (!ReadAppSettingBool(QStringLiteral("ShowTaskListOnLaunch"), true) || TaskListShown)
        return;
    ShowStartTaskDlg();
    TaskListShown = true;
}

void TDialogFactory::CheckUpdate()
{
    TNotifyUpdateDlg::CheckAndShow(Owner);
}

void TDialogFactory::NotifyUpdate()
{
    TNotifyUpdateDlg::NotifyIfDue(Owner);
}
