// The SQL dialect of one database engine: quoting, literals, row limits, LOB types and upserts.
#pragma once

#include "platform/dac/FieldType.h"

#include <QString>
#include <QStringList>

namespace dac {
class Connection;
}

// The SQL dialect of one database engine: quoted names, string literals, parameter markers,
// row limits, formatted columns, LOB type names and an insert-or-update statement.
// Helpers are stateless; every answer depends on the arguments only.
//
// Quoting: a name is left as it is only when it already is one complete, well-formed quoted
// identifier of the dialect; any other name is wrapped and its inner closing quote characters
// doubled, so no name can end the identifier early.
class TDBHelper {
public:
    virtual ~TDBHelper() = default;

    // The helper's class name, for messages.
    virtual QString ClassName() const = 0;

    // The base quotes like standard SQL: "name", inner " doubled.
    virtual QString QuoteName(const QString& Name) const;
    // QuoteName of the trimmed table, preceded by QuoteName of the trimmed schema and "."
    // when the schema is not blank.
    virtual QString QuoteTableName(const QString& Schema, const QString& Table) const;
    // Every "'" doubled.
    virtual QString EscapeString(const QString& Text) const;
    virtual bool OptionA() const { return true; }
    virtual int LimitA() const { return 1000; }
    // Fields and Values are parallel lists; the values are SQL expressions pasted as they are.
    // The base has no such statement and raises.
    virtual QString BuildUpsertSQL(const QString& Schema, const QString& Table, const QString& KeyField,
                                   const QStringList& Fields, const QStringList& Values) const;
    virtual QString GetParamExpression(const QString& ParamName, const QString& TypeText) const;
    virtual QString GetParamExpressionEx(const QString& ParamName, const QString& TypeText) const;
    virtual QString GetCurrentDateFunction() const { return QString(); }
    virtual bool UsesStringToDateFunction() const = 0;
    // The function that turns a text into a value of the field type. The base gives the empty
    // text to a dialect that uses none, and raises for one that says it uses one.
    virtual QString GetStringToDateFunction(dac::FieldType Type) const;
    virtual QString GetServerTimeSQL() const { return QString(); }
    virtual QString LimitRows(const QString& Query, int RowCount) const;
    virtual QString FormatDateColumn(const QString& Column, const QString& Format) const;
    virtual QString FormatNumberColumn(const QString& Column, const QString& Format) const;
    virtual QString GetBinaryLobTypeNames() const { return QStringLiteral("BLOB"); }
    virtual QString GetTextLobTypeNames() const { return QStringLiteral("CLOB"); }
    virtual QString GetLongTextColumnType() const { return GetTextLobTypeNames(); }
    virtual bool OptionB() const { return false; }
    // Whether the query may be handled as a plain select; the base says yes. Only the DB2
    // dialect asks the server (through the connection).
    virtual bool IsSimpleQuery(dac::Connection* Connection, const QString& Query) const;
    virtual bool OptionC() const { return false; }
    virtual bool OptionD() const { return false; }
    virtual bool OptionE() const { return false; }
    // Edits a list of "column=type" lines in place; the base leaves it alone.
    virtual void AdjustColumnTypes(QStringList& Columns) const;

protected:
    // Name unchanged when it is Open + body + Close with every Close inside the body doubled;
    // otherwise Open + Name with every Close doubled + Close.
    static QString QuoteIdentifier(const QString& Name, QChar Open, QChar Close);
    // The value at KeyField's position in Fields; raises when the key is not among the fields.
    static QString KeyValue(const QString& KeyField, const QStringList& Fields, const QStringList& Values);
    // "select top n" + the text after its first "select" (found in any letter case); the
    // text unchanged when it holds no "select".
    static QString SelectTop(const QString& Query, int RowCount);
    // Raises when the two lists differ in length.
    static void CheckParallel(const QStringList& Fields, const QStringList& Values);
    // The q(field) list joined with ",".
    QString QuotedFieldList(const QStringList& Fields) const;
    // q(field) + "=" + value joined with ","; with SkipKey, over the fields other than KeyField.
    QString AssignmentList(const QStringList& Fields, const QStringList& Values, const QString& KeyField,
                           bool SkipKey) const;
};
