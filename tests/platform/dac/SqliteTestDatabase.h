#pragma once

#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "platform/dac/Script.h"
#include "tests/platform/dac/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

// A real SQLite database file in a temporary folder, opened through the sqlite backend.
class SqliteTestDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("test.db"));
        createEmptyFile(path);
        connection.setProviderName(QStringLiteral("SQLite"));
        connection.setDatabase(path);
        connection.open();
    }

    static void createEmptyFile(const QString& file)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    void run(const QString& script)
    {
        dac::Script s(&connection);
        s.setSql(script);
        s.execute();
    }

    // The first column of the first row, as text ("" for null or no row).
    QString scalar(const QString& sql)
    {
        dac::DataSet ds(&connection);
        ds.setSql(sql);
        ds.open();
        return ds.isEmpty() ? QString() : ds.field(0).asString();
    }

    QTemporaryDir dir;
    QString path;
    dac::Connection connection;
};
