// The export window on the embedded engine.
#include "app/AppSettings.h"
#include "platform/IniFile.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/taskwin/TaskWindowFixture.h"
#include "transfer/ExportSession.h"
#include "ui/ControlHelpers.h"
#include "ui/LobExportForm.h"
#include "ui/RadioGroup.h"
#include "ui_LobExportForm.h"

#include <QFile>

namespace {

// Tests the LOB export window against the embedded engine's MAIN schema; each test gets a fresh
// TLobExportForm with its lists filled in.
class ExportWindowTest : public TaskWindowTest {
protected:
    void SetUp() override
    {
        TaskWindowTest::SetUp();
        form = std::make_unique<TLobExportForm>();
        // Every form in these tests has InitLists called before any selection or LoadTask.
        form->InitLists();
    }
    void TearDown() override
    {
        // The form is destroyed before the base teardown runs.
        form.reset();
        TaskWindowTest::TearDown();
    }
    // PHOTOS named by NAME and EXT into the folder "out".
    void fillIn()
    {
        form->SelectTable(QStringLiteral("MAIN"), QStringLiteral("PHOTOS"));
        // Each naming radio button is clicked before its column is chosen.
        form->ui->rbNameByField->click();
        SelectComboName(form->ui->cbNameField, QStringLiteral("NAME"));
        form->ui->rbExtByField->click();
        SelectComboName(form->ui->cbExtField, QStringLiteral("EXT"));
        // The folder is made first because validation refuses a Save To folder that does not
        // exist.
        QDir().mkpath(path(QStringLiteral("out")));
        form->ui->deSaveTo->setText(path(QStringLiteral("out")));
    }
    std::unique_ptr<TLobExportForm> form;
};

} // namespace

TEST_F(ExportWindowTest, TheListsShowTheCurrentSchemaItsTablesAndTheColumns)
{
    EXPECT_EQ(form->ui->cbbSchema->currentText(), QStringLiteral("MAIN"));
    // Tables are listed in order, and SelectTable finds photos whatever its case.
    EXPECT_EQ(items(form->ui->cbTable), (QStringList{"FILES", "NOTES", "PHOTOS"}));
    form->SelectTable(QStringLiteral("MAIN"), QStringLiteral("photos"));
    EXPECT_EQ(form->ui->cbTable->currentText(), QStringLiteral("PHOTOS")) << "found without regard to case";
    // Only the LOB column is offered for export, while the naming and sub folder lists hold the
    // other columns of PHOTOS.
    EXPECT_EQ(items(form->ui->cbLobField), QStringList{"PIC"});
    EXPECT_EQ(items(form->ui->cbNameField), (QStringList{"ID", "NAME", "EXT"}));
    EXPECT_EQ(items(form->ui->cbSubFolderField), (QStringList{"ID", "NAME", "EXT"}));

    // Query mode shows the query box, hides the table list and empties the column lists until
    // btnShowLob runs the query.
    form->ui->rbFromQuery->click();
    EXPECT_TRUE(form->ui->edtQuery->isVisibleTo(form.get()));
    EXPECT_FALSE(form->ui->cbTable->isVisibleTo(form.get()));
    EXPECT_EQ(form->ui->cbLobField->count(), 0) << "query mode empties the column lists";
    form->ui->edtQuery->setPlainText(QStringLiteral("select ID, PIC from PHOTOS ;\n  "));
    form->ui->btnShowLob->click();
    // The naming list is filled from the query's columns, here only ID besides the LOB.
    EXPECT_EQ(items(form->ui->cbNameField), QStringList{"ID"});
    // GetQueryText trims trailing white space and drops one trailing semicolon. "select ID, PIC
    // from PHOTOS ;\n  " keeps the space before the semicolon, and "select 1;;" keeps one
    // semicolon.
    EXPECT_EQ(form->GetQueryText(), QStringLiteral("select ID, PIC from PHOTOS "));
    form->ui->edtQuery->setPlainText(QStringLiteral("select 1;;"));
    EXPECT_EQ(form->GetQueryText(), QStringLiteral("select 1;"));

    form->ui->edtQuery->setPlainText(QStringLiteral("select * from NOWHERE"));
    // With strict off, an error prompt is recorded instead of failing the test.
    prompts.strict = false;
    form->ui->btnShowLob->click();
    ASSERT_EQ(prompts.errors.size(), 1) << "a mistyped query is shown in the window";
    EXPECT_TRUE(prompts.errors[0].contains(QStringLiteral("NOWHERE"))) << prompts.errors[0].toStdString();
}

TEST_F(ExportWindowTest, ChecksRefuseTheRunOneAtATimeWithTheFocusMoved)
{
    // The form is shown so that focus can move; each case below also rebuilds and shows its own
    // form.
    form->show();
    prompts.strict = false;
    // Each case breaks one input of a filled-in form and names the single notice and the widget
    // that must take focus. The text select a directory in the folder edit counts as no folder.
    const struct {
        std::function<void(TLobExportForm&)> input;
        const char* message;
        const char* focus;
    } cases[] = {
        {[](TLobExportForm& f) { f.ui->cbTable->setCurrentIndex(-1); }, "select a table", "cbTable"},
        {[](TLobExportForm& f) { f.ui->rbFromQuery->click(); }, "input a query", "edtQuery"},
        {[](TLobExportForm& f) { f.ui->cbLobField->setCurrentIndex(-1); }, "select a lob field", "cbLobField"},
        {[](TLobExportForm& f) { f.ui->cbNameField->setCurrentIndex(-1); }, "select a field as name", "cbNameField"},
        {[](TLobExportForm& f) { f.ui->cbExtField->setCurrentIndex(-1); }, "select a field as file extension", "cbExtField"},
        {[](TLobExportForm& f) { f.ui->deSaveTo->clear(); }, "select a directory", "deSaveTo"},
        {[](TLobExportForm& f) { f.ui->deSaveTo->setText(QStringLiteral("select a directory")); }, "select a directory",
         "deSaveTo"},
        {[this](TLobExportForm& f) { f.ui->deSaveTo->setText(path(QStringLiteral("missing"))); },
         "The \"Save To\" folder is not exists.", "deSaveTo"},
        {[](TLobExportForm& f) {
             f.ui->rbSubByField->click();
             f.ui->cbSubFolderField->setCurrentIndex(-1);
         },
         "select a field as sub folder", "cbSubFolderField"},
    };
    for (const auto& c : cases) {
        form.reset(new TLobExportForm());
        form->InitLists();
        fillIn();
        form->show();
        // Only one input is broken per form, so the earlier checks pass and only the broken one
        // reports.
        c.input(*form);
        prompts.informations.clear();
        // Validate stops at the first failing check, so exactly one notice is shown and focus
        // moves to that check's widget.
        EXPECT_FALSE(form->Validate()) << c.message;
        EXPECT_EQ(prompts.informations, QStringList{QString::fromUtf8(c.message)});
        ASSERT_TRUE(form->focusWidget()) << c.message;
        EXPECT_EQ(form->focusWidget()->objectName(), QString::fromUtf8(c.focus)) << c.message;
    }
    form.reset(new TLobExportForm());
    form->InitLists();
    fillIn();
    prompts.informations.clear();
    // A filled-in form passes with no notice.
    EXPECT_TRUE(form->Validate());
    EXPECT_TRUE(prompts.informations.isEmpty());
}

TEST_F(ExportWindowTest, ExportsTheRowsIntoFilesNamedByColumns)
{
    fillIn();
    // The where text limits the run to IDs up to 3, giving three files named from NAME and EXT.
    form->ui->memWhere->setPlainText(QStringLiteral("where ID <= 3"));
    form->ui->btnExport->click();
    const QString out = path(QStringLiteral("out"));
    EXPECT_EQ(filesBelow(out), (QStringList{"moon.jpg", "star.png", "sun.png"}));
    EXPECT_EQ(readBytes(out + QStringLiteral("/star.png")), QByteArray("\x04\x05"));
    // After the run the buttons are back to their idle states and the message starts with the
    // record count.
    EXPECT_FALSE(form->ui->btnStop->isEnabled());
    EXPECT_TRUE(form->ui->btnExport->isEnabled());
    EXPECT_TRUE(form->ui->lblMessage->text().startsWith(QStringLiteral("3 records"))) << form->ui->lblMessage->text().toStdString();
}

TEST_F(ExportWindowTest, StopEndsARunAndNothingElseReachesItMeanwhile)
{
    ManualClock clock;
    fillIn();
    form->ui->memWhere->setPlainText(QStringLiteral("where slow_key(ID) > 0"));
    form->show();
    prompts.strict = false;
    int savesSeen = 0;
    // Every dialog exec is counted and rejected, so a save window opened during the run would show
    // in savesSeen.
    prompts.onExec = [&](QDialog&) { return ++savesSeen, int(QDialog::Rejected); };
    bool stateDuringRun = false;
    // The queued call runs only when the event loop turns, which happens while the export runs, so
    // everything in it happens mid-run.
    QMetaObject::invokeMethod(
        form.get(),
        [&] {
            // During the run IsRunning is true and, of the controls checked, only Stop is enabled.
            stateDuringRun = form->IsRunning() && form->ui->btnStop->isEnabled() && !form->ui->btnExport->isEnabled() &&
                             !form->ui->btnSave->isEnabled() && !form->ui->cbTable->isEnabled() &&
                             !form->ui->deSaveTo->isEnabled();
            // Each way of closing or saving is tried mid-run. Each of the three closes and
            // SaveTask must be refused with a warning, and the disabled Save and Export buttons do
            // nothing; Stop then ends the run.
            form->reject();  // Esc
            form->close();   // the close box
            form->done(QDialog::Accepted);
            form->ui->btnSave->click();
            form->ui->btnExport->click();
            form->SaveTask();
            form->ui->btnStop->click();
        },
        Qt::QueuedConnection);
    form->ui->btnExport->click();

    EXPECT_TRUE(stateDuringRun);
    EXPECT_TRUE(form->isVisible()) << "the window did not close during the run";
    EXPECT_EQ(prompts.warnings.size(), 4) << "three closes and a save refused with a message";
    EXPECT_EQ(savesSeen, 0) << "no save window during the run";
    const int written = filesBelow(path(QStringLiteral("out"))).size();
    EXPECT_GE(written, 1);
    // At least one file is written before the stop, but fewer than five.
    EXPECT_LT(written, 5) << "the run stopped before its last record";
    EXPECT_FALSE(form->IsRunning());
    EXPECT_FALSE(form->ui->btnStop->isEnabled());
    EXPECT_TRUE(form->ui->cbTable->isEnabled());
    // Controls that the run disabled are enabled again, but edtExt, already off before the run
    // because the extension comes from a column, stays off.
    EXPECT_FALSE(form->ui->edtExt->isEnabled()) << "a control disabled before the run stays so";

    // Once the run is over, closing asks whether to save the filled-in task, and answering No lets
    // the window close.
    prompts.standingAnswer = Prompts::No;
    form->close();
    EXPECT_FALSE(form->isVisible()) << "after the run the window closes";
}

TEST_F(ExportWindowTest, AWhereTextOnSeveralLinesIsStoredOnOneAndAsksNothingOnClose)
{
    fillIn();
    form->ui->memWhere->setPlainText(QStringLiteral("where ID > 1 -- not the first\nand NAME <> 'sky'\r\norder by ID"));
    const QString task = path(QStringLiteral("where.elt"));
    answerSaveWindow(task);
    form->ui->btnSave->click();
    EXPECT_EQ(IniFile(task).readString(QStringLiteral("Export"), QStringLiteral("Where")),
              QStringLiteral("where ID > 1 /* not the first */ and NAME <> 'sky' order by ID"));
    // Once the task is saved, closing must ask nothing.
    prompts.onExec = nullptr;
    form->show();
    form->close(); // strict prompts: a save question fails the test
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(prompts.questions.isEmpty());

    auto reopened = std::make_unique<TLobExportForm>();
    reopened->InitLists();
    // Loading a task does not count as a change, and its where clause exports the rows after the
    // first, except sky.
    reopened->LoadTask(task);
    reopened->show();
    reopened->close();
    EXPECT_TRUE(prompts.questions.isEmpty()) << "a loaded task does not count as changed";
    reopened->ui->btnExport->click();
    EXPECT_EQ(filesBelow(path(QStringLiteral("out"))), (QStringList{"moon.jpg", "sea.png", "star.png"}));
}

TEST_F(ExportWindowTest, TheSaveToFolderIsStoredTrimmedAndAbsolute)
{
    fillIn();
    const QString before = QDir::currentPath();
    // The current directory is switched so the relative folder resolves under dir, and it is
    // restored straight after StoreToSession.
    QDir::setCurrent(dir.path());
    form->ui->deSaveTo->setText(QStringLiteral("  out "));
    form->StoreToSession();
    QDir::setCurrent(before);
    // Spaces are trimmed, and the path is made absolute and given native separators.
    EXPECT_EQ(form->Session->UnloadFolder, QDir::toNativeSeparators(path(QStringLiteral("out"))));
}

TEST_F(ExportWindowTest, ATaskFileOfTheEngineIsSavedBackByteForByte)
{
    const QString task = path(QStringLiteral("task.elt"));
    // The task of the engine's tests, in the one schema of the embedded engine.
    writeBytes(task, readBytes(fixturePath(QStringLiteral("transfer/export-task.elt"))).replace("SCOTT", "MAIN"));
    // The rewritten bytes are kept to compare with what the form saves.
    const QByteArray original = readBytes(task);
    form->LoadTask(task);
    EXPECT_TRUE(form->ui->edtQuery->isVisibleTo(form.get()));
    EXPECT_EQ(form->ui->cbLobField->currentText(), QStringLiteral("PIC"));
    EXPECT_EQ(form->ui->cbNameField->currentText(), QStringLiteral("ID"));
    // An empty output box means every item the task names was found in the schema.
    EXPECT_EQ(form->ui->memOutput->toPlainText(), QString()) << "nothing is missing";
    answerSaveWindow(task);
    form->ui->btnSave->click();
    // The save must reproduce the file byte for byte, key order and spacing included.
    EXPECT_EQ(readBytes(task), original);
}

TEST_F(ExportWindowTest, ATaskWhoseTableWasDroppedSelectsNothingAndIsRefused)
{
    fillIn();
    const QString task = path(QStringLiteral("gone.elt"));
    answerSaveWindow(task);
    form->ui->btnSave->click();
    prompts.onExec = nullptr;
    // The table is renamed after the task is saved, so the task names a table that no longer
    // exists.
    runSql(QStringLiteral("alter table PHOTOS rename to PICTURES;"));

    TLobExportForm reopened;
    reopened.InitLists();
    reopened.LoadTask(task);
    // Nothing is selected in its place, the LOB list stays empty and the output names the missing
    // table in quotes.
    EXPECT_EQ(reopened.ui->cbTable->currentIndex(), -1);
    EXPECT_EQ(reopened.ui->cbLobField->count(), 0);
    EXPECT_TRUE(reopened.ui->memOutput->toPlainText().contains(QStringLiteral("\"PHOTOS\"")))
        << reopened.ui->memOutput->toPlainText().toStdString();
    prompts.strict = false;
    reopened.ui->btnExport->click();
    // The export then stops at the first check and writes no file.
    EXPECT_EQ(prompts.informations, QStringList{"select a table"});
    EXPECT_TRUE(filesBelow(path(QStringLiteral("out"))).isEmpty());
}

TEST_F(ExportWindowTest, AShortTaskFileForTheCommandLineOpensAndClosesWithoutASaveQuestion)
{
    const QString task = path(QStringLiteral("short.elt"));
    // A task written by hand with only some keys, SubCount not among them.
    writeBytes(task, "[Export]\r\nFromType=0\r\nSchema=\r\nTable=PHOTOS\r\nWhere=ID > 0 order by ID\r\nQuery=\r\n"
                     "LobField=PIC\r\nNameType=7\r\nExtType=0\r\nExtField=EXT\r\nUnloadFolder=" +
                         dir.path().toUtf8() + "\r\n");
    TLobExportForm loaded;
    loaded.InitLists();
    loaded.LoadTask(task);
    EXPECT_EQ(loaded.ui->cbTable->currentText(), QStringLiteral("PHOTOS"));
    EXPECT_FALSE(loaded.ui->edtExt->isEnabled()) << "extension by column";
    EXPECT_EQ(loaded.ui->seSubCount->value(), 1) << "the task's 0 as near as the box goes";
    loaded.show();
    loaded.close(); // strict prompts: a save question fails the test
    EXPECT_FALSE(loaded.isVisible());
    // The box cannot show 0, so it shows 1, yet closing stores nothing back: the session keeps
    // SubCount 0 and NameType 7 as read.
    EXPECT_EQ(loaded.Session->SubCount, 0);
    EXPECT_EQ(int(loaded.Session->NameType), 7);
    // Choosing a custom extension enables the edit.
    loaded.ui->rbExtCustom->click();
    EXPECT_TRUE(loaded.ui->edtExt->isEnabled());
}

TEST_F(ExportWindowTest, WithLobValuesAsNamesTheNamingListsOfferTheLobColumnsToo)
{
    // The setting is read when SelectTable fills the lists, so switching it off right after leaves
    // PIC in them while later tests see it off.
    TSkelmarSettings::UseLobValueAsName = true;
    form->SelectTable(QStringLiteral("MAIN"), QStringLiteral("PHOTOS"));
    TSkelmarSettings::UseLobValueAsName = false;
    EXPECT_EQ(items(form->ui->cbNameField), (QStringList{"ID", "NAME", "EXT", "PIC"}));
    EXPECT_EQ(items(form->ui->cbSubFolderField), (QStringList{"ID", "NAME", "EXT", "PIC"}));
}
