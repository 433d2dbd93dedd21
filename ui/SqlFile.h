// Loading and saving the SQL files of the SQL window.
#pragma once

#include <QString>

// SQL files of the SQL window and the main window's "Open Sql".

// The text of an SQL file: UTF-8, or UTF-16/UTF-32 when a byte-order mark says so (the mark is
// dropped). Raises FileError naming the file when it cannot be read or is not valid UTF-8.
QString LoadSqlFile(const QString& FileName);

// Writes the text as UTF-8 (no byte-order mark), replacing the file. Raises FileError naming
// the file when it cannot be written.
void SaveSqlFile(const QString& FileName, const QString& Text);

// The name with ".sql" added when it has no extension.
QString WithSqlExtension(const QString& FileName);
