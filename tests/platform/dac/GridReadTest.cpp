// Tests of reading rows by number for grids, with memory bounded for large results.
#include "platform/dac/DataSet.h"
#include "platform/dac/DataSource.h"
#include "platform/dac/Field.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/SqliteFixtures.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace dac;

namespace {

// Resident memory of this process in KiB; -1 where /proc does not tell.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const auto match = QRegularExpression(QStringLiteral("^VmRSS:\\s+(\\d+) kB"), QRegularExpression::MultilineOption)
                           .match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

class GridReadTest : public SqliteTestDatabase {
protected:
    // n rows: id 1..n, name "n<id>", data a BLOB of (id % 20 + 1) KiB (null for every tenth row),
    // note a CLOB.
    void makeDocs(int n)
    {
        // The recursive CTE counts k from 1 to n, and zeroblob sets each BLOB's size; for example,
        // id 16 gets 16 % 20 + 1 = 17 KiB.
        run(QStringLiteral("create table docs (id NUMBER(10), name VARCHAR2(20), data BLOB, note CLOB);"
                           "insert into docs with recursive k(i) as (select 1 union all select i + 1 from k where i < %1)"
                           " select i, 'n' || i, case when i % 10 = 0 then null else zeroblob((i % 20 + 1) * 1024) end,"
                           " 'note ' || i from k;")
                .arg(n));
    }

    // Hooks a DataSource to ds and counts every data or state notice in one counter, so a test can
    // check that reading rows by number sends none.
    void watch(DataSet& ds)
    {
        source.setDataSet(&ds);
        source.onDataChange = [this](Field*) { ++notices; };
        source.onStateChange = [this] { ++notices; };
    }

    DataSource source;
    int notices = 0;
};

TEST_F(GridReadTest, RowsAreReadByNumberWithoutMovingTheRecordOrTellingTheDataSources)
{
    makeDocs(25);
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select id, name, data, note from docs order by id"));
    ds.open();
    watch(ds);
    // Opening has fetched only the first row.
    EXPECT_EQ(ds.fetchedCount(), 1);
    EXPECT_FALSE(ds.exhausted());
    EXPECT_EQ(ds.fetchMore(15), 15);
    EXPECT_EQ(ds.fetchedCount(), 16);
    // Row numbers count from 0, so row 15 is id 16. BLOBs show their size in KiB and CLOBs in
    // bytes; note 1 is 6 bytes.
    EXPECT_EQ(ds.valueAt(15, 0).toInteger(), 16);
    EXPECT_EQ(ds.displayText(15, 1), QStringLiteral("n16"));
    EXPECT_EQ(ds.displayText(15, 2), QStringLiteral("(BLOB 17 KiB)"));
    EXPECT_EQ(ds.displayText(9, 2), QStringLiteral("(null)"));
    EXPECT_EQ(ds.displayText(1, 2), QStringLiteral("(BLOB 3 KiB)"));
    EXPECT_EQ(ds.displayText(0, 3), QStringLiteral("(CLOB 6 bytes)"));
    EXPECT_THROW(ds.valueAt(16, 0), DatabaseError); // not fetched yet
    // Column 4 lies past the four selected columns.
    EXPECT_THROW(ds.valueAt(0, 4), DatabaseError);
    // Only 25 - 16 = 9 rows were left to fetch.
    EXPECT_EQ(ds.fetchMore(100), 9);
    EXPECT_TRUE(ds.exhausted());
    EXPECT_EQ(ds.fetchMore(1), 0);
    // Fetching and reading by number left the current record on row 1 and sent no notice.
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.field(0).asInteger(), 1);
    EXPECT_EQ(notices, 0);

    // moveTo takes a 0-based row while recNo is 1-based, and the move sends exactly one notice.
    // Row 25 does not exist, so that move fails and the record stays where it was.
    ds.moveTo(20);
    EXPECT_EQ(ds.recNo(), 21);
    EXPECT_EQ(ds.field(1).asString(), QStringLiteral("n21"));
    EXPECT_EQ(notices, 1);
    EXPECT_THROW(ds.moveTo(25), DatabaseError);
    EXPECT_EQ(ds.recNo(), 21);
}

TEST_F(GridReadTest, MoveToFetchesUpToTheRowAndThePendingEditShowsInItsRow)
{
    makeDocs(30);
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select id, name, data from docs order by id"));
    ds.open();
    ds.moveTo(24);
    EXPECT_EQ(ds.fetchedCount(), 25);
    ds.edit();
    ds.field(1).setString(QStringLiteral("changed"));
    // The pending edit shows only in its own row, and moving is refused until cancel, after which
    // the row shows the stored value again.
    EXPECT_EQ(ds.displayText(24, 1), QStringLiteral("changed"));
    EXPECT_EQ(ds.displayText(23, 1), QStringLiteral("n24"));
    EXPECT_THROW(ds.moveTo(3), DatabaseError); // a change is pending
    ds.cancel();
    EXPECT_EQ(ds.displayText(24, 1), QStringLiteral("n25"));
}

TEST_F(GridReadTest, AForwardOnlyDataSetHasNoRowsByNumber)
{
    makeDocs(3);
    DataSet ds(&connection);
    ds.setForwardOnly(true);
    ds.setSql(QStringLiteral("select id from docs"));
    ds.open();
    // A forward-only data set reports no fetched rows, and every access by row number throws.
    EXPECT_EQ(ds.fetchedCount(), 0);
    EXPECT_THROW(ds.valueAt(0, 0), DatabaseError);
    EXPECT_THROW(ds.fetchMore(1), DatabaseError);
    EXPECT_THROW(ds.moveTo(1), DatabaseError);
}

TEST_F(GridReadTest, AWindowOfKeptRowsReadsDroppedRowsAgainAndKeepsTheCurrentRecord)
{
    makeDocs(1000);
    DataSet ds(&connection);
    // Keeps only a window of 50 rows, so rows outside it must be read from the database again when
    // asked for.
    ds.setKeptRows(50);
    ds.setSql(QStringLiteral("select id, name, data from docs order by id"));
    ds.open();
    ds.moveTo(3);
    // moveTo(3) had fetched rows 0 to 3, so 996 of the 1000 remain.
    EXPECT_EQ(ds.fetchMore(2000), 996);
    EXPECT_EQ(ds.fetchedCount(), 1000);
    // Scattered rows force dropped rows to be read again. Row 500 is id 501, whose BLOB is 501 %
    // 20 + 1 = 2 KiB, and row 999 is id 1000, which is null.
    for (qint64 row : {999, 0, 500, 499, 998, 3, 100}) {
        EXPECT_EQ(ds.valueAt(row, 0).toInteger(), row + 1) << row;
        EXPECT_EQ(ds.displayText(row, 2), (row + 1) % 10 == 0 ? QStringLiteral("(null)")
                                                              : QStringLiteral("(BLOB %1 KiB)").arg((row + 1) % 20 + 1))
            << row;
    }
    EXPECT_EQ(ds.field(0).asInteger(), 4);

    // Changing a record whose neighbours were dropped, then moving on past the window.
    ds.moveTo(700);
    ds.edit();
    ds.field(1).setString(QStringLiteral("seven hundred"));
    // Reading another row by number while the edit is pending leaves the edit in place for post.
    EXPECT_EQ(ds.valueAt(10, 0).toInteger(), 11);
    ds.post();
    EXPECT_EQ(scalar(QStringLiteral("select name from docs where id = 701")), QStringLiteral("seven hundred"));
    EXPECT_EQ(ds.displayText(700, 1), QStringLiteral("seven hundred"));
    ds.next();
    EXPECT_EQ(ds.field(0).asInteger(), 702);
    ds.last();
    EXPECT_EQ(ds.recNo(), 1000);
    // Deleting the last record makes the one before it, id 999, current and lowers the fetched
    // count.
    ds.deleteRecord();
    EXPECT_EQ(ds.fetchedCount(), 999);
    EXPECT_EQ(ds.field(0).asInteger(), 999);
    EXPECT_EQ(ds.valueAt(0, 1).toText(ftString), QStringLiteral("n1"));
}

TEST_F(GridReadTest, MemoryStaysBoundedWhenOnlyAWindowOfRowsIsKept)
{
    if (residentKiB() < 0)
        GTEST_SKIP() << "no /proc/self/status here";
    if (kAddressSanitizer)
        GTEST_SKIP() << "resident memory is not measured under AddressSanitizer";
    constexpr int kRows = 100000; // 1 KiB of text each: about 100 MiB if every row were kept
    // printf('%.*c', 1024, 'x') repeats x 1024 times, which gives each row 1 KiB of text.
    run(QStringLiteral("create table lines (id NUMBER(10), line VARCHAR2(1024));"
                       "insert into lines with recursive k(i) as (select 1 union all select i + 1 from k where i < %1)"
                       " select i, printf('%.*c', 1024, 'x') from k;")
            .arg(kRows));
    DataSet ds(&connection);
    ds.setKeptRows(1000);
    ds.setSql(QStringLiteral("select id, line from lines order by id"));
    ds.open();
    const qint64 before = residentKiB();
    // Fetches in batches of 500 and reads the newest row's text after each batch, while the window
    // of 1000 lets older rows go.
    while (ds.fetchMore(500) > 0)
        ds.displayText(ds.fetchedCount() - 1, 1);
    const qint64 grown = residentKiB() - before;
    EXPECT_EQ(ds.fetchedCount(), kRows);
    EXPECT_EQ(ds.valueAt(kRows - 1, 0).toInteger(), kRows);
    // About 100 MiB passed through the data set; growth must stay under 30 MiB.
    EXPECT_LT(grown, 30 * 1024) << "grew by " << grown << " KiB";
}

} // namespace
