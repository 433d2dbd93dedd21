// The application, database and prompts of the task-window tests.
#include "tests/ui/taskwin/TaskWindowFixture.h"

#include "app/AppEnvironment.h"
#include "app/Skelmar.h"
#include "db/DBObjectFactory.h"
#include "platform/dac/Connection.h"
#include "tests/support/ManualClock.h"
#include "transfer/LobObjectFactory.h"
#include "transfer/SessionManager.h"
#include "transfer/SessionSaver.h"
#include "ui/SessionSaveDlg.h"
#include "ui_SessionSaveDlg.h"

#include <QComboBox>
#include <QDirIterator>
#include <QPushButton>
#include <sqlite3.h>

namespace {

// The application wires an Oracle-dialect database factory, a lob factory on top of it, and a
// session manager whose saved-task list is published in the context as RecentTasks.
class TaskWindowApp : public TSkelmar {
public:
    static TSkelmar* Make()
    {
        // Construct hands the new object to TSkelmar, and the pointer comes back through Instance.
        // TearDown deletes it.
        Construct(new TaskWindowApp());
        return TSkelmar::Instance();
    }

protected:
    Owned<TDBObjectFactory> CreateDBObjectFactory() override
    {
        return Owned<TDBObjectFactory>::adopt(std::make_unique<TDBObjectFactory>(QStringLiteral("Oracle"), Context()));
    }
    Owned<TLobObjectFactory> CreateLobObjectFactory() override
    {
        return Owned<TLobObjectFactory>::adopt(std::make_unique<TLobObjectFactory>(*DBObjectFactory(), Context()));
    }
    Owned<TSessionManager> CreateSessionManager() override
    {
        auto manager = std::make_unique<TSessionManager>();
        // The pointer is taken from the manager object itself, which stays at the same address
        // when its unique_ptr is moved into Owned.
        MutableContext().RecentTasks = manager->SavedTasks.get();
        return Owned<TSessionManager>::adopt(std::move(manager));
    }
};

// slow_key returns its argument unchanged. When the application clock is a ManualClock, each call
// first moves it 400 ms. Under any other clock it only returns the value.
void slowKey(sqlite3_context* context, int, sqlite3_value** values)
{
    if (auto* clock = dynamic_cast<ManualClock*>(&appClock()))
        clock->advance(400);
    sqlite3_result_value(context, values[0]);
}

int registerSlowKey(sqlite3* db, char**, const sqlite3_api_routines*)
{
    // An auto-extension entry point that registers slow_key as a one-argument UTF-8 function on
    // each connection opened afterwards.
    return sqlite3_create_function_v2(db, "slow_key", 1, SQLITE_UTF8, nullptr, slowKey, nullptr, nullptr, nullptr);
}

} // namespace

void TaskWindowTest::SetUp()
{
    // The static initializer registers the extension once per process, however many tests run. The
    // ASSERT then fails every SetUp if that registration failed.
    static const bool registered = [] {
        return sqlite3_auto_extension(reinterpret_cast<void (*)()>(registerSlowKey)) == SQLITE_OK;
    }();
    ASSERT_TRUE(registered);
    ASSERT_TRUE(EnsureAppDataDir());
    database = dir.filePath(QStringLiteral("tasks.db"));
    // The database lives in the test's temporary folder. PHOTOS holds five rows with one- or
    // two-byte blobs, for example rows 1 and 3 hold 01 02 and 04 05. FILES and NOTES start empty.
    runSqliteScript(database, QStringLiteral(
        "create table PHOTOS (ID NUMBER(10) primary key, NAME VARCHAR2(40), EXT VARCHAR2(10), PIC BLOB);"
        "insert into PHOTOS values (1, 'sun', 'png', x'0102');"
        "insert into PHOTOS values (2, 'moon', 'jpg', x'03');"
        "insert into PHOTOS values (3, 'star', 'png', x'0405');"
        "insert into PHOTOS values (4, 'sky', 'gif', x'06');"
        "insert into PHOTOS values (5, 'sea', 'png', x'0708');"
        "create table NOTES (ID NUMBER(10), BODY CLOB);"
        "create table FILES (ID NUMBER(10), NAME VARCHAR2(100), EXT VARCHAR2(10), FOLDER VARCHAR2(200), CONTENT BLOB);"));
    engine = std::make_unique<EmbeddedEngineVariable>(database);
    // The real save window is installed here. TearDown removes it again after the application is
    // deleted.
    TSessionSaver::SetSaveWindow(ShowSessionSaveWindow);
    app = TaskWindowApp::Make();
    dac::Connection* connection = app->DBObjectFactory()->GetConnection();
    connection->setUserName(QStringLiteral("scott"));
    connection->setPassword(QStringLiteral("tiger"));
    connection->open();
    // From here on, any prompt that the test has not arranged fails it.
    prompts.strict = true;
}

void TaskWindowTest::TearDown()
{
    delete app;
    TSessionSaver::SetSaveWindow(nullptr);
}

QString TaskWindowTest::scalar(const QString& sql)
{
    return scalarOf(*app->DBObjectFactory()->GetConnection(), sql);
}

QStringList TaskWindowTest::filesBelow(const QString& folder)
{
    QStringList files;
    // The walk includes subfolders. Paths are made relative to the folder and sorted so that
    // comparisons do not depend on the order of the walk.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

void TaskWindowTest::answerSaveWindow(const QString& file)
{
    // The file name is captured by value, so the handler outlives the caller's string. Any dialog
    // that is not the save window records a test failure and is rejected.
    prompts.onExec = [file](QDialog& dialog) {
        auto* save = dynamic_cast<TSessionSaveDlg*>(&dialog);
        if (!save) {
            ADD_FAILURE() << "unexpected window " << dialog.windowTitle().toStdString();
            return int(QDialog::Rejected);
        }
        save->ui->edtSessionFile->setText(file);
        save->ui->BtnSave->click();
        // The handler returns the save window's own result after its save button has run.
        return save->result();
    };
}

QStringList TaskWindowTest::items(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}
