/*
 * Lists a folder's entries for a walk over a file tree and turns file-system names into text. On
 * Unix it reads raw byte names with opendir and readdir, checks each for well-formed UTF-8, and
 * keeps the bytes in the FolderPath of each sub-folder so it stays reachable. Elsewhere
 * QDirIterator supplies the names as text. fileNameForDisplay and the validity check share
 * utf8SequenceLength, so a name that fails the check shows exactly its undecodable bytes as \xNN.
 */
#include "platform/os/FolderListing.h"

#include <QFile>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#else
#include <QDirIterator>
#include <QFileInfo>
#endif

namespace os {

namespace {

// The default range 0x80..0xBF accepts any continuation byte; callers pass a narrower range only
// for the second byte of a sequence.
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
    // C0 and C1 are left out because they only begin overlong two-byte forms; lone continuation
    // bytes and F5..FF also end up in the final branch and give 0.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        // Only the second byte's range narrows. After E0 it must be A0..BF and after F0 it must be
        // 90..BF, which rules out overlong forms. After ED it stops at 9F, which excludes
        // surrogates, and after F4 at 8F, which stays at or below U+10FFFF. Example: ED A0 80
        // gives 0.
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is checked before any continuation byte is read, so a sequence cut off at the end
    // of the buffer gives 0 instead of reading past it.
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

QString fileNameForDisplay(const QByteArray& Name)
{
    QString text;
    const auto* p = reinterpret_cast<const unsigned char*>(Name.constData());
    for (qsizetype i = 0; i < Name.size();) {
        const qsizetype length = utf8SequenceLength(p + i, Name.size() - i);
        if (length > 0) {
            text += QString::fromUtf8(Name.constData() + i, length);
            i += length;
        } else {
            // Each undecodable byte becomes four characters in upper-case hex, padded to two
            // digits: a lone 0xE9 shows as "\xE9" and 0x05 as "\x05".
            text += QStringLiteral("\\x") + QString::number(p[i], 16).toUpper().rightJustified(2, QLatin1Char('0'));
            ++i;
        }
    }
    return text;
}


FolderPath folderPath(const QString& Text)
{
#ifdef Q_OS_UNIX
    return {QFile::encodeName(Text), Text, true};
#else
    return {QByteArray(), Text, true};
#endif
}

#ifdef Q_OS_UNIX

// The directory is read with the system's own calls: a name that is not valid UTF-8 would be
// changed by decoding, and an entry reached by the changed name no longer exists.
void listFolder(const FolderPath& Folder, const std::function<void(const FolderEntry&)>& Visit)
{
    DIR* dir = ::opendir(Folder.raw.constData());
    if (!dir)
        return;
    // The directory's descriptor lets fstatat look entries up relative to the open folder, without
    // joining names to the folder path.
    const int dirFd = ::dirfd(dir);
    while (const dirent* item = ::readdir(dir)) {
        const QByteArray raw(item->d_name);
        if (raw == "." || raw == "..")
            continue;
        struct stat st {};
        unsigned char type = item->d_type;
        // When the file system reports no type, it is taken from the entry itself without
        // following links. An entry that cannot be examined is skipped, and any type other than
        // link, folder or regular file stays DT_UNKNOWN and is dropped below.
        if (type == DT_UNKNOWN) {
            if (::fstatat(dirFd, item->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        // A link counts as the file it leads to; a link to a folder is never entered.
        if (type == DT_LNK && ::fstatat(dirFd, item->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            type = DT_REG;
        // Only regular files, including links resolved to one above, and folders whose names do
        // not start with "." pass. A link to a folder keeps DT_LNK and is skipped.
        if (type != DT_REG && !(type == DT_DIR && !raw.startsWith('.')))
            continue;

        FolderEntry entry;
        entry.exactName = isValidUtf8(raw);
        entry.name = entry.exactName ? QFile::decodeName(raw) : fileNameForDisplay(raw);
        if (type == DT_DIR) {
            entry.isFolder = true;
            // The sub-folder's path is exact only when its parent's was and this name decoded, so
            // one bad name marks every path below it.
            entry.path = {Folder.raw + raw + '/', Folder.text + entry.name + QLatin1Char('/'), Folder.exact && entry.exactName};
        }
        Visit(entry);
    }
    ::closedir(dir);
}

#else

void listFolder(const FolderPath& Folder, const std::function<void(const FolderEntry&)>& Visit)
{
    QDirIterator items(Folder.text, QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
    while (items.hasNext()) {
        items.next();
        const QFileInfo info = items.fileInfo();
        FolderEntry entry;
        entry.name = info.fileName();
        if (info.isDir()) {
            // Folders reached through a symbolic link or a junction, and hidden folders, are left
            // out; hidden files are still listed.
            if (info.isSymLink() || info.isJunction() || info.isHidden())
                continue;
            entry.isFolder = true;
            entry.path = {QByteArray(), Folder.text + entry.name + QLatin1Char('/'), true};
        }
        Visit(entry);
    }
}

#endif

} // namespace os
