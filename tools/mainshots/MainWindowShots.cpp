// Saves pictures of the main window after a logon on the sample database and of its dialogs,
// for people to look at. Usage: vantrel-mainshots OUTPUT_FOLDER (the database is the one
// VANTREL_EMBEDDED_DB names).
#include "app/AppEnvironment.h"
#include "app/AppSettings.h"
#include "app/UpdateChecker.h"
#include "product/Vantrel.h"
#include "ui/MainForm.h"
#include "ui/OracleLogonForm.h"
#include "ui/SmallDialogs.h"
#include "ui/StartTaskDlg.h"
#include "ui/WidgetPrompts.h"
#include "ui_MainForm.h"
#include "ui_OracleLogonForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTreeWidget>

namespace {

// Set from the command line in main before any picture is saved.
QString outFolder;
int failures = 0;

// Lets the window system draw for a moment.
void settle(int milliseconds = 300)
{
    QElapsedTimer timer;
    timer.start();
    // processEvents runs for at most 50 ms per call, so the wait ends close to the requested time.
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void save(QWidget& window, const QString& name)
{
    settle(150);
    // The name gets ".png" and is placed in outFolder. A failed write is counted and reported
    // without stopping the program.
    const QString file = QDir(outFolder).filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(file)) {
        ++failures;
        QTextStream(stderr) << "Cannot write " << file << "\n";
        return;
    }
    QTextStream(stdout) << file << "\n";
}

// Real dialogs, except that a modal window is shown, pictured and closed at once; the logon
// dialog is filled in and connects.
class PicturePrompts : public WidgetPrompts {
public:
    int exec(QDialog& dialog) override
    {
        // Every modal dialog is shown and allowed to draw. The dialog's type decides which
        // picture, if any, is taken, and each one is then hidden and returns Rejected. The logon
        // dialog is the exception: it returns its own result.
        dialog.show();
        settle();
        int result = QDialog::Rejected;
        if (auto* logon = dynamic_cast<TOracleLogonForm*>(&dialog)) {
            logon->ui->edtUsername->setText(QStringLiteral("scott"));
            logon->ui->edtPassword->setText(QStringLiteral("tiger"));
            logon->ui->cbbAliases->setCurrentText(QStringLiteral("SAMPLE"));
            save(dialog, QStringLiteral("logon-oracle"));
            // The SSH tab is pictured, then the Oracle tab is restored before Connect, so the
            // connection uses the filled-in Oracle fields.
            logon->ui->pgc1->setCurrentWidget(logon->ui->tsSSH);
            save(dialog, QStringLiteral("logon-ssh"));
            logon->ui->pgc1->setCurrentWidget(logon->ui->tsOracle);
            logon->btnConnect->click();
            result = logon->result();
        } else if (dynamic_cast<TStartTaskDlg*>(&dialog)) {
            save(dialog, QStringLiteral("start-task"));
        } else if (dynamic_cast<TAboutBoxDialog*>(&dialog)) {
            save(dialog, QStringLiteral("about"));
        } else if (dynamic_cast<TSkelmarOptionDlg*>(&dialog)) {
            save(dialog, QStringLiteral("options"));
        } else if (dynamic_cast<TNotifyUpdateDlg*>(&dialog)) {
            save(dialog, QStringLiteral("update-notice"));
        }
        dialog.hide();
        return result;
    }
    void information(const QString& text) override { QTextStream(stderr) << "message: " << text << "\n"; }
    void warning(const QString& text) override { information(text); }
    // Error messages are counted as failures as well as printed. The comma operator does both in
    // one statement.
    void error(const QString& text) override { ++failures, information(text); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: vantrel-mainshots OUTPUT_FOLDER\n";
        return 1;
    }
    outFolder = QString::fromLocal8Bit(argv[1]);
    // The output folder is created when it does not exist yet.
    QDir().mkpath(outFolder);
    QApplication::setApplicationDisplayName(QStringLiteral("Vantrel"));
    PicturePrompts prompts;
    setPrompts(&prompts);
    TApp::SetCommandLine(QString::fromLocal8Bit(argv[0]), {});
    EnsureAppDataDir();
    // The pictures need no answer of the maker's site.
    WriteAppSetting(QStringLiteral("NotNotifyUpdate"), QStringLiteral("-1"));
    InstallLogonFormMaker();
    // The application object is created before the main window and deleted only after the main
    // window's scope has ended.
    TSkelmar* app = TVantrel::Instance();
    {
        TMainForm main;
        main.resize(1100, 700);
        main.show();
        settle(600); // the first activation: logon, then the start-task dialog

        QTreeWidget* tree = main.ui->tvDB;
        // If the tree has a root whose first child has children, the first of them is selected.
        // Otherwise the picture is taken with nothing selected.
        if (QTreeWidgetItem* root = tree->topLevelItem(0)) {
            if (QTreeWidgetItem* tables = root->child(0); tables && tables->childCount() > 0)
                tree->setCurrentItem(tables->child(0));
        }
        save(main, QStringLiteral("main-window"));

        main.mniAboutClick();
        main.Options1Click();
        // The version pair is set before the notice is shown, so the update dialog has versions to
        // display when PicturePrompts pictures it.
        UpdateChecker().CurrentVersion = QStringLiteral("5.2");
        UpdateChecker().LatestVersion = QStringLiteral("5.3");
        TNotifyUpdateDlg notice(&main);
        notice.setWindowTitle(QStringLiteral("Upgrade Notify"));
        notice.ShowNewVersion();
    }
    delete app;
    RemoveLogonFormMaker();
    setPrompts(nullptr);
    return failures ? 1 : 0;
}
