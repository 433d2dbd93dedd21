// Folders of the source and build trees, and test fixture files.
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

// For names that are no valid text: a path given as the file system's bytes. A path ending in
// "/" makes a folder, any other an empty file.
void createRawEntry(const QByteArray& path);
// Removes everything inside a folder, entries whose names are no valid text included (Qt cannot
// reach those, so a temporary folder holding them would stay behind).
void removeEverythingIn(const QString& folder);
