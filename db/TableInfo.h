// The description of one table as the dictionary reads it.
#pragma once

#include "db/NameValueList.h"

#include <QString>
#include <QStringList>

// The description of one table as the dictionary reads it. Yes/no values are "1" and "0".
class TTableInfo {
public:
    QString Schema;    // the caller's arguments, unchanged
    QString TableName;
    QStringList FieldNames;        // column names in table order
    NameValueList FieldTypes;      // column = type text ("varchar2(40)", "number(10,2)", "clob")
    NameValueList NotNulls;        // column = "1" when it may not hold null, else "0"
    NameValueList PrimaryKeys;     // column = "1" for every primary-key column
    NameValueList AutoIncrements;  // column = "1" for auto-increment columns (never filled by the dictionary)
    NameValueList DefaultValues;   // column = default expression text
    NameValueList IndexColumns;    // index name = its column names joined by ","
    NameValueList IndexTypes;      // index name = "UNIQUE" or "NON_UNIQUE"
};

// One column while a table script is built.
class TFieldInfo {
public:
    QString FieldName;
    QString DataType;
    bool NotNull = false;
    bool PrimaryKey = false;
    bool AutoIncrement = false;
    QString DefaultValue;
};
