// The "Export Lob" window.
#include "ui/LobExportForm.h"

#include "app/AppSettings.h"
#include "app/Prompts.h"
#include "app/Skelmar.h"
#include "db/DBDictionary.h"
#include "db/DBObjectFactory.h"
#include "transfer/ExportSession.h"
#include "transfer/FieldTypesInfo.h"
#include "transfer/LobObjectFactory.h"
#include "transfer/SessionExecutors.h"
#include "transfer/TaskText.h"
#include "ui/ControlHelpers.h"
#include "ui/ProgressConvertOutputer.h"
#include "ui/RadioGroup.h"
#include "ui_LobExportForm.h"

#include <QFileInfo>
#include <algorithm>

TLobExportForm::TLobExportForm(QWidget* Parent)
    : TTaskFormBase(Parent), ui(std::make_unique<Ui::TLobExportForm>()), Session(std::make_unique<TLobExportSession>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The order of the buttons in each group sets the ItemIndex values that are converted to and
    // from TExportFrom, TExportNaming, TExportExtension and the sub-folder rule.
    rgFromType = new TRadioGroup(this, {ui->rbFromTable, ui->rbFromQuery});
    rgName = new TRadioGroup(this, {ui->rbNameByField, ui->rbNameBySerial});
    rgExt = new TRadioGroup(this, {ui->rbExtByField, ui->rbExtCustom});
    rgSubFolders = new TRadioGroup(this, {ui->rbSubNone, ui->rbSubPer, ui->rbSubByField});
    BindControls(ui->cbbSchema, ui->cbTable, ui->cbLobField, ui->btnStop, ui->pbSave, ui->lblMessage, ui->lblNotify,
                 ui->lblPercent, ui->memOutput);
    LockedWhileRunning = {ui->rgFromType, ui->cbbSchema, ui->cbTable,  ui->memWhere, ui->edtQuery,
                          ui->cbLobField, ui->btnShowLob, ui->rgName,   ui->rgExt,    ui->deSaveTo,
                          ui->btnBrowseSaveTo, ui->rgSubFolders, ui->btnExport, ui->btnSave};

    // The executor is built from the LOB object factory of the application's TSkelmar instance.
    Executor = std::make_unique<TLobExportSessionExecutor>(*TSkelmar::Instance()->LobObjectFactory());
    BindSession(*Session, *Executor, ui->btnSave, ui->btnHelp, QStringLiteral("/blob/export.html"));

    connect(ui->cbTable, &QComboBox::activated, this, [this] { cbTableChange(); });
    connect(rgFromType, &QButtonGroup::idClicked, this, [this] { rgFromTypeClick(); });
    connect(rgExt, &QButtonGroup::idClicked, this, [this] { rgExtClick(); });
    connect(ui->btnShowLob, &QPushButton::clicked, this, [this] { btnShowLobClick(); });
    connect(ui->btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(ui->btnBrowseSaveTo, &QToolButton::clicked, this, [this] { BrowseFolder(ui->deSaveTo, QStringLiteral("Save To")); });
}

TLobExportForm::~TLobExportForm()
{
    // The outputer goes first, then the task and the executor that runs it.
    Outputer.reset();
    Session.reset();
    Executor.reset();
}

bool TLobExportForm::TableMode() const
{
    // Any choice other than the query one counts as table mode.
    return rgFromType->ItemIndex() != int(TExportFrom::Query);
}

void TLobExportForm::ClearFieldLists()
{
    for (QComboBox* list : {ui->cbLobField, ui->cbNameField, ui->cbExtField, ui->cbSubFolderField})
        list->clear();
}

void TLobExportForm::cbTableChange()
{
    const QString schema = ui->cbbSchema->currentText();
    const QString table = ui->cbTable->currentText();
    // A blank table name does nothing, and a failed field load leaves the lists as they were.
    if (table.trimmed().isEmpty())
        return;
    const auto fields = LoadTableFields(schema, table);
    if (!fields)
        return;
    FillFieldCombos(*fields);
    // When the table gives no column usable as a name, the fields are read instead from a
    // select-all query built by the dictionary, but only when building that SQL succeeds.
    if (ui->cbNameField->count() == 0) {
        QString sql;
        if (ShowingErrors([&] { sql = DBFactory().GetDictionary()->GetSelectAllSQL(schema, table); }))
            LoadFieldsFromQuery(sql);
    }
}

void TLobExportForm::FillFieldCombos(const TFieldTypesInfo& Fields)
{
    FillList(ui->cbLobField, Fields.LobFields);
    // The LOB list always gets LobFields; the three naming lists get all fields when
    // UseLobValueAsName is on, and only PlainFields otherwise.
    const QStringList& naming = TSkelmarSettings::UseLobValueAsName ? Fields.AllFields : Fields.PlainFields;
    for (QComboBox* list : {ui->cbExtField, ui->cbNameField, ui->cbSubFolderField})
        FillList(list, naming);
}

void TLobExportForm::LoadFieldsFromQuery(const QString& Sql)
{
    // The cleared lists stay empty when the query's fields cannot be loaded.
    for (QComboBox* list : {ui->cbLobField, ui->cbNameField, ui->cbExtField})
        list->clear();
    TQueryFieldTypesInfo fields;
    fields.SetConnection(DBFactory().GetConnection());
    if (ShowingErrors([&] { fields.Load(Sql); }))
        FillFieldCombos(fields);
}

void TLobExportForm::ShowQueryFields()
{
    LoadFieldsFromQuery(GetQueryText());
}

QString TLobExportForm::GetQueryText() const
{
    QString text = ui->edtQuery->toPlainText();
    qsizetype start = 0;
    qsizetype end = text.size();
    // Every character at or below a space, control characters included, is trimmed from both ends,
    // and then one trailing semicolon is dropped. For example, "  select * from t;;\n" becomes
    // "select * from t;".
    while (start < end && text[start] <= QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] <= QLatin1Char(' '))
        --end;
    text = text.mid(start, end - start);
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    return text;
}

void TLobExportForm::rgFromTypeClick()
{
    const bool table = TableMode();
    for (QWidget* control : {static_cast<QWidget*>(ui->lblSchema), static_cast<QWidget*>(ui->lblTable),
                             static_cast<QWidget*>(ui->lblWhere), static_cast<QWidget*>(ui->cbbSchema),
                             static_cast<QWidget*>(ui->cbTable), static_cast<QWidget*>(ui->memWhere)})
        control->setVisible(table);
    ui->lblQuery->setVisible(!table);
    ui->edtQuery->setVisible(!table);
    // Table mode reloads the fields from the chosen table; query mode clears all four lists and
    // does not read the query.
    if (table)
        cbTableChange();
    else
        ClearFieldLists();
}

void TLobExportForm::rgExtClick()
{
    // The custom extension box is usable only for the Fixed extension choice.
    ui->edtExt->setEnabled(rgExt->ItemIndex() == int(TExportExtension::Fixed));
}

void TLobExportForm::btnShowLobClick()
{
    // In query mode, a blank query leaves the lists as they are.
    if (TableMode())
        cbTableChange();
    else if (!ui->edtQuery->toPlainText().trimmed().isEmpty())
        ShowQueryFields();
}

void TLobExportForm::StoreToSession()
{
    // ItemIndexOr is given the session's current value as its fallback for each radio group.
    Session->FromType = TExportFrom(rgFromType->ItemIndexOr(int(Session->FromType)));
    Session->Schema = ui->cbbSchema->currentText();
    Session->Table = ui->cbTable->currentText();
    Session->Where = SqlToOneLine(ui->memWhere->toPlainText());
    Session->Query = SqlToOneLine(GetQueryText());
    Session->LobField = ui->cbLobField->currentText();
    Session->NameType = TExportNaming(rgName->ItemIndexOr(int(Session->NameType)));
    Session->NameField = ui->cbNameField->currentText();
    Session->ExtType = TExportExtension(rgExt->ItemIndexOr(int(Session->ExtType)));
    Session->ExtField = ui->cbExtField->currentText();
    Session->Ext = ui->edtExt->text();
    Session->UnloadFolder = StoredFolder(ui->deSaveTo->text());
    Session->SetSubFolderCreateType(rgSubFolders->ItemIndex());
    // A count the spin box cannot show (a task file may hold 0) stays while no count is used.
    const int count = ui->seSubCount->value();
    // For example, a task holding SubCount 0 with a spin minimum of 1 shows 1; if the spin box
    // still reads 1 and the rule is not ByCount, count equals shown and 0 is kept, but a value of
    // 5 would be stored.
    const int shown = std::clamp(Session->SubCount, ui->seSubCount->minimum(), ui->seSubCount->maximum());
    if (Session->SubFolderCreateType == TSubFolderRule::ByCount || count != shown)
        Session->SubCount = count;
    Session->SubField = ui->cbSubFolderField->currentText();
}

void TLobExportForm::LoadFromSession()
{
    rgFromType->SetItemIndex(int(Session->FromType));
    // This runs first, so the controls' visibility and the field lists match the task's mode
    // before any names are selected.
    rgFromTypeClick();
    if (TableMode()) {
        const bool schemaFound = SelectTaskName(ui->cbbSchema, Session->Schema, QStringLiteral("schema"));
        // A schema that is named but not found clears the table list, so the table lookup that
        // follows fails and the field lists are cleared.
        if (schemaFound)
            cbbSchemaChange();
        else if (!Session->Schema.isEmpty())
            ui->cbTable->clear();
        if (SelectTaskName(ui->cbTable, Session->Table, QStringLiteral("table")))
            cbTableChange();
        else
            ClearFieldLists();
    } else {
        // The hidden table choice is kept as the task has it, so that saving changes nothing.
        SelectTable(Session->Schema, Session->Table, false);
        ui->edtQuery->setPlainText(Session->Query);
        if (!Session->Query.trimmed().isEmpty())
            ShowQueryFields();
    }
    // The where text is restored in both modes.
    ui->memWhere->setPlainText(Session->Where);
    // The column selections come after the field lists were filled above; selecting them earlier
    // would find empty lists.
    SelectTaskName(ui->cbLobField, Session->LobField, QStringLiteral("LOB column"));
    rgName->SetItemIndex(int(Session->NameType));
    SelectTaskName(ui->cbNameField, Session->NameField, QStringLiteral("column"));
    rgExt->SetItemIndex(int(Session->ExtType));
    SelectTaskName(ui->cbExtField, Session->ExtField, QStringLiteral("column"));
    // This runs after the extension choice is set, so the custom extension box is enabled to match
    // it.
    rgExtClick();
    ui->edtExt->setText(Session->Ext);
    ui->deSaveTo->setText(Session->UnloadFolder);
    rgSubFolders->SetItemIndex(int(Session->SubFolderCreateType));
    ui->seSubCount->setValue(Session->SubCount);
    SelectTaskName(ui->cbSubFolderField, Session->SubField, QStringLiteral("column"));
}

bool TLobExportForm::Validate()
{
    // The placeholder "select a directory" counts as no folder; the folder text is trimmed only
    // for the existence test.
    const QString folder = ui->deSaveTo->text();
    const bool byNameField = rgName->ItemIndex() == int(TExportNaming::FromField);
    const bool byExtField = rgExt->ItemIndex() == int(TExportExtension::FromField);
    const TValidationCheck checks[] = {
        {TableMode() && ui->cbTable->currentText().isEmpty(), "select a table", ui->cbTable},
        {!TableMode() && ui->edtQuery->toPlainText().trimmed().isEmpty(), "input a query", ui->edtQuery},
        {ui->cbLobField->currentText().isEmpty(), "select a lob field", ui->cbLobField},
        {byNameField && ui->cbNameField->currentText().isEmpty(), "select a field as name", ui->cbNameField},
        {byExtField && ui->cbExtField->currentText().isEmpty(), "select a field as file extension", ui->cbExtField},
        {folder.isEmpty() || folder == QLatin1String("select a directory"), "select a directory", ui->deSaveTo},
        {!QFileInfo(folder.trimmed()).isDir(), "The \"Save To\" folder is not exists.", ui->deSaveTo},
        {rgSubFolders->ItemIndex() == int(TSubFolderRule::ByField) && ui->cbSubFolderField->currentText().isEmpty(),
         "select a field as sub folder", ui->cbSubFolderField},
    };
    return PassesChecks(checks);
}

void TLobExportForm::btnExportClick()
{
    // While a run is going, a second click starts nothing.
    if (!Running && Validate())
        RunExport();
}

void TLobExportForm::RunExport()
{
    RunSession();
}
