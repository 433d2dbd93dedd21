// The table designer.
#include "ui/CreateTableDlg.h"

#include "app/Prompts.h"
#include "db/DBDictionary.h"
#include "db/TableCreator.h"
#include "db/TableInfo.h"
#include "platform/Text.h"
#include "ui/ControlHelpers.h"
#include "ui/StringGrid.h"
#include "ui/TableCreateExecuteForm.h"
#include "ui_CreateTableDlg.h"

#include <Qsci/qsciscintilla.h>
#include <QHeaderView>

namespace {

// The first item of the type-mode combo; cbbFieldTypeModeChange compares against it to restore the
// detected types.
const QString autoDetect = QStringLiteral("Auto Detect");

QString duplicate(const QString& What, const QString& Name, int EarlierRow, const QString& Row)
{
    // EarlierRow is zero-based and Row is already one-based text, giving for example "Duplicate
    // column name "ID" at row 1 and row 3".
    return QStringLiteral("Duplicate %1 name \"%2\" at row %3 and row %4").arg(What, Name).arg(EarlierRow + 1).arg(Row);
}

// The first row above Row whose trimmed cell equals Row's; -1 when there is none.
int EarlierRowNamed(const TStringGrid* Grid, int Row, int Column, Qt::CaseSensitivity Case)
{
    // Both sides are trimmed before comparing. Only rows above Row are scanned, so the first
    // earlier row is the one reported.
    const QString name = Trim(Grid->CellText(Row, Column));
    for (int earlier = 0; earlier < Row; ++earlier) {
        if (Trim(Grid->CellText(earlier, Column)).compare(name, Case) == 0)
            return earlier;
    }
    return -1;
}

} // namespace

QString NextNumberedName(const QString& Name, int MaxLength, int Digits)
{
    // MaxLength minus Digits UTF-8 bytes are kept for the head, leaving room for "_" and Digits-1
    // zero-padded digits. With MaxLength 30 and Digits 4, "ORDER_ID" becomes "ORDER_ID_001".
    const int keep = MaxLength - Digits;
    const QString head = CutToUtf8Bytes(Name, keep);
    int number = 1;
    const QString rest = Name.mid(head.size());
    // A number is read only when the name is longer than the head and the cut-off tail starts with
    // "_". For example, a 30-byte name ending in "_001" gets the same 26-byte head and "_002"; a
    // tail that does not parse as a number restarts at 1.
    if (Utf8Length(Name) > keep && rest.startsWith(QLatin1Char('_'))) {
        bool isNumber = false;
        const int k = rest.mid(1).toInt(&isNumber);
        if (isNumber)
            number = k + 1;
    }
    return head + QLatin1Char('_') + QStringLiteral("%1").arg(number, Digits - 1, 10, QLatin1Char('0'));
}

TCreateTableDlg::TCreateTableDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TCreateTableDlg>())
{
    ui->setupUi(this);
    // The execute form belongs to the dialog and gets its creator in SetCreator.
    ExecuteForm = std::make_unique<TTableCreateExecuteForm>(this);
    ui->grdColumns->SetTitles({QStringLiteral("Field Name"), QStringLiteral("Data Type"), QStringLiteral("Default"),
                               QStringLiteral("Not Null"), QStringLiteral("Primary Key"), QStringLiteral("Auto Increament")});
    // These columns show check boxes, and a checked cell reads as "1", as Validate expects for the
    // primary key.
    for (int column : {colNotNull, colPrimaryKey, colAutoIncrement})
        ui->grdColumns->SetCheckColumn(column);
    // Only the three text columns stretch; the check columns keep their own width.
    ui->grdColumns->horizontalHeader()->setStretchLastSection(false);
    ui->grdColumns->horizontalHeader()->setSectionResizeMode(colFieldName, QHeaderView::Stretch);
    ui->grdColumns->horizontalHeader()->setSectionResizeMode(colDataType, QHeaderView::Stretch);
    ui->grdColumns->horizontalHeader()->setSectionResizeMode(colDefault, QHeaderView::Stretch);
    ui->grdIndexes->SetTitles({QStringLiteral("Index Name"), QStringLiteral("Columns"), QStringLiteral("Index Type")});
    ui->grdIndexes->SetPickList(colIndexType, {QStringLiteral("UNIQUE"), QStringLiteral("NON_UNIQUE")}, false);
    ui->grdIndexes->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (QToolButton* insert : {ui->btnInsertColumn, ui->btnInsertIndex})
        insert->setText(QStringLiteral("+"));
    for (QToolButton* remove : {ui->btnDeleteColumn, ui->btnDeleteIndex})
        remove->setText(QStringLiteral("\u2212"));
    SetUpSqlEditor(ui->synSql, true);
    ui->pnlSql->hide();
    ui->pcTable->setCurrentWidget(ui->tsIndexes);
    ui->pcTable->setCurrentWidget(ui->tsColumns);

    connect(ui->OKBtn, &QPushButton::clicked, this, &TCreateTableDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TCreateTableDlg::CancelBtnClick);
    // QComboBox::activated fires only on a user's choice, so ResetView calls the handler itself
    // after setting the index.
    connect(ui->cbbChangeView, &QComboBox::activated, this, &TCreateTableDlg::cbbChangeViewChange);
    connect(ui->cbbFieldTypeMode, &QComboBox::activated, this, &TCreateTableDlg::cbbFieldTypeModeChange);
    connect(ui->btnInsertColumn, &QToolButton::clicked, this, &TCreateTableDlg::btnInsertColumnClick);
    connect(ui->btnDeleteColumn, &QToolButton::clicked, this, &TCreateTableDlg::btnDeleteColumnClick);
    connect(ui->btnInsertIndex, &QToolButton::clicked, this, &TCreateTableDlg::btnInsertIndexClick);
    connect(ui->btnDeleteIndex, &QToolButton::clicked, this, &TCreateTableDlg::btnDeleteIndexClick);
}

TCreateTableDlg::~TCreateTableDlg() = default;

void TCreateTableDlg::SetReadOnly()
{
    // ViewOnly also makes table and field names show as stored and makes OK close without creating
    // anything.
    ViewOnly = true;
    for (QWidget* control : std::initializer_list<QWidget*>{ui->cbbSchema, ui->edtTableName, ui->cbbFieldTypeMode})
        control->setEnabled(false);
    for (QWidget* control : std::initializer_list<QWidget*>{ui->btnInsertColumn, ui->btnDeleteColumn, ui->btnInsertIndex,
                                                            ui->btnDeleteIndex, ui->CancelBtn})
        control->hide();
    ui->grdColumns->SetReadOnly(true);
    ui->grdIndexes->SetReadOnly(true);
}

void TCreateTableDlg::SetCreator(TTableCreator* Creator)
{
    // Most later methods dereference Creator, so this must be called before names or table info
    // are loaded.
    this->Creator = Creator;
    ui->grdColumns->SetPickList(colDataType, Creator->FieldTypes, true);
    // Hidden columns are still read by GridsToTableInfo.
    ui->grdColumns->setColumnHidden(colAutoIncrement, !Creator->SupportsAutoIncrement());
    ui->grdColumns->setColumnHidden(colDefault, !Creator->SupportsDefaultValue());
    ui->grdColumns->setColumnHidden(colNotNull, !Creator->SupportsNotNull());
    ui->pcTable->setTabVisible(ui->pcTable->indexOf(ui->tsIndexes), Creator->SupportsIndexes());
    ui->cbbFieldTypeMode->clear();
    // Auto Detect is always item 0, followed by the creator's own type modes.
    ui->cbbFieldTypeMode->addItem(autoDetect);
    ui->cbbFieldTypeMode->addItems(Creator->TypeModes);
    ui->cbbFieldTypeMode->setCurrentIndex(0);
    ExecuteForm->SetCreator(Creator);
}

void TCreateTableDlg::LoadSchemas(TDBDictionary& Dictionary)
{
    // Without schemas the combo stays empty, and GridsToTableInfo then reports an empty schema.
    const bool schemas = Dictionary.HasSchemas();
    ui->lblSchema->setVisible(schemas);
    ui->cbbSchema->setVisible(schemas);
    if (!schemas)
        return;
    ui->cbbSchema->clear();
    ui->cbbSchema->addItems(Dictionary.GetSchemas());
    // Dictionary.Schema is preferred over the current schema. MatchFixedString compares without
    // letter case, and no match leaves no item selected.
    const QString wanted = Dictionary.Schema.isEmpty() ? Dictionary.GetCurrentSchema() : Dictionary.Schema;
    ui->cbbSchema->setCurrentIndex(ui->cbbSchema->findText(wanted, Qt::MatchFixedString));
}

void TCreateTableDlg::SetTableName(const QString& Name)
{
    ui->edtTableName->setText(ViewOnly ? Name : Creator->NormalizeTableName(Name));
}

QString TCreateTableDlg::GetTableName() const
{
    return ui->edtTableName->text();
}

void TCreateTableDlg::ResetGrids()
{
    ui->grdColumns->setRowCount(0);
    ui->grdIndexes->setRowCount(0);
}

void TCreateTableDlg::LoadFieldList()
{
    ResetGrids();
}

QString TCreateTableDlg::ShownFieldName(const QString& Raw) const
{
    // An existing table is shown with its names as stored.
    return ViewOnly ? Raw : Creator->NormalizeFieldName(Raw);
}

void TCreateTableDlg::LoadTableInfo(const TTableInfo& Info)
{
    // A schema that is not in the list leaves no schema selected.
    ui->cbbSchema->setCurrentIndex(ui->cbbSchema->findText(Info.Schema, Qt::MatchFixedString));
    SetTableName(Info.TableName);
    ResetGrids();
    if (Info.FieldNames.isEmpty())
        return;
    TStringGrid* grid = ui->grdColumns;
    QStringList shown;
    for (const QString& raw : Info.FieldNames) {
        QString name = ShownFieldName(raw);
        // A name equal to an earlier shown one in any letter case is renumbered until it is
        // unique. In a read-only view, fields "Id" and "ID" show as "Id" and "ID_001".
        while (shown.contains(name, Qt::CaseInsensitive))
            name = NextNumberedName(name, Creator->MaxFieldNameLength(), 4);
        shown << name;
        // The info is looked up by the raw name because it is keyed that way; a field without a
        // type gets the creator's default type.
        QString type = Info.FieldTypes.value(raw, Qt::CaseInsensitive);
        if (type.isEmpty())
            type = Creator->DefaultType;
        // The detected types are remembered under the shown name, which is the text in the grid
        // that Auto Detect later looks up.
        DetectedTypes.setValue(name, type, Qt::CaseInsensitive);
        const int row = grid->rowCount();
        grid->insertRow(row);
        grid->SetCellText(row, colFieldName, name);
        grid->SetCellText(row, colDataType, type);
        grid->SetCellText(row, colDefault, Info.DefaultValues.value(raw, Qt::CaseInsensitive));
        grid->SetCellText(row, colNotNull, Info.NotNulls.value(raw, Qt::CaseInsensitive));
        grid->SetCellText(row, colPrimaryKey, Info.PrimaryKeys.value(raw, Qt::CaseInsensitive));
        grid->SetCellText(row, colAutoIncrement, Info.AutoIncrements.value(raw, Qt::CaseInsensitive));
    }
    // The grid now holds the detected types, so the mode returns to Auto Detect.
    ui->cbbFieldTypeMode->setCurrentIndex(0);
    for (int i = 0; i < Info.IndexColumns.count(); ++i) {
        const QString index = Info.IndexColumns.nameAt(i);
        const int row = ui->grdIndexes->rowCount();
        ui->grdIndexes->insertRow(row);
        ui->grdIndexes->SetCellText(row, colIndexName, index);
        // Column lists pass through the creator's case adjustment unless the table is only being
        // viewed.
        ui->grdIndexes->SetCellText(row, colIndexColumns,
                                    ViewOnly ? Info.IndexColumns.valueAt(i) : Creator->AdjustNameCase(Info.IndexColumns.valueAt(i)));
        ui->grdIndexes->SetCellText(row, colIndexType, Info.IndexTypes.value(index, Qt::CaseInsensitive));
    }
    ui->pcTable->setCurrentWidget(ui->tsIndexes);
    ui->pcTable->setCurrentWidget(ui->tsColumns);
}

void TCreateTableDlg::ResetView()
{
    ui->cbbChangeView->setCurrentIndex(0);
    cbbChangeViewChange();
}

void TCreateTableDlg::CommitEdits()
{
    ui->grdColumns->CommitEdit();
    ui->grdIndexes->CommitEdit();
}

// Refuse always returns false so callers can return it directly. A null grid only shows the
// message; a row of -1 selects no cell.
bool TCreateTableDlg::Refuse(TStringGrid* Grid, int Row, int Column, const QString& Message)
{
    if (Grid) {
        ui->pcTable->setCurrentWidget(Grid == ui->grdColumns ? ui->tsColumns : ui->tsIndexes);
        Grid->setCurrentCell(Row, Column);
        FocusIfPossible(Grid);
    }
    prompts().information(Message);
    return false;
}

bool TCreateTableDlg::Validate()
{
    // The trimmed name is what gets checked and later stored.
    const QString table = Trim(ui->edtTableName->text());
    if (table.isEmpty()) {
        FocusIfPossible(ui->edtTableName);
        return Refuse(nullptr, 0, 0, QStringLiteral("Please input Table Name"));
    }
    if (const QString problem = Creator->CheckTableName(table); !problem.isEmpty()) {
        FocusIfPossible(ui->edtTableName);
        return Refuse(nullptr, 0, 0, problem);
    }
    TStringGrid* columns = ui->grdColumns;
    if (columns->rowCount() == 0)
        return Refuse(columns, -1, -1, QStringLiteral("No Field, Please add"));
    const QString rowText = QStringLiteral(" Row: ");
    for (int row = 0; row < columns->rowCount(); ++row) {
        const QString n = QString::number(row + 1);
        const QString name = Trim(columns->CellText(row, colFieldName));
        if (name.isEmpty())
            return Refuse(columns, row, colFieldName, QStringLiteral("Please input Field Name, Row: ") + n);
        if (const QString problem = Creator->CheckFieldName(name); !problem.isEmpty())
            return Refuse(columns, row, colFieldName, problem + rowText + n);
        const QString type = columns->CellText(row, colDataType);
        if (Trim(type).isEmpty())
            return Refuse(columns, row, colDataType, QStringLiteral("Please select Data Type, Row: ") + n);
        // A LOB type whose primary-key cell is checked ("1") is refused.
        if (Creator->LobTypes.contains(type, Qt::CaseInsensitive) && columns->CellText(row, colPrimaryKey) == u"1")
            return Refuse(columns, row, colPrimaryKey, QStringLiteral("can not set primary key to data type ") + type);
        // Oracle keeps such names apart only when quoted; the script would confuse them.
        if (const int earlier = EarlierRowNamed(columns, row, colFieldName, Qt::CaseInsensitive); earlier >= 0)
            return Refuse(columns, row, colFieldName, duplicate(QStringLiteral("column"), name, earlier, n));
    }
    TStringGrid* indexes = ui->grdIndexes;
    for (int row = 0; row < indexes->rowCount(); ++row) {
        const QString n = QString::number(row + 1);
        const QString name = Trim(indexes->CellText(row, colIndexName));
        if (name.isEmpty())
            return Refuse(indexes, row, colIndexName, QStringLiteral("Please input Index Name, Row: ") + n);
        if (const QString problem = Creator->CheckIndexName(name); !problem.isEmpty())
            return Refuse(indexes, row, colIndexName, problem + rowText + n);
        // Index rows need a name, a name the creator accepts, and a non-empty column list.
        if (indexes->CellText(row, colIndexColumns).isEmpty())
            return Refuse(indexes, row, colIndexColumns, QStringLiteral("Please input Columns, Row: ") + n);
        // Unlike field names, index names are compared with letter case.
        if (const int earlier = EarlierRowNamed(indexes, row, colIndexName, Qt::CaseSensitive); earlier >= 0)
            return Refuse(indexes, row, colIndexName, duplicate(QStringLiteral("index"), name, earlier, n));
    }
    return true;
}

std::unique_ptr<TTableInfo> TCreateTableDlg::GridsToTableInfo() const
{
    auto info = std::make_unique<TTableInfo>();
    // With no schema selected, the schema stays empty.
    info->Schema = ui->cbbSchema->currentIndex() < 0 ? QString() : ui->cbbSchema->currentText();
    info->TableName = Trim(ui->edtTableName->text());
    const TStringGrid* columns = ui->grdColumns;
    // All field maps are keyed case-insensitively by the trimmed name; Validate has already
    // refused names that differ only in case.
    constexpr Qt::CaseSensitivity byName = Qt::CaseInsensitive;
    for (int row = 0; row < columns->rowCount(); ++row) {
        const QString name = Trim(columns->CellText(row, colFieldName));
        info->FieldNames << name;
        info->FieldTypes.setValue(name, Trim(columns->CellText(row, colDataType)), byName);
        info->NotNulls.setValue(name, columns->CellText(row, colNotNull), byName);
        info->PrimaryKeys.setValue(name, columns->CellText(row, colPrimaryKey), byName);
        info->AutoIncrements.setValue(name, columns->CellText(row, colAutoIncrement), byName);
        info->DefaultValues.setValue(name, Trim(columns->CellText(row, colDefault)), byName);
    }
    const TStringGrid* indexes = ui->grdIndexes;
    for (int row = 0; row < indexes->rowCount(); ++row) {
        const QString name = Trim(indexes->CellText(row, colIndexName));
        info->IndexColumns.setValue(name, Trim(indexes->CellText(row, colIndexColumns)), byName);
        // Any type other than exactly "UNIQUE" after trimming, including an empty cell, is stored
        // as NON_UNIQUE.
        const bool unique = Trim(indexes->CellText(row, colIndexType)) == u"UNIQUE";
        info->IndexTypes.setValue(name, unique ? QStringLiteral("UNIQUE") : QStringLiteral("NON_UNIQUE"), byName);
    }
    return info;
}

QString TCreateTableDlg::CreateTable()
{
    const auto info = GridsToTableInfo();
    // The creator holds the info only while the execute form runs and drops it before the info is
    // destroyed at the end of this method.
    Creator->SetTableInfo(info.get());
    ExecuteForm->ShowForTable();
    Creator->SetTableInfo(nullptr);
    const QString outcome = ExecuteForm->ResultText;
    const QString table = Trim(ui->edtTableName->text());
    // Only "created" and "failed" produce a message; any other result is returned without one.
    if (outcome == u"created")
        prompts().information(QStringLiteral("Table ") + table + QStringLiteral(" created."));
    else if (outcome == u"failed")
        prompts().information(QStringLiteral("Table ") + table + QStringLiteral(" create failed."));
    return outcome;
}

void TCreateTableDlg::OKBtnClick()
{
    CommitEdits();
    // A read-only view just closes, without validation.
    if (ViewOnly) {
        accept();
        return;
    }
    Created = false;
    // Validation runs first; after a refusal or a failed create the dialog stays open and Created
    // stays false.
    if (Validate() && CreateTable() == u"created") {
        Created = true;
        accept();
    }
}

void TCreateTableDlg::CancelBtnClick()
{
    Created = false;
    reject();
}

void TCreateTableDlg::cbbChangeViewChange()
{
    // Item 0 is the design view; any other item shows the generated SQL.
    const bool design = ui->cbbChangeView->currentIndex() == 0;
    ui->pnlDesign->setVisible(design);
    ui->pnlSql->setVisible(!design);
    if (design)
        return;
    // Pending cell edits are committed first so that the script includes the cell still being
    // edited.
    CommitEdits();
    const auto info = GridsToTableInfo();
    Creator->SetTableInfo(info.get());
    // On an exception the creator's pointer is cleared before the info is destroyed, and the
    // exception is rethrown.
    try {
        Creator->BuildScript();
        ui->synSql->setText(Creator->GetScript());
    } catch (...) {
        Creator->SetTableInfo(nullptr);
        throw;
    }
    Creator->SetTableInfo(nullptr);
}

void TCreateTableDlg::cbbFieldTypeModeChange()
{
    CommitEdits();
    const QString mode = ui->cbbFieldTypeMode->currentText();
    TStringGrid* grid = ui->grdColumns;
    for (int row = 0; row < grid->rowCount(); ++row) {
        // Auto Detect puts back each row's type remembered from LoadTableInfo under its field
        // name; any other mode writes the mode's text into every row.
        const QString type = mode == autoDetect
                               ? DetectedTypes.value(grid->CellText(row, colFieldName), Qt::CaseInsensitive)
                               : mode;
        grid->SetCellText(row, colDataType, type);
    }
}

void TCreateTableDlg::InsertRow(TStringGrid* Grid)
{
    CommitEdits();
    // A current row past the end is pulled back to the last row. The new row goes after the
    // current one, is appended when there is none, and goes at 0 in an empty grid. For example,
    // with three rows and row 1 current, the new row goes at 2; with no current row, it goes at 3.
    int row = Grid->currentRow();
    if (row >= Grid->rowCount())
        row = Grid->rowCount() - 1;
    const int at = Grid->rowCount() == 0 ? 0 : (row < 0 ? Grid->rowCount() : row + 1);
    Grid->InsertEmptyRow(at);
    Grid->setCurrentCell(at, 0);
}

void TCreateTableDlg::DeleteRow(TStringGrid* Grid, const QString& Message)
{
    // An empty grid does nothing, and with no current row only the message is shown.
    if (Grid->rowCount() == 0)
        return;
    CommitEdits();
    const int row = Grid->currentRow();
    if (row < 0) {
        prompts().information(Message);
        return;
    }
    Grid->removeRow(row);
}

void TCreateTableDlg::btnInsertColumnClick()
{
    InsertRow(ui->grdColumns);
}

void TCreateTableDlg::btnDeleteColumnClick()
{
    DeleteRow(ui->grdColumns, QStringLiteral("Please select the COLUMN you want to delete."));
}

void TCreateTableDlg::btnInsertIndexClick()
{
    InsertRow(ui->grdIndexes);
}

void TCreateTableDlg::btnDeleteIndexClick()
{
    DeleteRow(ui->grdIndexes, QStringLiteral("Please select the INDEX you want to delete."));
}
