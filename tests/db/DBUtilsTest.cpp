/*
 * Tests the free helpers and settings of DBUtils: short dialect names, connection summary text,
 * numeric field kinds, and the DBImport default field type read from the user's config.ini. It
 * also covers display formats set on query fields, reconnecting DBF connections, and the DB2
 * version check of TDB2RecordCounter. The later tests share a fixture that creates a SQLite
 * database with table T and gives each test its path, directory and open connection. DB2 catalog
 * lookups are served by attaching a second database file under the schema name sysibm.
 */
#include "db/DBUtils.h"

#include "app/AppEnvironment.h"
#include "platform/dac/Backend.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "tests/support/SqliteFixtures.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UserFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace dac;

TEST(NormalizeDBTypeName, ShortNamesByContainedText)
{
    // Matching is by contained text regardless of case, as "my postgres db" and "MS SQL SERVER"
    // show; a name with no known part, such as "Redshift" or "Azure SQL", comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"PostgreSQL", "Postgres"}, {"SQL Server", "MsSql"},     {"MySQL", "Mysql"},
        {"SQLite", "Sqlite"},       {"DBF", "DBF"},              {"Oracle", "Oracle"},
        {"Azure SQL", "Azure SQL"}, {"my postgres db", "Postgres"}, {"MS SQL SERVER", "MsSql"},
        {"dbf files", "DBF"},       {"", ""},                    {"Redshift", "Redshift"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(NormalizeDBTypeName(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
}

TEST(GetConnectionText, PartsThatAreSet)
{
    struct Case {
        const char* user;
        const char* server;
        int port;
        const char* database;
        const char* expected;
    };
    // Parts are joined in the order user@server:port:database, with a colon only between parts
    // that are present. The user always gets its @ even with no server ("scott@"), and a port of
    // zero or less is dropped (-1 gives "dbhost:X"). The server text is copied verbatim even when
    // it already holds colons.
    const Case cases[] = {
        {"scott", "dbhost", 1521, "ORCL", "scott@dbhost:1521:ORCL"},
        {"scott", "dbhost", 1521, "", "scott@dbhost:1521"},
        {"scott", "dbhost", 0, "", "scott@dbhost"},
        {"scott", "PROD_ALIAS", 0, "", "scott@PROD_ALIAS"},
        {"scott", "db:1521:ORCL", 0, "", "scott@db:1521:ORCL"},
        {"", "", 0, "sales.db", "sales.db"},
        {"", "", 0, "", ""},
        {"", "", 1521, "", "1521"},
        {"scott", "", 0, "", "scott@"},
        {"", "dbhost", -1, "X", "dbhost:X"},
    };
    for (const Case& c : cases) {
        Connection connection;
        connection.setUserName(QString::fromUtf8(c.user));
        connection.setServer(QString::fromUtf8(c.server));
        connection.setPort(c.port);
        connection.setDatabase(QString::fromUtf8(c.database));
        EXPECT_EQ(GetConnectionText(connection), QString::fromUtf8(c.expected)) << c.expected;
    }
}

TEST(IsNumericFieldType, NumericKindsOnly)
{
    // ftBCD counts as numeric while ftFMTBcd, in the second list, does not.
    for (FieldType type : {ftSmallint, ftInteger, ftWord, ftFloat, ftCurrency, ftBCD, ftAutoInc, ftLargeint})
        EXPECT_TRUE(IsNumericFieldType(type)) << fieldTypeName(type).toStdString();
    for (FieldType type : {ftFMTBcd, ftBoolean, ftString, ftDateTime, ftTimeStamp, ftOraBlob, ftUnknown})
        EXPECT_FALSE(IsNumericFieldType(type)) << fieldTypeName(type).toStdString();
}

TEST(TDBImportSettings, ReadsDefaultFieldTypeOfTheUserConfig)
{
    TemporaryUserFolder user;
    // The directory is created first so config.ini can be written there; the file name is appended
    // directly to the returned directory text.
    QDir().mkpath(GetAppDataDir());
    const QString config = GetAppDataDir() + QStringLiteral("config.ini");

    TDBImportSettings::DefaultFieldType = QStringLiteral("stale");
    TDBImportSettings::DefaultFieldType.clear();
    // With no config.ini at all, Load leaves the value empty.
    TDBImportSettings::Load();
    EXPECT_EQ(TDBImportSettings::DefaultFieldType, QString()) << "no config.ini";

    writeBytes(config, "[Export]\r\nUseLobValueAsName=1\r\n");
    TDBImportSettings::Load();
    EXPECT_EQ(TDBImportSettings::DefaultFieldType, QString()) << "no key";

    // The key is read from the [DBImport] section even when another section comes before it.
    writeBytes(config, "[Export]\r\nUseLobValueAsName=1\r\n\r\n[DBImport]\r\nDefaultFieldType=varchar2(200)\r\n");
    TDBImportSettings::Load();
    EXPECT_EQ(TDBImportSettings::DefaultFieldType, QStringLiteral("varchar2(200)"));
    EXPECT_EQ(readBytes(config), QByteArray("[Export]\r\nUseLobValueAsName=1\r\n\r\n[DBImport]\r\n"
                                            "DefaultFieldType=varchar2(200)\r\n"))
        << "the file is never written";
    // The setting is static, so it is cleared to keep this value out of later tests.
    TDBImportSettings::DefaultFieldType.clear();
}

namespace {

class SqliteDatabase : public SqliteTestDatabase {
protected:
    // Runs before each test of the fixture, so every test starts with table T holding column X.
    void SetUp() override { SetUpWith(QStringLiteral("create table T (X INTEGER)")); }
};

} // namespace

TEST_F(SqliteDatabase, NumericDisplayFormats)
{
    runSqliteScript(path, QStringLiteral("create table N (S NUMBER(4), I NUMBER(9), L NUMBER(12), F FLOAT, "
                                         "P NUMBER(10,2), V VARCHAR2(10), D DATE); "
                                         "insert into N values (1, 2, 3, 4.5, 6.25, 'x', '2020-01-01 00:00:00')"));
    DataSet query(&connection);
    query.setSql(QStringLiteral("select * from N"));
    query.open();
    SetNumericDisplayFormats(query);
    EXPECT_EQ(query.fieldByName(QStringLiteral("S")).displayFormat(), QStringLiteral("#0"));
    EXPECT_EQ(query.fieldByName(QStringLiteral("I")).displayFormat(), QStringLiteral("#0"));
    EXPECT_EQ(query.fieldByName(QStringLiteral("L")).displayFormat(), QString()) << "large integers stay";
    const Field& f = query.fieldByName(QStringLiteral("F"));
    ASSERT_EQ(f.dataType(), ftFloat);
    EXPECT_EQ(f.displayFormat(), QStringLiteral("#0.###############")) << "a float without precision has 15 digits";
    const Field& p = query.fieldByName(QStringLiteral("P"));
    ASSERT_EQ(p.dataType(), ftFloat);
    // NUMBER(10,2) gets ten # places, taken from its precision of 10 rather than its scale of 2.
    EXPECT_EQ(p.displayFormat(), QStringLiteral("#0.##########")) << "a float shows as many places as its precision";
    // Text and date columns keep no display format.
    EXPECT_EQ(query.fieldByName(QStringLiteral("V")).displayFormat(), QString());
    EXPECT_EQ(query.fieldByName(QStringLiteral("D")).displayFormat(), QString());
}

TEST_F(SqliteDatabase, ReconnectLeavesOtherProvidersAlone)
{
    DataSet query(&connection);
    query.setSql(QStringLiteral("select * from T"));
    query.open();
    // A SQLite connection is not DBF, so it is left open and the open query on it stays active.
    ReconnectIfDBF(connection);
    EXPECT_TRUE(connection.isConnected());
    EXPECT_TRUE(query.isActive()) << "the connection was not closed";
}

TEST_F(SqliteDatabase, ReconnectClosesAndOpensADbfConnection)
{
    // A DBF connection is played by the sqlite backend registered under the name "DBF".
    registerBackend(QStringLiteral("DBF"), [](const ConnectionSettings& settings) {
        // The settings are copied and only providerName is changed, so the same database path
        // opens through the SQLite backend.
        ConnectionSettings sqlite = settings;
        sqlite.providerName = QStringLiteral("SQLite");
        return openBackend(sqlite);
    });
    Connection dbf;
    dbf.setProviderName(QStringLiteral("DBF"));
    dbf.setDatabase(path);
    dbf.open();
    DataSet query(&dbf);
    query.setSql(QStringLiteral("select * from T"));
    query.open();
    // For DBF the call closes and reopens the connection; the query closed along with it is not
    // reopened.
    ReconnectIfDBF(dbf);
    EXPECT_TRUE(dbf.isConnected());
    EXPECT_FALSE(query.isActive()) << "closing the connection closed its data sets";
}

TEST_F(SqliteDatabase, Db2VersionIsReadFromSysversions)
{
    const QString catalog = dir.filePath(QStringLiteral("sysibm.db"));
    runSqliteScript(catalog, QStringLiteral("create table SYSVERSIONS (VERSIONNUMBER VARCHAR2(20))"));
    DataSet attach(&connection);
    // Attaching the catalog file as sysibm lets the counter's query reach SYSVERSIONS by schema
    // name on the same connection.
    attach.setSql(QStringLiteral("attach database '%1' as sysibm").arg(catalog));
    attach.execute();

    // The cases show that "6.1" and "6" count as version 6 while "06.01.0000" and "11.5" do not;
    // Version keeps the text exactly as stored.
    const std::pair<const char*, bool> cases[] = {{"6.1", true}, {"06.01.0000", false}, {"11.5", false}, {"6", true}};
    for (const auto& [version, six] : cases) {
        runSqliteScript(catalog, QStringLiteral("delete from SYSVERSIONS; insert into SYSVERSIONS values ('%1')")
                                     .arg(QString::fromUtf8(version)));
        // A new counter per case, so the version read for one case is not carried into the next.
        TDB2RecordCounter counter;
        counter.SetConnection(&connection);
        EXPECT_EQ(counter.IsVersion6(), six) << version;
        EXPECT_EQ(counter.Version, QString::fromUtf8(version));
    }
}

TEST_F(SqliteDatabase, Db2VersionThatCannotBeReadIsAskedAgain)
{
    TDB2RecordCounter counter;
    counter.SetConnection(&connection);
    // Without the sysibm schema the read fails quietly: no exception, a false answer and an empty
    // Version.
    EXPECT_FALSE(counter.IsVersion6()) << "no sysibm schema: no version, no error";
    EXPECT_EQ(counter.Version, QString());

    const QString catalog = dir.filePath(QStringLiteral("sysibm.db"));
    runSqliteScript(catalog, QStringLiteral("create table SYSVERSIONS (VERSIONNUMBER VARCHAR2(20)); "
                                            "insert into SYSVERSIONS values ('6.1')"));
    DataSet attach(&connection);
    attach.setSql(QStringLiteral("attach database '%1' as sysibm").arg(catalog));
    attach.execute();
    // Because the failed read left Version empty, the same counter queries again and now finds
    // "6.1".
    EXPECT_TRUE(counter.IsVersion6()) << "the empty version is read again";
}
