#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace os {

// A folder as the file system names it: on systems that store names as bytes, the bytes, and
// the text shown for them (ending with "/"). exact is false when the text had to show bytes
// that are no valid UTF-8: the folder cannot be reached by its text.
struct FolderPath {
    QByteArray raw;
    QString text;
    bool exact = true;
};

// One entry of a folder: a file, or a sub-folder to enter (path is then set).
struct FolderEntry {
    QString name;
    bool exactName = true;
    bool isFolder = false;
    FolderPath path;
};

// The folder of a path written as text (ending with "/").
FolderPath folderPath(const QString& Text);

// Calls Visit for every file of Folder and every sub-folder worth entering, in the file system's
// order. Files: hidden ones too, a link counts as the file it leads to, and on Windows files
// marked "system" and shortcuts as well. Sub-folders: not hidden, and never reached through a
// link or a junction (so a link loop cannot make a walk endless). A folder that cannot be read
// gives nothing. Names are read as the file system holds them: a name that is no valid UTF-8
// keeps its bytes in the path and shows them as \xNN in its text.
void listFolder(const FolderPath& Folder, const std::function<void(const FolderEntry&)>& Visit);

// A name read from the file system as text: bytes that are no valid UTF-8 appear as \xNN.
QString fileNameForDisplay(const QByteArray& Name);

} // namespace os
