/*
 * Reads the structure of a database: which schemas, tables and views exist, a table's columns with
 * types, nullability and defaults, its indexes and primary key, and a column-to-type list.
 * TDBDictionary works through the connection's generic metadata (dac::MetaData) and uses a dialect
 * helper, chosen by provider name, for quoting. TUniDBDictionary adds the table and view name
 * lists and makes queries. TOracleDBDictionary replaces the lookups with queries on the Oracle
 * catalog views, binding the table as :t and the owner as :o. SetConnection must come first,
 * because the methods read through Connection and the helper. Results go into TTableInfo's
 * name/value lists, keyed by column or index name.
 */
#include "db/DBDictionary.h"

#include "app/Log.h"
#include "db/DBObjectFactory.h"
#include "db/DBUtils.h"
#include "db/dialects/DBHelper.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "platform/dac/MetaData.h"

namespace {

// A number of the metadata, or the empty text when the platform gives none.
QString numberText(int value)
{
    return value < 0 ? QString() : QString::number(value);
}

// "decimal(p,s)": the type with its precision and scale (empty when not given).
QString decimalTypeText(const QString& type, int precision, int scale)
{
    // A negative number means unknown and prints as nothing: ("decimal", 10, 2) gives
    // "decimal(10,2)" and ("decimal", -1, -1) gives "decimal(,)".
    return type + QLatin1Char('(') + numberText(precision) + QLatin1Char(',') + numberText(scale) + QLatin1Char(')');
}

// The comparison is exact and case-sensitive, so callers lowercase the text before asking.
bool isOneOf(const QString& text, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (text == QLatin1String(name))
            return true;
    }
    return false;
}

QString fieldText(const dac::DataSet& query, const char* name)
{
    return query.fieldByName(QLatin1String(name)).asString();
}

// Opens the query, hands every row to the reader, closes it (also when reading fails).
template <class Reader>
void readRows(dac::DataSet& query, Reader reader)
{
    // Forward-only is set before opening. Closing on a throw and then rethrowing leaves the data
    // set closed either way, so the same object can take new SQL afterwards, as
    // TOracleDBDictionary::GetTableInfo does with its three statements.
    query.setForwardOnly(true);
    query.open();
    try {
        while (!query.eof()) {
            reader(query);
            query.next();
        }
    } catch (...) {
        query.close();
        throw;
    }
    query.close();
}

} // namespace

TDBDictionary::TDBDictionary() = default;

TDBDictionary::~TDBDictionary() = default;

void TDBDictionary::SetConnection(dac::Connection* Connection)
{
    this->Connection = Connection;
    // The helper is replaced on every call and follows the provider name; with a null connection
    // the name passed is empty.
    Helper = TDBObjectFactory::CreateDBHelper(Connection ? Connection->providerName() : QString());
}

const TDBHelper& TDBDictionary::helper() const
{
    // The quoting calls reach this point, so a provider without a dialect raises here with its
    // name in the message.
    if (!Helper)
        throw Exception(QStringLiteral("There is no SQL dialect for the provider \"%1\"").arg(GetProviderName()));
    return *Helper;
}

void TDBDictionary::GetColumns(const QString& Schema, const QString& Table, TTableInfo& Info)
{
    // Dereferences Connection, so SetConnection with a non-null connection must come first.
    const dac::MetaData metaData(*Connection);
    for (const dac::TableColumn& column : metaData.columns(NormalizeName(Schema), NormalizeName(Table))) {
        const QString t = column.dataType.toLower();
        QString typeText = t;
        if (isOneOf(t, {"decimal", "numeric"})) {
            typeText = decimalTypeText(t, column.precision, column.scale);
        } else if (isOneOf(t, {"varchar", "nvarchar", "varchar2", "nvarchar2", "vargraphic", "varbinary"})) {
            const QString length = column.length == -1 ? QStringLiteral("MAX") : QString::number(column.length);
            typeText = t + QLatin1Char('(') + length + QLatin1Char(')');
        } else if (isOneOf(t, {"char", "nchar"})) {
            typeText = t + QLatin1Char('(') + QString::number(column.length) + QLatin1Char(')');
        }
        Info.FieldNames << column.name;
        Info.FieldTypes.setValue(column.name, typeText);
        // NotNulls holds "1" for a column that rejects nulls and "0" otherwise; the Oracle version
        // below uses the same values.
        Info.NotNulls.setValue(column.name, column.nullable ? QStringLiteral("0") : QStringLiteral("1"));
        Info.DefaultValues.setValue(column.name, column.defaultValue);
    }
}

void TDBDictionary::GetIndexes(const QString& Schema, const QString& Table, TTableInfo& Info)
{
    const dac::MetaData metaData(*Connection);
    for (const dac::TableIndex& index : metaData.indexes(NormalizeName(Schema), NormalizeName(Table)))
        Info.IndexTypes.setValue(index.name, index.unique ? QStringLiteral("UNIQUE") : QStringLiteral("NON_UNIQUE"));
    for (const dac::IndexColumn& column : metaData.indexColumns(Schema, Table)) {
        const int at = Info.IndexColumns.indexOf(column.indexName);
        if (at >= 0)
            Info.IndexColumns.setValue(column.indexName, Info.IndexColumns.valueAt(at) + QLatin1Char(',') + column.columnName);
        else
            Info.IndexColumns.setValue(column.indexName, column.columnName);
    }
}

void TDBDictionary::GetPrimaryKeys(const QString&, const QString&, TTableInfo&)
{
}

QString TDBDictionary::NormalizeName(const QString& Name) const
{
    // The base passes names through unchanged.
    return Name;
}

NameValueList TDBDictionary::GetDBFieldTypes(const QString& Schema, const QString& Table)
{
    TLog::GetGlobalLogger()->Info(QStringLiteral("TDBDictionary.GetDBFieldTypes: ") + NormalizeName(Schema)
                                  + QLatin1Char('.') + NormalizeName(Table));
    NameValueList types;
    const dac::MetaData metaData(*Connection);
    for (const dac::TableColumn& column : metaData.columns(NormalizeName(Schema), NormalizeName(Table))) {
        const QString t = column.dataType.toLower();
        QString typeText = t;
        // Same type text as GetColumns for decimal and numeric; char, varchar and the other listed
        // types get their length in parentheses.
        if (isOneOf(t, {"decimal", "numeric"})) {
            typeText = decimalTypeText(t, column.precision, column.scale);
        } else if (isOneOf(t, {"varchar", "nvarchar", "char", "nchar", "vargraphic", "varbinary"})) {
            typeText = t + QLatin1Char('(') + QString::number(column.length) + QLatin1Char(')');
        }
        types.setValue(column.name, typeText);
    }
    return types;
}

std::unique_ptr<TTableInfo> TDBDictionary::GetTableInfo(const QString& Schema, const QString& Table)
{
    TLog::GetGlobalLogger()->Info(QStringLiteral("TDBDictionary.GetTableInfo: ") + NormalizeName(Schema)
                                  + QLatin1Char('.') + NormalizeName(Table));
    // Columns, then indexes, then primary keys fill one object; Schema and TableName keep the
    // caller's spelling.
    auto info = std::make_unique<TTableInfo>();
    info->Schema = Schema;
    info->TableName = Table;
    GetColumns(Schema, Table, *info);
    GetIndexes(Schema, Table, *info);
    GetPrimaryKeys(Schema, Table, *info);
    return info;
}

QStringList TDBDictionary::GetUniqueKeyColumns(const QString& Schema, const QString& Table)
{
    TTableInfo info;
    GetIndexes(Schema, Table, info);
    QStringList columns;
    // Keeps only unique indexes over exactly one column, judged by the absence of a comma: a
    // unique index on "A" adds A, and one on "A,B" adds nothing.
    for (int i = 0; i < info.IndexTypes.count(); ++i) {
        if (info.IndexTypes.valueAt(i) != QLatin1String("UNIQUE"))
            continue;
        const QString indexColumns = info.IndexColumns.value(info.IndexTypes.nameAt(i));
        if (!indexColumns.contains(QLatin1Char(',')))
            columns << indexColumns;
    }
    return columns;
}

QString TDBDictionary::GetDropTableSQL(const QString& Schema, const QString& Table) const
{
    return QStringLiteral("drop table ") + QuoteTableName(Schema, Table);
}

QString TDBDictionary::GetProviderName() const
{
    return Connection ? Connection->providerName() : QString();
}

bool TDBDictionary::HasSchemas() const
{
    // The name is compared lowercased, so "SQLite" and "sqlite" both report no schemas. An unset
    // connection gives an empty name and counts as having schemas.
    const QString provider = GetProviderName().toLower();
    return !isOneOf(provider, {"access", "sqlite", "dbf"});
}

QString TDBDictionary::GetDatabaseName() const
{
    return Connection ? Connection->database() : QString();
}

QString TDBDictionary::QuoteName(const QString& Name) const
{
    return helper().QuoteName(Name);
}

QString TDBDictionary::QuoteTableName(const QString& Schema, const QString& Table) const
{
    return helper().QuoteTableName(Schema, Table);
}

QString TDBDictionary::GetSelectAllSQL(const QString& Schema, const QString& Table) const
{
    return QStringLiteral("select * from ") + QuoteTableName(Schema, Table);
}

qint64 TDBDictionary::GetRecordCount(const QString& Query)
{
    try {
        dac::DataSet query(Connection);
        query.setForwardOnly(true);
        // The query becomes a derived table, e.g. "select count(1) from (select * from T) a". Any
        // failure returns 0, so 0 means either no rows or an error.
        query.setSql(QStringLiteral("select count(1) from (") + Query + QStringLiteral(") a"));
        query.open();
        return query.field(0).asInteger();
    } catch (const std::exception&) {
        return 0;
    }
}

QString TUniDBDictionary::GetConnectionText() const
{
    return Connection ? ::GetConnectionText(*Connection) : QString();
}

QStringList TUniDBDictionary::GetTables(const QString& Schema)
{
    return GetObjectNames(Schema, QStringLiteral("TABLE"));
}

QStringList TUniDBDictionary::GetViews(const QString& Schema)
{
    return GetObjectNames(Schema, QStringLiteral("VIEW"));
}

QStringList TUniDBDictionary::GetObjectNames(const QString& Schema, const QString& ObjectType)
{
    // Only "TABLE" and "VIEW" map to a kind; any other type word gives an empty list without
    // touching the connection.
    dac::MetaData::ObjectKind kind;
    if (ObjectType == QLatin1String("TABLE"))
        kind = dac::MetaData::ObjectKind::Table;
    else if (ObjectType == QLatin1String("VIEW"))
        kind = dac::MetaData::ObjectKind::View;
    else
        return {};
    try {
        return dac::MetaData(*Connection).objectNames(NormalizeName(Schema), kind);
    } catch (const std::exception& e) {
        raiseWithContext(e, {});
    }
}

std::unique_ptr<dac::DataSet> TUniDBDictionary::CreateQuery() const
{
    // A new data set on the current connection for each call; the caller owns it.
    return std::make_unique<dac::DataSet>(Connection);
}

QStringList TOracleDBDictionary::GetSchemas()
{
    const auto query = CreateQuery();
    // All users plus a literal PUBLIC row, sorted by the first column.
    query->setSql(QStringLiteral(
        "select username from sys.all_users  union all  select 'PUBLIC' username from dual  order by 1"));
    QStringList schemas;
    readRows(*query, [&](const dac::DataSet& q) { schemas << q.field(0).asString(); });
    return schemas;
}

QString TOracleDBDictionary::GetCurrentSchema()
{
    const auto query = CreateQuery();
    query->setSql(QStringLiteral("select SYS_CONTEXT('USERENV','CURRENT_SCHEMA') CURRENT_SCHEMA from dual"));
    query->setForwardOnly(true);
    query->open();
    // No row gives an empty schema; a value that is found is trimmed.
    const QString schema = query->isEmpty() ? QString() : Trim(query->field(0).asString());
    query->close();
    return schema;
}

NameValueList TOracleDBDictionary::GetDBFieldTypes(const QString& Schema, const QString& Table)
{
    const auto query = CreateQuery();
    // The owner filter and its :o binding are added only for a non-empty Schema. Both names are
    // dequoted before binding, so "My Table" in quotes is bound as My Table.
    QString sql = QStringLiteral("SELECT COLUMN_NAME,DATA_TYPE FROM ALL_TAB_COLUMNS WHERE TABLE_NAME=:t ");
    if (!Schema.isEmpty())
        sql += QStringLiteral(" and OWNER=:o ");
    sql += QStringLiteral(" order by COLUMN_ID");
    query->setSql(sql);
    query->paramByName(QStringLiteral("t")).setString(DequoteName(Table));
    if (!Schema.isEmpty())
        query->paramByName(QStringLiteral("o")).setString(DequoteName(Schema));
    NameValueList types;
    readRows(*query, [&](const dac::DataSet& q) {
        // The types are DATA_TYPE as read, with no length or precision appended.
        types.setValue(fieldText(q, "COLUMN_NAME"), fieldText(q, "DATA_TYPE"));
    });
    return types;
}

std::unique_ptr<TTableInfo> TOracleDBDictionary::GetTableInfo(const QString& Schema, const QString& Table)
{
    TLog::GetGlobalLogger()->Info(QStringLiteral("TOracleDBDictionary.GetTableInfo: ") + Schema + QLatin1Char('.')
                                  + Table);
    auto info = std::make_unique<TTableInfo>();
    info->Schema = Schema;
    info->TableName = Table;
    const QString T = DequoteName(Table);
    const QString S = DequoteName(Schema);
    const bool withOwner = !Schema.isEmpty();
    const auto query = CreateQuery();
    // Run after each setSql so that the new statement gets :t and, with an owner, :o.
    const auto bind = [&] {
        query->paramByName(QStringLiteral("t")).setString(T);
        if (withOwner)
            query->paramByName(QStringLiteral("o")).setString(S);
    };

    QString sql = QStringLiteral("SELECT COLUMN_NAME,DATA_TYPE,CHAR_LENGTH,DATA_PRECISION,DATA_SCALE, NULLABLE, "
                                 "DATA_DEFAULT FROM ALL_TAB_COLUMNS WHERE TABLE_NAME=:t ");
    if (withOwner)
        sql += QStringLiteral(" and OWNER=:o ");
    sql += QStringLiteral(" order by COLUMN_ID");
    query->setSql(sql);
    bind();
    readRows(*query, [&](const dac::DataSet& q) {
        const QString name = fieldText(q, "COLUMN_NAME");
        const QString t = fieldText(q, "DATA_TYPE").toLower();
        QString typeText = t;
        // Number columns get precision and scale, e.g. "number(10,0)". Any type containing "char",
        // such as varchar2 or nchar, gets CHAR_LENGTH, e.g. "varchar2(40)".
        if (t == QLatin1String("number"))
            typeText = t + QLatin1Char('(') + fieldText(q, "DATA_PRECISION") + QLatin1Char(',')
                + fieldText(q, "DATA_SCALE") + QLatin1Char(')');
        else if (t.contains(QLatin1String("char")))
            typeText = t + QLatin1Char('(') + fieldText(q, "CHAR_LENGTH") + QLatin1Char(')');
        info->FieldNames << name;
        info->FieldTypes.setValue(name, typeText);
        // NULLABLE "N" maps to "1"; anything else maps to "0".
        info->NotNulls.setValue(name, fieldText(q, "NULLABLE") == QLatin1String("N") ? QStringLiteral("1")
                                                                                        : QStringLiteral("0"));
        info->DefaultValues.setValue(name, fieldText(q, "DATA_DEFAULT"));
    });

    sql = QStringLiteral("SELECT c.column_name, i.index_name, i.uniqueness FROM user_ind_columns c, user_indexes i "
                         "where c.index_name=i.index_name and c.table_name=i.table_name and i.TABLE_NAME=:t ");
    if (withOwner)
        sql += QStringLiteral(" and i.TABLE_OWNER=:o ");
    query->setSql(sql);
    bind();
    readRows(*query, [&](const dac::DataSet& q) {
        const QString index = fieldText(q, "INDEX_NAME");
        const QString column = fieldText(q, "COLUMN_NAME");
        const int at = info->IndexColumns.indexOf(index);
        // One row comes per index column: the first row of an index sets its list and later rows
        // append ",column". The type is rewritten each time from the same index.
        info->IndexColumns.setValue(index, at >= 0 ? info->IndexColumns.valueAt(at) + QLatin1Char(',') + column
                                                   : column);
        info->IndexTypes.setValue(index, fieldText(q, "UNIQUENESS") == QLatin1String("UNIQUE")
                                             ? QStringLiteral("UNIQUE")
                                             : QStringLiteral("NON_UNIQUE"));
    });

    sql = QStringLiteral("SELECT cols.column_name FROM all_constraints cons, all_cons_columns cols WHERE "
                         "cons.constraint_type = 'P' AND cons.constraint_name = cols.constraint_name AND "
                         "cons.table_name = cols.table_name AND cons.owner = cols.owner AND cons.table_name=:t ");
    if (withOwner)
        sql += QStringLiteral("AND cons.owner=:o ");
    query->setSql(sql);
    bind();
    // Every column of the primary-key constraint gets "1"; a table without one leaves PrimaryKeys
    // empty.
    readRows(*query, [&](const dac::DataSet& q) { info->PrimaryKeys.setValue(fieldText(q, "COLUMN_NAME"), QStringLiteral("1")); });
    return info;
}

QString TOracleDBDictionary::DequoteName(const QString& Name)
{
    // Text without a leading quote comes back trimmed and otherwise unchanged, case included.
    const QString name = Trim(Name);
    if (!name.startsWith(QLatin1Char('"')))
        return name;
    QString result;
    for (qsizetype i = 1; i < name.size(); ++i) {
        if (name[i] != QLatin1Char('"')) {
            result += name[i];
            continue;
        }
        // A doubled quote inside stands for one quote, and a single quote ends the name, dropping
        // anything after it: "My ""T""" gives My "T", and "AB".X gives AB. With no closing quote
        // the rest of the text is kept.
        if (i + 1 < name.size() && name[i + 1] == QLatin1Char('"')) {
            result += QLatin1Char('"');
            ++i;
            continue;
        }
        break;
    }
    return result;
}
