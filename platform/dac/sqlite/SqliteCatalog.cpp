#include "platform/dac/sqlite/SqliteCatalog.h"

#include "platform/dac/sqlite/SqliteDatabase.h"

#include <sqlite3.h>

namespace dac::sqlite {

// A failed prepare or step throws through database.raise(), so callers never get a partial result;
// the Finalizer runs sqlite3_finalize on every later path, throws included.
QList<QVariantList> queryRows(Database& database, const QString& sql, const QVariantList& values)
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(database.handle(), text.constData(), static_cast<int>(text.size()), &statement, nullptr) != SQLITE_OK)
        database.raise();
    struct Finalizer {
        sqlite3_stmt* s;
        ~Finalizer() { sqlite3_finalize(s); }
    } finalizer{statement};
    // Text is bound with SQLITE_STATIC, so each UTF-8 buffer must stay alive until stepping ends;
    // keep holds them until the function returns.
    std::vector<QByteArray> keep;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        const int index = static_cast<int>(i + 1);
        // Only Int and LongLong bind as integers; every other non-null value, doubles and dates
        // included, binds as its string form.
        if (v.isNull())
            sqlite3_bind_null(statement, index);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(statement, index, v.toLongLong());
        else {
            keep.push_back(v.toString().toUtf8());
            sqlite3_bind_text(statement, index, keep.back().constData(), static_cast<int>(keep.back().size()), SQLITE_STATIC);
        }
    }
    QList<QVariantList> rows;
    const int columns = sqlite3_column_count(statement);
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            database.raise();
        QVariantList row;
        for (int c = 0; c < columns; ++c) {
            // Conversion follows the storage class of this cell, not the declared type: a column
            // holding 3 in one row and 'x' in the next gives a qlonglong, then a QString. Blobs
            // fall to default and come back as text.
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_NULL:
                row << QVariant();
                break;
            case SQLITE_INTEGER:
                row << QVariant(static_cast<qlonglong>(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(statement, c));
                break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                                  sqlite3_column_bytes(statement, c)));
                break;
            }
        }
        rows << row;
    }
    return rows;
}

// Matching trims and ignores case: owner "Main " gives "main". An owner that matches no attached
// database comes back untrimmed.
QString resolveSchema(Database& database, const QString& owner)
{
    if (owner.trimmed().isEmpty())
        return QStringLiteral("main");
    for (const QVariantList& row : queryRows(database, QStringLiteral("select name from pragma_database_list"))) {
        const QString name = row.value(0).toString();
        if (name.compare(owner.trimmed(), Qt::CaseInsensitive) == 0)
            return name;
    }
    return owner;
}

namespace {

// Whether the table (not a view) has the column, or with no column, exists: a look-up by name,
// whatever the size of the catalog.
bool tableResolves(Database& database, const QByteArray& schema, const QByteArray& table, const char* column)
{
    return sqlite3_table_column_metadata(database.handle(), schema.constData(), table.constData(), column, nullptr,
                                         nullptr, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

} // namespace

CatalogTable describeTable(Database& database, const QString& schema, const QString& table)
{
    CatalogTable result;
    const QByteArray s = schema.toUtf8();
    const QByteArray t = table.toUtf8();
    QList<QPair<int, QString>> key;
    for (const QVariantList& row : queryRows(
             database, QStringLiteral("select name, pk from pragma_table_xinfo(?2, ?1) where hidden <> 1 order by cid"),
             {schema, table})) {
        result.columns << row.value(0).toString();
        if (row.value(1).toInt() > 0)
            key.append({row.value(1).toInt(), row.value(0).toString()});
    }
    // tableResolves fails for views, so a name with columns that does not resolve as a table is
    // taken as a view; if neither holds, the result is a default CatalogTable with exists false.
    const bool isTable = tableResolves(database, s, t, nullptr);
    if (!isTable && result.columns.isEmpty())
        return CatalogTable();
    result.exists = true;
    result.isView = !isTable;
    // A rowid table answers to all three names of its row address (a real column may take
    // one of them over); a WITHOUT ROWID table only to real columns of those names.
    result.withoutRowid = isTable
        && !(tableResolves(database, s, t, "rowid") && tableResolves(database, s, t, "_rowid_")
             && tableResolves(database, s, t, "oid"));
    // Pairs sort by key position first: (2,"b"),(1,"a") gives primaryKey a, b.
    std::sort(key.begin(), key.end());
    for (const auto& k : key)
        result.primaryKey << k.second;
    return result;
}

QString schemaOfTable(Database& database, const QString& table)
{
    QStringList schemas;
    for (const QVariantList& row : queryRows(database, QStringLiteral("select name from pragma_database_list")))
        schemas << row.value(0).toString();
    // The engine's own order: temp, main, then the attached ones.
    std::stable_sort(schemas.begin(), schemas.end(), [](const QString& a, const QString& b) {
        auto rank = [](const QString& s) { return s == u"temp" ? 0 : s == u"main" ? 1 : 2; };
        return rank(a) < rank(b);
    });
    // The first schema in which the name resolves as a table wins, so a temp table hides a main
    // table of the same name.
    const QByteArray t = table.toUtf8();
    for (const QString& schema : schemas) {
        if (tableResolves(database, schema.toUtf8(), t, nullptr))
            return schema;
    }
    return {};
}

// Shadowing is checked case-insensitively against real columns: a table with a column ROWID gets
// "_rowid_"; when all three names are real columns, the result is empty.
QString rowidName(const CatalogTable& table)
{
    if (!table.exists || table.isView || table.withoutRowid)
        return {};
    for (const char* candidate : {"rowid", "_rowid_", "oid"}) {
        const QString name = QLatin1String(candidate);
        if (!table.columns.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

// The fallbacks apply only when the Oracle mapping gives ftUnknown, and their order matters: "INT"
// is tested first, so any name containing it, e.g. "POINT", becomes ftLargeint. An empty declared
// type gives ftBlob; any other name that matches nothing gives ftFloat.
FieldType fieldTypeOfDeclaredType(const QString& declaredType)
{
    const FieldType mapped = fieldTypeFromOracle(OracleType::parse(declaredType));
    if (mapped != ftUnknown)
        return mapped;
    const QString up = declaredType.toUpper();
    if (up.contains(u"INT"))
        return ftLargeint;
    if (up.contains(u"CLOB"))
        return ftMemo;
    if (up.contains(u"CHAR") || up.contains(u"TEXT"))
        return ftString;
    if (up.contains(u"BLOB") || up.trimmed().isEmpty())
        return ftBlob;
    return ftFloat;
}

// Integer names are replaced whole, so any parsed length or precision is dropped and the result is
// NUMBER with scale 0. The decimal and character renames keep their parsed length, precision and
// scale.
OracleType dictionaryType(const QString& declaredType)
{
    OracleType t = OracleType::parse(declaredType);
    if (t.name == u"INTEGER" || t.name == u"INT" || t.name == u"SMALLINT" || t.name == u"BIGINT") {
        t = OracleType{QStringLiteral("NUMBER"), -1, -1, 0};
    } else if (t.name == u"DECIMAL" || t.name == u"NUMERIC" || t.name == u"DEC") {
        t.name = QStringLiteral("NUMBER");
    } else if (t.name == u"VARCHAR") {
        t.name = QStringLiteral("VARCHAR2");
    } else if (t.name == u"DATETIME") {
        t.name = QStringLiteral("DATE");
    }
    return t;
}

} // namespace dac::sqlite
