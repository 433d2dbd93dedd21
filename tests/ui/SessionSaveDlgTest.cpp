// Tests of the save window for task files.
#include "app/AppEnvironment.h"
#include "app/RecentLists.h"
#include "platform/IniFile.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UserFolder.h"
#include "transfer/ExportSession.h"
#include "transfer/SessionManager.h"
#include "transfer/SessionSaver.h"
#include "ui/SessionSaveDlg.h"
#include "ui_SessionSaveDlg.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A minimal export task whose table the save test reads back from the written file.
TLobExportSession sampleExport()
{
    TLobExportSession s;
    s.Table = QStringLiteral("PHOTOS");
    s.LobField = QStringLiteral("PIC");
    return s;
}

class SessionSaveWindow : public ::testing::Test {
protected:
    // Installs the real save window for each test and removes it afterwards so it does not stay
    // installed for later tests.
    void SetUp() override { TSessionSaver::SetSaveWindow(ShowSessionSaveWindow); }
    void TearDown() override { TSessionSaver::SetSaveWindow(nullptr); }
    QString path(const QString& name) const { return dir.filePath(name); }
    TemporaryUserFolder user;
    QTemporaryDir dir;
};

} // namespace

TEST_F(SessionSaveWindow, TheSaveWindowCompletesBareNamesInThePerUserFolder)
{
    EnsureAppDataDir();
    FakePrompts fake;
    TLobExportSession s = sampleExport();
    // Runs in place of the modal exec: it types a bare name, presses Save and returns the result
    // Save set.
    fake.onExec = [](QDialog& d) {
        auto& dlg = static_cast<TSessionSaveDlg&>(d);
        dlg.ui->edtSessionFile->setText(QStringLiteral("my task"));
        dlg.ui->BtnSave->click();
        return dlg.result();
    };
    TSessionManager manager;
    s.SetRecentStore(manager.SavedTasks.get());
    // The bare name "my task" has its space turned into an underscore, gains the .elt extension
    // and is placed in the per-user folder. The task is saved there and recorded once in the
    // recent list.
    EXPECT_TRUE(manager.SaveTask(s));
    const QString expected = GetAppDataDir() + QStringLiteral("my_task.elt");
    EXPECT_EQ(s.FileName, expected);
    EXPECT_EQ(IniFile(expected).readString(QStringLiteral("Export"), QStringLiteral("Table")), QStringLiteral("PHOTOS"));
    EXPECT_EQ(readBytes(expected + QStringLiteral(".bak")), QByteArray("\r\n")) << "the file made by the check";
    EXPECT_EQ(manager.SavedTasks->Count(), 1);
}

TEST_F(SessionSaveWindow, TheSaveWindowRefusesAnEmptyOrUncreatableName)
{
    FakePrompts fake;
    TSessionSaveDlg dlg;
    TLobExportSession s;
    dlg.SetSession(s);
    // A whitespace-only name and a name in a missing folder both fail CheckFile, each with its own
    // message; the second message shows the name completed with .elt.
    dlg.ui->edtSessionFile->setText(QStringLiteral("  "));
    EXPECT_FALSE(dlg.CheckFile());
    dlg.ui->edtSessionFile->setText(path(QStringLiteral("missing/x")));
    EXPECT_FALSE(dlg.CheckFile());
    ASSERT_EQ(fake.informations.size(), 2);
    EXPECT_EQ(fake.informations[0], QStringLiteral("Please choose/enter Sessoin file."));
    EXPECT_TRUE(fake.informations[1].startsWith(QStringLiteral("Can not create Session file \"") + path(QStringLiteral("missing/x.elt")) + QStringLiteral("\": ")));
    EXPECT_TRUE(fake.informations[1].endsWith(QStringLiteral(", please select another file.")));
}

