// The sqlite backend: the data-access layer on the SQLite C API.
#pragma once

// The sqlite backend: the data-access layer on the SQLite C API.
//
// - database() names the database file; it must exist (DatabaseError naming it otherwise: no
//   new empty database is made). ":memory:" opens a private in-memory database. Files are
//   opened with write-ahead logging and normal synchronisation. A connection and everything
//   made from it must be used by one thread at a time (SQLite does not lock it per call).
// - Declared column types map through fieldTypeFromOracle, so a table declared with BLOB,
//   CLOB, NCLOB, LONG, RAW(16), VARCHAR2(40), NUMBER(10), NUMBER(12,2), DATE or TIMESTAMP(6)
//   gives the fields an Oracle table gives. Result columns without a declared type take their
//   type from the first row's value. Dates are stored as text "yyyy-MM-dd hh:mm:ss".
// - Large objects: a query on one table ("select ... from T [where ...] [order by ...]") reads
//   its large-object columns through incremental blob I/O in chunks, never whole; its rows are
//   identified by rowid. Other queries deliver large objects whole and identify rows by the
//   primary key when all its columns are selected. Large parameter values (above
//   kLobMemoryLimit) of an INSERT ... VALUES or UPDATE ... SET on one table are written in
//   chunks into the row the statement made or changed (stored as BLOB, even for character
//   types); other statements receive them whole.
// - Attached databases are schemas; owners are their names in upper case ("MAIN").
// - With the option "OracleCompatibility=True" (set by the embedded engine) the connection
//   also answers Oracle's dictionary: DUAL with SYSDATE, SYS.ALL_USERS, ALL_TABLES, ALL_VIEWS,
//   ALL_TAB_COLUMNS, USER_INDEXES, USER_IND_COLUMNS, ALL_CONSTRAINTS, ALL_CONS_COLUMNS, and the
//   functions SYS_CONTEXT, TO_DATE, TO_TIMESTAMP and TO_CHAR.

#include <QString>

namespace dac::sqlite {

inline constexpr const char* kProviderName = "SQLite";
inline constexpr const char* kOracleCompatibilityOption = "OracleCompatibility";

// Registers the backend under kProviderName (the registry calls it once).
void registerBackend();

// The SQLite library's version ("3.40.1").
QString engineVersion();

} // namespace dac::sqlite
