// The dialect answers that need the data-access layer: string-to-date functions, the simple
// query test (DB2 asks its server) and the DBF column types of the target connection.
#include "db/DBGlobalStore.h"
#include "db/DBObjectFactory.h"
#include "db/dialects/CreateDBHelper.h"
#include "db/dialects/DB2DBHelper.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "tests/support/SqliteFixtures.h"
#include "tests/support/UserFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dac;

// Dialects that report UsesStringToDateFunction false (Access, DBF, SQL Server, ODBC, SQLite)
// return an empty name. Oracle picks to_timestamp only for ftTimeStamp, to_date for the other date
// and time kinds, and nothing for non-date kinds. DB2 returns TIMESTAMP_FORMAT even for ftString.
TEST(StringToDateFunction, PerDialectAndFieldType)
{
    struct Case {
        const char* provider;
        FieldType type;
        const char* function;
    };
    const Case cases[] = {
        {"Oracle", ftDate, "to_date"},          {"Oracle", ftTime, "to_date"},
        {"Oracle", ftDateTime, "to_date"},      {"Oracle", ftTimeStamp, "to_timestamp"},
        {"Oracle", ftString, ""},               {"Oracle", ftInteger, ""},
        {"DB2", ftDate, "TIMESTAMP_FORMAT"},    {"DB2", ftString, "TIMESTAMP_FORMAT"},
        {"MySQL", ftDateTime, "str_to_date"},   {"PostgreSQL", ftDate, "to_timestamp"},
        {"Redshift", ftTimeStamp, "to_timestamp"},
        {"Access", ftDate, ""},                 {"DBF", ftDate, ""},
        {"SQL Server", ftDateTime, ""},         {"ODBC", ftDate, ""},
        {"SQLite", ftDate, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreateDBHelper(QString::fromUtf8(c.provider))->GetStringToDateFunction(c.type),
                  QString::fromUtf8(c.function))
            << c.provider << " " << fieldTypeName(c.type).toStdString();
}

namespace {

// A dialect that says it converts texts to dates but names no function.
class IncompleteDBHelper : public TDBHelper {
public:
    QString ClassName() const override { return QStringLiteral("TIncompleteDBHelper"); }
    // Claims a conversion function but leaves GetStringToDateFunction to the base class, which is
    // the case the next test exercises.
    bool UsesStringToDateFunction() const override { return true; }
};

} // namespace

TEST(StringToDateFunction, ADialectThatUsesOneMustNameIt)
{
    // The base class raises an error whose message names the subclass through ClassName, rather
    // than returning an empty name.
    EXPECT_EQ(messageOf([] { IncompleteDBHelper().GetStringToDateFunction(ftDate); }),
              QStringLiteral("Class: TIncompleteDBHelper Should implement GetStringToDateFunction"));
}

TEST(IsSimpleQuery, TextRules)
{
    struct Case {
        const char* provider;
        const char* query;
        bool simple;
    };
    // The text rules need no connection, so null is passed. Oracle rejects PIVOT and unpivot but
    // accepts the word inside a quoted literal. DBF rejects "WHERE x = 1" yet accepts the same
    // filter with a tab after where. MySQL rejects a nested Select, while SQL Server and SQLite
    // accept these texts.
    const Case cases[] = {
        {"Oracle", "select * from t", true},
        {"Oracle", "select * from t PIVOT (sum(x) for y in (1))", false},
        {"Oracle", "select * from t unpivot (x for y in (a))", false},
        {"Oracle", "select * from t where a='pivot'", true},
        {"DBF", "select * from t", true},
        {"DBF", "select * from t WHERE x = 1", false},
        {"DBF", "select * from t where\tx = 1", true},
        {"MySQL", "select * from t", true},
        {"MySQL", "SELECT * from (Select 1) a", false},
        {"SQL Server", "select * from (select 1) a", true},
        {"SQLite", "anything", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreateDBHelper(QString::fromUtf8(c.provider))->IsSimpleQuery(nullptr, QString::fromUtf8(c.query)),
                  c.simple)
            << c.provider << ": " << c.query;
}

TEST(IsSimpleQuery, Db2AsksTheServersVersion)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.db"));
    const QString catalog = dir.filePath(QStringLiteral("sysibm.db"));
    runSqliteScript(path, QStringLiteral("create table T (X INTEGER)"));
    Connection connection;
    connection.setProviderName(QStringLiteral("SQLite"));
    connection.setDatabase(path);
    connection.open();
    // DB2 reads the version from sysibm.SYSVERSIONS on the given connection; before the catalog is
    // attached no version is found, and the query counts as simple.
    const TDB2DBHelper db2;
    EXPECT_TRUE(db2.IsSimpleQuery(&connection, QStringLiteral("select 1"))) << "no version: yes";

    runSqliteScript(catalog, QStringLiteral("create table SYSVERSIONS (VERSIONNUMBER VARCHAR2(20)); "
                                            "insert into SYSVERSIONS values ('6.1.0')"));
    DataSet attach(&connection);
    attach.setSql(QStringLiteral("attach database '%1' as sysibm").arg(catalog));
    attach.execute();
    // Version 6.1.0 makes the same query not simple.
    EXPECT_FALSE(db2.IsSimpleQuery(&connection, QStringLiteral("select 1")));
    runSqliteScript(catalog, QStringLiteral("update SYSVERSIONS set VERSIONNUMBER = '11.5'"));
    // After the update the next call sees 11.5, so the helper does not keep the first version it
    // read.
    EXPECT_TRUE(db2.IsSimpleQuery(&connection, QStringLiteral("select 1")));
}

TEST(AdjustColumnTypes, DbfFollowsTheTargetConnectionsFormat)
{
    TemporaryUserFolder user;
    const QStringList columns{"A=VARCHAR(255)", "B=DateTime", "C=INTEGER", "D=memo", "E=varchar(40)"};
    const auto dbf = CreateDBHelper(QStringLiteral("DBF"));

    // AdjustColumnTypes edits the NAME=TYPE list in place and reads the DBF format from the
    // connection of TDBGlobalStore::TargetDBFactory; with no target factory the list is untouched.
    QStringList unchanged = columns;
    dbf->AdjustColumnTypes(unchanged);
    EXPECT_EQ(unchanged, columns) << "no target factory";

    TDBObjectFactory target(QStringLiteral("Oracle"));
    TDBGlobalStore::TargetDBFactory = &target;
    QStringList automatic = columns;
    dbf->AdjustColumnTypes(automatic);
    EXPECT_EQ(automatic, columns) << "DBFFormat not set: dfAuto";

    // Under dfdBaseIII, varchar becomes char of the same length except that 255 is cut to 254;
    // DateTime becomes date, INTEGER becomes numeric, and memo stays.
    target.GetConnection()->setOption(QStringLiteral("DBFFormat"), QStringLiteral("dfdBaseIII"));
    QStringList adjusted = columns;
    dbf->AdjustColumnTypes(adjusted);
    EXPECT_EQ(adjusted, (QStringList{"A=char(254)", "B=date", "C=numeric", "D=memo", "E=char(40)"}));

    // dfVisualFoxPro leaves every type as given.
    target.GetConnection()->setOption(QStringLiteral("DBFFormat"), QStringLiteral("dfVisualFoxPro"));
    QStringList foxPro = columns;
    dbf->AdjustColumnTypes(foxPro);
    EXPECT_EQ(foxPro, columns);
    // Every check above is an EXPECT, so this reset always runs and the global never keeps
    // pointing at the destroyed local factory.
    TDBGlobalStore::TargetDBFactory = nullptr;
}
