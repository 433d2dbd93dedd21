#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Collects the files an import loads: every file of one folder whose extension matches a mask
// and, when recursive, those of its sub-folders, as full paths. A folder's own files come before
// those of its sub-folders; sub-folders are searched depth first; within a folder the file
// system's order is kept (nothing is sorted). Folders reached through a symbolic link or a
// junction are not entered, so a link loop cannot make the scan endless.
//
// Names are read as the file system holds them. A file whose path is no valid text (a name in
// another encoding than UTF-8, on systems that store names as bytes) is still listed, with
// every such byte shown as \xNN, and carries a problem text: it cannot be opened by that path.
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
    void Clear()
    {
        files_.clear();
        problems_.clear();
    }
    // Adds the matching files to the list. Raises FileError when the folder does not exist,
    // is not a folder or cannot be read; a sub-folder that cannot be read adds nothing.
    void Scan();

    int Count() const { return int(files_.size()); }
    // Full paths (folder + file name) in the order collected.
    const QStringList& Files() const { return files_; }
    // Why the file at Index cannot be read by its listed path; empty when it can.
    QString Problem(int Index) const { return problems_.value(Index); }

private:
#ifdef Q_OS_UNIX
    void scanFolder(const QByteArray& rawFolder, const QString& folder, bool exactPath, const QString& maskExt);
#else
    void scanFolder(const QString& folder, const QString& maskExt);
#endif
    void add(const QString& path, bool exactPath);

    QString folder_;
    QString mask_;
    bool recursive_ = false;
    QStringList files_;
    // Only the few files that carry a problem, by position in the list.
    QHash<int, QString> problems_;
};

// A name read from the file system as text: bytes that are no valid UTF-8 appear as \xNN.
QString FileNameForDisplay(const QByteArray& Name);
