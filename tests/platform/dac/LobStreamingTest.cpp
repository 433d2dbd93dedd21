/*
 * Checks that large objects move between the database and devices or files in chunks rather than
 * whole. Forward-only reading streams BLOB and CLOB values into a QIODevice, and joins, starred
 * aliases and ordering by a large-object column still read them. Parameters loaded from files are
 * checked against the engine's size limit and written in chunks. The last test hands a filled
 * database to the LobMemoryChild program as big.db, bounds that process's peak memory, then checks
 * the files it wrote and the row it imported. The SqliteTestDatabase fixture supplies connection,
 * dir, path, run and scalar.
 */
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "tests/support/SqliteFixtures.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace dac;

namespace {

// Takes whatever is written and remembers how it came.
class CountingDevice : public QIODevice {
public:
    // Opens itself write-only, since QIODevice refuses writes to a device that is not open.
    CountingDevice() { open(QIODevice::WriteOnly); }
    qint64 writes = 0;
    qint64 total = 0;
    qint64 largestWrite = 0;
    QByteArray head; // the first bytes, to compare

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Each call is one piece handed over: it is counted, added to total, kept as largestWrite if
    // bigger, and its bytes go to head until head holds 16.
    qint64 writeData(const char* data, qint64 size) override
    {
        ++writes;
        total += size;
        largestWrite = qMax(largestWrite, size);
        if (head.size() < 16)
            head.append(data, qMin<qint64>(size, 16 - head.size()));
        return size;
    }
};

class LobStreamingTest : public SqliteTestDatabase {};

TEST_F(LobStreamingTest, ForwardOnlyReadingHandsEachLargeObjectOverInChunks)
{
    run(QStringLiteral("create table docs (id NUMBER(10), name VARCHAR2(10), data BLOB, text CLOB);"
                       "insert into docs values (1, 'a', randomblob(1048576 * 3 + 5), 'short');"
                       "insert into docs values (2, 'b', null, null);"
                       "insert into docs values (3, 'c', x'0102', printf('%.*c', 200000, 'x'));"));
    DataSet ds(&connection);
    ds.setForwardOnly(true);
    // With :low set to 0, all three rows are read through a query with a parameter.
    ds.setSql(QStringLiteral("select data, name, text from docs where id > :low order by id"));
    ds.paramByName(QStringLiteral("low")).setInteger(0);
    ds.open();
    std::vector<qint64> sizes;
    std::vector<qint64> textSizes;
    while (!ds.eof()) {
        CountingDevice data;
        ds.fieldByName(QStringLiteral("data")).saveToStream(data);
        // No write exceeds kLobChunkSize, and a value bigger than one chunk needs at least total /
        // kLobChunkSize writes, so it cannot have come in one piece.
        EXPECT_LE(data.largestWrite, kLobChunkSize);
        sizes.push_back(data.total);
        if (data.total > kLobChunkSize) {
            EXPECT_GE(data.writes, data.total / kLobChunkSize);
        }
        CountingDevice text;
        ds.fieldByName(QStringLiteral("text")).saveToStream(text);
        textSizes.push_back(text.total);
        // byteSize still agrees with what was streamed, even after the same row's CLOB was
        // streamed as well.
        EXPECT_EQ(ds.fieldByName(QStringLiteral("data")).byteSize(), data.total);
        ds.next();
    }
    // Null values stream nothing, so row 2 gives 0 in both lists.
    EXPECT_EQ(sizes, (std::vector<qint64>{1048576 * 3 + 5, 0, 2}));
    EXPECT_EQ(textSizes, (std::vector<qint64>{5, 0, 200000}));
}

TEST_F(LobStreamingTest, AQueryOverSeveralTablesStillReadsItsLargeObjects)
{
    run(QStringLiteral("create table docs (id integer primary key, data BLOB); create table names (id integer, name VARCHAR2(5));"
                       "insert into docs values (1, x'CAFE'); insert into names values (1, 'x');"));
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select d.data, n.name from docs d join names n on n.id = d.id"));
    ds.open();
    // The join leaves the large object readable and typed by its declared BLOB.
    EXPECT_EQ(ds.field(0).asBytes(), QByteArray("\xCA\xFE"));
    EXPECT_EQ(ds.field(0).dataType(), ftOraBlob);
}

TEST_F(LobStreamingTest, AStarQueryWithAnAliasReadsThroughTheRowAddress)
{
    run(QStringLiteral("create table docs (id NUMBER(10), data BLOB); insert into docs values (1, x'01020304');"));
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select d.* , d.id * 2 as twice from main.docs as d where d.id = 1 order by 1"));
    ds.open();
    // d.* gives id and data, and twice is computed, so there are three fields. The data set stays
    // modifiable against the table, named with its schema and with both parts quoted.
    ASSERT_EQ(ds.fieldCount(), 3);
    EXPECT_EQ(ds.field(1).asBytes(), QByteArray("\x01\x02\x03\x04"));
    EXPECT_EQ(ds.field(2).asInteger(), 2);
    EXPECT_TRUE(ds.canModify());
    EXPECT_EQ(ds.updatingTable(), QStringLiteral("\"main\".\"docs\""));
}

TEST_F(LobStreamingTest, OrderingByThePositionOrAliasOfALargeObjectSortsByItsValue)
{
    run(QStringLiteral("create table docs (id NUMBER(10), data BLOB);"
                       "insert into docs values (1, x'03'); insert into docs values (2, x'01');"
                       "insert into docs values (3, x'02');"));
    // Position 2 and the alias v both name the BLOB column. The bytes 01, 02 and 03 belong to ids
    // 2, 3 and 1, so ascending order gives 2, 3, 1 and descending gives 1, 3, 2.
    for (const char* sql : {"select * from docs order by 2", "select d.* from docs d order by 2 desc",
                            "select id, data as v from docs order by v"}) {
        DataSet ds(&connection);
        ds.setSql(QString::fromLatin1(sql));
        ds.open();
        QList<qint64> ids;
        for (; !ds.eof(); ds.next())
            ids << ds.field(0).asInteger();
        const bool descending = QByteArray(sql).contains("desc");
        EXPECT_EQ(ids, descending ? QList<qint64>({1, 3, 2}) : QList<qint64>({2, 3, 1})) << sql;
        EXPECT_TRUE(ds.canModify()) << sql; // still read through the row address
    }
}

TEST_F(LobStreamingTest, AValueOverTheEnginesSizeLimitFailsNamingTheLimitWithoutBeingRead)
{
    run(QStringLiteral("create table docs (id NUMBER(10), data BLOB)"));
    // A sparse file: its size is over the limit, its content takes no room.
    const QString file = dir.filePath(QStringLiteral("huge.bin"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // resize extends the file to 1,000,000,001 bytes, one over the limit that the message
        // names.
        ASSERT_TRUE(f.resize(Q_INT64_C(1000000001)));
    }
    // The limit applies to an insert and a plain select alike, and the error comes from execute,
    // not from loadFromFile.
    for (const char* sql : {"insert into docs (id, data) values (1, :data)", "select length(:data)"}) {
        DataSet ds(&connection);
        ds.setSql(QString::fromLatin1(sql));
        ds.paramByName(QStringLiteral("data")).loadFromFile(file, ftOraBlob);
        try {
            ds.execute();
            FAIL() << sql << ": nothing raised";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("The value of :data is 1,000,000,001 bytes long; the embedded engine "
                                                  "takes values of at most 1,000,000,000 bytes"))
                << sql;
        }
    }
    // The failed insert left no row behind.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from docs")), QStringLiteral("0"));
}

TEST_F(LobStreamingTest, ALargeParameterFromAFileIsWrittenInChunks)
{
    run(QStringLiteral("create table docs (id NUMBER(10), data BLOB, note CLOB)"));
    const QString file = dir.filePath(QStringLiteral("in.bin"));
    // 2 MiB of z with one A at index 12345, which SQL's 1-based substr finds at position 12346.
    QByteArray content(2 * 1024 * 1024, 'z');
    content[12345] = 'A';
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    DataSet insert(&connection);
    insert.setSql(QStringLiteral("insert into docs (id, data) values (:id, :data)"));
    insert.paramByName(QStringLiteral("id")).setInteger(1);
    insert.paramByName(QStringLiteral("data")).loadFromFile(file, ftOraBlob);
    EXPECT_EQ(insert.execute(), 1);
    // typeof, length and the marked byte are joined into one text, so one scalar shows that the
    // value kept its type, full length and content.
    EXPECT_EQ(scalar(QStringLiteral("select typeof(data) || length(data) || substr(data, 12346, 1) from docs")),
              QStringLiteral("blob2097152A"));

    DataSet update(&connection);
    update.setSql(QStringLiteral("update docs set note = :note where id = :id"));
    update.paramByName(QStringLiteral("id")).setInteger(1);
    // The same file loaded as ftOraClob writes the note; every byte is a single-byte letter, so
    // the length in characters is also 2097152.
    update.paramByName(QStringLiteral("note")).loadFromFile(file, ftOraClob);
    EXPECT_EQ(update.execute(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select length(note) from docs")), QStringLiteral("2097152"));
    update.paramByName(QStringLiteral("id")).setInteger(2);
    EXPECT_EQ(update.execute(), 0); // no row: nothing written, no error
}

TEST_F(LobStreamingTest, ParameterFilesMustExistAndSuitTheType)
{
    DataSet insert(&connection);
    insert.setSql(QStringLiteral("select :data"));
    try {
        // A missing file already fails in loadFromFile, with the file's name in the message.
        insert.paramByName(QStringLiteral("data")).loadFromFile(dir.filePath(QStringLiteral("nope.bin")), ftBlob);
        FAIL();
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nope.bin")));
    }
    // Only the large-object kinds load from files.
    const QString file = dir.filePath(QStringLiteral("small.txt"));
    // createEmptyDatabaseFile only serves to make a file that exists. ftString is refused with
    // DatabaseError, while ftWideMemo loads.
    ASSERT_TRUE(createEmptyDatabaseFile(file));
    EXPECT_THROW(insert.paramByName(QStringLiteral("data")).loadFromFile(file, ftString), DatabaseError);
    insert.paramByName(QStringLiteral("data")).loadFromFile(file, ftWideMemo);
}

// Peak memory of a child process that exports large objects larger than it may hold, and
// imports one.
constexpr qint64 kMiB = 1024 * 1024;
// Four 48 MiB rows exported plus a 96 MiB import make 288 MiB moved, against 40 MiB of allowed
// growth.
constexpr qint64 kRowSize = 48 * kMiB;
constexpr int kRows = 4;
constexpr qint64 kImportSize = 96 * kMiB;
constexpr qint64 kAllowedGrowthKiB = 40 * 1024;

TEST_F(LobStreamingTest, PeakMemoryStaysFarBelowTheSizeOfTheLargeObjects)
{
    if (!QFile::exists(QStringLiteral("/proc/self/status")))
        GTEST_SKIP() << "no /proc/self/status here";
    run(QStringLiteral("create table docs (id NUMBER(10), data BLOB)"));
    {
        DataSet fill(&connection);
        fill.setSql(QStringLiteral("insert into docs values (:id, randomblob(:size))"));
        fill.paramByName(QStringLiteral("size")).setInteger(kRowSize);
        for (int id = 1; id <= kRows; ++id) {
            fill.paramByName(QStringLiteral("id")).setInteger(id);
            fill.execute();
        }
    }
    {
        QFile importFile(dir.filePath(QStringLiteral("import.bin")));
        ASSERT_TRUE(importFile.open(QIODevice::WriteOnly));
        // 96 chunks of 1 MiB, each starting with its own index byte, so the chunks differ and a
        // byte at a known offset can be checked later.
        QByteArray chunk(static_cast<qsizetype>(kMiB), 'i');
        for (qint64 i = 0; i < kImportSize / kMiB; ++i) {
            chunk[0] = static_cast<char>(i);
            importFile.write(chunk);
        }
    }
    // Closed before the database file is renamed to big.db, the name the child opens.
    connection.close();
    ASSERT_TRUE(QFile::rename(path, dir.filePath(QStringLiteral("big.db"))));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DAC_LOB_CHILD_DIR"), dir.path());
    child.setProcessEnvironment(env);
    // DAC_LOB_MEMORY_CHILD holds the path of the child program, which gets up to 240000 ms, four
    // minutes, to finish.
    child.start(QStringLiteral(DAC_LOB_MEMORY_CHILD), {});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    // On failure, the child's output, including any ERROR line, is shown.
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    const auto match = QRegularExpression(QStringLiteral("MEMORY before=(\\d+) peak=(\\d+)")).match(output);
    ASSERT_TRUE(match.hasMatch()) << output.toStdString();
    // Growth is peak minus before, both in KiB as the child printed them.
    const qint64 growthKiB = match.captured(2).toLongLong() - match.captured(1).toLongLong();
    EXPECT_LT(growthKiB, kAllowedGrowthKiB) << "the child grew by " << growthKiB << " KiB while moving "
                                            << (kRows * kRowSize + kImportSize) / kMiB << " MiB";

    // Every file is the whole value, and the imported value is the file.
    path = dir.filePath(QStringLiteral("big.db"));
    // The fixture's connection opens big.db again so the exported files can be compared with the
    // rows.
    connection.setDatabase(path);
    connection.open();
    for (int id = 1; id <= kRows; ++id) {
        const QString file = dir.filePath(QStringLiteral("%1.bin").arg(id));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.size(), kRowSize);
        // Only the first and last 32 bytes are compared as hex, against the same ends read by SQL
        // with a 1-based substr and a negative start.
        const QByteArray head = f.read(32).toHex();
        f.seek(kRowSize - 32);
        const QByteArray tail = f.read(32).toHex();
        EXPECT_EQ(scalar(QStringLiteral("select lower(hex(substr(data, 1, 32))) || lower(hex(substr(data, -32))) from docs where id = %1").arg(id)),
                  QString::fromLatin1(head + tail));
    }
    // The byte at offset 95 MiB, SQL position 95 MiB + 1, starts chunk 95, so it is 95, hex 5F,
    // followed by the fill byte 'i', hex 69. The length must be the whole 96 MiB.
    EXPECT_EQ(scalar(QStringLiteral("select length(data) || ':' || hex(substr(data, %1 + 1, 2)) from docs where id = 100").arg(95 * kMiB)),
              QStringLiteral("%1:5F69").arg(kImportSize));
}

} // namespace
