// A window run on the embedded engine for the tests of the main window and its dialogs.
#include "tests/ui/WindowRunFixture.h"

#include "app/AppEnvironment.h"
#include "app/AppSettings.h"
#include "app/Skelmar.h"
#include "db/DBLogon.h"
#include "db/DBObjectFactory.h"
#include "db/LogonOption.h"
#include "platform/dac/Connection.h"
#include "transfer/SessionManager.h"
#include "ui/MainForm.h"
#include "ui/OracleLogonForm.h"
#include "ui_OracleLogonForm.h"

#include <QPushButton>

// Storage for the recording windows' shared lists; SetUp clears both, so each test sees only its
// own windows.
QList<bool> RecordingSqlWindow::connectedAtDestruction;
QStringList RecordingTaskWindow::calls;

namespace {

class WindowTestApp : public TSkelmar {
public:
    // Construct is handed a new instance and Make returns what Instance() then gives back;
    // TearDown deletes it.
    static TSkelmar* Make()
    {
        Construct(new WindowTestApp());
        return TSkelmar::Instance();
    }
    // Closing the connection first means each log-on goes through the dialog, and the dialog's
    // outcome is the result.
    bool Logon() override
    {
        DBObjectFactory()->GetConnection()->close();
        return DBObjectFactory()->GetDBLogon()->LogonWithDialog();
    }

protected:
    Owned<TDBObjectFactory> CreateDBObjectFactory() override
    {
        return Owned<TDBObjectFactory>::adopt(std::make_unique<TDBObjectFactory>(QStringLiteral("Oracle")));
    }
    Owned<TSessionManager> CreateSessionManager() override
    {
        return Owned<TSessionManager>::adopt(std::make_unique<TSessionManager>());
    }
};

} // namespace

RecordingSqlWindow::RecordingSqlWindow(QWidget* parent) : TSqlWindow(parent) {}

// Records whether the connection was still open when this window went, read through the
// application object.
RecordingSqlWindow::~RecordingSqlWindow()
{
    const dac::Connection* connection = TSkelmar::Instance()->DBObjectFactory()->GetConnection();
    connectedAtDestruction << connection->isConnected();
}

void WindowRunTest::SetUp()
{
    // An ASSERT in SetUp ends the test at once if the per-user data folder cannot be made.
    ASSERT_TRUE(EnsureAppDataDir());
    // No update check leaves the machine.
    WriteAppSetting(QStringLiteral("NotNotifyUpdate"), QStringLiteral("-1"));
    database = dir.filePath(QStringLiteral("windows.db"));
    // Table names with brackets, an ampersand and markup are included so the main window's tests
    // can check how such names are handled.
    runSqliteScript(database, QStringLiteral(
        "create table DOCS (ID NUMBER(10) primary key, NAME VARCHAR2(40), BODY BLOB);"
        "create table \"A[1]\" (ID NUMBER(10), DATA BLOB);"
        "create table \"A&B\" (ID NUMBER(10), DATA CLOB);"
        "create table \"<b>x</b>\" (ID NUMBER(10));"
        "create view DOC_NAMES as select ID, NAME from DOCS;"
        "insert into DOCS values (1, 'one', x'01');"));
    // The engine is made after the script, so the database already holds the tables.
    engine = std::make_unique<EmbeddedEngineVariable>(database);
    RecordingSqlWindow::connectedAtDestruction.clear();
    RecordingTaskWindow::calls.clear();
    TChildWindowMakers makers;
    makers.SqlForm = [](QWidget* parent) { return new RecordingSqlWindow(parent); };
    makers.ExportForm = [](QWidget* parent) { return new RecordingTaskWindow(QStringLiteral("Export"), parent); };
    makers.ImportForm = [](QWidget* parent) { return new RecordingTaskWindow(QStringLiteral("Import"), parent); };
    makers.MergeForm = [](QWidget* parent) { return new RecordingTaskWindow(QStringLiteral("Merge"), parent); };
    setChildWindowMakers(makers);
    InstallLogonFormMaker();
    // The application object is made last, after the makers and the logon form maker are in place.
    app = WindowTestApp::Make();
}

void WindowRunTest::TearDown()
{
    // The form goes first: the destructors of its SQL windows read the connection through the
    // application object, which must still exist.
    form.reset();
    delete app;
    RemoveLogonFormMaker();
    setChildWindowMakers({});
}

TMainForm& WindowRunTest::mainForm()
{
    // Made on first use, so a test can set things up before the main window exists.
    if (!form)
        form = std::make_unique<TMainForm>();
    return *form;
}

void WindowRunTest::logOn()
{
    // Only the logon dialog is answered; any other dialog is rejected.
    prompts.onExec = [](QDialog& dialog) {
        auto* logon = dynamic_cast<TOracleLogonForm*>(&dialog);
        if (!logon)
            return int(QDialog::Rejected);
        logon->ui->edtUsername->setText(QStringLiteral("scott"));
        logon->ui->edtPassword->setText(QStringLiteral("tiger"));
        logon->ui->cbbAliases->setCurrentText(QStringLiteral("EMBEDDED"));
        logon->btnConnect->click();
        // The logon dialog's own result after Connect is returned, so a failed connection still
        // comes back as a rejection.
        return logon->result();
    };
    mainForm().actLogonExecute();
    // Cleared so later dialogs in the test are not answered by this handler.
    prompts.onExec = nullptr;
}

void WindowRunTest::runSql(const QString& sql)
{
    runSqliteScript(database, sql);
}
