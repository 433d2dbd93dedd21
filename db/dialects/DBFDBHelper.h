// The DBF file SQL dialect.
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
    // Yes unless the text holds "where " (any letter case).
    bool IsSimpleQuery(dac::Connection* Connection, const QString& Query) const override;
    // AdjustColumnTypesForFormat with the "DBFFormat" option of the target factory's
    // connection ("dfAuto" when it is not set); nothing without a target factory.
    void AdjustColumnTypes(QStringList& Columns) const override;

    // The column types of a DBF table of the given "DBFFormat" provider option: "dfVisualFoxPro"
    // (and "dfAuto", which means it) keeps every type; the other formats know no varchar,
    // datetime, integer, double or float, which become char, date and numeric.
    static void AdjustColumnTypesForFormat(QStringList& Columns, const QString& Format);
};
