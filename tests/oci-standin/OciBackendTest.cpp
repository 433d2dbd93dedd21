// The oci backend's own code, run against the stand-in client library.

#include "platform/dac/DatabaseError.h"
#include "platform/dac/MetaData.h"
#include "platform/dac/oci/OciLibrary.h"
#include "tests/oci-standin/StandinTestDatabase.h"
#include "tests/support/SqliteFixtures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QLibrary>

namespace {

using dac::DatabaseError;

// An empty mode leaves the ConnectMode option unset. code is the expected DatabaseError code.
struct LogonCase {
    const char* user;
    const char* password;
    const char* mode;
    int code; // 0: the logon succeeds
};

// Turns a DatabaseError from open() into its code and a successful open into 0. Any other
// exception leaves the test as a failure.
int logonCode(dac::Connection& connection)
{
    try {
        connection.open();
    } catch (const DatabaseError& e) {
        return e.code();
    }
    return 0;
}

// Compares large buffers by hex digest, so a mismatch prints two short strings instead of
// megabytes.
QByteArray sha1(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex();
}

// 20 MiB of bytes that repeat with no short period.
QByteArray largeBytes()
{
    // A 32-bit linear congruential generator with a fixed seed, so every call returns the same
    // bytes; the LONG RAW test relies on this when it calls it twice. The top byte of the state is
    // kept because the low bits of such a generator repeat quickly. The first step gives state
    // 3554416254, whose top byte is 211.
    QByteArray data(20 * 1024 * 1024, '\0');
    quint32 state = 12345;
    for (char& c : data) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return data;
}

} // namespace

class OciBackendTest : public StandinTestDatabase {};

TEST_F(OciBackendTest, ConnectsAndReadsTheDictionary)
{
    prepareData(QStringLiteral("create table PHOTOS (ID NUMBER(10) primary key, NAME VARCHAR2(40));"
                               "create view PHOTO_NAMES as select NAME from PHOTOS;"));
    oracle.open();
    EXPECT_TRUE(oracle.serverVersion().contains(QStringLiteral("stand-in"))) << oracle.serverVersion().toStdString();
    EXPECT_FALSE(oracle.isEmbedded());
    dac::MetaData meta(oracle);
    EXPECT_EQ(meta.currentSchema(), QStringLiteral("MAIN"));
    EXPECT_TRUE(meta.schemas().contains(QStringLiteral("MAIN")));
    // An empty schema argument must list the table only among tables and the view only among
    // views.
    EXPECT_EQ(meta.tables(QString()), QStringList{QStringLiteral("PHOTOS")});
    EXPECT_EQ(meta.views(QString()), QStringList{QStringLiteral("PHOTO_NAMES")});
    const QList<dac::TableColumn> columns = meta.columns(QString(), QStringLiteral("PHOTOS"));
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0].name, QStringLiteral("ID"));
    EXPECT_EQ(columns[0].precision, 10);
    EXPECT_FALSE(columns[0].nullable);
    EXPECT_EQ(columns[1].dataType, QStringLiteral("VARCHAR2"));
    EXPECT_EQ(columns[1].length, 40);
    // The primary key is expected to be the table's only index, and it must be unique.
    const QList<dac::TableIndex> indexes = meta.indexes(QStringLiteral("MAIN"), QStringLiteral("PHOTOS"));
    ASSERT_EQ(indexes.size(), 1);
    EXPECT_TRUE(indexes[0].unique);
    const QList<dac::IndexColumn> indexColumns = meta.indexColumns(QString(), QStringLiteral("PHOTOS"));
    ASSERT_EQ(indexColumns.size(), 1);
    EXPECT_EQ(indexColumns[0].columnName, QStringLiteral("ID"));
}

TEST_F(OciBackendTest, LogonModesAndFailuresGiveTheServersCodes)
{
    qputenv("OCI_STANDIN_PASSWORD", "secret");
    // A wrong password and an empty user both give 1017. demo asking for SYSDBA is refused with
    // 1031, while sys may log on in either privileged mode.
    const LogonCase cases[] = {
        {"demo", "secret", "", 0},
        {"demo", "wrong", "", 1017},
        {"", "secret", "", 1017},
        {"demo", "secret", "cmSYSDBA", 1031},
        {"sys", "secret", "cmSYSDBA", 0},
        {"sys", "secret", "cmSYSOPER", 0},
    };
    for (const LogonCase& c : cases) {
        // A fresh Connection per case keeps a ConnectMode from one case out of the next.
        dac::Connection connection;
        connection.setProviderName(QStringLiteral("Oracle"));
        connection.setUserName(QString::fromLatin1(c.user));
        connection.setPassword(QString::fromLatin1(c.password));
        connection.setServer(QStringLiteral("ORCL"));
        if (*c.mode)
            connection.setOption(QStringLiteral("ConnectMode"), QString::fromLatin1(c.mode));
        EXPECT_EQ(logonCode(connection), c.code) << c.user << " " << c.password << " " << c.mode;
    }
}

TEST_F(OciBackendTest, AnUnreachableDatabaseAndAFailedLogonNameTheirErrors)
{
    qputenv("OCI_STANDIN_PASSWORD", "secret");
    oracle.setPassword(QStringLiteral("wrong"));
    try {
        oracle.open();
        FAIL() << "the logon succeeded";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ORA-01017: invalid username/password; logon denied"));
    }
    // The password is corrected first, so the only remaining cause is the missing database, and
    // 12154 must come from that.
    qunsetenv("OCI_STANDIN_DB");
    oracle.setPassword(QStringLiteral("secret"));
    EXPECT_EQ(logonCode(oracle), 12154);
    // The direct form becomes a connect descriptor the client accepts.
    qputenv("OCI_STANDIN_DB", path.toLocal8Bit());
    oracle.setServer(QStringLiteral("db.example.com:1521:sn=ORCL"));
    oracle.setOption(QStringLiteral("Direct"), QStringLiteral("True"));
    EXPECT_EQ(logonCode(oracle), 0);
}

TEST_F(OciBackendTest, EveryMappedTypeIsDescribedAndRead)
{
    prepareData(QStringLiteral(
        "create table ALLTYPES (VC VARCHAR2(20), NVC NVARCHAR2(10), FC CHAR(3), N4 NUMBER(4), N9 NUMBER(9), "
        "N18 NUMBER(18), N12_2 NUMBER(12,2), N NUMBER, F FLOAT, BD BINARY_DOUBLE, D DATE, TS TIMESTAMP(6), "
        "R RAW(8), B BLOB, C CLOB, NC NCLOB, NF NCHAR(2), BF BINARY_FLOAT, I INTEGER, "
        "TZ TIMESTAMP WITH TIME ZONE);"
        "insert into ALLTYPES values ('Grüße', 'ναί', 'abc', 1234, 123456789, 123456789012345678, 1234.56, 0.25, "
        "1.5, 2.75, '2024-03-01 13:14:15', '2024-03-02 01:02:03', x'00ff10', x'0102', 'text €', 'nation ✓', 'ñ', "
        "0.5, 77, '2024-03-03 04:05:06');"));
    oracle.open();
    dac::DataSet ds(&oracle);
    ds.setSql(QStringLiteral("select * from ALLTYPES"));
    ds.open();
    struct Expected {
        const char* name;
        dac::FieldType type;
        const char* text;
    };
    // Precision picks the integer width: NUMBER(4) gives ftSmallint, NUMBER(9) ftInteger and
    // NUMBER(18) ftLargeint. A scale, as in NUMBER(12,2), or no precision, as in N, gives ftFloat.
    // INTEGER maps to ftLargeint. The zoned timestamp is read without its zone.
    const Expected expected[] = {
        {"VC", dac::ftString, "Grüße"},
        {"NVC", dac::ftWideString, "ναί"},
        {"FC", dac::ftFixedChar, "abc"},
        {"N4", dac::ftSmallint, "1234"},
        {"N9", dac::ftInteger, "123456789"},
        {"N18", dac::ftLargeint, "123456789012345678"},
        {"N12_2", dac::ftFloat, "1234.56"},
        {"N", dac::ftFloat, "0.25"},
        {"F", dac::ftFloat, "1.5"},
        {"BD", dac::ftFloat, "2.75"},
        {"D", dac::ftDateTime, "2024-03-01 13:14:15"},
        {"TS", dac::ftTimeStamp, "2024-03-02 01:02:03"},
        {"NF", dac::ftFixedChar, "ñ"},
        {"BF", dac::ftFloat, "0.5"},
        {"I", dac::ftLargeint, "77"},
        {"TZ", dac::ftTimeStamp, "2024-03-03 04:05:06"},
    };
    for (const Expected& e : expected) {
        const dac::Field& f = ds.fieldByName(QString::fromLatin1(e.name));
        EXPECT_EQ(f.dataType(), e.type) << e.name;
        // The non-Latin texts check the character set conversion on the way in and on the way out.
        EXPECT_EQ(f.asString(), QString::fromUtf8(e.text)) << e.name;
    }
    // The binary and LOB columns are checked apart from the table: raw values are compared as
    // bytes, and NCLOB maps to ftWideMemo, not ftOraClob.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("R")).dataType(), dac::ftVarBytes);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("R")).asBytes(), QByteArray::fromHex("00ff10"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("B")).dataType(), dac::ftOraBlob);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("B")).asBytes(), QByteArray::fromHex("0102"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("C")).dataType(), dac::ftOraClob);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("C")).asString(), QStringLiteral("text €"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NC")).dataType(), dac::ftWideMemo);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NC")).asString(), QStringLiteral("nation ✓"));
}

TEST_F(OciBackendTest, ParametersOfEveryKindAndNullsAreBound)
{
    prepareData(QStringLiteral("create table T (I NUMBER(18), F NUMBER, S VARCHAR2(40), W NVARCHAR2(40), D DATE, "
                               "R RAW(16), B BLOB, C CLOB, NC NCLOB, L LONG)"));
    oracle.open();
    dac::DataSet insert(&oracle);
    insert.setSql(QStringLiteral("insert into T values (:i, :f, :s, :w, :d, :r, :b, :c, :nc, :l)"));
    // This is -(2^53 + 1), which a double cannot hold exactly, so the value must be bound as a
    // 64-bit integer to arrive unchanged.
    insert.paramByName(QStringLiteral("i")).setInteger(-9007199254740993LL);
    insert.paramByName(QStringLiteral("f")).setFloat(0.125);
    insert.paramByName(QStringLiteral("s")).setString(QStringLiteral("Ünïcode"));
    insert.paramByName(QStringLiteral("w")).setString(QStringLiteral("wide ✓"));
    // Each wide, LOB and LONG parameter gets its value first and its type second. The type selects
    // the binding for the same Qt value.
    insert.paramByName(QStringLiteral("w")).setDataType(dac::ftWideString);
    insert.paramByName(QStringLiteral("d")).setDateTime(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)));
    insert.paramByName(QStringLiteral("r")).setBytes(QByteArray::fromHex("deadbeef"));
    insert.paramByName(QStringLiteral("b")).setBytes(QByteArray::fromHex("000102"));
    insert.paramByName(QStringLiteral("b")).setDataType(dac::ftOraBlob);
    insert.paramByName(QStringLiteral("c")).setString(QStringLiteral("clob ä"));
    insert.paramByName(QStringLiteral("c")).setDataType(dac::ftOraClob);
    insert.paramByName(QStringLiteral("nc")).setString(QStringLiteral("nclob ✓"));
    insert.paramByName(QStringLiteral("nc")).setDataType(dac::ftWideMemo);
    insert.paramByName(QStringLiteral("l")).setString(QStringLiteral("long text"));
    insert.paramByName(QStringLiteral("l")).setDataType(dac::ftMemo);
    EXPECT_EQ(insert.execute(), 1);

    // Clearing every parameter makes the second execution insert an all-null row.
    for (const char* name : {"i", "f", "s", "w", "d", "r", "b", "c", "nc", "l"})
        insert.paramByName(QString::fromLatin1(name)).clear();
    // The empty string must also be stored as null, or the count below would find no all-null row.
    insert.paramByName(QStringLiteral("s")).setString(QString()); // Oracle's empty text is null
    EXPECT_EQ(insert.execute(), 1);

    EXPECT_EQ(sqliteScalar(QStringLiteral("select I || '|' || F || '|' || S || '|' || W || '|' || D || '|' || hex(R) || '|' "
                                          "|| hex(B) || '|' || C || '|' || NC || '|' || L from T where I is not null")),
              QStringLiteral("-9007199254740993|0.125|Ünïcode|wide ✓|1999-12-31 23:59:58|DEADBEEF|000102|clob ä|nclob ✓|long text"));
    EXPECT_EQ(sqliteScalar(QStringLiteral("select count(*) from T where I is null and F is null and S is null and W is null "
                                          "and D is null and R is null and B is null and C is null and NC is null and L is null")),
              QStringLiteral("1"));

    dac::DataSet select(&oracle);
    select.setSql(QStringLiteral("select * from T where I is null"));
    select.open();
    // The nulls must also read back as null through the backend, not only through the direct check
    // above.
    for (dac::Field* field : select.fields())
        EXPECT_TRUE(field->isNull()) << field->name().toStdString();
}

TEST_F(OciBackendTest, ATwentyMebibyteLobIsWrittenAndReadInChunks)
{
    prepareData(QStringLiteral("create table DOCS (ID NUMBER(10) primary key, PIC BLOB, TXT CLOB)"));
    oracle.open();
    const QByteArray bytes = largeBytes();
    // Text of one-, two-, three- and four-byte characters, so chunks end inside characters.
    QByteArray text;
    // One unit is 1 + 2 + 3 + 4 = 10 UTF-8 bytes. The loop stops at 314573 units, which is 3145730
    // bytes and just over 3 MiB.
    const QByteArray unit = QStringLiteral("a\u00e9\u20ac\U0001F600").toUtf8();
    while (text.size() < 3 * 1024 * 1024)
        text += unit;
    {
        dac::DataSet insert(&oracle);
        insert.setSql(QStringLiteral("insert into DOCS values (1, :pic, :txt)"));
        QBuffer pic;
        pic.setData(bytes);
        // The buffers are opened for reading because loadFromStream reads the parameter's value
        // from the device.
        ASSERT_TRUE(pic.open(QIODevice::ReadOnly));
        insert.paramByName(QStringLiteral("pic")).loadFromStream(pic, dac::ftOraBlob);
        QBuffer txt;
        txt.setData(text);
        ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
        insert.paramByName(QStringLiteral("txt")).loadFromStream(txt, dac::ftOraClob);
        insert.execute();
    }
    // length() of a BLOB counts bytes, so the whole 20971520 bytes must be stored.
    EXPECT_EQ(sqliteScalar(QStringLiteral("select length(PIC) from DOCS")), QString::number(bytes.size()));

    dac::DataSet select(&oracle);
    select.setSql(QStringLiteral("select PIC, TXT from DOCS where ID = 1"));
    select.open();
    QBuffer readPic;
    ASSERT_TRUE(readPic.open(QIODevice::WriteOnly));
    select.field(0).saveToStream(readPic);
    EXPECT_EQ(readPic.data().size(), bytes.size());
    EXPECT_EQ(sha1(readPic.data()), sha1(bytes));
    EXPECT_EQ(select.field(0).byteSize(), bytes.size());
    QBuffer readText;
    ASSERT_TRUE(readText.open(QIODevice::WriteOnly));
    select.field(1).saveToStream(readText);
    // An equal size and digest show that no character was split or replaced where a chunk ended
    // inside it.
    EXPECT_EQ(readText.data().size(), text.size());
    EXPECT_EQ(sha1(readText.data()), sha1(text));
    EXPECT_EQ(select.field(1).byteSize(), text.size());
}

TEST_F(OciBackendTest, LongAndLongRawValuesArriveInPieces)
{
    prepareData(QStringLiteral("create table NOTES (ID NUMBER(10), BODY LONG);"
                               "create table RAWS (ID NUMBER(10), DATA LONG RAW);"));
    QByteArray body;
    while (body.size() < 1536 * 1024) // above the size kept in memory
        body += "line of a long text \u00fc\n";
    {
        // The rows are written through the setup connection, so only the reading goes through the
        // oci backend.
        dac::DataSet insert(&setup);
        insert.setSql(QStringLiteral("insert into NOTES values (:id, :body)"));
        insert.paramByName(QStringLiteral("id")).setInteger(1);
        insert.paramByName(QStringLiteral("body")).setString(QString::fromUtf8(body));
        insert.execute();
        insert.paramByName(QStringLiteral("id")).setInteger(2);
        // The same statement is run again with a new id and a cleared body, so row 2 holds a null
        // LONG.
        insert.paramByName(QStringLiteral("body")).clear();
        insert.execute();
        insert.setSql(QStringLiteral("insert into RAWS values (1, :data)"));
        // The same 150 KiB prefix is computed again for the check below. It matches because
        // largeBytes is deterministic.
        insert.paramByName(QStringLiteral("data")).setBytes(largeBytes().left(150 * 1024));
        insert.execute();
    }
    oracle.open();
    dac::DataSet notes(&oracle);
    notes.setSql(QStringLiteral("select ID, BODY from NOTES order by ID"));
    notes.open();
    EXPECT_EQ(notes.fieldByName(QStringLiteral("BODY")).dataType(), dac::ftMemo);
    // The LONG text read as ftMemo must equal the UTF-8 bytes that were inserted.
    EXPECT_EQ(notes.fieldByName(QStringLiteral("BODY")).asBytes(), body);
    notes.next();
    // After the long row, the null row must still be reached, and only then does eof become true.
    EXPECT_FALSE(notes.eof());
    EXPECT_TRUE(notes.fieldByName(QStringLiteral("BODY")).isNull());
    notes.next();
    EXPECT_TRUE(notes.eof());

    dac::DataSet raws(&oracle);
    raws.setSql(QStringLiteral("select DATA from RAWS"));
    raws.open();
    // LONG RAW is read as ftBlob, not as an Oracle LOB type.
    EXPECT_EQ(raws.field(0).dataType(), dac::ftBlob);
    EXPECT_EQ(sha1(raws.field(0).asBytes()), sha1(largeBytes().left(150 * 1024)));
}

TEST_F(OciBackendTest, RowsAreEditedInsertedAndDeletedByRowid)
{
    prepareData(QStringLiteral("create table PHOTOS (ID NUMBER(10) primary key, NAME VARCHAR2(40), PIC BLOB);"
                               "insert into PHOTOS values (1, 'one', x'01');"
                               "insert into PHOTOS values (2, 'two', x'02');"));
    oracle.open();
    dac::DataSet ds(&oracle);
    ds.setSql(QStringLiteral("select ID, NAME, PIC from PHOTOS order by ID"));
    ds.open();
    ASSERT_TRUE(ds.canModify());
    // The select is ordered by ID, so one step lands on row 2.
    ds.next();
    ds.edit();
    ds.fieldByName(QStringLiteral("NAME")).setString(QStringLiteral("second"));
    ds.fieldByName(QStringLiteral("PIC")).setBytes(QByteArray("new picture"));
    ds.post();
    // The picture was set from text bytes, so the concatenation shows it as readable text.
    EXPECT_EQ(sqliteScalar(QStringLiteral("select NAME || '/' || PIC from PHOTOS where ID = 2")), QStringLiteral("second/new picture"));

    ds.append();
    ds.fieldByName(QStringLiteral("ID")).setInteger(3);
    ds.fieldByName(QStringLiteral("NAME")).setString(QStringLiteral("three"));
    ds.post();
    // The new row is found again by the ROWID the insert reported.
    ds.edit();
    ds.fieldByName(QStringLiteral("NAME")).setString(QStringLiteral("third"));
    ds.post();
    EXPECT_EQ(sqliteScalar(QStringLiteral("select NAME from PHOTOS where ID = 3")), QStringLiteral("third"));

    // Row 1 is deleted, which leaves rows 2 and 3.
    ds.first();
    ds.deleteRecord();
    EXPECT_EQ(sqliteScalar(QStringLiteral("select group_concat(ID) from PHOTOS")), QStringLiteral("2,3"));
}

TEST_F(OciBackendTest, ServerErrorsCarryTheirOracleCodes)
{
    prepareData(QStringLiteral("create table K (ID NUMBER(10) primary key, NAME VARCHAR2(10) not null)"));
    oracle.open();
    // Returns the error's code and message, or 0 and an empty message when the statement runs.
    const auto codeOf = [&](const QString& sql) {
        dac::DataSet ds(&oracle);
        ds.setSql(sql);
        try {
            ds.execute();
        } catch (const DatabaseError& e) {
            return std::make_pair(e.code(), e.message());
        }
        return std::make_pair(0, QString());
    };
    // The statement's own terminator stays on our side: the server takes none.
    EXPECT_EQ(codeOf(QStringLiteral("insert into K values (1, 'a');")).first, 0);
    const auto missing = codeOf(QStringLiteral("select * from NO_SUCH_TABLE"));
    EXPECT_EQ(missing.first, 942);
    EXPECT_EQ(missing.second, QStringLiteral("ORA-00942: table or view does not exist"));
    // Reuses key 1, which the first insert stored, so code 1 depends on that insert succeeding.
    EXPECT_EQ(codeOf(QStringLiteral("insert into K values (1, 'b')")).first, 1);
    // Leaving out the NOT NULL column NAME must give 1400.
    EXPECT_EQ(codeOf(QStringLiteral("insert into K (ID) values (2)")).first, 1400);
    EXPECT_EQ(codeOf(QStringLiteral("select NO_SUCH_COLUMN from K")).first, 904);
    // The failed statements changed nothing, and were not left in an open transaction.
    EXPECT_EQ(sqliteScalar(QStringLiteral("select count(*) from K")), QStringLiteral("1"));
}

TEST_F(OciBackendTest, AViewOverAJoinIsReadWithoutRowIdentity)
{
    prepareData(QStringLiteral("create table A (ID NUMBER(10), NAME VARCHAR2(10));"
                               "create table B (ID NUMBER(10), NOTE VARCHAR2(10));"
                               "create view AB as select A.NAME, B.NOTE from A join B on A.ID = B.ID;"
                               "insert into A values (1, 'x'); insert into B values (1, 'y');"));
    oracle.open();
    dac::DataSet ds(&oracle);
    ds.setSql(QStringLiteral("select * from AB"));
    ds.open();
    // Exactly two fields show that no row-identity column is added to a view over a join.
    // canModify then reports that the rows cannot be written back.
    EXPECT_EQ(ds.fieldCount(), 2);
    EXPECT_EQ(ds.field(0).asString() + ds.field(1).asString(), QStringLiteral("xy"));
    EXPECT_FALSE(ds.canModify());
}

// The stand-in's own strictness: misuse ends the process with a message.
class OciStandinStrictnessTest : public ::testing::Test {
protected:
    using EnvCreate = int (*)(void**, unsigned, void*, void*, void*, void*, size_t, void**, unsigned short, unsigned short);
    using HandleAlloc = int (*)(const void*, void**, unsigned, size_t, void**);
    using HandleFree = int (*)(void*, unsigned);

    void SetUp() override
    {
        library.setFileName(QStringLiteral(OCI_STANDIN_LIBRARY));
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        envCreate = reinterpret_cast<EnvCreate>(library.resolve("OCIEnvNlsCreate"));
        handleAlloc = reinterpret_cast<HandleAlloc>(library.resolve("OCIHandleAlloc"));
        handleFree = reinterpret_cast<HandleFree>(library.resolve("OCIHandleFree"));
        ASSERT_TRUE(envCreate && handleAlloc && handleFree);
    }

    void* newEnvironment()
    {
        void* env = nullptr;
        // EXPECT_EQ is used because gtest's ASSERT macros can only return from functions that
        // return void.
        EXPECT_EQ(envCreate(&env, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 873, 873), 0);
        return env;
    }

    QLibrary library;
    EnvCreate envCreate = nullptr;
    HandleAlloc handleAlloc = nullptr;
    HandleFree handleFree = nullptr;
};

TEST_F(OciStandinStrictnessTest, FreeingTheEnvironmentWithLiveHandlesFails)
{
    // EXPECT_DEATH runs the block in a child process and matches the message it prints. The
    // environment is freed while an error handle it allocated still exists.
    EXPECT_DEATH(
        {
            void* env = newEnvironment();
            void* error = nullptr;
            handleAlloc(env, &error, 2, 0, nullptr);
            handleFree(env, 1);
        },
        "still allocated: error handle");
}

TEST_F(OciStandinStrictnessTest, AHandleUsedAfterItWasFreedOrAsAnotherTypeFails)
{
    // The same handle is freed twice with its own type, and the second call must end the process.
    EXPECT_DEATH(
        {
            void* env = newEnvironment();
            void* error = nullptr;
            handleAlloc(env, &error, 2, 0, nullptr);
            handleFree(error, 2);
            handleFree(error, 2);
        },
        "error handle used after it was freed");
    // The handle is freed with type 8 instead of the type it was allocated with, and the message
    // names both.
    EXPECT_DEATH(
        {
            void* env = newEnvironment();
            void* error = nullptr;
            handleAlloc(env, &error, 2, 0, nullptr);
            handleFree(error, 8);
        },
        "error handle passed as a server handle");
}

TEST_F(OciStandinStrictnessTest, OnlyTheOciFunctionsAreExported)
{
    EXPECT_EQ(library.resolve("_ZN3dac6sqlite26installOracleCompatibilityERNS0_8DatabaseE"), nullptr);
    EXPECT_NE(library.resolve("OCIStmtFetch2"), nullptr);
}

TEST_F(OciBackendTest, AFailedPostLeavesNoOpenTransaction)
{
    prepareData(QStringLiteral("create table PHOTOS (ID NUMBER(10) primary key, NAME VARCHAR2(40));"
                               "insert into PHOTOS values (1, 'one');"));
    oracle.open();
    dac::DataSet ds(&oracle);
    ds.setSql(QStringLiteral("select ID, NAME from PHOTOS"));
    ds.open();
    ds.append();
    // Reusing ID 1 makes the post fail with the duplicate-key code 1.
    ds.fieldByName(QStringLiteral("ID")).setInteger(1);
    try {
        ds.post();
        FAIL() << "a duplicate key was posted";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), 1);
    }
    // Discards the failed append, so the dataset no longer holds the unsent row.
    ds.cancel();
    // Another connection can write at once: the failed change holds no lock.
    prepareData(QStringLiteral("insert into PHOTOS values (2, 'two')"));
    EXPECT_EQ(sqliteScalar(QStringLiteral("select count(*) from PHOTOS")), QStringLiteral("2"));
}

TEST_F(OciBackendTest, ALobValueOutlivesItsConnectionAndEveryHandleIsFreed)
{
    prepareData(QStringLiteral("create table DOCS (PIC BLOB); insert into DOCS values (x'0102');"));
    oracle.open();
    // Declared outside the block, so the value outlives both its DataSet and the connection.
    dac::Value kept;
    {
        dac::DataSet ds(&oracle);
        ds.setSql(QStringLiteral("select PIC from DOCS"));
        ds.open();
        kept = ds.field(0).value();
    }
    oracle.close();
    try {
        QByteArray data(2, '\0');
        // Reading the kept LOB after close() must fail with "Not connected" and must not touch
        // freed handles.
        kept.lob()->read(0, data.data(), 2);
        FAIL() << "a closed connection's LOB was read";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Not connected"));
    }
    // The last holder of the session lets go here: the environment is freed with no handle
    // left, or the client library ends the process.
    kept = dac::Value();
}

TEST_F(OciBackendTest, FieldsMatchThoseOfTheEmbeddedEngine)
{
    prepareData(QStringLiteral(
        "create table T (ID NUMBER(10) primary key, VC VARCHAR2(20), NVC NVARCHAR2(10), FC CHAR(3), N4 NUMBER(4), "
        "N12_2 NUMBER(12,2), N NUMBER, I INTEGER, F FLOAT(63), D DATE, TS TIMESTAMP(6), R RAW(8), B BLOB, C CLOB, "
        "NC NCLOB, L LONG);"
        "insert into T values (1, 'a', 'b', 'c', 12, 3.5, 0.125, 7, 2.5, '2024-01-02 03:04:05', "
        "'2024-01-02 03:04:05', x'0a0b', x'01', 'clob', 'nclob', 'long');"));
    oracle.open();
    // A second connection with the same provider, opened on the embedded engine for comparison.
    dac::Connection embedded;
    embedded.setProviderName(QStringLiteral("Oracle"));
    {
        // The engine is chosen by an object that lives only through open(). The check below shows
        // the connection stays embedded after the object is gone.
        EmbeddedEngineVariable variable(path);
        embedded.open();
    }
    ASSERT_TRUE(embedded.isEmbedded());
    dac::DataSet viaClient(&oracle);
    dac::DataSet viaEngine(&embedded);
    for (dac::DataSet* ds : {&viaClient, &viaEngine}) {
        ds->setSql(QStringLiteral("select * from T"));
        ds->open();
    }
    ASSERT_EQ(viaClient.fieldCount(), viaEngine.fieldCount());
    // Compares each field's name, type, size, precision, scale and text. The field name is printed
    // with any mismatch.
    for (int i = 0; i < viaEngine.fieldCount(); ++i) {
        const dac::Field& a = viaClient.field(i);
        const dac::Field& b = viaEngine.field(i);
        const std::string trace = b.name().toStdString();
        EXPECT_EQ(a.name(), b.name()) << trace;
        EXPECT_EQ(a.dataType(), b.dataType()) << trace;
        EXPECT_EQ(a.size(), b.size()) << trace;
        EXPECT_EQ(a.precision(), b.precision()) << trace;
        EXPECT_EQ(a.scale(), b.scale()) << trace;
        EXPECT_EQ(a.asString(), b.asString()) << trace;
    }
    EXPECT_EQ(viaClient.canModify(), viaEngine.canModify());

    // The dictionary must describe the columns the same way, down to nullability and default
    // values.
    const QList<dac::TableColumn> client = dac::MetaData(oracle).columns(QString(), QStringLiteral("T"));
    const QList<dac::TableColumn> engine = dac::MetaData(embedded).columns(QString(), QStringLiteral("T"));
    ASSERT_EQ(client.size(), engine.size());
    for (qsizetype i = 0; i < engine.size(); ++i) {
        const std::string trace = engine[i].name.toStdString();
        EXPECT_EQ(client[i].name, engine[i].name) << trace;
        EXPECT_EQ(client[i].dataType, engine[i].dataType) << trace;
        EXPECT_EQ(client[i].length, engine[i].length) << trace;
        EXPECT_EQ(client[i].precision, engine[i].precision) << trace;
        EXPECT_EQ(client[i].scale, engine[i].scale) << trace;
        EXPECT_EQ(client[i].nullable, engine[i].nullable) << trace;
        EXPECT_EQ(client[i].defaultValue, engine[i].defaultValue) << trace;
    }
}

// The stand-in called directly, as a client of the interface that makes mistakes would.
class OciStandinCallsTest : public StandinTestDatabase {
protected:
    void SetUp() override
    {
        // The base setup runs first because the database it provides is filled here. Row 1 of T is
        // null and row 2 is 'abc'.
        StandinTestDatabase::SetUp();
        prepareData(QStringLiteral("create table T (A VARCHAR2(10)); insert into T values (null); insert into T values ('abc');"));
        library = dac::oci::loadClientLibrary({QStringLiteral(OCI_STANDIN_LIBRARY)});
        const dac::oci::OciFunctions& api = library.api;
        using namespace dac::oci;
        // Follows the call order the interface requires: environment, handles, server attach,
        // service context, session and statement. Every later call depends on the ones before it.
        ASSERT_EQ(api.OCIEnvNlsCreate(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                      AL32UTF8_CHARSET_ID, AL32UTF8_CHARSET_ID),
                  OCI_SUCCESS);
        api.OCIHandleAlloc(env, reinterpret_cast<void**>(&error), OCI_HTYPE_ERROR, 0, nullptr);
        api.OCIHandleAlloc(env, reinterpret_cast<void**>(&server), OCI_HTYPE_SERVER, 0, nullptr);
        api.OCIHandleAlloc(env, reinterpret_cast<void**>(&service), OCI_HTYPE_SVCCTX, 0, nullptr);
        api.OCIHandleAlloc(env, reinterpret_cast<void**>(&session), OCI_HTYPE_SESSION, 0, nullptr);
        ASSERT_EQ(api.OCIServerAttach(server, error, reinterpret_cast<const OraText*>("ORCL"), 4, OCI_DEFAULT), OCI_SUCCESS);
        api.OCIAttrSet(service, OCI_HTYPE_SVCCTX, server, 0, OCI_ATTR_SERVER, error);
        char user[] = "demo";
        api.OCIAttrSet(session, OCI_HTYPE_SESSION, user, 4, OCI_ATTR_USERNAME, error);
        ASSERT_EQ(api.OCISessionBegin(service, error, session, OCI_CRED_RDBMS, OCI_DEFAULT), OCI_SUCCESS);
        api.OCIAttrSet(service, OCI_HTYPE_SVCCTX, session, 0, OCI_ATTR_SESSION, error);
        const char sql[] = "select A from T";
        // sizeof sql - 1 leaves out the terminating NUL from the statement length.
        ASSERT_EQ(api.OCIStmtPrepare2(service, &statement, error, reinterpret_cast<const OraText*>(sql),
                      sizeof sql - 1, nullptr, 0, OCI_NTV_SYNTAX, OCI_DEFAULT),
                  OCI_SUCCESS);
        // With zero iterations the select is executed but no row is fetched yet, so each test can
        // set its own define before fetching.
        ASSERT_EQ(api.OCIStmtExecute(service, statement, error, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
    }

    dac::oci::sword define(dac::oci::sb2* indicator)
    {
        // Defines column 1 as text into the 16-byte buffer and stores the fetched length in
        // length. The indicator may be null, which the death test relies on.
        return library.api.OCIDefineByPos2(statement, &column, error, 1, buffer, sizeof buffer, dac::oci::SQLT_CHR,
                                           indicator, &length, nullptr, dac::oci::OCI_DEFAULT);
    }

    dac::oci::sword fetch()
    {
        return library.api.OCIStmtFetch2(statement, error, 1, dac::oci::OCI_FETCH_NEXT, 0, dac::oci::OCI_DEFAULT);
    }

    dac::oci::ClientLibrary library;
    dac::oci::OCIEnv* env = nullptr;
    dac::oci::OCIError* error = nullptr;
    dac::oci::OCIServer* server = nullptr;
    dac::oci::OCISvcCtx* service = nullptr;
    dac::oci::OCISession* session = nullptr;
    dac::oci::OCIStmt* statement = nullptr;
    dac::oci::OCIDefine* column = nullptr;
    char buffer[16] = {};
    dac::oci::ub4 length = 0;
};

TEST_F(OciStandinCallsTest, ANullFetchedWithoutAnIndicatorEndsTheProcess)
{
    ASSERT_EQ(define(nullptr), dac::oci::OCI_SUCCESS);
    EXPECT_DEATH(fetch(), "NULL fetched into column 1 whose define has no indicator");
}

TEST_F(OciStandinCallsTest, AfterTheLastRowTheBuffersHoldNothingUsableAndFetchingAgainFails)
{
    using namespace dac::oci;
    sb2 indicator = 0;
    ASSERT_EQ(define(&indicator), OCI_SUCCESS);
    ASSERT_EQ(fetch(), OCI_SUCCESS);
    // The first row is null, so the indicator is -1. The second row is 'abc', with indicator 0 and
    // length 3.
    EXPECT_EQ(indicator, -1);
    ASSERT_EQ(fetch(), OCI_SUCCESS);
    EXPECT_EQ(indicator, 0);
    EXPECT_EQ(QByteArray(buffer, int(length)), QByteArray("abc"));
    ASSERT_EQ(fetch(), OCI_NO_DATA);
    // After OCI_NO_DATA the indicator, length and buffer hold values that match no row, so code
    // that reads them after the last row gets garbage rather than the last row again.
    EXPECT_NE(indicator, 0);
    EXPECT_NE(indicator, -1);
    EXPECT_GT(length, sizeof buffer);
    EXPECT_NE(QByteArray(buffer, 3), QByteArray("abc"));
    ASSERT_EQ(fetch(), OCI_ERROR);
    sb4 code = 0;
    QByteArray text(512, '\0');
    // Reads error record 1 into a 512-byte buffer. The message text ends with a newline.
    library.api.OCIErrorGet(error, 1, nullptr, &code, reinterpret_cast<OraText*>(text.data()), 512, OCI_HTYPE_ERROR);
    EXPECT_EQ(code, 1002);
    EXPECT_EQ(QByteArray(text.constData()), QByteArray("ORA-01002: fetch out of sequence\n"));
}
