#pragma once

#include "platform/dac/DatabaseError.h"
#include "platform/dac/Params.h"
#include "platform/dac/Value.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace dac {

class Connection;
class DataSource;
class Field;

enum class DataSetState {
    Inactive, // closed
    Browse,   // open, reading
    Edit,     // the current record is being changed
    Insert,   // a new record is being made
};

enum class UpdateKind { Modify, Insert, Delete };

// The answer of an update-error handler.
enum class UpdateAction {
    Fail,  // post() or deleteRecord() raises the error
    Abort, // they raise SilentAbort: the change is abandoned without a message
};

// A query: one SQL statement with named parameters, run on a connection.
//
// Statements. setSql takes one statement; its ":name" markers become params() (see
// parseSql). prepare() parses it in the engine once; later execute() or open() calls only bind
// the parameters again ("prepare once, execute many"). Changing the text unprepares.
// open() runs a row-returning statement and shows its rows; execute() runs any statement
// (a row-returning one is opened, as by open()) and returns the rows affected.
// Both refuse a text holding a second statement.
//
// Reading. In forward-only mode (setForwardOnly) only the current row is held: next() moves
// on, first() works only before the first next(), prior() and last() raise. Otherwise the data
// set is buffered: rows are fetched as they are reached and kept, and first/next/prior/last
// move freely. Large objects are not copied into the row: their fields read them from the
// database in chunks (see Field::saveToStream).
// recordCount() is exact: it runs "select count(*)" over the statement, with the same
// parameters, once per open.
//
// Changing. edit(), insert()/append(), deleteRecord(), post() and cancel() work on the
// current record of a buffered data set whose rows have a reliable identity (the engine's row
// address, such as the SQLite rowid or the Oracle ROWID, or all columns of the primary key):
// post() and deleteRecord() run an UPDATE, INSERT or DELETE on the base table, generated with
// every value bound as a parameter (an UPDATE sets only the changed fields), and require
// exactly one row to be affected. Anything else (an engine error, 0 or several rows) is an
// update error: the change is undone in the database, the handler set by setOnUpdateError
// chooses between raising the error and a silent abort, and the record stays in edit or insert
// state (a failed delete leaves the record in place). canModify() is false when no identity is
// known, in forward-only mode and for a read-only data set.
//
// Observers. DataSources bound to the data set hear of every change of state, record and
// field, and their links are asked to write pending edits ("update data") before post().
//
// All failures raise DatabaseError (engine errors with the engine's message), except the
// silent abort (SilentAbort) and file errors of large objects (FileError).
class DataSet {
public:
    explicit DataSet(Connection* connection = nullptr);
    ~DataSet(); // closes; data sources bound to it are unbound
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // The connection must be set (and open) before prepare, open or execute. Setting another
    // connection closes the data set.
    void setConnection(Connection* connection);
    Connection* connection() const;

    // The SQL text (closes and unprepares the data set when it changes).
    void setSql(const QString& sql);
    const QString& sql() const;
    // Whether ":name" markers in the text are parameters (default true). Off, the text goes to
    // the engine as written (scripts). Takes effect at the next setSql.
    void setParamCheck(bool on);
    bool paramCheck() const;

    Params& params();
    const Params& params() const;
    // params().paramByName.
    Param& paramByName(const QString& name);

    // Forward-only reading (default off). Changing it closes the data set.
    void setForwardOnly(bool on);
    bool forwardOnly() const;
    // Rows the engine hands over per round trip (default 25). The embedded engine reads row by
    // row whatever the number; the Oracle backend uses it as its prefetch.
    void setFetchRows(int rows);
    int fetchRows() const;
    // Whether fields that do not belong to the base table start read-only (default true).
    void setFieldsReadOnly(bool on);
    bool fieldsReadOnly() const;
    // A read-only data set never changes rows (default false).
    void setReadOnly(bool on);
    bool readOnly() const;

    void prepare();
    void unprepare(); // closes
    bool isPrepared() const;
    // Whether the statement returns rows (prepares it when it is not yet prepared).
    bool returnsRows();

    // Raises DatabaseError "The statement does not return rows" (and runs nothing) for a
    // statement that returns no rows. Nothing happens when the data set is already open.
    void open();
    // Ends the result; fields are gone afterwards; a pending edit is dropped. Never raises.
    void close();
    bool isActive() const;
    // Runs the statement (closing the data set first). A row-returning statement stays open
    // afterwards, as after open(), and gives 0.
    qint64 execute();
    // Rows affected by the last execute() of a statement without rows.
    qint64 rowsAffected() const;

    // Navigation. Moving posts nothing: it raises DatabaseError "Data set is in edit or insert
    // mode" while a change is pending.
    void first();
    void next();
    void prior();
    void last();
    // At the first record (after open, first(), or prior() on the first record).
    bool bof() const;
    // Past the last record: after next() on the last one, or without rows.
    bool eof() const;
    bool isEmpty() const;
    // 1-based number of the current record, 0 without rows.
    qint64 recNo() const;
    // Exact number of rows (see above); raises DatabaseError when the count fails.
    qint64 recordCount();

    // Reading rows by number, for views of the whole result such as grids (buffered data sets
    // only; forward-only ones raise DatabaseError). Rows are numbered from 0 in result order.
    // None of these moves the current record or tells the data sources anything, except
    // moveTo.
    //
    // fetchedCount: rows fetched so far. fetchMore fetches up to n more and returns how many
    // came; exhausted() is true once the result has no more.
    qint64 fetchedCount() const;
    qint64 fetchMore(qint64 rows);
    bool exhausted() const;
    // The value of a field in a fetched row (DatabaseError for a row not fetched yet). The row
    // being edited shows its pending values; a large object is not read.
    Value valueAt(qint64 row, int field);
    // The text a grid shows: a large object's kind and size without reading it ("(BLOB 16 KiB)",
    // "(CLOB 12 bytes)") or "(null)"; other values as Field::asString gives them.
    QString displayText(qint64 row, int field);
    // Makes the row current, fetching up to it (DatabaseError when the result has no such row),
    // and tells the data sources, as the other moves do.
    void moveTo(qint64 row);
    // Rows kept in memory (default 0: all). With a limit, fetching drops the rows farthest from
    // the ones last asked for, so memory stays bounded for a result of any size; a dropped row
    // asked for again is read again by running the statement anew and skipping to it (changes
    // made meanwhile by others then show). The current record is always kept.
    void setKeptRows(qint64 rows);
    qint64 keptRows() const;

    // Fields of the open data set, in result order.
    int fieldCount() const;
    Field& field(int index) const;
    // nullptr when there is none; names are matched without regard to case.
    Field* findField(const QString& name) const;
    // Raises DatabaseError "Field 'NAME' not found".
    Field& fieldByName(const QString& name) const;
    QList<Field*> fields() const;

    DataSetState state() const;
    bool canModify() const;
    // The base table of generated statements as SQL, empty when there is none.
    QString updatingTable() const;

    // edit: Browse -> Edit for the current record (DatabaseError "Cannot modify a read-only
    // data set" unless canModify(), "No current record" without rows).
    void edit();
    // insert: a new empty record before the current one; append: after the last one.
    void insert();
    void append();
    void deleteRecord();
    // Writes the pending change (nothing to write: back to Browse).
    void post();
    // Drops the pending change (an inserted record disappears).
    void cancel();

    using UpdateErrorHandler = std::function<UpdateAction(const DatabaseError& error, UpdateKind kind)>;
    // Without a handler an update error is raised (UpdateAction::Fail).
    void setOnUpdateError(UpdateErrorHandler handler);

    // For the layer's own classes.
    Value fieldValue(int index) const;
    // fieldValue(index).toText(the field's type), read straight from the engine where it can be.
    QString fieldText(int index) const;
    void setFieldValue(int index, Value value);
    void attachDataSource(DataSource* source);
    void detachDataSource(DataSource* source);
    void connectionClosing();

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace dac
