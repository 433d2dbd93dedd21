#pragma once

#include "tests/platform/dac/QtPrinters.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// Makes a SQLite database file and runs SQL on it straight through the SQLite library, so a
// test sets up its data without the code under test. Raises std::runtime_error on failure.
void runSqliteScript(const QString& path, const QString& sql);

// Points VANTREL_EMBEDDED_DB (every Oracle logon opens it) at a file for its own lifetime.
class EmbeddedDatabase {
public:
    explicit EmbeddedDatabase(const QString& path);
    ~EmbeddedDatabase();
    EmbeddedDatabase(const EmbeddedDatabase&) = delete;
    EmbeddedDatabase& operator=(const EmbeddedDatabase&) = delete;

private:
    QByteArray old_;
    bool wasSet_;
};

// The message of the Exception an action raises; "(nothing raised)" when it raises none.
QString messageOf(const std::function<void()>& action);
