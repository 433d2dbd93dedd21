#pragma once

// The Oracle dictionary tables that describe columns, indexes and keys (ALL_TAB_COLUMNS,
// USER_INDEXES, USER_IND_COLUMNS, ALL_CONSTRAINTS, ALL_CONS_COLUMNS) as virtual tables over
// SQLite's catalog. A query that names its table (TABLE_NAME = value, also from a join) reads
// that one table's catalog only; any other reads every table's. Declared types are read once
// per distinct text.

namespace dac::sqlite {

class Database;

// Makes the tables as temporary tables of the connection.
void installDictionaryTables(Database& database);

} // namespace dac::sqlite
