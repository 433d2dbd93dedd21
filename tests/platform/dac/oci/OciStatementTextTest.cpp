// Tests of what the oci backend reads from statement types and texts.
#include "platform/dac/oci/OciStatementText.h"
#include "tests/platform/dac/QtPrinters.h"

#include <gtest/gtest.h>

using namespace dac::oci;

namespace {

TEST(OciStatementTraitsTest, ClassifiesEveryStatementType)
{
    struct Case {
        ub2 type;
        bool rows, changes, insert;
    } cases[] = {
        { OCI_STMT_SELECT, true, false, false }, { OCI_STMT_UPDATE, false, true, false },
        { OCI_STMT_DELETE, false, true, false }, { OCI_STMT_INSERT, false, true, true },
        { OCI_STMT_MERGE, false, true, false },  { OCI_STMT_CREATE, false, false, false },
        { OCI_STMT_DROP, false, false, false },  { OCI_STMT_ALTER, false, false, false },
        { OCI_STMT_BEGIN, false, false, false }, { OCI_STMT_DECLARE, false, false, false },
        { OCI_STMT_CALL, false, false, false },  { 0, false, false, false },
    };
    // SELECT alone returns rows; UPDATE, DELETE, INSERT and MERGE change rows, and only INSERT
    // counts as an insert; DDL, PL/SQL blocks, CALL and the unknown type 0 are none of the three.
    for (const Case& c : cases) {
        const StatementTraits traits = statementTraits(c.type);
        EXPECT_EQ(traits.returnsRows, c.rows) << c.type;
        EXPECT_EQ(traits.changesRows, c.changes) << c.type;
        EXPECT_EQ(traits.isInsert, c.insert) << c.type;
    }
}

// Expected result: table as written in FROM; withRowId, the text with the table's ROWID added to
// the select list; and one entry per select item, holding the column it names (upper-cased when
// unquoted), "*" for a star, or "" for an expression.
struct QueryCase {
    const char* sql;
    const char* table;     // nullptr: not a single-table query
    const char* withRowId;
    std::vector<const char*> baseColumns; // per item; "*" for a star
};

void PrintTo(const QueryCase& c, std::ostream* os)
{
    *os << c.sql;
}

class SingleTableQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(SingleTableQueryTest, RecognisesTheQueryAndAddsTheRowId)
{
    const QueryCase& c = GetParam();
    const SingleTableQuery query = analyzeSingleTableQuery(QString::fromUtf8(c.sql));
    // recognized must match whether a table is expected; the other fields are checked only for
    // recognised queries.
    ASSERT_EQ(query.recognized, c.table != nullptr);
    if (!c.table)
        return;
    EXPECT_EQ(query.table, QString::fromUtf8(c.table));
    EXPECT_EQ(query.withRowId, QString::fromUtf8(c.withRowId));
    ASSERT_EQ(query.items.size(), qsizetype(c.baseColumns.size()));
    for (size_t i = 0; i < c.baseColumns.size(); ++i) {
        const bool star = QLatin1String(c.baseColumns[i]) == QLatin1String("*");
        EXPECT_EQ(query.items[qsizetype(i)].star, star) << i;
        if (!star) {
            EXPECT_EQ(query.items[qsizetype(i)].baseColumn, QString::fromUtf8(c.baseColumns[i])) << i;
        }
    }
}

// Example: with FROM scott.docs d, the alias qualifies the added column, and " , d.ROWID" goes
// just before FROM; with no alias the table name is used, and a bare star becomes docs.*. Quotes,
// comments and string literals are skipped, so a from inside them is not taken as the clause, and
// the ROWID lands after a line comment's newline.
const QueryCase kQueries[] = {
    { "select * from docs", "docs", "select docs.* , docs.ROWID from docs", { "*" } },
    { "SELECT id, name AS n, \"Data\" \"D\" FROM scott.docs d WHERE id > :b1 ORDER BY id", "scott.docs",
        "SELECT id, name AS n, \"Data\" \"D\" , d.ROWID FROM scott.docs d WHERE id > :b1 ORDER BY id",
        { "ID", "NAME", "Data" } },
    { "select d.*, upper(name) u from \"My Docs\" d for update", "\"My Docs\"",
        "select d.*, upper(name) u , d.ROWID from \"My Docs\" d for update", { "*", "" } },
    { "select all s.docs.id, d.x from docs d", "docs", "select all s.docs.id, d.x , d.ROWID from docs d",
        { "ID", "X" } },
    { "select 'from a, b' s, rowid, rownum, 1 from t where c = 'group by'", "t",
        "select 'from a, b' s, rowid, rownum, 1 , t.ROWID from t where c = 'group by'", { "", "", "", "" } },
    { "select /*+ first_rows */ a -- from x, y\nfrom t", "t",
        "select /*+ first_rows */ a -- from x, y\n, t.ROWID from t", { "A" } },
    // Not a single table, or rows that a ROWID cannot name.
    { "select distinct a from t", nullptr, nullptr, {} },
    { "select unique a from t", nullptr, nullptr, {} },
    { "select a from t, u", nullptr, nullptr, {} },
    { "select a from t join u on t.id = u.id", nullptr, nullptr, {} },
    { "select a from t left outer join u on t.id = u.id", nullptr, nullptr, {} },
    { "select a from (select a from t)", nullptr, nullptr, {} },
    { "select a from t@remote", nullptr, nullptr, {} },
    { "select a, count(*) from t group by a", nullptr, nullptr, {} },
    { "select a from t where b in (select b from u) having count(*) > 1", nullptr, nullptr, {} },
    { "select a from t union select a from u", nullptr, nullptr, {} },
    { "select a from t minus select a from u", nullptr, nullptr, {} },
    { "select a from t connect by prior a = b", nullptr, nullptr, {} },
    { "select a from t partition (p1)", nullptr, nullptr, {} },
    { "select a from t sample (10)", nullptr, nullptr, {} },
    { "select t.*, t.* from t", nullptr, nullptr, {} },
    { "select a from", nullptr, nullptr, {} },
    { "select a from t where b = 'open", nullptr, nullptr, {} },
    { "with x as (select * from t) select * from x", nullptr, nullptr, {} },
    { "insert into t values (1)", nullptr, nullptr, {} },
    { "update t set a = 1", nullptr, nullptr, {} },
};

INSTANTIATE_TEST_SUITE_P(Queries, SingleTableQueryTest, ::testing::ValuesIn(kQueries));

TEST(BaseColumnsTest, AStarStandsForTheTableColumnsTheDescribeNames)
{
    // The describe lists five columns for three items; the star takes the two extra ones under the
    // names the describe gives, while the expression gets no base.
    const SingleTableQuery query = analyzeSingleTableQuery(QStringLiteral("select upper(a) ua, d.*, b from docs d"));
    ASSERT_TRUE(query.recognized);
    EXPECT_EQ(baseColumnsOf(query, { "UA", "ID", "Name", "DATA", "B" }),
        QStringList({ "", "ID", "Name", "DATA", "B" }));
}

TEST(BaseColumnsTest, ColumnsThatDoNotMatchTheItemsHaveNoBase)
{
    const SingleTableQuery query = analyzeSingleTableQuery(QStringLiteral("select a, b from t"));
    ASSERT_TRUE(query.recognized);
    EXPECT_EQ(baseColumnsOf(query, { "A", "B" }), QStringList({ "A", "B" }));
    // Three columns cannot be lined up with two non-star items, so none gets a base; an
    // unrecognised query gives no bases either.
    EXPECT_EQ(baseColumnsOf(query, { "A", "B", "C" }), QStringList({ "", "", "" }));
    EXPECT_EQ(baseColumnsOf(SingleTableQuery(), { "A" }), QStringList({ "" }));
}

} // namespace
