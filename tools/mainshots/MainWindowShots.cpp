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
#include "ui/FormManager.h"
#include "ui/ResultGridModel.h"
#include "ui/SqlForm.h"
#include "ui/editors/FieldEditForm.h"
#include "ui/StartTaskDlg.h"
#include "ui/TaskWindows.h"
#include "ui/WidgetPrompts.h"
#include "ui_MainForm.h"
#include "ui_OracleLogonForm.h"
#include "ui_SqlForm.h"
#include "tools/mainshots/TaskWindowShots.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>

namespace {

QString outFolder;
int failures = 0;

// Lets the window system draw for a moment.
void settle(int milliseconds = 300)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void save(QWidget& window, const QString& name)
{
    settle(150);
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
        dialog.show();
        settle();
        int result = QDialog::Rejected;
        if (auto* logon = dynamic_cast<TOracleLogonForm*>(&dialog)) {
            logon->ui->edtUsername->setText(QStringLiteral("scott"));
            logon->ui->edtPassword->setText(QStringLiteral("tiger"));
            logon->ui->cbbAliases->setCurrentText(QStringLiteral("SAMPLE"));
            save(dialog, QStringLiteral("logon-oracle"));
            logon->ui->pgc1->setCurrentWidget(logon->ui->tsSSH);
            save(dialog, QStringLiteral("logon-ssh"));
            logon->ui->pgc1->setCurrentWidget(logon->ui->tsOracle);
            logon->btnConnect->click();
            result = logon->result();
        } else if (PictureTaskWindow(dialog, work.path(), [](QWidget& w, const QString& name) { save(w, name); })) {
        } else if (dynamic_cast<TStartTaskDlg*>(&dialog)) {
            save(dialog, QStringLiteral("start-task"));
        } else if (dynamic_cast<TAboutBoxDialog*>(&dialog)) {
            save(dialog, QStringLiteral("about"));
        } else if (dynamic_cast<TSkelmarOptionDlg*>(&dialog)) {
            save(dialog, QStringLiteral("options"));
        } else if (dynamic_cast<TNotifyUpdateDlg*>(&dialog)) {
            save(dialog, QStringLiteral("update-notice"));
        } else if (dynamic_cast<TFieldEditForm*>(&dialog)) {
            dialog.resize(760, 520);
            save(dialog, QStringLiteral("sql-field-editor"));
        }
        dialog.hide();
        return result;
    }
    QTemporaryDir work;
    void information(const QString& text) override { QTextStream(stderr) << "message: " << text << "\n"; }
    void warning(const QString& text) override { information(text); }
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
    QDir().mkpath(outFolder);
    QApplication::setApplicationDisplayName(QStringLiteral("Vantrel"));
    PicturePrompts prompts;
    setPrompts(&prompts);
    TApp::SetCommandLine(QString::fromLocal8Bit(argv[0]), {});
    EnsureAppDataDir();
    // The pictures need no answer of the maker's site.
    WriteAppSetting(QStringLiteral("NotNotifyUpdate"), QStringLiteral("-1"));
    InstallLogonFormMaker();
    InstallSqlFormMaker();
    InstallTaskWindowMakers();
    TSkelmar* app = TVantrel::Instance();
    {
        TMainForm main;
        main.resize(1100, 700);
        main.show();
        settle(600); // the first activation: logon, then the start-task dialog

        QTreeWidget* tree = main.ui->tvDB;
        if (QTreeWidgetItem* root = tree->topLevelItem(0)) {
            if (QTreeWidgetItem* tables = root->child(0); tables && tables->childCount() > 0)
                tree->setCurrentItem(tables->child(0));
        }
        save(main, QStringLiteral("main-window"));

        // SQL windows: rows with a LOB column, a script's messages, a failed statement, and
        // the field editor opened from a cell.
        auto sqlTab = [&](const QString& sql) {
            auto* form = static_cast<TSqlForm*>(main.FormManager->CreateMDIChild(QStringLiteral("Query")));
            if (!form) {
                ++failures;
                return form;
            }
            form->SetSQLText(sql);
            form->show();
            form->actRunSqlExecute();
            return form;
        };
        if (TSqlForm* rows = sqlTab(QStringLiteral("select * from PHOTOS order by ID"))) {
            rows->ui->grdData->setCurrentIndex(rows->Model->index(1, 2));
            save(main, QStringLiteral("sql-query-rows"));
            sqlTab(QStringLiteral("update PHOTOS set ALBUM = ALBUM where ID = 1;\n"
                                  "update DOCUMENTS set TITLE = TITLE where DOC_ID = 1;\n"));
            save(main, QStringLiteral("sql-script-messages"));
            sqlTab(QStringLiteral("update PHOTOS set ALBUM = ALBUM where ID = 1;\n"
                                  "insert into NO_SUCH_TABLE values (1);\n"
                                  "update PHOTOS set ALBUM = ALBUM where ID = 2;\n"));
            save(main, QStringLiteral("sql-failed-statement"));
            main.ui->pgcChild->setCurrentIndex(0);
            settle(100);
            rows->grdDataEditButtonClick(rows->Model->index(0, 5));
        }

        main.ui->actExportLob->trigger();
        main.ui->actImportLob->trigger();
        main.ui->actMergeLOBs->trigger();
        main.mniAboutClick();
        main.Options1Click();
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
