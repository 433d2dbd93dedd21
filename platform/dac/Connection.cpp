/*
 * Holds one database connection's settings and owns the backend opened from them. open() builds
 * ConnectionSettings from the fields. For the exact provider "Oracle", when the embedded-database
 * environment variable names a file, it replaces those settings with the sqlite backend on that
 * file and the Oracle compatibility option. Transaction calls go to the backend, and commit and
 * rollback are skipped outside a transaction. Data sets register through attachDataSet, so that
 * close() and the destructor can reach each of them while the backend still exists.
 */
#include "platform/dac/Connection.h"

#include "platform/dac/Backend.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/DatabaseError.h"
#include "platform/dac/sqlite/SqliteBackend.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace dac {

namespace {

constexpr const char* kOracleProvider = "Oracle";

// The file of the embedded engine, empty when the switch is off.
QString embeddedDatabasePath()
{
    // Read again on every open(), so a change to the variable affects the next open.
    return qEnvironmentVariable(kEmbeddedDatabaseVariable);
}

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    close();
    // Iterates a copy because setConnection(nullptr) calls detachDataSet, which erases from
    // dataSets_ during the loop.
    for (DataSet* dataSet : std::vector<DataSet*>(dataSets_))
        dataSet->setConnection(nullptr);
}

QString Connection::option(const QString& name) const
{
    // The first item whose part before '=' matches (trimmed, any case) wins, and items without '='
    // are ignored. The value is returned as written and is not trimmed: "Direct= True" gives "
    // True".
    for (const QString& item : options_) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(item).left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return item.mid(eq + 1);
    }
    return {};
}

void Connection::setOption(const QString& name, const QString& value)
{
    const QString line = name + QLatin1Char('=') + value;
    // Replaces the first matching item whole, so its name takes the new spelling; a later item
    // with the same name is left as it was. Appends only when nothing matches.
    for (QString& item : options_) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(item).left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            item = line;
            return;
        }
    }
    options_.append(line);
}

void Connection::open()
{
    // The settings are not read again while open; changes wait for close() and open().
    if (backend_)
        return;
    ConnectionSettings settings{providerName_, userName_, password_, server_, port_, database_, options_};
    const QString embeddedFile = embeddedDatabasePath();
    // Both conditions are needed: an empty variable, or any other provider, opens the configured
    // backend as usual.
    const bool embedded = providerName_ == QLatin1String(kOracleProvider) && !embeddedFile.isEmpty();
    if (embedded) {
        if (!QFileInfo(embeddedFile).isFile())
            throw DatabaseError(QStringLiteral("The embedded database file \"%1\" named by %2 does not exist")
                                    .arg(QDir::toNativeSeparators(embeddedFile), QLatin1String(kEmbeddedDatabaseVariable)));
        // Starting from empty settings keeps the user, password, server, port and Oracle options
        // away from the sqlite backend.
        settings = ConnectionSettings{};
        settings.providerName = QLatin1String(sqlite::kProviderName);
        settings.database = embeddedFile;
        settings.options = {QLatin1String(sqlite::kOracleCompatibilityOption) + QStringLiteral("=True")};
    }
    // If openBackend raises, backend_ stays empty and embedded_ stays false.
    backend_ = openBackend(settings);
    embedded_ = embedded;
}

void Connection::close()
{
    if (!backend_)
        return;
    // Data sets are told first, while the backend still exists, so their statements are released
    // before it; the copy keeps the loop valid if the list changes during a call.
    for (DataSet* dataSet : std::vector<DataSet*>(dataSets_))
        dataSet->connectionClosing();
    try {
        rollback();
    } catch (const std::exception&) {
        // The connection ends anyway; the engine drops what was not committed.
    }
    backend_.reset();
    embedded_ = false;
}

void Connection::startTransaction()
{
    backend().beginTransaction();
}

void Connection::commit()
{
    // Does nothing when closed or outside a transaction, as inTransaction() is false then.
    if (inTransaction())
        backend_->commitTransaction();
}

void Connection::rollback()
{
    if (inTransaction())
        backend_->rollbackTransaction();
}

bool Connection::inTransaction() const
{
    return backend_ && backend_->inTransaction();
}

QString Connection::serverVersion() const
{
    if (!backend_)
        return {};
    if (embedded_)
        return QStringLiteral("Embedded SQLite engine ") + sqlite::engineVersion();
    return backend_->serverVersion();
}

SqlDialect Connection::sqlDialect() const
{
    // Decided by the provider name alone, so an embedded connection reports Oracle; any name other
    // than exactly "SQLite" gives Oracle, even while closed.
    return providerName_ == QLatin1String(sqlite::kProviderName) ? SqlDialect::SQLite : SqlDialect::Oracle;
}

ConnectionBackend& Connection::backend() const
{
    if (!backend_)
        throw DatabaseError(QStringLiteral("Not connected"));
    return *backend_;
}

void Connection::attachDataSet(DataSet* dataSet)
{
    // A data set is listed at most once, so a repeated attach is harmless.
    if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end())
        dataSets_.push_back(dataSet);
}

void Connection::detachDataSet(DataSet* dataSet)
{
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), dataSet), dataSets_.end());
}

} // namespace dac
