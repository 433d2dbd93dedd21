#pragma once

#include "db/DBObjectFactory.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "tests/support/OracleEngine.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

// A SQLite file in a temporary folder, opened as the embedded engine behind an "Oracle"
// database object factory, as the program does when VANTREL_EMBEDDED_DB is set (or through the
// client library the test run names, see OracleEngine.h).
class EmbeddedOracle {
public:
    EmbeddedOracle();
    ~EmbeddedOracle();

    // Runs one statement on the open connection.
    void exec(const QString& sql);
    // Inserts a row with one LOB value (binary) through a bound parameter.
    void insertLob(const QString& sql, const QByteArray& lob);
    // The first column of the first row as text.
    QString scalar(const QString& sql);
    QByteArray bytes(const QString& sql);

    QString folder(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QString file;
    OracleEngineForTest engine;
    std::unique_ptr<TDBObjectFactory> factory;
    dac::Connection& connection() const { return *factory->GetConnection(); }
};
