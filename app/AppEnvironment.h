// Where the per-user folder, the error log and the documents folder are, and the platform's name.
#pragma once

#include <QString>

// The per-user folder: the system's per-user data folder + "/Vantrel/", the same in every
// run mode. The argument is kept for callers that name the product; it is not used.
QString GetAppDataDir(const QString& productName = QString());
// Creates the per-user folder when it is missing; false when that fails.
bool EnsureAppDataDir();
QString GetErrorLogPath(const QString& productName = QString());
// The user's documents folder, ending with "/".
QString GetDocumentsDir();
// "Linux64" on 64-bit Linux, "Win64" on 64-bit Windows.
QString GetPlatformName();
