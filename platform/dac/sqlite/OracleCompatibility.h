// Makes an SQLite connection answer the program's Oracle dictionary statements.
#pragma once

namespace dac::sqlite {

class Database;

// The attached in-memory database that holds SYS.ALL_USERS; not a schema of the program.
inline constexpr const char* kCompatibilitySchema = "sys";

// Makes the connection answer the Oracle dictionary statements of the program (see
// SqliteBackend.h): temporary views over SQLite's catalog, DUAL, and the Oracle functions.
void installOracleCompatibility(Database& database);

} // namespace dac::sqlite
