#pragma once

#include "db/dialects/DBHelper.h"

class TDBFDBHelper : public TDBHelper {
public:
    QString ClassName() const override { return QStringLiteral("TDBFDBHelper"); }
    // [name], inner "]" doubled.
    QString QuoteName(const QString& Name) const override;
    // The quoted trimmed table; DBF has no schemas.
    QString QuoteTableName(const QString& Schema, const QString& Table) const override;
    bool OptionA() const override { return false; }
    bool UsesStringToDateFunction() const override { return false; }
    QString GetBinaryLobTypeNames() const override { return QStringLiteral("General"); }
    QString GetTextLobTypeNames() const override { return QStringLiteral("Memo"); }

    // The column types of a DBF table of the given "DBFFormat" provider option: "dfVisualFoxPro"
    // (and "dfAuto", which means it) keeps every type; the other formats know no varchar,
    // datetime, integer, double or float, which become char, date and numeric.
    static void AdjustColumnTypesForFormat(QStringList& Columns, const QString& Format);
};
