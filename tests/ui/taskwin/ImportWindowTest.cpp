// The import window on the embedded engine.
#include "platform/IniFile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/taskwin/TaskWindowFixture.h"
#include "transfer/ImportSession.h"
#include "ui/ControlHelpers.h"
#include "ui/LobImportForm.h"
#include "ui_LobImportForm.h"

namespace {

// Tests the LOB import window against MAIN.FILES; makeForm builds each form with the table, the
// LOB and name columns and the in folder already chosen.
class ImportWindowTest : public TaskWindowTest {
protected:
    void SetUp() override
    {
        TaskWindowTest::SetUp();
        form = makeForm();
    }
    void TearDown() override
    {
        // The form is destroyed before the base teardown runs.
        form.reset();
        TaskWindowTest::TearDown();
    }
    // FILES, named by NAME, with the files of the folder "in".
    std::unique_ptr<TLobImportForm> makeForm()
    {
        auto f = std::make_unique<TLobImportForm>();
        f->InitLists();
        f->SelectTable(QStringLiteral("MAIN"), QStringLiteral("FILES"));
        SelectComboName(f->ui->cbLobField, QStringLiteral("CONTENT"));
        SelectComboName(f->ui->cbNameField, QStringLiteral("NAME"));
        f->ui->edtLoadFolder->setText(path(QStringLiteral("in")));
        return f;
    }
    void writeInput()
    {
        // Three input files, one of them in a sub folder, for the tests that import from in.
        QDir().mkpath(path(QStringLiteral("in/sub")));
        writeBytes(path(QStringLiteral("in/a.txt")), "A");
        writeBytes(path(QStringLiteral("in/b.dat")), "B");
        writeBytes(path(QStringLiteral("in/sub/c.txt")), "C");
    }
    std::unique_ptr<TLobImportForm> form;
};

} // namespace

TEST_F(ImportWindowTest, ChecksRefuseTheRunOneAtATimeWithTheFocusMoved)
{
    prompts.strict = false;
    // Opens the more options and picks the extension and folder columns; an empty name is passed
    // where a case picks no column there.
    const auto more = [](TLobImportForm& f, const char* ext, const char* folder) {
        f.ui->chkMoreOptions->click();
        SelectComboName(f.ui->cbbFileExtensionField, QString::fromUtf8(ext));
        SelectComboName(f.ui->cbbFolderField, QString::fromUtf8(folder));
    };
    // A character LOB is also a plain column: NOTES has ID and BODY.
    const auto notes = [](TLobImportForm& f) {
        f.SelectTable(QStringLiteral("MAIN"), QStringLiteral("NOTES"));
        SelectComboName(f.ui->cbNameField, QStringLiteral("ID"));
    };
    // Checks run in order and the first failure reports. An empty message and focus mean the form
    // must pass with no notice.
    const struct {
        std::function<void(TLobImportForm&)> input;
        const char* message; // empty: the check passes
        const char* focus;
    } cases[] = {
        {[](TLobImportForm& f) { f.ui->cbTable->setCurrentIndex(-1); }, "select a table", "cbTable"},
        {[](TLobImportForm& f) { f.ui->cbLobField->setCurrentIndex(-1); }, "Please select a LOB field", "cbLobField"},
        {[](TLobImportForm& f) { f.ui->cbNameField->setCurrentIndex(-1); }, "Please select a filename field", "cbNameField"},
        {[&](TLobImportForm& f) {
             notes(f);
             SelectComboName(f.ui->cbNameField, QStringLiteral("BODY"));
         },
         "The filename field cannot be same to the lob field", "cbNameField"},
        {[](TLobImportForm& f) {
             f.ui->rbExtCustom->click();
             f.ui->edtExt->clear();
         },
         "Please input file extension", "edtExt"},
        {[](TLobImportForm& f) { f.ui->edtLoadFolder->clear(); }, "Please select a directory", "edtLoadFolder"},
        {[&](TLobImportForm& f) {
             notes(f);
             more(f, "BODY", "");
         },
         "The file extension field cannot be same to the lob field", "cbbFileExtensionField"},
        {[&](TLobImportForm& f) { more(f, "NAME", "FOLDER"); },
         "The file extension field cannot be same to the filename field", "cbbFileExtensionField"},
        {[&](TLobImportForm& f) {
             notes(f);
             more(f, "", "BODY");
         },
         "The folder field cannot same to lob field", "cbbFolderField"},
        {[&](TLobImportForm& f) { more(f, "EXT", "NAME"); }, "The folder field cannot same to filename field",
         "cbbFolderField"},
        {[&](TLobImportForm& f) { more(f, "EXT", "EXT"); }, "The folder field cannot same to file extension field",
         "cbbFolderField"},
        {[&](TLobImportForm& f) { more(f, "", ""); }, "", ""},
        {[&](TLobImportForm& f) { more(f, "", "FOLDER"); }, "", ""},
        {[](TLobImportForm& f) { f.ui->rbExtCustom->click(); }, "", ""},
    };
    for (const auto& c : cases) {
        form = makeForm();
        form->show();
        c.input(*form);
        prompts.informations.clear();
        const QString message = QString::fromUtf8(c.message);
        // Validate returns true only for the cases with no message, and then shows nothing.
        EXPECT_EQ(form->Validate(), message.isEmpty()) << c.message;
        EXPECT_EQ(prompts.informations, message.isEmpty() ? QStringList() : QStringList{message});
        // Focus is only checked for a refused form.
        if (!message.isEmpty()) {
            ASSERT_TRUE(form->focusWidget()) << c.message;
            EXPECT_EQ(form->focusWidget()->objectName(), QString::fromUtf8(c.focus)) << c.message;
        }
    }
}

TEST_F(ImportWindowTest, ImportsTheFilesOfTheFolderWithTheirExtensionsAndFolders)
{
    writeInput();
    // Sub folders are included, the extension and folder columns are picked, and chkAfterLoadFrom
    // is ticked before the import.
    form->ui->chkIncludeSubFolder->click();
    form->ui->chkMoreOptions->click();
    EXPECT_TRUE(form->ui->pnlMoreOptions->isVisibleTo(form.get()));
    SelectComboName(form->ui->cbbFileExtensionField, QStringLiteral("EXT"));
    SelectComboName(form->ui->cbbFolderField, QStringLiteral("FOLDER"));
    form->ui->chkAfterLoadFrom->click();
    form->ui->btnImport->click();
    // Each name is stored without its extension, which goes to EXT, and FOLDER gets the name of
    // the file's own folder: sub/c.txt gives c, txt and sub.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(NAME || '/' || EXT || '/' || FOLDER || '/' || CONTENT, ',') "
                                    "from (select * from FILES order by NAME)")),
              QStringLiteral("a/txt/in/A,b/dat/in/B,c/txt/sub/C"));
    EXPECT_FALSE(form->ui->btnStop->isEnabled());
}

TEST_F(ImportWindowTest, AllStoresNoExtensionAndHiddenMoreOptionsStoreNothing)
{
    // AfterLoadFolder is set on the session directly to see whether storing with the more options
    // off keeps it.
    form->Session->AfterLoadFolder = true;
    form->ui->chkMoreOptions->click();
    SelectComboName(form->ui->cbbFolderField, QStringLiteral("FOLDER"));
    form->ui->chkAfterLoadFrom->setChecked(false);
    // The second click turns the more options off again, so neither the folder choice nor the
    // unticked box may be stored.
    form->ui->chkMoreOptions->click();
    form->StoreToSession();
    EXPECT_EQ(form->Session->Ext, QString()) << "\"All\" with \"dat\" in the edit";
    EXPECT_EQ(form->Session->FolderField, QString());
    EXPECT_TRUE(form->Session->AfterLoadFolder) << "kept while the options are off";
    // With custom chosen, the dat in the edit is stored.
    form->ui->rbExtCustom->click();
    form->StoreToSession();
    EXPECT_EQ(form->Session->Ext, QStringLiteral("dat"));
}

TEST_F(ImportWindowTest, ATaskIsShownAsSavedAndSavedBackByteForByte)
{
    // A session saved by the session class itself, with a custom extension, update mode and, of
    // the more options, only the extension column.
    TLobImportSession written;
    written.Schema = QStringLiteral("MAIN");
    written.Table = QStringLiteral("FILES");
    written.LobField = QStringLiteral("CONTENT");
    written.LoadFolder = path(QStringLiteral("in"));
    written.IncludeSubFolder = true;
    written.NameField = QStringLiteral("NAME");
    written.ImportType = TImportMode::Update;
    written.ExtType = TImportExtension::Custom;
    written.Ext = QStringLiteral("txt");
    written.UseMoreOptions = true;
    written.ExtensionField = QStringLiteral("EXT");
    written.AfterLoadFolder = true;
    const QString task = path(QStringLiteral("task.ilt"));
    written.SaveToFile(task);
    const QByteArray original = readBytes(task);

    TLobImportForm loaded;
    loaded.InitLists();
    loaded.LoadTask(task);
    EXPECT_TRUE(loaded.ui->pnlMoreOptions->isVisibleTo(&loaded));
    EXPECT_EQ(loaded.ui->cbbFileExtensionField->currentText(), QStringLiteral("EXT"));
    // No folder column was written, so none is selected.
    EXPECT_EQ(loaded.ui->cbbFolderField->currentIndex(), -1);
    EXPECT_TRUE(loaded.ui->chkAfterLoadFrom->isChecked());
    EXPECT_TRUE(loaded.ui->edtExt->isEnabled());
    EXPECT_TRUE(loaded.ui->rbUpdate->isChecked());
    answerSaveWindow(task);
    loaded.ui->btnSave->click();
    // Saving the loaded task back gives the same bytes.
    EXPECT_EQ(readBytes(task), original);
}

TEST_F(ImportWindowTest, ATaskWhoseLobColumnWasRenamedSelectsNothingAndLeavesTheTableAlone)
{
    writeInput();
    const QString task = path(QStringLiteral("renamed.ilt"));
    answerSaveWindow(task);
    form->ui->btnSave->click();
    prompts.onExec = nullptr;
    // The LOB column is renamed after the task is saved.
    runSql(QStringLiteral("alter table FILES rename column CONTENT to BODY;"));

    TLobImportForm reopened;
    reopened.InitLists();
    reopened.LoadTask(task);
    EXPECT_EQ(reopened.ui->cbTable->currentText(), QStringLiteral("FILES"));
    EXPECT_EQ(items(reopened.ui->cbLobField), QStringList{"BODY"});
    // The renamed column is offered but not picked in place of CONTENT, and the output names
    // CONTENT as missing.
    EXPECT_EQ(reopened.ui->cbLobField->currentIndex(), -1) << "not the first LOB column";
    EXPECT_TRUE(reopened.ui->memOutput->toPlainText().contains(QStringLiteral("\"CONTENT\"")))
        << reopened.ui->memOutput->toPlainText().toStdString();
    prompts.strict = false;
    reopened.ui->btnImport->click();
    // The import is refused at the LOB check, and the count shows that no row was added to FILES.
    EXPECT_EQ(prompts.informations, QStringList{"Please select a LOB field"});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FILES")), QStringLiteral("0"));
}
