// Reading text files in any Unicode encoding, creating empty files and taking file names apart.
#pragma once

#include <QString>

// The lines of a text file, each followed by CR LF (lines end at CR LF, LF or CR). UTF-8
// unless a byte-order mark names UTF-16 or UTF-32; the mark itself is dropped. Empty for an
// empty file. Raises FileError when the file cannot be read.
QString ReadTextFile(const QString& FileName);

// Creates FileName, or empties it when it exists, leaving one line break (CR LF) in it.
// Empty text on success, otherwise the reason; never raises. An empty FileName creates nothing.
QString CreateEmptyFile(const QString& FileName);

// The file-name part of Path without its extension (from the name's last "." on).
QString FileNameWithoutExt(const QString& Path);

// S without one leading ".", when it starts with one.
QString StripLeadingDot(const QString& S);

// Creates every missing folder of Path from the root down ("/"; on Windows "\" as well);
// folders that exist are left alone. A folder that cannot be created is not reported.
void ForceDirectoryChain(const QString& Path);
