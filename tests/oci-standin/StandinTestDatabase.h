// A test fixture: a SQLite file reached as an Oracle connection through the stand-in client library.
#pragma once

#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "platform/dac/Script.h"
#include "platform/dac/Configuration.h"
#include "tests/support/SqliteFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A SQLite file in a temporary folder, filled through the sqlite backend, and an "Oracle"
// connection to it through the stand-in client library (the embedded engine switched off).
class StandinTestDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("standin.db"));
        ASSERT_TRUE(createEmptyDatabaseFile(path));
        setup.setProviderName(QStringLiteral("SQLite"));
        setup.setDatabase(path);
        setup.open();
        qunsetenv(dac::kEmbeddedDatabaseVariable);
        qputenv("OCI_STANDIN_DB", path.toLocal8Bit());
        dac::configure({QStringLiteral(OCI_STANDIN_LIBRARY)});
        oracle.setProviderName(QStringLiteral("Oracle"));
        oracle.setUserName(QStringLiteral("demo"));
        oracle.setPassword(QStringLiteral("secret"));
        oracle.setServer(QStringLiteral("ORCL"));
    }

    void TearDown() override
    {
        oracle.close();
        qunsetenv("OCI_STANDIN_DB");
        qunsetenv("OCI_STANDIN_PASSWORD");
    }

    // Runs a script through the sqlite backend.
    void prepareData(const QString& script)
    {
        dac::Script s(&setup);
        s.setSql(script);
        s.execute();
    }

    // The first column of the first row, read through the sqlite backend.
    QString sqliteScalar(const QString& sql) { return scalarOf(setup, sql); }

    QTemporaryDir dir;
    QString path;
    dac::Connection setup;
    dac::Connection oracle;
};
