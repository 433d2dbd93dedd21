#pragma once

#include <QString>

class QIODevice;

// Text files of the text view: read as UTF-8 (a byte-order mark selects UTF-16 or UTF-32),
// written as UTF-8 with CR LF line ends. Both stream, so a file of any size passes in chunks.

// Copies the UTF-8 text from source to target with every line ended by CR LF (CR LF, LF and CR
// all count as line ends; a last line without one gets one). Raises FileError when target
// refuses a write.
void copyWithCrLfLines(QIODevice& source, QIODevice& target);

// Reads the text file at path and writes it to target as UTF-8, every line ended by CR LF.
// Raises FileError when the file cannot be read, and Exception "The file ... is not UTF-8 text"
// when its bytes are not text in its encoding (nothing useful is then in target).
void readTextFileAsCrLfUtf8(const QString& path, QIODevice& target);
