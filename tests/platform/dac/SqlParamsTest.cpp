// Tests of finding the parameter markers of SQL texts.
#include "platform/dac/SqlParams.h"
#include "tests/platform/dac/QtPrinters.h"

#include <gtest/gtest.h>

using namespace dac;

namespace {

// names holds each distinct marker name once, in the order it first appears.
struct ParamCase {
    const char* title;
    SqlDialect dialect;
    const char* sql;
    std::vector<const char*> names;
    // A repeated name reuses the index of its first appearance.
    const char* withMarkers; // every marker replaced by "?" + 1-based index
};

void PrintTo(const ParamCase& c, std::ostream* os)
{
    *os << c.title;
}

class SqlParamsTest : public ::testing::TestWithParam<ParamCase> {};

TEST_P(SqlParamsTest, FindsTheMarkers)
{
    const ParamCase& c = GetParam();
    const ParsedSql parsed = parseSql(QString::fromUtf8(c.sql), c.dialect);
    QStringList expected;
    for (const char* n : c.names)
        expected << QString::fromUtf8(n);
    EXPECT_EQ(parsed.names, expected);
    // withMarkers calls the lambda with the zero-based index of each marker's name and puts the
    // returned text in place of the marker.
    EXPECT_EQ(parsed.withMarkers([](int i) { return QStringLiteral("?%1").arg(i + 1); }), QString::fromUtf8(c.withMarkers));
}

// Names are matched without regard to case and keep their first spelling, so :Id and :ID share ?3.
// A marker is a colon directly followed by a name character, so ":=", "::" and a colon followed by
// a blank are left as they are. Names may hold $, #, _, digits and non-ASCII letters, and ":1"
// gives the name "1".
const ParamCase kCases[] = {
    {"plain names, repeated in another case", SqlDialect::Oracle,
     "update t set a = :A, b = :b where id = :Id or id = :ID", {"A", "b", "Id"},
     "update t set a = ?1, b = ?2 where id = ?3 or id = ?3"},
    {"not inside literals, quoted names or comments", SqlDialect::Oracle,
     "select ':x', \":y\", q'[:z]' from t -- :c\n/* :d */ where a = :real", {"real"},
     "select ':x', \":y\", q'[:z]' from t -- :c\n/* :d */ where a = ?1"},
    {"assignment, cast and a lone colon are no markers", SqlDialect::Oracle,
     "begin x := 1; y := a::int; z := : w; end;", {}, "begin x := 1; y := a::int; z := : w; end;"},
    {"names with $, #, _ and digits; numbered markers", SqlDialect::Oracle,
     "insert into t values (:a$1, :b#_2, :1, :10)", {"a$1", "b#_2", "1", "10"},
     "insert into t values (?1, ?2, ?3, ?4)"},
    {"marker right after a bracket or operator", SqlDialect::Oracle, "select * from t where (a=:p1)and b>:p2",
     {"p1", "p2"}, "select * from t where (a=?1)and b>?2"},
    {"non-ASCII name", SqlDialect::Oracle, "select * from t where a = :größe", {"größe"},
     "select * from t where a = ?1"},
    {"sqlite brackets and backticks hide markers", SqlDialect::SQLite,
     "select [a:b], `c:d` from t where x = :x", {"x"}, "select [a:b], `c:d` from t where x = ?1"},
    {"an unterminated literal hides the rest", SqlDialect::Oracle, "select 'abc :x from t", {},
     "select 'abc :x from t"},
};

// An unterminated literal runs to the end of the text, so nothing after its opening quote counts
// as a marker.
INSTANTIATE_TEST_SUITE_P(Markers, SqlParamsTest, ::testing::ValuesIn(kCases));

TEST(SqlParams, TextIsTakenAsItIsWithoutParamCheck)
{
    // The third argument is false, so no markers are looked for: names stays empty and the text
    // comes back unchanged.
    const ParsedSql parsed = parseSql(QStringLiteral("select :a from t"), SqlDialect::Oracle, false);
    EXPECT_TRUE(parsed.names.isEmpty());
    EXPECT_EQ(parsed.withMarkers([](int) { return QStringLiteral("?"); }), QStringLiteral("select :a from t"));
}

} // namespace
