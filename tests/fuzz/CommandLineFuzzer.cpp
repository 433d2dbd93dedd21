// The command-line run, in process on the embedded engine: any argument list ends with one of
// the documented exit codes.
//
// The input is the argument list, one argument a line. The run happens in a fresh folder that
// holds the database, an export task, an import task, a script and files to import. Inputs
// holding "/" or "\" are skipped: every path the run can name then stays inside that folder.

#include "app/App.h"
#include "app/Log.h"
#include "app/Prompts.h"
#include "db/DBObjectFactory.h"
#include "platform/dac/Connection.h"
#include "tests/fuzz/FuzzSupport.h"
#include "transfer/CmdLineProcessor.h"
#include "transfer/LobObjectFactory.h"
#include "transfer/SessionExecutors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <filesystem>
#include <string>
#include <sqlite3.h>
#include <system_error>

namespace {

const char* const exportTask = "[Export]\r\nFromType=0\r\nTable=PHOTOS\r\nWhere=ID > 0 order by ID\r\nLobField=PIC\r\n"
                               "NameType=0\r\nNameField=FILE_NAME\r\nExtType=0\r\nExtField=EXT\r\nUnloadFolder=out\r\n"
                               "SubFolderCreateType=2\r\nSubCount=1\r\nSubField=ALBUM\r\n\r\n"
                               "[SourceDB]\r\nUseSSH=0\r\nUsername=demo\r\nDatabase=SAMPLE\r\n";
const char* const importTask = "[Import]\r\nTable=IMPORTED_FILES\r\nLobField=CONTENT\r\nLoadFolder=in\r\n"
                               "IncludeSubFolder=1\r\nNameField=NAME\r\nImportType=0\r\nExtType=0\r\n"
                               "UseMoreOptions=1\r\nExtensionField=EXT\r\nFolderField=FOLDER\r\n\r\n"
                               "[SourceDB]\r\nUseSSH=0\r\nUsername=demo\r\nDatabase=SAMPLE\r\n";
const char* const script = "insert into IMPORTED_FILES (NAME, EXT) values ('x', 'txt');\n"
                           "create user u identified by secret;\n";
const char* const schema =
    "create table PHOTOS (ID NUMBER(10) primary key, FILE_NAME VARCHAR2(100), EXT VARCHAR2(10),"
    " ALBUM VARCHAR2(40), PIC BLOB);"
    "insert into PHOTOS values (1, 'one', 'jpg', 'a', x'FFD8FF00');"
    "insert into PHOTOS values (2, 'two', null, ' b ', x'00');"
    "create table IMPORTED_FILES (NAME VARCHAR2(200) primary key, EXT VARCHAR2(20), FOLDER VARCHAR2(400),"
    " CONTENT BLOB);";

QString templateDatabase()
{
    const QString path = fuzzPath(QStringLiteral("template.db"));
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK
        || sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK)
        fuzzFailure("the template database is made", QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_close(db);
    return path;
}

// What a run may change in the run folder: every entry below it with its type, size, time of
// last change and link target, and the current folder.
std::string runFolderState(const QString& run)
{
    namespace fs = std::filesystem;
    std::string state = QDir::currentPath().toStdString();
    std::error_code error;
    for (fs::recursive_directory_iterator it(run.toStdString(), error), end; !error && it != end; it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        state += '\n';
        state += it->path().native();
        state += '|';
        state += std::to_string(int(status.type()));
        std::error_code ignored;
        if (fs::is_symlink(status)) {
            state += "|->";
            state += fs::read_symlink(it->path(), ignored).native();
            continue;
        }
        if (fs::is_regular_file(status))
            state += '|' + std::to_string(fs::file_size(it->path(), ignored));
        state += '|' + std::to_string(fs::last_write_time(it->path(), ignored).time_since_epoch().count());
    }
    if (error)
        state += "\nunreadable: " + error.message();
    return state;
}

// A fresh run folder, made the current folder. The folder the last run left is kept when that
// run changed nothing in it.
void prepareRunFolder(const QString& templatePath)
{
    static std::string preparedState;
    const QString run = fuzzPath(QStringLiteral("run"));
    if (!preparedState.empty() && runFolderState(run) == preparedState)
        return;
    QDir(run).removeRecursively();
    QDir().mkpath(run + QStringLiteral("/in/sub"));
    if (!QDir::setCurrent(run))
        fuzzFailure("the run folder can be entered", run);
    QFile::copy(templatePath, QStringLiteral("sample.db"));
    writeFuzzFile(QStringLiteral("export.elt"), exportTask);
    writeFuzzFile(QStringLiteral("import.ilt"), importTask);
    writeFuzzFile(QStringLiteral("script.sql"), script);
    writeFuzzFile(QStringLiteral("in/a.txt"), "a");
    writeFuzzFile(QStringLiteral("in/sub/b.bin"), QByteArray(3, '\0'));
    preparedState = runFolderState(run);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static UnattendedPrompts unattended;
    setPrompts(&unattended);
    TLog::Initialize();
    fuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    if (bytes.contains('/') || bytes.contains('\\') || bytes.contains('\0'))
        return 0;
    QStringList arguments = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (arguments.size() > 16)
        return 0;

    static const QString templatePath = templateDatabase();
    prepareRunFolder(templatePath);
    qputenv(dac::kEmbeddedDatabaseVariable, fuzzPath(QStringLiteral("run/sample.db")).toLocal8Bit());

    TDBObjectFactory databases(QStringLiteral("Oracle"));
    TLobObjectFactory lobs(databases);
    TSkelmarSessionObjectFactory sessions(lobs);
    TLobCmdLineProcessor processor;
    processor.SetDBFactory(&databases);
    processor.SetSessionFactory(&sessions);
    const TExitCode code = processor.Execute(arguments);
    fuzzCheck(code == ecSuccess || code == ecFailed || code == ecRecordErrors, "the run ends with a documented exit code",
              QString::number(int(code)));
    return 0;
}
