// Database helpers: numeric field types, short type names, connection texts and import settings.
#pragma once

#include "platform/dac/FieldType.h"

#include <QString>
#include <memory>

namespace dac {
class Connection;
class DataSet;
}

// ftSmallint, ftInteger, ftWord, ftFloat, ftCurrency, ftBCD, ftAutoInc, ftLargeint.
bool IsNumericFieldType(dac::FieldType Type);
// The short type name of recent-logon lists and saved logon files: "Postgres", "MsSql",
// "Mysql", "Sqlite", "DBF" for names containing (lower-cased) "postgres", "sql server",
// "mysql", "sqlite", "dbf"; any other name unchanged.
QString NormalizeDBTypeName(const QString& Name);
// user@server:port:database, each part only when set (port above 0), one trailing ":" removed.
QString GetConnectionText(const dac::Connection& Connection);
// Closes and reopens a connection whose provider is exactly "DBF"; others are left alone.
void ReconnectIfDBF(dac::Connection& Connection);
// Display formats of the numeric fields of an open data set: "#0" for the integer kinds,
// "#0." and one "#" per digit of precision for floats, per decimal for BCD.
void SetNumericDisplayFormats(dac::DataSet& DataSet);

// The default column type of new tables, from config.ini [DBImport] DefaultFieldType, read
// once at start-up; empty when not set.
class TDBImportSettings {
public:
    TDBImportSettings() = delete;

    static QString DefaultFieldType;
    // Reads the per-user config.ini (nothing when it does not exist); never writes it.
    static void Load();
};

// Reads a DB2 server's version, for the DB2 dialect's question whether version 6 runs.
class TDB2RecordCounter {
public:
    TDB2RecordCounter();
    ~TDB2RecordCounter();
    TDB2RecordCounter(const TDB2RecordCounter&) = delete;
    TDB2RecordCounter& operator=(const TDB2RecordCounter&) = delete;

    void SetConnection(dac::Connection* Connection);
    // Version := VERSIONNUMBER of sysibm.sysversions; empty when it cannot be read (never raises).
    void LoadVersion();
    // Loads the version first when it is empty; true when it starts with "6".
    bool IsVersion6();

    QString Version;

private:
    std::unique_ptr<dac::DataSet> Query;
};
