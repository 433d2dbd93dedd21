// The shared part of the export, import and merge windows.
#include "ui/TaskFormBase.h"

#include "app/ProductInfo.h"
#include "app/Prompts.h"
#include "app/Skelmar.h"
#include "db/DBDictionary.h"
#include "db/DBObjectFactory.h"
#include "platform/Exception.h"
#include "transfer/FieldTypesInfo.h"
#include "transfer/LobObjectFactory.h"
#include "transfer/SessionExecutors.h"
#include "transfer/SessionManager.h"
#include "transfer/TaskSession.h"
#include "ui/ControlHelpers.h"
#include "ui/ProgressConvertOutputer.h"
#include "ui/SmallDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

// Outputer is created here so that it already exists when BindControls calls Init on it. A window
// must call BindControls before anything is written to the progress display.
TTaskFormBase::TTaskFormBase(QWidget* Parent) : TTaskWindow(Parent), Outputer(std::make_unique<TProgressConvertOutputer>())
{
}

TTaskFormBase::~TTaskFormBase() = default;

void TTaskFormBase::BindControls(QComboBox* Schema, QComboBox* Table, QComboBox* Lob, QPushButton* Stop,
                                 QProgressBar* Bar, QLabel* Status, QLabel* Message, QLabel* Percent,
                                 QPlainTextEdit* Log)
{
    SchemaList = Schema;
    TableList = Table;
    LobList = Lob;
    StopButton = Stop;
    LogMemo = Log;
    // From here on, Outputer writes run progress and log lines into these widgets.
    Outputer->Init(Bar, Status, Message, Percent, Log);
    // Idle, the bar is empty (a bar without a range would show itself busy).
    Bar->setRange(0, 1);
    Bar->setValue(0);
    // The activated signal comes only from a user's choice. Code that changes the selection does
    // not reach cbbSchemaChange, so SelectTable reloads the table list itself.
    connect(Schema, &QComboBox::activated, this, [this] { cbbSchemaChange(); });
}

TDBObjectFactory& TTaskFormBase::DBFactory()
{
    return *TSkelmar::Instance()->DBObjectFactory();
}

void TTaskFormBase::btnHelpClick()
{
    // HelpPath is appended to the site address as it stands, so it is empty until BindSession sets
    // it.
    OpenWebPage(QUrl(QLatin1String(product::kMakerSite) + HelpPath));
}

// Checks are tried in order, and only the first failing one reports. For example, with Fails set
// to {false, true, true}, only the second message shows and false is returned.
bool TTaskFormBase::PassesChecks(std::span<const TValidationCheck> Checks)
{
    for (const TValidationCheck& check : Checks) {
        if (!check.Fails)
            continue;
        prompts().information(QString::fromUtf8(check.Message));
        FocusIfPossible(check.Focus);
        return false;
    }
    return true;
}

void TTaskFormBase::BrowseFolder(QLineEdit* Edit, const QString& Caption)
{
    // The trimmed current text is the dialog's starting folder. A cancelled dialog gives an empty
    // name and leaves Edit unchanged.
    const QString folder = prompts().folderName(Caption, Edit->text().trimmed());
    if (!folder.isEmpty())
        Edit->setText(QDir::toNativeSeparators(folder));
}

QString TTaskFormBase::StoredFolder(const QString& Text)
{
    const QString folder = Text.trimmed();
    // Empty and absolute texts come back only trimmed. A relative text such as "out" is joined to
    // the working folder: with /home/u as the current folder it becomes /home/u/out, in native
    // separators.
    if (folder.isEmpty() || !QDir::isRelativePath(folder))
        return folder;
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(folder));
}

// Only exceptions derived from std::exception are caught and shown. Anything else thrown by Step
// passes on to the caller.
bool TTaskFormBase::ShowingErrors(const std::function<void()>& Step)
{
    try {
        Step();
        return true;
    } catch (const std::exception& e) {
        prompts().error(exceptionMessage(e));
        return false;
    }
}

void TTaskFormBase::FillList(QComboBox* List, const QStringList& Names, bool Select)
{
    List->clear();
    List->addItems(Names);
    // Index -1 leaves the combo with no selection, so an empty Names gives no selection even when
    // Select is set.
    List->setCurrentIndex(Select && !Names.isEmpty() ? 0 : -1);
}

void TTaskFormBase::InitLists()
{
    // All lists are filled in one guarded step. A failing dictionary call stops the filling where
    // it is and is shown, yet cbTableChange still runs afterwards for whatever table is selected.
    ShowingErrors([this] {
        TDBDictionary* dictionary = DBFactory().GetDictionary();
        const QStringList schemas = dictionary->GetSchemas();
        const QString current = dictionary->GetCurrentSchema();
        const QStringList tables = dictionary->GetTables(current);
        SchemaList->clear();
        SchemaList->addItems(schemas);
        SelectComboName(SchemaList, current);
        FillList(TableList, tables);
    });
    cbTableChange();
}

void TTaskFormBase::SelectTable(const QString& Schema, const QString& Table, bool LoadColumns)
{
    // The table list is reloaded only when Schema is found and actually moves the selection.
    // Naming the already selected schema keeps the table list as it is.
    if (!Schema.isEmpty() && SchemaList->count() > 0) {
        const int before = SchemaList->currentIndex();
        if (SelectComboName(SchemaList, Schema) && SchemaList->currentIndex() != before) {
            // The chosen schema's tables, as choosing it in the list loads them.
            LobList->setCurrentIndex(-1);
            ShowingErrors([this] { FillList(TableList, DBFactory().GetDictionary()->GetTables(SchemaList->currentText())); });
        }
    }
    // This runs after any reload, so the table name is looked up in the newly selected schema's
    // list.
    if (!Table.isEmpty() && TableList->count() > 0)
        SelectComboName(TableList, Table);
    if (LoadColumns)
        cbTableChange();
}

void TTaskFormBase::cbbSchemaChange()
{
    // The LOB choice and its text are cleared because the columns belonged to the previous table.
    LobList->setCurrentIndex(-1);
    LobList->setEditText(QString());
    ShowingErrors([this] {
        const QStringList tables = DBFactory().GetDictionary()->GetTables(SchemaList->currentText());
        // The typed table name survives the reload when the new schema has a table of exactly that
        // name, with case counted. Otherwise the first table is selected, or none when the schema
        // has no tables.
        const QString typed = TableList->currentText();
        TableList->clear();
        TableList->addItems(tables);
        const int kept = TableList->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
        TableList->setCurrentIndex(kept >= 0 ? kept : (tables.isEmpty() ? -1 : 0));
    });
    // This runs even after a failed reload, so column loading works on the table list as it was
    // left.
    cbTableChange();
}

std::unique_ptr<TTableFieldTypesInfo> TTaskFormBase::LoadTableFields(const QString& Schema, const QString& Table)
{
    auto fields = std::make_unique<TTableFieldTypesInfo>();
    fields->SetDBFactory(&DBFactory());
    // On a failure the partly loaded object is discarded and null returned, so callers must check
    // the result.
    if (!ShowingErrors([&] { fields->Load(Schema, Table); }))
        return nullptr;
    return fields;
}

bool TTaskFormBase::SelectTaskName(QComboBox* List, const QString& Name, const QString& What)
{
    // An empty name only clears the selection. It writes no log line.
    if (Name.isEmpty()) {
        List->setCurrentIndex(-1);
        return false;
    }
    if (SelectComboName(List, Name))
        return true;
    Outputer->Output(QStringLiteral("The %1 \"%2\" of the task does not exist.").arg(What, Name));
    return false;
}

void TTaskFormBase::RunTask(const std::function<void()>& Work)
{
    // Running is set first, so SaveTask and done refuse while Work is in progress.
    Running = true;
    QList<bool> wasEnabled;
    // Each control's enabled state is recorded at the same index, so controls already disabled
    // before the run stay disabled after it.
    for (QWidget* control : LockedWhileRunning) {
        wasEnabled << control->isEnabled();
        control->setEnabled(false);
    }
    StopButton->setEnabled(true);
    // finish pairs LockedWhileRunning and wasEnabled by index. The list must not change while Work
    // runs.
    const auto finish = [&] {
        StopButton->setEnabled(false);
        for (int i = 0; i < LockedWhileRunning.size(); ++i)
            LockedWhileRunning[i]->setEnabled(wasEnabled[i]);
        Running = false;
    };
    try {
        Work();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TTaskFormBase::BindSession(TTaskSession& Session, TSessionExecutor& Executor, QPushButton* Save,
                                QPushButton* Help, const QString& Path)
{
    HelpPath = Path;
    connect(Save, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(StopButton, &QPushButton::clicked, this, [this] { btnStopClick(); });
    connect(Help, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    BoundSession = &Session;
    BoundExecutor = &Executor;
    // The session records into the application-wide RecentTasks store kept in the LOB object
    // factory's context.
    Session.SetRecentStore(TSkelmar::Instance()->LobObjectFactory()->Context.RecentTasks);
    Executor.SetSession(&Session);
    // The executor reports through this window's Outputer, so progress appears in the bar and log
    // given to BindControls.
    Executor.SetOutputer(Outputer.get());
}

void TTaskFormBase::LoadTask(const QString& FileName)
{
    if (ShowingErrors([&] { BoundSession->LoadFromFile(FileName); }))
        LoadFromSession();
}

void TTaskFormBase::RunSession()
{
    // The log is emptied and the controls are stored before execution, so the executor runs with
    // the values shown now.
    Outputer->Clear();
    StoreToSession();
    RunTask([this] { BoundExecutor->Execute(); });
}

void TTaskFormBase::btnStopClick()
{
    // This only asks the executor to stop. The controls come back when Execute returns inside
    // RunTask.
    BoundExecutor->Stop();
}

void TTaskFormBase::SaveTask()
{
    if (RefusedWhileRunning())
        return;
    StoreToSession();
    TSkelmar::Instance()->SessionManager()->SaveTask(*BoundSession);
}

void TTaskFormBase::btnSaveClick()
{
    SaveTask();
}

void TTaskFormBase::CloseQuery()
{
    // Storing first lets AskToSave judge the task with the controls' current values.
    StoreToSession();
    if (TSkelmar::Instance()->SessionManager()->AskToSave(*BoundSession))
        SaveTask();
}

bool TTaskFormBase::RefusedWhileRunning()
{
    if (Running)
        prompts().warning(QStringLiteral("A task is running. Click \"Stop\" and wait for it to end first."));
    return Running;
}

void TTaskFormBase::done(int Result)
{
    // During a run the window stays open and CloseQuery is skipped.
    if (RefusedWhileRunning())
        return;
    CloseQuery();
    TTaskWindow::done(Result);
}
