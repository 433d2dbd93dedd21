/*
 * Creates an empty file in a temporary folder, points the embedded-database environment variable
 * at it and opens the connection of an "Oracle" object factory. The destructor releases the
 * factory and then restores the variable. Each helper runs one statement through a new DataSet on
 * that shared connection.
 */
#include "tests/transfer/EmbeddedDatabase.h"

#include "platform/dac/Field.h"

#include <QFile>
#include <gtest/gtest.h>

EmbeddedDatabase::EmbeddedDatabase()
    : file(dir.filePath(QStringLiteral("embedded.db"))), oldVariable_(qgetenv(dac::kEmbeddedDatabaseVariable))
{
    // The embedded engine opens an existing file only; an empty file is an empty database.
    QFile(file).open(QIODevice::WriteOnly);
    qputenv(dac::kEmbeddedDatabaseVariable, file.toLocal8Bit());
    factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Oracle"));
    factory->GetConnection()->open();
}

EmbeddedDatabase::~EmbeddedDatabase()
{
    factory.reset();
    // qgetenv gives a null array for an unset variable, so null means unset it again, while a set
    // but empty value is put back as empty.
    if (oldVariable_.isNull())
        qunsetenv(dac::kEmbeddedDatabaseVariable);
    else
        qputenv(dac::kEmbeddedDatabaseVariable, oldVariable_);
}

void EmbeddedDatabase::exec(const QString& sql)
{
    dac::DataSet q(&connection());
    q.setSql(sql);
    q.execute();
}

void EmbeddedDatabase::insertLob(const QString& sql, const QByteArray& lob)
{
    dac::DataSet q(&connection());
    q.setSql(sql);
    q.params()[0].setBytes(lob);
    q.params()[0].setDataType(dac::ftOraBlob);
    q.execute();
}

QString EmbeddedDatabase::scalar(const QString& sql)
{
    dac::DataSet q(&connection());
    q.setSql(sql);
    q.open();
    return q.field(0).asString();
}

QByteArray EmbeddedDatabase::bytes(const QString& sql)
{
    dac::DataSet q(&connection());
    q.setSql(sql);
    q.open();
    return q.field(0).asBytes();
}
