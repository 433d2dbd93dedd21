// Field kinds, their names, and mapping Oracle type names onto them.
#include "platform/dac/FieldType.h"

#include <QStringList>

namespace dac {

namespace {

QString simplifiedUpper(const QString& s)
{
    return s.simplified().toUpper();
}

// The number before any unit ("40 CHAR", "40 BYTE"); -1 for "*" or nothing.
int leadingNumber(const QString& s)
{
    const QString t = s.trimmed();
    qsizetype end = 0;
    while (end < t.size() && t[end].isDigit())
        ++end;
    if (end == 0)
        return -1;
    bool ok = false;
    const int n = t.left(end).toInt(&ok);
    return ok ? n : -1;
}

bool isNumberName(const QString& name)
{
    return name == u"NUMBER" || name == u"DECIMAL" || name == u"NUMERIC" || name == u"DEC";
}

bool isOneOf(const QString& name, std::initializer_list<const char16_t*> names)
{
    for (const char16_t* n : names) {
        if (name == QStringView(n))
            return true;
    }
    return false;
}

} // namespace

// Quoting, case and spacing are normalised first, so "varchar2(40  char)" and "VARCHAR2(40 CHAR)"
// give equal results; only the first bracket pair is read.
OracleType OracleType::parse(const QString& declaredType)
{
    OracleType t;
    const QString text = simplifiedUpper(declaredType);
    const qsizetype open = text.indexOf(QLatin1Char('('));
    // Without brackets the whole text is the name. A bare TIMESTAMP gets Oracle's default "(6)"
    // after its nine letters, so "timestamp with time zone" becomes "TIMESTAMP(6) WITH TIME ZONE".
    if (open < 0) {
        t.name = text;
        if (t.name.startsWith(u"TIMESTAMP") && !t.name.startsWith(u"TIMESTAMP("))
            t.name.insert(9, QStringLiteral("(6)"));
        return t;
    }
    // A missing ")" makes the arguments run to the end with no tail, so "NUMBER(12" still gives
    // precision 12.
    const qsizetype close = text.indexOf(QLatin1Char(')'), open);
    const QString head = text.left(open).trimmed();
    const QString args = text.mid(open + 1, (close < 0 ? text.size() : close) - open - 1);
    const QString tail = close < 0 ? QString() : text.mid(close + 1).trimmed();
    if (head == u"TIMESTAMP") {
        t.name = QStringLiteral("TIMESTAMP(%1)").arg(leadingNumber(args));
        if (!tail.isEmpty())
            t.name += QLatin1Char(' ') + tail;
        return t;
    }
    // Text after the bracket stays in the name and the bracket is dropped; "VARCHAR2(40 CHAR)"
    // gives name VARCHAR2 and length 40, since leadingNumber ignores the unit.
    t.name = tail.isEmpty() ? head : head + QLatin1Char(' ') + tail;
    const QStringList parts = args.split(QLatin1Char(','));
    const int first = leadingNumber(parts.value(0));
    // "NUMBER(12,2)" gives precision 12 and scale 2. "NUMBER(12)" gives precision 12 and scale 0.
    // "FLOAT(126)" gives precision 126 and leaves scale at -1.
    if (isNumberName(head) || head == u"FLOAT") {
        t.precision = first;
        if (parts.size() > 1) {
            bool ok = false;
            const int scale = parts[1].trimmed().toInt(&ok);
            t.scale = ok ? scale : -1;
        } else if (isNumberName(head) && first >= 0) {
            t.scale = 0;
        }
        if (isNumberName(head) && parts.value(0).trimmed() == u"*" && parts.size() > 1)
            t.precision = -1;
    } else {
        // Other types take the first number as length; a second number also fills precision and
        // scale, so "X(10,2)" gives length 10, precision 10 and scale 2.
        t.length = first;
        if (parts.size() > 1) {
            t.precision = first;
            t.scale = leadingNumber(parts[1]);
        }
    }
    return t;
}

FieldType fieldTypeFromOracle(const OracleType& type)
{
    // The name is normalised again so a hand-built OracleType in lower case or with extra blanks
    // still matches the exact comparisons below.
    const QString name = simplifiedUpper(type.name);
    if (isNumberName(name)) {
        const int p = type.precision;
        // A missing precision (-1) or a non-zero scale means ftFloat. Scale -1 next to a given
        // precision counts as an integer, as a dictionary describe may report it: NUMBER(5,2)
        // gives ftFloat and NUMBER(10) gives ftLargeint.
        if (p <= 0 || (type.scale != 0 && type.scale != -1))
            return ftFloat;
        // Bounds are inclusive: precision 4 gives ftSmallint, 9 gives ftInteger, 18 gives
        // ftLargeint and 19 falls through to ftFloat.
        if (p <= 4)
            return ftSmallint;
        if (p <= 9)
            return ftInteger;
        if (p <= 18)
            return ftLargeint;
        return ftFloat;
    }
    if (isOneOf(name, {u"FLOAT", u"BINARY_FLOAT", u"BINARY_DOUBLE", u"REAL", u"DOUBLE PRECISION", u"DOUBLE"}))
        return ftFloat;
    if (isOneOf(name, {u"INTEGER", u"INT", u"BIGINT"}))
        return ftLargeint;
    if (name == u"SMALLINT")
        return ftSmallint;
    if (isOneOf(name, {u"BOOLEAN", u"BOOL"}))
        return ftBoolean;
    if (isOneOf(name, {u"VARCHAR2", u"VARCHAR", u"CHAR VARYING", u"CHARACTER VARYING", u"ROWID", u"UROWID"}))
        return ftString;
    if (isOneOf(name, {u"NVARCHAR2", u"NVARCHAR", u"NCHAR VARYING", u"NATIONAL CHAR VARYING",
                       u"NATIONAL CHARACTER VARYING"}))
        return ftWideString;
    if (isOneOf(name, {u"CHAR", u"CHARACTER", u"NCHAR", u"NATIONAL CHAR", u"NATIONAL CHARACTER"}))
        return ftFixedChar;
    if (isOneOf(name, {u"DATE", u"DATETIME"}))
        return ftDateTime;
    if (name == u"TIME")
        return ftTime;
    // A prefix test, so "TIMESTAMP(6)", "TIMESTAMP(9) WITH TIME ZONE" and "TIMESTAMP(6) WITH LOCAL
    // TIME ZONE" all give ftTimeStamp.
    if (name.startsWith(u"TIMESTAMP"))
        return ftTimeStamp;
    if (name == u"RAW")
        return ftVarBytes;
    // Names are compared whole, so "LONG RAW" never matches the "LONG" test below and the order of
    // these tests does not matter for it.
    if (name == u"LONG RAW")
        return ftBlob;
    if (isOneOf(name, {u"BLOB", u"BFILE"}))
        return ftOraBlob;
    if (isOneOf(name, {u"LONG", u"TEXT"}))
        return ftMemo;
    if (isOneOf(name, {u"CLOB", u"XMLTYPE", u"SYS.XMLTYPE"}))
        return ftOraClob;
    if (name == u"NCLOB")
        return ftWideMemo;
    return ftUnknown;
}

// The size follows from the mapped field type, so every type not handled below, numbers included,
// reports 0.
int fieldSizeFromOracle(const OracleType& type)
{
    const FieldType ft = fieldTypeFromOracle(type);
    const QString name = simplifiedUpper(type.name);
    switch (ft) {
    case ftFixedChar:
        // CHAR without a length is one character: "CHAR" gives 1 and "CHAR(10)" gives 10.
        return type.length > 0 ? type.length : 1;
    case ftString:
        // ROWID always reports 18 whatever length was given; UROWID takes its length, or 0 without
        // one.
        if (name == u"ROWID")
            return 18;
        return type.length > 0 ? type.length : 0;
    case ftWideString:
    case ftVarBytes:
        return type.length > 0 ? type.length : 0;
    default:
        return 0;
    }
}

bool isLobFieldType(FieldType type)
{
    switch (type) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftOraBlob:
    case ftOraClob:
    case ftWideMemo:
        return true;
    default:
        return false;
    }
}

bool isCharacterLobFieldType(FieldType type)
{
    return type == ftMemo || type == ftFmtMemo || type == ftOraClob || type == ftWideMemo;
}

QString lobKindName(FieldType type)
{
    switch (type) {
    case ftOraBlob:
    case ftGraphic:
        return QStringLiteral("BLOB");
    case ftBlob:
        return QStringLiteral("LONG RAW");
    case ftOraClob:
    case ftFmtMemo:
        return QStringLiteral("CLOB");
    case ftWideMemo:
        return QStringLiteral("NCLOB");
    case ftMemo:
        return QStringLiteral("LONG");
    default:
        return QStringLiteral("LOB");
    }
}

bool isStringFieldType(FieldType type)
{
    return type == ftString || type == ftFixedChar || type == ftWideString;
}

bool isBinaryFieldType(FieldType type)
{
    return type == ftBytes || type == ftVarBytes || type == ftBlob || type == ftGraphic || type == ftOraBlob;
}

bool isDateTimeFieldType(FieldType type)
{
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp;
}

// The switch has no default, so a value outside the enumerators reaches the last line; for example
// 99 gives "ftUnknown(99)".
QString fieldTypeName(FieldType type)
{
    switch (type) {
    case ftUnknown: return QStringLiteral("ftUnknown");
    case ftString: return QStringLiteral("ftString");
    case ftSmallint: return QStringLiteral("ftSmallint");
    case ftInteger: return QStringLiteral("ftInteger");
    case ftWord: return QStringLiteral("ftWord");
    case ftBoolean: return QStringLiteral("ftBoolean");
    case ftFloat: return QStringLiteral("ftFloat");
    case ftCurrency: return QStringLiteral("ftCurrency");
    case ftBCD: return QStringLiteral("ftBCD");
    case ftDate: return QStringLiteral("ftDate");
    case ftTime: return QStringLiteral("ftTime");
    case ftDateTime: return QStringLiteral("ftDateTime");
    case ftBytes: return QStringLiteral("ftBytes");
    case ftVarBytes: return QStringLiteral("ftVarBytes");
    case ftAutoInc: return QStringLiteral("ftAutoInc");
    case ftBlob: return QStringLiteral("ftBlob");
    case ftMemo: return QStringLiteral("ftMemo");
    case ftGraphic: return QStringLiteral("ftGraphic");
    case ftFmtMemo: return QStringLiteral("ftFmtMemo");
    case ftFixedChar: return QStringLiteral("ftFixedChar");
    case ftWideString: return QStringLiteral("ftWideString");
    case ftLargeint: return QStringLiteral("ftLargeint");
    case ftOraBlob: return QStringLiteral("ftOraBlob");
    case ftOraClob: return QStringLiteral("ftOraClob");
    case ftTimeStamp: return QStringLiteral("ftTimeStamp");
    case ftFMTBcd: return QStringLiteral("ftFMTBcd");
    case ftWideMemo: return QStringLiteral("ftWideMemo");
    }
    return QStringLiteral("ftUnknown(%1)").arg(static_cast<int>(type));
}

} // namespace dac
