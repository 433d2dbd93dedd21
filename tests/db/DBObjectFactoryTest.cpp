/*
 * Checks how TDBObjectFactory builds per-dialect objects. Its static makers pick a helper,
 * connection, logon option, logon form or dictionary by exact provider name. A factory instance
 * shares one connection among its logon, dictionary and SQL executor. Further tests run a
 * two-statement script through an instance's executor and count the rows through its dictionary,
 * and check TDBGlobalStore::IsDualLogon against the source and target factory globals.
 */
#include "db/DBObjectFactory.h"

#include "db/DBDictionary.h"
#include "db/DBGlobalStore.h"
#include "db/DBLogon.h"
#include "db/DBLogonDialog.h"
#include "db/LogonOption.h"
#include "db/SqlExecutor.h"
#include "db/dialects/MsSqlDBHelper.h"
#include "db/dialects/OracleDBHelper.h"
#include "platform/dac/Connection.h"
#include "tests/support/SqliteFixtures.h"
#include "tests/support/UserFolder.h"

#include <gtest/gtest.h>
#include <typeinfo>

TEST(TDBObjectFactory, MakersByExactName)
{
    // Names are matched case-sensitively, so lowercase "oracle" and the empty name both give no
    // helper.
    EXPECT_FALSE(TDBObjectFactory::CreateDBHelper(QStringLiteral("oracle")));
    EXPECT_FALSE(TDBObjectFactory::CreateDBHelper(QString()));
    const auto azure = TDBObjectFactory::CreateDBHelper(QStringLiteral("Azure SQL"));
    ASSERT_TRUE(azure);
    // Binding the dereferenced pointer to a reference makes typeid report the dynamic class of the
    // helper rather than the static type of the pointer.
    const auto& azureHelper = *azure;
    EXPECT_EQ(typeid(azureHelper), typeid(TMsSqlDBHelper));

    // Only the exact name "Azure SQL" is mapped to the "SQL Server" provider; the loop shows that
    // the other names, including lowercase "azure sql", are kept as given.
    EXPECT_EQ(TDBObjectFactory::CreateConnection(QStringLiteral("Azure SQL"))->providerName(), QStringLiteral("SQL Server"));
    for (const char* name : {"Oracle", "SQL Server", "azure sql", "SQLite"})
        EXPECT_EQ(TDBObjectFactory::CreateConnection(QString::fromUtf8(name))->providerName(), QString::fromUtf8(name));

    EXPECT_TRUE(dynamic_cast<TOracleDBLogonOption*>(TDBObjectFactory::CreateLogonOption(QStringLiteral("Oracle")).get()));
    EXPECT_FALSE(TDBObjectFactory::CreateLogonOption(QStringLiteral("oracle")));
    EXPECT_FALSE(TDBObjectFactory::CreateLogonForm(QStringLiteral("Oracle"))) << "no dialog is installed";

    dac::Connection sqlite;
    sqlite.setProviderName(QStringLiteral("SQLite"));
    // A SQLite connection gets no dictionary from the factory.
    EXPECT_FALSE(TDBObjectFactory::CreateDictionary(&sqlite));
}

TEST(TDBObjectFactory, OracleFactoryBindsEverythingToTheOneConnection)
{
    TemporaryUserFolder user;
    TDBObjectFactory factory(QStringLiteral("Oracle"));
    EXPECT_EQ(factory.GetDBType(), QStringLiteral("Oracle"));
    dac::Connection* connection = factory.GetConnection();
    ASSERT_NE(connection, nullptr);
    // The logon object holds the very same connection pointer, so logging on through it opens the
    // connection that the dictionary and executor use.
    EXPECT_EQ(connection, factory.GetDBLogon()->GetConnection());
    EXPECT_FALSE(connection->isConnected()) << "the factory does not log on";
    EXPECT_EQ(connection->providerName(), QStringLiteral("Oracle"));

    auto* dictionary = dynamic_cast<TOracleDBDictionary*>(factory.GetDictionary());
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->GetConnection(), connection);
    // The Oracle dictionary carries an Oracle helper of its own.
    EXPECT_TRUE(dynamic_cast<TOracleDBHelper*>(dictionary->GetHelper()));
    auto* executor = dynamic_cast<TUniSqlExecutor*>(factory.GetSqlExecutor());
    ASSERT_NE(executor, nullptr);
    EXPECT_EQ(executor->GetConnection(), connection);
}

TEST(TDBObjectFactory, ScriptRunnerRunsOnTheLoggedOnConnection)
{
    TemporaryUserFolder user;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.sqlite"));
    runSqliteScript(path, QStringLiteral("create table T (X NUMBER(5))"));
    EmbeddedEngineVariable embedded(path);
    // The test relies on this factory's connection opening the file at path while embedded is in
    // scope, so table T created above is the one the script fills.
    TDBObjectFactory factory(QStringLiteral("Oracle"));
    factory.GetConnection()->open();
    // Two statements split by a semicolon and a newline must both run; the count of 2 read back
    // through the dictionary shows the second one was not dropped.
    EXPECT_TRUE(factory.GetSqlExecutor()->Execute(QStringLiteral("insert into T values (1);\ninsert into T values (2);")));
    EXPECT_EQ(factory.GetDictionary()->GetRecordCount(QStringLiteral("select * from T")), 2);
}

TEST(TDBGlobalStore, DualLogonOnlyWithTwoFactories)
{
    TemporaryUserFolder user;
    TDBObjectFactory first(QStringLiteral("Oracle"));
    TDBObjectFactory second(QStringLiteral("Oracle"));
    // Sets both globals, reads IsDualLogon and resets them to null before returning, so no pointer
    // to these stack factories leaks into later tests.
    const auto dual = [](TDBObjectFactory* source, TDBObjectFactory* target) {
        TDBGlobalStore::SourceDBFactory = source;
        TDBGlobalStore::TargetDBFactory = target;
        const bool result = TDBGlobalStore::IsDualLogon();
        TDBGlobalStore::SourceDBFactory = nullptr;
        TDBGlobalStore::TargetDBFactory = nullptr;
        return result;
    };
    // The same factory on both sides, or a missing side, is not a dual logon; only two distinct
    // factories are.
    EXPECT_FALSE(dual(&first, &first));
    EXPECT_FALSE(dual(&first, nullptr));
    EXPECT_FALSE(dual(nullptr, &first));
    EXPECT_FALSE(dual(nullptr, nullptr));
    EXPECT_TRUE(dual(&first, &second));
}

