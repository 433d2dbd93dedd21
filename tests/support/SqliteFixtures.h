#pragma once

#include "db/DBObjectFactory.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "platform/dac/Script.h"
#include "tests/platform/dac/QtPrinters.h"
#include "tests/support/ExceptionMessage.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// SQLite databases for tests: set-up straight through the SQLite library, a file opened
// through the sqlite backend, and a file behind the "Oracle" factory as the embedded engine.

// Makes a SQLite database file and runs SQL on it straight through the SQLite library, so a
// test sets up its data without the code under test. Raises std::runtime_error on failure.
void runSqliteScript(const QString& path, const QString& sql);

// Creates an empty file (an empty SQLite database); false when it cannot be created.
bool createEmptyDatabaseFile(const QString& path);

// One statement on an open connection.
void execSql(dac::Connection& connection, const QString& sql);
// The first column of the first row as text ("" for null or no row).
QString scalarOf(dac::Connection& connection, const QString& sql);
// The first column of the first row as bytes.
QByteArray bytesOf(dac::Connection& connection, const QString& sql);

// Sets an environment variable (or removes it, for a null value) for its own lifetime, and
// restores what was there before.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const QString& value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const char* name_;
    QByteArray old_;
    bool wasSet_;
};

// Points VANTREL_EMBEDDED_DB (every Oracle logon then opens that SQLite file) at a file for its
// own lifetime (a null path removes the variable), and restores what was there before.
class EmbeddedEngineVariable : public ScopedEnvironmentVariable {
public:
    explicit EmbeddedEngineVariable(const QString& path);
};

// A real SQLite database file in a temporary folder, opened through the sqlite backend.
class SqliteTestDatabase : public ::testing::Test {
protected:
    void SetUp() override;
    // SetUp, then the script on the new database straight through the SQLite library.
    void SetUpWith(const QString& script);
    void run(const QString& script);
    QString scalar(const QString& sql) { return scalarOf(connection, sql); }

    QTemporaryDir dir;
    QString path;
    dac::Connection connection;
};

class OracleEngineForTest;

// A SQLite file in a temporary folder, opened as the embedded engine behind an "Oracle"
// database object factory, as the program does when VANTREL_EMBEDDED_DB is set (or through the
// client library the test run names, see OracleEngine.h).
class EmbeddedOracle {
public:
    EmbeddedOracle();
    ~EmbeddedOracle();

    void exec(const QString& sql) { execSql(connection(), sql); }
    // Inserts a row with one LOB value (binary) through a bound parameter.
    void insertLob(const QString& sql, const QByteArray& lob);
    QString scalar(const QString& sql) { return scalarOf(connection(), sql); }
    QByteArray bytes(const QString& sql) { return bytesOf(connection(), sql); }

    QString folder(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QString file;
    std::unique_ptr<OracleEngineForTest> engine;
    std::unique_ptr<TDBObjectFactory> factory;
    dac::Connection& connection() const { return *factory->GetConnection(); }
};
