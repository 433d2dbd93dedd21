/*
 * Keeps every path of an export below one real folder. Open resolves the target once to its
 * canonical path. SubFolder walks a relative path one segment at a time from there, making missing
 * folders and following a link only when its real path stays below the target. FilePath and
 * RealPathOfLink give file paths and link ends under the same rule. The last SubFolder result is
 * cached and Open resets that cache, so Open comes before every other call.
 */
#include "transfer/ExportTarget.h"

#include "platform/Exception.h"
#include "platform/os/PathRules.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool isLink(const QFileInfo& info)
{
    return info.isSymLink() || info.isJunction();
}

} // namespace

// The path must be longer than the prefix, so a folder is not below itself: for Folder "/data",
// "/data/x" matches the prefix "/data/", while "/database" does not. Letter case is compared as
// os::pathCase says.
bool IsBelowFolder(const QString& Path, const QString& Folder)
{
    // A root ("/", "C:/") already ends with its separator.
    const QString prefix = Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
    return Path.size() > prefix.size() && Path.startsWith(prefix, os::pathCase());
}

void TExportTarget::Open(const QString& Folder)
{
    if (!QDir().mkpath(Folder))
        throw FileError(QStringLiteral("Cannot create the target folder \"%1\"").arg(native(Folder)));
    // The canonical path has the links in the folder's own path resolved, so later checks compare
    // real paths. It is empty when the path does not exist.
    folder_ = QFileInfo(Folder).canonicalFilePath();
    if (folder_.isEmpty() || !QFileInfo(folder_).isDir())
        throw FileError(QStringLiteral("The target folder \"%1\" is not a folder").arg(native(Folder)));
    // A sub-folder cached for an earlier target must not be given for the new one.
    lastKey_.clear();
    lastFolder_.clear();
}

QString TExportTarget::below(const QString& folder, const QString& name) const
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString TExportTarget::resolveLink(const QString& link, const QString& shown) const
{
    const QString real = QFileInfo(link).canonicalFilePath();
    // An empty canonical path means the link leads nowhere.
    if (real.isEmpty() || !IsBelowFolder(real, folder_))
        throw FileError(QStringLiteral("\"%1\" is a link that leads outside the target folder; it is not followed.")
                            .arg(native(shown)));
    return real;
}

QString TExportTarget::SubFolder(const QString& Relative)
{
    // The cleared key is null, so no Relative matches it until a call has succeeded.
    if (!lastKey_.isNull() && Relative == lastKey_)
        return lastFolder_;
    QString current = folder_;
    for (const QString& segment : Relative.split(QLatin1Char('/'))) {
        const QString next = below(current, segment);
        const QFileInfo info(next);
        if (isLink(info)) {
            // From here on, the segments are joined below the link's real path, not below the
            // link.
            current = resolveLink(next, next);
            if (!QFileInfo(current).isDir())
                throw FileError(QStringLiteral("Cannot create the folder \"%1\": a file is in the way").arg(native(next)));
            continue;
        }
        // When mkdir fails because the folder appeared in the meantime, the isDir check lets the
        // walk go on.
        if (!info.exists() && !QDir().mkdir(next) && !QFileInfo(next).isDir())
            throw FileError(QStringLiteral("Cannot create the folder \"%1\"").arg(native(next)));
        // This also catches a file that already stands under the segment's name.
        if (!QFileInfo(next).isDir())
            throw FileError(QStringLiteral("Cannot create the folder \"%1\": a file is in the way").arg(native(next)));
        current = next;
    }
    // The cache is only set after every segment has passed.
    lastKey_ = Relative;
    lastFolder_ = current;
    return current;
}

QString TExportTarget::FilePath(const QString& Folder, const QString& Name) const
{
    return below(Folder, Name);
}

QString TExportTarget::RealPathOfLink(const QString& Path) const
{
    return resolveLink(Path, Path);
}
