// The messages and errors of failed calls of the Oracle client library.
#pragma once

#include "platform/dac/DatabaseError.h"
#include "platform/dac/oci/OciApi.h"

#include <QByteArray>
#include <QString>

namespace dac::oci {

// The message of a failed call of the client library: the text of its error record (for
// example "ORA-01017: invalid username/password; logon denied"), read up to its terminating
// zero as UTF-8, with trailing line breaks and blanks removed; its other lines stay. Without a
// text the message names the code ("ORA-12541") or, without a code either, the call's status.
QString ociErrorMessage(sword status, sb4 code, const QByteArray& recordText);

// The error handle's first record as a DatabaseError whose code is the ORA number. errorHandle
// is an OCIError (handleType OCI_HTYPE_ERROR) or, before one exists, the environment.
DatabaseError ociError(const OciFunctions& api, void* errorHandle, ub4 handleType, sword status);

} // namespace dac::oci
