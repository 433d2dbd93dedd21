// How Oracle's data types travel between the server and the program.
#pragma once

// How Oracle's data types travel between the server and the program: the field type of a
// described column (through the shared type mapping), the external type and buffer of its
// define, the external type of a bind, and the 7-byte DATE form.

#include "platform/dac/FieldType.h"
#include "platform/dac/Value.h"
#include "platform/dac/oci/OciApi.h"

#include <QByteArray>
#include <QDateTime>

namespace dac::oci {

// What a describe tells of one select-list item.
struct ColumnDescription {
    ub2 dataType = 0;      // OCI_ATTR_DATA_TYPE
    ub2 dataSize = 0;      // OCI_ATTR_DATA_SIZE, bytes
    sb2 precision = 0;     // OCI_ATTR_PRECISION
    sb1 scale = 0;         // OCI_ATTR_SCALE
    ub2 charSize = 0;      // OCI_ATTR_CHAR_SIZE, characters
    ub1 charsetForm = 0;   // OCI_ATTR_CHARSET_FORM
};

// The Oracle type of a described column, as the shared mapping reads it. Type codes the
// backend cannot read give an empty name.
OracleType oracleTypeOf(const ColumnDescription& column);

enum class FetchKind {
    Scalar,      // one buffer of bufferSize bytes
    Piecewise,   // LONG and LONG RAW: read in pieces while the row is fetched
    Locator,     // BLOB, CLOB, NCLOB, BFILE: a LOB locator
    Unsupported, // object types, REFs, cursors and unknown codes
};

struct DefinePlan {
    OracleType oracleType;
    FieldType fieldType = ftUnknown;
    FetchKind kind = FetchKind::Scalar;
    ub2 externalType = SQLT_CHR;
    sb8 bufferSize = 0; // bytes of the scalar buffer
};

// Text travels as UTF-8 (the environment's character set is AL32UTF8): up to 4 bytes a
// character, whatever the database's own character set.
inline constexpr int kMaxBytesPerCharacter = 4;
// Bytes of a ROWID or UROWID as text.
inline constexpr sb8 kRowIdTextSize = 4000;
// Bytes of a value that is read as text although it is not of a character type (INTERVAL).
inline constexpr sb8 kOtherTextSize = 64;
// Bytes of the buffer that LONG and LONG RAW pieces are read into.
inline constexpr ub4 kLongPieceSize = 64 * 1024;

DefinePlan planDefine(const ColumnDescription& column);

// How a parameter value is bound.
enum class BindKind {
    Null,      // a null of the external type nullType
    Integer,   // SQLT_INT, 8 bytes
    Float,     // SQLT_FLT, a double
    Text,      // SQLT_CHR, UTF-8
    Bytes,     // SQLT_BIN
    Date,      // SQLT_DAT, 7 bytes
    LongText,  // SQLT_LNG, the whole value (LONG columns)
    LongBytes, // SQLT_LBI, the whole value (LONG RAW columns)
    TempBlob,  // a temporary BLOB written in chunks, bound by its locator
    TempClob,  // a temporary CLOB
    TempNclob, // a temporary NCLOB
};

struct BindPlan {
    BindKind kind = BindKind::Null;
    ub2 nullType = SQLT_CHR;  // for BindKind::Null
    bool nationalCharset = false; // bind in the national character set (NVARCHAR2, NCLOB)
};

// The parameter's declared kind decides for large objects and between text and bytes; the
// value's own kind otherwise.
BindPlan planBind(FieldType declared, const Value& value);

// Oracle's 7-byte DATE: century + 100, year of the century + 100, month, day, hour + 1,
// minute + 1, second + 1. Years 1 to 9999; fractions of a second are dropped.
QByteArray encodeOracleDate(const QDateTime& value);
// Invalid for bytes that are no such date.
QDateTime decodeOracleDate(const QByteArray& bytes);

// The length of the longest start of data that ends on a whole UTF-8 character (a chunk of
// text must not split one when it is written to a character LOB).
qsizetype completeUtf8Length(const char* data, qsizetype size);

} // namespace dac::oci
