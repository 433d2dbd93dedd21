#pragma once

#include <QString>

namespace os {

// The system's per-user data folder (for example ~/.local/share, or the local application
// data folder on Windows), without a trailing "/".
QString userDataFolder();
// The user's documents folder, without a trailing "/".
QString documentsFolder();
// The folder of the running program file, without a trailing "/"; works before any Qt
// application object exists.
QString programFolder();
// "Win64" on 64-bit Windows, "Linux64" on 64-bit Linux, the system's product name elsewhere.
QString platformName();

} // namespace os
