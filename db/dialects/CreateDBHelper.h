// Picks the SQL dialect helper for a provider name.
#pragma once

#include "db/dialects/DBHelper.h"

#include <QString>
#include <memory>

// The dialect helper of a provider name ("Oracle", "SQL Server", "Azure SQL", "MySQL", ...),
// compared exactly and case-sensitively; none for an empty or unknown name.
std::unique_ptr<TDBHelper> CreateDBHelper(const QString& ProviderName);
