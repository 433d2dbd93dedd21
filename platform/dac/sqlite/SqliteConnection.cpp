#include "platform/dac/sqlite/SqliteConnection.h"

#include "platform/dac/DatabaseError.h"
#include "platform/dac/sqlite/OracleCompatibility.h"
#include "platform/dac/sqlite/SqliteBackend.h"
#include "platform/dac/sqlite/SqliteCatalog.h"
#include "platform/dac/sqlite/SqliteStatement.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace dac::sqlite {

namespace {

// Options are "Name=Value" items. The first item whose name matches case-insensitively decides, so
// "oraclecompatibility = true" turns the option on and a later duplicate is ignored. Items without
// '=' never match.
bool optionIsTrue(const QStringList& options, const QString& name)
{
    for (const QString& item : options) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(item).left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return QStringView(item).mid(eq + 1).trimmed().compare(u"True", Qt::CaseInsensitive) == 0;
    }
    return false;
}

// Schemas of the program: every attached database but the engine's temporary one and the
// compatibility layer's own.
bool isUserSchema(const QString& name)
{
    return name != u"temp" && name != QLatin1String(kCompatibilitySchema);
}

} // namespace

SqliteConnection::SqliteConnection(const ConnectionSettings& settings)
{
    // ":memory:" passes unchecked. Any other name must be an existing regular file and is made
    // absolute. Since the open omits SQLITE_OPEN_CREATE, a missing file is never created.
    QString path = settings.database;
    if (path != u":memory:") {
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile())
            throw DatabaseError(QStringLiteral("The database file \"%1\" does not exist").arg(QDir::toNativeSeparators(path)));
        path = info.absoluteFilePath();
    }
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    // The handle is wrapped before rc is checked because sqlite3_open_v2 can return a handle even
    // when it fails; the member's destructor then closes it as the throw unwinds.
    database_ = std::make_shared<Database>(handle);
    if (rc != SQLITE_OK) {
        const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw DatabaseError(QStringLiteral("Cannot open the database file \"%1\": %2").arg(QDir::toNativeSeparators(path), message), rc);
    }
    // Extended codes give DatabaseError finer error codes. While the database is locked, calls
    // retry for up to 5000 ms before failing.
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, 5000);
    try {
        // Reading the schema now reports a file that is no database at the logon.
        database_->exec("select count(*) from sqlite_schema");
    } catch (const DatabaseError& e) {
        throw DatabaseError(QStringLiteral("Cannot open the database file \"%1\": %2").arg(QDir::toNativeSeparators(path), e.message()),
                            e.code());
    }
    if (path != u":memory:") {
        // Write-ahead logging commits without waiting for the disk, so a program that commits
        // every statement (auto-commit) keeps its pace; the database stays consistent after a
        // crash.
        const QList<QVariantList> mode = queryRows(*database_, QStringLiteral("pragma journal_mode = wal"));
        if (!mode.isEmpty() && mode[0].value(0).toString().compare(u"wal", Qt::CaseInsensitive) == 0)
            database_->exec("pragma synchronous = normal");
    }
    oracleCompatibility_ = optionIsTrue(settings.options, QLatin1String(kOracleCompatibilityOption));
    if (oracleCompatibility_)
        installOracleCompatibility(*database_);
}

QString SqliteConnection::serverVersion() const
{
    return QStringLiteral("SQLite ") + engineVersion();
}

std::unique_ptr<StatementBackend> SqliteConnection::prepare(const ParsedSql& sql)
{
    return std::make_unique<Statement>(database_, sql);
}

// The savepoint nests inside an open transaction, or starts one under auto-commit; cached blob
// handles are closed first.
void SqliteConnection::beginUpdate()
{
    database_->releaseBlobs();
    database_->exec("SAVEPOINT dac_update");
}

void SqliteConnection::commitUpdate()
{
    database_->exec("RELEASE dac_update");
}

// ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow to remove
// it.
void SqliteConnection::rollbackUpdate()
{
    database_->releaseBlobs();
    database_->exec("ROLLBACK TO dac_update");
    database_->exec("RELEASE dac_update");
}

void SqliteConnection::beginTransaction()
{
    database_->releaseBlobs();
    database_->exec("BEGIN");
}

void SqliteConnection::commitTransaction()
{
    database_->releaseBlobs();
    database_->exec("COMMIT");
}

void SqliteConnection::rollbackTransaction()
{
    database_->releaseBlobs();
    database_->exec("ROLLBACK");
}

// Auto-commit is off exactly while a BEGIN transaction or the update savepoint is open.
bool SqliteConnection::inTransaction() const
{
    return sqlite3_get_autocommit(database_->handle()) == 0;
}

// Names are upper-cased and sorted: main plus an attached "archive" gives ARCHIVE, MAIN. The temp
// schema and the compatibility schema are left out.
QStringList SqliteConnection::schemas()
{
    QStringList result;
    for (const QVariantList& row : queryRows(*database_, QStringLiteral("select name from pragma_database_list"))) {
        const QString name = row.value(0).toString();
        if (isUserSchema(name))
            result << name.toUpper();
    }
    result.sort();
    return result;
}

QString SqliteConnection::currentSchema()
{
    return QStringLiteral("MAIN");
}

// The escape makes '_' literal, so only names beginning with "sqlite_" are dropped, while a table
// named "sqlitex" still appears. Any kind other than View lists tables.
QStringList SqliteConnection::objectNames(const QString& schema, MetaData::ObjectKind kind)
{
    QStringList result;
    const QString type = kind == MetaData::ObjectKind::View ? QStringLiteral("view") : QStringLiteral("table");
    for (const QVariantList& row :
         queryRows(*database_,
                   QStringLiteral("select name from pragma_table_list where schema = ?1 and type = ?2 "
                                  "and name not like 'sqlite\\_%' escape '\\' order by name"),
                   {resolveSchema(*database_, schema), type}))
        result << row.value(0).toString();
    return result;
}

QList<TableColumn> SqliteConnection::columns(const QString& schema, const QString& table)
{
    QList<TableColumn> result;
    for (const QVariantList& row : queryRows(*database_,
                                             QStringLiteral("select name, type, \"notnull\", dflt_value, pk "
                                                            "from pragma_table_xinfo(?2, ?1) where hidden <> 1 order by cid"),
                                             {resolveSchema(*database_, schema), table})) {
        const OracleType type = dictionaryType(row.value(1).toString());
        TableColumn column;
        column.name = row.value(0).toString();
        column.dataType = type.name;
        column.length = type.length;
        column.precision = type.precision;
        column.scale = type.scale;
        // A primary-key column counts as not nullable even without a NOT NULL constraint; a
        // missing default becomes an empty string.
        column.nullable = row.value(2).toInt() == 0 && row.value(4).toInt() == 0;
        column.defaultValue = row.value(3).toString();
        result << column;
    }
    return result;
}

QList<TableIndex> SqliteConnection::indexes(const QString& schema, const QString& table)
{
    QList<TableIndex> result;
    for (const QVariantList& row : queryRows(*database_,
                                             QStringLiteral("select name, \"unique\" from pragma_index_list(?2, ?1) order by name"),
                                             {resolveSchema(*database_, schema), table}))
        result << TableIndex{row.value(0).toString(), row.value(1).toInt() != 0};
    return result;
}

// The owner is resolved once for all the index_info queries. seqno counts from 0, so the reported
// column positions start at 1.
QList<IndexColumn> SqliteConnection::indexColumns(const QString& schema, const QString& table)
{
    QList<IndexColumn> result;
    const QString owner = resolveSchema(*database_, schema);
    for (const TableIndex& index : indexes(schema, table)) {
        for (const QVariantList& row : queryRows(*database_,
                                                 QStringLiteral("select name, seqno from pragma_index_info(?2, ?1) order by seqno"),
                                                 {owner, index.name}))
            result << IndexColumn{index.name, row.value(0).toString(), row.value(1).toInt() + 1};
    }
    return result;
}

} // namespace dac::sqlite
