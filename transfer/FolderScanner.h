#pragma once

#include "platform/os/FolderListing.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// Collects the files an import loads: every file of one folder whose extension matches a mask
// and, when recursive, those of its sub-folders, as full paths. A folder's own files come before
// those of its sub-folders; sub-folders are searched depth first; within a folder the file
// system's order is kept (nothing is sorted). Folders reached through a symbolic link or a
// junction are not entered, so a link loop cannot make the scan endless.
//
// Names are read as the file system holds them. A file whose path is no valid text (a name in
// another encoding than UTF-8, on systems that store names as bytes) is still listed, with
// every such byte shown as \xNN, and carries a problem text: it cannot be opened by that path.
//
// The list is kept compactly (a million files take some 20 MB): each folder's path once, and
// per file its name as UTF-8 in one shared buffer and where that name starts.
class TFolderScanner {
public:
    // The folder to search, ending with "/" (the caller adds the delimiter).
    void SetFolder(const QString& Text) { folder_ = Text; }
    // "*.*" for every file, or "*." followed by an extension.
    void SetMask(const QString& Text) { mask_ = Text; }
    void SetRecursive(bool Value) { recursive_ = Value; }

    const QString& Folder() const { return folder_; }
    const QString& Mask() const { return mask_; }
    bool Recursive() const { return recursive_; }

    // Empties the list; Scan adds to what is already there.
    void Clear();
    // Adds the matching files to the list. Raises FileError when the folder does not exist,
    // is not a folder or cannot be read; a sub-folder that cannot be read adds nothing.
    void Scan();

    int Count() const { return int(nameStarts_.size()); }
    // The full path (folder + file name) of the file at Index, in the order collected.
    QString File(int Index) const;
    // Every full path, in the order collected (made on demand: for small lists).
    QStringList Files() const;
    // Why the file at Index cannot be read by its listed path; empty when it can.
    QString Problem(int Index) const { return problems_.value(Index); }

private:
    void scanFolder(const os::FolderPath& folder, const QString& maskExt);
    void add(const QString& folder, const QString& name, bool exactPath);

    QString folder_;
    QString mask_;
    bool recursive_ = false;
    // The folders in the order their first file was added, each with the position of that file.
    struct FolderRun {
        int first = 0;
        QString path;
    };
    std::vector<FolderRun> folders_;
    QByteArray names_;
    std::vector<quint32> nameStarts_;
    // Only the few files that carry a problem, by position in the list.
    QHash<int, QString> problems_;
};
