#pragma once

#include <QString>

// The target folder of an export and the paths made below it. Its real path is taken once per
// run; every sub-folder made or entered and every file written must lie below it, also where
// a symbolic link (or a junction) already stands in the way: a link is followed only when it
// leads below the target, and a broken link is never written through.
class TExportTarget {
public:
    // Makes the folder when it is missing and takes its real path. Raises FileError.
    void Open(const QString& Folder);
    // The target's real path.
    const QString& Folder() const { return folder_; }

    // The folder below the target named by Relative (clean names joined by "/": no empty, "."
    // or ".." parts), with every missing part made. Raises when a part cannot be made or leads
    // outside the target. The folder of the previous call is given again without a look.
    QString SubFolder(const QString& Relative);
    // The path of the file Name in Folder (the target or a folder SubFolder gave). Nothing is
    // looked up: the writer refuses a link there, and the caller then asks RealPathOfLink.
    QString FilePath(const QString& Folder, const QString& Name) const;
    // Where the link at Path (below the target) leads; raises when that is outside the target
    // or nowhere.
    QString RealPathOfLink(const QString& Path) const;

private:
    QString below(const QString& folder, const QString& name) const;
    // The real path of a link below the target; raises when it leads outside or nowhere.
    QString resolveLink(const QString& link, const QString& shown) const;

    QString folder_;
    // The sub-folder of the previous row: rows in a row mostly share it.
    QString lastKey_;
    QString lastFolder_;
};

// Whether Path lies strictly below Folder; both are clean absolute paths, Folder may be a root.
bool IsBelowFolder(const QString& Path, const QString& Folder);
