#pragma once

#include "tests/platform/dac/QtPrinters.h"
#include "tests/support/EmbeddedEngine.h"
#include "tests/support/ExceptionMessage.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Makes a SQLite database file and runs SQL on it straight through the SQLite library, so a
// test sets up its data without the code under test. Raises std::runtime_error on failure.
void runSqliteScript(const QString& path, const QString& sql);

