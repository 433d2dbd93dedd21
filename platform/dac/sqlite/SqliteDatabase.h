// The SQLite database handle shared by a connection and its statements and values.
#pragma once

#include "platform/dac/Lob.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_blob;

namespace dac::sqlite {

// Where one large-object value lives: a column of a row of a rowid table.
struct BlobAddress {
    QByteArray schema;
    QByteArray table;
    QByteArray column;
    qint64 rowid = 0;
};

// One open SQLite database handle, shared by the connection, its statements and the large
// objects they hand out (which may outlive a statement).
class Database {
public:
    explicit Database(sqlite3* handle) : handle_(handle) {}
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return handle_; }

    // Raises DatabaseError with the engine's message of the last failure.
    [[noreturn]] void raise() const;
    // Raises unless rc is SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
    void check(int rc) const;
    // Runs statements without results.
    void exec(const char* sql);

    // Reading large objects by incremental blob I/O. One handle per column stays open and is
    // moved from row to row (cheap); releaseBlobs() closes them, which every statement
    // execution does first, so no handle outlives a change of the data.
    qint64 blobSize(const BlobAddress& address);
    qint64 readBlob(const BlobAddress& address, qint64 offset, char* data, qint64 maxSize);
    void releaseBlobs();

    // Writes a large object into the value of a row (which must already hold a value of
    // exactly lob.size() bytes, such as a zeroblob) in chunks.
    void writeBlob(const BlobAddress& address, const Lob& lob);

private:
    sqlite3_blob* blobFor(const BlobAddress& address);

    struct OpenBlob {
        BlobAddress address;
        sqlite3_blob* blob = nullptr;
    };

    sqlite3* handle_;
    std::vector<OpenBlob> blobs_;
};

// A large object read from the database in chunks.
std::shared_ptr<const Lob> makeBlobLob(std::shared_ptr<Database> database, BlobAddress address);

// "name" quoted for SQLite.
QString quoteName(const QString& name);

} // namespace dac::sqlite
