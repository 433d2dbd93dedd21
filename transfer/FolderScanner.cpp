#include "transfer/FolderScanner.h"

#include "platform/Exception.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// The extension of a name from its last ".", dot included; empty when the name has no "."
// or when its only "." is its first character.
QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot) : QString();
}

} // namespace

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
    scanFolder(folder_, extensionOf(mask_));
}

void TFolderScanner::scanFolder(const QString& folder, const QString& maskExt)
{
    const bool allFiles = maskExt == QLatin1String(".*");
    // The mask itself selects names case-insensitively; the exact extension test below then
    // keeps only names whose extension has the mask's case.
    const QStringList nameFilters = allFiles ? QStringList() : QStringList{mask_};
    QDir::Filters kinds = QDir::Files | QDir::Hidden;
#ifdef Q_OS_WIN
    // Files marked "system" and shortcut files are files to import too. Elsewhere the system
    // kind means pipes, sockets, devices and broken links, which are no files to read.
    kinds |= QDir::System;
#endif
    QDirIterator files(folder, nameFilters, kinds);
    while (files.hasNext()) {
        files.next();
        const QString name = files.fileName();
        if (name.contains(QLatin1String("DS_Store")))
            continue;
        if (allFiles || extensionOf(name) == maskExt)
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
