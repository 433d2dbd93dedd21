// The SQL window: editor, result grid with navigator, message panel and status line.
#include "ui/SqlForm.h"

#include "app/FileFilter.h"
#include "app/Prompts.h"
#include "app/Skelmar.h"
#include "db/DBObjectFactory.h"
#include "db/DBUtils.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/dac/Connection.h"
#include "platform/dac/Field.h"
#include "ui/ResultGridModel.h"
#include "ui/SqlFile.h"
#include "ui/editors/FieldEditForm.h"
#include "ui/editors/FieldEditor.h"
#include "ui_SqlForm.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>

namespace {

// The filter is in "description|pattern" form; qtFileFilter turns it into a Qt filter for both
// loading and saving.
const QString sqlFilter = QStringLiteral("Sql file (*.sql)|*.sql");

// The hourglass over the editor while SQL runs; the text cursor comes back in every case.
class BusyCursor {
public:
    explicit BusyCursor(QWidget* editor) : editor_(editor) { editor_->setCursor(Qt::WaitCursor); }
    // The destructor sets the I-beam cursor back when the scope that made the BusyCursor ends,
    // also when an exception leaves that scope.
    ~BusyCursor() { editor_->setCursor(Qt::IBeamCursor); }

private:
    QWidget* editor_;
};

QString firstLine(const QString& text)
{
    // The text is cut at the first CR or LF, e.g. "select *\r\nfrom t" gives "select *".
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

} // namespace

bool IsQueryText(const QString& Text)
{
    // Only text whose trimmed start is "select", in any case, runs as a query; everything else,
    // including text starting with "with", goes to the script runner.
    return Trim(Text).toLower().startsWith(QStringLiteral("select"));
}

QString SqlCaption(const QString& Text)
{
    QString caption = QStringLiteral("Query - ") + firstLine(Text);
    // The 60-character limit includes the "Query - " prefix, so a 70-character first line keeps 52
    // of its characters, followed by "...".
    if (caption.size() > 60)
        caption = caption.left(60) + QStringLiteral("...");
    return caption;
}

TSqlForm::TSqlForm(QWidget* Parent, dac::Connection* Connection)
    : TSqlWindow(Parent), ui(std::make_unique<Ui::TSqlForm>())
{
    ui->setupUi(this);
    // Without a given connection, the form uses the factory's connection.
    if (!Connection)
        Connection = TSkelmar::Instance()->DBObjectFactory()->GetConnection();
    DataSetSql.setConnection(Connection);
    DataSetSql.setFieldsReadOnly(false);
    // Errors while posting an update reach DataSetSqlOnUpdateError, which reports them and always
    // answers Abort.
    DataSetSql.setOnUpdateError(
        [this](const dac::DatabaseError& error, dac::UpdateKind) { return DataSetSqlOnUpdateError(error); });
    ScriptSql.setConnection(Connection);
    // ScriptSql is given DataSetSql, and after a script actRunSqlExecute shows whatever rows
    // DataSetSql then holds.
    ScriptSql.setDataSet(&DataSetSql);
    ScriptSql.setOnError([this](const dac::DatabaseError& error, const dac::ScriptStatement& statement) {
        return ScriptSqlError(error, statement);
    });
    // dsQuery ties DataSetSql to the cell editors and carries its notifications to the handlers
    // set further down.
    dsQuery.setDataSet(&DataSetSql);
    StringCellEditor = std::make_unique<TStringEditor>(this);
    BinaryCellEditor = std::make_unique<TBinaryEditor>(this);
    BlobCellEditor = std::make_unique<TBlobEditor>(this);

    // The editor: line numbers, the system's fixed font, no colouring.
    QsciScintilla* editor = ui->edtSql;
    editor->setUtf8(true);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    editor->setFont(fixed);
    editor->setMarginsFont(fixed);
    editor->setMarginType(0, QsciScintilla::NumberMargin);
    // The number margin is sized for five digits.
    editor->setMarginWidth(0, QStringLiteral("00000"));
    editor->setMarginLineNumbers(0, true);
    editor->setWrapMode(QsciScintilla::WrapNone);
    editor->setScrollWidth(1);
    // With wrapping off, the horizontal scroll width starts at 1 and grows with the widest line
    // shown.
    editor->setScrollWidthTracking(true);
    ui->Splitter2->setStretchFactor(0, 1);
    // The result panel gets twice the editor's share of extra space.
    ui->Splitter2->setStretchFactor(1, 2);

    QStyle* style = this->style();
    ui->tbLoad->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
    ui->tbSave->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    ui->actClear->setIcon(style->standardIcon(QStyle::SP_LineEditClearButton));
    ui->actRunSql->setIcon(style->standardIcon(QStyle::SP_MediaPlay));
    ui->nvFirst->setIcon(style->standardIcon(QStyle::SP_MediaSkipBackward));
    ui->nvPrior->setIcon(style->standardIcon(QStyle::SP_MediaSeekBackward));
    ui->nvNext->setIcon(style->standardIcon(QStyle::SP_MediaSeekForward));
    ui->nvLast->setIcon(style->standardIcon(QStyle::SP_MediaSkipForward));
    ui->nvInsert->setIcon(style->standardIcon(QStyle::SP_FileDialogNewFolder));
    ui->nvDelete->setIcon(style->standardIcon(QStyle::SP_TrashIcon));
    ui->nvEdit->setIcon(style->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui->nvPost->setIcon(style->standardIcon(QStyle::SP_DialogApplyButton));
    ui->nvCancel->setIcon(style->standardIcon(QStyle::SP_DialogCancelButton));
    ui->nvRefresh->setIcon(style->standardIcon(QStyle::SP_BrowserReload));
    // Adding the run action to the form lets its shortcut work while the focus is anywhere in the
    // window.
    addAction(ui->actRunSql);

    // Loading and saving go through RunGuarded, so a FileError appears as an error box instead of
    // leaving the slot.
    connect(ui->tbLoad, &QAction::triggered, this, [this] { RunGuarded([this] { tbLoadClick(); }); });
    connect(ui->tbSave, &QAction::triggered, this, [this] { RunGuarded([this] { tbSaveClick(); }); });
    connect(ui->actClear, &QAction::triggered, this, &TSqlForm::actClearExecute);
    connect(ui->actRunSql, &QAction::triggered, this, &TSqlForm::actRunSqlExecute);
    // Each navigator action calls its member through a pointer-to-member. Post is connected on its
    // own because it returns bool and does not fit void (TSqlForm::*)().
    const std::pair<QAction*, void (TSqlForm::*)()> navigator[] = {
        {ui->nvFirst, &TSqlForm::First}, {ui->nvPrior, &TSqlForm::Prior},   {ui->nvNext, &TSqlForm::Next},
        {ui->nvLast, &TSqlForm::Last},   {ui->nvInsert, &TSqlForm::Insert}, {ui->nvDelete, &TSqlForm::Delete},
        {ui->nvEdit, &TSqlForm::Edit},   {ui->nvCancel, &TSqlForm::Cancel}, {ui->nvRefresh, &TSqlForm::Refresh},
    };
    for (const auto& entry : navigator) {
        const auto command = entry.second;
        connect(entry.first, &QAction::triggered, this, [this, command] { (this->*command)(); });
    }
    connect(ui->nvPost, &QAction::triggered, this, [this] { Post(); });

    Model = new TResultGridModel(DataSetSql, this);
    // The model's own failures appear in the status line, since no exception leaves a model
    // function.
    Model->onError = [this](const QString& message) { SetStatus(message); };
    ui->grdData->setModel(Model);
    Buttons = new TGridButtonDelegate(DataSetSql, this);
    Buttons->onButtonClick = [this](const QModelIndex& index) { grdDataEditButtonClick(index); };
    ui->grdData->setItemDelegate(Buttons);
    // Rows get a fixed height of the font's height plus 6 pixels; Font1Click recomputes this for a
    // new font.
    ui->grdData->verticalHeader()->setDefaultSectionSize(ui->grdData->fontMetrics().height() + 6);
    ui->grdData->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->grdData->horizontalHeader()->setSectionsMovable(true);
    // Moving the grid's current cell moves the data set's record, through GridRowChanged.
    connect(ui->grdData->selectionModel(), &QItemSelectionModel::currentChanged, this, &TSqlForm::GridRowChanged);

    pmGrid = new QMenu(this);
    pmGrid->addAction(ui->mniEditCell);
    pmGrid->addSeparator();
    pmGrid->addAction(ui->Font1);
    connect(ui->mniEditCell, &QAction::triggered, this, &TSqlForm::mniEditCellClick);
    connect(ui->Font1, &QAction::triggered, this, &TSqlForm::Font1Click);
    connect(ui->grdData, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Edit Cell is enabled or disabled for the current cell just before the menu opens.
        pmGridPopup();
        pmGrid->popup(ui->grdData->viewport()->mapToGlobal(pos));
    });

    // While Running is set, changes during an open or a script run are ignored; OpenQuery and
    // actRunSqlExecute reset the model themselves afterwards.
    dsQuery.onStateChange = [this] {
        if (Running)
            return;
        Model->Sync();
        FollowCurrentRecord();
    };
    // A non-null field means one field of the current record changed, so only that record is
    // redrawn; a null field means a wider change, so the model syncs fully and the grid follows
    // the record.
    dsQuery.onDataChange = [this](dac::Field* field) {
        if (Running)
            return;
        if (field) {
            Model->CurrentRecordChanged();
            return;
        }
        Model->Sync();
        FollowCurrentRecord();
    };
    dsQuery.onActiveChange = [this] { UpdateNavigator(); };

    ui->pnlResult->setCurrentWidget(ui->pnlGrid);
    UpdateNavigator();
}

TSqlForm::~TSqlForm()
{
    // The view drops the model and dsQuery lets go of DataSetSql before the close, so closing no
    // longer reaches the grid through the handlers above.
    ui->grdData->setModel(nullptr);
    dsQuery.setDataSet(nullptr);
    DataSetSql.close();
}

void TSqlForm::RunGuarded(const std::function<void()>& Action)
{
    try {
        // A SilentAbort ends the action without a message; any other standard exception shows as
        // an error box under the window's title.
        Action();
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        prompts().message(Prompts::Kind::Error, windowTitle(), exceptionMessage(e));
    }
}

void TSqlForm::SetSQLText(const QString& Text)
{
    const QString provider = DataSetSql.connection() ? DataSetSql.connection()->providerName() : QString();
    QString text = Text;
    // Square brackets quote names in Access; in Oracle they are part of quoted names.
    if (provider != QStringLiteral("Access") && provider != QStringLiteral("Oracle"))
        text.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    ui->edtSql->setText(text);
}

void TSqlForm::ShowGridPanel()
{
    ui->pnlResult->setCurrentWidget(ui->pnlGrid);
}

void TSqlForm::ShowInfoPanel()
{
    ui->pnlResult->setCurrentWidget(ui->pnlInfo);
}

void TSqlForm::AddInfo(const QString& Line)
{
    ui->memInfo->appendPlainText(Line);
}

void TSqlForm::SetInfoRed()
{
    QPalette palette = ui->memInfo->palette();
    palette.setColor(QPalette::Text, Qt::red);
    ui->memInfo->setPalette(palette);
}

void TSqlForm::SetStatus(const QString& Text)
{
    ui->SqlStatusBar->showMessage(Text);
}

QString TSqlForm::StatusText() const
{
    return ui->SqlStatusBar->currentMessage();
}

void TSqlForm::UpdateCaption()
{
    const QString caption = SqlCaption(ui->edtSql->text());
    setWindowTitle(caption);
    // The tab keeps its name; the caption is its tooltip.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->widget(i)->isAncestorOf(this))
                    tabs->setTabToolTip(i, caption);
            }
            break;
        }
    }
}

bool TSqlForm::AskToSavePending()
{
    // Nothing is pending when no data set is open or it is in browse state.
    if (!DataSetSql.isActive() || DataSetSql.state() == dac::DataSetState::Browse)
        return true;
    // An inserted row the user never typed into is dropped without asking.
    if (DataSetSql.state() == dac::DataSetState::Insert && !Model->InsertTouched()) {
        Cancel();
        return true;
    }
    // Yes posts and returns whether posting worked, and No discards the change. Any other answer
    // returns false, which stops the caller from running or closing.
    switch (prompts().ask(windowTitle(), QStringLiteral("Save Changes?"), true)) {
    case Prompts::Yes:
        return Post();
    case Prompts::No:
        Cancel();
        return true;
    default:
        return false;
    }
}

bool TSqlForm::CloseQuery()
{
    return AskToSavePending();
}

void TSqlForm::actRunSqlExecute()
{
    if (!AskToSavePending())
        return;
    // The timing starts before the query or script runs and ends before the grid's columns are
    // laid out.
    ElapsedMs = 0;
    const qint64 start = appClock().elapsedMs();
    // A selection runs on its own; without one, the whole editor text runs.
    const QString text = ui->edtSql->hasSelectedText() ? ui->edtSql->selectedText() : ui->edtSql->text();
    ui->memInfo->clear();
    ui->memInfo->setPalette(QPalette());
    if (IsQueryText(text)) {
        ShowGridPanel();
        // An empty argument makes OpenQuery read the editor itself, trimming the text and dropping
        // one trailing semicolon.
        OpenQuery(QString());
        // A failed open leaves the data set closed and the error on the info panel, so there is
        // nothing more to show.
        if (!DataSetSql.isActive())
            return;
        // Display formats are set before Model->Reset, so the first texts the model makes already
        // use them.
        SetNumericDisplayFormats(DataSetSql);
        Model->Reset();
        ElapsedMs = double(appClock().elapsedMs() - start);
        ShowRowsStatus();
        ShowRows();
        return;
    }
    // Any other text runs as a script; a statement that stops it is recorded in ScriptFailure by
    // ScriptSqlError.
    RunScript();
    ElapsedMs = double(appClock().elapsedMs() - start);
    if (DataSetSql.isActive()) {
        // The rows the script's last row-returning statement left; nothing runs again.
        ShowGridPanel();
        SetNumericDisplayFormats(DataSetSql);
        Model->Reset();
        ShowRowsStatus();
        // A script that stopped still shows the rows it left, with the failure added to the status
        // line.
        if (!ScriptFailure.isEmpty())
            SetStatus(StatusText() + QLatin1Char(' ') + ScriptFailure);
        ShowRows();
        return;
    }
    // With no rows, the grid is emptied and the time is added to the info panel below any script
    // messages.
    Model->Reset();
    ShowInfoPanel();
    // The time is written in seconds with up to six significant digits in the user's locale, e.g.
    // 1234 ms gives 1.234 in a locale with a decimal point.
    AddInfo(QLocale().toString(ElapsedMs / 1000, 'g', 6) + QStringLiteral(" seconds. "));
}

void TSqlForm::ShowRowsStatus()
{
    // The time gets three decimals, e.g. 2500 ms gives 2.500 in a locale with a decimal point.
    const QString seconds = QLocale().toString(ElapsedMs / 1000, 'f', 3);
    QString status;
    // recordCount can throw; the status then names the error instead of giving a count.
    try {
        status = QStringLiteral("%1 records, %2 seconds.").arg(DataSetSql.recordCount()).arg(seconds);
    } catch (const std::exception& e) {
        status = QStringLiteral("Record count unknown (%1), %2 seconds.").arg(exceptionMessage(e), seconds);
    }
    if (!DataSetSql.canModify())
        status += QStringLiteral(" Read-only: the rows have no key to post changes by.");
    SetStatus(status);
}

void TSqlForm::ShowRows()
{
    QTableView* grid = ui->grdData;
    grid->resizeColumnsToContents();
    // Columns fitted to their contents are clamped between 40 pixels and half the viewport, which
    // is at least 120; e.g. an 800-pixel viewport allows at most 400.
    const int widest = qMax(120, grid->viewport()->width() / 2);
    for (int c = 0; c < Model->columnCount(); ++c)
        grid->setColumnWidth(c, qBound(40, grid->columnWidth(c), widest));
    FollowCurrentRecord();
    UpdateNavigator();
}

void TSqlForm::OpenQuery(const QString& SqlText)
{
    // The old result and its SQL are cleared first, so a failed open leaves no earlier query set
    // on the data set.
    DataSetSql.close();
    DataSetSql.setSql(QString());
    QString text = SqlText;
    if (text.isEmpty())
        text = Trim(ui->edtSql->hasSelectedText() ? ui->edtSql->selectedText() : ui->edtSql->text());
    // Only one trailing semicolon is cut, e.g. "select 1;" runs as "select 1".
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    {
        BusyCursor busy(ui->edtSql);
        // Grid painting is paused and Running is set, so notifications during the open are
        // ignored; both are restored after success and after failure alike.
        ui->grdData->setUpdatesEnabled(false);
        Running = true;
        try {
            DataSetSql.setSql(text);
            DataSetSql.open();
        } catch (const std::exception& e) {
            // A failed open writes its message in red on the info panel and leaves the data set
            // closed.
            DataSetSql.close();
            ShowInfoPanel();
            AddInfo(exceptionMessage(e));
            SetInfoRed();
        }
        Running = false;
        // Reset comes after Running is cleared, so the grid rebuilds from the data set's final
        // state.
        Model->Reset();
        ui->grdData->setUpdatesEnabled(true);
    }
    UpdateCaption();
}

void TSqlForm::RunScript()
{
    const QString text = ui->edtSql->hasSelectedText() ? ui->edtSql->selectedText() : ui->edtSql->text();
    BusyCursor busy(ui->edtSql);
    ShowInfoPanel();
    // The previous result is closed and the grid emptied before the script runs, since the script
    // may leave a new result in DataSetSql.
    DataSetSql.close();
    Model->Reset();
    ScriptSql.setSql(text);
    // ScriptFailure is cleared so that only this run's stop gets reported.
    ScriptFailure.clear();
    Running = true;
    try {
        // Statement errors go to ScriptSqlError; an exception that arrives here is written in red
        // followed by a blank line.
        ScriptSql.execute();
    } catch (const std::exception& e) {
        AddInfo(exceptionMessage(e));
        AddInfo(QString());
        SetInfoRed();
    }
    Running = false;
    UpdateCaption();
}

dac::Script::ErrorAction TSqlForm::ScriptSqlError(const dac::DatabaseError& Error, const dac::ScriptStatement& Statement)
{
    AddInfo(Error.message());
    const QString place = QStringLiteral("(statement %1, line %2)").arg(Statement.number).arg(Statement.line);
    AddInfo(place);
    ScriptFailure = QStringLiteral("The script stopped at an error %1: %2").arg(place, Error.message());
    AddInfo(QString());
    SetInfoRed();
    // Abort ends the script at the first failing statement.
    return dac::Script::ErrorAction::Abort;
}

dac::UpdateAction TSqlForm::DataSetSqlOnUpdateError(const dac::DatabaseError& Error)
{
    AddInfo(Error.message());
    AddInfo(QString());
    SetInfoRed();
    SetStatus(Error.message());
    // The message goes to both the info panel and the status line, and Abort stops the update.
    return dac::UpdateAction::Abort;
}

void TSqlForm::actClearExecute()
{
    ui->edtSql->clear();
}

void TSqlForm::tbLoadClick()
{
    const QString file = prompts().openFileName(QStringLiteral("Open Sql File"), QString(), qtFileFilter(sqlFilter));
    // LoadSqlFile throws a FileError on failure; the RunGuarded wrapper set up in the constructor
    // shows it.
    if (!file.isEmpty())
        ui->edtSql->setText(LoadSqlFile(file));
}

void TSqlForm::tbSaveClick()
{
    const QString file = prompts().saveFileName(QStringLiteral("Save Sql"), QString(), qtFileFilter(sqlFilter));
    // ".sql" is added only when the chosen name has no extension.
    if (!file.isEmpty())
        SaveSqlFile(WithSqlExtension(file), ui->edtSql->text());
}

void TSqlForm::Font1Click()
{
    QFont font = ui->grdData->font();
    if (prompts().chooseFont(font)) {
        // This window only.
        ui->grdData->setFont(font);
        // Row height follows the new font, as the constructor sets it for the first font.
        ui->grdData->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
    }
}

void TSqlForm::pmGridPopup()
{
    const QModelIndex index = ui->grdData->currentIndex();
    // Edit Cell is enabled only for a valid cell of an open result whose column IsStringField
    // accepts.
    const bool text = DataSetSql.isActive() && index.isValid() && index.column() < DataSetSql.fieldCount() &&
                      TResultGridModel::IsStringField(DataSetSql.field(index.column()));
    ui->mniEditCell->setEnabled(text);
}

void TSqlForm::mniEditCellClick()
{
    // The same test as the menu's is run again, so the string editor opens only under the
    // conditions the menu uses.
    pmGridPopup();
    if (!ui->mniEditCell->isEnabled())
        return;
    EditStringCell(DataSetSql.field(ui->grdData->currentIndex().column()));
}

void TSqlForm::grdDataEditButtonClick(const QModelIndex& Index)
{
    if (!Index.isValid() || !DataSetSql.isActive())
        return;
    // Setting the current index runs GridRowChanged, which may post a pending change; if the data
    // set did not follow to this row, no editor opens.
    ui->grdData->setCurrentIndex(Index);
    if (Model->CurrentRow() != Index.row())
        return; // the pending change could not be posted
    dac::Field& field = DataSetSql.field(Index.column());
    const dac::FieldType type = field.dataType();
    // Byte arrays first: they never reach the large-object editor.
    if (type == dac::FieldType::ftBytes || type == dac::FieldType::ftVarBytes)
        EditBinaryCell(field);
    else if (field.isBlob())
        EditBlobCell(field);
}

void TSqlForm::EditCell(TFieldEditor& Editor, dac::Field& Field)
{
    Editor.setDataField(Field.name());
    Editor.setDataSource(&dsQuery);
    // The editor is read-only when the result cannot be modified.
    Editor.setReadOnly(!DataSetSql.canModify());
    ui->grdData->setEnabled(false);
    // The grid stays disabled while the editor runs. Afterwards it is always enabled again, the
    // editor is unbound and the grid resyncs, also when Execute throws, in which case the
    // exception is rethrown afterwards.
    auto unbind = [&] {
        ui->grdData->setEnabled(true);
        Editor.setDataSource(nullptr);
        Editor.setDataField(QString());
        Model->Sync();
        FollowCurrentRecord();
    };
    try {
        Editor.Execute();
    } catch (...) {
        unbind();
        throw;
    }
    unbind();
}

void TSqlForm::EditStringCell(dac::Field& Field)
{
    EditCell(*StringCellEditor, Field);
}

void TSqlForm::EditBinaryCell(dac::Field& Field)
{
    EditCell(*BinaryCellEditor, Field);
}

void TSqlForm::EditBlobCell(dac::Field& Field)
{
    EditCell(*BlobCellEditor, Field);
}

void TSqlForm::FollowCurrentRecord()
{
    const int row = Model->CurrentRow();
    QTableView* grid = ui->grdData;
    // The grid's current cell moves to the data set's record and keeps its column where it can,
    // e.g. column 5 in a 3-column result becomes column 2.
    if (row >= 0 && row < Model->rowCount() && grid->currentIndex().row() != row) {
        // Following keeps GridRowChanged from taking this move as the user's and moving the data
        // set back.
        Following = true;
        const int column = qMax(grid->currentIndex().column(), 0);
        grid->setCurrentIndex(Model->index(row, qMin(column, Model->columnCount() - 1)));
        Following = false;
    }
    UpdateNavigator();
}

void TSqlForm::GridRowChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
    // Ignored here are the form's own moves, moves within one row, and rows that already match the
    // current record.
    if (Following || !Current.isValid() || !DataSetSql.isActive() || Current.row() == Previous.row())
        return;
    if (Current.row() == Model->CurrentRow())
        return;
    bool posted = true;
    if (DataSetSql.state() != dac::DataSetState::Browse) {
        // An edit is always posted, but an insert is posted only when the user typed into it;
        // otherwise Post drops it. posted tells DataRowAfter which case to expect, because either
        // outcome shifts the rows after the inserted one.
        posted = DataSetSql.state() == dac::DataSetState::Edit || Model->InsertTouched();
        // The target is computed before Post, because after the insert is posted or dropped the
        // model rows no longer line up with Current.row().
        const qint64 target = Model->DataRowAfter(Current.row(), posted);
        if (!Post()) {
            // The grid stays on the record that could not be posted.
            QMetaObject::invokeMethod(this, [this] { FollowCurrentRecord(); }, Qt::QueuedConnection);
            return;
        }
        // A target of -1 means the clicked row was the dropped inserted record, so the data set
        // stays where the cancel left it.
        if (target >= 0)
            RunGuarded([&] { DataSetSql.moveTo(target); });
        FollowCurrentRecord();
        return;
    }
    // In browse state the model row is used directly as the data set's row.
    RunGuarded([&] { DataSetSql.moveTo(Current.row()); });
    UpdateNavigator();
}

void TSqlForm::UpdateNavigator()
{
    const bool active = DataSetSql.isActive();
    const bool browse = active && DataSetSql.state() == dac::DataSetState::Browse;
    const bool editing = active && !browse;
    const bool modify = active && DataSetSql.canModify();
    // recNo is 1-based, so row is 0-based, and it is -1 when no data set is open.
    const qint64 row = active ? DataSetSql.recNo() - 1 : -1;
    const bool hasRows = active && DataSetSql.fetchedCount() > 0;
    // The end is reached when there are no rows, or when the last fetched row is current and
    // nothing is left to fetch; e.g. on row 255 of 256 fetched rows with more still to come, Next
    // stays enabled.
    const bool atEnd = !hasRows || (row + 1 >= DataSetSql.fetchedCount() && DataSetSql.exhausted());
    ui->nvFirst->setEnabled(browse && row > 0);
    ui->nvPrior->setEnabled(browse && row > 0);
    ui->nvNext->setEnabled(browse && !atEnd);
    ui->nvLast->setEnabled(browse && !atEnd);
    ui->nvInsert->setEnabled(modify && browse);
    // Delete is also allowed during an edit or insert, even when no rows were fetched.
    ui->nvDelete->setEnabled(modify && (hasRows || editing));
    ui->nvEdit->setEnabled(modify && browse && hasRows);
    ui->nvPost->setEnabled(editing);
    ui->nvCancel->setEnabled(editing);
    ui->nvRefresh->setEnabled(browse);
}

void TSqlForm::First()
{
    // Each move posts first; when the post fails the record stays, and FollowCurrentRecord still
    // refreshes the grid and navigator.
    if (Post())
        RunGuarded([this] { DataSetSql.first(); });
    FollowCurrentRecord();
}

void TSqlForm::Prior()
{
    if (Post())
        RunGuarded([this] { DataSetSql.prior(); });
    FollowCurrentRecord();
}

void TSqlForm::Next()
{
    // Because recNo is 1-based, recNo() is the 0-based index of the next row. FetchUpTo makes that
    // row available first and returns false at the end of the result, in which case no move is
    // made.
    if (Post() && Model->FetchUpTo(DataSetSql.recNo()))
        RunGuarded([this] { DataSetSql.moveTo(DataSetSql.recNo()); });
    FollowCurrentRecord();
}

void TSqlForm::Last()
{
    if (Post()) {
        BusyCursor busy(ui->edtSql);
        // Asks for every row up to the largest index, so the whole result is fetched under the
        // busy cursor.
        Model->FetchUpTo(std::numeric_limits<qint64>::max() - 1);
        // An empty result has no last row to move to.
        if (DataSetSql.fetchedCount() > 0)
            RunGuarded([this] { DataSetSql.moveTo(DataSetSql.fetchedCount() - 1); });
    }
    FollowCurrentRecord();
    ui->grdData->scrollToBottom();
}

void TSqlForm::Insert()
{
    if (Post())
        RunGuarded([this] { DataSetSql.insert(); });
    FollowCurrentRecord();
    ui->grdData->setFocus();
}

void TSqlForm::Delete()
{
    if (!DataSetSql.isActive())
        return;
    // Asks before the data set deletes its current record.
    if (!prompts().confirm(windowTitle(), QStringLiteral("Delete record?")))
        return;
    RunGuarded([this] { DataSetSql.deleteRecord(); });
    FollowCurrentRecord();
}

void TSqlForm::Edit()
{
    RunGuarded([this] { DataSetSql.edit(); });
    FollowCurrentRecord();
    // Opens the grid's editor on the current cell after the data set enters edit.
    ui->grdData->edit(ui->grdData->currentIndex());
}

bool TSqlForm::Post()
{
    if (!DataSetSql.isActive() || DataSetSql.state() == dac::DataSetState::Browse)
        return true;
    // An editor still open in the grid hands over its text first.
    {
        // The visible direct children of the viewport are the open cell editors. commitData hands
        // their text to setData before the post. commitData and closeEditor are protected slots of
        // the view, so they are called by name.
        const auto editors = ui->grdData->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* editor : editors) {
            if (!editor->isVisible())
                continue;
            QMetaObject::invokeMethod(ui->grdData, "commitData", Q_ARG(QWidget*, editor));
            QMetaObject::invokeMethod(ui->grdData, "closeEditor", Q_ARG(QWidget*, editor),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        }
    }
    // Checked after the editors commit, since a committed text can mark the insert as touched.
    if (DataSetSql.state() == dac::DataSetState::Insert && !Model->InsertTouched()) {
        DataSetSql.cancel();
        return true;
    }
    try {
        DataSetSql.post();
    } catch (const SilentAbort&) {
        UpdateNavigator();
        return false;
    } catch (const std::exception& e) {
        // Not an update error (those come through the handler): the record stays in edit.
        AddInfo(exceptionMessage(e));
        AddInfo(QString());
        SetInfoRed();
        SetStatus(exceptionMessage(e));
        UpdateNavigator();
        return false;
    }
    return true;
}

void TSqlForm::Cancel()
{
    DataSetSql.cancel();
    FollowCurrentRecord();
}

void TSqlForm::Refresh()
{
    if (!Post())
        return;
    RunGuarded([this] {
        // The 0-based row is kept across the reopen, e.g. record 300 comes back as row 299 after
        // fetching up to it; if the new result has no such row, no move is made.
        const qint64 row = qMax<qint64>(DataSetSql.recNo() - 1, 0);
        DataSetSql.close();
        DataSetSql.open();
        SetNumericDisplayFormats(DataSetSql);
        Model->Reset();
        if (Model->FetchUpTo(row))
            DataSetSql.moveTo(row);
    });
    FollowCurrentRecord();
}

void InstallSqlFormMaker()
{
    // The maker table is copied, its SqlForm entry is replaced and it is stored back, so the other
    // makers stay as they were.
    TChildWindowMakers makers = childWindowMakers();
    makers.SqlForm = [](QWidget* parent) -> TSqlWindow* { return new TSqlForm(parent); };
    setChildWindowMakers(makers);
}
