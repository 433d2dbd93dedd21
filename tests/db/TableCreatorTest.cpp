// Tests of the table creator: table descriptions to create scripts, run on the embedded engine.
#include "db/TableCreator.h"

#include "db/DBDictionary.h"
#include "db/DBObjectFactory.h"
#include "db/SqlExecutor.h"
#include "db/TableInfo.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/SqliteFixtures.h"

#include <gtest/gtest.h>

namespace {

// One column of a test table; type and default are empty and the key flag false unless given.
struct Column {
    Column(QString name, QString type = {}, QString defaultValue = {}, bool primaryKey = false)
        : name(std::move(name)), type(std::move(type)), defaultValue(std::move(defaultValue)), primaryKey(primaryKey)
    {
    }
    QString name;
    QString type;
    QString defaultValue;
    bool primaryKey = false;
};

// An index: its name, a comma-separated column list, and a kind such as "UNIQUE" or "NON_UNIQUE".
struct Index {
    QString name;
    QString columns;
    QString kind;
};

// Builds a TTableInfo with field names in the given order; type, default and key flag ("1" or "0")
// are stored per column name, and each index maps its name to its columns and its kind.
TTableInfo describe(const QString& schema, const QString& table, const QList<Column>& columns,
                    const QList<Index>& indexes = {})
{
    TTableInfo info;
    info.Schema = schema;
    info.TableName = table;
    for (const Column& c : columns) {
        info.FieldNames << c.name;
        info.FieldTypes.setValue(c.name, c.type);
        info.DefaultValues.setValue(c.name, c.defaultValue);
        info.PrimaryKeys.setValue(c.name, c.primaryKey ? QStringLiteral("1") : QStringLiteral("0"));
    }
    for (const Index& i : indexes) {
        info.IndexColumns.setValue(i.name, i.columns);
        info.IndexTypes.setValue(i.name, i.kind);
    }
    return info;
}

// Always uses the Oracle creator; info is taken non-const because SetTableInfo takes its address.
QString scriptOf(TTableInfo& info)
{
    TOracleTableCreator creator;
    creator.SetTableInfo(&info);
    creator.BuildScript();
    return creator.GetScript();
}

// Installs a suffix source for index names that hands out the given numbers in order and then 0
// once they run out. The destructor clears the source so later tests use the default again. The
// lambda captures this, so the object must outlive every BuildScript that uses it.
class SuffixesInOrder {
public:
    explicit SuffixesInOrder(QList<int> values) : values_(std::move(values))
    {
        TTableCreator::SetIndexSuffixSource([this] { return values_.isEmpty() ? 0 : values_.takeFirst(); });
    }
    ~SuffixesInOrder() { TTableCreator::SetIndexSuffixSource(nullptr); }

private:
    QList<int> values_;
};

TEST(TableCreator, ScriptOfAnOrdersTable)
{
    TTableInfo info = describe(QStringLiteral("APP"), QStringLiteral("ORDERS"),
                               {{QStringLiteral("ID"), QStringLiteral("number"), QString(), true},
                                {QStringLiteral("NAME"), QStringLiteral("nvarchar2(255)"), QStringLiteral("x")},
                                {QStringLiteral("CREATED"), QStringLiteral("date"), QStringLiteral("any")}},
                               {{QStringLiteral("IDX_NAME"), QStringLiteral("NAME"), QStringLiteral("UNIQUE")}});
    // Lines end in \r\n and the key column gets "not null". The date default becomes sysdate
    // whatever value was given, the text default is quoted, and the index name gets the table name
    // as a suffix.
    EXPECT_EQ(scriptOf(info), QStringLiteral("create table \"APP\".\"ORDERS\" (\r\n"
                                             "\"ID\" number not null ,\r\n"
                                             "\"NAME\" nvarchar2(255) DEFAULT 'x'  not null ,\r\n"
                                             "\"CREATED\" date DEFAULT sysdate ,\r\n"
                                             "CONSTRAINT pk_ORDERS PRIMARY KEY(\"ID\")\r\n"
                                             ");\r\n"
                                             "create unique index IDX_NAME_ORDERS on \"APP\".\"ORDERS\" (\"NAME\");"));
}

TEST(TableCreator, DefaultClauses)
{
    struct Case {
        QString type;
        QString value;
        QString clause;
    };
    const QList<Case> cases = {
        {QStringLiteral("date"), QStringLiteral("2020-01-01"), QStringLiteral(" DEFAULT sysdate ")},
        {QStringLiteral("timestamp with time zone"), QStringLiteral("x"), QStringLiteral(" DEFAULT CURRENT_TIMESTAMP ")},
        {QStringLiteral("number(1)"), QStringLiteral("TRUE"), QStringLiteral(" DEFAULT 1 ")},
        {QStringLiteral("number(1)"), QStringLiteral("false"), QStringLiteral(" DEFAULT 0 ")},
        {QStringLiteral("number(1)"), QStringLiteral("-7.5"), QStringLiteral(" DEFAULT -7.5 ")},
        {QStringLiteral("number(1)"), QStringLiteral("1) check (1=1"), QStringLiteral(" DEFAULT '1) check (1=1' ")},
        {QStringLiteral("number"), QStringLiteral("5"), QStringLiteral(" DEFAULT '5' ")},
        {QStringLiteral("varchar2(255)"), QStringLiteral("it's"), QStringLiteral(" DEFAULT 'it''s' ")},
    };
    // Date maps to sysdate and timestamp with time zone to CURRENT_TIMESTAMP. For number(1), TRUE
    // or false in any case becomes 1 or 0 and a numeric literal stays bare, while anything else,
    // and any value for plain number, is quoted, with inner quotes doubled.
    for (const Case& c : cases) {
        TTableInfo info = describe({}, QStringLiteral("T"), {{QStringLiteral("C"), c.type, c.value}});
        // The clause must sit at the end of the only column line, just before the closing
        // parenthesis.
        EXPECT_TRUE(scriptOf(info).contains(QStringLiteral("\"C\" ") + c.type + c.clause + QStringLiteral("\r\n)")))
            << qPrintable(c.type + QLatin1Char(' ') + c.value) << "\n" << qPrintable(scriptOf(info));
    }
}

TEST(TableCreator, ConstraintIsKeptWhateverTheColumnsHold)
{
    // The table name "my-table x" yields constraint pk_MY_TABLE_X, and a default that reads
    // "primary key" is only a quoted value and adds no key.
    TTableInfo info = describe({}, QStringLiteral("my-table x"),
                               {{QStringLiteral("ID"), QStringLiteral("number"), QString(), true},
                                {QStringLiteral("NOTE"), QStringLiteral("varchar2(255)"), QStringLiteral("primary key")}});
    EXPECT_TRUE(scriptOf(info).contains(QStringLiteral("CONSTRAINT pk_MY_TABLE_X PRIMARY KEY(\"ID\")")));
}

TEST(TableCreator, TwoKeysNoKeysAndIndexesOnTheKey)
{
    TTableInfo twoKeys = describe({}, QStringLiteral("T"),
                                  {{QStringLiteral("A"), QStringLiteral("number"), QString(), true},
                                   {QStringLiteral("B"), QStringLiteral("number"), QString(), true}},
                                  {{QStringLiteral("I1"), QStringLiteral("B,A"), QStringLiteral("UNIQUE")}});
    // Two key columns form one composite key in column order, and the unique index on exactly
    // those columns is left out.
    const QString script = scriptOf(twoKeys);
    EXPECT_TRUE(script.contains(QStringLiteral("PRIMARY KEY(\"A\",\"B\")")));
    EXPECT_FALSE(script.contains(QStringLiteral("index")));

    TTableInfo noKey = describe({}, QStringLiteral("T"), {{QStringLiteral("A"), QStringLiteral("number")}},
                                {{QStringLiteral("I1"), QStringLiteral("A, B"), QStringLiteral("NON_UNIQUE")},
                                 {QStringLiteral("I2"), QStringLiteral("A"), QStringLiteral("NON_UNIQUE")},
                                 {QStringLiteral("I3"), QStringLiteral("A"), QStringLiteral("NON_UNIQUE")}});
    // Without a key, every index is kept, even ones with the same columns; the column list is
    // split on commas without trimming, so " B" keeps its space.
    EXPECT_EQ(scriptOf(noKey), QStringLiteral("create table \"T\" (\r\n\"A\" number\r\n);\r\n"
                                              "create index I1_T on \"T\" (\"A\",\" B\");\r\n"
                                              "create index I2_T on \"T\" (\"A\");\r\n"
                                              "create index I3_T on \"T\" (\"A\");"));
}

TEST(TableCreator, ClashingIndexNamesGetANumberAndTheSearchEnds)
{
    const QString table = QStringLiteral("T234567890123456789012345");
    QList<Index> indexes;
    // The 103 names differ only in trailing spaces, so all of them clean to the same name and must
    // be separated by suffixes.
    for (int i = 0; i < 103; ++i)
        indexes.append({QStringLiteral("IDX") + QString(i, QLatin1Char(' ')), QStringLiteral("A"), QStringLiteral("NON_UNIQUE")});
    TTableInfo info = describe({}, table, {{QStringLiteral("A"), QStringLiteral("number")}}, indexes);
    // The source repeats 42 and then gives 0; the test finishing with 103 distinct names shows the
    // name search still terminates.
    SuffixesInOrder suffixes({42, 42, 42});
    TOracleTableCreator creator;
    creator.SetTableInfo(&info);
    creator.BuildScript();
    ASSERT_EQ(creator.IndexSQL.size(), 103);
    const QString base = QStringLiteral("IDX_T234567890123456789012345");
    EXPECT_TRUE(creator.IndexSQL[0].startsWith(QStringLiteral("create index IDX_T234567890123456789012345 on")));
    // The base name IDX_ plus the 25-character table name is 29 characters, so suffixed names keep
    // its first 26 characters and add "_42"; the second clash with 42 moves on to "_43".
    EXPECT_TRUE(creator.IndexSQL[1].startsWith(QStringLiteral("create index ") + base.left(26) + QStringLiteral("_42 on")));
    EXPECT_TRUE(creator.IndexSQL[2].startsWith(QStringLiteral("create index ") + base.left(26) + QStringLiteral("_43 on")));
    QSet<QString> names;
    for (const QString& statement : creator.IndexSQL) {
        // The name is the third space-separated word of "create index NAME on ...".
        const QString name = statement.section(QLatin1Char(' '), 2, 2);
        EXPECT_LE(Utf8Length(name), 30) << qPrintable(name);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 103);
}

TEST(TableCreator, NamesAreCleanedAndCutByWholeCharacters)
{
    TOracleTableCreator creator;
    struct Case {
        QString raw;
        QString cleaned;
    };
    // Names are upper-cased; spaces, brackets, parentheses and $ are dropped or turned into
    // underscores; of a dotted path only the last two parts are kept; full-width parentheses
    // become underscores and ä is kept.
    const QList<Case> fields = {
        {QStringLiteral("x<br/>y"), QStringLiteral("X<BR_>Y")},
        {QStringLiteral("x<br>y"), QStringLiteral("X_Y")},
        {QStringLiteral(" [a] b(c)$ "), QStringLiteral("A_BC")},
        {QStringLiteral("orders.order.id"), QStringLiteral("ORDER_ID")},
        {QStringLiteral("item-code.codeValue"), QStringLiteral("ITEM_CODEVALUE")},
        {QStringLiteral("a\u00e4\uff08b\uff09"), QStringLiteral("A\u00e4_B_")},
        // 14 two-byte letters and one more: the 31st byte would split a character.
        {QString(15, QChar(0x00e4)), QString(15, QChar(0x00e4))},
        {QString(16, QChar(0x00e4)), QString(15, QChar(0x00e4))},
        {QStringLiteral("a") + QString(15, QChar(0x00e4)), QStringLiteral("A") + QString(14, QChar(0x00e4))},
    };
    for (const Case& c : fields)
        EXPECT_EQ(creator.NormalizeFieldName(c.raw), c.cleaned) << qPrintable(c.raw);
    // Table names are cut to 30 characters as well.
    EXPECT_EQ(creator.NormalizeTableName(QString(31, QLatin1Char('t'))), QString(30, QLatin1Char('T')));

    // The Check methods report a message instead of cutting, and an empty string means the name is
    // accepted.
    EXPECT_EQ(creator.CheckTableName(QString(31, QLatin1Char('t'))), QStringLiteral("Table Name length can not > 30."));
    EXPECT_EQ(creator.CheckFieldName(QStringLiteral("a b(c")), QStringLiteral("Field Name can not contain char \" (    \"."));
    EXPECT_EQ(creator.CheckIndexName(QStringLiteral("i[1]")), QString());
    // Length is counted in UTF-8 bytes: 16 two-byte letters are 32 bytes, over the 30 limit.
    EXPECT_EQ(creator.CheckFieldName(QString(16, QChar(0x00e4))), QStringLiteral("Field Name length can not > 30."));
}

TEST(TableCreator, ColumnNamesCutToTheLimitAreNumberedAndKeepTheirTypes)
{
    const QString longA = QString(30, QLatin1Char('A')) + QLatin1Char('1');
    const QString longB = QString(30, QLatin1Char('A')) + QLatin1Char('2');
    TTableInfo info = describe({}, QStringLiteral("T"), {{longA, QStringLiteral("number")}, {longB, QStringLiteral("clob")}});
    const QString script = scriptOf(info);
    // Both 31-character names are cut to 30 A's; the second clashes and becomes 28 A's plus "_2",
    // still 30 characters, and keeps its own type clob.
    EXPECT_TRUE(script.contains(QStringLiteral("\"") + QString(30, QLatin1Char('A')) + QStringLiteral("\" number,")));
    EXPECT_TRUE(script.contains(QStringLiteral("\"") + QString(28, QLatin1Char('A')) + QStringLiteral("_2\" clob")));
}

TEST(TableCreator, ColumnsDifferingOnlyInCaseAreRefused)
{
    // Names equal apart from letter case make script building throw with this message.
    TTableInfo info = describe({}, QStringLiteral("T"), {{QStringLiteral("id")}, {QStringLiteral("ID")}});
    EXPECT_EQ(messageOf([&] { scriptOf(info); }),
              QStringLiteral("Column names \"id\" and \"ID\" differ only in letter case."));
}

TEST(TableCreator, FactoryMakesOneForOracleOnly)
{
    // The provider name is matched with exact case; any other name gives nullptr.
    EXPECT_NE(TDBObjectFactory::CreateTableCreator(QStringLiteral("Oracle")), nullptr);
    EXPECT_EQ(TDBObjectFactory::CreateTableCreator(QStringLiteral("oracle")), nullptr);
    EXPECT_EQ(TDBObjectFactory::CreateTableCreator(QStringLiteral("SQL Server")), nullptr);
}

// Every script runs on the embedded engine; the dictionary then reads back the table, its key
// and its indexes.
TEST(TableCreator, ScriptsRunOnTheEmbeddedEngine)
{
    // Each case pairs a table description with what the dictionary must read back: its key columns
    // and index names.
    struct Case {
        QString table;
        QList<Column> columns;
        QList<Index> indexes;
        QStringList keys;
        QStringList indexNames;
    };
    // "BY FLAG" on table "Two Keys" is expected as BYFLAG_TWO_KEYS: the space is dropped in the
    // index part and becomes an underscore in the table part.
    const QList<Case> cases = {
        {QStringLiteral("ORDERS"),
         {{QStringLiteral("ID"), QStringLiteral("number"), QString(), true},
          {QStringLiteral("NAME"), QStringLiteral("nvarchar2(255)"), QStringLiteral("it's")},
          {QStringLiteral("CREATED"), QStringLiteral("date"), QStringLiteral("now")}},
         {{QStringLiteral("IDX_NAME"), QStringLiteral("NAME"), QStringLiteral("UNIQUE")}},
         {QStringLiteral("ID")},
         {QStringLiteral("IDX_NAME_ORDERS")}},
        {QStringLiteral("Two Keys"),
         {{QStringLiteral("A"), QStringLiteral("number"), QString(), true},
          {QStringLiteral("B"), QStringLiteral("varchar2(255)"), QString(), true},
          {QStringLiteral("FLAG"), QStringLiteral("number(1)"), QStringLiteral("true")},
          {QStringLiteral("BODY"), QStringLiteral("blob")}},
         {{QStringLiteral("BY FLAG"), QStringLiteral("FLAG"), QStringLiteral("NON_UNIQUE")},
          {QStringLiteral("ON_KEY"), QStringLiteral("A"), QStringLiteral("UNIQUE")}},
         {QStringLiteral("A"), QStringLiteral("B")},
         {QStringLiteral("BYFLAG_TWO_KEYS")}},
        {QStringLiteral("NOKEY"),
         {{QStringLiteral("X"), QStringLiteral("timestamp"), QStringLiteral("1")}},
         {},
         {},
         {}},
    };
    // One engine serves all cases, so the tables persist; the inserts after the loop rely on
    // ORDERS and "Two Keys" created here.
    EmbeddedOracle db;
    for (const Case& c : cases) {
        TTableInfo info = describe(QStringLiteral("MAIN"), c.table, c.columns, c.indexes);
        auto creator = TDBObjectFactory::CreateTableCreator(QStringLiteral("Oracle"));
        creator->SetSqlExecutor(db.factory->GetSqlExecutor());
        creator->SetTableInfo(&info);
        creator->BuildScript();
        // ASSERT stops the test at the first script that fails to run, naming its table.
        ASSERT_TRUE(creator->ExecuteSQL(creator->GetScript())) << qPrintable(c.table);
        const auto read = db.factory->GetDictionary()->GetTableInfo(QStringLiteral("MAIN"), c.table);
        EXPECT_EQ(read->FieldNames.size(), c.columns.size()) << qPrintable(c.table);
        QStringList keys;
        // Keeps only the columns whose key flag reads true, in the order the dictionary lists
        // them.
        for (int i = 0; i < read->PrimaryKeys.count(); ++i) {
            if (read->PrimaryKeys.boolValue(read->PrimaryKeys.nameAt(i)))
                keys << read->PrimaryKeys.nameAt(i);
        }
        EXPECT_EQ(keys, c.keys) << qPrintable(c.table);
        for (const QString& index : c.indexNames)
            EXPECT_TRUE(read->IndexColumns.contains(index)) << qPrintable(read->IndexColumns.lines().join(u' '));
    }
    // The defaults are values, not words: the quote is kept, the date is a date.
    db.exec(QStringLiteral("insert into ORDERS (ID) values (1)"));
    // The default for "it's" was written with a doubled quote, so the stored value has the single
    // quote back.
    EXPECT_EQ(db.scalar(QStringLiteral("select NAME from ORDERS")), QStringLiteral("it's"));
    // The date default "now" became sysdate, so the value read back must parse as a date-time.
    EXPECT_TRUE(QDateTime::fromString(db.scalar(QStringLiteral("select CREATED from ORDERS")),
                                      QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid())
        << qPrintable(db.scalar(QStringLiteral("select CREATED from ORDERS")));
    // The table keeps its mixed case and space, so it must be quoted here; FLAG's default "true"
    // reads back as 1.
    db.exec(QStringLiteral("insert into \"Two Keys\" (A, B) values (1, 'b')"));
    EXPECT_EQ(db.scalar(QStringLiteral("select FLAG from \"Two Keys\"")), QStringLiteral("1"));
}

} // namespace
