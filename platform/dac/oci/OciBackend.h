#pragma once

// The oci backend: the data-access layer on the Oracle client library (Oracle Call Interface),
// loaded at the first logon (see OciLibrary.h). It serves the provider name "Oracle" (unless the
// embedded engine takes its place, see Connection.h).
//
// - server() is a net service name, "host:port/service", a connect descriptor, or the direct
//   form "host:port:SID" / "host:port:sn=SERVICE" / "host:port:sid=SID" (see
//   OciConnectString.h); port() and database() are not used.
// - Provider options: "Direct" (True: the server text is in the direct form), "ConnectMode"
//   (cmNormal, cmSYSDBA, cmSYSOPER, cmSYSASM, cmSYSBACKUP, cmSYSDG, cmSYSKM). Text always
//   travels as UTF-8 (the client environment is AL32UTF8, national character set too), so
//   "UseUnicode" and "CharLength" change nothing: every text is Unicode, and buffers allow 4
//   bytes a character.
// - Statements commit by themselves, except inside beginUpdate/commitUpdate and inside an
//   explicit transaction (beginTransaction ... commitTransaction/rollbackTransaction). Errors carry the
//   server's own text with its ORA code (DatabaseError::code() is the ORA number).
// - A query on one table (see OciStatementText.h) gets the table's ROWID as a hidden last column
//   and is identified by it; should the server refuse the ROWID (a join view), the query runs
//   as written, without a row identity.
// - Rows are fetched one at a time with the data set's fetch size as the prefetch. NUMBER
//   columns of integer kinds read as 64-bit integers, other numbers as doubles; DATE and
//   TIMESTAMP as date-times to the second; LONG and LONG RAW in pieces while the row is fetched
//   (held in memory up to kLobMemoryLimit, above that in a temporary file); BLOB, CLOB, NCLOB and
//   BFILE values through their locators, in chunks, whenever the value is read.
// - Parameters of large-object kinds (and LargeObject values) are written in chunks into
//   temporary LOBs and bound by locator; ftMemo and ftBlob (LONG, LONG RAW) are bound whole.

#include <QString>

namespace dac::oci {

inline constexpr const char* kProviderName = "Oracle";

// Registers the backend under kProviderName (the registry calls it once).
void registerBackend();

} // namespace dac::oci
