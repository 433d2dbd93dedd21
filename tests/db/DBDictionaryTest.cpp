/*
 * Checks the Oracle data dictionary against a real SQLite file that the test engine serves as an
 * Oracle logon, so every dictionary statement runs against the tables, indexes and view SetUp
 * creates. The fixture builds the schema, starts the engine, opens a connection made by the object
 * factory and hands it to the dictionary. TearDown closes that connection before the engine goes
 * away. The tests without a fixture need no database: they build statements and quote names from a
 * bare connection's provider name, and they check NameValueList, the ordered name=value list the
 * dictionary's results come in.
 */
#include "db/DBDictionary.h"

#include "app/Log.h"
#include "db/DBObjectFactory.h"
#include "platform/dac/Connection.h"
#include "tests/support/SqliteFixtures.h"
#include "tests/support/OracleEngine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dac;

namespace {

// A real SQLite file opened as an Oracle logon through the embedded engine (or the client library
// the test run names, see OracleEngine.h), whose Oracle dictionary views answer the dictionary's
// own statements.
class OracleDictionary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary folder holds the database file; without it nothing below can work.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("dictionary.db"));
        // The schema gives each case something to find: a three-column unique index, a one-column
        // unique index, a plain index, a table whose name holds a quote character, an NVARCHAR
        // column without a length, a view, and three rows for the record counts.
        runSqliteScript(path, QStringLiteral(R"(
            create table DOCS (
                ID NUMBER(10) not null primary key,
                NAME VARCHAR2(40),
                BODY CLOB,
                AMOUNT NUMBER,
                CREATED TIMESTAMP(6),
                NOTE NCLOB default 'none',
                A VARCHAR2(5) not null,
                B VARCHAR2(5),
                C VARCHAR2(5));
            create unique index DOCS_ABC on DOCS (A, B, C);
            create unique index DOCS_NAME on DOCS (NAME);
            create index DOCS_CREATED on DOCS (CREATED);
            create table "Mixed""Case" ("Id" NUMBER(5) primary key, "Value" VARCHAR2(3));
            create table OTHER (X NUMBER(3), NV NVARCHAR);
            create view DOCS_VIEW as select ID, NAME from DOCS;
            insert into DOCS (ID, NAME, A) values (1, 'one', 'a');
            insert into DOCS (ID, NAME, A) values (2, 'two', 'b');
            insert into DOCS (ID, NAME, A) values (3, 'three', 'c');
        )"));
        // The engine must exist before the connection opens, since the open goes through it.
        engine = std::make_unique<OracleEngineForTest>(path);
        connection = TDBObjectFactory::CreateConnection(QStringLiteral("Oracle"));
        connection->setUserName(QStringLiteral("demo"));
        connection->open();
        // The dictionary gets a plain pointer; the fixture owns the connection and keeps it alive
        // for the dictionary's whole life.
        dictionary.SetConnection(connection.get());
    }
    void TearDown() override
    {
        // Closing before the engine is reset keeps the connection from outliving the engine that
        // serves it.
        if (connection)
            connection->close();
        engine.reset();
    }

    // Declared first, the folder is destroyed last, after the connection and the engine have let
    // go of the file.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<OracleEngineForTest> engine;
    std::unique_ptr<Connection> connection;
    TOracleDBDictionary dictionary;
};

} // namespace

TEST_F(OracleDictionary, TableInfoOfColumnsIndexesAndKey)
{
    // An empty schema and MAIN must give the same table; Schema echoes the argument unchanged.
    for (const QString& schema : {QString(), QStringLiteral("MAIN")}) {
        SCOPED_TRACE(schema.toStdString());
        const auto info = dictionary.GetTableInfo(schema, QStringLiteral("DOCS"));
        EXPECT_EQ(info->Schema, schema);
        EXPECT_EQ(info->TableName, QStringLiteral("DOCS"));
        EXPECT_EQ(info->FieldNames, (QStringList{"ID", "NAME", "BODY", "AMOUNT", "CREATED", "NOTE", "A", "B", "C"}));
        // Types are lower case with size, so NUMBER(10) reads number(10,0), while a bare NUMBER
        // leaves both parts empty as number(,).
        EXPECT_EQ(info->FieldTypes.lines(),
                  (QStringList{"ID=number(10,0)", "NAME=varchar2(40)", "BODY=clob", "AMOUNT=number(,)",
                               "CREATED=timestamp(6)", "NOTE=nclob", "A=varchar2(5)", "B=varchar2(5)",
                               "C=varchar2(5)"}));
        // ID reads 1 because its primary key implies not null even without a separate flag on
        // every column.
        EXPECT_EQ(info->NotNulls.lines(),
                  (QStringList{"ID=1", "NAME=0", "BODY=0", "AMOUNT=0", "CREATED=0", "NOTE=0", "A=1", "B=0", "C=0"}));
        EXPECT_EQ(info->PrimaryKeys.lines(), QStringList{"ID=1"});
        // A default keeps its SQL quotes; a column without one gives an empty value.
        EXPECT_EQ(info->DefaultValues.value(QStringLiteral("NOTE")), QStringLiteral("'none'"));
        EXPECT_EQ(info->DefaultValues.value(QStringLiteral("NAME")), QString());
        // Index columns are joined with commas in index order, and each index is typed UNIQUE or
        // NON_UNIQUE.
        EXPECT_EQ(info->IndexColumns.value(QStringLiteral("DOCS_ABC")), QStringLiteral("A,B,C"));
        EXPECT_EQ(info->IndexTypes.value(QStringLiteral("DOCS_ABC")), QStringLiteral("UNIQUE"));
        EXPECT_EQ(info->IndexColumns.value(QStringLiteral("DOCS_NAME")), QStringLiteral("NAME"));
        EXPECT_EQ(info->IndexTypes.value(QStringLiteral("DOCS_CREATED")), QStringLiteral("NON_UNIQUE"));
        EXPECT_TRUE(info->AutoIncrements.isEmpty());
    }
}

TEST_F(OracleDictionary, NamesAreDequotedAndBoundNotPasted)
{
    // Blanks around the schema are trimmed and the outer quotes removed, so this finds the same
    // nine columns as the plain names.
    const auto quoted = dictionary.GetTableInfo(QStringLiteral(" \"MAIN\" "), QStringLiteral("\"DOCS\""));
    EXPECT_EQ(quoted->FieldNames.size(), 9) << "surrounding double quotes are not part of the name";

    // The doubled quote in the middle becomes a single quote, so the table looked up is Mixed"Case
    // with its exact letter case.
    const auto mixed = dictionary.GetTableInfo(QString(), QStringLiteral("\"Mixed\"\"Case\""));
    EXPECT_EQ(mixed->FieldNames, (QStringList{"Id", "Value"})) << "a doubled quote is one quote of the name";
    EXPECT_EQ(mixed->FieldTypes.lines(), (QStringList{"Id=number(5,0)", "Value=varchar2(3)"}));
    EXPECT_EQ(mixed->PrimaryKeys.lines(), QStringList{"Id=1"});

    // A name that would change the statement if it were pasted between quotes.
    const QString hostile = QStringLiteral("DOCS' or '1'='1");
    // Because the name is bound as a value, the whole text, quote marks included, is looked for as
    // one table name, and none is found.
    EXPECT_TRUE(dictionary.GetTableInfo(QString(), hostile)->FieldNames.isEmpty());
    EXPECT_TRUE(dictionary.GetDBFieldTypes(QStringLiteral("MAIN' or '1'='1"), QStringLiteral("DOCS")).isEmpty());
    EXPECT_TRUE(dictionary.GetDBFieldTypes(QString(), hostile).isEmpty());
}

TEST_F(OracleDictionary, OwnerConditionOnlyWithASchema)
{
    // A schema adds an owner condition that no table of NOBODY meets; an empty schema adds none,
    // so DOCS is found.
    EXPECT_TRUE(dictionary.GetTableInfo(QStringLiteral("NOBODY"), QStringLiteral("DOCS"))->FieldNames.isEmpty());
    EXPECT_EQ(dictionary.GetTableInfo(QString(), QStringLiteral("DOCS"))->FieldNames.size(), 9);
}

TEST_F(OracleDictionary, FieldTypesAsTheServerNamesThem)
{
    // The server's own names are upper case without length, apart from TIMESTAMP(6), which carries
    // its precision in the name.
    EXPECT_EQ(dictionary.GetDBFieldTypes(QStringLiteral("MAIN"), QStringLiteral("DOCS")).lines(),
              (QStringList{"ID=NUMBER", "NAME=VARCHAR2", "BODY=CLOB", "AMOUNT=NUMBER", "CREATED=TIMESTAMP(6)",
                           "NOTE=NCLOB", "A=VARCHAR2", "B=VARCHAR2", "C=VARCHAR2"}));
}

TEST_F(OracleDictionary, MetadataColumnsIndexesAndUniqueKeys)
{
    TTableInfo info;
    // GetColumns and GetIndexes fill the TTableInfo passed in, rather than returning a new one.
    dictionary.GetColumns(QString(), QStringLiteral("DOCS"), info);
    EXPECT_EQ(info.FieldTypes.value(QStringLiteral("NAME")), QStringLiteral("varchar2(40)"));
    EXPECT_EQ(info.FieldTypes.value(QStringLiteral("BODY")), QStringLiteral("clob"));
    EXPECT_EQ(info.NotNulls.value(QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(info.NotNulls.value(QStringLiteral("B")), QStringLiteral("0"));
    dictionary.GetIndexes(QString(), QStringLiteral("DOCS"), info);
    EXPECT_EQ(info.IndexColumns.value(QStringLiteral("DOCS_ABC")), QStringLiteral("A,B,C"));
    EXPECT_EQ(info.IndexTypes.value(QStringLiteral("DOCS_NAME")), QStringLiteral("UNIQUE"));

    // Only single-column unique indexes count as unique key columns, so NAME is listed but the
    // three-column DOCS_ABC and the non-unique DOCS_CREATED are not.
    const QStringList unique = dictionary.GetUniqueKeyColumns(QString(), QStringLiteral("DOCS"));
    EXPECT_TRUE(unique.contains(QStringLiteral("NAME")));
    EXPECT_FALSE(unique.contains(QStringLiteral("A,B,C"))) << "an index over three columns is no key column";
    EXPECT_FALSE(unique.contains(QStringLiteral("CREATED"))) << "not unique";
}

TEST_F(OracleDictionary, MetadataTypeTextsDifferBetweenColumnsAndFieldTypes)
{
    TTableInfo info;
    dictionary.GetColumns(QStringLiteral("MAIN"), QStringLiteral("OTHER"), info);
    // An NVARCHAR without a length reads nvarchar(MAX) in the column metadata.
    EXPECT_EQ(info.FieldTypes.value(QStringLiteral("NV")), QStringLiteral("nvarchar(MAX)"));
    // The qualified call runs the base class's version, not the Oracle override tested earlier,
    // and that version writes the missing length as -1.
    const NameValueList types = dictionary.TDBDictionary::GetDBFieldTypes(QStringLiteral("MAIN"), QStringLiteral("OTHER"));
    EXPECT_EQ(types.value(QStringLiteral("NV")), QStringLiteral("nvarchar(-1)"));
}

TEST_F(OracleDictionary, SchemasCurrentSchemaTablesAndViews)
{
    const QStringList schemas = dictionary.GetSchemas();
    EXPECT_TRUE(schemas.contains(QStringLiteral("MAIN")));
    EXPECT_TRUE(schemas.contains(QStringLiteral("PUBLIC")));
    QStringList sorted = schemas;
    sorted.sort();
    // The schema list must already come back sorted.
    EXPECT_EQ(schemas, sorted);
    EXPECT_EQ(dictionary.GetCurrentSchema(), QStringLiteral("MAIN"));

    const QStringList tables = dictionary.GetTables(QStringLiteral("MAIN"));
    EXPECT_TRUE(tables.contains(QStringLiteral("DOCS")));
    EXPECT_TRUE(tables.contains(QStringLiteral("OTHER")));
    // GetTables leaves views out, and GetViews returns them.
    EXPECT_FALSE(tables.contains(QStringLiteral("DOCS_VIEW")));
    EXPECT_EQ(dictionary.GetViews(QStringLiteral("MAIN")), QStringList{"DOCS_VIEW"});
}

TEST_F(OracleDictionary, RecordCountIsZeroOnFailure)
{
    EXPECT_EQ(dictionary.GetRecordCount(QStringLiteral("select * from DOCS")), 3);
    EXPECT_EQ(dictionary.GetRecordCount(QStringLiteral("select * from DOCS where ID > 1")), 2);
    // A statement that fails gives 0 instead of raising.
    EXPECT_EQ(dictionary.GetRecordCount(QStringLiteral("select * from NO_SUCH_TABLE")), 0);
}

TEST_F(OracleDictionary, TableInfoIsLogged)
{
    TMemoryLogAppender log;
    // The logger is given only the address of a local appender, so it must be removed before the
    // appender goes out of scope.
    TLog::GetGlobalLogger()->AddAppender(&log);
    dictionary.GetTableInfo(QStringLiteral("MAIN"), QStringLiteral("\"DOCS\""));
    TLog::GetGlobalLogger()->RemoveAppender(&log);
    // The log line keeps the table name as passed, quotes included.
    EXPECT_TRUE(log.GetText().contains(QStringLiteral("TOracleDBDictionary.GetTableInfo: MAIN.\"DOCS\"")))
        << log.GetText().toStdString();
}

TEST(DBDictionary, QuotedNamesAndStatements)
{
    // An unopened connection is enough, since building statements and quoting names only reads the
    // provider name.
    Connection connection;
    connection.setProviderName(QStringLiteral("Oracle"));
    TOracleDBDictionary dictionary;
    dictionary.SetConnection(&connection);
    EXPECT_EQ(dictionary.GetSelectAllSQL(QStringLiteral(" SCOTT "), QStringLiteral("EMP")),
              QStringLiteral("select * from \"SCOTT\".\"EMP\""));
    EXPECT_EQ(dictionary.GetDropTableSQL(QString(), QStringLiteral("EMP")), QStringLiteral("drop table \"EMP\""));
    // The quote inside the name is doubled and the whole text wrapped in quotes, so the rest of
    // the string stays part of one identifier.
    EXPECT_EQ(dictionary.GetDropTableSQL(QString(), QStringLiteral("x\"; drop table t; --")),
              QStringLiteral("drop table \"x\"\"; drop table t; --\""));
    EXPECT_EQ(dictionary.QuoteName(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    // A name already wrapped in quotes is returned as it is, not quoted twice.
    EXPECT_EQ(dictionary.QuoteName(QStringLiteral("\"Already\"")), QStringLiteral("\"Already\""));
}

TEST(DBDictionary, ProviderQuestionsWithoutAConnection)
{
    // Provider names are matched regardless of letter case; only the three server providers report
    // schemas.
    const std::pair<const char*, bool> cases[] = {
        {"Oracle", true}, {"SQLite", false}, {"sqlite", false}, {"Access", false},
        {"DBF", false},   {"dbf", false},    {"MySQL", true},   {"SQL Server", true},
    };
    for (const auto& [provider, hasSchemas] : cases) {
        Connection connection;
        connection.setProviderName(QString::fromUtf8(provider));
        connection.setDatabase(QStringLiteral("sales"));
        TOracleDBDictionary dictionary;
        dictionary.SetConnection(&connection);
        EXPECT_EQ(dictionary.HasSchemas(), hasSchemas) << provider;
        EXPECT_EQ(dictionary.GetProviderName(), QString::fromUtf8(provider));
        EXPECT_EQ(dictionary.GetDatabaseName(), QStringLiteral("sales"));
    }
}

TEST(DBDictionary, DequoteName)
{
    // Outer blanks are trimmed and one pair of outer quotes removed, and a doubled quote inside
    // becomes one. An unclosed opening quote leaves the rest of the text, anything after the
    // closing quote is dropped, and a quote in an unquoted name stays.
    const std::pair<const char*, const char*> cases[] = {
        {"EMP", "EMP"},          {"  EMP ", "EMP"},         {"\"Emp\"", "Emp"},
        {"\"a\"\"b\"", "a\"b"},  {"\"open", "open"},        {"\"\"", ""},
        {"\"a\" junk", "a"},     {"a\"b", "a\"b"},          {"", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(TOracleDBDictionary::DequoteName(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
}

TEST(NameValueList, OrderedExactNames)
{
    NameValueList list;
    list.setValue(QStringLiteral("ID"), QStringLiteral("1"));
    list.setValue(QStringLiteral("Id"), QStringLiteral("0"));
    list.setValue(QStringLiteral("NOTE"), QString());
    // Setting an existing name replaces its value in place, so ID keeps its first position.
    list.setValue(QStringLiteral("ID"), QStringLiteral("True"));
    EXPECT_EQ(list.lines(), (QStringList{"ID=True", "Id=0", "NOTE="}));
    EXPECT_EQ(list.names(), (QStringList{"ID", "Id", "NOTE"}));
    // boolValue reads "True" as true and "0" as false; a name differing only in letter case is not
    // found.
    EXPECT_TRUE(list.boolValue(QStringLiteral("ID")));
    EXPECT_FALSE(list.boolValue(QStringLiteral("Id")));
    EXPECT_FALSE(list.boolValue(QStringLiteral("id"))) << "names are exact";
    EXPECT_TRUE(list.contains(QStringLiteral("NOTE")));
    EXPECT_EQ(list.value(QStringLiteral("MISSING")), QString());

    // A line without "=" gives a name with an empty value.
    const NameValueList typed(QStringList{"X=a=b", "Y"});
    EXPECT_EQ(typed.value(QStringLiteral("X")), QStringLiteral("a=b")) << "the first \"=\" separates";
    EXPECT_EQ(typed.nameAt(1), QStringLiteral("Y"));
    EXPECT_EQ(typed.valueAt(1), QString());
}
