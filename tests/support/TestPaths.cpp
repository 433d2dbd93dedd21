// Folders of the source and build trees, and test fixture files.
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QtGlobal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

QString sourceDir()
{
    // The path is a compile-time definition, so it points at the tree the binary was built from.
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

// The raw bytes go to std::filesystem unchanged, so names that are not valid text reach the file
// system as they are.
void createRawEntry(const QByteArray& path)
{
    const std::filesystem::path target(path.toStdString());
    std::error_code error;
    if (path.endsWith('/')) {
        std::filesystem::create_directories(target, error);
    } else {
        std::ofstream file(target, std::ios::binary);
        // Opening an ofstream creates the file empty; a failed open is reported as an I/O error.
        if (!file)
            error = std::make_error_code(std::errc::io_error);
    }
    if (error)
        ADD_FAILURE() << "cannot create " << path.toHex().constData() << ": " << error.message();
}

void removeEverythingIn(const QString& folder)
{
    std::error_code error;
    // If the folder cannot be read, the iterator starts at its end and nothing is removed; errors
    // from removing single entries are ignored.
    for (const auto& entry : std::filesystem::directory_iterator(QFile::encodeName(folder).toStdString(), error))
        std::filesystem::remove_all(entry.path(), error);
}
