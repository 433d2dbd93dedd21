/*
 * Checks how described Oracle column types become fetch plans, and how bound values choose their
 * bind types, plus two conversions that fetching and binding use. planDefine maps a
 * ColumnDescription to the reported Oracle type, a field type, a fetch kind, and the external type
 * and buffer size to define. planBind picks a BindKind from the declared field type together with
 * the value's own kind. The date tests pin the seven-byte DATE encoding both ways and its
 * refusals. completeUtf8Length decides where a chunk of UTF-8 text may be cut.
 */
#include "platform/dac/oci/OciTypes.h"
#include "tests/platform/dac/QtPrinters.h"

#include <gtest/gtest.h>

using namespace dac;
using namespace dac::oci;

namespace {

// One row: the described column, then what planDefine must report. A value of -1 for length,
// precision or scale means the type has none.
struct TypeCase {
    ColumnDescription column; // type code, bytes, precision, scale, characters, charset form
    const char* name;
    int length, precision, scale;
    FieldType fieldType;
    FetchKind kind;
    ub2 externalType;
    sb8 bufferSize;
};

void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << "type code " << c.column.dataType << " (" << c.name << ")";
}

class OciTypeMappingTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(OciTypeMappingTest, MapsTheDescribedColumn)
{
    const TypeCase& c = GetParam();
    const DefinePlan plan = planDefine(c.column);
    // The name carries a timestamp's fractional precision taken from its scale, so scale 6 gives
    // TIMESTAMP(6), while the value itself is fetched as a 7-byte DATE.
    EXPECT_EQ(plan.oracleType.name, QString::fromLatin1(c.name));
    EXPECT_EQ(plan.oracleType.length, c.length);
    EXPECT_EQ(plan.oracleType.precision, c.precision);
    EXPECT_EQ(plan.oracleType.scale, c.scale);
    // Field types are compared through fieldTypeName, so a mismatch prints names.
    EXPECT_EQ(fieldTypeName(plan.fieldType), fieldTypeName(c.fieldType));
    EXPECT_EQ(plan.kind, c.kind);
    // Unsupported plans, for object types, REFs, cursors and unknown codes such as 119 and 999,
    // have no external type to check.
    if (c.kind != FetchKind::Unsupported) {
        EXPECT_EQ(plan.externalType, c.externalType);
    }
    // Piecewise plans (LONG, LONG RAW) and Locator plans (LOBs, BFILE) are not sized here, so only
    // Scalar buffer sizes are compared. RAW uses its byte length, with 1 for RAW(0); row addresses
    // get 4000 bytes of text, and intervals and BOOLEAN get 64.
    if (c.kind == FetchKind::Scalar) {
        EXPECT_EQ(plan.bufferSize, c.bufferSize);
    }
}

constexpr ub1 I = SQLCS_IMPLICIT;
constexpr ub1 N = SQLCS_NCHAR;
using K = FetchKind;

// Text buffers take four bytes per character, using the character count when it is given and the
// byte count otherwise: 30 characters give 120, 10 bytes with no count give 40, and size zero
// still gets 4. NUMBER at scale 0 with precision 4, 9 or 18 fetches as an 8-byte integer of
// growing field type; precision 19 or any nonzero scale fetches as a double. Precision 0 with
// scale 0 is INTEGER, 126 with -127 is FLOAT, and 0 with -127 is NUMBER without precision.
const TypeCase kTypes[] = {
    // Character types: buffers hold 4 UTF-8 bytes a character.
    { { SQLT_CHR, 40, 0, 0, 40, I }, "VARCHAR2", 40, -1, -1, ftString, K::Scalar, SQLT_CHR, 160 },
    { { SQLT_CHR, 120, 0, 0, 30, I }, "VARCHAR2", 30, -1, -1, ftString, K::Scalar, SQLT_CHR, 120 },
    { { SQLT_CHR, 10, 0, 0, 0, I }, "VARCHAR2", 10, -1, -1, ftString, K::Scalar, SQLT_CHR, 40 },
    { { SQLT_CHR, 0, 0, 0, 0, I }, "VARCHAR2", 0, -1, -1, ftString, K::Scalar, SQLT_CHR, 4 },
    { { SQLT_CHR, 32767, 0, 0, 32767, I }, "VARCHAR2", 32767, -1, -1, ftString, K::Scalar, SQLT_CHR, 131068 },
    { { SQLT_CHR, 4000, 0, 0, 2000, N }, "NVARCHAR2", 2000, -1, -1, ftWideString, K::Scalar, SQLT_CHR, 8000 },
    { { SQLT_VCS, 20, 0, 0, 20, I }, "VARCHAR", 20, -1, -1, ftString, K::Scalar, SQLT_CHR, 80 },
    { { SQLT_AFC, 10, 0, 0, 10, I }, "CHAR", 10, -1, -1, ftFixedChar, K::Scalar, SQLT_CHR, 40 },
    { { SQLT_AFC, 2, 0, 0, 1, N }, "NCHAR", 1, -1, -1, ftFixedChar, K::Scalar, SQLT_CHR, 4 },
    // Numbers: integer kinds as 8-byte integers, the rest as doubles.
    { { SQLT_NUM, 22, 4, 0, 0, 0 }, "NUMBER", -1, 4, 0, ftSmallint, K::Scalar, SQLT_INT, 8 },
    { { SQLT_NUM, 22, 9, 0, 0, 0 }, "NUMBER", -1, 9, 0, ftInteger, K::Scalar, SQLT_INT, 8 },
    { { SQLT_NUM, 22, 18, 0, 0, 0 }, "NUMBER", -1, 18, 0, ftLargeint, K::Scalar, SQLT_INT, 8 },
    { { SQLT_NUM, 22, 19, 0, 0, 0 }, "NUMBER", -1, 19, 0, ftFloat, K::Scalar, SQLT_FLT, 8 },
    { { SQLT_NUM, 22, 12, 2, 0, 0 }, "NUMBER", -1, 12, 2, ftFloat, K::Scalar, SQLT_FLT, 8 },
    { { SQLT_NUM, 22, 0, -127, 0, 0 }, "NUMBER", -1, -1, -1, ftFloat, K::Scalar, SQLT_FLT, 8 },
    // INTEGER is NUMBER(*,0): no precision, scale 0.
    { { SQLT_NUM, 22, 0, 0, 0, 0 }, "INTEGER", -1, -1, -1, ftLargeint, K::Scalar, SQLT_INT, 8 },
    { { SQLT_NUM, 22, 126, -127, 0, 0 }, "FLOAT", -1, 126, -1, ftFloat, K::Scalar, SQLT_FLT, 8 },
    { { SQLT_IBFLOAT, 4, 0, 0, 0, 0 }, "BINARY_FLOAT", -1, -1, -1, ftFloat, K::Scalar, SQLT_FLT, 8 },
    { { SQLT_BFLOAT, 4, 0, 0, 0, 0 }, "BINARY_FLOAT", -1, -1, -1, ftFloat, K::Scalar, SQLT_FLT, 8 },
    { { SQLT_IBDOUBLE, 8, 0, 0, 0, 0 }, "BINARY_DOUBLE", -1, -1, -1, ftFloat, K::Scalar, SQLT_FLT, 8 },
    { { SQLT_BDOUBLE, 8, 0, 0, 0, 0 }, "BINARY_DOUBLE", -1, -1, -1, ftFloat, K::Scalar, SQLT_FLT, 8 },
    // Dates: all through the 7-byte DATE.
    { { SQLT_DAT, 7, 0, 0, 0, 0 }, "DATE", -1, -1, -1, ftDateTime, K::Scalar, SQLT_DAT, 7 },
    { { SQLT_TIMESTAMP, 11, 0, 6, 0, 0 }, "TIMESTAMP(6)", -1, -1, -1, ftTimeStamp, K::Scalar, SQLT_DAT, 7 },
    { { SQLT_TIMESTAMP_INTERNAL, 11, 0, 3, 0, 0 }, "TIMESTAMP(3)", -1, -1, -1, ftTimeStamp, K::Scalar, SQLT_DAT, 7 },
    { { SQLT_TIMESTAMP_TZ, 13, 0, 6, 0, 0 }, "TIMESTAMP(6) WITH TIME ZONE", -1, -1, -1, ftTimeStamp, K::Scalar, SQLT_DAT, 7 },
    { { SQLT_TIMESTAMP_TZ_INTERNAL, 13, 0, 9, 0, 0 }, "TIMESTAMP(9) WITH TIME ZONE", -1, -1, -1, ftTimeStamp, K::Scalar, SQLT_DAT, 7 },
    { { SQLT_TIMESTAMP_LTZ, 11, 0, 6, 0, 0 }, "TIMESTAMP(6) WITH LOCAL TIME ZONE", -1, -1, -1, ftTimeStamp, K::Scalar, SQLT_DAT, 7 },
    { { SQLT_TIMESTAMP_LTZ_INTERNAL, 11, 0, 0, 0, 0 }, "TIMESTAMP(0) WITH LOCAL TIME ZONE", -1, -1, -1, ftTimeStamp, K::Scalar, SQLT_DAT, 7 },
    // Bytes.
    { { SQLT_BIN, 16, 0, 0, 0, 0 }, "RAW", 16, -1, -1, ftVarBytes, K::Scalar, SQLT_BIN, 16 },
    { { SQLT_BIN, 0, 0, 0, 0, 0 }, "RAW", 0, -1, -1, ftVarBytes, K::Scalar, SQLT_BIN, 1 },
    // Row addresses as text.
    { { SQLT_RID, 10, 0, 0, 0, 0 }, "ROWID", -1, -1, -1, ftString, K::Scalar, SQLT_CHR, 4000 },
    { { SQLT_ROWID_INTERNAL, 10, 0, 0, 0, 0 }, "ROWID", -1, -1, -1, ftString, K::Scalar, SQLT_CHR, 4000 },
    { { SQLT_RDD, 10, 0, 0, 0, 0 }, "ROWID", -1, -1, -1, ftString, K::Scalar, SQLT_CHR, 4000 },
    { { SQLT_UROWID_INTERNAL, 4000, 0, 0, 0, 0 }, "UROWID", -1, -1, -1, ftString, K::Scalar, SQLT_CHR, 4000 },
    // Read as text, of no field type of their own.
    { { SQLT_INTERVAL_YM, 5, 2, 0, 0, 0 }, "INTERVAL YEAR TO MONTH", -1, -1, -1, ftUnknown, K::Scalar, SQLT_CHR, 64 },
    { { SQLT_INTERVAL_YM_INTERNAL, 5, 2, 0, 0, 0 }, "INTERVAL YEAR TO MONTH", -1, -1, -1, ftUnknown, K::Scalar, SQLT_CHR, 64 },
    { { SQLT_INTERVAL_DS, 11, 2, 6, 0, 0 }, "INTERVAL DAY TO SECOND", -1, -1, -1, ftUnknown, K::Scalar, SQLT_CHR, 64 },
    { { SQLT_INTERVAL_DS_INTERNAL, 11, 2, 6, 0, 0 }, "INTERVAL DAY TO SECOND", -1, -1, -1, ftUnknown, K::Scalar, SQLT_CHR, 64 },
    { { SQLT_BOL, 1, 0, 0, 0, 0 }, "BOOLEAN", -1, -1, -1, ftBoolean, K::Scalar, SQLT_CHR, 64 },
    // LONG and LONG RAW in pieces; LOBs through locators.
    { { SQLT_LNG, 0, 0, 0, 0, I }, "LONG", -1, -1, -1, ftMemo, K::Piecewise, SQLT_LNG, 0 },
    { { SQLT_LBI, 0, 0, 0, 0, 0 }, "LONG RAW", -1, -1, -1, ftBlob, K::Piecewise, SQLT_LBI, 0 },
    { { SQLT_CLOB, 4000, 0, 0, 0, I }, "CLOB", -1, -1, -1, ftOraClob, K::Locator, SQLT_CLOB, 0 },
    { { SQLT_CLOB, 4000, 0, 0, 0, N }, "NCLOB", -1, -1, -1, ftWideMemo, K::Locator, SQLT_CLOB, 0 },
    { { SQLT_BLOB, 4000, 0, 0, 0, 0 }, "BLOB", -1, -1, -1, ftOraBlob, K::Locator, SQLT_BLOB, 0 },
    { { SQLT_BFILEE, 530, 0, 0, 0, 0 }, "BFILE", -1, -1, -1, ftOraBlob, K::Locator, SQLT_BFILEE, 0 },
    // What cannot be read: object types (XMLTYPE among them), REFs, cursors, codes we do not know.
    { { SQLT_NTY, 0, 0, 0, 0, 0 }, "", -1, -1, -1, ftUnknown, K::Unsupported, 0, 0 },
    { { SQLT_REF, 0, 0, 0, 0, 0 }, "", -1, -1, -1, ftUnknown, K::Unsupported, 0, 0 },
    { { SQLT_RSET, 0, 0, 0, 0, 0 }, "", -1, -1, -1, ftUnknown, K::Unsupported, 0, 0 },
    { { 119, 0, 0, 0, 0, 0 }, "", -1, -1, -1, ftUnknown, K::Unsupported, 0, 0 },
    { { 999, 0, 0, 0, 0, 0 }, "", -1, -1, -1, ftUnknown, K::Unsupported, 0, 0 },
};

INSTANTIATE_TEST_SUITE_P(EveryTypeCode, OciTypeMappingTest, ::testing::ValuesIn(kTypes));

// Wraps text in an in-memory Lob for the bind cases.
std::shared_ptr<const Lob> memoryLob(const char* text)
{
    return makeMemoryLob(QByteArray(text));
}

TEST(OciBindPlanTest, TheDeclaredKindDecidesForLargeObjectsAndBetweenTextAndBytes)
{
    struct Case {
        FieldType declared;
        Value value;
        BindKind kind;
        bool national;
    } cases[] = {
        { ftUnknown, Value::fromInteger(7), BindKind::Integer, false },
        { ftFloat, Value::fromFloat(2.5), BindKind::Float, false },
        { ftString, Value::fromDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))), BindKind::Date, false },
        { ftUnknown, Value::fromString(QStringLiteral("x")), BindKind::Text, false },
        { ftWideString, Value::fromString(QStringLiteral("x")), BindKind::Text, true },
        { ftUnknown, Value::fromBytes("\x01\x02"), BindKind::Bytes, false },
        { ftVarBytes, Value::fromString(QStringLiteral("ab")), BindKind::Bytes, false },
        { ftString, Value::fromBytes("ab"), BindKind::Text, false },
        // Large objects: temporary LOBs for the LOB types, whole values for LONG and LONG RAW.
        { ftOraBlob, Value::fromLob(memoryLob("abc"), false), BindKind::TempBlob, false },
        { ftOraClob, Value::fromLob(memoryLob("abc"), true), BindKind::TempClob, false },
        { ftWideMemo, Value::fromLob(memoryLob("abc"), true), BindKind::TempNclob, true },
        { ftOraClob, Value::fromString(QStringLiteral("a long text")), BindKind::TempClob, false },
        { ftOraBlob, Value::fromBytes("abc"), BindKind::TempBlob, false },
        { ftBlob, Value::fromLob(memoryLob("abc"), false), BindKind::LongBytes, false },
        { ftGraphic, Value::fromBytes("abc"), BindKind::LongBytes, false },
        { ftMemo, Value::fromLob(memoryLob("abc"), true), BindKind::LongText, false },
        { ftFmtMemo, Value::fromString(QStringLiteral("abc")), BindKind::LongText, false },
        { ftUnknown, Value::fromLob(memoryLob("abc"), true), BindKind::TempClob, false },
        { ftString, Value::fromLob(memoryLob("abc"), false), BindKind::TempBlob, false },
        { ftOraClob, Value::fromInteger(5), BindKind::Integer, false },
    };
    // The declared type decides for LOB and LONG targets and between text and bytes; otherwise the
    // value's kind decides. Example: bytes declared ftString bind as Text and a string declared
    // ftVarBytes as Bytes; a LOB declared ftBlob binds as LongBytes but as TempBlob under
    // ftOraBlob. Under a non-LOB declared type, a LOB binds as TempClob or TempBlob by its text
    // flag. An integer declared ftOraClob stays Integer. Only ftWideString and ftWideMemo set
    // nationalCharset.
    for (const Case& c : cases) {
        const BindPlan plan = planBind(c.declared, c.value);
        EXPECT_EQ(plan.kind, c.kind) << fieldTypeName(c.declared).toStdString() << " kind " << int(c.value.kind());
        EXPECT_EQ(plan.nationalCharset, c.national) << fieldTypeName(c.declared).toStdString();
    }
}

TEST(OciBindPlanTest, ANullTakesTheTypeTheColumnAccepts)
{
    // A null still needs an external type: byte and BLOB columns take SQLT_BIN, dates and
    // timestamps SQLT_DAT, and CLOB and unknown columns SQLT_CHR; its kind is Null.
    EXPECT_EQ(planBind(ftOraBlob, Value()).nullType, SQLT_BIN);
    EXPECT_EQ(planBind(ftVarBytes, Value()).nullType, SQLT_BIN);
    EXPECT_EQ(planBind(ftDateTime, Value()).nullType, SQLT_DAT);
    EXPECT_EQ(planBind(ftTimeStamp, Value()).nullType, SQLT_DAT);
    EXPECT_EQ(planBind(ftOraClob, Value()).nullType, SQLT_CHR);
    EXPECT_EQ(planBind(ftUnknown, Value()).nullType, SQLT_CHR);
    EXPECT_EQ(planBind(ftUnknown, Value()).kind, BindKind::Null);
}

TEST(OciDateTest, EncodesAndDecodesTheSevenByteDate)
{
    struct Case {
        QDateTime value;
        QByteArray bytes;
    } cases[] = {
        { QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9)), QByteArray("\x78\x7C\x02\x1D\x0E\x06\x0A", 7) },
        { QDateTime(QDate(1, 1, 1), QTime(0, 0, 0)), QByteArray("\x64\x65\x01\x01\x01\x01\x01", 7) },
        { QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), QByteArray("\x77\xC7\x0C\x1F\x18\x3C\x3C", 7) },
        { QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), QByteArray("\xC7\xC7\x0C\x1F\x18\x3C\x3C", 7) },
    };
    for (const Case& c : cases) {
        // Each case must round-trip: encoding gives exactly the bytes, and decoding the bytes
        // gives back the same date and time; years 1 and 9999 are the bounds covered.
        EXPECT_EQ(encodeOracleDate(c.value), c.bytes) << c.value.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(decodeOracleDate(c.bytes), c.value) << c.value.toString(Qt::ISODate).toStdString();
    }
    // Fractions of a second are dropped.
    EXPECT_EQ(encodeOracleDate(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9, 500))), cases[0].bytes);
}

TEST(OciDateTest, RefusesWhatIsNoSuchDate)
{
    // An invalid QDateTime and years outside the range the round-trip cases cover, such as 10000
    // and -44, encode to an empty array.
    EXPECT_TRUE(encodeOracleDate(QDateTime()).isEmpty());
    EXPECT_TRUE(encodeOracleDate(QDateTime(QDate(10000, 1, 1), QTime(0, 0))).isEmpty());
    EXPECT_TRUE(encodeOracleDate(QDateTime(QDate(-44, 3, 15), QTime(0, 0))).isEmpty());
    EXPECT_FALSE(decodeOracleDate(QByteArray("\x78\x7C\x0D\x01\x01\x01\x01", 7)).isValid()); // month 13
    EXPECT_FALSE(decodeOracleDate(QByteArray("\x78\x7C\x02\x1E\x01\x01\x01", 7)).isValid()); // 30 February
    EXPECT_FALSE(decodeOracleDate(QByteArray("\x78\x7C\x02\x01\x19\x01\x01", 7)).isValid()); // hour 24
    EXPECT_FALSE(decodeOracleDate(QByteArray("\x63\x7C\x02\x01\x01\x01\x01", 7)).isValid()); // before Christ
    // A buffer shorter than seven bytes decodes to an invalid date.
    EXPECT_FALSE(decodeOracleDate(QByteArray("\x78\x7C\x02\x01\x01\x01", 6)).isValid());
}

TEST(OciUtf8Test, AChunkEndsOnAWholeCharacter)
{
    struct Case {
        QByteArray bytes;
        qsizetype complete;
    } cases[] = {
        { QByteArray(), 0 },
        { QByteArray("abc"), 3 },
        { QByteArray("ab\xC3"), 2 },
        { QByteArray("ab\xC3\xA9"), 4 },
        { QByteArray("\xE2\x82"), 0 },
        { QByteArray("a\xE2\x82\xAC"), 4 },
        { QByteArray("x\xF0\x9F\x98"), 1 },
        { QByteArray("x\xF0\x9F\x98\x80"), 5 },
        { QByteArray("\x80\x80\x80\x80\x80"), 5 }, // no lead byte in reach: not held back
    };
    // Counts the leading bytes that end on a whole character: a lead byte at the end without all
    // its continuation bytes is held back, so ab followed by a lone two-byte lead gives 2, and x
    // followed by three bytes of a four-byte sequence gives 1.
    for (const Case& c : cases)
        EXPECT_EQ(completeUtf8Length(c.bytes.constData(), c.bytes.size()), c.complete) << c.bytes.toHex().toStdString();
}

} // namespace
