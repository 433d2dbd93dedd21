/*
 * Builds SQLite databases for tests. runSqliteScript writes SQL straight through the SQLite C
 * library; the other helpers run statements through dac connections. SqliteTestDatabase makes a
 * file in a temporary folder during SetUp and opens it with the sqlite backend. EmbeddedOracle has
 * OracleEngineForTest point the environment at its file first, and only then opens an "Oracle"
 * factory connection, which reaches that file.
 */
#include "tests/support/SqliteFixtures.h"

#include "tests/support/OracleEngine.h"

#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

void runSqliteScript(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        // The handle is closed even when opening fails, because the library can hand one back in
        // that case too.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The text is copied before sqlite3_free releases it; it is empty when the library gave no
    // message.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("SQL failed: " + message);
}

bool createEmptyDatabaseFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

void execSql(dac::Connection& connection, const QString& sql)
{
    dac::DataSet q(&connection);
    q.setSql(sql);
    q.execute();
}

QString scalarOf(dac::Connection& connection, const QString& sql)
{
    dac::DataSet q(&connection);
    q.setSql(sql);
    q.open();
    // A query that returns no rows gives a null string, not an error.
    return q.isEmpty() ? QString() : q.field(0).asString();
}

QByteArray bytesOf(dac::Connection& connection, const QString& sql)
{
    dac::DataSet q(&connection);
    q.setSql(sql);
    q.open();
    return q.field(0).asBytes();
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* name, const QString& value)
    : name_(name), old_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name))
{
    if (value.isNull())
        qunsetenv(name_);
    else
        qputenv(name_, value.toLocal8Bit());
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    if (wasSet_)
        qputenv(name_, old_);
    else
        qunsetenv(name_);
}

EmbeddedEngineVariable::EmbeddedEngineVariable(const QString& path)
    : ScopedEnvironmentVariable(dac::kEmbeddedDatabaseVariable, path)
{
}

void SqliteTestDatabase::SetUp()
{
    // With a null script no SQL runs, so the database starts empty.
    SetUpWith(QString());
}

void SqliteTestDatabase::SetUpWith(const QString& script)
{
    // The ASSERT macros return from SetUpWith on failure, so the connection is then never opened.
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("test.db"));
    ASSERT_NO_THROW(runSqliteScript(path, script));
    connection.setProviderName(QStringLiteral("SQLite"));
    connection.setDatabase(path);
    connection.open();
}

void SqliteTestDatabase::run(const QString& script)
{
    dac::Script s(&connection);
    s.setSql(script);
    s.execute();
}

// Members are built in declaration order: dir first, then file inside it, then engine, which sets
// the environment before the body opens the factory's connection.
EmbeddedOracle::EmbeddedOracle()
    : file(dir.filePath(QStringLiteral("embedded.db"))), engine(std::make_unique<OracleEngineForTest>(file))
{
    // The embedded engine opens an existing file only; an empty file is an empty database.
    createEmptyDatabaseFile(file);
    factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Oracle"));
    factory->GetConnection()->setUserName(QStringLiteral("demo"));
    factory->GetConnection()->setPassword(QStringLiteral("secret"));
    // The open succeeds only because engine already points the environment at the file, and the
    // line above created it.
    factory->GetConnection()->open();
}

EmbeddedOracle::~EmbeddedOracle() = default;

void EmbeddedOracle::insertLob(const QString& sql, const QByteArray& lob)
{
    dac::DataSet q(&connection());
    q.setSql(sql);
    // The first parameter carries the bytes and is typed as a BLOB, so the value is bound as
    // binary.
    q.params()[0].setBytes(lob);
    q.params()[0].setDataType(dac::ftOraBlob);
    q.execute();
}
