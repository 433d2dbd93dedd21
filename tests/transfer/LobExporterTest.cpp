/*
 * Runs TLobExporter against a PHOTOS table in an embedded database and checks the files it writes,
 * its status counts and the messages it reports, then tests the free functions that clean names
 * and check paths. SetUp creates the table and fills a session for serial names with the fixed
 * extension "dat" in the "out" folder. Each test adds rows with addPhoto, changes the session and
 * calls run, which attaches the recording outputer to the exporter's status before Run. files()
 * then lists what was written, relative to the target and sorted.
 */
#include "app/DebugHelper.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UserFolder.h"
#include "tests/support/SqliteFixtures.h"
#include "transfer/ExportSession.h"
#include "transfer/LobExporter.h"
#include "transfer/Outputers.h"
#include "transfer/SessionExecutors.h"
#include "transfer/LobObjectFactory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Keeps every text it is sent. HandleError forwards the status's LastError, so after a run lines
// holds one entry per reported error. Start, stop and progress are ignored.
class RecordingOutputer : public TConvertOutputer {
public:
    void Output(const QString& Text) override { lines << Text; }
    void HandleError(TConvertStatus* s) override { Output(s->LastError); }
    void HandleStart(TConvertStatus*) override {}
    void HandleStop(TConvertStatus*) override {}
    void HandleProgress(TConvertStatus*) override {}
    QStringList lines;
};

class LobExporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral("create table PHOTOS (ID NUMBER(10) primary key, NAME VARCHAR2(100), EXT VARCHAR2(10), "
                               "ALBUM VARCHAR2(40), PIC BLOB)"));
        out = db.folder(QStringLiteral("out"));
        // With no schema, the query the exporter builds names only the table, as the first test's
        // check of Query shows.
        session.Schema = QString();
        session.Table = QStringLiteral("PHOTOS");
        session.LobField = QStringLiteral("PIC");
        session.UnloadFolder = out;
        session.NameType = TExportNaming::Serial;
        session.ExtType = TExportExtension::Fixed;
        session.Ext = QStringLiteral("dat");
    }

    void addPhoto(int id, const QString& name, const QString& ext, const QString& album, const QByteArray& pic)
    {
        // A null QString becomes SQL null and any other text is quoted. An empty column value
        // therefore has to be set by a separate update.
        const auto text = [](const QString& s) { return s.isNull() ? QStringLiteral("null") : QLatin1Char('\'') + s + QLatin1Char('\''); };
        // The LOB goes in through the :pic parameter, bound as a BLOB by insertLob, so binary
        // bytes and very large values reach the table unchanged.
        db.insertLob(QStringLiteral("insert into PHOTOS values (%1, %2, %3, %4, :pic)").arg(id).arg(text(name), text(ext), text(album)), pic);
    }

    // Runs the export; the status of the run.
    TConvertStatus run()
    {
        TLobExporter exporter(*db.factory);
        exporter.ExportSession = &session;
        // The outputer is given the exporter's status and attached before Run, so it sees every
        // error of the run. The status is returned by value after the exporter is gone.
        outputer.SetStatus(&exporter.Status);
        outputer.Attach();
        exporter.Run();
        return exporter.Status;
    }

    QStringList files() const
    {
        QStringList list;
        // Hidden files are listed too, so a leftover dot-named file in the target would show up in
        // the comparisons. Sorting makes them independent of directory order.
        QDirIterator it(out, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            list << QDir(out).relativeFilePath(it.next());
        list.sort();
        return list;
    }

    TemporaryUserFolder user;
    EmbeddedOracle db;
    QString out;
    TLobExportSession session;
    RecordingOutputer outputer;
};

} // namespace

TEST_F(LobExporterTest, SerialNamesWithAFixedExtension)
{
    addPhoto(1, QStringLiteral("a"), QString(), QString(), "first");
    addPhoto(2, QStringLiteral("b"), QString(), QString(), QByteArray());
    // Row 1 has data, row 2 an empty BLOB and row 3 no PIC at all. All three give a file, and all
    // count as processed.
    db.exec(QStringLiteral("insert into PHOTOS (ID) values (3)"));
    session.Where = QStringLiteral("ID > 0 order by ID");
    const TConvertStatus status = run();
    EXPECT_EQ(files(), (QStringList{"1.dat", "2.dat", "3.dat"}));
    EXPECT_EQ(readBytes(out + QStringLiteral("/1.dat")), QByteArray("first"));
    EXPECT_EQ(readBytes(out + QStringLiteral("/3.dat")), QByteArray()) << "a null value gives an empty file";
    EXPECT_EQ(status.Processed, 3);
    EXPECT_EQ(status.Total, 3);
    // Without a query of its own, the session's Query is built from LobField, Table and Where,
    // with the names quoted.
    EXPECT_EQ(session.Query, QStringLiteral("select \"PIC\" from \"PHOTOS\" where ID > 0 order by ID"));
}

TEST_F(LobExporterTest, NamesAndExtensionsFromColumnsAreCleaned)
{
    addPhoto(1, QStringLiteral("a/b:c?d"), QStringLiteral(".txt"), QString(), "1");
    addPhoto(2, QStringLiteral("line\nbreak\"q"), QStringLiteral("txt"), QString(), "2");
    addPhoto(3, QStringLiteral("archive"), QStringLiteral("tar/gz"), QString(), "3");
    addPhoto(4, QStringLiteral("same"), QStringLiteral("x"), QString(), "old");
    addPhoto(5, QStringLiteral("same"), QStringLiteral("x"), QString(), "new");
    addPhoto(6, QStringLiteral("dots"), QStringLiteral("..x"), QString(), "6");
    session.NameType = TExportNaming::FromField;
    session.NameField = QStringLiteral("NAME");
    session.ExtType = TExportExtension::FromField;
    session.ExtField = QStringLiteral("EXT");
    // A query of the user's own, with a trailing semicolon; its first column is the LOB.
    session.Query = QStringLiteral("select PIC, NAME, EXT from PHOTOS order by ID;");
    const TConvertStatus status = run();
    // The worked cleaning: "/", ":" and "?" in a name become "_", and line breaks and quotes are
    // dropped. A leading dot of an extension is not doubled, "/" in an extension becomes ".", and
    // "..x" stays. Rows 4 and 5 share "same.x", the later one overwrites the earlier, and neither
    // counts as an error.
    EXPECT_EQ(files(), (QStringList{"a_b_c_d.txt", "archive.tar.gz", "dots..x", "linebreakq.txt", "same.x"}));
    EXPECT_EQ(readBytes(out + QStringLiteral("/same.x")), QByteArray("new"));
    EXPECT_EQ(status.Errors, 0);
}

TEST_F(LobExporterTest, SubFoldersByCount)
{
    for (int i = 1; i <= 7; ++i)
        addPhoto(i, QString(), QString(), QString(), QByteArray::number(i));
    session.SubFolderCreateType = TSubFolderRule::ByCount;
    session.SubCount = 3;
    run();
    // A group is named by its first and last serial, so with SubCount 3 the seventh row goes to
    // "7-9" even though no rows 8 and 9 exist.
    EXPECT_EQ(files(), (QStringList{"1-3/1.dat", "1-3/2.dat", "1-3/3.dat", "4-6/4.dat", "4-6/5.dat", "4-6/6.dat", "7-9/7.dat"}));
}

TEST_F(LobExporterTest, SubFoldersByColumnNestAndStayInsideTheTarget)
{
    addPhoto(1, QString(), QString(), QStringLiteral("2024/01"), "1");
    addPhoto(2, QString(), QString(), QStringLiteral("2024\\summer"), "2");
    addPhoto(3, QString(), QString(), QStringLiteral("..\\..\\etc"), "3");
    addPhoto(4, QString(), QString(), QString(), "4");
    addPhoto(5, QString(), QString(), QStringLiteral("\\abs\\.\\x"), "5");
    addPhoto(6, QString(), QString(), QString(), "6");
    addPhoto(7, QString(), QString(), QStringLiteral("2024\\"), "7");
    session.SubFolderCreateType = TSubFolderRule::ByField;
    session.SubField = QStringLiteral("ALBUM");
    session.Where = QStringLiteral("1=1 order by ID");
    // addPhoto can only write null for a missing album, so row 6 gets an empty string here. Like
    // row 4's null, it puts the file in the target itself.
    db.exec(QStringLiteral("update PHOTOS set ALBUM = '' where ID = 6"));
    const TConvertStatus status = run();
    // Backslashes separate nested folders, "/" inside a part becomes "_", each ".." part becomes
    // "_", and leading, trailing and "." parts are dropped. So "..\\..\\etc" lands in "_/_/etc"
    // inside the target.
    EXPECT_EQ(files(), (QStringList{"2024/7.dat", "2024/summer/2.dat", "2024_01/1.dat", "4.dat", "6.dat", "_/_/etc/3.dat",
                                    "abs/x/5.dat"}));
    EXPECT_EQ(status.Errors, 0);
    // Nothing is created beside the target, where "..\\..\\etc" would have led.
    EXPECT_FALSE(QFile::exists(db.folder(QStringLiteral("etc"))));
}

TEST_F(LobExporterTest, AHugeSubCountMakesOneFolder)
{
    addPhoto(1, QString(), QString(), QString(), "1");
    addPhoto(2, QString(), QString(), QString(), "2");
    session.SubFolderCreateType = TSubFolderRule::ByCount;
    session.SubCount = std::numeric_limits<int>::max();
    const TConvertStatus status = run();
    EXPECT_EQ(status.Errors, 0);
    // The group's last serial is 1 + 2147483647 - 1, which still fits an int. Both rows share the
    // single folder, with no error.
    EXPECT_EQ(files(), (QStringList{"1-2147483647/1.dat", "1-2147483647/2.dat"}));
}

TEST_F(LobExporterTest, SubFolderValuesEndingInBlanksOrHoldingLineBreaksWork)
{
    addPhoto(1, QString(), QString(), QStringLiteral("2024 "), "1");
    addPhoto(2, QString(), QString(), QStringLiteral("a\nb"), "2");
    session.SubFolderCreateType = TSubFolderRule::ByField;
    session.SubField = QStringLiteral("ALBUM");
    const TConvertStatus status = run();
    EXPECT_EQ(status.Errors, 0) << outputer.lines.join(QLatin1Char('\n')).toStdString();
    // Trailing blanks of a part are trimmed and a line break is dropped, so "2024 " and "a\nb"
    // give the folders "2024" and "ab".
    EXPECT_EQ(files(), (QStringList{"2024/1.dat", "ab/2.dat"}));
}

#ifdef Q_OS_UNIX
TEST_F(LobExporterTest, LinksInsideTheTargetNeverLeadOutside)
{
    const QString outside = db.folder(QStringLiteral("outside"));
    QDir().mkpath(outside);
    writeBytes(outside + QStringLiteral("/3.dat"), "keep me");
    QDir().mkpath(out + QStringLiteral("/real"));
    ASSERT_TRUE(QFile::link(outside, out + QStringLiteral("/escape")));
    ASSERT_TRUE(QFile::link(out + QStringLiteral("/real"), out + QStringLiteral("/inside")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/3.dat"), out + QStringLiteral("/3.dat")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/new.dat"), out + QStringLiteral("/4.dat"))); // leads nowhere yet
    addPhoto(1, QString(), QString(), QStringLiteral("escape\\deeper"), "1");
    addPhoto(2, QString(), QString(), QStringLiteral("inside\\deeper"), "2");
    addPhoto(3, QString(), QString(), QString(), "3");
    addPhoto(4, QString(), QString(), QString(), "4");
    addPhoto(5, QString(), QString(), QStringLiteral("escape"), "5");
    // A link to a file inside the target is written through.
    writeBytes(out + QStringLiteral("/real/six.dat"), "old six");
    ASSERT_TRUE(QFile::link(out + QStringLiteral("/real/six.dat"), out + QStringLiteral("/6.dat")));
    addPhoto(6, QString(), QString(), QString(), "6");
    // A value too large for memory is refused the same way.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/3.dat"), out + QStringLiteral("/7.dat")));
    addPhoto(7, QString(), QString(), QString(), QByteArray(TLobBuffer::DefaultMemoryLimit + 1, 'x'));
    session.SubFolderCreateType = TSubFolderRule::ByField;
    session.SubField = QStringLiteral("ALBUM");
    session.Where = QStringLiteral("1=1 order by ID");
    const TConvertStatus status = run();
    // Only row 2, written through the link to real, and row 6, written through the link to a file
    // inside the target, succeed. Rows 1 and 5 go through escape, and rows 3, 4 and 7 go through
    // file links to outside, so those five are errors.
    EXPECT_EQ(status.Processed, 2);
    EXPECT_EQ(status.Errors, 5);
    EXPECT_EQ(readBytes(out + QStringLiteral("/real/six.dat")), QByteArray("6"));
    // Row 6 replaced the content of the linked file, not the link itself.
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/6.dat")).isSymLink());
    for (const QString& line : outputer.lines)
        EXPECT_TRUE(line.contains(QLatin1String("is a link that leads outside the target folder"))) << line.toStdString();
    EXPECT_EQ(readBytes(out + QStringLiteral("/real/deeper/2.dat")), QByteArray("2"));
    EXPECT_EQ(readBytes(outside + QStringLiteral("/3.dat")), QByteArray("keep me"));
    // The outside folder still holds only its own file, unchanged: no new file appeared through
    // the dangling 4.dat link.
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"3.dat"});
}

TEST_F(LobExporterTest, ATargetThatIsALinkIsUsedAsItsRealFolder)
{
    const QString real = db.folder(QStringLiteral("real target"));
    QDir().mkpath(real);
    ASSERT_TRUE(QFile::link(real, db.folder(QStringLiteral("linked"))));
    session.UnloadFolder = db.folder(QStringLiteral("linked"));
    addPhoto(1, QString(), QString(), QStringLiteral("a"), "1");
    session.SubFolderCreateType = TSubFolderRule::ByField;
    session.SubField = QStringLiteral("ALBUM");
    const TConvertStatus status = run();
    EXPECT_EQ(status.Errors, 0) << outputer.lines.join(QLatin1Char('\n')).toStdString();
    // The linked target resolves to a folder whose name holds a blank, and the sub-folder "a" is
    // created inside that real folder.
    EXPECT_EQ(readBytes(real + QStringLiteral("/a/1.dat")), QByteArray("1"));
}
#endif

TEST_F(LobExporterTest, AFailingSaveIsARecordErrorAndTheOthersAreExported)
{
    for (int i = 1; i <= 10; ++i)
        addPhoto(i, QString(), QString(), QString(), QByteArray::number(i));
    // A folder named 5.dat is in the way, so saving row 5 fails while rows 1 to 4 and 6 to 10 are
    // written.
    QDir().mkpath(out + QStringLiteral("/5.dat")); // a folder where the file should go
    TDebugHelper::Start();
    const TConvertStatus status = run();
    TDebugHelper::Stop();
    EXPECT_EQ(status.Processed, 9);
    EXPECT_EQ(status.Errors, 1);
    EXPECT_EQ(status.Total, 10);
    ASSERT_EQ(outputer.lines.size(), 1);
    // The single error line names the serial of the failed row first and the step that failed
    // last.
    EXPECT_TRUE(outputer.lines[0].startsWith(QStringLiteral("Serial: 5\r\n")));
    EXPECT_TRUE(outputer.lines[0].endsWith(QStringLiteral(". On Save LOB to file.")));
}

TEST_F(LobExporterTest, AnEmptyTableExportsNothing)
{
    const TConvertStatus status = run();
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(status.Total, 0);
    // With no rows there is nothing to write, and both counts stay 0.
    EXPECT_EQ(status.Processed, 0);
}

TEST_F(LobExporterTest, ALargeValueGoesThroughASpillFileAndArrivesWhole)
{
    QByteArray big(TLobBuffer::DefaultMemoryLimit * 2 + 12345, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char((i * 131) % 251);
    addPhoto(1, QString(), QString(), QString(), big);
    addPhoto(2, QString(), QString(), QString(), "small");
    run();
    EXPECT_EQ(files(), (QStringList{"1.dat", "2.dat"})) << "no spill file is left behind";
    // The files are compared by SHA-256 so that a mismatch prints two short hashes instead of
    // megabytes.
    EXPECT_EQ(QCryptographicHash::hash(readBytes(out + QStringLiteral("/1.dat")), QCryptographicHash::Sha256),
              QCryptographicHash::hash(big, QCryptographicHash::Sha256));
}

TEST_F(LobExporterTest, ALargeValueReachesATargetWhoseNameHoldsAPercentSign)
{
    // The folder name holds "%1", which QString::arg would treat as a placeholder. The value is
    // one byte over the memory limit, so it takes the large-value path.
    out = db.folder(QStringLiteral("100%1 done"));
    session.UnloadFolder = out;
    addPhoto(1, QString(), QString(), QString(), QByteArray(TLobBuffer::DefaultMemoryLimit + 1, 'x'));
    const TConvertStatus status = run();
    EXPECT_EQ(status.Errors, 0) << outputer.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(files(), QStringList{"1.dat"});
}

TEST_F(LobExporterTest, ARunThatCannotStartIsReportedByTheExecutor)
{
    session.LobField = QStringLiteral("NAME"); // not a LOB column
    TLobObjectFactory lobs(*db.factory);
    TLobExportSessionExecutor executor(lobs);
    executor.SetSession(&session);
    executor.SetOutputer(&outputer);
    // The executor returns false and reports the single message through its outputer.
    EXPECT_FALSE(executor.Execute());
    EXPECT_EQ(outputer.lines, QStringList{"Field 'NAME' is not a LOB field"});

    session.LobField = QStringLiteral("MISSING");
    // Cleared so the next run's query is built from the new LobField.
    session.Query.clear();
    outputer.lines.clear();
    EXPECT_FALSE(executor.Execute());
    ASSERT_EQ(outputer.lines.size(), 1);
    EXPECT_TRUE(outputer.lines[0].contains(QStringLiteral("MISSING"))) << outputer.lines[0].toStdString();
}

TEST_F(LobExporterTest, TheExecutorSendsItsErrorReportWhereItsContextSays)
{
    session.LobField = QStringLiteral("NAME"); // not a LOB column
    QStringList reports;
    TRunContext context;
    // The headline handed to ReportError is collected, to check that exactly one report is made
    // and what it says.
    context.ReportError = [&](const QString& headline) { reports << headline; };
    TLobObjectFactory lobs(*db.factory, context);
    TLobExportSessionExecutor executor(lobs);
    executor.SetSession(&session);
    executor.SetOutputer(&outputer);
    TExceptionStat::Start();
    EXPECT_FALSE(executor.Execute());
    // Read before Stop, to check that the executor's report left no recorded error behind.
    const bool errorsLeft = TExceptionStat::HasErrors();
    TExceptionStat::Stop();
    EXPECT_EQ(reports, QStringList{"Lob Export Has Exception."});
    EXPECT_FALSE(errorsLeft) << "the task-error log is cleared after the report";
}

TEST(ExportNames, CleaningRules)
{
    // One rule for file names, extensions and each part of a sub-folder value.
    const struct {
        const char* text;
        const char* name;
        const char* ext;
        const char* folder;
    } cases[] = {
        {"a/b:c?d\\e\r\n\"", "a_b_c_d_e", "a.b_c_de", "a_b_c_d/e"},
        {"tar/gz\\", "tar_gz_", "tar.gz", "tar_gz"},
        {"padded   ", "padded", "padded", "padded"}, // a blank-padded CHAR column
        {"tab\t\x01", "tab", "tab", "tab"},         // trailing control characters
        {"in\tside x", "in\tside x", "in\tside x", "in\tside x"},
        {"two\r\nlines", "twolines", "twolines", "twolines"},
        {" \t", "", "", ""},
    };
    // Each text goes through all three cleaners. Trailing blanks and control characters are
    // trimmed and inner tabs are kept, so only text that is wholly blank becomes empty.
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(CleanExportFileName(text), QString::fromLatin1(c.name)) << c.text;
        EXPECT_EQ(CleanExportExtension(text), QString::fromLatin1(c.ext)) << c.text;
        EXPECT_EQ(CleanSubFolderName(text), QString::fromLatin1(c.folder)) << c.text;
    }
}

TEST(ExportNames, SubFolderValues)
{
    const struct {
        const char* value;
        const char* folder;
    } cases[] = {
        {"2024", "2024"},     {"2024\\", "2024"},   {"\\2024", "2024"},     {"a\\\\b", "a/b"}, {"a\\.\\b", "a/b"},
        {".", ""},            {"", ""},           {"\\", ""},             {"..", "_"},      {"a\\..\\b", "a/_/b"},
        {"2024/01", "2024_01"}, {"../x", ".._x"}, {"...", "..."}, {"2024 \\ 05\t", "2024/ 05"},
        {"a\nb\\c\r", "ab/c"}, {". \\x", "x"}, {".. \\x", "_/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanSubFolderName(QString::fromLatin1(c.value)), QString::fromLatin1(c.folder)) << c.value;
}

TEST(ExportNames, PathsBelowAFolder)
{
    const struct {
        const char* path;
        const char* folder;
        bool below;
    } cases[] = {
        {"/out/a.dat", "/out", true},   {"/out/s/a.dat", "/out", true}, {"/outer/a.dat", "/out", false},
        {"/out", "/out", false},        {"/a.dat", "/", true},          {"/", "/", false},
        {"C:/a.dat", "C:/", true},      {"D:/a.dat", "C:/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBelowFolder(QString::fromLatin1(c.path), QString::fromLatin1(c.folder)), c.below) << c.path << " in " << c.folder;
}
