#include "transfer/FolderScanner.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#else
#include <QDirIterator>
#endif

namespace {

// The extension of a name from its last ".", dot included; empty when the name has no "."
// or when its only "." is its first character.
QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot) : QString();
}

bool isContinuation(unsigned char b, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return b >= low && b <= high;
}

// The length of the well-formed UTF-8 sequence at the start of Bytes (at most Size long);
// 0 when there is none.
qsizetype utf8SequenceLength(const unsigned char* bytes, qsizetype size)
{
    const unsigned char b = bytes[0];
    if (b < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (size < length || !isContinuation(bytes[1], low, high))
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (!isContinuation(bytes[i]))
            return 0;
    }
    return length;
}

bool isValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = utf8SequenceLength(p + i, bytes.size() - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}


} // namespace

QString FileNameForDisplay(const QByteArray& Name)
{
    QString text;
    const auto* p = reinterpret_cast<const unsigned char*>(Name.constData());
    for (qsizetype i = 0; i < Name.size();) {
        const qsizetype length = utf8SequenceLength(p + i, Name.size() - i);
        if (length > 0) {
            text += QString::fromUtf8(Name.constData() + i, length);
            i += length;
        } else {
            text += QStringLiteral("\\x") + QString::number(p[i], 16).toUpper().rightJustified(2, QLatin1Char('0'));
            ++i;
        }
    }
    return text;
}

void TFolderScanner::Scan()
{
    const QFileInfo info(folder_);
    const QString shown = QDir::toNativeSeparators(folder_);
    if (!info.exists())
        throw FileError(QStringLiteral("The folder \"%1\" does not exist.").arg(shown));
    if (!info.isDir())
        throw FileError(QStringLiteral("\"%1\" is not a folder.").arg(shown));
    if (!info.isReadable())
        throw FileError(QStringLiteral("The folder \"%1\" cannot be read.").arg(shown));
#ifdef Q_OS_UNIX
    scanFolder(QFile::encodeName(folder_), folder_, true, extensionOf(mask_));
#else
    scanFolder(folder_, extensionOf(mask_));
#endif
}

void TFolderScanner::add(const QString& path, bool exactPath)
{
    if (!exactPath)
        problems_.insert(int(files_.size()),
                         QStringLiteral("The path \"%1\" is not valid UTF-8 text (the bytes shown as \\xNN are not); the "
                                        "file cannot be read by it and is not imported.")
                             .arg(QDir::toNativeSeparators(path)));
    files_ << path;
}

#ifdef Q_OS_UNIX

// The directory is read with the system's own calls: a name that is not valid UTF-8 would
// be changed by decoding, and an entry reached by the changed name no longer exists.
void TFolderScanner::scanFolder(const QByteArray& rawFolder, const QString& folder, bool exactPath, const QString& maskExt)
{
    const bool allFiles = maskExt == QLatin1String(".*");
    DIR* dir = ::opendir(rawFolder.constData());
    if (!dir)
        return;
    struct SubFolder {
        QByteArray raw;
        QString text;
        bool exact;
    };
    std::vector<SubFolder> subFolders;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        const bool exactName = isValidUtf8(raw);
        const QString name = exactName ? QFile::decodeName(raw) : FileNameForDisplay(raw);

        struct stat st {};
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        // A link counts as the file it leads to; a link to a folder is never entered.
        if (type == DT_LNK && ::fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            type = DT_REG;

        if (type == DT_REG) {
            if (name.contains(QLatin1String("DS_Store")))
                continue;
            if (allFiles || extensionOf(name) == maskExt)
                add(folder + name, exactPath && exactName);
        } else if (type == DT_DIR && recursive_ && !raw.startsWith('.')) {
            subFolders.push_back({rawFolder + raw + '/', folder + name + QLatin1Char('/'), exactPath && exactName});
        }
    }
    ::closedir(dir);

    for (const SubFolder& sub : subFolders)
        scanFolder(sub.raw, sub.text, sub.exact, maskExt);
}

#else

void TFolderScanner::scanFolder(const QString& folder, const QString& maskExt)
{
    const bool allFiles = maskExt == QLatin1String(".*");
    // The mask itself selects names case-insensitively; the exact extension test below then
    // keeps only names whose extension has the mask's case.
    const QStringList nameFilters = allFiles ? QStringList() : QStringList{mask_};
    // Files marked "system" and shortcut files are files to import too.
    QDirIterator files(folder, nameFilters, QDir::Files | QDir::Hidden | QDir::System);
    while (files.hasNext()) {
        files.next();
        const QString name = files.fileName();
        if (name.contains(QLatin1String("DS_Store")))
            continue;
        if (allFiles || extensionOf(name) == maskExt)
            add(folder + name, true);
    }

    if (!recursive_)
        return;
    QDirIterator folders(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    while (folders.hasNext()) {
        folders.next();
        const QFileInfo sub = folders.fileInfo();
        if (sub.isSymLink() || sub.isJunction() || !sub.isDir())
            continue;
        scanFolder(folder + sub.fileName() + QLatin1Char('/'), maskExt);
    }
}

#endif
