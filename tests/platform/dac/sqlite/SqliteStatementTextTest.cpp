// Tests of which query shapes the sqlite backend rewrites to read large objects in chunks.
#include "platform/dac/sqlite/SqliteStatementText.h"
#include "tests/platform/dac/QtPrinters.h"

#include <gtest/gtest.h>

using namespace dac::sqlite;

namespace {

struct RewriteCase {
    const char* sql;
    const char* columns;   // result columns: the table column, "*" after it for a large object, "-" for an expression
    const char* rewritten; // nullptr: not rewritten
};

void PrintTo(const RewriteCase& c, std::ostream* os)
{
    *os << c.sql;
}

QList<QueryColumn> columnsOf(const char* spec)
{
    QList<QueryColumn> columns;
    for (QString name : QString::fromLatin1(spec).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool lob = name.endsWith(QLatin1Char('*'));
        if (lob)
            name.chop(1);
        columns.append(QueryColumn{name == QLatin1String("-") ? QString() : name, lob});
    }
    return columns;
}

class RowAddressQueryTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RowAddressQueryTest, RewritesOnlyShapesThatKeepTheirMeaning)
{
    const RewriteCase& c = GetParam();
    const std::optional<QString> rewritten =
        rowAddressQuery(QString::fromUtf8(c.sql), columnsOf(c.columns), QStringLiteral("rowid"));
    if (!c.rewritten) {
        EXPECT_FALSE(rewritten.has_value()) << rewritten.value_or(QString()).toStdString();
        return;
    }
    ASSERT_TRUE(rewritten.has_value());
    EXPECT_EQ(*rewritten, QString::fromUtf8(c.rewritten));
}

// DOCS (ID, NAME, DATA BLOB); "rowid" is the row address.
const RewriteCase kRewrites[] = {
    {"select * from DOCS", "ID NAME DATA*",
     "SELECT DOCS.\"ID\", DOCS.\"NAME\", typeof(DOCS.\"DATA\"), DOCS.rowid from DOCS"},
    {"select all main.DOCS.data from main.DOCS;", "DATA*",
     "SELECT ALL typeof(main.DOCS.data), main.DOCS.rowid from main.DOCS;"},
    // Positions and aliases in ORDER BY that fall on a large object sort by the column itself.
    {"select * from DOCS order by 3", "ID NAME DATA*",
     "SELECT DOCS.\"ID\", DOCS.\"NAME\", typeof(DOCS.\"DATA\"), DOCS.rowid from DOCS order by DOCS.\"DATA\""},
    {"select d.* from DOCS as d order by 3 desc, 1", "ID NAME DATA*",
     "SELECT d.\"ID\", d.\"NAME\", typeof(d.\"DATA\"), d.rowid from DOCS as d order by d.\"DATA\" desc, 1"},
    {"select id, data from DOCS order by 2 collate binary nulls last limit 5", "ID DATA*",
     "SELECT id, typeof(data), DOCS.rowid from DOCS order by data collate binary nulls last limit 5"},
    {"select id, data as d from DOCS order by d", "ID DATA*",
     "SELECT id, typeof(data), DOCS.rowid from DOCS order by data"},
    {"select data as name, name as data from DOCS order by name, data", "DATA* NAME",
     "SELECT typeof(data), name as data, DOCS.rowid from DOCS order by data, data"},
    {"select name, data from DOCS order by 1, length(data) limit 2", "NAME DATA*",
     "SELECT name, typeof(data), DOCS.rowid from DOCS order by 1, length(data) limit 2"},
    {"select data d from DOCS where d is not null", "DATA*", nullptr},
    {"select data d from DOCS order by length(d)", "DATA*", nullptr},
    // Sub-queries in the column list and in WHERE.
    {"select id, (select max(id) from DOCS) as m, data from DOCS", "ID - DATA*",
     "SELECT id, (select max(id) from DOCS) as m, typeof(data), DOCS.rowid from DOCS"},
    {"select data from DOCS where id in (select id from DOCS group by id order by 1)", "DATA*",
     "SELECT typeof(data), DOCS.rowid from DOCS where id in (select id from DOCS group by id order by 1)"},
    // Shapes whose rows or values a changed select list would change.
    {"select distinct data from DOCS", "DATA*", nullptr},
    {"select id, data from DOCS group by id", "ID DATA*", nullptr},
    {"select count(*) from DOCS", "-", nullptr},
    {"select max(data) from DOCS", "-", nullptr},
    {"select coalesce(max(id), 0), data from DOCS", "- DATA*", nullptr},
    {"select id, row_number() over (order by id) from DOCS", "ID -", nullptr},
    {"select data from DOCS union select data from DOCS", "DATA*", nullptr},
    {"select d.data from DOCS d join DOCS e on e.id = d.id", "DATA*", nullptr},
    {"select data from (select * from DOCS)", "DATA*", nullptr},
    {"select data || 'x' from DOCS", "DATA*", nullptr},
    {"select id from DOCS", "ID NAME", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Shapes, RowAddressQueryTest, ::testing::ValuesIn(kRewrites));

} // namespace
