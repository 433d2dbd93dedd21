// The text handed to the Oracle client library to reach a server.
#pragma once

#include "platform/dac/oci/OciApi.h"

#include <QString>

namespace dac::oci {

// The text handed to the client library to reach a server, from the connection's server text
// and its provider option "Direct".
//
// The direct form "host:port:SID", "host:port:sn=SERVICE" or "host:port:sid=SID" (used when
// Direct is true or the text holds two or more ":") becomes a connect descriptor. Its pieces are
// checked so that no text can add clauses to the descriptor: the host may hold letters, digits,
// ".", "-" and "_"; the port is a number from 1 to 65535; the name may hold letters, digits, "_",
// ".", "$", "#" and "-". A text that breaks a rule raises DatabaseError naming the rule.
// Any other text (a net service name, "host:port/service", a descriptor typed by the user) goes
// to the client unchanged.
QString connectStringFor(const QString& server, bool direct);

// The session mode of the provider option "ConnectMode": "cm" (optional, any case) followed by
// Normal, SYSDBA, SYSOPER, SYSASM, SYSBACKUP, SYSDG or SYSKM in any case; empty means Normal.
// Raises DatabaseError for any other text.
ub4 sessionModeFor(const QString& connectMode);

} // namespace dac::oci
