#include "tests/support/TestPaths.h"
#include "tests/support/UserFolder.h"
#include "tests/transfer/EmbeddedOracle.h"
#include "transfer/ImportSession.h"
#include "transfer/LobImporter.h"
#include "transfer/Outputers.h"

#include <QDir>
#include <gtest/gtest.h>


namespace {

class ErrorLines : public TConvertOutputer {
public:
    void HandleError(TConvertStatus* s) override { lines << s->LastError; }
    void HandleStart(TConvertStatus*) override {}
    void HandleStop(TConvertStatus*) override {}
    void HandleProgress(TConvertStatus*) override {}
    QStringList lines;
};

class LobImporterTest : public ::testing::Test {
protected:
    void SetUp() override { in = db.folder(QStringLiteral("in")); }

    void file(const QString& relative, const QByteArray& content)
    {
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

    TConvertStatus run()
    {
        TLobImporter importer(*db.factory);
        importer.ImportSession = &session;
        errors.SetStatus(&importer.Status);
        errors.Attach();
        importer.Run();
        return importer.Status;
    }

    TemporaryUserFolder user;
    EmbeddedOracle db;
    QString in;
    TLobImportSession session;
    ErrorLines errors;
};

} // namespace

TEST(ImportKeys, FromFileNames)
{
    const struct { const char* name; bool numeric; bool withExt; const char* key; const char* ext; } cases[] = {
        {"report.2014.pdf", false, false, "report", "pdf"},
        {"report.2014.pdf", false, true, "report.2014.pdf", "pdf"},
        {"7.dat", true, true, "7", "dat"},
        {"README", false, false, "README", ""},
        {".profile", false, false, "", ""},
        {".profile", false, true, ".profile", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImportKeyOf(QString::fromLatin1(c.name), c.numeric, c.withExt), QString::fromLatin1(c.key)) << c.name;
        EXPECT_EQ(ImportExtensionOf(QString::fromLatin1(c.name)), QString::fromLatin1(c.ext)) << c.name;
    }
}

TEST(ImportMasks, EveryFormOfTheExtensionMeansTheSame)
{
    const struct { const char* ext; const char* mask; } cases[] = {
        {"dat", "*.dat"}, {".dat", "*.dat"}, {"*.dat", "*.dat"}, {" *.dat ", "*.dat"}, {"DAT", "*.DAT"},
        {"tar.gz", "*.tar.gz"}, {"", "*.*"}, {"*", "*.*"}, {"*.*", "*.*"}, {".*", "*.*"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImportMaskOf(QString::fromLatin1(c.ext)), QString::fromLatin1(c.mask)) << c.ext;
}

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
        failed << QFileInfo(line.section(QLatin1Char('\r'), 0, 0)).fileName();
    }
    failed.sort();
    EXPECT_EQ(failed, (QStringList{"cut.txt", "latin.txt", "lone.txt", "open.txt"}));
}

#ifdef Q_OS_UNIX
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
    removeEverythingIn(in);
}
#endif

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
