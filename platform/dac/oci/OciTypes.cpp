/*
 * Reads what a describe reports of a column as an Oracle type, and from it plans how the column is
 * defined for fetching and how a parameter value is bound. oracleTypeOf comes first: planDefine
 * passes its result to the shared fieldTypeFromOracle mapping, and the field type it gets back
 * decides whether a numeric column is fetched as an 8-byte integer or as a double. planBind works
 * only from the declared field type and the value's own kind. The DATE codec and the UTF-8
 * trimming helper are separate helpers, and no function keeps state between calls.
 */
#include "platform/dac/oci/OciTypes.h"

namespace dac::oci {

namespace {

// A scale outside 0 to 9 falls back to 6 digits: scale 3 with an empty suffix gives
// "TIMESTAMP(3)", while scale -1 gives "TIMESTAMP(6)".
QString timestampName(sb1 scale, const char* suffix)
{
    const int digits = scale >= 0 && scale <= 9 ? scale : 6;
    return QStringLiteral("TIMESTAMP(%1)%2").arg(digits).arg(QLatin1String(suffix));
}

// planDefine uses this to fetch a numeric column as SQLT_INT rather than SQLT_FLT.
bool isIntegerFieldType(FieldType type)
{
    return type == ftSmallint || type == ftInteger || type == ftLargeint;
}

} // namespace

OracleType oracleTypeOf(const ColumnDescription& column)
{
    const bool national = column.charsetForm == SQLCS_NCHAR;
    // The length is in characters when the describe gives a character size, and otherwise falls
    // back to the byte size: charSize 0 with dataSize 20 gives 20.
    const int characters = column.charSize > 0 ? column.charSize : column.dataSize;
    OracleType type;
    switch (column.dataType) {
    case SQLT_CHR:
        type.name = national ? QStringLiteral("NVARCHAR2") : QStringLiteral("VARCHAR2");
        type.length = characters;
        break;
    case SQLT_VCS:
        type.name = QStringLiteral("VARCHAR");
        type.length = characters;
        break;
    case SQLT_AFC:
        type.name = national ? QStringLiteral("NCHAR") : QStringLiteral("CHAR");
        type.length = characters;
        break;
    case SQLT_NUM:
        // No precision: NUMBER as declared without one (scale -127) or NUMBER(*,s).
        // A precision with scale -127: FLOAT(binary precision).
        // No precision with scale 0: NUMBER(*,0), which is what INTEGER is declared as.
        if (column.precision > 0 && column.scale == -127) {
            type.name = QStringLiteral("FLOAT");
            type.precision = column.precision;
        } else if (column.precision == 0 && column.scale == 0) {
            type.name = QStringLiteral("INTEGER");
        } else {
            type.name = QStringLiteral("NUMBER");
            // -1 stands for a precision or scale that is absent. Precision 10 with scale 2 gives
            // NUMBER(10,2); precision 0 with scale 2 gives precision -1 and scale 2; precision 0
            // with scale -127 gives -1 for both.
            type.precision = column.precision > 0 ? column.precision : -1;
            type.scale = column.scale == -127 ? -1 : column.scale;
        }
        break;
    case SQLT_LNG:
        type.name = QStringLiteral("LONG");
        break;
    case SQLT_DAT:
        type.name = QStringLiteral("DATE");
        break;
    case SQLT_BIN:
        type.name = QStringLiteral("RAW");
        type.length = column.dataSize;
        break;
    case SQLT_LBI:
        type.name = QStringLiteral("LONG RAW");
        break;
    case SQLT_RID:
    case SQLT_ROWID_INTERNAL:
    case SQLT_RDD:
        type.name = QStringLiteral("ROWID");
        break;
    case SQLT_UROWID_INTERNAL:
        type.name = QStringLiteral("UROWID");
        break;
    case SQLT_IBFLOAT:
    case SQLT_BFLOAT:
        type.name = QStringLiteral("BINARY_FLOAT");
        break;
    case SQLT_IBDOUBLE:
    case SQLT_BDOUBLE:
        type.name = QStringLiteral("BINARY_DOUBLE");
        break;
    case SQLT_CLOB:
        type.name = national ? QStringLiteral("NCLOB") : QStringLiteral("CLOB");
        break;
    case SQLT_BLOB:
        type.name = QStringLiteral("BLOB");
        break;
    case SQLT_BFILEE:
        type.name = QStringLiteral("BFILE");
        break;
    case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_INTERNAL:
        type.name = timestampName(column.scale, "");
        break;
    case SQLT_TIMESTAMP_TZ:
    case SQLT_TIMESTAMP_TZ_INTERNAL:
        type.name = timestampName(column.scale, " WITH TIME ZONE");
        break;
    case SQLT_TIMESTAMP_LTZ:
    case SQLT_TIMESTAMP_LTZ_INTERNAL:
        type.name = timestampName(column.scale, " WITH LOCAL TIME ZONE");
        break;
    case SQLT_INTERVAL_YM:
    case SQLT_INTERVAL_YM_INTERNAL:
        type.name = QStringLiteral("INTERVAL YEAR TO MONTH");
        break;
    case SQLT_INTERVAL_DS:
    case SQLT_INTERVAL_DS_INTERNAL:
        type.name = QStringLiteral("INTERVAL DAY TO SECOND");
        break;
    case SQLT_BOL:
        type.name = QStringLiteral("BOOLEAN");
        break;
    default:
        break;
    }
    return type;
}

DefinePlan planDefine(const ColumnDescription& column)
{
    DefinePlan plan;
    plan.oracleType = oracleTypeOf(column);
    // The field type is worked out before the switch because the numeric cases below choose their
    // external type from it.
    plan.fieldType = fieldTypeFromOracle(plan.oracleType);
    // Held as sb8 so that multiplying by kMaxBytesPerCharacter cannot overflow the ub2 sizes:
    // charSize 100 gives a 400-byte buffer.
    const sb8 characters = column.charSize > 0 ? column.charSize : column.dataSize;
    switch (column.dataType) {
    case SQLT_LNG:
    case SQLT_LBI:
        plan.kind = FetchKind::Piecewise;
        plan.externalType = column.dataType;
        break;
    case SQLT_CLOB:
    case SQLT_BLOB:
    case SQLT_BFILEE:
        plan.kind = FetchKind::Locator;
        plan.externalType = column.dataType;
        break;
    case SQLT_DAT:
    case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_INTERNAL:
    case SQLT_TIMESTAMP_TZ:
    case SQLT_TIMESTAMP_TZ_INTERNAL:
    case SQLT_TIMESTAMP_LTZ:
    case SQLT_TIMESTAMP_LTZ_INTERNAL:
        // Every date and timestamp kind is fetched into the 7-byte DATE form, so fractions of a
        // second and time zones are not read.
        plan.externalType = SQLT_DAT;
        plan.bufferSize = 7;
        break;
    case SQLT_BIN:
        plan.externalType = SQLT_BIN;
        // A RAW that is described with size 0 still gets a 1-byte buffer.
        plan.bufferSize = qMax<sb8>(column.dataSize, 1);
        break;
    case SQLT_NUM:
    case SQLT_IBFLOAT:
    case SQLT_BFLOAT:
    case SQLT_IBDOUBLE:
    case SQLT_BDOUBLE:
        plan.externalType = isIntegerFieldType(plan.fieldType) ? SQLT_INT : SQLT_FLT;
        // Eight bytes hold either an int64 or a double, whichever external type was chosen above.
        plan.bufferSize = 8;
        break;
    case SQLT_CHR:
    case SQLT_VCS:
    case SQLT_AFC:
        plan.externalType = SQLT_CHR;
        plan.bufferSize = qMax<sb8>(characters, 1) * kMaxBytesPerCharacter;
        break;
    case SQLT_RID:
    case SQLT_ROWID_INTERNAL:
    case SQLT_RDD:
    case SQLT_UROWID_INTERNAL:
        plan.externalType = SQLT_CHR;
        plan.bufferSize = kRowIdTextSize;
        break;
    case SQLT_INTERVAL_YM:
    case SQLT_INTERVAL_YM_INTERNAL:
    case SQLT_INTERVAL_DS:
    case SQLT_INTERVAL_DS_INTERNAL:
    case SQLT_BOL:
        plan.externalType = SQLT_CHR;
        plan.bufferSize = kOtherTextSize;
        break;
    default:
        plan.kind = FetchKind::Unsupported;
        // The field type is forced to ftUnknown, whatever the mapping gave for this type code.
        plan.fieldType = ftUnknown;
        break;
    }
    return plan;
}

BindPlan planBind(FieldType declared, const Value& value)
{
    BindPlan plan;
    // This is set before the null return, so a null that is declared wide is also marked as
    // national.
    plan.nationalCharset = declared == ftWideString || declared == ftWideMemo;
    const Value::Kind kind = value.kind();
    if (kind == Value::Kind::Null) {
        plan.kind = BindKind::Null;
        // A null still needs an external type: a binary declared type gives SQLT_BIN, a date-time
        // type gives SQLT_DAT, and every other type gives SQLT_CHR.
        plan.nullType = isBinaryFieldType(declared) ? SQLT_BIN
            : isDateTimeFieldType(declared)         ? SQLT_DAT
                                                    : SQLT_CHR;
        return plan;
    }
    const bool textOrBytes = kind == Value::Kind::Text || kind == Value::Kind::Bytes;
    // The large-object path is taken for a large-object value, or for text or bytes declared as a
    // LOB field type. ftBlob and ftGraphic are bound whole as LONG RAW, and the memo types as
    // LONG.
    if (kind == Value::Kind::LargeObject || (textOrBytes && isLobFieldType(declared))) {
        switch (declared) {
        case ftBlob:
        case ftGraphic:
            plan.kind = BindKind::LongBytes;
            break;
        case ftMemo:
        case ftFmtMemo:
            plan.kind = BindKind::LongText;
            break;
        case ftWideMemo:
            plan.kind = BindKind::TempNclob;
            break;
        case ftOraClob:
            plan.kind = BindKind::TempClob;
            break;
        case ftOraBlob:
            plan.kind = BindKind::TempBlob;
            break;
        default: {
            // For any other LOB declaration the value picks the kind: a large object by its own
            // character flag, and otherwise text gives a CLOB and bytes give a BLOB.
            const bool characters = kind == Value::Kind::LargeObject ? value.isCharacterLob()
                                                                      : kind == Value::Kind::Text;
            plan.kind = characters ? BindKind::TempClob : BindKind::TempBlob;
            break;
        }
        }
        return plan;
    }
    switch (kind) {
    case Value::Kind::Integer:
        plan.kind = BindKind::Integer;
        break;
    case Value::Kind::Float:
        plan.kind = BindKind::Float;
        break;
    case Value::Kind::DateTime:
        plan.kind = BindKind::Date;
        break;
    default:
        // For text, bytes and the remaining kinds, a binary declared type wins, then a string
        // declared type, and only then the value's own kind.
        if (isBinaryFieldType(declared))
            plan.kind = BindKind::Bytes;
        else if (isStringFieldType(declared))
            plan.kind = BindKind::Text;
        else
            plan.kind = kind == Value::Kind::Bytes ? BindKind::Bytes : BindKind::Text;
        break;
    }
    return plan;
}

QByteArray encodeOracleDate(const QDateTime& value)
{
    // An invalid value, or a year outside 1 to 9999, gives an empty array.
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    if (date.year() < 1 || date.year() > 9999)
        return {};
    QByteArray bytes(7, '\0');
    // Year 1234 gives 112 and 134; a time of 14:30:05 gives 15, 31 and 6.
    bytes[0] = static_cast<char>(date.year() / 100 + 100);
    bytes[1] = static_cast<char>(date.year() % 100 + 100);
    bytes[2] = static_cast<char>(date.month());
    bytes[3] = static_cast<char>(date.day());
    bytes[4] = static_cast<char>(time.hour() + 1);
    bytes[5] = static_cast<char>(time.minute() + 1);
    bytes[6] = static_cast<char>(time.second() + 1);
    return bytes;
}

QDateTime decodeOracleDate(const QByteArray& bytes)
{
    if (bytes.size() != 7)
        return {};
    const auto byte = [&](int i) { return static_cast<int>(static_cast<unsigned char>(bytes[i])); };
    // A century byte below 100 or a year byte outside 100 to 199 is rejected here. QDate and QTime
    // then reject the rest, such as month 13 or an hour byte of 0. The result carries no zone, so
    // Qt treats it as local time.
    if (byte(0) < 100 || byte(1) < 100 || byte(1) > 199)
        return {};
    const QDate date((byte(0) - 100) * 100 + byte(1) - 100, byte(2), byte(3));
    const QTime time(byte(4) - 1, byte(5) - 1, byte(6) - 1);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

qsizetype completeUtf8Length(const char* data, qsizetype size)
{
    // Look back for the first byte of the last character (at most 4 bytes back).
    qsizetype start = size;
    // Continuation bytes have the form 10xxxxxx, so the first byte that is not one marks where the
    // last character starts.
    for (int back = 1; back <= 4 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(data[size - back]);
        if ((byte & 0xC0) != 0x80) {
            start = size - back;
            break;
        }
    }
    if (start == size)
        return size; // only continuation bytes: nothing to keep back
    const auto lead = static_cast<unsigned char>(data[start]);
    // A lead byte of form 110xxxxx needs 2 bytes, 1110xxxx needs 3 and 11110xxx needs 4. Stray
    // bytes count as 1, so they are kept. If data ends with E2 82, start is size-2 and 3 bytes are
    // needed, so the 2 bytes are held back and the result is size-2. Size 0 returns 0.
    const qsizetype needed = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
        : (lead & 0xF8) == 0xF0                                     ? 4
                                                                    : 1;
    return size - start < needed ? start : size;
}

} // namespace dac::oci
