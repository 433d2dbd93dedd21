// The "Import Lob" window.
#include "ui/LobImportForm.h"

#include "app/Prompts.h"
#include "app/Skelmar.h"
#include "transfer/FieldTypesInfo.h"
#include "transfer/ImportSession.h"
#include "transfer/LobObjectFactory.h"
#include "transfer/SessionExecutors.h"
#include "ui/ProgressConvertOutputer.h"
#include "ui/RadioGroup.h"
#include "ui_LobImportForm.h"


// Builds the window from the generated UI, groups the radio buttons, hands the shared controls to
// the base class, lists in LockedWhileRunning the controls kept in LockedWhileRunning, and wires
// the signals.
TLobImportForm::TLobImportForm(QWidget* Parent)
    : TTaskFormBase(Parent), ui(std::make_unique<Ui::TLobImportForm>()), Session(std::make_unique<TLobImportSession>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The button order sets the index. rgExt holds {rbExtAll, rbExtCustom}, and rgExtClick and
    // Validate compare that index with TImportExtension::Custom, so this order must match the
    // enum.
    rgImportType = new TRadioGroup(this, {ui->rbInsert, ui->rbUpdate});
    rgExt = new TRadioGroup(this, {ui->rbExtAll, ui->rbExtCustom});
    BindControls(ui->cbbSchema, ui->cbTable, ui->cbLobField, ui->btnStop, ui->pbSave, ui->lblMessage, ui->lblNotify,
                 ui->lblPercent, ui->memOutput);
    LockedWhileRunning = {ui->cbbSchema,      ui->cbTable,         ui->cbLobField,        ui->edtLoadFolder,
                          ui->btnBrowseLoadFolder, ui->chkIncludeSubFolder, ui->cbNameField, ui->chkIncludeNameExt,
                          ui->chkMoreOptions, ui->pnlMoreOptions,  ui->rgImportType,      ui->rgExt,
                          ui->btnImport,      ui->btnSave};

    // The executor is created here and the session in the initializer list, because BindSession
    // takes references to both of them.
    Executor = std::make_unique<TLobImportSessionExecutor>(*TSkelmar::Instance()->LobObjectFactory());
    BindSession(*Session, *Executor, ui->btnSave, ui->btnHelp, QStringLiteral("/blob/import.html"));

    // QComboBox::activated fires only on a user's choice, not on programmatic changes. That is why
    // LoadFromSession calls cbTableChange itself.
    connect(ui->cbTable, &QComboBox::activated, this, [this] { cbTableChange(); });
    connect(rgExt, &QButtonGroup::idClicked, this, [this] { rgExtClick(); });
    connect(ui->chkMoreOptions, &QCheckBox::clicked, this, [this] { chkMoreOptionsChange(); });
    connect(ui->btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(ui->btnBrowseLoadFolder, &QToolButton::clicked, this,
            [this] { BrowseFolder(ui->edtLoadFolder, QStringLiteral("Load From")); });
}

TLobImportForm::~TLobImportForm()
{
    // The outputer goes first, then the task and the executor that runs it.
    Outputer.reset();
    // The explicit resets destroy Session before Executor. Default member destruction would do the
    // reverse, since the header declares Session first.
    Session.reset();
    Executor.reset();
}

void TLobImportForm::ClearFieldLists()
{
    // Used when a saved table cannot be selected, so that no columns of the previously shown table
    // remain.
    for (QComboBox* list : {ui->cbLobField, ui->cbNameField, ui->cbbFileExtensionField, ui->cbbFolderField})
        list->clear();
}

void TLobImportForm::cbTableChange()
{
    // For a blank or whitespace-only table name nothing is loaded, and the column lists keep their
    // previous contents.
    if (ui->cbTable->currentText().trimmed().isEmpty())
        return;
    const auto fields = LoadTableFields(ui->cbbSchema->currentText(), ui->cbTable->currentText());
    // A null result also leaves every list as it was.
    if (!fields)
        return;
    // Only LOB columns are offered for the LOB list. The plain columns feed the filename,
    // extension and folder lists.
    FillList(ui->cbLobField, fields->LobFields);
    FillList(ui->cbNameField, fields->PlainFields);
    FillList(ui->cbbFileExtensionField, fields->PlainFields, false);
    FillList(ui->cbbFolderField, fields->PlainFields, false);
}

void TLobImportForm::rgExtClick()
{
    // The extension box is editable only while the Custom choice is checked.
    ui->edtExt->setEnabled(rgExt->ItemIndex() == int(TImportExtension::Custom));
}

void TLobImportForm::chkMoreOptionsChange()
{
    ui->pnlMoreOptions->setVisible(ui->chkMoreOptions->isChecked());
}

void TLobImportForm::StoreToSession()
{
    // The folder and extension columns are stored only with More Options on, and are empty strings
    // otherwise. AfterLoadFolder keeps its earlier value when the panel is off.
    const bool more = ui->chkMoreOptions->isChecked();
    Session->Schema = ui->cbbSchema->currentText();
    Session->Table = ui->cbTable->currentText();
    Session->LobField = ui->cbLobField->currentText();
    Session->LoadFolder = StoredFolder(ui->edtLoadFolder->text());
    Session->IncludeSubFolder = ui->chkIncludeSubFolder->isChecked();
    Session->NameField = ui->cbNameField->currentText();
    Session->IncludeNameExt = ui->chkIncludeNameExt->isChecked();
    Session->UseMoreOptions = more;
    Session->FolderField = more ? ui->cbbFolderField->currentText() : QString();
    Session->ExtensionField = more ? ui->cbbFileExtensionField->currentText() : QString();
    if (more)
        Session->AfterLoadFolder = ui->chkAfterLoadFrom->isChecked();
    Session->ImportType = TImportMode(rgImportType->ItemIndexOr(int(Session->ImportType)));
    Session->ExtType = TImportExtension(rgExt->ItemIndexOr(int(Session->ExtType)));
    // This tests the checked button's text, not its index. With "All" the stored extension is
    // empty, whatever the edit box holds.
    Session->Ext = rgExt->ItemText() == QLatin1String("All") ? QString() : ui->edtExt->text();
}

void TLobImportForm::LoadFromSession()
{
    // The order matters. The schema is selected first so that cbbSchemaChange can refill the
    // tables, then the table so that cbTableChange can fill the column lists; only then can the
    // saved columns be selected. A saved schema that is not found clears the table list, so no
    // table of another schema stays.
    if (SelectTaskName(ui->cbbSchema, Session->Schema, QStringLiteral("schema")))
        cbbSchemaChange();
    else if (!Session->Schema.isEmpty())
        ui->cbTable->clear();
    if (SelectTaskName(ui->cbTable, Session->Table, QStringLiteral("table")))
        cbTableChange();
    else
        ClearFieldLists();
    SelectTaskName(ui->cbLobField, Session->LobField, QStringLiteral("LOB column"));
    SelectTaskName(ui->cbNameField, Session->NameField, QStringLiteral("column"));
    ui->edtLoadFolder->setText(Session->LoadFolder);
    // SetItemIndex is followed by a direct rgExtClick call so that the extension box's enabled
    // state matches the restored choice.
    rgExt->SetItemIndex(int(Session->ExtType));
    rgExtClick();
    ui->edtExt->setText(Session->Ext);
    rgImportType->SetItemIndex(int(Session->ImportType));
    ui->chkIncludeSubFolder->setChecked(Session->IncludeSubFolder);
    ui->chkIncludeNameExt->setChecked(Session->IncludeNameExt);
    ui->chkMoreOptions->setChecked(Session->UseMoreOptions);
    // setChecked does not emit QCheckBox::clicked, so the panel's visibility is updated by this
    // direct call.
    chkMoreOptionsChange();
    // These fields are restored only with More Options on, mirroring StoreToSession, which leaves
    // them empty otherwise.
    if (Session->UseMoreOptions) {
        SelectTaskName(ui->cbbFileExtensionField, Session->ExtensionField, QStringLiteral("column"));
        SelectTaskName(ui->cbbFolderField, Session->FolderField, QStringLiteral("column"));
        ui->chkAfterLoadFrom->setChecked(Session->AfterLoadFolder);
    }
}

bool TLobImportForm::Validate()
{
    const QString lob = ui->cbLobField->currentText();
    const QString name = ui->cbNameField->currentText();
    const QString ext = ui->cbbFileExtensionField->currentText();
    const QString folder = ui->cbbFolderField->currentText();
    const bool more = ui->chkMoreOptions->isChecked();
    // Every condition is evaluated when the array is built, and the entry order decides which
    // message appears. Example: LOB "DATA" with filename "DATA" passes the first three entries and
    // fails the fourth. The extension and folder comparisons apply only with More Options checked.
    const TValidationCheck checks[] = {
        {ui->cbTable->currentText().isEmpty(), "select a table", ui->cbTable},
        {lob.isEmpty(), "Please select a LOB field", ui->cbLobField},
        {name.isEmpty(), "Please select a filename field", ui->cbNameField},
        {lob == name, "The filename field cannot be same to the lob field", ui->cbNameField},
        {rgExt->ItemIndex() == int(TImportExtension::Custom) && ui->edtExt->text().isEmpty(),
         "Please input file extension", ui->edtExt},
        {ui->edtLoadFolder->text().isEmpty(), "Please select a directory", ui->edtLoadFolder},
        {more && ext == lob, "The file extension field cannot be same to the lob field", ui->cbbFileExtensionField},
        {more && ext == name, "The file extension field cannot be same to the filename field", ui->cbbFileExtensionField},
        {more && folder == lob, "The folder field cannot same to lob field", ui->cbbFolderField},
        {more && folder == name, "The folder field cannot same to filename field", ui->cbbFolderField},
        // Two empty lists name no column and pass.
        {more && !folder.isEmpty() && folder == ext, "The folder field cannot same to file extension field",
         ui->cbbFolderField},
    };
    return PassesChecks(checks);
}

void TLobImportForm::btnImportClick()
{
    // A click during a run does nothing, and Validate is not reached.
    if (!Running && Validate())
        RunImport();
}

void TLobImportForm::RunImport()
{
    // The session and executor bound in the constructor are run by the base class.
    RunSession();
}
