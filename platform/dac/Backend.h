#pragma once

// The contract between the engine-neutral layer (Connection, DataSet, MetaData, Script) and
// one database engine. A backend is registered under a provider name; Connection::open picks
// it by the connection's provider name. Nothing above platform/dac includes this file.
//
// Every failure of a backend is a DatabaseError whose message is the engine's own text.

#include "platform/dac/FieldType.h"
#include "platform/dac/MetaData.h"
#include "platform/dac/SqlLexer.h"
#include "platform/dac/SqlParams.h"
#include "platform/dac/Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace dac {

class Params;

// What Connection::open hands to the backend.
struct ConnectionSettings {
    QString providerName;
    QString userName;
    QString password;
    QString server;
    int port = 0;
    QString database;
    QStringList options; // provider options, "name=value"
};

// One column of a result.
struct ResultColumn {
    QString name;
    FieldType type = ftUnknown;
    int size = 0;
    int precision = 0;
    int scale = 0;
    // Added by the backend to carry the row identity; the data set makes no field for it.
    bool hidden = false;
    // The column of the base table (RowIdentity::table) this result column shows, as the table
    // names it (unquoted); empty when it shows an expression or another table's column.
    QString baseColumn;
};

// How a row of a result is found again for UPDATE and DELETE.
struct RowIdentity {
    struct Part {
        QString sql; // the key as SQL in a WHERE clause: "rowid", "ROWID", "\"ID\""
        int column = -1; // the result column that holds its value
    };
    QString table;     // the base table as SQL ("main"."DOCS"), empty when rows cannot be identified
    QList<Part> parts; // all of them must match
    // The single part is the engine's own row address, which StatementBackend::insertedRowId
    // gives for a new row.
    bool isRowAddress = false;

    bool isValid() const { return !table.isEmpty() && !parts.isEmpty(); }
};

// One prepared statement. The data set prepares it once and executes it any number of times.
class StatementBackend {
public:
    virtual ~StatementBackend() = default;

    // Whether executing gives rows (known from preparing).
    virtual bool returnsRows() const = 0;

    // Binds the parameters (by the names of the ParsedSql the statement was prepared from) and
    // runs the statement. A row-returning statement is then positioned before its first row,
    // and columns() and identity() describe the result.
    virtual void execute(const Params& params) = 0;

    virtual QList<ResultColumn> columns() const = 0;
    virtual RowIdentity identity() const = 0;

    // Moves to the next row; false at the end (then value() must not be called).
    virtual bool fetch() = 0;
    // A value of the current row. Large objects come as Value::Kind::LargeObject whose Lob
    // reads the content in chunks when the backend can (see its notes), else as bytes or text.
    virtual Value value(int column) const = 0;
    // The current row's value as Value::toText gives it for the type; a backend may answer
    // without building the value.
    virtual QString text(int column, FieldType type) const { return value(column).toText(type); }

    // Rows changed by the last execution of a statement that returns no rows.
    virtual qint64 rowsAffected() const = 0;
    // The engine's row address of the row the last INSERT made (RowIdentity::isRowAddress).
    virtual Value insertedRowId() const = 0;

    // Ends the current result (releasing what it holds in the engine); the statement stays
    // prepared for the next execute().
    virtual void reset() = 0;

    // Rows the engine may hand over per round trip from the next execute() on (the data set's
    // fetchRows). A hint: a backend that reads row by row ignores it.
    virtual void setFetchRows(int rows) { (void)rows; }
};

// One open connection of a backend.
class ConnectionBackend {
public:
    virtual ~ConnectionBackend() = default;

    virtual QString serverVersion() const = 0;

    // Prepares one statement. Raises DatabaseError for a text the engine refuses, and
    // DatabaseError "The SQL text holds more than one statement" when anything but blanks,
    // comments and ";" follows the first statement.
    virtual std::unique_ptr<StatementBackend> prepare(const ParsedSql& sql) = 0;

    // A unit of work around one posted change (its statement and any large-object writes):
    // kept when commitUpdate follows, undone by rollbackUpdate. Outside these and outside an
    // explicit transaction the connection commits every statement by itself; inside a
    // transaction a kept change stays uncommitted with the rest of it.
    virtual void beginUpdate() = 0;
    virtual void commitUpdate() = 0;
    virtual void rollbackUpdate() = 0;

    // An explicit transaction: from beginTransaction on, statements stay uncommitted until
    // commitTransaction or rollbackTransaction. A failing statement undoes only its own work;
    // inTransaction() turns false when the engine has ended the whole transaction by itself
    // (SQLite does so after some failures, such as a full disk).
    virtual void beginTransaction() = 0;
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;
    virtual bool inTransaction() const = 0;

    // Metadata (see MetaData). An empty schema means the current one.
    virtual QStringList schemas() = 0;
    virtual QString currentSchema() = 0;
    virtual QStringList objectNames(const QString& schema, MetaData::ObjectKind kind) = 0;
    virtual QList<TableColumn> columns(const QString& schema, const QString& table) = 0;
    virtual QList<TableIndex> indexes(const QString& schema, const QString& table) = 0;
    virtual QList<IndexColumn> indexColumns(const QString& schema, const QString& table) = 0;
};

using BackendFactory = std::function<std::unique_ptr<ConnectionBackend>(const ConnectionSettings&)>;

// Registers (or replaces) the backend of a provider name; names are compared exactly.
void registerBackend(const QString& providerName, BackendFactory factory);
bool isBackendRegistered(const QString& providerName);
// Opens a connection through the backend registered for settings.providerName. Raises
// DatabaseError "Provider \"NAME\" is not supported" for a name without a backend, and what
// the backend raises while connecting.
std::unique_ptr<ConnectionBackend> openBackend(const ConnectionSettings& settings);

} // namespace dac
