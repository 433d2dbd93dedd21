/*
 * Tests the importer that loads each file of a folder into a LOB column of a table, one row per
 * file keyed by a name derived from the file name. The fixture writes files under the folder "in",
 * fills a TLobImportSession with table, LOB column, key column and folder, then runs a
 * TLobImporter whose status reports go to an ErrorLines outputer. ErrorLines collects error texts
 * and can run a callback between files, which lets a test advance a ManualClock or cancel the run
 * mid-way. committedRows opens a second read-only SQLite connection on the database file, so it
 * counts only committed rows. Free-standing tests cover key derivation, extension masks and the
 * commit-batch threshold.
 */
#include "platform/dac/Connection.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UserFolder.h"
#include "tests/support/OracleEngine.h"
#include "tests/support/SqliteFixtures.h"
#include "transfer/FolderScanner.h"
#include "transfer/ImportBatch.h"
#include "transfer/ImportSession.h"
#include "transfer/LobImporter.h"
#include "transfer/Outputers.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>


namespace {

// Outputer that keeps the LastError text of every error in lines and ignores start and stop;
// progress reports go to onProgress when one is set.
class ErrorLines : public TConvertOutputer {
public:
    void HandleError(TConvertStatus* s) override { lines << s->LastError; }
    void HandleStart(TConvertStatus*) override {}
    void HandleStop(TConvertStatus*) override {}
    void HandleProgress(TConvertStatus* s) override
    {
        // Without a callback, progress reports are dropped, so tests that do not set one run
        // straight through.
        if (onProgress)
            onProgress(*s);
    }
    QStringList lines;
    std::function<void(const TConvertStatus&)> onProgress;
};

// Each test gets a fresh temporary user folder and embedded database; no state is shared between
// tests.
class LobImporterTest : public ::testing::Test {
protected:
    // db.folder yields the path under which file() creates the import's input files.
    void SetUp() override { in = db.folder(QStringLiteral("in")); }

    void file(const QString& relative, const QByteArray& content)
    {
        // Parent folders are created first, so nested names such as "2014/05/b.dat" can be written
        // in one call.
        const QString path = in + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeBytes(path, content);
    }

    // The task: the folder "in" into the table's LOB column, keyed by NameField.
    void importInto(const QString& table, const QString& lobField, const QString& nameField)
    {
        session.Table = table;
        session.LobField = lobField;
        session.NameField = nameField;
        session.LoadFolder = in;
    }

    // Status must be set and the outputer attached before Run, or the start, progress and error
    // reports of the run would not reach errors. The importer lives only inside this call;
    // importer_ exposes it to progress callbacks, such as the one that cancels the run.
    TConvertStatus run()
    {
        TLobImporter importer(*db.factory);
        importer_ = &importer;
        importer.ImportSession = &session;
        errors.SetStatus(&importer.Status);
        errors.Attach();
        importer.Run();
        // Status is returned by value, so the counts are still readable after the importer is
        // destroyed.
        return importer.Status;
    }

    // Files a.bin ... of one byte each into FILES(NAME, CONTENT); returns their names in the
    // order the import takes them.
    QStringList smallFiles(int count)
    {
        // NAME is the primary key, so a second row with the same name fails; one test uses this to
        // make a single file fail.
        db.exec(QStringLiteral("create table FILES (NAME VARCHAR2(20) primary key, CONTENT BLOB)"));
        for (int i = 0; i < count; ++i)
            file(QString(QLatin1Char(char('a' + i))) + QStringLiteral(".bin"), "x");
        session.Table = QStringLiteral("FILES");
        session.LobField = QStringLiteral("CONTENT");
        session.NameField = QStringLiteral("NAME");
        session.LoadFolder = in;
        // The same folder and "*.*" mask are scanned as the import uses, and the test relies on
        // that to learn the import's order.
        TFolderScanner scanner;
        scanner.SetFolder(in + QLatin1Char('/'));
        scanner.SetMask(QStringLiteral("*.*"));
        scanner.Scan();
        QStringList names;
        for (const QString& path : scanner.Files())
            names << QFileInfo(path).completeBaseName();
        return names;
    }

    // The rows another connection sees: only what has been committed. Read straight through
    // the SQLite library, read-only, whatever engine the import runs on.
    int committedRows()
    {
        sqlite3* handle = nullptr;
        // Stays -1 when the file cannot be opened or the count cannot be read, which fails any
        // comparison with a real count.
        int rows = -1;
        if (sqlite3_open_v2(db.file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            // Waits up to 5000 ms on a lock held by the importer's connection instead of failing
            // at once.
            sqlite3_busy_timeout(handle, 5000);
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(handle, "select count(*) from FILES", -1, &statement, nullptr) == SQLITE_OK
                && sqlite3_step(statement) == SQLITE_ROW)
                rows = sqlite3_column_int(statement, 0);
            sqlite3_finalize(statement);
        }
        // Called even when the open failed, since the SQLite library can return a handle that
        // still needs closing; a null handle is accepted.
        sqlite3_close(handle);
        return rows;
    }

    // Members are constructed in declaration order, so user exists before db and is destroyed
    // after it.
    TemporaryUserFolder user;
    EmbeddedOracle db;
    TLobImporter* importer_ = nullptr;
    QString in;
    TLobImportSession session;
    ErrorLines errors;
};

} // namespace

// Without the extension, everything from the first dot is dropped: "report.2014.pdf" gives
// "report", and ".profile" gives an empty key. A numeric key drops the extension even when withExt
// is set: "7.dat" gives "7".
TEST(ImportKeys, FromFileNames)
{
    const struct { const char* name; bool numeric; bool withExt; const char* key; } cases[] = {
        {"report.2014.pdf", false, false, "report"},
        {"report.2014.pdf", false, true, "report.2014.pdf"},
        {"7.dat", true, true, "7"},
        {"README", false, false, "README"},
        {".profile", false, false, ""},
        {".profile", false, true, ".profile"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImportKeyOf(QString::fromLatin1(c.name), c.numeric, c.withExt), QString::fromLatin1(c.key)) << c.name;
}

// Spaces are trimmed and a leading "." or "*." is stripped, while case and multi-part extensions
// like "tar.gz" are kept. An empty extension, "*", "*.*" and ".*" all become "*.*".
TEST(ImportMasks, EveryFormOfTheExtensionMeansTheSame)
{
    const struct { const char* ext; const char* mask; } cases[] = {
        {"dat", "*.dat"}, {".dat", "*.dat"}, {"*.dat", "*.dat"}, {" *.dat ", "*.dat"}, {"DAT", "*.DAT"},
        {"tar.gz", "*.tar.gz"}, {"", "*.*"}, {"*", "*.*"}, {"*.*", "*.*"}, {".*", "*.*"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImportMaskOf(QString::fromLatin1(c.ext)), QString::fromLatin1(c.mask)) << c.ext;
}

// With subfolders included and the mask "*.dat", c.txt is skipped, so 2 files are processed.
// FOLDER receives only the innermost folder name ("05" for 2014/05/b.dat), EXT the extension
// without its dot, and NAME the key without extension.
TEST_F(LobImporterTest, InsertsAFolderTreeWithExtensionAndFolderColumns)
{
    db.exec(QStringLiteral("create table FILES (NAME VARCHAR2(200) primary key, EXT VARCHAR2(20), FOLDER VARCHAR2(400), CONTENT BLOB)"));
    file(QStringLiteral("a.dat"), "top");
    file(QStringLiteral("2014/05/b.dat"), "deep");
    file(QStringLiteral("2014/c.txt"), "other extension");
    importInto(QStringLiteral("FILES"), QStringLiteral("CONTENT"), QStringLiteral("NAME"));
    session.IncludeSubFolder = true;
    session.Ext = QStringLiteral(".dat");
    session.UseMoreOptions = true;
    session.ExtensionField = QStringLiteral("EXT");
    session.FolderField = QStringLiteral("FOLDER");
    session.AfterLoadFolder = true;
    const TConvertStatus status = run();
    EXPECT_EQ(status.Processed, 2);
    EXPECT_EQ(status.Errors, 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from FILES")), QStringLiteral("2"));
    EXPECT_EQ(db.bytes(QStringLiteral("select CONTENT from FILES where NAME = 'b'")), QByteArray("deep"));
    EXPECT_EQ(db.scalar(QStringLiteral("select FOLDER from FILES where NAME = 'b'")), QStringLiteral("05"));
    EXPECT_EQ(db.scalar(QStringLiteral("select EXT from FILES where NAME = 'a'")), QStringLiteral("dat"));
}

// The test expects update mode with numeric keys to turn "00_12_34" into 1234 and to reject "12a"
// with an error line of path, CRLF and a message. "99" has no matching row but counts as processed
// without an error, so 3 of the 4 files are processed.
TEST_F(LobImporterTest, UpdatesRowsByNumericKeys)
{
    db.exec(QStringLiteral("create table DOCS (ID NUMBER(10) primary key, DATA BLOB)"));
    db.exec(QStringLiteral("insert into DOCS (ID) values (1234)"));
    db.exec(QStringLiteral("insert into DOCS (ID) values (7)"));
    file(QStringLiteral("00_12_34.dat"), "twelve thirty-four");
    file(QStringLiteral("7.dat"), "seven");
    file(QStringLiteral("12a.dat"), "not a number");
    file(QStringLiteral("99.dat"), "no such row");
    importInto(QStringLiteral("DOCS"), QStringLiteral("DATA"), QStringLiteral("ID"));
    session.IncludeNameExt = true;
    session.ImportType = TImportMode::Update;
    const TConvertStatus status = run();
    EXPECT_EQ(status.Processed, 3) << "a key without a row counts as processed";
    EXPECT_EQ(status.Errors, 1);
    ASSERT_EQ(errors.lines.size(), 1);
    EXPECT_EQ(errors.lines[0], in + QStringLiteral("/12a.dat\r\n\"12a\" can not insert to field \"ID\""));
    EXPECT_EQ(db.bytes(QStringLiteral("select DATA from DOCS where ID = 1234")), QByteArray("twelve thirty-four"));
    EXPECT_EQ(db.bytes(QStringLiteral("select DATA from DOCS where ID = 7")), QByteArray("seven"));
}

TEST_F(LobImporterTest, UpdatesRowsByDateKeys)
{
    // Keys here are parsed into a DATE column, and the CLOB contents read back as plain text.
    db.exec(QStringLiteral("create table DAILY (DAY DATE primary key, REPORT CLOB)"));
    db.exec(QStringLiteral("insert into DAILY (DAY) values (TO_DATE('2024-01-15', 'YYYY-MM-DD'))"));
    db.exec(QStringLiteral("insert into DAILY (DAY) values (TO_DATE('2024-02-01', 'YYYY-MM-DD'))"));
    file(QStringLiteral("2024-01-15.txt"), "January");
    file(QStringLiteral("2024-02-01.txt"), "February");
    importInto(QStringLiteral("DAILY"), QStringLiteral("REPORT"), QStringLiteral("DAY"));
    session.ImportType = TImportMode::Update;
    const TConvertStatus status = run();
    EXPECT_EQ(status.Errors, 0) << errors.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("select REPORT from DAILY where DAY = TO_DATE('2024-01-15', 'YYYY-MM-DD')")),
              QStringLiteral("January"));
    EXPECT_EQ(db.scalar(QStringLiteral("select REPORT from DAILY where DAY = TO_DATE('2024-02-01', 'YYYY-MM-DD')")),
              QStringLiteral("February"));
}

TEST_F(LobImporterTest, TheDateLayoutComesFromTheFirstNameThatHasOne)
{
    // Five names that are no dates each fail as their own record, and both dated files still go
    // in. No error line mentions "2024-", which shows that a name without a date never decides the
    // layout used for the dated ones.
    db.exec(QStringLiteral("create table DAILY (DAY DATE primary key, REPORT CLOB)"));
    // Whatever order the folder lists them in, the names that are no dates fail on their own.
    for (const char* name : {"readme", "notes", "index", "summary", "todo"})
        file(QString::fromLatin1(name) + QStringLiteral(".txt"), "no date");
    file(QStringLiteral("2024-01-15.txt"), "January");
    file(QStringLiteral("2024-02-01.txt"), "February");
    importInto(QStringLiteral("DAILY"), QStringLiteral("REPORT"), QStringLiteral("DAY"));
    const TConvertStatus status = run();
    EXPECT_EQ(status.Processed, 2) << errors.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(status.Errors, 5);
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(REPORT) from (select REPORT from DAILY order by DAY)")),
              QStringLiteral("January,February"));
    for (const QString& line : errors.lines)
        EXPECT_FALSE(line.contains(QLatin1String("2024-"))) << line.toStdString();
}

// For an NCLOB, the .txt file loses its byte-order mark, its "\n" becomes "\r\n" and a final
// "\r\n" is appended. The .rtf file is stored unchanged.
TEST_F(LobImporterTest, NationalTextFilesArriveAsTextWithCrLfLines)
{
    db.exec(QStringLiteral("create table NOTES (NAME VARCHAR2(50), BODY NCLOB)"));
    file(QStringLiteral("a.txt"), "\xEF\xBB\xBFline one\nline two");
    file(QStringLiteral("b.rtf"), "{\\rtf1 raw\n}");
    importInto(QStringLiteral("NOTES"), QStringLiteral("BODY"), QStringLiteral("NAME"));
    run();
    EXPECT_EQ(db.scalar(QStringLiteral("select BODY from NOTES where NAME = 'a'")), QStringLiteral("line one\r\nline two\r\n"));
    EXPECT_EQ(db.scalar(QStringLiteral("select BODY from NOTES where NAME = 'b'")), QStringLiteral("{\\rtf1 raw\n}"));
}

// Bad UTF-8 (a Latin-1 byte, a cut multibyte sequence) and broken UTF-16 (a lone low surrogate, a
// trailing high surrogate) each fail with the same message and store no row. Only good.txt goes
// in, 1 processed and 4 errors.
TEST_F(LobImporterTest, NationalTextThatIsNoValidTextFailsAndStoresNothing)
{
    db.exec(QStringLiteral("create table NOTES (NAME VARCHAR2(50), BODY NCLOB)"));
    file(QStringLiteral("good.txt"), "caf\xC3\xA9");
    file(QStringLiteral("latin.txt"), "caf\xE9 au lait");
    file(QStringLiteral("cut.txt"), "ends inside a character \xC3");
    file(QStringLiteral("lone.txt"), QByteArray("\xFF\xFE" "a\0\x00\xDC", 6)); // UTF-16 with a lone low surrogate
    file(QStringLiteral("open.txt"), QByteArray("\xFF\xFE" "a\0\x3D\xD8", 6)); // UTF-16 ending in a high surrogate
    importInto(QStringLiteral("NOTES"), QStringLiteral("BODY"), QStringLiteral("NAME"));
    session.Ext = QStringLiteral("*.txt");
    const TConvertStatus status = run();
    EXPECT_EQ(status.Processed, 1);
    EXPECT_EQ(status.Errors, 4);
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(NAME) from NOTES")), QStringLiteral("good"));
    EXPECT_EQ(db.scalar(QStringLiteral("select BODY from NOTES")), QString::fromUtf8("caf\xC3\xA9\r\n"));
    QStringList failed;
    for (const QString& line : errors.lines) {
        EXPECT_TRUE(line.contains(QLatin1String("is not valid UTF-8 text"))) << line.toStdString();
        // Error lines begin with the file path up to the first "\r", so the first section of the
        // line is the path.
        failed << QFileInfo(line.section(QLatin1Char('\r'), 0, 0)).fileName();
    }
    failed.sort();
    EXPECT_EQ(failed, (QStringList{"cut.txt", "latin.txt", "lone.txt", "open.txt"}));
}

#ifdef Q_OS_UNIX
// A raw byte that is not valid in the name makes that file a failed record. Its error line shows
// the byte escaped as "\xE9", while the other file still goes in.
TEST_F(LobImporterTest, AFileWhoseNameIsNoTextIsAFailedRecordNamingIt)
{
    db.exec(QStringLiteral("create table FILES (NAME VARCHAR2(200), CONTENT BLOB)"));
    file(QStringLiteral("ok.dat"), "fine");
    createRawEntry(QFile::encodeName(in) + "/caf\xE9.dat");
    importInto(QStringLiteral("FILES"), QStringLiteral("CONTENT"), QStringLiteral("NAME"));
    const TConvertStatus status = run();
    EXPECT_EQ(status.Processed, 1);
    EXPECT_EQ(status.Errors, 1);
    ASSERT_EQ(errors.lines.size(), 1);
    EXPECT_TRUE(errors.lines[0].startsWith(in + QStringLiteral("/caf\\xE9.dat\r\n"))) << errors.lines[0].toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(NAME) from FILES")), QStringLiteral("ok"));
    // Empties the folder before the fixture is torn down.
    removeEverythingIn(in);
}
#endif

// The table name has a space and the LOB column an embedded double quote, doubled inside SQL, so
// the importer has to quote every identifier it builds.
TEST_F(LobImporterTest, ColumnNamesThatNeedQuotingWork)
{
    db.exec(QStringLiteral("create table \"odd table\" (\"file name\" VARCHAR2(50), \"a\"\"b\" BLOB)"));
    file(QStringLiteral("x.bin"), "payload");
    session.Table = QStringLiteral("odd table");
    session.LobField = QStringLiteral("a\"b");
    session.NameField = QStringLiteral("file name");
    session.LoadFolder = in;
    const TConvertStatus status = run();
    EXPECT_EQ(status.Errors, 0) << errors.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(db.bytes(QStringLiteral("select \"a\"\"b\" from \"odd table\" where \"file name\" = 'x'")), QByteArray("payload"));
}

// No outputer is attached here; the missing folder surfaces as a std::exception from Run whose
// message names the folder.
TEST_F(LobImporterTest, AMissingFolderEndsTheRunWithAClearError)
{
    db.exec(QStringLiteral("create table FILES (NAME VARCHAR2(200), CONTENT BLOB)"));
    session.Table = QStringLiteral("FILES");
    session.LobField = QStringLiteral("CONTENT");
    session.NameField = QStringLiteral("NAME");
    session.LoadFolder = db.folder(QStringLiteral("nowhere"));
    TLobImporter importer(*db.factory);
    importer.ImportSession = &session;
    try {
        importer.Run();
        FAIL() << "the run went on";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("nowhere"))) << e.what();
    }
}

// Each progress report reads the committed count, then advances the clock 600 ms. The third file
// is added at 1200 ms, so the batch is due and 3 rows are committed before its report. The next
// batch starts with the fourth file at 1800 ms and is only 600 ms old at the fifth, so the last 2
// rows wait for the final commit.
TEST_F(LobImporterTest, CommitsAboutOnceASecondAndAtTheEnd)
{
    smallFiles(5);
    ManualClock clock;
    QList<int> seen; // committed rows after each file; every file takes 600 ms
    errors.onProgress = [&](const TConvertStatus&) {
        seen << committedRows();
        clock.advance(600);
    };
    const TConvertStatus status = run();
    EXPECT_EQ(status.Processed, 5);
    EXPECT_EQ(seen, (QList<int>{0, 0, 3, 3, 3}));
    EXPECT_EQ(committedRows(), 5);
    // No transaction may stay open once the run ends.
    EXPECT_FALSE(db.connection().inTransaction());
}

TEST_F(LobImporterTest, StopCommitsWhatWentIn)
{
    smallFiles(5);
    ManualClock clock;
    // Cancelling from the report of the second file keeps the third from being imported, and the
    // two rows already in are committed.
    errors.onProgress = [&](const TConvertStatus& s) {
        if (s.Processed == 2)
            importer_->Cancel();
    };
    const TConvertStatus status = run();
    EXPECT_EQ(status.Processed, 2);
    EXPECT_EQ(committedRows(), 2);
}

TEST_F(LobImporterTest, AFailingFileStaysAFailedRecordWhileTheOthersGoIn)
{
    smallFiles(4);
    // c.bin collides with this row's primary key. Expected committed rows are 4 (the three
    // imported plus this one), and only 3 rows have content.
    db.exec(QStringLiteral("insert into FILES (NAME) values ('c')")); // the key of c.bin is taken
    ManualClock clock;
    const TConvertStatus status = run();
    EXPECT_EQ(status.Processed, 3);
    EXPECT_EQ(status.Errors, 1);
    ASSERT_EQ(errors.lines.size(), 1);
    EXPECT_TRUE(errors.lines[0].startsWith(in + QStringLiteral("/c.bin\r\n"))) << errors.lines[0].toStdString();
    EXPECT_EQ(committedRows(), 4);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from FILES where CONTENT is not null")), QStringLiteral("3"));
}

TEST_F(LobImporterTest, FilesOfATransactionTheEngineDroppedAreRunAgainOneByOne)
{
    // Skipped when an Oracle client library is set, since only the embedded engine undoes the
    // whole transaction here.
    if (!OracleEngineForTest::clientLibrary().isEmpty())
        GTEST_SKIP() << "an Oracle server undoes only the failing statement, never the whole transaction";
    const QStringList order = smallFiles(5);
    // The third file makes the engine undo the whole transaction, and the two before it with it.
    db.exec(QStringLiteral("create trigger refuse before insert on FILES when new.NAME = '%1' "
                           "begin select raise(rollback, 'refused'); end").arg(order[2]));
    // raise(rollback) discards the rows of the first two files too. The importer is expected to
    // rerun them one by one, so 4 rows are committed and the refused file is reported once.
    ManualClock clock;
    const TConvertStatus status = run();
    EXPECT_EQ(status.Processed, 4);
    EXPECT_EQ(status.Errors, 1);
    ASSERT_EQ(errors.lines.size(), 1) << "every file is reported once";
    EXPECT_TRUE(errors.lines[0].contains(QStringLiteral("refused")));
    EXPECT_EQ(committedRows(), 4);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from FILES where NAME = '%1'").arg(order[2])), QStringLiteral("0"));
}

TEST_F(LobImporterTest, AFailedCommitRunsTheBatchAgainFileByFile)
{
    if (!OracleEngineForTest::clientLibrary().isEmpty())
        GTEST_SKIP() << "the checks deferred to the commit are switched on through the embedded engine";
    smallFiles(4);
    // Every key must have a parent, checked only when the transaction commits.
    db.exec(QStringLiteral("create table PARENTS (NAME VARCHAR2(20) primary key)"));
    db.exec(QStringLiteral("insert into PARENTS select 'a' union select 'b' union select 'c'"));
    db.exec(QStringLiteral("drop table FILES"));
    db.exec(QStringLiteral("create table FILES (NAME VARCHAR2(20) primary key references PARENTS (NAME) "
                           "deferrable initially deferred, CONTENT BLOB)"));
    db.exec(QStringLiteral("pragma foreign_keys = on"));
    ManualClock clock;
    const TConvertStatus status = run();
    EXPECT_EQ(status.Processed, 3);
    EXPECT_EQ(status.Errors, 1);
    ASSERT_EQ(errors.lines.size(), 1);
    EXPECT_TRUE(errors.lines[0].startsWith(in + QStringLiteral("/d.bin\r\n"))) << errors.lines[0].toStdString();
    EXPECT_EQ(committedRows(), 3);
}

// The batch is due when 1000 ms have passed since Open or kCommitBytes bytes have been added. 999
// ms with one byte short is not due, 1000 ms is; after Commit and Open, bytes 1 plus kCommitBytes
// - 1 reach the limit.
TEST(ImportBatch, IsDueAfterASecondOrAfter64MiB)
{
    TemporaryUserFolder user;
    EmbeddedOracle db;
    ManualClock clock;
    TImportBatch batch(db.connection());
    EXPECT_FALSE(batch.IsDue()) << "nothing open";
    batch.Open();
    batch.Added(0, TImportBatch::kCommitBytes - 1);
    clock.advance(999);
    EXPECT_FALSE(batch.IsDue());
    clock.advance(1);
    EXPECT_TRUE(batch.IsDue());
    batch.Commit();
    batch.Open();
    batch.Added(1, 1);
    EXPECT_FALSE(batch.IsDue());
    batch.Added(2, TImportBatch::kCommitBytes - 1);
    EXPECT_TRUE(batch.IsDue());
    // Commit cleared file 0, so TakeFiles returns only the indexes added since, in order.
    EXPECT_EQ(batch.TakeFiles(), (std::vector<int>{1, 2}));
    // Rolls back the transaction the second Open left open.
    db.connection().rollback();
}
