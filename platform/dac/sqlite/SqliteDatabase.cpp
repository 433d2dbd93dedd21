// The SQLite database handle, its errors and its open blob handles.
#include "platform/dac/sqlite/SqliteDatabase.h"

#include "platform/dac/DatabaseError.h"

#include <sqlite3.h>

namespace dac::sqlite {

// Blob handles are closed first, because sqlite3_close_v2 defers the real close while any of them
// stay open.
Database::~Database()
{
    releaseBlobs();
    sqlite3_close_v2(handle_);
}

// Reads the message and extended code of the latest failed call on this handle, so it must run
// before any other call on that handle.
void Database::raise() const
{
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle_)), sqlite3_extended_errcode(handle_));
}

// SQLITE_ROW and SQLITE_DONE are step results, not errors.
void Database::check(int rc) const
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        raise();
}

// The error text is sqlite3_exec's own message when there is one, otherwise the generic text for
// rc; the message is freed before the throw.
void Database::exec(const char* sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(handle_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        throw DatabaseError(text, rc);
    }
}

// At most one handle is cached per schema, table and column. It moves between rows with
// sqlite3_blob_reopen instead of being opened afresh. A failed reopen leaves the handle unusable,
// so its error is read, the handle is closed and erased, and the function throws at once, because
// the erase invalidates the loop.
sqlite3_blob* Database::blobFor(const BlobAddress& address)
{
    for (OpenBlob& open : blobs_) {
        if (open.address.column != address.column || open.address.table != address.table
            || open.address.schema != address.schema)
            continue;
        if (open.address.rowid == address.rowid)
            return open.blob;
        if (sqlite3_blob_reopen(open.blob, address.rowid) == SQLITE_OK) {
            open.address.rowid = address.rowid;
            return open.blob;
        }
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle_));
        const int code = sqlite3_extended_errcode(handle_);
        sqlite3_blob_close(open.blob);
        open.blob = nullptr;
        blobs_.erase(blobs_.begin() + (&open - blobs_.data()));
        throw DatabaseError(message, code);
    }
    sqlite3_blob* blob = nullptr;
    // Cached handles open read-only (flag 0); writeBlob opens a separate writable handle of its
    // own.
    if (sqlite3_blob_open(handle_, address.schema.constData(), address.table.constData(), address.column.constData(),
                          address.rowid, 0, &blob) != SQLITE_OK) {
        sqlite3_blob_close(blob);
        raise();
    }
    blobs_.push_back(OpenBlob{address, blob});
    return blob;
}

qint64 Database::blobSize(const BlobAddress& address)
{
    return sqlite3_blob_bytes(blobFor(address));
}

// Returns at most maxSize bytes from offset; an offset at or past the end gives 0. For example,
// size 100, offset 90, maxSize 64 reads 10. A failed read closes every cached handle before the
// error is rethrown.
qint64 Database::readBlob(const BlobAddress& address, qint64 offset, char* data, qint64 maxSize)
{
    sqlite3_blob* blob = blobFor(address);
    const qint64 size = sqlite3_blob_bytes(blob);
    const qint64 n = qMin(maxSize, size - offset);
    if (n <= 0)
        return 0;
    const int rc = sqlite3_blob_read(blob, data, static_cast<int>(n), static_cast<int>(offset));
    if (rc != SQLITE_OK) {
        const DatabaseError error(QString::fromUtf8(sqlite3_errmsg(handle_)), rc);
        releaseBlobs();
        throw error;
    }
    return n;
}

void Database::releaseBlobs()
{
    for (OpenBlob& open : blobs_)
        sqlite3_blob_close(open.blob);
    blobs_.clear();
}

// The row must already hold exactly lob.size() bytes, since incremental I/O cannot resize a blob.
// The copy runs through a buffer of at most kLobChunkSize bytes and at least 1, so an empty Lob
// still gets a buffer. Closer closes the handle on every path.
void Database::writeBlob(const BlobAddress& address, const Lob& lob)
{
    sqlite3_blob* blob = nullptr;
    if (sqlite3_blob_open(handle_, address.schema.constData(), address.table.constData(), address.column.constData(),
                          address.rowid, 1, &blob) != SQLITE_OK) {
        sqlite3_blob_close(blob);
        raise();
    }
    struct Closer {
        sqlite3_blob* blob;
        ~Closer() { sqlite3_blob_close(blob); }
    } closer{blob};
    const qint64 size = lob.size();
    if (sqlite3_blob_bytes(blob) != size)
        throw DatabaseError(QStringLiteral("The large object changed its size while it was written"));
    QByteArray buffer(static_cast<qsizetype>(qMin(kLobChunkSize, qMax<qint64>(size, 1))), Qt::Uninitialized);
    qint64 offset = 0;
    while (offset < size) {
        const qint64 n = lob.read(offset, buffer.data(), qMin<qint64>(buffer.size(), size - offset));
        // A source that yields nothing before reaching its size ends the copy with an error rather
        // than looping forever.
        if (n <= 0)
            throw DatabaseError(QStringLiteral("The large object ended before its size"));
        const int rc = sqlite3_blob_write(blob, buffer.constData(), static_cast<int>(n), static_cast<int>(offset));
        if (rc != SQLITE_OK)
            raise();
        offset += n;
    }
}

namespace {

// A Lob over one blob cell that reads on demand through the database's cached handles. The size is
// fetched on first use and then cached. The shared Database keeps the connection open while the
// Lob lives.
class BlobLob : public Lob {
public:
    BlobLob(std::shared_ptr<Database> database, BlobAddress address)
        : database_(std::move(database)), address_(std::move(address))
    {
    }
    qint64 size() const override
    {
        if (size_ < 0)
            size_ = database_->blobSize(address_);
        return size_;
    }
    qint64 read(qint64 offset, char* data, qint64 maxSize) const override
    {
        return database_->readBlob(address_, offset, data, maxSize);
    }

private:
    std::shared_ptr<Database> database_;
    BlobAddress address_;
    mutable qint64 size_ = -1;
};

} // namespace

std::shared_ptr<const Lob> makeBlobLob(std::shared_ptr<Database> database, BlobAddress address)
{
    return std::make_shared<BlobLob>(std::move(database), std::move(address));
}

// Each embedded double quote is doubled: a"b becomes "a""b".
QString quoteName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace dac::sqlite
