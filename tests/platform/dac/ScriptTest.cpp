/*
 * Runs multi-statement scripts through Script against the fixture's SQLite database, always as
 * setSql followed by execute. Statements run in order, and each one that succeeds stays in effect.
 * When a statement fails, a DatabaseError is thrown unless an onError handler is set: the handler
 * gets the error and the statement with its line, and returns Abort to stop without throwing or
 * Continue to skip that statement. A DataSet bound with setDataSet keeps the rows of the script's
 * last query.
 */
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "platform/dac/Script.h"
#include "tests/support/SqliteFixtures.h"

#include <gtest/gtest.h>

using namespace dac;

namespace {

class ScriptTest : public SqliteTestDatabase {
protected:
    // The second statement fails and the other two would each create a table, so the schema
    // afterwards shows exactly where execution stopped.
    const QString failingSecond = QStringLiteral("create table a (x NUMBER(5));\n"
                                                 "insert into missing values (1);\n"
                                                 "create table c (x NUMBER(5));\n");
};

TEST_F(ScriptTest, StopsAtTheFirstFailingStatementWithItsMessage)
{
    Script script(&connection);
    script.setSql(failingSecond);
    try {
        script.execute();
        FAIL() << "the failure was not reported";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("no such table: missing"));
    }
    // Only "a" exists: the statement before the failure stays in effect and "c" was never created.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(name) from sqlite_schema")), QStringLiteral("a"));
}

TEST_F(ScriptTest, AnErrorHandlerMayStopQuietlyOrGoOn)
{
    QStringList failed;
    Script script(&connection);
    script.setSql(failingSecond);
    script.setOnError([&](const DatabaseError& e, const ScriptStatement& s) {
        failed << QStringLiteral("%1: %2").arg(s.line).arg(e.message());
        // Abort ends the script at the failing statement without an exception, so execute below
        // returns normally.
        return Script::ErrorAction::Abort;
    });
    script.execute();
    EXPECT_EQ(failed, QStringList{QStringLiteral("2: no such table: missing")});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from sqlite_schema")), QStringLiteral("1"));

    // Table a is dropped so that the second run can create it again instead of failing on its
    // first statement.
    run(QStringLiteral("drop table a"));
    script.setOnError([](const DatabaseError&, const ScriptStatement&) { return Script::ErrorAction::Continue; });
    script.execute();
    // With Continue the failing insert is skipped and execution goes on to create c, giving "a,c".
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(name) from sqlite_schema")), QStringLiteral("a,c"));
}

TEST_F(ScriptTest, RowsOfTheLastQueryStayInTheBoundDataSet)
{
    DataSet ds(&connection);
    ds.setParamCheck(true);
    Script script(&connection);
    script.setDataSet(&ds);
    script.setSql(QStringLiteral("create table t (x NUMBER(5)); insert into t values (4); select x * 2 as twice from t;"
                                 "update t set x = 5;"));
    script.execute();
    ASSERT_TRUE(ds.isActive());
    // The select ran before the update, so it read x = 4 and gave 4 * 2 = 8, even though the table
    // holds 5 by the end.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("twice")).asInteger(), 8); // the rows as the select gave them
    EXPECT_TRUE(ds.paramCheck());
    EXPECT_EQ(scalar(QStringLiteral("select x from t")), QStringLiteral("5"));
}

TEST_F(ScriptTest, TriggerBodiesKeepTheirColonsAndSemicolons)
{
    // The semicolon inside the trigger body must not split the statement. A y of 3 * 10 = 30 shows
    // that the trigger was created whole and fired on the insert.
    run(QStringLiteral("create table t (x NUMBER(5), y NUMBER(5));\n"
                       "create trigger tr after insert on t begin\n"
                       "  update t set y = new.x * 10 where rowid = new.rowid;\n"
                       "end;\n"
                       "insert into t (x) values (3);"));
    EXPECT_EQ(scalar(QStringLiteral("select y from t")), QStringLiteral("30"));
}

TEST(ScriptWithoutConnection, IsRefused)
{
    // No connection is given, so execute throws instead of running anything.
    Script script;
    script.setSql(QStringLiteral("select 1"));
    EXPECT_THROW(script.execute(), DatabaseError);
}

} // namespace
