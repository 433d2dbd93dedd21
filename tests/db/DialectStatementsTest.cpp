/*
 * Checks the SQL text that each dialect helper builds against exact expected strings: string
 * escaping, row limits, formatted columns, insert-or-update statements and column-type changes.
 * Helpers come from CreateDBHelper by provider name. Each case makes its own helper, so no state
 * passes between cases. Error paths compare the text that messageOf reports for a lambda with the
 * expected message.
 */
#include "db/dialects/CreateDBHelper.h"
#include "db/dialects/DBFDBHelper.h"
#include "platform/Exception.h"
#include "tests/support/ExceptionMessage.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Every provider name. In the code shown it is used only by the test that checks which dialects
// leave column types alone.
const QStringList allDialects{"Oracle", "Access", "DB2", "DBF", "SQL Server", "MySQL",
                              "ODBC", "PostgreSQL", "Redshift", "SQLite"};

// Wraps CreateDBHelper so that a null result records a non-fatal failure naming the provider. The
// caller owns the returned helper. In `helper(x)->Call()` the helper lives only until the end of
// that full expression.
std::unique_ptr<TDBHelper> helper(const char* provider)
{
    auto h = CreateDBHelper(QString::fromUtf8(provider));
    EXPECT_TRUE(h) << provider;
    return h;
}


} // namespace

// Every dialect doubles a single quote. The backquote dialect also doubles each backslash and
// escapes the quote with a backslash instead, so a\' becomes a\\\' there. Elsewhere the backslash
// is ordinary: Oracle turns a\' into a\''.
TEST(DialectEscapeString, DoublesQuotesAndMysqlAlsoEscapesBackslashes)
{
    struct Case {
        const char* provider;
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"Oracle", "O'Brien", "O''Brien"},
        {"Oracle", "plain", "plain"},
        {"Oracle", "x'; drop table t; --", "x''; drop table t; --"},
        {"Oracle", "a\\'", "a\\''"},
        {"SQL Server", "''", "''''"},
        {"PostgreSQL", "O'Brien", "O''Brien"},
        {"MySQL", "a\\'", "a\\\\\\'"},
        {"MySQL", "O'Brien", "O\\'Brien"},
        {"MySQL", "x\\", "x\\\\"},
        {"MySQL", "plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper(c.provider)->EscapeString(QString::fromUtf8(c.text)), QString::fromUtf8(c.escaped))
            << c.provider << ": " << c.text;
}

// LimitRows by dialect. The ROWNUM form appends " where ROWNUM <= n", or " and ROWNUM <= n" when
// the query already has a where, matched in any case. The top form puts "top n " after a leading
// select and writes that keyword in lower case ("SELECT * FROM T" becomes "select top 10 * FROM
// T"); any other statement is unchanged. Zero is not special ("limit 0"). DBF and ODBC return the
// query unchanged.
TEST(DialectLimitRows, EveryDialect)
{
    struct Case {
        const char* provider;
        const char* query;
        int rows;
        const char* limited;
    };
    const Case cases[] = {
        {"Oracle", "select * from t", 10, "select * from t where ROWNUM <= 10"},
        {"Oracle", "select * from t where x = 1", 10, "select * from t where x = 1 and ROWNUM <= 10"},
        {"Oracle", "SELECT * FROM T WHERE X = 1", 5, "SELECT * FROM T WHERE X = 1 and ROWNUM <= 5"},
        {"Access", "select a from t", 5, "select top 5 a from t"},
        {"Access", "SELECT * FROM T", 10, "select top 10 * FROM T"},
        {"Access", "delete from t", 10, "delete from t"},
        {"SQL Server", "select a from t", 5, "select top 5 a from t"},
        {"DB2", "select * from t", 10, "select * from t fetch first 10 rows only"},
        {"MySQL", "select * from t", 10, "select * from t limit 10"},
        {"PostgreSQL", "select * from t", 10, "select * from t limit 10"},
        {"Redshift", "select * from t", 10, "select * from t limit 10"},
        {"SQLite", "select * from t", 0, "select * from t limit 0"},
        {"DBF", "select * from t", 10, "select * from t"},
        {"ODBC", "select * from t", 10, "select * from t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper(c.provider)->LimitRows(QString::fromUtf8(c.query), c.rows), QString::fromUtf8(c.limited))
            << c.provider << ": " << c.query;
}

// For dates, an empty format or "default" in any case yields only the quoted column. For numbers
// only the empty format does; "default" becomes a literal format. Otherwise the column is wrapped
// in to_char (numbers also in ltrim), and the quoted column name follows as an alias so the result
// column keeps its name.
TEST(DialectFormatColumns, OracleFormatsWithToCharAndKeepsTheName)
{
    const auto oracle = helper("Oracle");
    EXPECT_EQ(oracle->FormatDateColumn("HIRED", "DD.MM.YYYY"), "to_char(\"HIRED\",'DD.MM.YYYY') \"HIRED\"");
    for (const char* format : {"", "Default", "DEFAULT", "default"})
        EXPECT_EQ(oracle->FormatDateColumn("HIRED", format), "\"HIRED\"") << format;
    EXPECT_EQ(oracle->FormatNumberColumn("SAL", "999.99"), "ltrim(to_char(\"SAL\",'999.99')) \"SAL\"");
    EXPECT_EQ(oracle->FormatNumberColumn("SAL", ""), "\"SAL\"");
    EXPECT_EQ(oracle->FormatNumberColumn("SAL", "default"), "ltrim(to_char(\"SAL\",'default')) \"SAL\"");
    // A format is a string literal: a quote in it cannot end the literal.
    EXPECT_EQ(oracle->FormatDateColumn("a\"b", "DD') from dual; --"),
              "to_char(\"a\"\"b\",'DD'') from dual; --') \"a\"\"b\"");
    // Names and formats that look like QString::arg placeholders must come out literally, so
    // neither one is substituted into the other.
    EXPECT_EQ(oracle->FormatNumberColumn("%2", "%1"), "ltrim(to_char(\"%2\",'%1')) \"%2\"");
}

// These dialects ignore the format and return only the column quoted by their own rules.
TEST(DialectFormatColumns, OtherDialectsGiveTheQuotedColumn)
{
    EXPECT_EQ(helper("SQL Server")->FormatDateColumn("d", "yyyy"), "[d]");
    EXPECT_EQ(helper("MySQL")->FormatNumberColumn("n", "0.00"), "`n`");
    EXPECT_EQ(helper("ODBC")->FormatDateColumn("d", "yyyy"), "\"d\"");
}

// Each field order is tried on some dialects, because forms differ in where the key goes. The
// MERGE-with-dual and ON DUPLICATE KEY forms leave the key out of the update list and keep the
// given order in the insert. The VALUES-row MERGE and the if-not-exists form also set the key
// itself. The SQLite form drops the schema ("[T]"). Lines are joined with CRLF, and values are
// pasted in as SQL text, for example 'x'.
TEST(DialectUpsert, StatementsOfEveryDialectThatHasOne)
{
    const QStringList idFirst{"ID", "DATA"};
    const QStringList idFirstValues{"1", "'x'"};
    const QStringList idLast{"DATA", "ID"};
    const QStringList idLastValues{"'x'", "1"};
    struct Case {
        const char* provider;
        // References bind to the lists declared above, which outlive the cases array.
        const QStringList& fields;
        const QStringList& values;
        const char* sql;
    };
    const Case cases[] = {
        {"Oracle", idFirst, idFirstValues,
         "MERGE INTO \"S\".\"T\" USING dual ON (\"ID\"=1)\r\n"
         "WHEN MATCHED THEN UPDATE SET \"DATA\"='x'\r\n"
         "WHEN NOT MATCHED THEN INSERT (\"ID\",\"DATA\")\r\n"
         "VALUES (1,'x')"},
        {"Oracle", idLast, idLastValues,
         "MERGE INTO \"S\".\"T\" USING dual ON (\"ID\"=1)\r\n"
         "WHEN MATCHED THEN UPDATE SET \"DATA\"='x'\r\n"
         "WHEN NOT MATCHED THEN INSERT (\"DATA\",\"ID\")\r\n"
         "VALUES ('x',1)"},
        {"DB2", idFirst, idFirstValues,
         "MERGE INTO \"S\".\"T\" AS tab\r\n"
         "USING (VALUES\r\n"
         "\t(1,'x')\r\n"
         ") AS merge (\"ID\",\"DATA\")\r\n"
         "ON tab.\"ID\" = merge.\"ID\"\r\n"
         "WHEN MATCHED THEN\r\n"
         "\tUPDATE SET tab.\"ID\"=merge.\"ID\",tab.\"DATA\"=merge.\"DATA\"\r\n"
         "WHEN NOT MATCHED THEN\r\n"
         "\tINSERT (\"ID\",\"DATA\")\r\n"
         "\tVALUES (merge.\"ID\",merge.\"DATA\")"},
        {"SQL Server", idLast, idLastValues,
         "if not exists (select 1 from [S].[T] where [ID]=1)\r\n"
         "\tinsert into [S].[T] ([DATA],[ID]) values ('x',1)\r\n"
         "else\r\n"
         "\tupdate [S].[T] set [DATA]='x',[ID]=1 where [ID]=1"},
        {"MySQL", idLast, idLastValues,
         "INSERT INTO `S`.`T` (`DATA`,`ID`)\r\n"
         "VALUES ('x',1)\r\n"
         "ON DUPLICATE KEY UPDATE `DATA`='x'"},
        {"MySQL", idFirst, idFirstValues,
         "INSERT INTO `S`.`T` (`ID`,`DATA`)\r\n"
         "VALUES (1,'x')\r\n"
         "ON DUPLICATE KEY UPDATE `DATA`='x'"},
        {"PostgreSQL", idFirst, idFirstValues,
         "WITH upsert AS (UPDATE \"S\".\"T\" SET \"DATA\"='x' WHERE \"ID\"=1 RETURNING *)\r\n"
         "INSERT INTO \"S\".\"T\" (\"ID\",\"DATA\") SELECT 1,'x' WHERE NOT EXISTS (SELECT * FROM upsert)"},
        {"Redshift", idLast, idLastValues,
         "WITH upsert AS (UPDATE \"S\".\"T\" SET \"DATA\"='x' WHERE \"ID\"=1 RETURNING *)\r\n"
         "INSERT INTO \"S\".\"T\" (\"DATA\",\"ID\") SELECT 'x',1 WHERE NOT EXISTS (SELECT * FROM upsert)"},
        {"SQLite", idFirst, idFirstValues,
         "INSERT OR REPLACE INTO [T] ([ID],[DATA])\r\n"
         "VALUES (1,'x')"},
    };
    // Every case calls BuildUpsertSQL with schema "S", table "T" and key "ID", so the expected
    // strings differ only by dialect and field order.
    for (const Case& c : cases)
        EXPECT_EQ(helper(c.provider)->BuildUpsertSQL("S", "T", "ID", c.fields, c.values), QString::fromUtf8(c.sql))
            << c.provider << " " << c.fields.join(',').toStdString();
}

// The value strings go in unchanged, so bind placeholders such as :ID work. The field name's inner
// quote is doubled wherever it appears. An empty schema gives an unqualified table.
TEST(DialectUpsert, QuotesHostileFieldNames)
{
    EXPECT_EQ(helper("Oracle")->BuildUpsertSQL("", "T", "ID", {"ID", "x\"=1; --"}, {":ID", ":X"}),
              "MERGE INTO \"T\" USING dual ON (\"ID\"=:ID)\r\n"
              "WHEN MATCHED THEN UPDATE SET \"x\"\"=1; --\"=:X\r\n"
              "WHEN NOT MATCHED THEN INSERT (\"ID\",\"x\"\"=1; --\")\r\n"
              "VALUES (:ID,:X)");
}

// Covers the four failure kinds: a missing key value, a dialect with no such statement, mismatched
// counts, and the dialects that succeed without the key's value.
TEST(DialectUpsert, FailsWithoutAStatementWhereTheDialectCannotBuildOne)
{
    const QStringList fields{"DATA"};
    const QStringList values{"'x'"};
    // The key's value is needed, but the key is not among the fields.
    for (const char* provider : {"Oracle", "SQL Server", "PostgreSQL", "Redshift"})
        EXPECT_EQ(messageOf([&] { helper(provider)->BuildUpsertSQL("S", "T", "ID", fields, values); }),
                  "The key field \"ID\" is not among the fields")
            << provider;
    // These need no value of the key.
    for (const char* provider : {"DB2", "MySQL", "SQLite"})
        EXPECT_FALSE(helper(provider)->BuildUpsertSQL("S", "T", "ID", fields, values).isEmpty()) << provider;
    // These have no such statement at all.
    for (const char* provider : {"Access", "DBF", "ODBC"})
        EXPECT_EQ(messageOf([&] { helper(provider)->BuildUpsertSQL("S", "T", "DATA", fields, values); }),
                  helper(provider)->ClassName() + " has no insert-or-update statement")
            << provider;
    // Fields and values must pair up.
    for (const char* provider : {"Oracle", "DB2", "SQL Server", "MySQL", "PostgreSQL", "Redshift", "SQLite"})
        EXPECT_EQ(messageOf([&] { helper(provider)->BuildUpsertSQL("S", "T", "ID", {"ID", "DATA"}, {"1"}); }),
                  "2 fields but 1 values")
            << provider;
}

// With lengths of 10000, 10001, 100 and 251, the three longer varchars become text while
// varchar(100) and int stay. The type is matched in any case ("VARCHAR"), and only the part after
// "=" changes.
TEST(DialectAdjustColumnTypes, MysqlTurnsLongVarcharsIntoTextPastTheRowLimit)
{
    const auto mysql = helper("MySQL");
    QStringList columns{"A=varchar(10000)", "B=VARCHAR(10001)", "C=varchar(100)", "D=int", "E=varchar(251)"};
    mysql->AdjustColumnTypes(columns);
    EXPECT_EQ(columns, QStringList({"A=text", "B=text", "C=varchar(100)", "D=int", "E=text"}));

    // These lengths total exactly 20000, and the list comes back untouched.
    QStringList atLimit{"A=varchar(10000)", "B=varchar(9000)", "C=varchar(1000)"};
    const QStringList unchanged = atLimit;
    mysql->AdjustColumnTypes(atLimit);
    EXPECT_EQ(atLimit, unchanged);

    // A length that is not a number throws, naming both the column and its type.
    QStringList bad{"A=varchar(max)"};
    EXPECT_EQ(messageOf([&] { mysql->AdjustColumnTypes(bad); }),
              "The column \"A\" has no valid varchar length: varchar(max)");
}

// For the dBase III format, any varchar or nvarchar becomes char of the same length, capped at 254
// (255 becomes 254). DateTime becomes date, and INTEGER, Double and Float become numeric. Memo
// keeps its original case. The Visual FoxPro and automatic formats keep every column as given.
TEST(DialectAdjustColumnTypes, DbfFormatsWithoutVarcharGetCharDateAndNumeric)
{
    const QStringList columns{"A=VARCHAR(255)", "B=DateTime", "C=INTEGER", "D=memo", "E=varchar(40)",
                              "F=Double", "G=Float", "H=NVARCHAR(10)", "I=Memo"};
    QStringList dbase = columns;
    TDBFDBHelper::AdjustColumnTypesForFormat(dbase, "dfdBaseIII");
    EXPECT_EQ(dbase, QStringList({"A=char(254)", "B=date", "C=numeric", "D=memo", "E=char(40)", "F=numeric",
                                  "G=numeric", "H=char(10)", "I=Memo"}));
    for (const char* keepsAll : {"dfVisualFoxPro", "dfAuto"}) {
        QStringList kept = columns;
        TDBFDBHelper::AdjustColumnTypesForFormat(kept, keepsAll);
        EXPECT_EQ(kept, columns) << keepsAll;
    }
}

// The DBF helper's own AdjustColumnTypes leaves the list alone even though the static per-format
// variant above converts it. MySQL is skipped because it changes long varchars.
TEST(DialectAdjustColumnTypes, OtherDialectsLeaveTheListAlone)
{
    const QStringList columns{"A=varchar(30000)", "B=DateTime", "C=integer"};
    for (const QString& provider : allDialects) {
        if (provider == "MySQL")
            continue;
        QStringList list = columns;
        CreateDBHelper(provider)->AdjustColumnTypes(list);
        EXPECT_EQ(list, columns) << provider.toStdString();
    }
}
