#pragma once

#include <QString>
#include <QStringList>

// Collects the files an import loads: every file of one folder whose extension matches a mask
// and, when recursive, those of its sub-folders, as full paths. A folder's own files come before
// those of its sub-folders; sub-folders are searched depth first; within a folder the file
// system's order is kept (nothing is sorted). Folders reached through a symbolic link or a
// junction are not entered, so a link loop cannot make the scan endless.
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
    void Clear() { files_.clear(); }
    // Adds the matching files to the list. Raises FileError when the folder does not exist,
    // is not a folder or cannot be read; a sub-folder that cannot be read adds nothing.
    void Scan();

    int Count() const { return int(files_.size()); }
    // Full paths (folder + file name) in the order collected.
    const QStringList& Files() const { return files_; }

private:
    void scanFolder(const QString& folder, const QString& maskExt);

    QString folder_;
    QString mask_;
    bool recursive_ = false;
    QStringList files_;
};
