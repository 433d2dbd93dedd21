// The Microsoft Access SQL dialect.
#pragma once

#include "db/dialects/DBHelper.h"

// The Access helper: names in brackets, row limits by select top, and no string-to-date function.
class TAccessDBHelper : public TDBHelper {
public:
    QString ClassName() const override { return QStringLiteral("TAccessDBHelper"); }
    // [name], inner "]" doubled.
    QString QuoteName(const QString& Name) const override;
    bool UsesStringToDateFunction() const override { return false; }
    // select top n ...
    QString LimitRows(const QString& Query, int RowCount) const override;
    // Large binary values take the OLE Object type, and long text takes Memo.
    QString GetBinaryLobTypeNames() const override { return QStringLiteral("OLE Object"); }
    QString GetTextLobTypeNames() const override { return QStringLiteral("Memo"); }
};
