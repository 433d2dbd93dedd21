#pragma once

#include <QString>
#include <QUrl>

namespace os {

// Opens a web page or mail link (http, https, mailto) with the user's default program. The URL
// is handed over as one argument, never through a shell; other schemes are refused. False when
// nothing could be started.
bool openUrl(const QUrl& Url);
// Opens an existing local file with the program the system associates with it. False when the
// file does not exist or nothing could be started.
bool openFile(const QString& Path);

} // namespace os
