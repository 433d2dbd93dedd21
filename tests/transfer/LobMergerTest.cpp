// Tests of merging LOB values into one file, and of the column lists.
#include "tests/support/TestPaths.h"
#include "tests/support/UserFolder.h"
#include "tests/support/SqliteFixtures.h"
#include "transfer/FieldTypesInfo.h"
#include "transfer/LobMerger.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each test starts with a DOCS table holding a CLOB column BODY and a BLOB column PIC, and with
// output set to merged.txt in the database's folder. user is declared before db, so the temporary
// user folder is built first and destroyed last.
class LobMergerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral("create table DOCS (ID NUMBER(10) primary key, NAME VARCHAR2(20), BODY CLOB, PIC BLOB)"));
        output = db.folder(QStringLiteral("merged.txt"));
    }

    // Runs one merger over DOCS.BODY into output and returns its status; the default empty where
    // text puts no filter on the rows.
    TConvertStatus merge(const QString& where = QString())
    {
        TLobMerger merger(*db.factory);
        merger.SetTable(QStringLiteral("DOCS"));
        merger.SetLobColumn(QStringLiteral("BODY"));
        merger.SetWhere(where);
        merger.SetFileName(output);
        merger.Run();
        return merger.Status;
    }

    TemporaryUserFolder user;
    EmbeddedOracle db;
    QString output;
};

} // namespace

TEST_F(LobMergerTest, ValuesFollowEachOtherWithLineBreaksAndNullsAddNothing)
{
    db.exec(QStringLiteral("insert into DOCS (ID, BODY) values (1, 'A')"));
    db.exec(QStringLiteral("insert into DOCS (ID) values (2)"));
    // Row 2 has a NULL BODY. Each non-null value is written followed by CRLF and the null adds
    // nothing, so the file is "A\r\nC\r\n", yet all three rows count as processed.
    db.exec(QStringLiteral("insert into DOCS (ID, BODY) values (3, 'C')"));
    const TConvertStatus status = merge();
    EXPECT_EQ(readBytes(output), QByteArray("A\r\nC\r\n"));
    EXPECT_EQ(status.Processed, 3);
    EXPECT_EQ(status.Total, 3);
}

TEST_F(LobMergerTest, AnEmptyTableGivesAnEmptyFileAndReplacesAnOldOne)
{
    // The old content must be replaced, not appended to: with no rows the file still exists but
    // holds zero bytes.
    writeBytes(output, "old content");
    const TConvertStatus status = merge();
    EXPECT_TRUE(QFile::exists(output));
    EXPECT_EQ(readBytes(output), QByteArray());
    EXPECT_EQ(status.Processed, 0);
}

TEST_F(LobMergerTest, AFileNameBeginningWithAColonIsAFileOfTheCurrentFolder)
{
    db.exec(QStringLiteral("insert into DOCS (ID, BODY) values (1, 'A')"));
    const QString before = QDir::currentPath();
    // The current folder is process-wide, so it is restored right after the merge, before any
    // expectation, to keep later tests unaffected; the colon stays part of the file's name.
    ASSERT_TRUE(QDir::setCurrent(db.dir.path()));
    output = QStringLiteral(":merged.txt");
    const TConvertStatus status = merge();
    QDir::setCurrent(before);
    EXPECT_EQ(status.Processed, 1);
    EXPECT_EQ(readBytes(db.dir.path() + QStringLiteral("/:merged.txt")), QByteArray("A\r\n"));
}

TEST_F(LobMergerTest, EveryRowOfALargeTableIsMerged)
{
    // A recursive query makes IDs 1 to 1500 with bodies "row 1" to "row 1500".
    db.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1500) "
                           "insert into DOCS (ID, BODY) select i, 'row ' || i from n"));
    const TConvertStatus status = merge(QStringLiteral("ID > 0 order by ID"));
    // 1500 values each ending in CRLF, split on LF, give 1501 pieces: each keeps its CR and the
    // last piece is empty.
    const QList<QByteArray> lines = readBytes(output).split('\n');
    EXPECT_EQ(lines.size(), 1501);
    EXPECT_EQ(lines[0], QByteArray("row 1\r"));
    EXPECT_EQ(lines[1499], QByteArray("row 1500\r"));
    EXPECT_EQ(status.Processed, 1500);
}

TEST_F(LobMergerTest, WhereTexts)
{
    for (int i = 1; i <= 8; ++i)
        db.exec(QStringLiteral("insert into DOCS (ID, BODY) values (%1, '%1')").arg(i));
    merge(QStringLiteral("ID > 5 order by ID"));
    EXPECT_EQ(readBytes(output), QByteArray("6\r\n7\r\n8\r\n"));
    // Each merge rewrites the same file, so after the second one it holds only rows 1 and 2; the
    // where text may start with blanks and its own WHERE keyword.
    merge(QStringLiteral("  WHERE ID < 3 order by ID"));
    EXPECT_EQ(readBytes(output), QByteArray("1\r\n2\r\n"));
}

TEST(FieldTypesInfo, ColumnListsOfATable)
{
    TemporaryUserFolder user;
    EmbeddedOracle db;
    db.exec(QStringLiteral("create table T (ID NUMBER(10), NAME VARCHAR2(20), DOC CLOB, PIC BLOB)"));
    TTableFieldTypesInfo info;
    info.SetDBFactory(db.factory.get());
    info.Load(QString(), QStringLiteral("T"));
    EXPECT_EQ(info.AllFields, (QStringList{"ID", "NAME", "DOC", "PIC"}));
    EXPECT_EQ(info.LobFields, (QStringList{"DOC", "PIC"}));
    // PlainFields leaves out only the BLOB column PIC; the CLOB column DOC stays in it.
    EXPECT_EQ(info.PlainFields, (QStringList{"ID", "NAME", "DOC"}));

    db.exec(QStringLiteral("create table PLAIN (A NUMBER(10))"));
    info.Load(QString(), QStringLiteral("PLAIN"));
    EXPECT_TRUE(info.LobFields.isEmpty());
    // Loading a table that does not exist throws and leaves AllFields empty, so the lists of the
    // earlier table are not kept.
    EXPECT_THROW(info.Load(QString(), QStringLiteral("MISSING")), std::exception);
    EXPECT_TRUE(info.AllFields.isEmpty());
}
