// Tests of choosing a dialect helper by provider name and of each dialect's fixed answers.
#include "db/dialects/CreateDBHelper.h"
#include "db/dialects/AccessDBHelper.h"
#include "db/dialects/DB2DBHelper.h"
#include "db/dialects/DBFDBHelper.h"
#include "db/dialects/MsSqlDBHelper.h"
#include "db/dialects/MysqlDBHelper.h"
#include "db/dialects/ODBCDBHelper.h"
#include "db/dialects/OracleDBHelper.h"
#include "db/dialects/PostgresDBHelper.h"
#include "db/dialects/SqliteDBHelper.h"

#include <gtest/gtest.h>
#include <typeinfo>

// Each known name gives one helper class and "Azure SQL" shares the SQL Server helper; any change
// of case, spacing or spelling gives null.
TEST(CreateDBHelper, ChoosesTheHelperByExactProviderName)
{
    struct Case {
        const char* provider;
        const std::type_info& type;
    };
    const Case cases[] = {
        {"Access", typeid(TAccessDBHelper)},        {"DB2", typeid(TDB2DBHelper)},
        {"DBF", typeid(TDBFDBHelper)},              {"SQL Server", typeid(TMsSqlDBHelper)},
        {"Azure SQL", typeid(TMsSqlDBHelper)},      {"MySQL", typeid(TMysqlDBHelper)},
        {"ODBC", typeid(TODBCDBHelper)},            {"Oracle", typeid(TOracleDBHelper)},
        {"PostgreSQL", typeid(TPostgresDBHelper)},  {"SQLite", typeid(TSqliteDBHelper)},
        {"Redshift", typeid(TRedshiftDBHelper)},
    };
    for (const Case& c : cases) {
        const auto helper = CreateDBHelper(QString::fromUtf8(c.provider));
        ASSERT_TRUE(helper) << c.provider;
        // Dereferencing into a reference lets typeid see the dynamic class behind the smart
        // pointer.
        const auto& made = *helper;
        EXPECT_EQ(typeid(made), c.type) << c.provider;
    }
    // None of these is a registered name, so each yields an empty pointer.
    for (const char* unknown : {"", "oracle", "ORACLE", " Oracle", "Oracle ", "Postgres", "MSSQL", "sqlite"})
        EXPECT_FALSE(CreateDBHelper(QString::fromUtf8(unknown))) << unknown;
}

// The fixed answers of every dialect.
TEST(DialectAnswers, ConstantsOfEveryDialect)
{
    // One row per dialect lists the value that each fixed-answer method must return; the option
    // and limit fields are checked only for their values.
    struct Case {
        const char* provider;
        const char* className;
        bool optionA;
        int limitA;
        bool usesStringToDate;
        const char* currentDate;
        const char* serverTime;
        const char* binaryLobs;
        const char* textLobs;
        const char* longText;
        bool optionB, optionC, optionD, optionE;
        const char* param;
    };
    // Oracle is the only dialect with a current-date function and with options C, D and E set. SQL
    // Server has limit 100, MySQL 50 and every other dialect 1000. OptionA is false only for DBF,
    // PostgreSQL and Redshift, and Redshift answers exactly as PostgreSQL does.
    const Case cases[] = {
        {"Oracle", "TOracleDBHelper", true, 1000, true, "sysdate", "select sysdate from dual", "BLOB", "CLOB",
         "CLOB", false, true, true, true, ":p"},
        {"Access", "TAccessDBHelper", true, 1000, false, "", "", "OLE Object", "Memo", "Memo", false, false, false,
         false, ":p"},
        {"DB2", "TDB2DBHelper", true, 1000, true, "", "select current time from (values 1) as test", "BLOB", "CLOB",
         "CLOB", false, false, false, false, ":p"},
        {"DBF", "TDBFDBHelper", false, 1000, false, "", "", "General", "Memo", "Memo", false, false, false, false,
         ":p"},
        {"SQL Server", "TMsSqlDBHelper", true, 100, false, "", "select getdate()", "IMAGE, VARBINARY(MAX)",
         "[N]TEXT, [N]VARCHAR(MAX)", "NVARCHAR(MAX)", false, false, false, false, "convert(int,:p)"},
        {"MySQL", "TMysqlDBHelper", true, 50, true, "", "select now()", "BLOB", "TEXT", "TEXT", false, false, false,
         false, ":p"},
        {"ODBC", "TODBCDBHelper", true, 1000, false, "", "", "BLOB", "CLOB", "CLOB", false, false, false, false,
         ":p"},
        {"PostgreSQL", "TPostgresDBHelper", false, 1000, true, "", "select now()", "BYTEA", "TEXT", "TEXT", false,
         false, false, false, ":p"},
        {"Redshift", "TRedshiftDBHelper", false, 1000, true, "", "select now()", "BYTEA", "TEXT", "TEXT", false,
         false, false, false, ":p"},
        {"SQLite", "TSqliteDBHelper", true, 1000, false, "", "", "BLOB", "CLOB", "CLOB", false, false, false, false,
         ":p"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the provider name to every failure reported inside this iteration.
        SCOPED_TRACE(c.provider);
        const auto h = CreateDBHelper(QString::fromUtf8(c.provider));
        ASSERT_TRUE(h);
        EXPECT_EQ(h->ClassName(), QString::fromUtf8(c.className));
        EXPECT_EQ(h->OptionA(), c.optionA);
        EXPECT_EQ(h->LimitA(), c.limitA);
        EXPECT_EQ(h->UsesStringToDateFunction(), c.usesStringToDate);
        EXPECT_EQ(h->GetCurrentDateFunction(), QString::fromUtf8(c.currentDate));
        EXPECT_EQ(h->GetServerTimeSQL(), QString::fromUtf8(c.serverTime));
        EXPECT_EQ(h->GetBinaryLobTypeNames(), QString::fromUtf8(c.binaryLobs));
        EXPECT_EQ(h->GetTextLobTypeNames(), QString::fromUtf8(c.textLobs));
        EXPECT_EQ(h->GetLongTextColumnType(), QString::fromUtf8(c.longText));
        EXPECT_EQ(h->OptionB(), c.optionB);
        EXPECT_EQ(h->OptionC(), c.optionC);
        EXPECT_EQ(h->OptionD(), c.optionD);
        EXPECT_EQ(h->OptionE(), c.optionE);
        // Both parameter methods give the same text; only SQL Server wraps the parameter, in
        // convert with the given type name.
        EXPECT_EQ(h->GetParamExpression("p", "int"), QString::fromUtf8(c.param));
        EXPECT_EQ(h->GetParamExpressionEx("p", "int"), QString::fromUtf8(c.param));
    }
}
