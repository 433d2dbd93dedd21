// The form manager opens the real task windows once they are installed.
#include "tests/ui/taskwin/TaskWindowFixture.h"
#include "ui/ChildWindows.h"
#include "ui/FormManager.h"
#include "ui/LobExportForm.h"
#include "ui/LobImportForm.h"
#include "ui/LobMergeForm.h"
#include "ui/TaskWindows.h"
#include "ui_LobExportForm.h"
#include "ui_LobImportForm.h"

#include <QTabWidget>

namespace {

// The real window makers are installed so the form manager opens the actual export, import and
// merge dialogs. TearDown clears them so later tests start without them.
class OpenTaskWindowsTest : public TaskWindowTest {
protected:
    void SetUp() override
    {
        TaskWindowTest::SetUp();
        InstallTaskWindowMakers();
    }
    void TearDown() override
    {
        setChildWindowMakers({});
        TaskWindowTest::TearDown();
    }
    // Declaration order matters. The tabs need the owner to exist when they are built, and the
    // manager needs both. Destruction runs in reverse, so the manager goes first.
    QWidget owner;
    QTabWidget tabs{&owner};
    TSkelmarFormManager manager{&owner, &tabs};
};

} // namespace

TEST_F(OpenTaskWindowsTest, TheCommandsOpenTheirWindowsWithTheTableOfTheTree)
{
    EXPECT_TRUE(TSkelmarFormManager::HasExportForm());
    EXPECT_TRUE(TSkelmarFormManager::HasImportForm());
    EXPECT_TRUE(TSkelmarFormManager::HasMergeForm());
    QStringList seen;
    // Any question is answered No, and every dialog passes through onExec instead of running
    // modally.
    prompts.standingAnswer = Prompts::No;
    prompts.onExec = [&](QDialog& dialog) {
        // Each task window must be parented to the owner widget that was given to the manager.
        EXPECT_EQ(dialog.parentWidget(), &owner);
        // Export and import windows record their title with the table and lob field they
        // preselected. For PHOTOS the lob field is PIC, and for FILES it is CONTENT.
        if (auto* f = dynamic_cast<TLobExportForm*>(&dialog))
            seen << f->windowTitle() + QLatin1Char(':') + f->ui->cbTable->currentText() + QLatin1Char('.') +
                        f->ui->cbLobField->currentText();
        else if (auto* f = dynamic_cast<TLobImportForm*>(&dialog))
            seen << f->windowTitle() + QLatin1Char(':') + f->ui->cbTable->currentText() + QLatin1Char('.') +
                        f->ui->cbLobField->currentText();
        else if (dynamic_cast<TLobMergeForm*>(&dialog))
            seen << dialog.windowTitle();
        // Rejecting closes each window without running its task.
        return int(QDialog::Rejected);
    };
    manager.ShowExportForm(QStringLiteral("MAIN"), QStringLiteral("PHOTOS"));
    manager.ShowImportForm(QStringLiteral("MAIN"), QStringLiteral("FILES"));
    manager.ShowMergeForm();
    EXPECT_EQ(seen, (QStringList{"Export Lob:PHOTOS.PIC", "Import Lob:FILES.CONTENT", "Merge LOBs to a file"}));
}

TEST_F(OpenTaskWindowsTest, ASavedTaskOpensInItsWindow)
{
    // A real export window saves the task through the save window, with answerSaveWindow typing
    // the file name. The scope ends the form before the manager reopens the file.
    const QString task = path(QStringLiteral("saved.elt"));
    {
        TLobExportForm form;
        form.InitLists();
        form.SelectTable(QStringLiteral("MAIN"), QStringLiteral("PHOTOS"));
        form.ui->deSaveTo->setText(dir.path());
        answerSaveWindow(task);
        form.ui->btnSave->click();
    }
    QString table;
    prompts.onExec = [&](QDialog& dialog) {
        if (auto* f = dynamic_cast<TLobExportForm*>(&dialog))
            table = f->ui->cbTable->currentText() + QLatin1Char('>') + f->ui->deSaveTo->text();
        return int(QDialog::Rejected);
    };
    manager.OpenTaskFile(task);
    // The reopened export window shows the saved table and folder.
    EXPECT_EQ(table, QStringLiteral("PHOTOS>") + dir.path());
}
