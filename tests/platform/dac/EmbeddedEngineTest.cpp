/*
 * Checks that while an EmbeddedEngineVariable names a SQLite file, a Connection with the Oracle
 * provider opens that file instead of a server and keeps the Oracle dialect. The tests run Oracle
 * script text and a dictionary query on it, check the errors for a missing file or an unset
 * variable, and confirm that SQLite connections and other provider names are not switched and that
 * the SQLite backend never creates a file.
 */
#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "platform/dac/Script.h"
#include "platform/dac/sqlite/SqliteBackend.h"
#include "tests/platform/dac/QtPrinters.h"
#include "tests/support/SqliteFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dac;

namespace {

class EmbeddedEngineTest : public ::testing::Test {
protected:
    // An empty file is made first, since the backend refuses to create a missing one.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("embedded.db"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // Server, user and option are those of an Oracle logon; with the engine switched they do not
    // stop the open, and without it the open fails.
    void oracleLogon(Connection& connection)
    {
        connection.setProviderName(QStringLiteral("Oracle"));
        connection.setUserName(QStringLiteral("scott"));
        connection.setPassword(QStringLiteral("tiger"));
        connection.setServer(QStringLiteral("dbhost:1521:ORCL"));
        connection.setOption(QStringLiteral("Direct"), QStringLiteral("True"));
    }

    QTemporaryDir dir;
    QString file;
};

TEST_F(EmbeddedEngineTest, AnOracleLogonOpensTheNamedSQLiteFile)
{
    EmbeddedEngineVariable on(file);
    Connection connection;
    oracleLogon(connection);
    connection.open();
    ASSERT_TRUE(connection.isConnected());
    EXPECT_TRUE(connection.isEmbedded());
    // The version text marks the embedded engine, unlike the "SQLite " prefix of a plain SQLite
    // connection.
    EXPECT_EQ(connection.serverVersion(), QStringLiteral("Embedded SQLite engine ") + sqlite::engineVersion());
    EXPECT_EQ(connection.sqlDialect(), SqlDialect::Oracle);

    // The program's Oracle script text runs statement by statement on the file.
    Script script(&connection);
    // The semicolon inside the quoted 'a;b' must not split the insert; the line holding a lone
    // slash ends it.
    script.setSql(QStringLiteral("create table DOCS (ID NUMBER(10) primary key, NAME VARCHAR2(10));\n"
                                 "insert into DOCS values (1, 'a;b')\n/\n"));
    script.execute();
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select NAME from DOCS"));
    ds.open();
    EXPECT_EQ(ds.field(0).asString(), QStringLiteral("a;b"));
    connection.close();
    // Once closed, the connection no longer reports the embedded engine.
    EXPECT_FALSE(connection.isEmbedded());

    // The rows are in the named file.
    Connection direct;
    direct.setProviderName(QStringLiteral("SQLite"));
    direct.setDatabase(file);
    direct.open();
    DataSet check(&direct);
    check.setSql(QStringLiteral("select count(*) from DOCS"));
    check.open();
    EXPECT_EQ(check.field(0).asInteger(), 1);
}

TEST_F(EmbeddedEngineTest, TheEmbeddedEngineAnswersTheDictionary)
{
    EmbeddedEngineVariable on(file);
    Connection connection;
    oracleLogon(connection);
    connection.open();
    Script script(&connection);
    script.setSql(QStringLiteral("create table DOCS (ID NUMBER(10) primary key, DATA BLOB)"));
    script.execute();
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("SELECT COLUMN_NAME,DATA_TYPE FROM ALL_TAB_COLUMNS WHERE TABLE_NAME=:t  and OWNER=:o  order by COLUMN_ID"));
    ds.paramByName(QStringLiteral("t")).setString(QStringLiteral("DOCS"));
    // The owner is MAIN for tables in this file, and the data types come back as declared.
    ds.paramByName(QStringLiteral("o")).setString(QStringLiteral("MAIN"));
    ds.open();
    EXPECT_EQ(ds.field(1).asString(), QStringLiteral("NUMBER"));
    ds.next();
    EXPECT_EQ(ds.field(1).asString(), QStringLiteral("BLOB"));
}

TEST_F(EmbeddedEngineTest, AMissingFileIsAClearErrorAndNoNewDatabase)
{
    const QString missing = dir.filePath(QStringLiteral("nothing-here.db"));
    EmbeddedEngineVariable on(missing);
    Connection connection;
    oracleLogon(connection);
    try {
        connection.open();
        FAIL() << "opened a missing file";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nothing-here.db"))) << e.message().toStdString();
        // The error names both the file and the variable, so the cause can be found from the
        // message alone.
        EXPECT_TRUE(e.message().contains(QLatin1String(kEmbeddedDatabaseVariable)));
    }
    EXPECT_FALSE(connection.isConnected());
    // A failed open must not leave a new empty database behind.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(EmbeddedEngineTest, WithoutTheVariableOracleIsNotTheEmbeddedEngine)
{
    // A null and an empty value both count as unset, so open fails and nothing is embedded.
    for (const QString& value : {QString(), QStringLiteral("")}) {
        EmbeddedEngineVariable off(value);
        Connection connection;
        oracleLogon(connection);
        EXPECT_THROW(connection.open(), DatabaseError);
        EXPECT_FALSE(connection.isEmbedded());
    }
}

TEST_F(EmbeddedEngineTest, OnlyTheOracleProviderIsSwitched)
{
    EmbeddedEngineVariable on(file);
    const QString own = dir.filePath(QStringLiteral("own.db"));
    {
        QFile f(own);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Connection sqlite;
    sqlite.setProviderName(QStringLiteral("SQLite"));
    sqlite.setDatabase(own);
    sqlite.open();
    EXPECT_FALSE(sqlite.isEmbedded());
    EXPECT_EQ(sqlite.serverVersion(), QStringLiteral("SQLite ") + sqlite::engineVersion());
    DataSet ds(&sqlite);
    ds.setSql(QStringLiteral("select * from dual"));
    // dual exists only through the embedded Oracle compatibility, so the plain connection fails on
    // it.
    EXPECT_THROW(ds.open(), DatabaseError); // no Oracle compatibility on a plain SQLite connection

    Connection other;
    other.setProviderName(QStringLiteral("oracle")); // names are compared exactly
    try {
        other.open();
        FAIL();
    } catch (const DatabaseError& e) {
        // The message quotes the name exactly as given.
        EXPECT_EQ(e.message(), QStringLiteral("Provider \"oracle\" is not supported"));
    }
}

TEST_F(EmbeddedEngineTest, TheSqliteBackendNeverMakesANewFile)
{
    const QString missing = dir.filePath(QStringLiteral("absent.db"));
    Connection connection;
    connection.setProviderName(QStringLiteral("SQLite"));
    connection.setDatabase(missing);
    try {
        connection.open();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("absent.db")));
    }
    EXPECT_FALSE(QFile::exists(missing));

    const QString notADatabase = dir.filePath(QStringLiteral("text.db"));
    {
        QFile f(notADatabase);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4096 bytes of text that are no database; open must refuse them and name the file.
        f.write(QByteArray(4096, 'x'));
    }
    connection.setDatabase(notADatabase);
    try {
        connection.open();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("text.db"))) << e.message().toStdString();
    }
    // Both failures leave the connection closed.
    EXPECT_FALSE(connection.isConnected());
}

} // namespace
