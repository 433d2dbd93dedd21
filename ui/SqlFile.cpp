// Reading and writing SQL files.
#include "ui/SqlFile.h"

#include "platform/Exception.h"
#include "platform/os/PathRules.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

QString LoadSqlFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open the file %1: %2").arg(FileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read the file %1: %2").arg(FileName, file.errorString()));
    // encodingForData recognises a byte-order mark; without one, value_or makes the bytes decode
    // as UTF-8.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(marked.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // The whole file is decoded in one call, so hasError reports any invalid sequence in it and
    // the load fails instead of showing replacement characters.
    if (decoder.hasError())
        throw FileError(QStringLiteral("The file %1 is not UTF-8 text.").arg(FileName));
    // A leading U+FEFF is removed so the mark never reaches the editor.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

void SaveSqlFile(const QString& FileName, const QString& Text)
{
    QSaveFile file(FileName);
    // QSaveFile writes to a temporary file and replaces FileName only on commit, so a failed write
    // leaves any old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(Text.toUtf8()) < 0 || !file.commit())
        throw FileError(QStringLiteral("Cannot write the file %1: %2").arg(FileName, file.errorString()));
}

QString WithSqlExtension(const QString& FileName)
{
    // For example, "report" becomes "report.sql", while "report.txt" stays as it is.
    return os::fileExtension(FileName).isEmpty() ? FileName + QStringLiteral(".sql") : FileName;
}
