/*
 * Checks how Oracle column types map to the library's field types and sizes, how declared type
 * text is parsed into an OracleType, and how an SQLite table declared with Oracle types yields the
 * same fields. The two parameterised suites run each row of kMappings and kParses as its own test
 * case. The fixture suites run SQL on the SqliteTestDatabase connection and open a DataSet over
 * it.
 */
#include "platform/dac/FieldType.h"
#include "tests/support/SqliteFixtures.h"

#include <gtest/gtest.h>

using namespace dac;

namespace {

// One row of the mapping table: the type as given, the field type fieldTypeFromOracle must return,
// and the size fieldSizeFromOracle must return, which is nonzero only for character, ROWID and RAW
// types.
struct MappingCase {
    OracleType type;
    FieldType expected;
    int size;
};

// Found by googletest through argument-dependent lookup, so a failing case is named by its type,
// for example NUMBER(-1,10,0), instead of by a dump of the struct's bytes.
void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << c.type.name.toStdString() << '(' << c.type.length << ',' << c.type.precision << ',' << c.type.scale << ')';
}

class FieldTypeMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(FieldTypeMappingTest, MapsTheOracleType)
{
    const MappingCase& c = GetParam();
    EXPECT_EQ(fieldTypeName(fieldTypeFromOracle(c.type)), fieldTypeName(c.expected));
    EXPECT_EQ(fieldSizeFromOracle(c.type), c.size);
}

// Builds an OracleType with -1 for each attribute left unset, so t("NUMBER", -1, 10, 0) is
// NUMBER(10) with no length.
OracleType t(const char* name, int length = -1, int precision = -1, int scale = -1)
{
    return OracleType{QString::fromLatin1(name), length, precision, scale};
}

// NUMBERs with scale 0 are split by precision: 1 to 4 give ftSmallint, 5 to 9 ftInteger, 10 to 18
// ftLargeint and 19 or more ftFloat. Any nonzero scale, negative included, or a missing precision
// gives ftFloat, and INTEGER gives ftLargeint. Sizes are the declared length, 1 for a bare CHAR
// and 18 for ROWID. Interval types map to ftUnknown.
const MappingCase kMappings[] = {
    {t("NUMBER", -1, 1, 0), ftSmallint, 0},
    {t("NUMBER", -1, 4, 0), ftSmallint, 0},
    {t("NUMBER", -1, 5, 0), ftInteger, 0},
    {t("NUMBER", -1, 9, 0), ftInteger, 0},
    {t("NUMBER", -1, 10, 0), ftLargeint, 0}, // a NUMBER(10) key is numeric for the importer
    {t("NUMBER", -1, 18, 0), ftLargeint, 0},
    {t("NUMBER", -1, 19, 0), ftFloat, 0},
    {t("NUMBER", -1, 38, 0), ftFloat, 0},
    {t("NUMBER", -1, 12, 2), ftFloat, 0},
    {t("NUMBER", -1, 5, -2), ftFloat, 0},
    {t("NUMBER"), ftFloat, 0},
    {t("NUMBER", -1, 0, -127), ftFloat, 0}, // the describe of a NUMBER without precision
    {t("NUMBER", -1, -1, 0), ftFloat, 0},   // NUMBER(*,0)
    {t("FLOAT", -1, 126), ftFloat, 0},
    {t("BINARY_DOUBLE"), ftFloat, 0},
    {t("BINARY_FLOAT"), ftFloat, 0},
    {t("INTEGER"), ftLargeint, 0},
    {t("VARCHAR2", 40), ftString, 40},
    {t("VARCHAR", 10), ftString, 10},
    {t("NVARCHAR2", 20), ftWideString, 20},
    {t("CHAR", 3), ftFixedChar, 3},
    {t("CHAR"), ftFixedChar, 1},
    {t("NCHAR", 2), ftFixedChar, 2},
    {t("ROWID"), ftString, 18},
    {t("DATE"), ftDateTime, 0},
    {t("TIMESTAMP(6)"), ftTimeStamp, 0},
    {t("TIMESTAMP(3) WITH TIME ZONE"), ftTimeStamp, 0},
    {t("RAW", 16), ftVarBytes, 16},
    {t("LONG RAW"), ftBlob, 0},
    {t("BLOB"), ftOraBlob, 0},
    {t("BFILE"), ftOraBlob, 0},
    {t("LONG"), ftMemo, 0},
    {t("CLOB"), ftOraClob, 0},
    {t("NCLOB"), ftWideMemo, 0},
    {t("XMLTYPE"), ftOraClob, 0},
    {t("INTERVAL DAY(2) TO SECOND(6)"), ftUnknown, 0},
    {t("number", -1, 3, 0), ftSmallint, 0}, // names in any case
};

INSTANTIATE_TEST_SUITE_P(Oracle, FieldTypeMappingTest, ::testing::ValuesIn(kMappings));

struct ParseCase {
    const char* text;
    OracleType expected;
};

class OracleTypeParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(OracleTypeParseTest, ReadsTheDeclaredType)
{
    const OracleType parsed = OracleType::parse(QString::fromLatin1(GetParam().text));
    const OracleType& e = GetParam().expected;
    EXPECT_EQ(parsed.name, e.name);
    EXPECT_EQ(parsed.length, e.length);
    EXPECT_EQ(parsed.precision, e.precision);
    EXPECT_EQ(parsed.scale, e.scale);
}

// parse upper-cases the name and collapses runs of spaces, and drops the CHAR length semantics of
// VARCHAR2(40 CHAR). It gives NUMBER(10) a scale of 0 while a bare NUMBER keeps every attribute at
// -1, and it reads the * precision as -1. A bare TIMESTAMP is named TIMESTAMP(6), and empty text
// gives an empty name.
const ParseCase kParses[] = {
    {"varchar2(40 char)", t("VARCHAR2", 40)},
    {"NUMBER(12,2)", t("NUMBER", -1, 12, 2)},
    {"NUMBER(10)", t("NUMBER", -1, 10, 0)},
    {"NUMBER", t("NUMBER")},
    {"NUMBER(*,0)", t("NUMBER", -1, -1, 0)},
    {"TIMESTAMP", t("TIMESTAMP(6)")},
    {"timestamp(3)  with   time zone", t("TIMESTAMP(3) WITH TIME ZONE")},
    {"RAW(16)", t("RAW", 16)},
    {"long  raw", t("LONG RAW")},
    {"", t("")},
};

INSTANTIATE_TEST_SUITE_P(Declared, OracleTypeParseTest, ::testing::ValuesIn(kParses));

// A table declared with Oracle types gives the fields an Oracle table gives.
class DeclaredTypesTest : public SqliteTestDatabase {};

TEST_F(DeclaredTypesTest, ColumnsOfOracleTypesGiveOracleFields)
{
    run(QStringLiteral("create table t (b BLOB, c CLOB, n NCLOB, l LONG, r RAW(16), v VARCHAR2(40), i NUMBER(10), "
                       "f NUMBER(12,2), d DATE, ts TIMESTAMP(6), x NUMBER)"));
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select * from t"));
    ds.open();
    // Types follow the declarations in column order. The table holds no rows, so the declared type
    // alone decides. NCLOB becomes a wide memo while CLOB stays ftOraClob.
    const std::vector<std::pair<FieldType, int>> expected = {
        {ftOraBlob, 0},  {ftOraClob, 0}, {ftWideMemo, 0},  {ftMemo, 0},      {ftVarBytes, 16}, {ftString, 40},
        {ftLargeint, 0}, {ftFloat, 0},   {ftDateTime, 0}, {ftTimeStamp, 0}, {ftFloat, 0}};
    ASSERT_EQ(ds.fieldCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < ds.fieldCount(); ++i) {
        SCOPED_TRACE(ds.field(i).name().toStdString());
        EXPECT_EQ(fieldTypeName(ds.field(i).dataType()), fieldTypeName(expected[i].first));
        EXPECT_EQ(ds.field(i).size(), expected[i].second);
    }
    // isBlob holds for the BLOB and CLOB columns but not for RAW(16), which maps to ftVarBytes.
    EXPECT_TRUE(ds.field(0).isBlob());
    EXPECT_TRUE(ds.field(1).isBlob());
    EXPECT_FALSE(ds.field(4).isBlob());
    // fieldByName matches F and f alike, and precision and scale come from the declared
    // NUMBER(12,2).
    EXPECT_EQ(ds.fieldByName(QStringLiteral("F")).precision(), 12);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("f")).scale(), 2);
}

// Columns with no declared type take the type of their value: integer gives ftLargeint, real
// ftFloat and text ftString. A blob literal gives plain ftBlob rather than ftOraBlob, and null
// falls back to ftString.
TEST_F(DeclaredTypesTest, ExpressionColumnsTakeTheTypeOfTheirFirstValue)
{
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select 1 as i, 2.5 as f, 'x' as s, x'00' as b, null as n"));
    ds.open();
    EXPECT_EQ(ds.field(0).dataType(), ftLargeint);
    EXPECT_EQ(ds.field(1).dataType(), ftFloat);
    EXPECT_EQ(ds.field(2).dataType(), ftString);
    EXPECT_EQ(ds.field(3).dataType(), ftBlob);
    EXPECT_EQ(ds.field(4).dataType(), ftString);
}

TEST_F(DeclaredTypesTest, ValuesReadAsTextInTheCLocaleWithDatesInOneForm)
{
    run(QStringLiteral("create table v (f NUMBER(12,2), big NUMBER(18), d DATE, ts TIMESTAMP(6), c CLOB, r RAW(4), e VARCHAR2(5));"
                       "insert into v values (1234.5, 9007199254740993, '2021-04-11 09:05:07', '2021-04-11 09:05:07.250', "
                       "'Grüße', x'41FF', null)"));
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select * from v"));
    ds.open();
    // Shown as 1234.5 with no trailing zeros, although the scale is 2.
    EXPECT_EQ(ds.field(0).asString(), QStringLiteral("1234.5"));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so exact text and integer
    // show that the value was not read through a double.
    EXPECT_EQ(ds.field(1).asString(), QStringLiteral("9007199254740993"));
    EXPECT_EQ(ds.field(1).asInteger(), 9007199254740993LL);
    // DATE and TIMESTAMP give the same text without a fraction, while asDateTime keeps the
    // timestamp's 250 milliseconds.
    EXPECT_EQ(ds.field(2).asString(), QStringLiteral("2021-04-11 09:05:07"));
    EXPECT_EQ(ds.field(2).asDateTime(), QDateTime(QDate(2021, 4, 11), QTime(9, 5, 7)));
    EXPECT_EQ(ds.field(3).asString(), QStringLiteral("2021-04-11 09:05:07"));
    EXPECT_EQ(ds.field(3).asDateTime().time().msec(), 250);
    EXPECT_EQ(ds.field(4).asString(), QStringLiteral("Grüße"));
    EXPECT_EQ(ds.field(4).asBytes(), QByteArray("Gr\xC3\xBC\xC3\x9F" "e"));
    EXPECT_EQ(ds.field(5).asBytes(), QByteArray("A\xFF"));
    // A null VARCHAR2 reads as a null QString.
    EXPECT_TRUE(ds.field(6).isNull());
    EXPECT_EQ(ds.field(6).asString(), QString());
}

} // namespace
