// The table creator: table descriptions to create scripts, and name cleaning and checks.
#include "db/TableCreator.h"

#include "db/DBUtils.h"
#include "db/SqlExecutor.h"
#include "db/TableInfo.h"
#include "db/dialects/CreateDBHelper.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

namespace {

// Function-local static, so the hook exists on first use whatever the order of static
// initialization; SetIndexSuffixSource writes it, nextSuffix reads it, and an empty function means
// the random source.
TTableCreator::SuffixSource& suffixSource()
{
    static TTableCreator::SuffixSource source;
    return source;
}

// A set source's value is returned unchanged and may lie outside 0 to 99, since the caller folds
// it into that range; without one, bounded(100) gives 0 to 99.
int nextSuffix()
{
    if (suffixSource())
        return suffixSource()();
    return int(QRandomGenerator::global()->bounded(100));
}

// Look-ups by name in the description's lists ignore letter case.
constexpr Qt::CaseSensitivity byName = Qt::CaseInsensitive;

QString valueOf(const NameValueList& List, const QString& Name)
{
    return List.value(Name, byName);
}

void setValueOf(NameValueList& List, const QString& Name, const QString& Value)
{
    List.setValue(Name, Value, byName);
}

// A number other than 0, or "true" in any letter case.
bool readsTrue(const QString& Value)
{
    return StrToBoolDef(Value, false);
}

// Matches the whole text, with no spaces allowed: an optional sign, digits with an optional
// fraction or a fraction after a bare dot, then an optional exponent. "-1.5e3", "7." and ".5"
// match; ".", "1e" and "0x10" do not.
bool isNumberLiteral(const QString& Text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(Text).hasMatch();
}

// Entries are removed one after another, each from the text the previous ones left, and letter
// case must match exactly.
QString removeAll(QString Text, const QStringList& Entries)
{
    for (const QString& entry : Entries)
        Text.remove(entry, Qt::CaseSensitive);
    return Text;
}

// Entries are replaced in list order, each in the text the previous ones left, and letter case
// must match exactly.
QString replaceAll(QString Text, const QStringList& Entries, const QString& By)
{
    for (const QString& entry : Entries)
        Text.replace(entry, By, Qt::CaseSensitive);
    return Text;
}

// Generated column and index names are compared without letter case, so "ID" and "id" count as a
// clash.
bool containsName(const QStringList& Names, const QString& Name)
{
    return Names.contains(Name, Qt::CaseInsensitive);
}

} // namespace

// Counts encoded bytes, not characters: "é" is 2 and "€" is 3.
int Utf8Length(const QString& Text)
{
    return int(Text.toUtf8().size());
}

// Walks the text one code point at a time and keeps the longest prefix whose UTF-8 fits. With 4
// bytes, "aé€" takes "a" (1) and "é" (2) for 3, then "€" (3) would make 6, so the result is "aé".
// A limit of 0 or below gives an empty text.
QString CutToUtf8Bytes(const QString& Text, int MaxBytes)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < Text.size()) {
        // A surrogate pair is measured and kept as one character of 4 bytes, so it is never split;
        // a lone surrogate is measured by itself.
        const bool pair = Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const int size = int(Text.mid(i, units).toUtf8().size());
        // Stops at the first character that does not fit, even if a later, shorter one would.
        if (bytes + size > MaxBytes)
            break;
        bytes += size;
        i += units;
    }
    return Text.left(i);
}

TTableCreator::~TTableCreator() = default;

// The source is shared by every creator in the process, not held per instance.
void TTableCreator::SetIndexSuffixSource(SuffixSource Source)
{
    suffixSource() = std::move(Source);
}

// Order matters: FillFieldTypes sets the dialect's DefaultType, and Helper must exist before
// BuildTypeModeList reads both. LoadDefaultFieldType runs last, so a configured type replaces
// DefaultType for columns while TypeModes keeps the dialect's own. The virtual fill and helper
// calls reach the subclass only once its constructor runs, which is why the call is made from
// there.
void TTableCreator::Initialize()
{
    FieldInfo = std::make_unique<TFieldInfo>();
    FillFieldTypes();
    FillLobTypes();
    QuoteChars = {QStringLiteral("\""), QStringLiteral("["), QStringLiteral("]")};
    InvalidChars = {QStringLiteral("("), QStringLiteral(")"), QStringLiteral("'"), QStringLiteral("#"), QStringLiteral("$")};
    SeparatorChars = {QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("|"), QStringLiteral("/"),
                      QStringLiteral("."), QStringLiteral(","), QStringLiteral(";"), QStringLiteral(":"),
                      QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("<br/>"), QStringLiteral("<br>")};
    // Fullwidth left and right parentheses: replaced by "_" like separators but never reported by
    // FindInvalidChars.
    WideParenChars = {QString(QChar(0xFF08)), QString(QChar(0xFF09))};
    Helper = CreateDBHelper();
    BuildTypeModeList();
    LoadDefaultFieldType();
}

void TTableCreator::BuildTypeModeList()
{
    TypeModes = {DefaultType.toLower(), Helper->GetLongTextColumnType().toLower()};
}

void TTableCreator::LoadDefaultFieldType()
{
    // An empty setting leaves the default that FillFieldTypes set.
    if (!TDBImportSettings::DefaultFieldType.isEmpty())
        DefaultType = TDBImportSettings::DefaultFieldType;
}

QString TTableCreator::GetQuotedTableName() const
{
    return Helper->QuoteTableName(TableInfo->Schema, TableInfo->TableName);
}

QString TTableCreator::GetQuotedFieldName(const QString& Name) const
{
    return Helper->QuoteName(Name);
}

// Steps: trim; drop quote characters, then invalid ones; for field names, merge dotted parts while
// "." is still there to split on; turn separators and fullwidth parentheses into "_"; cut to the
// byte limit; adjust case last. For Oracle, the field ' "Order Date" ' becomes 'Order Date', then
// 'Order_Date', then 'ORDER_DATE'.
QString TTableCreator::CleanName(QString Name, bool Dotted, int MaxLength) const
{
    Name = removeAll(removeAll(Trim(Name), QuoteChars), InvalidChars);
    if (Dotted)
        Name = NormalizeDottedName(Name);
    Name = replaceAll(replaceAll(Name, SeparatorChars, QStringLiteral("_")), WideParenChars, QStringLiteral("_"));
    return AdjustNameCase(CutToUtf8Bytes(Name, MaxLength));
}

QString TTableCreator::NormalizeTableName(const QString& Name) const
{
    return CleanName(Name, false, MaxTableNameLength());
}

QString TTableCreator::NormalizeFieldName(const QString& Name) const
{
    return CleanName(Name, true, MaxFieldNameLength());
}

// Compares adjacent dotted pieces and edits the first match of a piece in the text built so far. A
// plural followed by its singular drops the plural: "orders.order.id" becomes "order.id". A dashed
// piece whose part after the first dash begins the next piece keeps only its part before the dash:
// "shop-item.item_id" becomes "shop.item_id". CleanName then turns these into "order_id" and
// "shop_item_id".
QString TTableCreator::NormalizeDottedName(const QString& Name) const
{
    if (!Name.contains(QLatin1Char('.')))
        return Name;
    const QStringList pieces = Name.split(QLatin1Char('.'));
    QString result = Name;
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        const QString& next = pieces[i + 1];
        if (piece == next + QLatin1Char('s')) {
            const QString head = piece + QLatin1Char('.');
            const qsizetype at = result.indexOf(head);
            result = at < 0 ? QString() : result.mid(at + head.size());
        } else if (piece.contains(QLatin1Char('-'))) {
            const qsizetype dash = piece.indexOf(QLatin1Char('-'));
            const QString before = piece.left(dash);
            const QString after = piece.mid(dash + 1);
            if (!after.isEmpty() && next.startsWith(after)) {
                const qsizetype at = result.indexOf(piece);
                if (at >= 0)
                    result.replace(at, piece.size(), before);
                else
                    result = before;
            }
        }
    }
    return result;
}

// Invalid characters are listed before separators, each entry found once and followed by a space,
// so "a.b,c" gives ". , ". Quote characters and fullwidth parentheses are never listed.
QString TTableCreator::FindInvalidChars(const QString& Name) const
{
    QString found;
    for (const QStringList* list : {&InvalidChars, &SeparatorChars}) {
        for (const QString& entry : *list) {
            if (Name.contains(entry, Qt::CaseSensitive))
                found += entry + QLatin1Char(' ');
        }
    }
    return found;
}

// Length is checked first, in UTF-8 bytes: with Oracle's 30, a name of 16 "é" (32 bytes) is
// refused for its length, and an overlong name with invalid characters reports only the length.
QString TTableCreator::CheckName(const QString& Name, const QString& What, int MaxLength) const
{
    if (Utf8Length(Name) > MaxLength)
        return What + QStringLiteral(" Name length can not > ") + QString::number(MaxLength) + QLatin1Char('.');
    const QString found = FindInvalidChars(Name);
    if (!found.isEmpty())
        return What + QStringLiteral(" Name can not contain char \" ") + found + QStringLiteral(" \".");
    return QString();
}

QString TTableCreator::CheckTableName(const QString& Name) const
{
    return CheckName(Name, QStringLiteral("Table"), MaxTableNameLength());
}

QString TTableCreator::CheckFieldName(const QString& Name) const
{
    return CheckName(Name, QStringLiteral("Field"), MaxFieldNameLength());
}

QString TTableCreator::CheckIndexName(const QString& Name) const
{
    return CheckName(Name, QStringLiteral("Index"), MaxFieldNameLength());
}

// Every pair is checked before anything is written, so a refusal leaves the description as it was.
// Names equal in exact case pass here, and BuildColumnNames numbers them later.
void TTableCreator::BuildScript()
{
    const QStringList& names = TableInfo->FieldNames;
    for (qsizetype i = 0; i < names.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (names[i].compare(names[j], Qt::CaseInsensitive) == 0 && names[i] != names[j])
                throw Exception(QStringLiteral("Column names \"%1\" and \"%2\" differ only in letter case.")
                                    .arg(names[j], names[i]));
        }
    }
    // Must come before the create statement, because LoadFieldInfo reads the NotNulls entries
    // written here.
    MarkNotNullColumns();
    BuildCreateTableSQL();
    BuildCreateIndexSQL();
}

// Writes into the caller's description; "-1" is a number other than 0, so readsTrue accepts it
// later.
void TTableCreator::MarkNotNullColumns()
{
    const NameValueList& keys = TableInfo->PrimaryKeys;
    for (int i = 0; i < keys.count(); ++i) {
        if (readsTrue(keys.valueAt(i)))
            setValueOf(TableInfo->NotNulls, keys.nameAt(i), QStringLiteral("-1"));
    }
    const NameValueList& kinds = TableInfo->IndexTypes;
    for (int i = 0; i < kinds.count(); ++i) {
        if (kinds.valueAt(i) != u"UNIQUE")
            continue;
        const QString columns = valueOf(TableInfo->IndexColumns, kinds.nameAt(i));
        // A list containing a comma names several columns, and none of them is marked.
        if (!columns.isEmpty() && !columns.contains(QLatin1Char(',')))
            setValueOf(TableInfo->NotNulls, columns, QStringLiteral("-1"));
    }
}

// Names are cut to the byte limit but not otherwise cleaned. A name that clashes, ignoring case,
// with an earlier one gets "_2", "_3", ... with its text cut so the whole still fits. With Oracle,
// two fields sharing their first 30 bytes are both cut to those 30, and the second becomes its
// first 28 bytes plus "_2".
void TTableCreator::BuildColumnNames()
{
    ColumnNames.clear();
    const int limit = MaxFieldNameLength();
    for (const QString& field : TableInfo->FieldNames) {
        QString name = CutToUtf8Bytes(field, limit);
        if (containsName(ColumnNames, name)) {
            for (int number = 2;; ++number) {
                const QString suffix = QLatin1Char('_') + QString::number(number);
                const QString numbered = CutToUtf8Bytes(name, limit - int(suffix.size())) + suffix;
                if (!containsName(ColumnNames, numbered)) {
                    name = numbered;
                    break;
                }
            }
        }
        ColumnNames << name;
    }
}

void TTableCreator::LoadFieldInfo(int Index)
{
    // Values are looked up by the description's own name, so a column renamed to stay apart
    // from another keeps its type and flags.
    const QString source = TableInfo->FieldNames[Index];
    // FieldInfo is one object reused for every column, and each call overwrites all of its fields.
    FieldInfo->FieldName = ColumnNames[Index];
    FieldInfo->DataType = valueOf(TableInfo->FieldTypes, source);
    FieldInfo->NotNull = readsTrue(valueOf(TableInfo->NotNulls, source));
    FieldInfo->PrimaryKey = readsTrue(valueOf(TableInfo->PrimaryKeys, source));
    FieldInfo->AutoIncrement = readsTrue(valueOf(TableInfo->AutoIncrements, source));
    // Trimmed: "  0 " is stored as "0", and a value of only spaces counts as no default.
    FieldInfo->DefaultValue = Trim(valueOf(TableInfo->DefaultValues, source));
    if (FieldInfo->DataType.isEmpty())
        FieldInfo->DataType = DefaultType;
}

QString TTableCreator::NormalizedTableName() const
{
    return NormalizeTableName(TableInfo->TableName);
}

// Each column line ends in ",\r\n". Clauses follow the order type, default, not null;
// AddAutoIncrement then gets the whole line, so a dialect may place its clause anywhere in it. Key
// columns are gathered in table order into one constraint.
void TTableCreator::BuildCreateTableSQL()
{
    BuildColumnNames();
    CreateTableSQL = QStringLiteral("create table ") + GetQuotedTableName() + QStringLiteral(" (\r\n");
    QString keys;
    for (int i = 0; i < ColumnNames.size(); ++i) {
        LoadFieldInfo(i);
        QString line = GetQuotedFieldName(FieldInfo->FieldName) + QLatin1Char(' ') + GetColumnType(FieldInfo->DataType);
        if (!FieldInfo->DefaultValue.isEmpty())
            line += GetDefaultClause();
        if (FieldInfo->NotNull)
            line += QStringLiteral(" not null ");
        if (FieldInfo->AutoIncrement)
            line = AddAutoIncrement(line);
        if (FieldInfo->PrimaryKey)
            keys += GetQuotedFieldName(FieldInfo->FieldName) + QLatin1Char(',');
        CreateTableSQL += line + QStringLiteral(",\r\n");
    }
    // With keys, the last column's comma separates it from the CONSTRAINT line that follows.
    if (!keys.isEmpty()) {
        keys.chop(1);
        QString name = QStringLiteral("pk_") + NormalizedTableName();
        name.remove(QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char('_'));
        // The constraint name is unquoted and cut to the field-name limit: for an Oracle table
        // name of 30 bytes, "pk_" plus that name is 33 bytes and loses its last 3.
        CreateTableSQL += QStringLiteral("CONSTRAINT ") + CutToUtf8Bytes(name, MaxFieldNameLength())
                        + QStringLiteral(" PRIMARY KEY(") + keys + QLatin1Char(')');
    } else {
        // Trimming drops the final line break so the last column's comma can be chopped; with no
        // columns the text becomes "create table T (" followed by "\r\n)".
        CreateTableSQL = Trim(CreateTableSQL);
        if (CreateTableSQL.endsWith(QLatin1Char(',')))
            CreateTableSQL.chop(1);
    }
    CreateTableSQL += QStringLiteral("\r\n)") + GetCreateTableSuffix();
}

// True when any one listed column is a primary-key column, not only when all are; the list is
// split on "," as it stands.
bool TTableCreator::IndexUsesPrimaryKey(const QString& Columns) const
{
    for (const QString& column : Columns.split(QLatin1Char(','))) {
        if (readsTrue(valueOf(TableInfo->PrimaryKeys, column)))
            return true;
    }
    return false;
}

// Unlike CleanName: no dotted merge, no case change, spaces are removed rather than turned into
// "_", and for dialects not scoped to a table the table name is appended unless it already ends
// the name. For Oracle with table "orders", "ix date" becomes "ix date_ORDERS", then
// "ixdate_ORDERS".
QString TTableCreator::BuildIndexName(const QString& IndexName) const
{
    // The index name is written unquoted, so it gets the same cleaning as a table name
    // (letter case aside).
    QString name = removeAll(removeAll(Trim(IndexName), QuoteChars), InvalidChars);
    name = replaceAll(name, WideParenChars, QStringLiteral("_"));
    const QString table = NormalizedTableName();
    if (!IndexNameScopedToTable() && !name.endsWith(table, Qt::CaseInsensitive))
        name += QLatin1Char('_') + table;
    name.remove(QLatin1Char(' '));
    name = replaceAll(name, SeparatorChars, QStringLiteral("_"));
    return CutToUtf8Bytes(name, MaxFieldNameLength());
}

QString TTableCreator::QuoteColumnList(const QString& Columns) const
{
    QStringList quoted;
    for (const QString& column : Columns.split(QLatin1Char(',')))
        quoted << GetQuotedFieldName(column);
    return quoted.join(QLatin1Char(','));
}

// Indexes that include any primary-key column are skipped. A name that clashes, ignoring case,
// with an earlier index of this table gets a numeric suffix in place of the base's last bytes.
void TTableCreator::BuildCreateIndexSQL()
{
    IndexSQL.clear();
    QStringList used;
    const NameValueList& indexes = TableInfo->IndexColumns;
    for (int i = 0; i < indexes.count(); ++i) {
        const QString columns = indexes.valueAt(i);
        if (IndexUsesPrimaryKey(columns))
            continue;
        const QString kind = valueOf(TableInfo->IndexTypes, indexes.nameAt(i));
        const QString base = BuildIndexName(indexes.nameAt(i));
        QString name = base;
        // A base of 3 bytes or fewer is used as it is, since dropping 3 bytes would leave nothing
        // of it.
        if (Utf8Length(base) > 3) {
            QSet<int> tried;
            int counter = 100;
            while (containsName(used, name)) {
                int number;
                if (tried.size() < 100) {
                    // Folds any value, negative ones too, into 0 to 99 (-7 gives 93). Stepping
                    // past tried numbers makes the first 100 attempts cover 0 to 99 once each;
                    // after that, 100, 101, ... are used.
                    number = ((nextSuffix() % 100) + 100) % 100;
                    while (tried.contains(number))
                        number = (number + 1) % 100;
                    tried.insert(number);
                } else {
                    number = counter++;
                }
                const QString suffix = QLatin1Char('_') + QString::number(number);
                // One- and two-digit suffixes replace 3 bytes and longer ones replace their own
                // length, so the result is never longer than the base. Base "IX_ORDERS": 7 gives
                // "IX_ORD_7", 42 gives "IX_ORD_42", 100 gives "IX_OR_100".
                const int drop = number < 100 ? 3 : int(suffix.size());
                name = CutToUtf8Bytes(base, Utf8Length(base) - drop) + suffix;
            }
        }
        used << name;
        // The index name is written unquoted, and only the exact type "UNIQUE" makes a unique
        // index.
        IndexSQL << QStringLiteral("create ") + (kind == u"UNIQUE" ? QStringLiteral("unique ") : QString())
                        + QStringLiteral("index ") + name + QStringLiteral(" on ") + GetQuotedTableName()
                        + QStringLiteral(" (") + QuoteColumnList(columns) + QLatin1Char(')');
    }
}

// Create table first, then the indexes in order, each followed by ";" only where it lacks one,
// joined by "\r\n".
QString TTableCreator::GetScript() const
{
    const auto ended = [](const QString& statement) {
        return statement.endsWith(QLatin1Char(';')) ? statement : statement + QLatin1Char(';');
    };
    QString script = ended(CreateTableSQL);
    for (const QString& statement : IndexSQL)
        script += QStringLiteral("\r\n") + ended(statement);
    return script;
}

// A missing runner raises before BeforeExecute; if the runner raises, AfterExecute is not called.
bool TTableCreator::ExecuteSQL(const QString& SQL)
{
    if (!SqlExecutor)
        throw Exception(QStringLiteral("The table creator has no script runner."));
    BeforeExecute();
    const bool result = SqlExecutor->Execute(SQL);
    AfterExecute();
    return result;
}

TOracleTableCreator::TOracleTableCreator()
{
    Initialize();
}

// The "::" reaches the free function; unqualified, the name would find this member, which takes no
// provider name.
std::unique_ptr<TDBHelper> TOracleTableCreator::CreateDBHelper() const
{
    return ::CreateDBHelper(QStringLiteral("Oracle"));
}

// DefaultType is set here so that BuildTypeModeList, which Initialize runs afterwards, sees it.
void TOracleTableCreator::FillFieldTypes()
{
    FieldTypes = {QStringLiteral("binary_double"), QStringLiteral("binary_float"), QStringLiteral("blob"),
                  QStringLiteral("clob"), QStringLiteral("char(255)"), QStringLiteral("date"), QStringLiteral("long"),
                  QStringLiteral("long raw"), QStringLiteral("nclob"), QStringLiteral("number"),
                  QStringLiteral("nvarchar2(255)"), QStringLiteral("raw(2000)"), QStringLiteral("timestamp"),
                  QStringLiteral("timestamp with local time zone"), QStringLiteral("timestamp with time zone"),
                  QStringLiteral("varchar2(255)")};
    DefaultType = QStringLiteral("nvarchar2(255)");
}

void TOracleTableCreator::FillLobTypes()
{
    LobTypes = {QStringLiteral("blob"), QStringLiteral("clob"), QStringLiteral("long"), QStringLiteral("long raw"),
                QStringLiteral("nclob")};
}

// Only ASCII a to z are raised, so the UTF-8 length stays the same and the earlier cut still
// holds: "Straße" becomes "STRAßE".
QString TOracleTableCreator::AdjustNameCase(const QString& Name) const
{
    QString result = Name;
    for (QChar& c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

// The type is compared exactly as written. "date" always gets sysdate, and any type containing
// "timestamp" gets CURRENT_TIMESTAMP, whatever the value. "number(1)" reads "true" or "false" in
// any case as 1 or 0 and writes a number literal bare. Everything else is a quoted literal escaped
// by the helper, so "5" on a "number" column is written '5'.
QString TOracleTableCreator::GetDefaultClause() const
{
    const QString& type = FieldInfo->DataType;
    const QString& value = FieldInfo->DefaultValue;
    const auto literal = [&] { return QStringLiteral(" DEFAULT '") + Helper->EscapeString(value) + QStringLiteral("' "); };
    if (type == u"date")
        return QStringLiteral(" DEFAULT sysdate ");
    if (type.contains(QLatin1String("timestamp")))
        return QStringLiteral(" DEFAULT CURRENT_TIMESTAMP ");
    if (type == u"number(1)") {
        const QString lower = value.toLower();
        if (lower == u"false")
            return QStringLiteral(" DEFAULT 0 ");
        if (lower == u"true")
            return QStringLiteral(" DEFAULT 1 ");
        if (isNumberLiteral(value))
            return QStringLiteral(" DEFAULT ") + value + QLatin1Char(' ');
        return literal();
    }
    return literal();
}
