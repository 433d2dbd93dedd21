#pragma once

#include <QByteArray>
#include <QString>

// Folders of the source and build trees.
QString sourceDir();
QString buildDir();
// A file below tests/fixtures.
QString fixturePath(const QString& relative);

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
