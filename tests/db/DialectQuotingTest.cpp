// Tests of how every SQL dialect quotes names, checked on SQLite where it can be.
#include "db/dialects/CreateDBHelper.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct QuoteCase {
    const char* name;
    const char* quoted;
};

const QStringList doubleQuoteDialects{"Oracle", "DB2", "PostgreSQL", "Redshift", "ODBC"};
const QStringList bracketDialects{"Access", "DBF", "SQL Server", "Azure SQL"};

void expectQuotes(const QString& provider, std::initializer_list<QuoteCase> cases)
{
    const auto helper = CreateDBHelper(provider);
    ASSERT_TRUE(helper) << provider.toStdString();
    for (const QuoteCase& c : cases)
        EXPECT_EQ(helper->QuoteName(QString::fromUtf8(c.name)), QString::fromUtf8(c.quoted))
            << provider.toStdString() << ": " << c.name;
}

} // namespace

TEST(DialectQuoteName, DoubleQuoteDialectsWrapAnythingButAWellFormedQuotedName)
{
    for (const QString& provider : doubleQuoteDialects)
        expectQuotes(provider, {
            {"EMP", "\"EMP\""},
            {"Mixed Case", "\"Mixed Case\""},
            {" padded ", "\" padded \""},
            {"\"EMP\"", "\"EMP\""},
            {"\"a\"\"b\"", "\"a\"\"b\""},
            {"a\"b", "\"a\"\"b\""},
            {"x\"; drop table t; --", "\"x\"\"; drop table t; --\""},
            {"\"a\"b\"", "\"\"\"a\"\"b\"\"\""},
            {"\"abc", "\"\"\"abc\""},
            {"abc\"", "\"abc\"\"\""},
            {"\"", "\"\"\"\""},
            {"[ORDER]", "\"[ORDER]\""},
            {"a`b", "\"a`b\""},
        });
}

TEST(DialectQuoteName, BracketDialectsDoubleTheClosingBracket)
{
    for (const QString& provider : bracketDialects)
        expectQuotes(provider, {
            {"ORDER", "[ORDER]"},
            {"[ORDER]", "[ORDER]"},
            {"a[b", "[a[b]"},
            {"a]b", "[a]]b]"},
            {"[a]]b]", "[a]]b]"},
            {"[a]b]", "[[a]]b]]]"},
            {"[abc", "[[abc]"},
            {"x]; drop table t; --", "[x]]; drop table t; --]"},
            {"x\"; drop table t; --", "[x\"; drop table t; --]"},
            {"\"EMP\"", "[\"EMP\"]"},
        });
}

TEST(DialectQuoteName, SqliteBracketsNamesWithoutAClosingBracket)
{
    // SQLite reads no escape inside brackets: a name holding "]" takes double quotes.
    expectQuotes("SQLite", {
        {"ORDER", "[ORDER]"},
        {"[ORDER]", "[ORDER]"},
        {"a[b", "[a[b]"},
        {"[abc", "[[abc]"},
        {"x\"; drop table t; --", "[x\"; drop table t; --]"},
        {"\"EMP\"", "[\"EMP\"]"},
        {"a]b", "\"a]b\""},
        {"[a]]b]", "\"[a]]b]\""},
        {"[a]b]", "\"[a]b]\""},
        {"x]; drop \"t\"; --", "\"x]; drop \"\"t\"\"; --\""},
    });
}

TEST(DialectQuoteName, MysqlDoublesBackquotes)
{
    expectQuotes("MySQL", {
        {"order", "`order`"},
        {"`order`", "`order`"},
        {"a`b", "`a``b`"},
        {"`a``b`", "`a``b`"},
        {"x`; drop table t; --", "`x``; drop table t; --`"},
        {"a\"b", "`a\"b`"},
        {"`", "````"},
    });
}

TEST(DialectQuoteTableName, TrimsAndJoinsSchemaAndTable)
{
    struct Case {
        const char* provider;
        const char* schema;
        const char* table;
        const char* quoted;
    };
    const Case cases[] = {
        {"Oracle", "  SCOTT ", "EMP", "\"SCOTT\".\"EMP\""},
        {"Oracle", "", "EMP", "\"EMP\""},
        {"Oracle", " \t", "\tEMP\r\n", "\"EMP\""},
        {"Oracle", "a\"b", "x\"; drop table t; --", "\"a\"\"b\".\"x\"\"; drop table t; --\""},
        {"Oracle", "\"SCOTT\"", "\"EMP\"", "\"SCOTT\".\"EMP\""},
        {"PostgreSQL", "public", "t", "\"public\".\"t\""},
        {"ODBC", "s", "t", "\"s\".\"t\""},
        {"SQL Server", " dbo ", "t", "[dbo].[t]"},
        {"Access", "", " t ", "[t]"},
        {"MySQL", "db", "t", "`db`.`t`"},
        {"SQLite", "main", "t", "[t]"},
        {"SQLite", "main", " a]b ", "\"a]b\""},
        {"SQLite", "", "[a]", "[a]"},
        {"SQLite", "", "[a]]b]", "\"[a]]b]\""},
        {"DBF", "data", " t ", "[t]"},
    };
    for (const Case& c : cases) {
        const auto helper = CreateDBHelper(QString::fromUtf8(c.provider));
        EXPECT_EQ(helper->QuoteTableName(QString::fromUtf8(c.schema), QString::fromUtf8(c.table)),
                  QString::fromUtf8(c.quoted))
            << c.provider << ": " << c.schema << " / " << c.table;
    }
}

// The quoted names go through a real SQL parser: SQLite reads "..." and `...` with doubled
// inner quotes like Oracle, PostgreSQL, DB2 and MySQL do, so each quoted name must come back
// as exactly one identifier, and nothing after it may run.
class QuotedNameInSqlite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        ASSERT_EQ(exec("create table t (x)"), SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(db_); }

    int exec(const QString& sql) { return sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }

    QStringList tableNames()
    {
        QStringList names;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, "select name from sqlite_master where type = 'table' order by name", -1, &statement,
                           nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return names;
    }

    sqlite3* db_ = nullptr;
};

TEST_F(QuotedNameInSqlite, HostileNamesStayOneIdentifier)
{
    const QStringList names{"a\"b", "x\"; drop table t; --", "x`; drop table t; --", "it's", "Mixed Case",
                            "\"", "`", "a[b"};
    for (const QString& provider : doubleQuoteDialects + QStringList{"MySQL"}) {
        const auto helper = CreateDBHelper(provider);
        for (const QString& name : names) {
            SCOPED_TRACE((provider + ": " + name).toStdString());
            ASSERT_EQ(exec("create table " + helper->QuoteName(name) + " (c)"), SQLITE_OK);
            QStringList expected{name, "t"};
            expected.sort();
            EXPECT_EQ(tableNames(), expected);
            ASSERT_EQ(exec("drop table " + helper->QuoteName(name)), SQLITE_OK);
        }
    }
}

TEST_F(QuotedNameInSqlite, BracketQuotingNamesEveryNameExactly)
{
    const auto helper = CreateDBHelper("SQLite");
    ASSERT_EQ(exec("create table " + helper->QuoteName("Mixed \"Case\" [1") + " (c)"), SQLITE_OK);
    EXPECT_EQ(tableNames(), QStringList({"Mixed \"Case\" [1", "t"}));
    // SQLite reads no escape inside [...]: a name holding "]" is quoted the other way and
    // stays one name.
    ASSERT_EQ(exec("create table " + helper->QuoteName("x]; drop table t; --") + " (c)"), SQLITE_OK);
    EXPECT_EQ(tableNames(), QStringList({"Mixed \"Case\" [1", "t", "x]; drop table t; --"}));
}

TEST_F(QuotedNameInSqlite, EscapedStringIsOneLiteral)
{
    const auto helper = CreateDBHelper("SQLite");
    const QString text = "x'); drop table t; --";
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = ("select '" + helper->EscapeString(text) + "'").toUtf8();
    ASSERT_EQ(sqlite3_prepare_v2(db_, sql.constData(), -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))), text);
    sqlite3_finalize(statement);
    EXPECT_EQ(tableNames(), QStringList{"t"});
}

TEST_F(QuotedNameInSqlite, SqliteUpsertReplacesTheRow)
{
    const auto helper = CreateDBHelper("SQLite");
    ASSERT_EQ(exec("create table [my table] (ID integer primary key, DATA text)"), SQLITE_OK);
    const QStringList fields{"ID", "DATA"};
    ASSERT_EQ(exec(helper->BuildUpsertSQL("main", "my table", "ID", fields, {"1", "'first'"})), SQLITE_OK);
    ASSERT_EQ(exec(helper->BuildUpsertSQL("main", "my table", "ID", fields, {"1", "'second'"})), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, "select count(*), max(DATA) from [my table]", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), "second");
    sqlite3_finalize(statement);
}
