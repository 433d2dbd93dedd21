/*
 * Runs a SQL script on a SQLite file through the C API, creating the file if needed and throwing
 * std::runtime_error on failure.
 */
#include "tests/db/SqliteFiles.h"


#include <sqlite3.h>
#include <stdexcept>

void runSqliteScript(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the database is closed before any
    // throw.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("SQL failed: " + message);
}
