// The standard SQL dialect of a database reached through ODBC.
#pragma once

#include "db/dialects/DBHelper.h"

// Any database reached through ODBC: standard SQL.
class TODBCDBHelper : public TDBHelper {
public:
    QString ClassName() const override { return QStringLiteral("TODBCDBHelper"); }
    bool UsesStringToDateFunction() const override { return false; }
};
