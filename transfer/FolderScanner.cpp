/*
 * Builds a compact list of file paths. Scan checks the start folder, then scanFolder lists each
 * folder, passes matching files to add and descends into sub-folders after the folder's own files.
 * add stores a folder's path once, as a run that starts at the index of its first file, appends
 * the file's UTF-8 name to one shared buffer and records where the name starts. File rebuilds a
 * path by finding the run with a binary search and cutting the name out of the buffer. Scan only
 * appends, so Clear is needed to start over.
 */
#include "transfer/FolderScanner.h"

#include "platform/Exception.h"
#include "platform/os/FolderListing.h"
#include "platform/os/PathRules.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>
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
    // The extension taken from the mask is compared with each file's extension; ".*", as from
    // "*.*", means every file.
    scanFolder(os::folderPath(folder_), os::fileExtension(mask_));
}

void TFolderScanner::Clear()
{
    folders_.clear();
    names_.clear();
    nameStarts_.clear();
    problems_.clear();
}

void TFolderScanner::add(const QString& folder, const QString& name, bool exactPath)
{
    const int index = Count();
    const QByteArray utf8Name = name.toUtf8();
    // Name starts are kept as quint32, so the buffer may not pass the largest quint32. The sum is
    // taken in 64 bits so that it cannot overflow itself.
    if (quint64(names_.size()) + quint64(utf8Name.size()) > std::numeric_limits<quint32>::max())
        throw FileError(QStringLiteral("The folder \"%1\" holds too many files to import in one run.")
                            .arg(QDir::toNativeSeparators(folder_)));
    // A new run starts only when the folder differs from the previous file's. Each folder's files
    // are added together, so a folder gets one run.
    if (folders_.empty() || folders_.back().path != folder)
        folders_.push_back(FolderRun{index, folder});
    nameStarts_.push_back(quint32(names_.size()));
    names_.append(utf8Name);
    // Only files with a problem get an entry, keyed by their position.
    if (!exactPath)
        problems_.insert(index, QStringLiteral("The path \"%1\" is not valid UTF-8 text (the bytes shown as \\xNN are not); "
                                               "the file cannot be read by it and is not imported.")
                                    .arg(QDir::toNativeSeparators(folder + name)));
}

QString TFolderScanner::File(int Index) const
{
    const size_t i = size_t(Index);
    const quint32 start = nameStarts_.at(i);
    // The last name runs to the end of the buffer.
    const quint32 end = i + 1 < nameStarts_.size() ? nameStarts_[i + 1] : quint32(names_.size());
    // upper_bound finds the first run that starts after Index, and the run before it holds Index.
    // For runs starting at 0 and 3, Index 4 gives the end, and prev gives the run at 3.
    const auto run = std::upper_bound(folders_.begin(), folders_.end(), Index,
                                      [](int index, const FolderRun& r) { return index < r.first; });
    return std::prev(run)->path + QString::fromUtf8(names_.constData() + start, qsizetype(end - start));
}

QStringList TFolderScanner::Files() const
{
    QStringList files;
    files.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        files << File(i);
    return files;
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
            // The path counts as exact only when both the folder path and the name are.
            add(folder.text, entry.name, folder.exact && entry.exactName);
        }
    });
    // Sub-folders are searched only after the listing of this folder has finished.
    for (const os::FolderPath& sub : subFolders)
        scanFolder(sub, maskExt);
}
