// Converting a text file of any Unicode encoding into a temporary UTF-8 file.
#pragma once

#include <QString>
#include <QTemporaryFile>
#include <memory>

// A text file as the program's character bytes: decoded (UTF-8 unless a byte-order mark says
// UTF-16 or UTF-32), every line ended by CR LF (the last one too), written as UTF-8 into a
// temporary file, chunk by chunk. Raises FileError naming the file that failed, also when the
// file is not valid text in its encoding: nothing is replaced without a word.
std::unique_ptr<QTemporaryFile> ConvertTextFileToUtf8(const QString& Path);
