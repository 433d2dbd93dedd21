/*
 * Runs the Oracle dictionary statements the program sends, unchanged, against an SQLite connection
 * opened with the OracleCompatibility option, and checks that they answer as Oracle would. The
 * fixture builds main.db with DOCS, its indexes and the view DOCS_V, and attaches other.db as
 * schema OTHER holding a second DOCS, so owners and same-named tables can be told apart. rows()
 * runs a statement, binding :t and :o only where present, and turns each row into its field texts
 * joined by a bar. sql() joins statement fragments the way the optional owner and order clauses
 * are appended.
 */
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "platform/dac/MetaData.h"
#include "tests/support/SqliteFixtures.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

using namespace dac;

namespace {

// The dictionary statements of the program, run unchanged with the names bound.
const char* const kSchemas = "select username from sys.all_users  union all  select 'PUBLIC' username from dual  order by 1";
const char* const kCurrentSchema = "select SYS_CONTEXT('USERENV','CURRENT_SCHEMA') CURRENT_SCHEMA from dual";
const char* const kFieldTypes = "SELECT COLUMN_NAME,DATA_TYPE FROM ALL_TAB_COLUMNS WHERE TABLE_NAME=:t ";
const char* const kColumns =
    "SELECT COLUMN_NAME,DATA_TYPE,CHAR_LENGTH,DATA_PRECISION,DATA_SCALE, NULLABLE, DATA_DEFAULT FROM ALL_TAB_COLUMNS "
    "WHERE TABLE_NAME=:t ";
const char* const kIndexes =
    "SELECT c.column_name, i.index_name, i.uniqueness FROM user_ind_columns c, user_indexes i where "
    "c.index_name=i.index_name and c.table_name=i.table_name and i.TABLE_NAME=:t ";
// The owner filters and the ordering are fragments appended to the statements above, so a test can
// run a statement with or without them.
const char* const kIndexOwner = " and i.TABLE_OWNER=:o ";
const char* const kPrimaryKey =
    "SELECT cols.column_name FROM all_constraints cons, all_cons_columns cols WHERE cons.constraint_type = 'P' AND "
    "cons.constraint_name = cols.constraint_name AND cons.table_name = cols.table_name AND cons.owner = cols.owner AND "
    "cons.table_name=:t ";
const char* const kPrimaryKeyOwner = "AND cons.owner=:o ";
const char* const kOwner = " and OWNER=:o ";
const char* const kOrder = " order by COLUMN_ID";

class OracleDictionaryTest : public SqliteTestDatabase {
protected:
    // Overrides the fixture's SetUp: it sets path, creates both database files and opens the
    // connection in Oracle compatibility before building the schema.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("main.db"));
        ASSERT_TRUE(createEmptyDatabaseFile(path));
        ASSERT_TRUE(createEmptyDatabaseFile(dir.filePath(QStringLiteral("other.db"))));
        connection.setProviderName(QStringLiteral("SQLite"));
        connection.setDatabase(path);
        connection.setOption(QStringLiteral("OracleCompatibility"), QStringLiteral("True"));
        connection.open();
        // ID as primary key gives the index sqlite_autoindex_DOCS_1, and the unique constraint on
        // Y in other.DOCS gives an index of that same name in the other database.
        run(QStringLiteral(
            "create table DOCS (ID NUMBER(10) primary key, CODE VARCHAR2(40) not null, A VARCHAR2(10), B NUMBER, "
            "C DATE, NOTE NCLOB, TS TIMESTAMP(6), DATA BLOB default null);"
            "create unique index DOCS_ABC on DOCS (A, B, C);"
            "create index DOCS_CODE on DOCS (CODE);"
            "create view DOCS_V as select ID, CODE from DOCS;"
            "attach database '%1' as other;"
            "create table other.DOCS (X NUMBER(5) not null, Y CLOB, constraint Y_U unique (Y));")
                .arg(dir.filePath(QStringLiteral("other.db"))));
    }

    // Every row as its fields' texts joined by "|".
    QStringList rows(const QString& sql, const QString& table = {}, const QString& owner = {})
    {
        DataSet ds(&connection);
        ds.setSql(sql);
        // A statement without :t or :o runs with no binding, since only the parameters found in it
        // are set.
        if (ds.params().findParam(QStringLiteral("t")))
            ds.paramByName(QStringLiteral("t")).setString(table);
        if (ds.params().findParam(QStringLiteral("o")))
            ds.paramByName(QStringLiteral("o")).setString(owner);
        ds.open();
        QStringList result;
        for (; !ds.eof(); ds.next()) {
            QStringList values;
            for (Field* f : ds.fields())
                values << f->asString();
            result << values.join(QLatin1Char('|'));
        }
        return result;
    }

    QString sql(std::initializer_list<const char*> parts)
    {
        QString s;
        for (const char* p : parts)
            s += QString::fromLatin1(p);
        return s;
    }
};

TEST_F(OracleDictionaryTest, SchemasAreTheAttachedDatabasesInUpperCase)
{
    // The attached databases answer as schemas in upper case, and the union adds PUBLIC;
    // MetaData's list of schemas leaves PUBLIC out.
    EXPECT_EQ(rows(QString::fromLatin1(kSchemas)),
              QStringList({QStringLiteral("MAIN"), QStringLiteral("OTHER"), QStringLiteral("PUBLIC")}));
    EXPECT_EQ(rows(QString::fromLatin1(kCurrentSchema)), QStringList{QStringLiteral("MAIN")});
    EXPECT_EQ(MetaData(connection).schemas(), QStringList({QStringLiteral("MAIN"), QStringLiteral("OTHER")}));
}

TEST_F(OracleDictionaryTest, ColumnTypesAsOracleNamesThem)
{
    // TIMESTAMP(6) keeps its precision in DATA_TYPE.
    EXPECT_EQ(rows(sql({kFieldTypes, kOwner, kOrder}), QStringLiteral("DOCS"), QStringLiteral("MAIN")),
              QStringList({QStringLiteral("ID|NUMBER"), QStringLiteral("CODE|VARCHAR2"), QStringLiteral("A|VARCHAR2"),
                           QStringLiteral("B|NUMBER"), QStringLiteral("C|DATE"), QStringLiteral("NOTE|NCLOB"),
                           QStringLiteral("TS|TIMESTAMP(6)"), QStringLiteral("DATA|BLOB")}));
}

TEST_F(OracleDictionaryTest, ColumnsWithLengthsPrecisionNullabilityAndDefaults)
{
    // CHAR_LENGTH is 0 except for VARCHAR2, and precision and scale are given only for NUMBER(10).
    // Primary-key and not-null columns read N, and default null comes back as the text null. An
    // empty value shows as nothing between two bars.
    const QStringList expected = {
        QStringLiteral("ID|NUMBER|0|10|0|N|"),     QStringLiteral("CODE|VARCHAR2|40|||N|"),
        QStringLiteral("A|VARCHAR2|10|||Y|"),      QStringLiteral("B|NUMBER|0|||Y|"),
        QStringLiteral("C|DATE|0|||Y|"),           QStringLiteral("NOTE|NCLOB|0|||Y|"),
        QStringLiteral("TS|TIMESTAMP(6)|0|||Y|"), QStringLiteral("DATA|BLOB|0|||Y|null")};
    EXPECT_EQ(rows(sql({kColumns, kOwner, kOrder}), QStringLiteral("DOCS"), QStringLiteral("MAIN")), expected);
    // Names are matched as the engine matches them: in any case.
    EXPECT_EQ(rows(sql({kColumns, kOwner, kOrder}), QStringLiteral("docs"), QStringLiteral("main")), expected);
}

TEST_F(OracleDictionaryTest, WithoutOwnerEveryOwnersTableOfThatNameAnswers)
{
    const QStringList all = rows(sql({kFieldTypes, kOrder}), QStringLiteral("DOCS"));
    // Eight columns from MAIN.DOCS and two from OTHER.DOCS make 10.
    EXPECT_EQ(all.size(), 10);
    EXPECT_TRUE(all.contains(QStringLiteral("X|NUMBER")));
    EXPECT_EQ(rows(sql({kFieldTypes, kOwner, kOrder}), QStringLiteral("DOCS"), QStringLiteral("OTHER")),
              QStringList({QStringLiteral("X|NUMBER"), QStringLiteral("Y|CLOB")}));
    // An unknown table gives no rows, not an error.
    EXPECT_TRUE(rows(sql({kFieldTypes, kOwner, kOrder}), QStringLiteral("MISSING"), QStringLiteral("MAIN")).isEmpty());
}

TEST_F(OracleDictionaryTest, IndexesListTheirColumnsInOrder)
{
    const QStringList indexes = rows(sql({kIndexes, kIndexOwner}), QStringLiteral("DOCS"), QStringLiteral("MAIN"));
    // The unique index over three columns gives its columns one after the other, in index order.
    const qsizetype a = indexes.indexOf(QStringLiteral("A|DOCS_ABC|UNIQUE"));
    ASSERT_GE(a, 0) << indexes.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(indexes.mid(a, 3), QStringList({QStringLiteral("A|DOCS_ABC|UNIQUE"), QStringLiteral("B|DOCS_ABC|UNIQUE"),
                                               QStringLiteral("C|DOCS_ABC|UNIQUE")}));
    EXPECT_TRUE(indexes.contains(QStringLiteral("CODE|DOCS_CODE|NONUNIQUE")));
    EXPECT_TRUE(indexes.contains(QStringLiteral("ID|sqlite_autoindex_DOCS_1|UNIQUE"))); // the primary key's own
    // Three DOCS_ABC columns, one for DOCS_CODE and one for the primary key's index make 5.
    EXPECT_EQ(indexes.size(), 5);
    // The current user's index views: another owner's indexes are not found.
    EXPECT_TRUE(rows(sql({kIndexes, kIndexOwner}), QStringLiteral("DOCS"), QStringLiteral("OTHER")).isEmpty());
}

TEST_F(OracleDictionaryTest, PrimaryKeyColumns)
{
    EXPECT_EQ(rows(sql({kPrimaryKey, kPrimaryKeyOwner}), QStringLiteral("DOCS"), QStringLiteral("MAIN")),
              QStringList{QStringLiteral("ID")});
    EXPECT_TRUE(rows(sql({kPrimaryKey, kPrimaryKeyOwner}), QStringLiteral("DOCS"), QStringLiteral("OTHER")).isEmpty());
    // OTHER.DOCS has no primary key. Its unique constraint answers as type U under the index's
    // name, not under Y_U.
    EXPECT_EQ(rows(QStringLiteral("select constraint_type, constraint_name from all_constraints where owner = 'OTHER'")),
              QStringList{QStringLiteral("U|sqlite_autoindex_DOCS_1")});
}

TEST_F(OracleDictionaryTest, ForeignKeysAreReferenceConstraintsWithTheirColumns)
{
    run(QStringLiteral("create table PARTS (ID NUMBER(10), DOC_ID NUMBER(10) references DOCS (ID), "
                       "N NUMBER(3), primary key (ID, N))"));
    // Constraint names are built as PK_ plus the table, and FK_ plus the table and a number. The
    // reference names PK_DOCS in MAIN, and the lower-case table name still matches.
    EXPECT_EQ(rows(QStringLiteral("select constraint_name, constraint_type, r_owner, r_constraint_name, status "
                                  "from all_constraints where table_name = 'parts'")),
              QStringList({QStringLiteral("PK_PARTS|P|||ENABLED"), QStringLiteral("FK_PARTS_0|R|MAIN|PK_DOCS|ENABLED")}));
    // Columns of a composite key come with their position in the key, 1 and 2.
    EXPECT_EQ(rows(QStringLiteral("select constraint_name, column_name, position from all_cons_columns "
                                  "where table_name = 'PARTS' order by constraint_name, position")),
              QStringList({QStringLiteral("FK_PARTS_0|DOC_ID|1"), QStringLiteral("PK_PARTS|ID|1"),
                           QStringLiteral("PK_PARTS|N|2")}));
}

TEST_F(OracleDictionaryTest, ReadingEveryTableAtOnceGivesWhatEachTableGives)
{
    const QString columns = QStringLiteral(
        "select owner, table_name, column_name, data_type, data_length, data_precision, data_scale, nullable, "
        "column_id, data_default, char_length from all_tab_columns");
    QStringList oneByOne;
    for (const auto& [owner, table] : {std::pair{"MAIN", "DOCS"}, std::pair{"MAIN", "DOCS_V"}, std::pair{"OTHER", "DOCS"}})
        oneByOne << rows(columns + QStringLiteral(" where table_name = :t and owner = :o order by column_id"),
                         QString::fromLatin1(table), QString::fromLatin1(owner));
    // Eight columns of DOCS, two of the view DOCS_V and two of OTHER.DOCS make 12.
    EXPECT_EQ(oneByOne.size(), 12);
    // Read without filters and ordered by owner, table and column, the view gives the same rows in
    // the same order as the three filtered reads.
    EXPECT_EQ(rows(columns + QStringLiteral(" order by owner, table_name, column_id")), oneByOne);
    for (const char* view : {"all_constraints", "all_cons_columns", "user_indexes", "user_ind_columns"}) {
        const QString all = QStringLiteral("select * from %1").arg(QLatin1String(view));
        QStringList joined = rows(all + QStringLiteral(" where table_name = 'DOCS'"));
        QStringList whole = rows(all);
        // Both sides are sorted so that only the set of rows is compared.
        joined.sort();
        whole.sort();
        EXPECT_EQ(whole, joined) << view; // every row of these belongs to a table named DOCS
    }
}

TEST_F(OracleDictionaryTest, TablesAndViewsByOwner)
{
    // all_tables lists the two tables, not the view.
    EXPECT_EQ(rows(QStringLiteral("select owner, table_name from all_tables order by owner")),
              QStringList({QStringLiteral("MAIN|DOCS"), QStringLiteral("OTHER|DOCS")}));
    // The text begins CREATE VIEW in upper case, though the view was created in lower case; the
    // rest is kept as written.
    EXPECT_EQ(rows(QStringLiteral("select owner, view_name, text from all_views")),
              QStringList{QStringLiteral("MAIN|DOCS_V|CREATE VIEW DOCS_V as select ID, CODE from DOCS")});
    MetaData meta(connection);
    // MetaData takes the owner in any case, still finds DOCS_V with an empty owner, and gives
    // nothing for an unknown owner such as SYS.
    EXPECT_EQ(meta.tables(QStringLiteral("other")), QStringList{QStringLiteral("DOCS")});
    EXPECT_EQ(meta.views(QString()), QStringList{QStringLiteral("DOCS_V")});
    EXPECT_TRUE(meta.tables(QStringLiteral("SYS")).isEmpty());
}

TEST_F(OracleDictionaryTest, DualGivesSysdateAsADate)
{
    // With ManualClock set, sysdate gives exactly that moment and is typed ftDateTime.
    ManualClock clock(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select sysdate from dual"));
    ds.open();
    EXPECT_EQ(ds.field(0).dataType(), ftDateTime);
    EXPECT_EQ(ds.field(0).asString(), QStringLiteral("2024-02-29 23:59:58"));
    // dual has the single column dummy holding X.
    EXPECT_EQ(rows(QStringLiteral("select dummy from dual")), QStringList{QStringLiteral("X")});
}

TEST_F(OracleDictionaryTest, ConversionFunctions)
{
    // FF reads the fraction ,25 as 250 milliseconds, and HH:MI AM gives a 12-hour time. The number
    // comes back as 1,234.50 after ltrim, and to_char(null) gives an empty value.
    EXPECT_EQ(rows(QStringLiteral("select to_date('2021-04-11', 'YYYY-MM-DD'), to_timestamp('11.04.2021 09:05:07,25', "
                                  "'DD.MM.YYYY HH24:MI:SS,FF'), to_char(to_date('2021-04-11 09:05:07'), 'DD Mon YYYY HH:MI AM'), "
                                  "ltrim(to_char(1234.5, '9,999.99')), to_char(null)")),
              QStringList{QStringLiteral("2021-04-11 00:00:00|2021-04-11 09:05:07.250|11 Apr 2021 09:05 AM|1,234.50|")});
    DataSet bad(&connection);
    // Month 13 does not match the format, and the Oracle error already comes from open().
    bad.setSql(QStringLiteral("select to_date('2021-13-01', 'YYYY-MM-DD')"));
    try {
        bad.open();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ORA-01861: literal does not match format string"));
    }
}

TEST_F(OracleDictionaryTest, MetaDataOfATable)
{
    MetaData meta(connection);
    // columns() gives one TableColumn per column in declared order, with type name, precision,
    // length, nullability and default text.
    const QList<TableColumn> columns = meta.columns(QStringLiteral("MAIN"), QStringLiteral("DOCS"));
    ASSERT_EQ(columns.size(), 8);
    EXPECT_EQ(columns[0].dataType, QStringLiteral("NUMBER"));
    EXPECT_EQ(columns[0].precision, 10);
    EXPECT_FALSE(columns[0].nullable);
    EXPECT_EQ(columns[1].length, 40);
    EXPECT_TRUE(columns[2].nullable);
    EXPECT_EQ(columns[7].defaultValue, QStringLiteral("null"));
    QStringList indexColumns;
    // An empty owner and a lower-case table name still find the index columns, listed by index
    // name and then by position within the index.
    for (const IndexColumn& c : meta.indexColumns(QString(), QStringLiteral("docs")))
        indexColumns << QStringLiteral("%1.%2.%3").arg(c.indexName, c.columnName).arg(c.position);
    EXPECT_EQ(indexColumns, QStringList({QStringLiteral("DOCS_ABC.A.1"), QStringLiteral("DOCS_ABC.B.2"),
                                         QStringLiteral("DOCS_ABC.C.3"), QStringLiteral("DOCS_CODE.CODE.1"),
                                         QStringLiteral("sqlite_autoindex_DOCS_1.ID.1")}));
}

} // namespace
