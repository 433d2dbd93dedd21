// The system's rules for path separators, file-name case and extensions.
#pragma once

#include <QString>

namespace os {

// "/" everywhere; "\" as well on Windows.
bool isDirSeparator(QChar c);
// What ends a folder part of a path: a separator, and on Windows the drive's ":".
bool isPathDelimiter(QChar c);
// How file names compare: without case on Windows, with case elsewhere.
Qt::CaseSensitivity pathCase();

// The one rule for the extension of a file name: the text of Path's last "." to its end, dot
// included. Empty when there is no ".", when a "\", "/" or ":" follows the last "." (it is in
// a folder's name), or when that "." begins the file name (".profile" has no extension).
// Paths written on Windows read the same on every system.
QString fileExtension(const QString& Path);

// A path the user typed, as a path of the file system: Qt takes a path that begins with ":"
// for one of its built-in resources, so such a path gets "./" in front (":run.log" is the
// file of that name in the current folder). Other paths are returned as they are.
QString userFilePath(const QString& Path);

} // namespace os
