// Picks the SQL dialect helper for a provider name.
#include "db/dialects/CreateDBHelper.h"

#include "db/dialects/AccessDBHelper.h"
#include "db/dialects/DB2DBHelper.h"
#include "db/dialects/DBFDBHelper.h"
#include "db/dialects/MsSqlDBHelper.h"
#include "db/dialects/MysqlDBHelper.h"
#include "db/dialects/ODBCDBHelper.h"
#include "db/dialects/OracleDBHelper.h"
#include "db/dialects/PostgresDBHelper.h"
#include "db/dialects/SqliteDBHelper.h"

// Names are tried in a fixed order and the first exact match wins; "SQL Server" and "Azure SQL"
// both get the SQL Server helper. Each call returns a new helper that the caller owns.
std::unique_ptr<TDBHelper> CreateDBHelper(const QString& ProviderName)
{
    if (ProviderName == QLatin1String("Access"))
        return std::make_unique<TAccessDBHelper>();
    if (ProviderName == QLatin1String("DB2"))
        return std::make_unique<TDB2DBHelper>();
    if (ProviderName == QLatin1String("DBF"))
        return std::make_unique<TDBFDBHelper>();
    if (ProviderName == QLatin1String("SQL Server") || ProviderName == QLatin1String("Azure SQL"))
        return std::make_unique<TMsSqlDBHelper>();
    if (ProviderName == QLatin1String("MySQL"))
        return std::make_unique<TMysqlDBHelper>();
    if (ProviderName == QLatin1String("ODBC"))
        return std::make_unique<TODBCDBHelper>();
    if (ProviderName == QLatin1String("Oracle"))
        return std::make_unique<TOracleDBHelper>();
    if (ProviderName == QLatin1String("PostgreSQL"))
        return std::make_unique<TPostgresDBHelper>();
    if (ProviderName == QLatin1String("SQLite"))
        return std::make_unique<TSqliteDBHelper>();
    // Redshift gets its own helper type, separate from the PostgreSQL one.
    if (ProviderName == QLatin1String("Redshift"))
        return std::make_unique<TRedshiftDBHelper>();
    // Unknown, empty or differently cased names such as "oracle" give nullptr, so callers must
    // check the result before use.
    return nullptr;
}
