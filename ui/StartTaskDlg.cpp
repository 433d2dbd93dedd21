// The start-task dialog: new tasks and saved tasks.
#include "ui/StartTaskDlg.h"

#include "app/AppSettings.h"
#include "app/RecentLists.h"
#include "app/Skelmar.h"
#include "platform/os/PathRules.h"
#include "transfer/SessionManager.h"
#include "ui/FormManager.h"
#include "ui/LinkLabel.h"
#include "ui/MainForm.h"
#include "ui/MenuText.h"
#include "ui_StartTaskDlg.h"

#include <QMenu>

namespace {

// The setting is stored as "0" when the list is not to show on launch and "-1" when it is; an
// absent setting reads as true, so by default the list shows.
const QString showOnLaunchKey = QStringLiteral("ShowTaskListOnLaunch");

} // namespace

TStartTaskDlg::TStartTaskDlg(QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TStartTaskDlg>()), pmImportTasks(new QMenu(this)),
      pmExportTasks(new QMenu(this))
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Start a task - Vantrel"));
    ui->cbbImportTasks->setMenu(pmImportTasks);
    ui->cbbExportTasks->setMenu(pmExportTasks);
    MakeLinkLabel(ui->alblNewImportLob, [this] { alblNewImportLobClick(); });
    MakeLinkLabel(ui->alblNewExportLob, [this] { alblNewExportLobClick(); });
    MakeLinkLabel(ui->alblLoadImportTask, [this] { alblLoadImportTaskClick(); });
    MakeLinkLabel(ui->alblLoadExportTask, [this] { alblLoadExportTaskClick(); });
    connect(ui->chkNotShow, &QCheckBox::clicked, this, &TStartTaskDlg::chkNotShowClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
    FillRecentTaskMenus();
    // The check box is the inverse of the stored setting, so with no setting saved the box starts
    // unticked.
    ui->chkNotShow->setChecked(!ReadAppSettingBool(showOnLaunchKey, true));
    // This runs after FillRecentTaskMenus on purpose: filling enables each menu button by whether
    // it has entries, which would undo a disabling done here if the order were swapped.
    OfferOnlyWhatCanOpen();
}

void TStartTaskDlg::OfferOnlyWhatCanOpen()
{
    const QString missing = QStringLiteral("Not available in this version: needs the task windows.");
    // Controls are only ever disabled here, never re-enabled, so an available window leaves its
    // controls as the form set them.
    const auto offer = [&](bool available, std::initializer_list<QWidget*> controls) {
        for (QWidget* control : controls) {
            if (available)
                continue;
            control->setEnabled(false);
            control->setToolTip(missing);
        }
    };
    offer(TSkelmarFormManager::HasImportForm(), {ui->alblNewImportLob, ui->alblLoadImportTask, ui->cbbImportTasks});
    offer(TSkelmarFormManager::HasExportForm(), {ui->alblNewExportLob, ui->alblLoadExportTask, ui->cbbExportTasks});
}

TStartTaskDlg::~TStartTaskDlg() = default;

void TStartTaskDlg::FillRecentTaskMenus()
{
    // Clearing first lets the method be called again without doubling the entries.
    pmImportTasks->clear();
    pmExportTasks->clear();
    TSkelmar* app = TSkelmar::Instance();
    const TMRUListFileStore* tasks = app->SessionManager() ? app->SessionManager()->SavedTasks.get() : nullptr;
    // Without a session manager or saved-task list the return skips the enable step below, so both
    // buttons keep the enabled state they already had.
    if (!tasks)
        return;
    for (int i = 0; i < tasks->Count(); ++i) {
        const QString file = tasks->Get(i);
        const QString ext = os::fileExtension(file);
        const bool import = ext == QLatin1String(".ilt");
        // Only ".ilt" files go to the import menu and ".elt" files to the export menu; files with
        // any other extension are not listed.
        if (!import && ext != QLatin1String(".elt"))
            continue;
        QMenu* menu = import ? pmImportTasks : pmExportTasks;
        QAction* item = menu->addAction(MenuText(file));
        // The file name and kind are captured by value, so each menu item opens its own file after
        // the loop has moved on.
        connect(item, &QAction::triggered, this, [this, file, import] {
            if (import)
                MainForm->OpenImportTaskFile(file);
            else
                MainForm->OpenExportTaskFile(file);
            // The dialog closes only after the open call has returned.
            accept();
        });
    }
    ui->cbbImportTasks->setEnabled(!pmImportTasks->isEmpty());
    ui->cbbExportTasks->setEnabled(!pmExportTasks->isEmpty());
}

void TStartTaskDlg::alblNewImportLobClick()
{
    MainForm->actImportLobExecute();
    accept();
}

void TStartTaskDlg::alblNewExportLobClick()
{
    MainForm->actExportLobExecute();
    accept();
}

void TStartTaskDlg::alblLoadImportTaskClick()
{
    MainForm->actOpenImportTaskExecute();
    accept();
}

void TStartTaskDlg::alblLoadExportTaskClick()
{
    MainForm->actOpenExportTaskExecute();
    accept();
}

void TStartTaskDlg::chkNotShowClick()
{
    // A ticked box writes "0" and an unticked one "-1", matching the bool read in the constructor.
    WriteAppSetting(showOnLaunchKey, ui->chkNotShow->isChecked() ? QStringLiteral("0") : QStringLiteral("-1"));
}
