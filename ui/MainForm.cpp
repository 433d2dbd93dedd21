// The main window: commands, logon state, tree and tabs.
#include "ui/MainForm.h"

#include "app/FileFilter.h"
#include "app/ProductInfo.h"
#include "app/Prompts.h"
#include "app/Skelmar.h"
#include "platform/Exception.h"
#include "db/DBDictionary.h"
#include "db/DBObjectFactory.h"
#include "platform/dac/Connection.h"
#include "platform/os/Scheduler.h"
#include "ui/DBObjectView.h"
#include "ui/DialogFactory.h"
#include "ui/FormManager.h"
#include "ui/ObjectIcons.h"
#include "ui/SmallDialogs.h"
#include "ui/SqlFile.h"
#include "ui_MainForm.h"

#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

// Set by the constructor, and cleared by the destructor only while it still points at that
// instance.
TMainForm* MainForm = nullptr;

namespace {

// Status and tool tips for commands whose windows are not built in, applied by SetAvailable.
const QString sqlWindowMissing = QStringLiteral("Not available in this version: needs the SQL window.");
const QString taskWindowMissing = QStringLiteral("Not available in this version: needs the task windows.");
const QString batchDialogMissing = QStringLiteral("Not available in this version: needs the batch-file dialog.");

} // namespace

// Builds the UI and icons, the tree popup and the commands, then the factories, facade, form
// manager and object view. It then links the Table menu to the tree's items and starts in the
// logged-off state, centred.
TMainForm::TMainForm(QWidget* Parent) : QMainWindow(Parent), ui(std::make_unique<Ui::TMainForm>())
{
    ui->setupUi(this);
    MainForm = this;
    SetUpIcons();
    setWindowIcon(ApplicationIcon());
    pmTree = new QMenu(this);
    pmTree->setToolTipsVisible(true);
    // pmiEditData is a separate action with actEditData's text. pmTreePopup can therefore hide it
    // per popup without hiding the main command. SetConnected copies the enabled state and tip
    // onto it.
    pmiEditData = pmTree->addAction(ui->actEditData->text());
    pmTree->addAction(ui->actImportLob);
    pmTree->addAction(ui->actExportLob);
    connect(pmiEditData, &QAction::triggered, this, &TMainForm::actEditDataExecute);
    connect(pmTree, &QMenu::aboutToShow, this, &TMainForm::pmTreePopup);
    ui->Splitter1->setStretchFactor(1, 1);
    // The tree gets 260 and the tabs 740. The stretch factor gives extra width on resize to the
    // right pane.
    ui->Splitter1->setSizes({260, 740});
    ConnectCommands();

    DialogFactory = std::make_unique<TDialogFactory>(this);
    DBObjectFactory = TSkelmar::Instance()->DBObjectFactory();
    DBFacade = std::make_unique<TDBFacade>();
    DBFacade->SetFactory(DBObjectFactory);
    FormManager = std::make_unique<TSkelmarFormManager>(this, ui->pgcChild);
    ObjectView = std::make_unique<TDBObjectView>();
    ObjectView->Tree = ui->tvDB;
    ObjectView->SchemaLabel = ui->lblSchema;
    ObjectView->SchemaCombo = ui->cbbSchema;
    ObjectView->TreeMenu = pmTree;
    ObjectView->OnViewData = [this] { actEditDataExecute(); };
    // The Table menu runs the tree's commands, enabled as the tree's popup items are.
    const auto followTree = [](QAction* menuItem, QAction* treeItem) {
        // The state is copied once now and again on every change. Later copies also require the
        // tree item to be visible, so a hidden tree item disables its menu twin.
        menuItem->setEnabled(treeItem->isEnabled());
        menuItem->setStatusTip(treeItem->statusTip());
        QObject::connect(treeItem, &QAction::changed, menuItem, [menuItem, treeItem] {
            menuItem->setEnabled(treeItem->isEnabled() && treeItem->isVisible());
            menuItem->setStatusTip(treeItem->statusTip());
        });
        QObject::connect(menuItem, &QAction::triggered, treeItem, &QAction::trigger);
    };
    ObjectView->TreeMenu = pmTree;
    // Must run before followTree, which reads the item actions this builds.
    ObjectView->BuildTreeMenu();
    followTree(ui->mniRefresh, ObjectView->RefreshItem);
    followTree(ui->mniViewStruct, ObjectView->ViewStructItem);
    followTree(ui->CreateTable1, ObjectView->CreateTableItem);
    followTree(ui->DropTable2, ObjectView->DropTableItem);
    // Leaves every connection-dependent command disabled until a logon.
    SetConnected(false);
    setWindowTitle(QStringLiteral("Skelmar"));
    // Centres on the primary screen's available area. Without a primary screen the position is
    // left as is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    DialogFactory->NotifyUpdate();
}

TMainForm::~TMainForm()
{
    ObjectView.reset();
    DialogFactory.reset();
    DBFacade.reset();
    FormManager.reset();
    // Another instance may have taken the global since, so it is cleared only if it still points
    // here.
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::SetUpIcons()
{
    const struct {
        QAction* action;
        QStyle::StandardPixmap icon;
    } icons[] = {
        {ui->actLogon, QStyle::SP_DialogYesButton},     {ui->actLogoff, QStyle::SP_DialogNoButton},
        {ui->actOpen, QStyle::SP_DialogOpenButton},     {ui->actEditData, QStyle::SP_FileDialogDetailedView},
        {ui->actNewSql, QStyle::SP_FileIcon},           {ui->actImportLob, QStyle::SP_ArrowDown},
        {ui->actExportLob, QStyle::SP_ArrowUp},         {ui->btnTaskList, QStyle::SP_FileDialogListView},
        {ui->actExit, QStyle::SP_DialogCloseButton},    {ui->mniAbout, QStyle::SP_MessageBoxInformation},
    };
    // Icons come from the current style's standard set.
    for (const auto& entry : icons)
        entry.action->setIcon(style()->standardIcon(entry.icon));
}

void TMainForm::ConnectCommands()
{
    const struct {
        QAction* action;
        void (TMainForm::*handler)();
    } commands[] = {
        {ui->actLogon, &TMainForm::actLogonExecute},
        {ui->actLogoff, &TMainForm::actLogoffExecute},
        {ui->actNewSql, &TMainForm::actNewSqlExecute},
        {ui->actOpen, &TMainForm::actOpenExecute},
        {ui->actEditData, &TMainForm::actEditDataExecute},
        {ui->actExportLob, &TMainForm::actExportLobExecute},
        {ui->actImportLob, &TMainForm::actImportLobExecute},
        {ui->actMergeLOBs, &TMainForm::actMergeLOBsExecute},
        {ui->actOpenImportTask, &TMainForm::actOpenImportTaskExecute},
        {ui->actOpenExportTask, &TMainForm::actOpenExportTaskExecute},
        {ui->actCreateBatchFile, &TMainForm::actCreateBatchFileExecute},
        {ui->actExit, &TMainForm::actExitExecute},
        {ui->btnTaskList, &TMainForm::btnTaskListClick},
        {ui->ScheduledTasks1, &TMainForm::ScheduledTasks1Click},
        {ui->Options1, &TMainForm::Options1Click},
        {ui->ShowLog1, &TMainForm::ShowLog1Click},
        {ui->Upgrade1, &TMainForm::Upgrade1Click},
        {ui->mniAbout, &TMainForm::mniAboutClick},
        {ui->mniContent, &TMainForm::mniContentClick},
        {ui->mniHomepage, &TMainForm::mniContentClick},
        {ui->mniEmail, &TMainForm::mniEmailClick},
    };
    // Each action's triggered signal calls its member handler. mniContent and mniHomepage share
    // one handler.
    for (const auto& command : commands)
        connect(command.action, &QAction::triggered, this, command.handler);

    QString reason;
    // An empty program means no scheduler was found. The item is disabled, and the returned reason
    // becomes its tooltip and status tip.
    if (os::schedulerProgram(&reason).isEmpty()) {
        ui->ScheduledTasks1->setEnabled(false);
        ui->ScheduledTasks1->setToolTip(reason);
        ui->ScheduledTasks1->setStatusTip(reason);
    }
}

void TMainForm::SetAvailable(QAction* Action, bool Connected, bool Built, const QString& Missing)
{
    // Enabled only when connected and the window is built in. When Built is true the existing tips
    // are left as they are.
    Action->setEnabled(Connected && Built);
    if (!Built) {
        Action->setStatusTip(Missing);
        Action->setToolTip(Missing);
    }
}

void TMainForm::SetConnected(bool Connected)
{
    // Example: connected without SQL window support, New, Open and Edit Data stay disabled and
    // show sqlWindowMissing.
    const bool sql = TSkelmarFormManager::HasSqlForm();
    SetAvailable(ui->actNewSql, Connected, sql, sqlWindowMissing);
    SetAvailable(ui->actOpen, Connected, sql, sqlWindowMissing);
    SetAvailable(ui->actEditData, Connected, sql, sqlWindowMissing);
    pmiEditData->setEnabled(ui->actEditData->isEnabled());
    pmiEditData->setStatusTip(ui->actEditData->statusTip());
    SetAvailable(ui->actExportLob, Connected, TSkelmarFormManager::HasExportForm(), taskWindowMissing);
    SetAvailable(ui->actImportLob, Connected, TSkelmarFormManager::HasImportForm(), taskWindowMissing);
    SetAvailable(ui->actMergeLOBs, Connected, TSkelmarFormManager::HasMergeForm(), taskWindowMissing);
    SetAvailable(ui->actOpenImportTask, Connected, TSkelmarFormManager::HasImportForm(), taskWindowMissing);
    SetAvailable(ui->actOpenExportTask, Connected, TSkelmarFormManager::HasExportForm(), taskWindowMissing);
    SetAvailable(ui->actCreateBatchFile, Connected, bool(childWindowMakers().BatchFileDialog), batchDialogMissing);
    ui->mniLoadTask->setEnabled(Connected);
    ui->btnTaskList->setEnabled(Connected);
    ui->actLogoff->setEnabled(Connected);
    ui->actLogon->setEnabled(!Connected);
    // Logging off disables the schema combo, but connecting does not enable it here.
    if (!Connected)
        ui->cbbSchema->setEnabled(false);
}

void TMainForm::showEvent(QShowEvent* Event)
{
    QMainWindow::showEvent(Event);
    // The logon comes after the window is on the screen, also where it is never activated
    // (a display without a window manager).
    if (!ShowQueued) {
        // The zero-delay timer runs FormActivate after control returns to the event loop, once the
        // window is shown. The flag queues it only on the first show.
        ShowQueued = true;
        QTimer::singleShot(0, this, &TMainForm::FormActivate);
    }
}

void TMainForm::changeEvent(QEvent* Event)
{
    QMainWindow::changeEvent(Event);
    // Later activations queue it again, but the Activated flag in FormActivate lets only the first
    // call act.
    if (Event->type() == QEvent::ActivationChange && isActiveWindow() && ShowQueued)
        QTimer::singleShot(0, this, &TMainForm::FormActivate);
}

void TMainForm::FormActivate()
{
    if (Activated)
        return;
    Activated = true; // a cancelled logon is not retried on later activations
    // The logon is offered only when not yet connected. The task list opens only if a connection
    // exists afterwards, so a cancelled logon shows none.
    if (!DBFacade->IsConnected())
        actLogonExecute();
    if (DBFacade->IsConnected())
        DialogFactory->ShowTaskListOnLaunch();
}

void TMainForm::actLogonExecute()
{
    // A failed or cancelled logon leaves the window state unchanged.
    if (!TSkelmar::Instance()->Logon())
        return;
    // The dictionary is fetched before the title, which uses its connection text.
    Dictionary = DBObjectFactory->GetDictionary();
    ObjectView->Load(DBObjectFactory);
    SetConnected(true);
    setWindowTitle(QStringLiteral("Vantrel -- ") + DBObjectFactory->GetConnection()->providerName() +
                   QStringLiteral(" (") + Dictionary->GetConnectionText() + QLatin1Char(')'));
}

void TMainForm::actLogoffExecute()
{
    // The windows go before the connection they use.
    if (!FormManager->Pager->CloseQueryAll())
        return;
    // Any window may refuse in CloseQueryAll, which stops the logoff. If Logoff then fails, the
    // windows are already closed but the tree and commands stay connected.
    FormManager->CloseAll();
    if (!DBFacade->Logoff())
        return;
    ObjectView->Clear();
    SetConnected(false);
    setWindowTitle(QStringLiteral("Vantrel -- Not Logged On"));
}

void TMainForm::actNewSqlExecute()
{
    // A null result from CreateMDIChild shows nothing.
    if (TSqlWindow* form = FormManager->CreateMDIChild(QStringLiteral("Query")))
        form->show();
}

void TMainForm::actOpenExecute()
{
    const QString file =
        prompts().openFileName(QStringLiteral("Open Sql"), QString(), qtFileFilter(QStringLiteral("Sql file (*.sql)|*.sql|All (*.*)|*.*")));
    if (file.isEmpty())
        return;
    QString text;
    try {
        text = LoadSqlFile(file);
    } catch (const std::exception& e) {
        // A read failure shows the error under the "Open Sql" title, and no window is created.
        prompts().message(Prompts::Kind::Error, QStringLiteral("Open Sql"), exceptionMessage(e));
        return;
    }
    if (TSqlWindow* form = FormManager->CreateMDIChild(QStringLiteral("Open Sql"))) {
        form->SetSQLText(text);
        form->show();
    }
}

void TMainForm::actEditDataExecute()
{
    const QString name = ObjectView->GetSelectedObject();
    if (name.isEmpty()) {
        prompts().information(QStringLiteral("Please select a table or view."));
        return;
    }
    // Without SQL window support it returns quietly, after the selection check.
    if (!TSkelmarFormManager::HasSqlForm())
        return;
    TSqlWindow* form = FormManager->CreateMDIChild(QStringLiteral("Edit ") + name);
    if (!form)
        return;
    // The window is shown before the SELECT-all text is set and run.
    form->show();
    form->SetSQLText(Dictionary->GetSelectAllSQL(ObjectView->GetSchema(), name));
    form->actRunSqlExecute();
}

void TMainForm::pmTreePopup()
{
    // The Edit Data popup item is visible only while an object is selected.
    pmiEditData->setVisible(!ObjectView->GetSelectedObject().isEmpty());
}

void TMainForm::actExportLobExecute()
{
    FormManager->ShowExportForm(ObjectView->GetSchema(), ObjectView->GetSelectedTable());
}

void TMainForm::actImportLobExecute()
{
    FormManager->ShowImportForm(ObjectView->GetSchema(), ObjectView->GetSelectedTable());
}

void TMainForm::actMergeLOBsExecute()
{
    FormManager->ShowMergeForm();
}

void TMainForm::actOpenImportTaskExecute()
{
    const QString file = prompts().openFileName(QStringLiteral("Import Lob Task"), QString(),
                                                qtFileFilter(QStringLiteral("Import Lob Task (*.ilt)|*.ilt")));
    // An empty name from a cancelled dialog opens nothing.
    if (!file.isEmpty())
        OpenImportTaskFile(file);
}

void TMainForm::actOpenExportTaskExecute()
{
    const QString file = prompts().openFileName(QStringLiteral("Export Lob Task"), QString(),
                                                qtFileFilter(QStringLiteral("Export Lob Task (*.elt)|*.elt")));
    if (!file.isEmpty())
        OpenExportTaskFile(file);
}

void TMainForm::OpenImportTaskFile(const QString& FileName)
{
    FormManager->OpenImportTask(FileName);
}

void TMainForm::OpenExportTaskFile(const QString& FileName)
{
    FormManager->OpenExportTask(FileName);
}

void TMainForm::actCreateBatchFileExecute()
{
    // With no batch-file maker registered nothing happens; SetConnected already keeps this command
    // disabled then.
    if (const auto& dialog = childWindowMakers().BatchFileDialog)
        dialog(this);
}

void TMainForm::actExitExecute()
{
    close();
}

void TMainForm::btnTaskListClick()
{
    DialogFactory->ShowStartTaskDlg();
}

void TMainForm::ScheduledTasks1Click()
{
    const QString program = os::schedulerProgram();
    // A missing scheduler does nothing. A failed start reports "Cannot start" followed by the
    // program.
    if (!program.isEmpty() && !prompts().openFile(program))
        prompts().information(QStringLiteral("Cannot start ") + program);
}

void TMainForm::Options1Click()
{
    // The dialog lives on the stack and is destroyed when this method returns.
    TSkelmarOptionDlg dialog(this);
    prompts().exec(dialog);
}

void TMainForm::ShowLog1Click()
{
    FormManager->ShowLogViewer();
}

void TMainForm::Upgrade1Click()
{
    DialogFactory->CheckUpdate();
}

void TMainForm::mniAboutClick()
{
    DialogFactory->ShowAbout();
}

void TMainForm::mniContentClick()
{
    // mniHomepage also lands here, so both open the same page.
    OpenWebPage(product::makerUrl(QStringLiteral("/vantrel/")));
}

void TMainForm::mniEmailClick()
{
    OpenWebPage(product::supportMailUrl());
}
