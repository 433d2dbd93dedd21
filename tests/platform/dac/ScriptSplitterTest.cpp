// Tests of splitting Oracle and SQLite scripts into statements.
#include "platform/dac/Script.h"
#include "tests/platform/dac/QtPrinters.h"

#include <gtest/gtest.h>

using namespace dac;

namespace {

// The expected texts are the sql members of the result, listed in order.
struct SplitCase {
    const char* title;
    SqlDialect dialect;
    const char* script;
    std::vector<const char*> statements;
};

// gtest uses this overload to print a parameter, so a failing case is named by its title.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.title;
}

class ScriptSplitterTest : public ::testing::TestWithParam<SplitCase> {};

// Only the statement texts are compared, as whole lists, so both the count and the order of
// statements matter.
TEST_P(ScriptSplitterTest, SplitsIntoStatements)
{
    const SplitCase& c = GetParam();
    const QList<ScriptStatement> statements = splitScript(QString::fromUtf8(c.script), c.dialect);
    QStringList actual;
    for (const ScriptStatement& s : statements)
        actual << s.sql;
    QStringList expected;
    for (const char* s : c.statements)
        expected << QString::fromUtf8(s);
    EXPECT_EQ(actual, expected);
}

// A plain statement loses its final semicolon. A PL/SQL block (BEGIN, DECLARE, or CREATE of a
// procedure, trigger, package or type) keeps its END; and ends only at a line holding nothing but
// a slash and blanks, or at the end of the text. CREATE TABLE and CREATE OR REPLACE VIEW remain
// plain statements. Semicolons and slash lines inside literals, quoted names, comments and q'…'
// literals split nothing. A q' followed by a blank opens no q-quoted literal. Empty statements are
// dropped, and so is a comment that trails the last statement.
const SplitCase kCases[] = {
    {"plain statements lose their final semicolon", SqlDialect::Oracle,
     "create table t (a number);\ninsert into t values (1);\nselect * from t;\n",
     {"create table t (a number)", "insert into t values (1)", "select * from t"}},
    {"last statement without semicolon", SqlDialect::Oracle, "select 1 from dual;\nselect 2 from dual",
     {"select 1 from dual", "select 2 from dual"}},
    {"semicolons inside literals, names and comments", SqlDialect::Oracle,
     "insert into t values ('a;b', 'it''s;');\n"
     "select \"x;y\" from t -- comment; here\nwhere 1 = 1;\n"
     "select /* ; */ 2 from dual;",
     {"insert into t values ('a;b', 'it''s;')", "select \"x;y\" from t -- comment; here\nwhere 1 = 1",
      "select /* ; */ 2 from dual"}},
    {"q-quoted literals with any delimiter", SqlDialect::Oracle,
     "select q'[a;b]' from dual;\nselect Q'{x'; y}' from dual;\nselect nq'!;!' from dual;\nselect q'<';>' from dual;",
     {"select q'[a;b]' from dual", "select Q'{x'; y}' from dual", "select nq'!;!' from dual",
      "select q'<';>' from dual"}},
    {"a blank after q' opens no q-quoted literal", SqlDialect::Oracle,
     "select q' a;b' from dual;\nselect nq'\na;' from dual;",
     {"select q' a;b' from dual", "select nq'\na;' from dual"}},
    {"anonymous block ended by a slash line keeps END;", SqlDialect::Oracle,
     "begin\n  insert into t values (1);\n  commit;\nend;\n/\nselect * from t;",
     {"begin\n  insert into t values (1);\n  commit;\nend;", "select * from t"}},
    {"declare block and create or replace procedure", SqlDialect::Oracle,
     "DECLARE\n  n NUMBER;\nBEGIN\n  n := 1;\nEND;\n/\n"
     "CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND p;\n  /  \n",
     {"DECLARE\n  n NUMBER;\nBEGIN\n  n := 1;\nEND;", "CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND p;"}},
    {"trigger with :new and a block at the end of the text without slash", SqlDialect::Oracle,
     "create or replace editionable trigger trg before insert on t for each row\nbegin\n  :new.id := 1;\nend;",
     {"create or replace editionable trigger trg before insert on t for each row\nbegin\n  :new.id := 1;\nend;"}},
    {"package body and type are blocks", SqlDialect::Oracle,
     "create package body pk as procedure x is begin null; end; end;\n/\ncreate type tp as object (a number);\n/\n",
     {"create package body pk as procedure x is begin null; end; end;", "create type tp as object (a number);"}},
    {"create table is not a block even with OR in the name", SqlDialect::Oracle,
     "create table orders (a number);\ncreate or replace view v as select 1 x from dual;",
     {"create table orders (a number)", "create or replace view v as select 1 x from dual"}},
    {"slash line after a plain statement ends it; a slash in an expression does not", SqlDialect::Oracle,
     "select 4 / 2 from dual\n/\nselect 1 from dual;\n/\n",
     {"select 4 / 2 from dual", "select 1 from dual"}},
    {"slash line inside a comment or literal", SqlDialect::Oracle,
     "select '\n/\n' from dual;\n/*\n/\n*/ select 1 from dual;",
     {"select '\n/\n' from dual", "/*\n/\n*/ select 1 from dual"}},
    {"empty statements and trailing comments are left out", SqlDialect::Oracle,
     ";;\n  ;\nselect 1 from dual;; /* end */\n", {"select 1 from dual"}},
    {"CR LF line ends", SqlDialect::Oracle, "begin\r\n null;\r\nend;\r\n/\r\nselect 1 from dual;\r\n",
     {"begin\r\n null;\r\nend;", "select 1 from dual"}},
    {"sqlite: slash lines mean nothing, brackets and backticks quote", SqlDialect::SQLite,
     "select 4\n/\n2;\nselect [a;b], `c;d` from t;",
     {"select 4\n/\n2", "select [a;b], `c;d` from t"}},
    {"sqlite: trigger body with CASE ... END", SqlDialect::SQLite,
     "create temp trigger tr after insert on t begin\n"
     "  update t set a = case when new.a > 0 then 1 else 0 end;\n"
     "  delete from u;\nend;\ninsert into t values (1);",
     {"create temp trigger tr after insert on t begin\n  update t set a = case when new.a > 0 then 1 else 0 end;\n"
      "  delete from u;\nend",
      "insert into t values (1)"}},
    {"sqlite: BEGIN starts a transaction, not a block", SqlDialect::SQLite, "begin;\ninsert into t values (1);\ncommit;",
     {"begin", "insert into t values (1)", "commit"}},
};

// For SQLite a slash line means nothing, brackets and backticks quote like double quotes, and
// BEGIN is a plain transaction statement.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptSplitterTest, ::testing::ValuesIn(kCases));

TEST(ScriptSplitter, ReportsTheLineOfEveryStatement)
{
    const QList<ScriptStatement> statements =
        splitScript(QStringLiteral("\n-- first\nselect 1 from dual;\n\nbegin\n null;\nend;\n/\r\n\r\nselect 2\nfrom dual;"),
                    SqlDialect::Oracle);
    ASSERT_EQ(statements.size(), 3);
    EXPECT_EQ(statements[0].line, 2); // the comment before it belongs to it
    EXPECT_EQ(statements[0].sql, QStringLiteral("-- first\nselect 1 from dual"));
    EXPECT_EQ(statements[1].line, 5);
    EXPECT_EQ(statements[2].line, 10);
}

} // namespace
