// Oracle's forms of table and index definitions, rewritten for SQLite.
#pragma once

// Oracle's forms of table and index definitions that SQLite writes differently.

#include <QString>

namespace dac::sqlite {

// The statement with "CREATE [UNIQUE] INDEX name ON schema.table (...)" written as SQLite wants
// it ("CREATE [UNIQUE] INDEX schema.name ON table (...)"), and with "DEFAULT SYSDATE" in a
// CREATE TABLE statement made the local time of the insert in the engine's date text. Any
// other statement comes back unchanged.
QString adaptOracleDdl(const QString& sql);

} // namespace dac::sqlite
