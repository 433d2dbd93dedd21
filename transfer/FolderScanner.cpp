#include "transfer/FolderScanner.h"

#include "platform/Exception.h"
#include "platform/os/PathRules.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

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
    scanFolder(folder_, os::fileExtension(mask_));
}

void TFolderScanner::scanFolder(const QString& folder, const QString& maskExt)
{
    const bool allFiles = maskExt == QLatin1String(".*");
    // The mask itself selects names case-insensitively; the exact extension test below then
    // keeps only names whose extension has the mask's case.
    const QStringList nameFilters = allFiles ? QStringList() : QStringList{mask_};
    QDirIterator files(folder, nameFilters, os::ordinaryFileFilters());
    while (files.hasNext()) {
        files.next();
        const QString name = files.fileName();
        if (name.contains(QLatin1String("DS_Store")))
            continue;
        if (allFiles || os::fileExtension(name) == maskExt)
            files_ << folder + name;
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
