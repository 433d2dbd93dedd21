#include "tests/support/TestPaths.h"

#include <QFile>
#include <QtGlobal>
#include <gtest/gtest.h>

QString sourceDir()
{
    return QStringLiteral(VANTREL_SOURCE_DIR);
}

QString buildDir()
{
    return QStringLiteral(VANTREL_BUILD_DIR);
}

QString fixturePath(const QString& relative)
{
    return sourceDir() + QStringLiteral("/tests/fixtures/") + relative;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    file.write(bytes);
}
