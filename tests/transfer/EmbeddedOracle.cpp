/*
 * Creates an empty file in a temporary folder, hands its path to the test engine member and opens
 * the "Oracle" factory's connection with a user name and password. The helpers run one statement
 * each on that connection. The default destructor releases the factory before the engine and the
 * folder, the reverse of their declaration order.
 */
#include "tests/transfer/EmbeddedOracle.h"

#include "platform/dac/Field.h"

#include <QFile>
#include <gtest/gtest.h>

EmbeddedOracle::EmbeddedOracle() : file(dir.filePath(QStringLiteral("embedded.db"))), engine(file)
{
    // The embedded engine opens an existing file only; an empty file is an empty database.
    QFile(file).open(QIODevice::WriteOnly);
    factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Oracle"));
    factory->GetConnection()->setUserName(QStringLiteral("demo"));
    factory->GetConnection()->setPassword(QStringLiteral("secret"));
    factory->GetConnection()->open();
}

EmbeddedOracle::~EmbeddedOracle() = default;

void EmbeddedOracle::exec(const QString& sql)
{
    dac::DataSet q(&connection());
    q.setSql(sql);
    q.execute();
}

void EmbeddedOracle::insertLob(const QString& sql, const QByteArray& lob)
{
    dac::DataSet q(&connection());
    q.setSql(sql);
    q.params()[0].setBytes(lob);
    q.params()[0].setDataType(dac::ftOraBlob);
    q.execute();
}

QString EmbeddedOracle::scalar(const QString& sql)
{
    dac::DataSet q(&connection());
    q.setSql(sql);
    q.open();
    // Opening the query leaves the first row current, so field 0 of that row is returned.
    return q.field(0).asString();
}

QByteArray EmbeddedOracle::bytes(const QString& sql)
{
    dac::DataSet q(&connection());
    q.setSql(sql);
    q.open();
    return q.field(0).asBytes();
}
