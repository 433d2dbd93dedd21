#include "transfer/FolderScanner.h"

#include "platform/Exception.h"
#include "platform/os/FolderListing.h"
#include "platform/os/PathRules.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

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
    scanFolder(os::folderPath(folder_), os::fileExtension(mask_));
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

void TFolderScanner::scanFolder(const os::FolderPath& folder, const QString& maskExt)
{
    const bool allFiles = maskExt == QLatin1String(".*");
    // A folder's own files come before those of its sub-folders.
    std::vector<os::FolderPath> subFolders;
    os::listFolder(folder, [&](const os::FolderEntry& entry) {
        if (entry.isFolder) {
            if (recursive_)
                subFolders.push_back(entry.path);
        } else if (!entry.name.contains(QLatin1String("DS_Store"))
                   && (allFiles || os::fileExtension(entry.name) == maskExt)) {
            add(folder.text + entry.name, folder.exact && entry.exactName);
        }
    });
    for (const os::FolderPath& sub : subFolders)
        scanFolder(sub, maskExt);
}
