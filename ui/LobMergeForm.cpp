// The "Merge LOBs to a file" window.
#include "ui/LobMergeForm.h"

#include "app/DebugHelper.h"
#include "app/FileFilter.h"
#include "app/Prompts.h"
#include "transfer/FieldTypesInfo.h"
#include "transfer/LobMerger.h"
#include "ui/ControlHelpers.h"
#include "ui/ProgressConvertOutputer.h"
#include "ui_LobMergeForm.h"

#include <QFileInfo>
#include <QLineEdit>

// Unlike the import window, no session or executor is bound here. A TLobMerger is created for each
// run instead.
TLobMergeForm::TLobMergeForm(QWidget* Parent) : TTaskFormBase(Parent), ui(std::make_unique<Ui::TLobMergeForm>())
{
    ui->setupUi(this);
    BindControls(ui->cbbSchema, ui->cbTable, ui->cbLobField, ui->btnStop, ui->pbSave, ui->lblMessage, ui->lblNotify,
                 ui->lblPercent, ui->memOutput);
    LockedWhileRunning = {ui->cbbSchema, ui->cbTable,          ui->cbLobField, ui->memWhere,
                          ui->edtSaveFile, ui->btnBrowseSaveFile, ui->btnSave};

    // Columns are loaded when a name is chosen or its typing ends, not on every keystroke.
    connect(ui->cbTable, &QComboBox::activated, this, [this] { cbTableChange(); });
    // editingFinished also fires when focus leaves the box. Comparing "schema.table" with
    // LoadedTable avoids a reload when nothing changed. Example: "HR" and "EMP" give "HR.EMP".
    connect(ui->cbTable->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (ui->cbbSchema->currentText() + QLatin1Char('.') + ui->cbTable->currentText() != LoadedTable)
            cbTableChange();
    });
    connect(ui->btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(ui->btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
    connect(ui->btnBrowseSaveFile, &QToolButton::clicked, this, [this] { BrowseOutput(); });
}

TLobMergeForm::~TLobMergeForm() = default;

void TLobMergeForm::cbTableChange()
{
    const QString schema = ui->cbbSchema->currentText();
    const QString table = ui->cbTable->currentText();
    // LoadedTable is recorded before the empty check. With an empty name the LOB list is not
    // cleared.
    LoadedTable = schema + QLatin1Char('.') + table;
    if (table.isEmpty())
        return;
    auto fields = std::make_unique<TTableFieldTypesInfo>();
    fields->SetDBFactory(&DBFactory());
    // A name from the list goes through LoadTableFields. Any other name is loaded directly, and
    // any std::exception leaves fields null.
    if (FindComboName(ui->cbTable, table) >= 0) {
        fields = LoadTableFields(schema, table);
    } else {
        // A typed name that is no table of the list: no columns, and no error for it.
        try {
            fields->Load(schema, table);
        } catch (const std::exception&) {
            fields.reset();
        }
    }
    // Null fields give an empty LOB list.
    FillList(ui->cbLobField, fields ? fields->LobFields : QStringList());
}

void TLobMergeForm::BrowseOutput()
{
    const QString file = prompts().saveFileName(QStringLiteral("Save to file"), ui->edtSaveFile->text(),
                                                qtFileFilter(QStringLiteral("All Files (*.*)|*.*")));
    if (file.isEmpty())
        return;
    ui->edtSaveFile->setText(file);
    // Remembering the file picked in the dialog keeps MayWriteOutput from asking a second time. A
    // cancelled dialog changes nothing.
    ChosenFile = file;
}

bool TLobMergeForm::Validate()
{
    const TValidationCheck checks[] = {
        {ui->cbTable->currentText().isEmpty(), "select a table", ui->cbTable},
        {ui->cbLobField->currentText().isEmpty(), "select a lob field", ui->cbLobField},
        {ui->edtSaveFile->text().isEmpty(), "select a file", ui->edtSaveFile},
    };
    return PassesChecks(checks);
}

bool TLobMergeForm::MayWriteOutput()
{
    const QString file = ui->edtSaveFile->text();
    // Example: "/tmp/a.bin" picked in the dialog passes at once. The same path typed over another
    // name of an existing file asks, and only Yes proceeds.
    if (file == ChosenFile || !QFileInfo::exists(file))
        return true;
    return prompts().question(QStringLiteral("The file \"%1\" already exists. Replace it?").arg(file)) == Prompts::Yes;
}

void TLobMergeForm::btnSaveClick()
{
    if (!Running && Validate() && MayWriteOutput())
        RunMerge();
}

void TLobMergeForm::RunMerge()
{
    // The merger's Status is given to the outputer for this run.
    Merger = std::make_unique<TLobMerger>(DBFactory());
    Merger->SetSchema(ui->cbbSchema->currentText());
    Merger->SetTable(ui->cbTable->currentText());
    Merger->SetWhere(ui->memWhere->toPlainText());
    Merger->SetLobColumn(ui->cbLobField->currentText());
    Merger->SetFileName(ui->edtSaveFile->text());
    Outputer->SetStatus(&Merger->Status);
    Outputer->Attach();
    const auto finish = [this] {
        // The status pointer is cleared before the merger that owns Status is destroyed.
        Outputer->SetStatus(nullptr);
        Merger.reset();
        // The merge's errors are on the "Output" page; they must not be reported with a later run.
        TExceptionStat::Clear();
    };
    // Clean-up runs on both the normal and the exceptional exit, and the exception is rethrown
    // afterwards.
    try {
        RunTask([this] { Merger->Run(); });
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TLobMergeForm::btnStopClick()
{
    // Acts only while a merge is in progress, since Merger exists only then.
    if (Merger)
        Merger->Cancel();
}
