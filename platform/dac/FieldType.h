// The kinds of fields, parameters and result columns, and Oracle type names.
#pragma once

#include <QString>

namespace dac {

// The kind of a field, a parameter or a result column. The numbers are the classic ordinal
// codes of these kinds (ftBlob 15, ftOraClob 31, ...), so a code written anywhere keeps its
// meaning; kinds no backend produces are not listed.
enum FieldType : int {
    ftUnknown = 0,
    ftString = 1,      // character text of bounded length (VARCHAR2)
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftBCD = 8,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
    ftBytes = 12,      // fixed-length bytes
    ftVarBytes = 13,   // bytes of bounded length (RAW)
    ftAutoInc = 14,
    ftBlob = 15,       // binary large object (LONG RAW)
    ftMemo = 16,       // character large object (LONG)
    ftGraphic = 17,
    ftFmtMemo = 18,
    ftFixedChar = 23,  // blank-padded character text (CHAR)
    ftWideString = 24, // national character text (NVARCHAR2)
    ftLargeint = 25,
    ftOraBlob = 30,    // Oracle BLOB
    ftOraClob = 31,    // Oracle CLOB
    ftTimeStamp = 36,
    ftFMTBcd = 37,
    ftWideMemo = 39,   // national character large object (NCLOB)
};

// A column type as Oracle describes it: ALL_TAB_COLUMNS.DATA_TYPE or a describe of a result
// column, with its length, precision and scale. -1 means "not given" (NUMBER without
// precision, DATE without length). TIMESTAMP keeps its fractional digits in the name, as
// Oracle writes it ("TIMESTAMP(6)").
struct OracleType {
    QString name; // upper case, for example "VARCHAR2", "NUMBER", "TIMESTAMP(6)", "LONG RAW"
    int length = -1;
    int precision = -1;
    int scale = -1;

    // Reads a declared type text such as "varchar2(40 char)", "NUMBER(12,2)", "NUMBER(*,0)",
    // "TIMESTAMP(6) WITH TIME ZONE", "RAW(16)", "LONG RAW", "INTEGER": the name in upper case
    // with single blanks, the numbers in brackets as length (character and byte types) or
    // precision and scale (NUMBER, DECIMAL, NUMERIC, FLOAT). An empty text gives an empty name.
    static OracleType parse(const QString& declaredType);

    bool operator==(const OracleType&) const = default;
};

// The one mapping from an Oracle type description to a field type, shared by every backend
// (the sqlite backend feeds it the declared column types). Unknown names give ftUnknown.
//
//   Oracle type                                   field type      note
//   --------------------------------------------  --------------  ------------------------------
//   NUMBER(p) / NUMBER(p,0), p 1..4               ftSmallint      integer kinds are numeric for
//   NUMBER(p) / NUMBER(p,0), p 5..9               ftInteger       the importer's key test
//   NUMBER(p) / NUMBER(p,0), p 10..18             ftLargeint
//   NUMBER(p) / NUMBER(p,0), p 19..38             ftFloat         too wide for a 64-bit integer
//   NUMBER(p,s), s <> 0                           ftFloat
//   NUMBER (no precision), NUMBER(*,s)            ftFloat         Oracle's floating decimal
//   DECIMAL, NUMERIC (like NUMBER)                as NUMBER
//   FLOAT, BINARY_FLOAT, BINARY_DOUBLE, REAL,     ftFloat
//     DOUBLE PRECISION, DOUBLE
//   INTEGER, INT, BIGINT                          ftLargeint      Oracle stores NUMBER(38); in the
//   SMALLINT                                      ftSmallint      embedded engine a 64-bit integer
//   BOOLEAN                                       ftBoolean
//   VARCHAR2(n), VARCHAR(n), CHAR VARYING(n)      ftString        size n characters
//   NVARCHAR2(n), NCHAR VARYING(n)                ftWideString    size n characters
//   CHAR(n), CHARACTER(n)                         ftFixedChar     size n (1 without length)
//   NCHAR(n)                                      ftFixedChar     size n (1 without length)
//   ROWID, UROWID                                 ftString
//   DATE                                          ftDateTime      an Oracle DATE holds the time too
//   DATETIME                                      ftDateTime
//   TIME                                          ftTime
//   TIMESTAMP(n) [WITH [LOCAL] TIME ZONE]         ftTimeStamp     not a date kind for the importer
//   RAW(n)                                        ftVarBytes      size n bytes
//   LONG RAW                                      ftBlob
//   BLOB, BFILE                                   ftOraBlob
//   LONG                                          ftMemo
//   CLOB                                          ftOraClob
//   NCLOB                                         ftWideMemo
//   TEXT                                          ftMemo          the embedded engine's own text
//   XMLTYPE                                       ftOraClob
//   anything else                                 ftUnknown
FieldType fieldTypeFromOracle(const OracleType& type);

// The size a field of this type reports: characters of text types, bytes of RAW; 0 otherwise.
int fieldSizeFromOracle(const OracleType& type);

// Large objects: ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftOraBlob, ftOraClob, ftWideMemo.
bool isLobFieldType(FieldType type);
// Large objects holding characters: ftMemo, ftFmtMemo, ftOraClob, ftWideMemo.
bool isCharacterLobFieldType(FieldType type);
// The Oracle name of a large-object kind, as a grid shows it: "BLOB" (ftOraBlob, ftGraphic),
// "LONG RAW" (ftBlob), "CLOB" (ftOraClob, ftFmtMemo), "NCLOB" (ftWideMemo), "LONG" (ftMemo);
// "LOB" for any other type.
QString lobKindName(FieldType type);
// ftString, ftFixedChar, ftWideString.
bool isStringFieldType(FieldType type);
// ftBytes, ftVarBytes and the binary large objects.
bool isBinaryFieldType(FieldType type);
// ftDate, ftTime, ftDateTime, ftTimeStamp.
bool isDateTimeFieldType(FieldType type);

// The enumerator's name ("ftOraBlob"), for messages and tests.
QString fieldTypeName(FieldType type);

} // namespace dac
