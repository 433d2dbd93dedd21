// Tests of the batch-file dialog and its refusals, offscreen.
#include "db/LogonOption.h"
#include "platform/IniFile.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/UserFolder.h"
#include "transfer/BatchFile.h"
#include "transfer/ExportSession.h"
#include "transfer/SessionManager.h"
#include "transfer/SessionSaver.h"
#include "ui/SessionSaveDlg.h"
#include "ui_SessionSaveDlg.h"
#include "ui/BatchFileCreateDlg.h"
#include "ui_SimpleBatchFileCreateDlg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a task file daily.elt inside a folder named a.elt, so derived names must come
// from the file name, not the folder. It also gets one logon with a saved password that serves as
// both source and target.
class BatchFileDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        task = dir.filePath(QStringLiteral("a.elt/daily.elt"));
        QDir().mkpath(dir.filePath(QStringLiteral("a.elt")));
        QFile file(task);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when file leaves scope at the end of SetUp, so its content is on disk
        // before any test runs.
        file.write("[Export]\r\nTable=DOCS\r\n");
        logon.Username = QStringLiteral("scott");
        logon.Password = QStringLiteral("tiger");
        logon.Database = QStringLiteral("ORCL");
        logon.SavePassword = true;
    }
    // The dialog as the application's creator makes it, with the logon.
    std::unique_ptr<TSimpleBatchFileCreateDlg> makeDialog()
    {
        auto dialog = std::make_unique<TSimpleBatchFileCreateDlg>();
        auto options = std::make_unique<TLogonBatchOptions>();
        // Both logons point at the fixture's member, so the fixture must outlive the dialog; the
        // options object is moved into the dialog.
        options->SourceLogon = &logon;
        options->TargetLogon = &logon;
        dialog->SetOptions(std::move(options));
        dialog->SetParamName(QStringLiteral("task"));
        return dialog;
    }
    TemporaryUserFolder user;
    QTemporaryDir dir;
    QString task;
    TOracleDBLogonOption logon;
    FakePrompts prompts;
};

TEST_F(BatchFileDialog, ATaskFileGivesTheOtherNames)
{
    auto dialog = makeDialog();
    dialog->SetTaskFile(task);
    Ui::TSimpleBatchFileCreateDlg& ui = *dialog->ui;
    EXPECT_EQ(ui.lblSessionFile->text(), QStringLiteral("Task File"));
    EXPECT_EQ(dialog->Options()->ParamName, QStringLiteral("task"));
    EXPECT_EQ(ui.edtSessionFile->text(), task);
    // For daily.elt the log file is daily.log in the same folder, and the batch file is daily plus
    // the current platform's batch extension.
    EXPECT_EQ(ui.edtLogFile->text(), dir.filePath(QStringLiteral("a.elt/daily.log")));
    EXPECT_EQ(ui.edtBatchFile->text(), dir.filePath(QStringLiteral("a.elt/daily")) + batchFileExtension(currentBatchPlatform()));
    EXPECT_TRUE(ui.edtLogFile->isReadOnly());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Create Batch File"));
#ifndef Q_OS_WIN
    EXPECT_FALSE(ui.BtnScheduleTask->isEnabled());
    EXPECT_FALSE(ui.BtnScheduleTask->toolTip().isEmpty());
#endif
}

TEST_F(BatchFileDialog, FromTheMenuTheTaskIsChosenAmongTaskFiles)
{
    auto dialog = makeDialog();
    // The fake file chooser returns the task, which also fills in the log file name; the filter
    // offers both export and import task files.
    prompts.fileNames = {task};
    dialog->ui->btnChooseSessionFile->click();
    EXPECT_EQ(prompts.filters, QStringList{QStringLiteral("Task File (*.elt *.ilt)")});
    EXPECT_EQ(dialog->ui->edtLogFile->text(), dir.filePath(QStringLiteral("a.elt/daily.log")));
}

TEST_F(BatchFileDialog, AMissingLogFileKeepsTheWindowOpenAndWritesNothing)
{
    auto dialog = makeDialog();
    dialog->SetTaskFile(task);
    dialog->ui->edtLogFile->clear();
    // onExec stands in for the modal run: OK is clicked with the log name empty, the dialog stays
    // unaccepted and Execute returns false.
    prompts.onExec = [](QDialog& d) {
        static_cast<TSimpleBatchFileCreateDlg&>(d).ui->BtnOK->click();
        return d.result();
    };
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(prompts.informations, QStringList{QStringLiteral("Please enter log file name.")});
    // Nothing is written: no batch file and no logon section in the task.
    EXPECT_FALSE(QFile::exists(dialog->ui->edtBatchFile->text()));
    EXPECT_FALSE(IniFile(task).sectionExists(QStringLiteral("SourceDB")));
}

TEST_F(BatchFileDialog, OkWritesTheBatchFileAndTheLogonAndShowsTheBatchFile)
{
    // Without a saved password, one warning mentioning a failed logon is shown.
    logon.SavePassword = false;
    auto dialog = makeDialog();
    dialog->SetTaskFile(task);
    const QString batch = dialog->ui->edtBatchFile->text();
    QStringList shown;
    // The batch dialog is accepted by its OK button; the next dialog, the text viewer showing the
    // batch file, is recorded by title and accepted.
    prompts.onExec = [&](QDialog& d) {
        if (auto* batchDialog = dynamic_cast<TSimpleBatchFileCreateDlg*>(&d)) {
            batchDialog->ui->BtnOK->click();
            return d.result();
        }
        shown << d.windowTitle();
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(prompts.informations, QStringList{QStringLiteral("File ") + batch + QStringLiteral(" Created.")});
    ASSERT_EQ(prompts.warnings.size(), 1);
    EXPECT_TRUE(prompts.warnings[0].contains(QStringLiteral("fail to log on")));
    EXPECT_EQ(shown.size(), 1) << "the text viewer";
    EXPECT_TRUE(QFile::exists(batch));
    // The task keeps its Export keys and gains SourceDB and TargetDB sections.
    const IniFile written(task);
    EXPECT_EQ(written.readString(QStringLiteral("Export"), QStringLiteral("Table")), QStringLiteral("DOCS"));
    EXPECT_TRUE(written.sectionExists(QStringLiteral("SourceDB")));
    EXPECT_TRUE(written.sectionExists(QStringLiteral("TargetDB")));
}

TEST_F(BatchFileDialog, TheCreatorShowsTheInstalledDialog)
{
    // The creator shows the installed dialog for the task given, and Cancel makes ExecuteFor
    // return false. Once the dialog is removed, Execute returns false without showing anything, so
    // only one dialog run is counted.
    InstallBatchFileDialog();
    TLogonBatchFileCreator creator;
    creator.ParamName = QStringLiteral("task");
    QString label;
    prompts.onExec = [&](QDialog& d) {
        auto& dialog = static_cast<TSimpleBatchFileCreateDlg&>(d);
        label = dialog.ui->lblSessionFile->text() + QLatin1Char(' ') + dialog.ui->edtSessionFile->text();
        dialog.ui->BtnCancel->click();
        return d.result();
    };
    EXPECT_FALSE(creator.ExecuteFor(task));
    EXPECT_EQ(label, QStringLiteral("Task File ") + task);
    RemoveBatchFileDialog();
    EXPECT_FALSE(creator.Execute());
    EXPECT_EQ(prompts.execCount, 1);
}

TEST_F(BatchFileDialog, SaveAndMakeBatchFileSavesThenOpensTheDialogForTheTask)
{
    InstallBatchFileDialog();
    TLogonBatchFileCreator creator;
    creator.ParamName = QStringLiteral("task");
    TSessionManager manager;
    manager.BatchFileCreator = &creator;
    const QString saved = dir.filePath(QStringLiteral("new.elt"));
    QString batchTask;
    prompts.onExec = [&](QDialog& d) {
        // The save window must show the batch button, where "&&" in the text displays one
        // ampersand. Its click saves to the typed name and then opens the batch dialog for that
        // file.
        if (auto* save = dynamic_cast<TSessionSaveDlg*>(&d)) {
            EXPECT_FALSE(save->ui->BtnBatch->isHidden());
            EXPECT_EQ(save->ui->BtnBatch->text(), QStringLiteral("Save && Make Batch File"));
            save->ui->edtSessionFile->setText(saved);
            save->ui->BtnBatch->click();
            return d.result();
        }
        auto& batch = dynamic_cast<TSimpleBatchFileCreateDlg&>(d);
        batchTask = batch.ui->edtSessionFile->text();
        batch.ui->BtnCancel->click();
        return d.result();
    };
    // The save window and the batch dialog are set only for this test and removed again, so other
    // tests see neither.
    TSessionSaver::SetSaveWindow(ShowSessionSaveWindow);
    TLobExportSession session;
    session.Table = QStringLiteral("DOCS");
    EXPECT_TRUE(manager.SaveTask(session));
    TSessionSaver::SetSaveWindow(nullptr);
    RemoveBatchFileDialog();
    EXPECT_EQ(batchTask, saved);
    EXPECT_TRUE(IniFile(saved).sectionExists(QStringLiteral("Export")));
}

} // namespace
