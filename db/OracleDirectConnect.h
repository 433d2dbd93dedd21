#pragma once

#include <QString>
#include <functional>

// Opens a direct Oracle connection ("host:port:NAME") when the name may be a SID or a service
// name. Open(server) opens the connection with that server text and raises on failure.
//
// Tried in order: the text as given; when that fails with ORA-12505 (the listener does not
// know the SID), "host:port:sn=NAME"; when that fails with anything but ORA-01109 (database not
// open) or ORA-01017 (wrong user name or password), "host:port:sid=NAME". The last error
// passes to the caller. The result is the server text that opened the connection.
QString OpenOracleDirect(const QString& Server, const std::function<void(const QString& Server)>& Open);
