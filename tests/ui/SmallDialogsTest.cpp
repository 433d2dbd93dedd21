/*
 * Exercises the small dialogs around the main window: the start-task dialog and its launch
 * setting, the about box, the options dialog, the update notices and the fallback when a link
 * cannot be opened. The tests run under the window fixture, whose prompts object receives modal
 * execs and records warnings, messages and opened links. Dialogs are therefore driven through its
 * onExec callback and judged by what it collected.
 */
#include "app/AppEnvironment.h"
#include "app/AppSettings.h"
#include "app/RecentLists.h"
#include "app/Skelmar.h"
#include "app/UpdateChecker.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/ui/WindowRunFixture.h"
#include "transfer/SessionManager.h"
#include "ui/DialogFactory.h"
#include "ui/MainForm.h"
#include "ui/SmallDialogs.h"
#include "ui/StartTaskDlg.h"
#include "ui_AboutBoxDialog.h"
#include "ui_NotifyUpdateDlg.h"
#include "ui_SkelmarOptionDlg.h"
#include "ui_StartTaskDlg.h"

#include <QFile>
#include <QMenu>

namespace {

// Action texts as shown in the menu, so an & in a path appears doubled.
QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

} // namespace

using SmallDialogsTest = WindowRunTest;

TEST_F(SmallDialogsTest, TheStartTaskDialogListsSavedTasksByExactExtension)
{
    logOn();
    const QString exportTask = dir.filePath(QStringLiteral("R&D.elt"));
    QFile(exportTask).open(QIODevice::WriteOnly);
    const QString missing = dir.filePath(QStringLiteral("gone.ilt"));
    TMRUListFileStore& saved = *app->SessionManager()->SavedTasks;
    // d.ELT, with its upper-case extension, and c.txt are not listed, while the missing .ilt file
    // still appears under import. The & in the export path is doubled in the menu so Qt does not
    // read it as a shortcut marker.
    for (const QString& entry : {dir.filePath(QStringLiteral("d.ELT")), dir.filePath(QStringLiteral("c.txt")), missing, exportTask})
        saved.Add(entry); // newest last

    TStartTaskDlg dialog(&mainForm());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Start a task - Vantrel"));
    EXPECT_EQ(menuTexts(dialog.pmExportTasks), QStringList{QString(exportTask).replace(QStringLiteral("&"), QStringLiteral("&&"))});
    EXPECT_EQ(menuTexts(dialog.pmImportTasks), QStringList{missing});
    EXPECT_FALSE(dialog.ui->chkNotShow->isChecked());

    // A saved task whose file is gone: the command line's message and no window.
    dialog.pmImportTasks->actions().value(0)->trigger();
    EXPECT_EQ(prompts.warnings, QStringList{QStringLiteral("task file: ") + missing + QStringLiteral(" not exists.")});
    EXPECT_TRUE(RecordingTaskWindow::calls.isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // The raw path opens the task, not the text shown in the menu.
    dialog.pmExportTasks->actions().value(0)->trigger();
    EXPECT_EQ(RecordingTaskWindow::calls, (QStringList{"Export", "InitLists", "LoadTask(" + exportTask + ")"}));
}

TEST_F(SmallDialogsTest, TheStartTaskDialogOffersOnlyWindowsThatExist)
{
    // Only an export window maker is installed, so the import entries are disabled and carry a
    // tooltip.
    TChildWindowMakers makers;
    makers.ExportForm = [](QWidget* parent) { return new RecordingTaskWindow(QStringLiteral("Export"), parent); };
    setChildWindowMakers(makers);
    logOn();
    TStartTaskDlg dialog(&mainForm());
    EXPECT_TRUE(dialog.ui->alblNewExportLob->isEnabled());
    EXPECT_FALSE(dialog.ui->alblNewImportLob->isEnabled());
    EXPECT_FALSE(dialog.ui->alblLoadImportTask->isEnabled());
    EXPECT_FALSE(dialog.ui->alblLoadImportTask->toolTip().isEmpty());
}

TEST_F(SmallDialogsTest, TheTaskListAtLaunchFollowsItsSetting)
{
    logOn();
    int shown = 0;
    // Counts every modal exec. On the first, the start dialog's do-not-show box is clicked, which
    // stores ShowTaskListOnLaunch as 0.
    prompts.onExec = [&](QDialog& dialog) {
        ++shown;
        auto* start = dynamic_cast<TStartTaskDlg*>(&dialog);
        if (start && shown == 1)
            start->ui->chkNotShow->click();
        return int(QDialog::Accepted);
    };
    TDialogFactory factory(&mainForm());
    factory.ShowTaskListOnLaunch();
    EXPECT_EQ(ReadAppSetting(QStringLiteral("ShowTaskListOnLaunch")), QStringLiteral("0"));
    // A new factory, as on the next launch, reads that setting and shows nothing, while
    // ShowStartTaskDlg still opens the dialog.
    TDialogFactory nextRun(&mainForm());
    nextRun.ShowTaskListOnLaunch();
    EXPECT_EQ(shown, 1);
    nextRun.ShowStartTaskDlg();
    EXPECT_EQ(shown, 2);
}

TEST_F(SmallDialogsTest, AboutBoxAndOptions)
{
    TAboutBoxDialog about;
    EXPECT_EQ(about.ui->ProductName->text(), QStringLiteral("Vantrel (") + GetPlatformName() + QLatin1Char(')'));
    EXPECT_EQ(about.ui->VersionLabel->text(), QStringLiteral("Version 5.2 (Release 2 Build 220411)"));
    EXPECT_EQ(about.ui->HyperLink->text(), QStringLiteral("https://www.vantrel.com"));

    // A static setting: it is cleared first and reset at the end so no other test sees it changed.
    TSkelmarSettings::UseLobValueAsName = false;
    {
        TSkelmarOptionDlg options;
        options.ui->chkUseLobValueAsName->setChecked(true);
        // Cancel writes no config file and leaves the setting off even though the box was checked.
        options.btnCancelBtnClick();
    }
    EXPECT_FALSE(QFile::exists(GetConfigFilePath()));
    EXPECT_FALSE(TSkelmarSettings::UseLobValueAsName);
    {
        TSkelmarOptionDlg options;
        options.btnOKBtnClick();
    }
    EXPECT_TRUE(QFile::exists(GetConfigFilePath())) << "OK writes even an unchanged value";
    {
        TSkelmarOptionDlg options;
        options.ui->chkUseLobValueAsName->setChecked(true);
        options.btnOKBtnClick();
    }
    EXPECT_TRUE(TSkelmarSettings::UseLobValueAsName);
    TSkelmarSettings::UseLobValueAsName = false;
}

TEST_F(SmallDialogsTest, UpdateNoticesSayWhatTheCheckFound)
{
    LocalHttpServer server;
    // Points the checker at the local server, whose response body is read as the latest version.
    UpdateChecker().SetBaseUrl(server.url(QStringLiteral("/")));
    QStringList shown;
    prompts.onExec = [&](QDialog& dialog) {
        auto* notice = dynamic_cast<TNotifyUpdateDlg*>(&dialog);
        if (notice)
            shown << dialog.windowTitle() + QStringLiteral(": ") + notice->ui->lblHeader->text();
        return int(QDialog::Accepted);
    };
    struct Case {
        QByteArray body;
        int status;
        const char* manual;
        bool daily;
    };
    const Case cases[] = {
        {"5.3", 200, "Check Update: Updates are available for Vantrel, version 5.3", true},
        {"5.2", 200, "Check Update: This is the latest version (5.2) of Vantrel", false},
        {"<b>5.9</b>", 200, "Check Update: Could not check for a newer version of Vantrel: The answer of the server is not a version number.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manual);
        server.setBody(c.body);
        server.setStatus(c.status);
        shown.clear();
        TNotifyUpdateDlg::CheckAndShow(nullptr);
        EXPECT_EQ(shown, QStringList{QLatin1String(c.manual)});

        shown.clear();
        // Re-enables notices and sets a past check date so NotifyIfDue checks now. Only a newer
        // version produces a notice on this path; the latest-version and error answers produce
        // none.
        WriteAppSetting(QStringLiteral("NotNotifyUpdate"), QStringLiteral("0"));
        WriteAppSetting(QStringLiteral("CheckUpdateDate"), QStringLiteral("20000101"));
        TNotifyUpdateDlg::NotifyIfDue(nullptr);
        EXPECT_EQ(shown.size(), c.daily ? 1 : 0);
    }
    // An error status yields one notice that names the status code.
    server.setStatus(404);
    shown.clear();
    TNotifyUpdateDlg::CheckAndShow(nullptr);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QLatin1String("404"))) << shown[0].toStdString();

    // "Do not remind me again".
    prompts.onExec = [](QDialog& dialog) {
        // The box is clicked while the notice is open; the setting read afterwards must be -1.
        dynamic_cast<TNotifyUpdateDlg&>(dialog).ui->chkNotShow->click();
        return int(QDialog::Accepted);
    };
    TNotifyUpdateDlg::CheckAndShow(nullptr);
    EXPECT_EQ(ReadAppSetting(QStringLiteral("NotNotifyUpdate")), QStringLiteral("-1"));
    // Emptied so later tests do not reach this server, which is destroyed at the end of the test.
    UpdateChecker().SetBaseUrl(QUrl());
}

TEST_F(SmallDialogsTest, ALinkThatCannotBeOpenedShowsItsAddress)
{
    // With links failing to open, the e-mail menu item tries one mailto link and then shows its
    // address in a message.
    prompts.canOpen = false;
    mainForm().mniEmailClick();
    ASSERT_EQ(prompts.openedUrls.size(), 1);
    EXPECT_EQ(prompts.openedUrls[0].scheme(), QStringLiteral("mailto"));
    ASSERT_EQ(prompts.informations.size(), 1);
    EXPECT_TRUE(prompts.informations[0].contains(prompts.openedUrls[0].toString()));
}
