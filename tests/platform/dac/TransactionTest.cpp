/*
 * Exercises Connection's transactions on a SQLite database file: startTransaction, commit,
 * rollback, and the inTransaction flag. Rows go in through one prepared insert DataSet on the
 * fixture's connection. Committed state is read through a second, separate Connection to the same
 * file. SetUp commits row 1 before each test, so every committed list starts with "1".
 */
#include "platform/dac/DataSet.h"
#include "platform/dac/DatabaseError.h"
#include "platform/dac/Params.h"
#include "tests/support/SqliteFixtures.h"

#include <gtest/gtest.h>

using namespace dac;

namespace {

class TransactionTest : public SqliteTestDatabase {
protected:
    void SetUp() override
    {
        SqliteTestDatabase::SetUp();
        run(QStringLiteral("create table docs (id NUMBER(10) primary key, doc BLOB);"
                           "insert into docs values (1, x'01');"));
        // The insert is prepared once here and then reused by every insertRow call, with only its
        // :id and :doc parameters changing.
        insert.setConnection(&connection);
        insert.setSql(QStringLiteral("insert into docs (id, doc) values (:id, :doc)"));
        insert.prepare();
    }

    // id is the primary key, so passing an id that already exists makes execute throw.
    void insertRow(int id, const QByteArray& doc = QByteArrayLiteral("x"))
    {
        insert.paramByName(QStringLiteral("id")).setInteger(id);
        insert.paramByName(QStringLiteral("doc")).setBytes(doc);
        insert.execute();
    }

    // What another connection sees: only committed rows.
    QString committedIds()
    {
        // A separate connection sees only rows that have been committed, unlike scalar, which
        // reads through the test's own connection.
        Connection other;
        other.setProviderName(QStringLiteral("SQLite"));
        other.setDatabase(path);
        other.open();
        DataSet ds(&other);
        // The ordered subquery makes the result an ascending list such as "1,2,3".
        ds.setSql(QStringLiteral("select group_concat(id, ',') from (select id from docs order by id)"));
        ds.open();
        return ds.field(0).asString();
    }

    DataSet insert;
};

TEST_F(TransactionTest, StatementsStayUncommittedUntilCommit)
{
    EXPECT_FALSE(connection.inTransaction());
    connection.startTransaction();
    EXPECT_TRUE(connection.inTransaction());
    insertRow(2);
    insertRow(3);
    EXPECT_EQ(committedIds(), QStringLiteral("1"));
    // The test's own connection already counts the two uncommitted rows, giving three in all.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from docs")), QStringLiteral("3"));
    connection.commit();
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(committedIds(), QStringLiteral("1,2,3"));
}

TEST_F(TransactionTest, RollbackUndoesEverythingSinceTheStart)
{
    connection.startTransaction();
    insertRow(2);
    connection.rollback();
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(id, ',') from docs")), QStringLiteral("1"));
    // Outside a transaction both do nothing, and statements commit by themselves again.
    connection.commit();
    connection.rollback();
    // With no transaction open, row 4 is committed as soon as it is inserted.
    insertRow(4);
    EXPECT_EQ(committedIds(), QStringLiteral("1,4"));
}

TEST_F(TransactionTest, AFailingStatementUndoesOnlyItself)
{
    connection.startTransaction();
    insertRow(2);
    // Id 1 was inserted in SetUp. The transaction stays open, and row 2 survives to be committed
    // with row 3.
    EXPECT_THROW(insertRow(1), DatabaseError); // duplicate key
    EXPECT_TRUE(connection.inTransaction());
    insertRow(3);
    connection.commit();
    EXPECT_EQ(committedIds(), QStringLiteral("1,2,3"));
}

TEST_F(TransactionTest, AFailureThatEndsTheWholeTransactionIsSeen)
{
    // RAISE(ROLLBACK) in the trigger ends the whole transaction, so row 2 is lost and the
    // connection reports no transaction afterwards.
    run(QStringLiteral("create trigger refuse before insert on docs when new.id = 99 "
                       "begin select raise(rollback, 'refused'); end;"));
    connection.startTransaction();
    insertRow(2);
    EXPECT_THROW(insertRow(99), DatabaseError);
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(committedIds(), QStringLiteral("1"));
    connection.commit(); // nothing left to commit, and no error for it
}

TEST_F(TransactionTest, LargeValuesAndPostedEditsBelongToTheTransaction)
{
    connection.startTransaction();
    insertRow(2, QByteArray(3 * 1024 * 1024, 'L')); // written in chunks after the insert
    DataSet edit(&connection);
    edit.setSql(QStringLiteral("select id, doc from docs where id = 1"));
    edit.open();
    edit.edit();
    // The select names the column "doc", and the field is still found as "DOC".
    edit.fieldByName(QStringLiteral("DOC")).setBytes(QByteArrayLiteral("changed"));
    edit.post();
    edit.close();
    EXPECT_TRUE(connection.inTransaction());
    // The posted edit, like the large insert, is still invisible to the other connection.
    EXPECT_EQ(committedIds(), QStringLiteral("1"));
    connection.rollback();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from docs")), QStringLiteral("1"));
    // The rollback removes row 2 and restores row 1's original one-byte value.
    EXPECT_EQ(scalar(QStringLiteral("select hex(doc) from docs")), QStringLiteral("01"));
}

TEST_F(TransactionTest, ClosingTheConnectionUndoesAnOpenTransaction)
{
    connection.startTransaction();
    insertRow(2);
    // Closing the connection discards the uncommitted row 2, and starting a transaction on the
    // closed connection throws.
    connection.close();
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(committedIds(), QStringLiteral("1"));
    EXPECT_THROW(connection.startTransaction(), DatabaseError);
}

} // namespace
