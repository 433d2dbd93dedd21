#include "app/TextFiles.h"

#include "app/StringUtils.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/os/PathRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

QString decodeText(const QByteArray& bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    const QString text = decoder.decode(bytes);
    // A UTF-32 file can hold values that are no characters, which the decoder leaves as broken
    // surrogates: they become replacement characters, so that the text reads back as written.
    if (text.isValidUtf16())
        return text;
    return QString::fromUtf8(text.toUtf8());
}


} // namespace

QString ReadTextFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\": %2").arg(FileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read file \"%1\": %2").arg(FileName, file.errorString()));
    QString text;
    for (const QString& line : SplitLines(decodeText(bytes)))
        text += line + QStringLiteral("\r\n");
    return text;
}

QString CreateEmptyFile(const QString& FileName)
{
    if (FileName.isEmpty())
        return QString();
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
    if (file.write("\r\n", 2) != 2)
        return file.errorString();
    file.close();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return QString();
}

QString FileNameWithoutExt(const QString& Path)
{
    qsizetype start = Path.size();
    while (start > 0 && !os::isPathDelimiter(Path.at(start - 1)))
        --start;
    const QString name = Path.mid(start);
    return name.left(name.size() - os::fileExtension(name).size());
}

QString StripLeadingDot(const QString& S)
{
    return S.startsWith(QLatin1Char('.')) ? S.mid(1) : S;
}

void ForceDirectoryChain(const QString& Path)
{
    const QString path = QDir::fromNativeSeparators(Path);
    // Pieces are always joined with "/", so the empty first piece of an absolute path keeps
    // the chain at the root.
    const QStringList pieces = SplitString(path, QLatin1Char('/'));
    QString prefix;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        prefix = i == 0 ? pieces[0] : prefix + QLatin1Char('/') + pieces[i];
        if (prefix.isEmpty() || QFileInfo(prefix).isDir())
            continue;
        QDir().mkdir(prefix);
    }
}
