// Tests of command-line runs of the built program: exports, imports, SQL scripts and bad arguments.
#include "db/LogonOption.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "tests/e2e/VantrelProcess.h"
#include "tests/support/OracleEngine.h"
#include "tests/support/SqliteFixtures.h"
#include "tests/support/TestPaths.h"
#include "transfer/BatchFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The [SourceDB] section appended to task files: logon as demo on ORCL, with no saved password and
// no SSH. It must follow a section whose last line ends in CRLF, so that its header starts a line
// of its own.
const QByteArray sourceDB = "[SourceDB]\r\nSavePassword=0\r\nUseUnicode=1\r\nUseSSH=0\r\nUsername=demo\r\nDatabase=ORCL\r\n";

// A run of the built program on the embedded engine (or the client library the test run names,
// see OracleEngine.h), in a home folder of its own.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dbFile = path(QStringLiteral("demo.db"));
        // Opening the file for writing creates it empty, so the database file exists before the
        // connection opens it.
        QFile(dbFile).open(QIODevice::WriteOnly);
        db.setProviderName(QStringLiteral("SQLite"));
        db.setDatabase(dbFile);
        db.open();
        exec(QStringLiteral("create table PHOTOS (ID NUMBER(10) primary key, NAME VARCHAR2(100), EXT VARCHAR2(10), "
                            "ALBUM VARCHAR2(40), PIC BLOB)"));
        // Five rows whose values feed the export tests: odd IDs get ".png" with a dot, even IDs
        // get "jpg" without one; IDs 1 and 2 get an album with a backslash, IDs 3 to 5 one with a
        // slash; PIC holds "picture N".
        for (int i = 1; i <= 5; ++i) {
            dac::DataSet q(&db);
            q.setSql(QStringLiteral("insert into PHOTOS values (:id, :name, :ext, :album, :pic)"));
            q.paramByName(QStringLiteral("id")).setInteger(i);
            q.paramByName(QStringLiteral("name")).setString(QStringLiteral("photo%1").arg(i));
            q.paramByName(QStringLiteral("ext")).setString(i % 2 ? QStringLiteral(".png") : QStringLiteral("jpg"));
            q.paramByName(QStringLiteral("album")).setString(i <= 2 ? QStringLiteral("2024\\summer") : QStringLiteral("2024/winter"));
            q.paramByName(QStringLiteral("pic")).setBytes(QByteArray("picture ") + QByteArray::number(i));
            // Set after the bytes so the parameter is bound as a BLOB.
            q.paramByName(QStringLiteral("pic")).setDataType(dac::ftOraBlob);
            q.execute();
        }
    }

    QString path(const QString& name) const { return home.filePath(name); }

    void exec(const QString& sql) { execSql(db, sql); }
    QString scalar(const QString& sql) { return scalarOf(db, sql); }

    // Each run gets HOME in the fixture's temporary folder, and prepareChild points the child at
    // this test's database file and at data/Vantrel, where saved_tasks.txt is read later.
    VantrelRun run(const QStringList& arguments, const QString& workingFolder = {})
    {
        QProcessEnvironment env = userEnvironment(home.path());
        OracleEngineForTest::prepareChild(env, dbFile, home.filePath(QStringLiteral("data/Vantrel")));
        return runVantrel(arguments, env, workingFolder);
    }

    // Writes the section followed by sourceDB into the home folder and returns the full path to
    // pass as task=.
    QString task(const QString& name, const QByteArray& section)
    {
        const QString file = path(name);
        writeBytes(file, section + sourceDB);
        return file;
    }

    // Reads the same file that logArgument names, so every test that passes logArgument() can
    // inspect what its run logged.
    QString log() const { return QString::fromUtf8(readBytes(home.filePath(QStringLiteral("logs/run.log")))); }
    QString logArgument() const { return QStringLiteral("logfile=") + home.filePath(QStringLiteral("logs/run.log")); }

    // Lists only files, as paths relative to the folder with '/' separators, sorted so the
    // comparisons do not depend on iteration order.
    QStringList filesBelow(const QString& folder) const
    {
        QStringList list;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            list << QDir(folder).relativeFilePath(it.next());
        list.sort();
        return list;
    }

    // Declared before dbFile and db: members are destroyed in reverse order, so the connection
    // closes before the temporary folder holding its file is removed.
    QTemporaryDir home;
    QString dbFile;
    dac::Connection db;
};

// The naming lines go between the fixed export settings and UnloadFolder, so each must end in
// CRLF; the result ends in CRLF, ready for sourceDB.
QByteArray exportSection(const QString& folder, const QByteArray& naming)
{
    return "[Export]\r\nFromType=0\r\nSchema=\r\nTable=PHOTOS\r\nWhere=ID > 0 order by ID\r\nQuery=\r\nLobField=PIC\r\n" + naming +
           "UnloadFolder=" + folder.toUtf8() + "\r\n";
}

} // namespace

TEST_F(CommandLineTest, ExportBySerialIntoNumberedSubFolders)
{
    const QString out = path(QStringLiteral("out"));
    // With SubCount=2 the five rows fill folders of two; the third folder is named 5-6 although
    // only ID 5 lands in it.
    const QString file = task(QStringLiteral("serial.elt"),
                              exportSection(out, "NameType=1\r\nExtType=1\r\nExt=bin\r\nSubFolderCreateType=1\r\nSubCount=2\r\n"));
    const VantrelRun r = run({QStringLiteral("task=") + file, logArgument()});
    EXPECT_EQ(r.exitCode, 0) << log().toStdString();
    EXPECT_EQ(filesBelow(out), (QStringList{"1-2/1.bin", "1-2/2.bin", "3-4/3.bin", "3-4/4.bin", "5-6/5.bin"}));
    // The fourth row lands in the second folder, and its file holds exactly the bytes inserted for
    // ID 4.
    EXPECT_EQ(readBytes(out + QStringLiteral("/3-4/4.bin")), QByteArray("picture 4"));
    // The task path appears as an info line of its own, ending in CRLF.
    EXPECT_TRUE(log().contains(QStringLiteral("] [info]\t") + file + QStringLiteral("\r\n")));
    EXPECT_TRUE(log().contains(QStringLiteral("] 5 records    Elapsed: "))) << log().toStdString();
    // The task is listed among the saved tasks, also in a command-line run.
    EXPECT_TRUE(readBytes(home.filePath(QStringLiteral("data/Vantrel/saved_tasks.txt"))).contains(file.toUtf8()));
}

TEST_F(CommandLineTest, ExportNamedByColumnsIntoColumnSubFolders)
{
    // The blank in the folder name checks that an output path with spaces works.
    const QString out = path(QStringLiteral("by column"));
    const QString file = task(QStringLiteral("server-named.elt"),
                              exportSection(out, "NameType=0\r\nNameField=NAME\r\nExtType=0\r\nExtField=EXT\r\n"
                                                 "SubFolderCreateType=2\r\nSubField=ALBUM\r\n"));
    const VantrelRun r = run({QStringLiteral("task=") + file, logArgument()});
    EXPECT_EQ(r.exitCode, 0) << log().toStdString();
    // Both ".png" and "jpg" yield a single dot. The album "2024\summer" becomes two nested
    // folders, while "2024/winter" becomes the single folder "2024_winter".
    EXPECT_EQ(filesBelow(out), (QStringList{"2024/summer/photo1.png", "2024/summer/photo2.jpg", "2024_winter/photo3.png",
                                            "2024_winter/photo4.jpg", "2024_winter/photo5.png"}));
}

TEST_F(CommandLineTest, ImportInsertsAFolderTree)
{
    // FILES is created through the fixture's connection in the same database file the run uses.
    exec(QStringLiteral("create table FILES (NAME VARCHAR2(200) primary key, EXT VARCHAR2(20), FOLDER VARCHAR2(400), CONTENT BLOB)"));
    const QString in = path(QStringLiteral("in"));
    QDir().mkpath(in + QStringLiteral("/sub/deeper"));
    writeBytes(in + QStringLiteral("/a.txt"), "A");
    writeBytes(in + QStringLiteral("/sub/b.txt"), "B");
    writeBytes(in + QStringLiteral("/sub/deeper/c.txt"), "C");
    const QString file = task(QStringLiteral("tree.ilt"),
                              "[Import]\r\nTable=FILES\r\nLobField=CONTENT\r\nLoadFolder=" + in.toUtf8() +
                                  "\r\nIncludeSubFolder=1\r\nNameField=NAME\r\nImportType=0\r\nExt=\r\n"
                                  "UseMoreOptions=1\r\nExtensionField=EXT\r\nFolderField=FOLDER\r\nAfterLoadFolder=1\r\n");
    const VantrelRun r = run({QStringLiteral("task=") + file, logArgument()});
    EXPECT_EQ(r.exitCode, 0) << log().toStdString();
    // NAME takes the file name without its extension, EXT the extension without its dot, and
    // FOLDER only the last folder of the path: a.txt in "in" gives "a/txt/in/A".
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(NAME || '/' || EXT || '/' || FOLDER || '/' || CONTENT, ',') "
                                    "from (select * from FILES order by NAME)")),
              QStringLiteral("a/txt/in/A,b/txt/sub/B,c/txt/deeper/C"));
}

TEST_F(CommandLineTest, ImportUpdatesByNumericKeyAndReportsRecordErrors)
{
    // With ImportType=1, rows are updated by the key in NameField: "3.png" updates ID 3 and
    // "0_5.png" updates ID 5, while "x1" cannot be converted to a number.
    const QString in = path(QStringLiteral("pics"));
    QDir().mkpath(in);
    writeBytes(in + QStringLiteral("/3.png"), "new three");
    writeBytes(in + QStringLiteral("/0_5.png"), "new five");
    writeBytes(in + QStringLiteral("/x1.png"), "bad key");
    const QString file = task(QStringLiteral("update.ilt"),
                              "[Import]\r\nTable=PHOTOS\r\nLobField=PIC\r\nLoadFolder=" + in.toUtf8() +
                                  "\r\nNameField=ID\r\nImportType=1\r\nExt=png\r\nUseMoreOptions=0\r\n");
    const VantrelRun r = run({QStringLiteral("task=") + file, logArgument()});
    // Exit code 2 marks a run that finished but skipped records, unlike 1, which marks a run that
    // failed.
    EXPECT_EQ(r.exitCode, 2) << "finished with a record error: " << log().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select PIC from PHOTOS where ID = 3")), QStringLiteral("new three"));
    EXPECT_EQ(scalar(QStringLiteral("select PIC from PHOTOS where ID = 5")), QStringLiteral("new five"));
    EXPECT_TRUE(log().contains(QStringLiteral("x1.png\r\n\"x1\" can not insert to field \"ID\""))) << log().toStdString();
    // Two records were updated and one file was counted as unconvertible.
    EXPECT_TRUE(log().contains(QStringLiteral("2 records    Elapsed: ")));
    EXPECT_TRUE(log().contains(QStringLiteral(".  1 rows can not convert.")));
}

TEST_F(CommandLineTest, ImportUpdatesByDateKey)
{
    exec(QStringLiteral("create table DAILY (DAY DATE primary key, REPORT CLOB)"));
    // The keys are stored as text with a time part, so the checks below match them with like
    // rather than by equality.
    exec(QStringLiteral("insert into DAILY (DAY) values ('2024-03-01 00:00:00')"));
    exec(QStringLiteral("insert into DAILY (DAY) values ('2024-03-02 00:00:00')"));
    const QString in = path(QStringLiteral("reports"));
    QDir().mkpath(in);
    // The file names give the key in the form yyyymmdd, which the run must convert into the DATE
    // of each row.
    writeBytes(in + QStringLiteral("/20240301.txt"), "first of March");
    writeBytes(in + QStringLiteral("/20240302.txt"), "second of March");
    const QString file = task(QStringLiteral("daily.ilt"),
                              "[Import]\r\nTable=DAILY\r\nLobField=REPORT\r\nLoadFolder=" + in.toUtf8() +
                                  "\r\nNameField=DAY\r\nImportType=1\r\nExt=txt\r\nUseMoreOptions=0\r\n");
    const VantrelRun r = run({QStringLiteral("task=") + file, logArgument()});
    EXPECT_EQ(r.exitCode, 0) << log().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select REPORT from DAILY where DAY like '2024-03-02%'")), QStringLiteral("second of March"));
    EXPECT_EQ(scalar(QStringLiteral("select REPORT from DAILY where DAY like '2024-03-01%'")), QStringLiteral("first of March"));
}

TEST_F(CommandLineTest, ImportNamesEveryFileItCannotTake)
{
    exec(QStringLiteral("create table NOTES (NAME VARCHAR2(50) primary key, BODY NCLOB)"));
    const QString in = path(QStringLiteral("notes"));
    QDir().mkpath(in);
    // Valid UTF-8; this is the only file expected to reach the table.
    writeBytes(in + QStringLiteral("/good.txt"), "caf\xC3\xA9");
    writeBytes(in + QStringLiteral("/latin.txt"), "caf\xE9"); // Latin-1 text without a byte-order mark
    // Names in Latin-1, a file and a folder.
    const QByteArray raw = QFile::encodeName(in);
    for (const char* name : {"/caf\xE9.txt", "/d\xE9j\xE0/", "/d\xE9j\xE0/inner.txt"})
        createRawEntry(raw + name);
    const QString file = task(QStringLiteral("notes.ilt"),
                              "[Import]\r\nTable=NOTES\r\nLobField=BODY\r\nLoadFolder=" + in.toUtf8() +
                                  "\r\nIncludeSubFolder=1\r\nNameField=NAME\r\nImportType=0\r\nExt=*.txt\r\nUseMoreOptions=0\r\n");
    const VantrelRun r = run({QStringLiteral("task=") + file, logArgument()});
    // The raw-named entries are removed right after the run; the checks below read only the
    // database and the log.
    removeEverythingIn(in);
    EXPECT_EQ(r.exitCode, 2) << log().toStdString();
    // Only "good" is stored. The body the run wrote ends in CRLF, so the expected value includes
    // one.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(NAME || '=' || BODY) from NOTES")), QString::fromUtf8("good=caf\xC3\xA9\r\n"));
    const QString text = log();
    // The log escapes non-UTF-8 bytes of a path as \xNN, so the Latin-1 file name and the file
    // inside the Latin-1 folder can both be named.
    for (const QString& named : {QStringLiteral("/latin.txt\" is not valid UTF-8 text"), QStringLiteral("/caf\\xE9.txt\""),
                                 QStringLiteral("/d\\xE9j\\xE0/inner.txt\"")})
        EXPECT_TRUE(text.contains(named)) << named.toStdString() << "\n" << text.toStdString();
    // One record stored; the three other files (latin.txt, the Latin-1 file and the file in the
    // Latin-1 folder) are counted as unconvertible.
    EXPECT_TRUE(text.contains(QStringLiteral("] 1 records    Elapsed: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(".  3 rows can not convert."))) << text.toStdString();
}

TEST_F(CommandLineTest, AMissingTaskFileFails)
{
    const QString missing = path(QStringLiteral("missing.elt"));
    // A full command-line logon is given, so the failure can only come from the missing task file.
    const VantrelRun r = run({QStringLiteral("task=") + missing, QStringLiteral("username=demo"), QStringLiteral("database=ORCL"),
                              logArgument()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(log().contains(QStringLiteral("[error]\ttask file: ") + missing + QStringLiteral(" not exists."))) << log().toStdString();
}

TEST_F(CommandLineTest, WithoutAnyLogonNothingRuns)
{
    // Only a log file is given: no task, no SQL and no logon, so the run fails at the logon.
    const VantrelRun r = run({logArgument()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(log().contains(QStringLiteral("[error]\tCan not logon Source DB, no cmd params, no ini values.")));
}

TEST_F(CommandLineTest, AnSqlFileRunsWithACommandLineLogon)
{
    const QString sql = path(QStringLiteral("script.sql"));
    writeBytes(sql, "create table T1 (A NUMBER(10));\ninsert into T1 values (42);\n");
    // The password is given on the command line only, so that the log can be checked for it.
    const VantrelRun r = run({QStringLiteral("sql=") + sql, QStringLiteral("username=demo"), QStringLiteral("password=secret"),
                              QStringLiteral("database=ORCL"), logArgument()});
    EXPECT_EQ(r.exitCode, 0) << log().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select A from T1")), QStringLiteral("42"));
    EXPECT_TRUE(log().contains(QStringLiteral("[info]\tstart execute sql.")));
    EXPECT_TRUE(log().contains(QStringLiteral("[info]\tend execute sql.")));
    EXPECT_FALSE(log().contains(QStringLiteral("secret"))) << "the password never reaches the log";

    writeBytes(sql, "insert into T1 values (1);\ninsert into T1\n  values (2);\ninsert into NO_SUCH_TABLE values (3);\n"
                    "insert into T1 values (4);\n");
    const VantrelRun failing = run({QStringLiteral("sql=") + sql, QStringLiteral("username=demo"), QStringLiteral("database=ORCL"),
                                    logArgument()});
    EXPECT_EQ(failing.exitCode, 1);
    EXPECT_TRUE(log().contains(QStringLiteral("[error]\tException on execute sql: ")));
    EXPECT_TRUE(log().contains(QStringLiteral(" (statement 3, line 4)"))) << log().toStdString();
    // T1 holds 42 from the first run plus the rows 1 and 2 from this one, so 3 rows: the
    // statements before the error stay in place, and statement 4 never ran.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T1")), QStringLiteral("3")) << "the fourth statement never ran";
}

TEST_F(CommandLineTest, BadArgumentsAndAnUnwritableLogFail)
{
    // A misspelled argument name is rejected on standard error, before anything is logged.
    const VantrelRun unknown = run({QStringLiteral("taks=x.elt"), logArgument()});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.standardError.contains("Unknown argument \"taks\""));

    // A file named blocker stands in the way, so blocker/run.log cannot be created.
    writeBytes(path(QStringLiteral("blocker")), "a file, not a folder");
    const VantrelRun unwritable = run({QStringLiteral("database=ORCL"), QStringLiteral("logfile=") + path(QStringLiteral("blocker/run.log"))});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.standardError.contains("Cannot write the log file")) << unwritable.standardError.toStdString();
}

TEST_F(CommandLineTest, AnUnreadableTaskFileIsReportedBeforeAnyLogon)
{
    const QString folder = path(QStringLiteral("folder.elt"));
    QDir().mkpath(folder);
    const QString empty = path(QStringLiteral("empty.elt"));
    writeBytes(empty, "");
    const QString binary = path(QStringLiteral("binary.ilt"));
    // An ELF header followed by 64 zero bytes, which the run must reject as not being text.
    writeBytes(binary, QByteArray("\x7f" "ELF") + QByteArray(64, '\0'));
    const QString large = path(QStringLiteral("large.elt"));
    // 10 bytes of header plus 5 × 1024 × 1024 bytes gives the 5242890 bytes named in the expected
    // reason, above the 4 MiB limit.
    writeBytes(large, "[Export]\r\n" + QByteArray(5 * 1024 * 1024, ';'));
    struct Case {
        QString file;
        QString reason;
    };
    QList<Case> cases = {
        {folder, QStringLiteral("it is a folder")},
        {empty, QStringLiteral("it is empty")},
        {binary, QStringLiteral("it is not a text file")},
        {large, QStringLiteral("it is larger than 4 MiB (5242890 bytes)")},
    };
#ifdef Q_OS_UNIX
    const QString pipe = path(QStringLiteral("pipe.elt"));
    // Opening a FIFO for reading blocks until a writer appears, so the run has to reject it from
    // its file type without reading it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    cases.append({pipe, QStringLiteral("it is not a regular file")});
#endif
    for (const Case& c : cases) {
        // The log is removed before each case, so that each check sees only that case's run.
        QFile::remove(path(QStringLiteral("logs/run.log")));
        const VantrelRun r = run({QStringLiteral("task=") + c.file, logArgument()});
        EXPECT_EQ(r.exitCode, 1) << c.file.toStdString();
        EXPECT_TRUE(log().contains(QStringLiteral("[error]\ttask file: %1 is no readable task: %2.").arg(c.file, c.reason)))
            << log().toStdString();
        // No logon is attempted for a task file that cannot be read.
        EXPECT_FALSE(log().contains(QStringLiteral("logon"))) << log().toStdString();
    }
}

TEST_F(CommandLineTest, ARelativeTaskPathIsListedAndLoggedInFull)
{
    const QString tasks = path(QStringLiteral("tasks"));
    QDir().mkpath(tasks + QStringLiteral("/sub"));
    const QString out = path(QStringLiteral("out"));
    const QByteArray section = exportSection(out, "NameType=1\r\nExtType=1\r\nExt=bin\r\n");
    const QString full = tasks + QStringLiteral("/st2.elt");
    writeBytes(full, section + sourceDB);

    const VantrelRun byFullPath = run({QStringLiteral("task=") + full, logArgument()});
    ASSERT_EQ(byFullPath.exitCode, 0) << log().toStdString();
    // The log of the full-path run is removed, so the log checked below holds only the two
    // relative runs.
    QFile::remove(path(QStringLiteral("logs/run.log")));
    const VantrelRun relative = run({QStringLiteral("task=st2.elt"), logArgument()}, tasks);
    EXPECT_EQ(relative.exitCode, 0) << log().toStdString();
    // From tasks/sub, "../st2.elt" names the same file as "st2.elt" did from tasks.
    const VantrelRun upAndDown = run({QStringLiteral("task=../st2.elt"), logArgument()}, tasks + QStringLiteral("/sub"));
    EXPECT_EQ(upAndDown.exitCode, 0) << log().toStdString();

    const QStringList logLines = log().split(QStringLiteral("\r\n"));
    ASSERT_FALSE(logLines.isEmpty());
    // The first logged line comes from the relative run, yet it ends with the full path.
    EXPECT_TRUE(logLines.first().endsWith(QStringLiteral("] [info]\t") + full)) << log().toStdString();
    const QByteArray saved = readBytes(home.filePath(QStringLiteral("data/Vantrel/saved_tasks.txt")));
    // After three runs naming the same file in three ways, the saved list holds its full path
    // exactly once and no relative form.
    EXPECT_EQ(saved.count(full.toUtf8()), 1) << saved.toStdString();
    EXPECT_FALSE(saved.contains("\nst2.elt") || saved.startsWith("st2.elt") || saved.contains("..")) << saved.toStdString();
}

TEST_F(CommandLineTest, NamesBeginningWithAColonAreFilesAndFoldersOfTheCurrentFolder)
{
    const auto inHome = [this](const char* name) { return home.path() + QLatin1Char('/') + QLatin1String(name); };
    // UnloadFolder ":out" is relative to the run's working folder, which is home.
    writeBytes(inHome(":photos.elt"), exportSection(QStringLiteral(":out"), "NameType=1\r\nExtType=1\r\nExt=bin\r\n") + sourceDB);
    // In "logfile=:run=.log" only the first '=' splits the name from the value, so the file name
    // keeps its second '='.
    const VantrelRun r = run({QStringLiteral("task=:photos.elt"), QStringLiteral("logfile=:run=.log")}, home.path());
    EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString()
                             << readBytes(inHome(":run=.log")).toStdString();
    EXPECT_TRUE(QFileInfo(inHome(":run=.log")).isFile());
    // The leading colon is part of the name; it must not be read as a folder named ":".
    EXPECT_FALSE(QFileInfo::exists(inHome(":"))) << "no folder named \":\"";
    EXPECT_EQ(filesBelow(inHome(":out")).size(), 5);

    exec(QStringLiteral("create table IMPORTED (NAME VARCHAR2(100) primary key, DATA BLOB)"));
    // The import reads back the five files the export just wrote, including files in subfolders.
    writeBytes(inHome(":in.ilt"), "[Import]\r\nTable=IMPORTED\r\nLobField=DATA\r\nLoadFolder=:out\r\nIncludeSubFolder=1\r\n"
                                  "NameField=NAME\r\nImportType=0\r\nExtType=0\r\nUseMoreOptions=0\r\n" + sourceDB);
    const VantrelRun in = run({QStringLiteral("task=:in.ilt"), logArgument()}, home.path());
    EXPECT_EQ(in.exitCode, 0) << log().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from IMPORTED")), QStringLiteral("5"));
}

// The tunnel lives in a module the program loads at the first logon through SSH: with every
// symbol bound at load time, the run gets as far as the SSH server (here a closed port).
TEST_F(CommandLineTest, ALogonThroughSshLoadsTheSshModule)
{
    // Listening on port 0 gets a free port from the system, and closing the server leaves that
    // port with nothing listening.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QByteArray closedPort = QByteArray::number(probe.serverPort());
    probe.close();
    const QString file = path(QStringLiteral("ssh.elt"));
    writeBytes(file, exportSection(path(QStringLiteral("out")), "NameType=1\r\nExtType=1\r\nExt=bin\r\n")
                         + "[SourceDB]\r\nSavePassword=0\r\nUseSSH=1\r\nSSHHost=127.0.0.1\r\nSSHPort=" + closedPort
                         + "\r\nSSHUserName=u\r\nUsername=demo\r\nProtocol=TCP/IP Connect\r\nServer=127.0.0.1\r\n"
                           "Port=1521\r\nDatabase=ORCL\r\n");
    // The environment is built here rather than through run(), because run() accepts no extra
    // variables.
    QProcessEnvironment env = userEnvironment(home.path());
    OracleEngineForTest::prepareChild(env, dbFile, home.filePath(QStringLiteral("data/Vantrel")));
    // Makes the dynamic loader resolve every symbol when a library loads, so a module with an
    // unresolved symbol fails at load instead of later.
    env.insert(QStringLiteral("LD_BIND_NOW"), QStringLiteral("1"));
    const VantrelRun r = runVantrel({QStringLiteral("task=") + file, logArgument()}, env, QString());
    EXPECT_EQ(r.exitCode, 1);
    // The run must fail on the SSH connection with a logged error, not by crashing.
    EXPECT_FALSE(r.crashed) << r.standardError.toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Can not connect to SSH server 127.0.0.1:") + QString::fromLatin1(closedPort)))
        << log().toStdString();
}

TEST_F(CommandLineTest, ArgumentNamesWithBlanksAreAcceptedAndUsed)
{
    const QString sql = path(QStringLiteral("script.sql"));
    writeBytes(sql, "create table T2 (A NUMBER(10));\n");
    // Blanks around names and values, and the mixed case of "LogFile", must not stop the arguments
    // from being recognised.
    const VantrelRun r = run({QStringLiteral(" sql = ") + sql, QStringLiteral(" username = demo"), QStringLiteral(" database = ORCL "),
                              QStringLiteral(" LogFile =") + path(QStringLiteral("logs/run.log"))});
    EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString() << log().toStdString();
    // A count of 0 rather than an error shows that the script created T2.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T2")), QStringLiteral("0"));
}

#ifdef Q_OS_UNIX
// The shell script the batch-file dialog writes runs the task: the logon comes from the sections
// written into the task file, the paths arrive whole.
TEST_F(CommandLineTest, AGeneratedShellScriptRunsTheTask)
{
    // The quote, the double quotes and the "$" in the folder name test how the generated script
    // quotes paths for the shell.
    const QString folder = path(QStringLiteral("it's a \"$task\""));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString out = path(QStringLiteral("out"));
    const QString file = folder + QStringLiteral("/daily.elt");
    // The task file holds no [SourceDB] section of its own.
    writeBytes(file, exportSection(out, "NameType=1\r\nExtType=1\r\nExt=bin\r\n"));

    class BuiltProgram : public TLogonBatchOptions {
        // Points the script at the built binary.
        QString GetExeName() const override { return buildDir() + QStringLiteral("/vantrel"); }
    } options;
    TOracleDBLogonOption logon;
    logon.Username = QStringLiteral("demo");
    logon.Password = QStringLiteral("secret");
    // SavePassword is set, so the script can log on without asking for the password.
    logon.SavePassword = true;
    logon.Database = QStringLiteral("ORCL");
    options.Platform = BatchPlatform::Posix;
    options.ParamName = QStringLiteral("task");
    options.SourceLogon = &logon;
    options.TaskFile = file;
    options.LogFile = folder + QStringLiteral("/daily.log");
    options.BatchFile = folder + QStringLiteral("/daily.sh");
    // SaveBatchFile is only called once the options have been validated; ErrorText explains a
    // rejection.
    ASSERT_TRUE(options.Validate()) << options.ErrorText.toStdString();
    options.SaveBatchFile();

    QProcess shell;
    QProcessEnvironment env = userEnvironment(home.path());
    OracleEngineForTest::prepareChild(env, dbFile, home.filePath(QStringLiteral("data/Vantrel")));
    shell.setProcessEnvironment(env);
    // The script path is passed to /bin/sh as a single argument, so its blanks and quotes do not
    // split it.
    shell.start(QStringLiteral("/bin/sh"), {options.BatchFile});
    ASSERT_TRUE(shell.waitForFinished(120000));
    const QString runLog = QString::fromUtf8(readBytes(options.LogFile));
    EXPECT_EQ(shell.exitCode(), 0) << runLog.toStdString();
    // Without SubFolderCreateType, the files land directly in out.
    EXPECT_EQ(filesBelow(out), (QStringList{"1.bin", "2.bin", "3.bin", "4.bin", "5.bin"}));
    EXPECT_TRUE(runLog.contains(QStringLiteral("] [info]\t") + file)) << runLog.toStdString();
}
#endif
