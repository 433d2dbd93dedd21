#pragma once

#include <QString>

namespace os {

// The system's per-user data folder (for example ~/.local/share, or the local application
// data folder on Windows), without a trailing "/".
QString userDataFolder();
// The user's documents folder, without a trailing "/".
QString documentsFolder();
// "Win64" on 64-bit Windows, "Linux64" on 64-bit Linux, the system's product name elsewhere.
QString platformName();

} // namespace os
