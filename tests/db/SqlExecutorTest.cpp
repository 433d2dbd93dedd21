/*
 * Tests TUniSqlExecutor against a SQLite test database that holds a one-column table T. Each
 * ScriptRunner test binds an executor to the fixture's connection and attaches a memory appender
 * to the global logger. Tests can then check both the rows left in T and the text the executor
 * logged. Standalone tests check the static password masking on literal SQL and on very long
 * inputs. A last test checks that a connection with provider "DBF" is reopened after a successful
 * run but not after a failed one.
 */
#include "db/SqlExecutor.h"

#include "app/Log.h"
#include "platform/dac/Backend.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "tests/support/SqliteFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dac;

namespace {

// Fixture: SetUpWith creates T, and the executor and appender are members, so every test starts
// with an empty table and a fresh log.
class ScriptRunner : public SqliteTestDatabase {
protected:
    void SetUp() override
    {
        SetUpWith(QStringLiteral("create table T (N INTEGER)"));
        executor.SetConnection(&connection);
        // The appender is registered by address, so TearDown must remove it before the fixture,
        // and the appender with it, is destroyed.
        TLog::GetGlobalLogger()->AddAppender(&log);
    }
    void TearDown() override { TLog::GetGlobalLogger()->RemoveAppender(&log); }

    // Reads T sorted ascending with each N as text, so checks don't depend on insert order; an
    // empty table gives an empty list.
    QStringList values()
    {
        DataSet query(&connection);
        query.setSql(QStringLiteral("select N from T order by N"));
        query.open();
        QStringList result;
        for (; !query.eof(); query.next())
            result << query.field(0).asString();
        return result;
    }
    // The error the database gives for a statement run on its own.
    QString errorOf(const QString& sql)
    {
        // The statement runs directly on the connection, bypassing the executor, so the caller
        // learns the raw message that the executor must extend with a place; it returns an empty
        // string when nothing throws.
        try {
            DataSet query(&connection);
            query.setSql(sql);
            query.execute();
        } catch (const DatabaseError& e) {
            return e.message();
        }
        return QString();
    }

    TUniSqlExecutor executor;
    TMemoryLogAppender log;
};

} // namespace

// Each statement is ended by ';' and a newline; both rows must land, and the whole script must be
// logged unchanged.
TEST_F(ScriptRunner, RunsEveryStatement)
{
    const QString script = QStringLiteral("insert into T values (1);\ninsert into T values (2);\n");
    EXPECT_TRUE(executor.Execute(script));
    EXPECT_EQ(values(), (QStringList{"1", "2"}));
    EXPECT_TRUE(log.GetText().contains(script)) << "the whole text is logged";
}

TEST_F(ScriptRunner, StopsAtTheFailingStatementWithItsMessageKindCodeAndPlace)
{
    const QString failing = QStringLiteral("insert into NO_SUCH_TABLE values (3)");
    int expectedCode = 0;
    // The same failing statement is run on its own to capture the raw error code the executor must
    // pass through unchanged.
    try {
        DataSet query(&connection);
        query.setSql(failing);
        query.execute();
    } catch (const DatabaseError& e) {
        expectedCode = e.code();
    }
    const QString expected = errorOf(failing);
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_NE(expectedCode, 0);
    const QString script = QStringLiteral("insert into T values (1);\n-- the second\ninsert into T values (2);\n\n")
        + failing + QStringLiteral(";\ninsert into T values (4);\n");

    try {
        executor.Execute(script);
        FAIL() << "nothing raised";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), expected + QStringLiteral(" (statement 3, line 5)"));
        EXPECT_EQ(e.code(), expectedCode);
    }
    EXPECT_EQ(values(), (QStringList{"1", "2"})) << "the first two ran, the fourth never did";
    EXPECT_TRUE(log.GetText().contains(script)) << "logged before it ran";

    // A fresh Execute after a failure must succeed, so no state from the failed run carries over.
    EXPECT_TRUE(executor.Execute(QStringLiteral("insert into T values (4)"))) << "the next run starts afresh";
}

TEST_F(ScriptRunner, WithoutAnOpenConnectionTheLayersErrorPasses)
{
    // With the connection closed, Execute raises DatabaseError instead of returning false.
    connection.close();
    EXPECT_THROW(executor.Execute(QStringLiteral("insert into T values (1)")), DatabaseError);
}

TEST_F(ScriptRunner, PasswordsAreMaskedInTheLog)
{
    const QString script = QStringLiteral("insert into T values (1);\ncreate user scott identified by tiger;\n");
    // The second statement is not valid SQLite, so Execute must raise; the script is still logged,
    // and the password in it must appear masked.
    EXPECT_NE(messageOf([&] { executor.Execute(script); }), QStringLiteral("(nothing raised)"));
    const QString logged = log.GetText();
    EXPECT_TRUE(logged.contains(QStringLiteral("create user scott identified by ***;"))) << logged.toStdString();
    EXPECT_FALSE(logged.contains(QStringLiteral("tiger")));
}

// Cases cover quoted passwords with doubled quotes, spaces and semicolons; a second password after
// "replace"; the "values" keyword kept; clauses after the password kept; several statements;
// "identified externally"; the word inside a string literal; comments between the keywords; a
// password that is itself the keyword; an unclosed quote masked to the end; the keywords with
// nothing after them; a longer word ending in "identified"; and empty input.
TEST(TUniSqlExecutor, MaskPasswords)
{
    const std::pair<const char*, const char*> cases[] = {
        {"create user scott identified by tiger", "create user scott identified by ***"},
        {"CREATE USER s IDENTIFIED BY tiger;", "CREATE USER s IDENTIFIED BY ***;"},
        {"alter user s identified  by\n\"pa ss;\"\"word\" account unlock",
         "alter user s identified  by\n*** account unlock"},
        {"alter user s identified by new1 replace old1", "alter user s identified by *** replace ***"},
        {"alter user s identified by values 'S:1234ABCD'", "alter user s identified by values ***"},
        {"create database link l connect to u identified by pw using 'db'",
         "create database link l connect to u identified by *** using 'db'"},
        {"create user a identified by x; create user b identified by y",
         "create user a identified by ***; create user b identified by ***"},
        {"create user a identified externally", "create user a identified externally"},
        {"select 'identified' from dual", "select 'identified' from dual"},
        {"create user a identified /* new */ by\n-- the password\n x", "create user a identified /* new */ by\n-- the password\n ***"},
        {"alter user a identified by identified by x", "alter user a identified by *** by ***"},
        {"alter user a identified by \"open", "alter user a identified by ***"},
        {"Identified By", "Identified By"},
        {"unidentified by x", "unidentified by x"},
        {"", ""},
    };
    // Each input is printed on failure so the failing case can be found.
    for (const auto& [sql, masked] : cases)
        EXPECT_EQ(TUniSqlExecutor::MaskPasswords(QString::fromUtf8(sql)), QString::fromUtf8(masked)) << sql;
}

TEST(TUniSqlExecutor, MaskingHoldsForLongPasswords)
{
    // Every later password of the script stays masked, however long an earlier one is.
    for (const QString& password : {QString(100000, u'x'), QLatin1Char('"') + QString(100000, u'x') + QLatin1Char('"'),
                                    QLatin1Char('\'') + QString(100000, u'x') + QLatin1Char('\'')}) {
        // Three statements follow the long password: a plain one, a quoted one, and one with
        // replace, so masking after the long value is checked in each form.
        const QString script = QStringLiteral("create user a identified by values %1;\n"
                                              "create user b identified by tiger;\n"
                                              "alter user c identified by \"lion\" replace puma;")
                                   .arg(password);
        const QString masked = TUniSqlExecutor::MaskPasswords(script);
        // Compared as a truth value: a failure must not print the long text.
        EXPECT_TRUE(masked == QStringLiteral("create user a identified by values ***;\n"
                                             "create user b identified by ***;\n"
                                             "alter user c identified by *** replace ***;"))
            << password.size() << " " << masked.right(120).toStdString();
    }
}

namespace {

// A DBF connection played by the sqlite backend under the provider name "DBF".
void registerDbfBackend()
{
    // Registers a factory for "DBF" that copies the settings and switches the provider to
    // "SQLite", so the executor sees a DBF connection while the data stays in the SQLite file.
    registerBackend(QStringLiteral("DBF"), [](const ConnectionSettings& settings) {
        ConnectionSettings sqlite = settings;
        sqlite.providerName = QStringLiteral("SQLite");
        return openBackend(sqlite);
    });
}

// SCRATCH is a temporary table, so sqlite_temp_master lists it only on the engine connection that
// created it; a count of 1 means no reopen has happened since.
bool tempTableExists(Connection& connection)
{
    DataSet query(&connection);
    query.setSql(QStringLiteral("select count(*) from sqlite_temp_master where name = 'SCRATCH'"));
    query.open();
    return query.field(0).asInteger() == 1;
}

} // namespace

TEST_F(ScriptRunner, DbfConnectionIsReopenedOnlyAfterSuccess)
{
    registerDbfBackend();
    // A second connection to the fixture's file `path`, opened under the DBF provider registered
    // above.
    Connection dbf;
    dbf.setProviderName(QStringLiteral("DBF"));
    dbf.setDatabase(path);
    dbf.open();
    TUniSqlExecutor runner;
    runner.SetConnection(&dbf);

    // A temporary table lives as long as the engine's connection: it tells a reopen.
    ASSERT_TRUE(runner.Execute(QStringLiteral("create temp table SCRATCH (X INTEGER)")));
    EXPECT_TRUE(dbf.isConnected());
    EXPECT_FALSE(tempTableExists(dbf)) << "reopened after the successful run";

    // SCRATCH is recreated directly so that its survival after the failing run shows the
    // connection was not reopened.
    DataSet create(&dbf);
    create.setSql(QStringLiteral("create temp table SCRATCH (X INTEGER)"));
    create.execute();
    EXPECT_NE(messageOf([&] { runner.Execute(QStringLiteral("insert into NO_SUCH_TABLE values (1)")); }),
              QStringLiteral("(nothing raised)"));
    EXPECT_TRUE(tempTableExists(dbf)) << "a failed run does not reopen";
}
