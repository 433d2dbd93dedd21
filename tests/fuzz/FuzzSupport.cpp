// Shared pieces of the fuzz harnesses: turning inputs into texts and reporting failures.
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

QString fuzzText(const uint8_t* data, size_t size)
{
    // Invalid UTF-8 turns into replacement characters, so the text need not give back the bytes;
    // harnesses that need the exact bytes use fuzzBytes.
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void fuzzFailure(const char* property, const QString& detail)
{
    std::fprintf(stderr, "\n*** property broken: %s\n", property);
    if (!detail.isEmpty())
        std::fprintf(stderr, "%s\n", detail.left(4000).toUtf8().constData());
    std::fflush(stderr);
    // abort rather than exit makes libFuzzer treat the run as a crash and save the input.
    std::abort();
}

const QString& fuzzFolder()
{
    // Removed when the run ends normally; a crash leaves it for a look afterwards.
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vantrel-fuzz-XXXXXX"));
        if (!made->isValid())
            fuzzFailure("a temporary folder can be made", made->errorString());
        // The variables are set on the first call, so per-user files land here only for code that
        // reads them after fuzzFolder has run.
        qputenv("HOME", made->path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (made->path() + QStringLiteral("/data")).toLocal8Bit());
        return made;
    }();
    static const QString path = dir->path();
    return path;
}

QString fuzzPath(const QString& name)
{
    return fuzzFolder() + QLatin1Char('/') + name;
}

void writeFuzzFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too, not only a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzzFailure("the input file can be written", path + QStringLiteral(": ") + file.errorString());
}
