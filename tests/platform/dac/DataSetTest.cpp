/*
 * Exercises the DataSet cursor against a SQLite database from the SqliteTestDatabase fixture,
 * whose connection, run(), scalar() and database path the tests use. Each test builds a DataSet on
 * that connection, sets SQL and parameters, then opens or executes it and checks the cursor flags,
 * field values or rows the engine reports. The tests cover buffered and forward-only reading,
 * exact counting, parameter parsing and binding, refused statements, and how a DataSet follows its
 * connection being closed or destroyed.
 */
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "tests/support/SqliteFixtures.h"

#include <gtest/gtest.h>

using namespace dac;

namespace {

class DataSetTest : public SqliteTestDatabase {
protected:
    // Every test starts from these three rows, ids 1 to 3, so the counts and names below derive
    // from them.
    void SetUp() override
    {
        SqliteTestDatabase::SetUp();
        run(QStringLiteral("create table t (id NUMBER(10) primary key, name VARCHAR2(20));"
                           "insert into t values (1, 'one');"
                           "insert into t values (2, 'two');"
                           "insert into t values (3, 'three');"));
    }
};

TEST_F(DataSetTest, BufferedReadingMovesBothWays)
{
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select id, name from t order by id"));
    ds.open();
    // After open the cursor is on the first record with bof already set, and recNo counts from 1.
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.recNo(), 1);
    ds.next();
    ds.next();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("three"));
    EXPECT_FALSE(ds.eof());
    ds.next(); // past the last record: eof, the last record still shown
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(ds.field(1).asString(), QStringLiteral("three"));
    // prior clears eof and moves back from record 3 to record 2.
    ds.prior();
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.field(0).asInteger(), 2);
    ds.first();
    EXPECT_EQ(ds.field(0).asInteger(), 1);
    // A prior on the first record stays there and sets bof instead of moving.
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 1);
    // last sets eof at once, unlike reaching record 3 with next, which left eof clear until one
    // more next.
    ds.last();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(ds.recordCount(), 3);
}

TEST_F(DataSetTest, ForwardOnlyHoldsTheCurrentRowAndReadsNullAtTheEnd)
{
    DataSet ds(&connection);
    ds.setForwardOnly(true);
    // Even with forward-only reading and one row per fetch, the full count is known before any row
    // is read.
    ds.setFetchRows(1);
    ds.setSql(QStringLiteral("select id, name from t order by id"));
    ds.open();
    EXPECT_EQ(ds.recordCount(), 3);
    QStringList names;
    while (!ds.eof()) {
        names << ds.field(1).asString();
        ds.next();
    }
    EXPECT_EQ(names, QStringList({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    // Once past the end, a forward-only set keeps no last record: fields read null, and asString
    // gives an empty string.
    EXPECT_TRUE(ds.field(0).isNull());
    EXPECT_EQ(ds.field(1).asString(), QString());
    // Any move other than next throws in forward-only mode, and such a set cannot be edited.
    EXPECT_THROW(ds.prior(), DatabaseError);
    EXPECT_THROW(ds.last(), DatabaseError);
    EXPECT_THROW(ds.first(), DatabaseError);
    EXPECT_FALSE(ds.canModify());
}

TEST_F(DataSetTest, AnEmptyResultReadsNull)
{
    // Both modes must agree on an empty result: bof and eof together, recNo 0 and null fields
    // rather than an error.
    for (bool forwardOnly : {false, true}) {
        DataSet ds(&connection);
        ds.setForwardOnly(forwardOnly);
        ds.setSql(QStringLiteral("select id from t where id > 10"));
        ds.open();
        EXPECT_TRUE(ds.isEmpty());
        EXPECT_TRUE(ds.eof());
        EXPECT_TRUE(ds.bof());
        EXPECT_EQ(ds.recNo(), 0);
        EXPECT_TRUE(ds.field(0).isNull());
        EXPECT_EQ(ds.recordCount(), 0);
    }
}

TEST_F(DataSetTest, RecordCountIsAnExactSeparateCountWithTheSameParameters)
{
    // This doubles the rows to ids 1, 2, 3, 11, 12 and 13.
    run(QStringLiteral("insert into t select id + 10, name from t;"));
    DataSet ds(&connection);
    // The parameter written as low is found below as LOW, so names match without case; the line
    // comment and the lone semicolon after it must not break the statement or its count.
    ds.setSql(QStringLiteral("select * from t where id > :low -- no trailing semicolon problem\n;"));
    ds.paramByName(QStringLiteral("LOW")).setInteger(2);
    ds.open();
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.recordCount(), 4); // 3, 11, 12, 13: counted, not fetched
    // Counting does not move the cursor.
    EXPECT_EQ(ds.recNo(), 1);
    ds.close();
    ds.paramByName(QStringLiteral("low")).setInteger(11);
    ds.open();
    // With low at 11, only ids 12 and 13 remain.
    EXPECT_EQ(ds.recordCount(), 2);
}

TEST_F(DataSetTest, PreparedOnceExecutedManyTimes)
{
    DataSet insert(&connection);
    // The quoted ':name' and the :x inside the block comment are not parameters, so only id and
    // name are listed, in order of appearance.
    insert.setSql(QStringLiteral("insert into t (id, name) values (:id, ':name is no parameter' || /* :x */ :name)"));
    EXPECT_EQ(insert.params().names(), QStringList({QStringLiteral("id"), QStringLiteral("name")}));
    insert.prepare();
    for (int i = 10; i < 13; ++i) {
        insert.paramByName(QStringLiteral("id")).setInteger(i);
        insert.paramByName(QStringLiteral("name")).setString(QStringLiteral("-%1").arg(i));
        // execute returns the number of rows affected and keeps the statement prepared, so each
        // later run only rebinds values.
        EXPECT_EQ(insert.execute(), 1);
        EXPECT_TRUE(insert.isPrepared());
    }
    EXPECT_EQ(scalar(QStringLiteral("select name from t where id = 12")), QStringLiteral(":name is no parameter-12"));
    // The three rows from SetUp plus the inserted ids 10, 11 and 12.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from t")), QStringLiteral("6"));
}

TEST_F(DataSetTest, ParametersKeepTheirValuesAndCanBeNull)
{
    DataSet update(&connection);
    update.setSql(QStringLiteral("update t set name = :name where id = :id"));
    // clear() binds SQL null, which the coalesce below turns into the word null.
    update.paramByName(QStringLiteral("name")).clear();
    update.paramByName(QStringLiteral("id")).setInteger(1);
    EXPECT_EQ(update.execute(), 1);
    update.paramByName(QStringLiteral("id")).setInteger(99);
    // No row has id 99, so the same statement reports 0 rows instead of failing.
    EXPECT_EQ(update.execute(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select coalesce(name, 'null') from t where id = 1")), QStringLiteral("null"));
    // An unknown name throws rather than creating a parameter.
    EXPECT_THROW(update.paramByName(QStringLiteral("missing")), DatabaseError);
}

TEST_F(DataSetTest, OpenRefusesASecondStatementAndStatementsWithoutRows)
{
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select * from t; delete from t"));
    // Both calls refuse two statements before running anything, so the delete never runs and the
    // count stays 3.
    EXPECT_THROW(ds.open(), DatabaseError);
    EXPECT_THROW(ds.execute(), DatabaseError);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from t")), QStringLiteral("3"));
    // A statement that returns no rows is refused by open with this message and is not run either.
    ds.setSql(QStringLiteral("delete from t"));
    try {
        ds.open();
        FAIL() << "opened a statement without rows";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The statement does not return rows"));
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from t")), QStringLiteral("3"));
}

TEST_F(DataSetTest, EngineErrorsCarryTheEngineMessage)
{
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select * from missing_table"));
    try {
        ds.open();
        FAIL();
    } catch (const DatabaseError& e) {
        // The engine's message is passed through as is, with a nonzero code, and a failed open
        // leaves the set inactive.
        EXPECT_EQ(e.message(), QStringLiteral("no such table: missing_table"));
        EXPECT_NE(e.code(), 0);
    }
    EXPECT_FALSE(ds.isActive());
}

TEST_F(DataSetTest, ExecuteOpensARowReturningStatement)
{
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select name from t where 1 = 0"));
    // execute on a select opens it as open would and returns 0; the field list is described even
    // with no rows.
    EXPECT_EQ(ds.execute(), 0);
    EXPECT_TRUE(ds.isActive());
    EXPECT_EQ(ds.field(0).name(), QStringLiteral("name"));
}

TEST_F(DataSetTest, ClosingTheConnectionClosesItsDataSets)
{
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select * from t"));
    ds.open();
    ds.edit();
    // Closing the connection ends even a pending edit: the set goes inactive and unprepared, and
    // cannot open until the connection is open again.
    connection.close();
    EXPECT_FALSE(ds.isActive());
    EXPECT_EQ(ds.state(), DataSetState::Inactive);
    EXPECT_FALSE(ds.isPrepared());
    EXPECT_THROW(ds.open(), DatabaseError);
    connection.open();
    ds.open();
    EXPECT_EQ(ds.recordCount(), 3);
}

TEST_F(DataSetTest, ADataSetOutlivesItsConnection)
{
    auto other = std::make_unique<Connection>();
    other->setProviderName(QStringLiteral("SQLite"));
    other->setDatabase(path);
    other->open();
    DataSet ds(other.get());
    ds.setSql(QStringLiteral("select * from t"));
    ds.open();
    // The DataSet is destroyed after the connection, at the end of the test, so the connection
    // must detach it when it goes.
    other.reset();
    EXPECT_FALSE(ds.isActive());
    EXPECT_EQ(ds.connection(), nullptr);
}

} // namespace
