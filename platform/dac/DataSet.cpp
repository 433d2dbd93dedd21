/*
 * Runs one SQL statement on a Connection and presents its result as a cursor with fields, either
 * buffered or forward-only, and writes edits, inserts and deletes back as generated single-row
 * statements. All state lives in DataSet::Private. ensurePrepared creates the statement on first
 * need, and unprepare drops it when the SQL, the connection or the connection's life changes.
 * open() executes the statement and openResult builds the fields from its columns. In buffered
 * mode fetchRow pulls rows into a window that keptRows may bound, and reload brings back dropped
 * rows by running the statement again. Attached DataSource objects are notified of state, data and
 * activity changes.
 */
#include "platform/dac/DataSet.h"

#include "platform/Text.h"

#include "platform/dac/Backend.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DataSource.h"
#include "platform/dac/Field.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

namespace dac {

namespace {

using Row = std::vector<Value>;

QString quoteIdentifier(const QString& name)
{
    // Doubles embedded quotes and wraps the name: my"col becomes "my""col". Used for base column
    // names in generated statements.
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The statement without a final ";" (and the blanks and comments after it), for wrapping it.
QString withoutFinalSemicolon(const QString& sql, SqlDialect dialect)
{
    // Walks the tokens from the end, skipping trivia; the text is cut only when the last real
    // token is a ';' symbol. For example, "select 1; -- end" gives "select 1", and any other last
    // token leaves the text unchanged.
    const QList<SqlToken> tokens = tokenizeSql(sql, dialect);
    for (qsizetype i = tokens.size() - 1; i >= 0; --i) {
        if (tokens[i].isTrivia())
            continue;
        if (tokens[i].kind == SqlTokenKind::Symbol && sql[tokens[i].begin] == QLatin1Char(';'))
            return sql.left(tokens[i].begin);
        break;
    }
    return sql;
}

[[noreturn]] void raiseRowsChanged()
{
    // Raised when running the statement again delivers fewer rows than were counted before, so row
    // numbers would no longer match the result.
    throw DatabaseError(QStringLiteral("The rows of the query changed while it was open; open it again"));
}

QString kindName(UpdateKind kind)
{
    // Gives the word used in the "rows affected" message of runUpdate.
    switch (kind) {
    case UpdateKind::Modify:
        return QStringLiteral("Update");
    case UpdateKind::Insert:
        return QStringLiteral("Insert");
    case UpdateKind::Delete:
        return QStringLiteral("Delete");
    }
    return {};
}

} // namespace

// The whole state of a data set. q refers back to the owner, for close() and for constructing
// fields.
struct DataSet::Private {
    explicit Private(DataSet& owner) : q(owner) {}

    DataSet& q;
    Connection* connection = nullptr;
    QString sql;
    bool paramCheck = true;
    Params params;
    bool forwardOnly = false;
    // Passed to the statement before each execute; setFetchRows keeps it at least 1.
    int fetchRows = 25;
    // When true, fields without a base column are made read-only; it is applied at the next open,
    // when the fields are built.
    bool fieldsReadOnly = true;
    bool readOnly = false;
    UpdateErrorHandler onUpdateError;
    std::vector<DataSource*> sources;

    // Prepared statement.
    std::unique_ptr<StatementBackend> statement;
    // The count(*) wrapper used by recordCount. It is prepared once and kept until unprepare.
    std::unique_ptr<StatementBackend> countStatement;
    qint64 rowsAffected = 0;

    // Open result.
    bool active = false;
    QList<ResultColumn> columns;
    // Hidden columns get no field, so a field index and its column index differ once any column is
    // hidden.
    std::vector<int> fieldColumns; // result column of every field
    std::vector<std::unique_ptr<Field>> fields;
    // The table and column expressions that locate one row in generated UPDATE and DELETE
    // statements; when it is not valid, canModify is false.
    RowIdentity identity;
    bool exhausted = false;
    // The cached record count; recordCount sets it, and posted inserts and deletes adjust it.
    std::optional<qint64> count;

    // Position. Buffered: the fetched rows (all of them, or a window of keptRows around the
    // rows last asked for) and the current row's index; forward-only: the statement's current row.
    qint64 keptRows = 0;       // 0: all
    qint64 fetched = 0;        // rows of the result known so far (posted inserts in, deletes out)
    qint64 delivered = 0;      // rows the statement delivered since it last ran
    qint64 deliveredHigh = 0;  // the most it delivered in this open: new rows come after them
    std::deque<Row> window;
    // The result index of window.front().
    qint64 windowStart = 0;
    std::optional<qint64> pinnedAt; // the current row, kept while it is outside the window
    Row pinned;
    // The current row's index in the result, or -1 when there is none.
    qint64 current = -1;
    bool bof = true;
    bool eof = true;
    // forwardMoved is set by the first next() and makes first() raise from then on; forwardRecNo
    // counts from 1.
    bool forwardHasRow = false;
    bool forwardMoved = false;
    qint64 forwardRecNo = 0;

    // Pending change.
    DataSetState state = DataSetState::Inactive;
    // A full copy of the row, with one value per result column including hidden ones. modified
    // marks the columns that setFieldValue changed.
    Row editRow;
    std::vector<bool> modified;
    // The result index where a posted insert is placed.
    qint64 insertAt = 0;

    ConnectionBackend& backend() const
    {
        if (!connection)
            throw DatabaseError(QStringLiteral("The data set has no connection"));
        return connection->backend();
    }

    SqlDialect dialect() const { return connection ? connection->sqlDialect() : SqlDialect::Oracle; }

    void ensurePrepared()
    {
        if (statement)
            return;
        // The empty check is made on the parsed text, not on the SQL as written. The parameter
        // names are taken before the backend prepares the statement.
        const ParsedSql parsed = parseSql(sql, dialect(), paramCheck);
        if (Trim(parsed.text).isEmpty())
            throw DatabaseError(QStringLiteral("The SQL text is empty"));
        params.setNames(parsed.names);
        statement = backend().prepare(parsed);
    }

    void unprepare()
    {
        // The result is closed before its statement goes.
        q.close();
        statement.reset();
        countStatement.reset();
    }

    Row statementRow() const
    {
        // One value for every result column, hidden ones included, so row indexes match columns.
        Row row;
        row.reserve(static_cast<size_t>(columns.size()));
        for (qsizetype c = 0; c < columns.size(); ++c)
            row.push_back(statement->value(static_cast<int>(c)));
        return row;
    }

    qint64 windowEnd() const { return windowStart + static_cast<qint64>(window.size()); }
    bool inWindow(qint64 index) const { return index >= windowStart && index < windowEnd(); }

    void resetRows()
    {
        fetched = delivered = deliveredHigh = 0;
        window.clear();
        windowStart = 0;
        pinnedAt.reset();
        pinned.clear();
    }

    void keepIfCurrent(qint64 index)
    {
        // A copy of the current row is kept before that row leaves the window, so reading the
        // current row's fields needs no reload.
        if (index == current && inWindow(index)) {
            pinned = window[static_cast<size_t>(index - windowStart)];
            pinnedAt = index;
        }
    }

    void setCurrent(qint64 index)
    {
        current = index;
        // The pin is dropped only when moving to another row.
        if (pinnedAt && *pinnedAt != index) {
            pinnedAt.reset();
            pinned.clear();
        }
    }

    // Drops rows until at most keptRows remain, from the end farther from index.
    void trimWindow(qint64 index)
    {
        // keptRows 0 keeps every row. Example: window 100..109, keptRows 8, index 108: 8 >=
        // 109-108, so the front goes twice, leaving 102..109. A tie also drops the front.
        if (keptRows <= 0)
            return;
        while (static_cast<qint64>(window.size()) > keptRows) {
            if (index - windowStart >= windowEnd() - 1 - index) {
                keepIfCurrent(windowStart);
                window.pop_front();
                ++windowStart;
            } else {
                keepIfCurrent(windowEnd() - 1);
                window.pop_back();
            }
        }
    }

    void dropWindow(qint64 newStart)
    {
        // The current row is pinned if it is among the dropped rows. New rows then start at
        // newStart.
        for (qint64 i = windowStart; i < windowEnd(); ++i)
            keepIfCurrent(i);
        window.clear();
        windowStart = newStart;
    }

    // Moves the statement on to the row at the given position of its result.
    void skipTo(qint64 position)
    {
        while (delivered < position) {
            // A result shorter than the rows already delivered raises.
            if (!statement->fetch())
                raiseRowsChanged();
            ++delivered;
        }
    }

    // Fetches the next row of the result; false at its end.
    bool fetchRow()
    {
        if (exhausted)
            return false;
        // Rows are appended only at the end, so a window left elsewhere by a reload is emptied and
        // restarted at fetched.
        if (windowEnd() != fetched)
            dropWindow(fetched);
        // deliveredHigh, not fetched, positions the statement, because posted inserts and deletes
        // change fetched but not what the statement delivered. After a reload this skips past the
        // rows already read.
        skipTo(deliveredHigh);
        if (!statement->fetch()) {
            exhausted = true;
            return false;
        }
        deliveredHigh = ++delivered;
        window.push_back(statementRow());
        ++fetched;
        // Trimmed around the new row, so the rows farthest behind go first.
        trimWindow(fetched - 1);
        return true;
    }

    // A fetched row (index < fetched), read again from the database when it was dropped.
    Row& row(qint64 index)
    {
        // The reference points into the window or into pinned; a later insert into the window may
        // make it invalid.
        if (inWindow(index))
            return window[static_cast<size_t>(index - windowStart)];
        if (pinnedAt == index)
            return pinned;
        reload(index);
        return window[static_cast<size_t>(index - windowStart)];
    }

    // Runs the statement again and keeps the rows around index, most of them before it (a view
    // moving back reads them next).
    void reload(qint64 index)
    {
        // Example: keptRows 40 and index 100 give start 70 and end min(fetched, 110), so most kept
        // rows are before index. With keptRows 0, only the row asked for is read back.
        const qint64 start = qMax<qint64>(0, index - keptRows * 3 / 4);
        dropWindow(start);
        // Runs with the current params, and the statement's rows are counted again from 0.
        statement->reset();
        statement->execute(params);
        delivered = 0;
        skipTo(start);
        const qint64 end = qMin(fetched, start + qMax<qint64>(keptRows, 1));
        while (windowEnd() < end) {
            if (!statement->fetch())
                raiseRowsChanged();
            ++delivered;
            window.push_back(statementRow());
        }
        // The pin is no longer needed once the current row is back in the window.
        if (pinnedAt && inWindow(*pinnedAt)) {
            pinnedAt.reset();
            pinned.clear();
        }
    }

    // Places a posted new row at index (<= fetched).
    void insertRow(qint64 index, Row row)
    {
        // An index inside the fetched rows has its neighbours loaded first, so the row lands
        // between them. At the end of the result, the window is restarted at fetched when it does
        // not reach there.
        if (index < fetched)
            this->row(index);
        else if (windowEnd() != fetched)
            dropWindow(fetched);
        window.insert(window.begin() + (index - windowStart), std::move(row));
        // A pinned row at or after the new row moves down one index.
        if (pinnedAt && *pinnedAt >= index)
            ++*pinnedAt;
        ++fetched;
        trimWindow(index);
    }

    void eraseRow(qint64 index)
    {
        // A row before the window moves the window's start down by one; a row after the window
        // changes only fetched.
        if (inWindow(index))
            window.erase(window.begin() + (index - windowStart));
        else if (index < windowStart)
            --windowStart;
        if (pinnedAt == index) {
            pinnedAt.reset();
            pinned.clear();
        } else if (pinnedAt && *pinnedAt > index) {
            --*pinnedAt;
        }
        --fetched;
    }

    void fetchAll()
    {
        // Buffered only; pulls rows until fetchRow reports the end.
        while (fetchRow()) {
        }
    }

    bool editing() const { return state == DataSetState::Edit || state == DataSetState::Insert; }

    void requireActive() const
    {
        if (!active)
            throw DatabaseError(QStringLiteral("The data set is not open"));
    }

    void requireBrowse() const
    {
        requireActive();
        // Moving is refused while a change is pending, so the pending row cannot be lost unposted.
        if (editing())
            throw DatabaseError(QStringLiteral("Data set is in edit or insert mode"));
    }

    void requireBuffered(const char* operation) const
    {
        if (forwardOnly)
            throw DatabaseError(QStringLiteral("%1 is not allowed on a forward-only data set").arg(QLatin1String(operation)));
    }

    // It is false before the first row, on an empty result, and after the last row was deleted.
    bool hasCurrentRow() const { return current >= 0 && current < fetched; }

    void notifyState()
    {
        for (DataSource* s : std::vector<DataSource*>(sources))
            s->notifyStateChange();
    }

    void notifyData(Field* field)
    {
        for (DataSource* s : std::vector<DataSource*>(sources))
            s->notifyDataChange(field);
    }

    void notifyActive()
    {
        for (DataSource* s : std::vector<DataSource*>(sources))
            s->notifyActiveChange();
    }

    void notifyUpdateData()
    {
        for (DataSource* s : std::vector<DataSource*>(sources))
            s->notifyUpdateData();
    }

    void buildFields()
    {
        fields.clear();
        fieldColumns.clear();
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const ResultColumn& column = columns[c];
            // Hidden columns stay in the row but get no field.
            if (column.hidden)
                continue;
            auto field = std::make_unique<Field>(q, static_cast<int>(fields.size()), column.name, column.type, column.size,
                                                 column.precision, column.scale);
            // Setting fieldsReadOnly to false makes computed columns editable too, but postEdit
            // and postInsert never write them.
            field->setReadOnly(fieldsReadOnly && column.baseColumn.isEmpty());
            fields.push_back(std::move(field));
            fieldColumns.push_back(static_cast<int>(c));
        }
    }

    void openResult()
    {
        // The fetch size must be set before execute. Forward-only reads the first row at once, so
        // eof is known at open; buffered mode fetches one row into the window.
        statement->setFetchRows(fetchRows);
        statement->execute(params);
        columns = statement->columns();
        identity = statement->identity();
        exhausted = false;
        resetRows();
        current = -1;
        count.reset();
        buildFields();
        if (forwardOnly) {
            forwardHasRow = statement->fetch();
            exhausted = !forwardHasRow;
            forwardRecNo = forwardHasRow ? 1 : 0;
            forwardMoved = false;
            bof = true;
            eof = !forwardHasRow;
        } else {
            fetchRow();
            setCurrent(fetched == 0 ? -1 : 0);
            bof = true;
            eof = fetched == 0;
        }
        active = true;
        state = DataSetState::Browse;
    }

    // Runs one generated statement that must change exactly one row.
    void runUpdate(const QString& text, const std::vector<std::pair<QString, Value>>& values,
                   const std::vector<FieldType>& types, UpdateKind kind, Value* insertedRowId)
    {
        ConnectionBackend& b = backend();
        // Parsed with the parameter check on, so the :V and :K markers always become parameters,
        // whatever paramCheck says. Each value is bound by name with its column's type.
        const ParsedSql parsed = parseSql(text, dialect(), true);
        Params bound;
        bound.setNames(parsed.names);
        for (size_t i = 0; i < values.size(); ++i)
            bound.paramByName(values[i].first).setRawValue(values[i].second, types[i]);
        b.beginUpdate();
        try {
            std::unique_ptr<StatementBackend> st = b.prepare(parsed);
            st->execute(bound);
            const qint64 affected = st->rowsAffected();
            // Example: an identity matching two rows gives "Update failed: 2 rows affected instead
            // of 1", and that change is rolled back.
            if (affected != 1)
                throw DatabaseError(
                    QStringLiteral("%1 failed: %2 rows affected instead of 1").arg(kindName(kind)).arg(affected));
            if (insertedRowId)
                *insertedRowId = st->insertedRowId();
            st.reset();
            b.commitUpdate();
        } catch (const DatabaseError& error) {
            // A failing rollback is ignored, so the original error is the one that propagates.
            try {
                b.rollbackUpdate();
            } catch (...) {
            }
            // Abort turns into SilentAbort; every other answer, and a missing handler, rethrows
            // the database error. Exceptions of other types never reach the handler.
            const UpdateAction action = onUpdateError ? onUpdateError(error, kind) : UpdateAction::Fail;
            if (action == UpdateAction::Abort)
                throw SilentAbort();
            throw;
        } catch (...) {
            try {
                b.rollbackUpdate();
            } catch (...) {
            }
            throw;
        }
    }

    void identityCondition(const Row& row, QString& sqlText, std::vector<std::pair<QString, Value>>& values,
                           std::vector<FieldType>& types) const
    {
        QStringList parts;
        for (qsizetype i = 0; i < identity.parts.size(); ++i) {
            const RowIdentity::Part& part = identity.parts[i];
            const QString name = QStringLiteral("K%1").arg(i + 1);
            // Part expressions are used as written, without quoting. Two parts "ID" and "VER" give
            // " WHERE ID = :K1 AND VER = :K2".
            parts << part.sql + QStringLiteral(" = :") + name;
            values.emplace_back(name, row[static_cast<size_t>(part.column)]);
            types.push_back(columns[part.column].type);
        }
        sqlText += QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    }

    void postEdit()
    {
        QStringList assignments;
        std::vector<std::pair<QString, Value>> values;
        std::vector<FieldType> types;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            // Only changed columns that have a base column are written, named V1, V2 and so on in
            // column order.
            if (!modified[static_cast<size_t>(c)] || columns[c].baseColumn.isEmpty())
                continue;
            const QString name = QStringLiteral("V%1").arg(values.size() + 1);
            assignments << quoteIdentifier(columns[c].baseColumn) + QStringLiteral(" = :") + name;
            values.emplace_back(name, editRow[static_cast<size_t>(c)]);
            types.push_back(columns[c].type);
        }
        if (!assignments.isEmpty()) {
            QString text = QStringLiteral("UPDATE ") + identity.table + QStringLiteral(" SET ") +
                           assignments.join(QStringLiteral(", "));
            // The key values come from the stored row, not from editRow, so a changed key column
            // still finds the old row.
            identityCondition(row(current), text, values, types);
            runUpdate(text, values, types, UpdateKind::Modify, nullptr);
        }
        // The buffered row is replaced only after runUpdate succeeded; if nothing was modified, no
        // statement runs.
        row(current) = editRow;
    }

    void postInsert()
    {
        QStringList names;
        QStringList markers;
        std::vector<std::pair<QString, Value>> values;
        std::vector<FieldType> types;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            if (!modified[static_cast<size_t>(c)] || columns[c].baseColumn.isEmpty())
                continue;
            const QString name = QStringLiteral("V%1").arg(values.size() + 1);
            names << quoteIdentifier(columns[c].baseColumn);
            markers << QLatin1Char(':') + name;
            values.emplace_back(name, editRow[static_cast<size_t>(c)]);
            types.push_back(columns[c].type);
        }
        // Example: with no values set, the first base column "A" of table T gives INSERT INTO T
        // ("A") VALUES (NULL).
        if (names.isEmpty()) {
            // A record without values: one NULL column makes the row all the same.
            for (const ResultColumn& column : columns) {
                if (!column.baseColumn.isEmpty()) {
                    names << quoteIdentifier(column.baseColumn);
                    markers << QStringLiteral("NULL");
                    break;
                }
            }
        }
        const QString text = QStringLiteral("INSERT INTO ") + identity.table + QStringLiteral(" (") +
                             names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                             markers.join(QStringLiteral(", ")) + QLatin1Char(')');
        Value rowId;
        runUpdate(text, values, types, UpdateKind::Insert, &rowId);
        // The new row address is stored in the first identity column, so later edits or deletes of
        // this row can find it.
        if (identity.isRowAddress)
            editRow[static_cast<size_t>(identity.parts.first().column)] = rowId;
        insertRow(insertAt, editRow);
        setCurrent(insertAt);
        if (count)
            ++*count;
    }
};

DataSet::DataSet(Connection* connection) : d_(std::make_unique<Private>(*this))
{
    // Attaches to the connection so that its close() reaches this data set.
    setConnection(connection);
}

DataSet::~DataSet()
{
    // The statements are released while the connection still exists; then the data set detaches,
    // and the sources are told last.
    close();
    d_->statement.reset();
    d_->countStatement.reset();
    if (d_->connection)
        d_->connection->detachDataSet(this);
    for (DataSource* s : std::vector<DataSource*>(d_->sources))
        s->dataSetDestroyed();
}

void DataSet::setConnection(Connection* connection)
{
    // Setting the same connection again keeps the prepared statement.
    if (connection == d_->connection)
        return;
    // The statement belongs to the old connection's backend, so it is dropped first.
    d_->unprepare();
    if (d_->connection)
        d_->connection->detachDataSet(this);
    d_->connection = connection;
    if (d_->connection)
        d_->connection->attachDataSet(this);
}

Connection* DataSet::connection() const
{
    return d_->connection;
}

void DataSet::setSql(const QString& sql)
{
    // The same text with a prepared statement changes nothing. Otherwise the parameter names are
    // parsed at once, so params can be set before open, using the current connection's dialect
    // (Oracle when there is none).
    if (sql == d_->sql && d_->statement)
        return;
    d_->unprepare();
    d_->sql = sql;
    d_->params.setNames(parseSql(sql, d_->dialect(), d_->paramCheck).names);
}

const QString& DataSet::sql() const
{
    return d_->sql;
}

void DataSet::setParamCheck(bool on)
{
    d_->paramCheck = on;
}

bool DataSet::paramCheck() const
{
    return d_->paramCheck;
}

Params& DataSet::params()
{
    return d_->params;
}

const Params& DataSet::params() const
{
    return d_->params;
}

Param& DataSet::paramByName(const QString& name)
{
    return d_->params.paramByName(name);
}

void DataSet::setForwardOnly(bool on)
{
    if (on == d_->forwardOnly)
        return;
    // Changing the mode closes the result.
    close();
    d_->forwardOnly = on;
}

bool DataSet::forwardOnly() const
{
    return d_->forwardOnly;
}

void DataSet::setFetchRows(int rows)
{
    d_->fetchRows = qMax(1, rows);
}

int DataSet::fetchRows() const
{
    return d_->fetchRows;
}

void DataSet::setFieldsReadOnly(bool on)
{
    d_->fieldsReadOnly = on;
}

bool DataSet::fieldsReadOnly() const
{
    return d_->fieldsReadOnly;
}

void DataSet::setReadOnly(bool on)
{
    d_->readOnly = on;
}

bool DataSet::readOnly() const
{
    return d_->readOnly;
}

void DataSet::prepare()
{
    d_->ensurePrepared();
}

void DataSet::unprepare()
{
    d_->unprepare();
}

bool DataSet::isPrepared() const
{
    return d_->statement != nullptr;
}

bool DataSet::returnsRows()
{
    d_->ensurePrepared();
    return d_->statement->returnsRows();
}

void DataSet::open()
{
    // Opening twice does nothing. A statement without rows raises before anything changes.
    if (d_->active)
        return;
    d_->ensurePrepared();
    if (!d_->statement->returnsRows())
        throw DatabaseError(QStringLiteral("The statement does not return rows"));
    try {
        // A failure part-way through openResult is undone by close() before the error passes on.
        d_->openResult();
    } catch (...) {
        close();
        throw;
    }
    // Sources are notified only after a successful open.
    d_->notifyActive();
}

void DataSet::close()
{
    if (!d_->active)
        return;
    // Taken before the state is reset, because the state notification is sent only when a change
    // was pending.
    const bool wasEditing = d_->editing();
    d_->active = false;
    d_->state = DataSetState::Inactive;
    d_->editRow.clear();
    d_->modified.clear();
    d_->resetRows();
    d_->current = -1;
    d_->forwardHasRow = false;
    d_->bof = d_->eof = true;
    d_->count.reset();
    if (d_->statement) {
        try {
            // A failing reset of the statement is ignored; close() never raises from it.
            d_->statement->reset();
        } catch (...) {
        }
    }
    if (wasEditing)
        d_->notifyState();
    // Sources are notified before the fields are cleared.
    d_->notifyActive();
    d_->fields.clear();
    d_->fieldColumns.clear();
    d_->columns.clear();
    d_->identity = RowIdentity();
}

bool DataSet::isActive() const
{
    return d_->active;
}

qint64 DataSet::execute()
{
    close();
    d_->ensurePrepared();
    // A statement that returns rows is opened instead of run, and it reports 0 rows affected.
    if (d_->statement->returnsRows()) {
        open();
        d_->rowsAffected = 0;
        return 0;
    }
    d_->statement->execute(d_->params);
    d_->rowsAffected = d_->statement->rowsAffected();
    d_->statement->reset();
    return d_->rowsAffected;
}

qint64 DataSet::rowsAffected() const
{
    return d_->rowsAffected;
}

void DataSet::first()
{
    d_->requireBrowse();
    // Forward-only allows first() only before any next(), when it stays on the first row.
    if (d_->forwardOnly) {
        if (d_->forwardMoved)
            throw DatabaseError(QStringLiteral("Moving back is not allowed on a forward-only data set"));
        return;
    }
    d_->setCurrent(d_->fetched == 0 ? -1 : 0);
    d_->bof = true;
    d_->eof = d_->fetched == 0;
    d_->notifyData(nullptr);
}

void DataSet::next()
{
    d_->requireBrowse();
    if (d_->forwardOnly) {
        // At the end, next() does nothing and sends no notification.
        if (!d_->forwardHasRow)
            return;
        d_->forwardMoved = true;
        d_->forwardHasRow = d_->statement->fetch();
        d_->bof = false;
        if (d_->forwardHasRow)
            ++d_->forwardRecNo;
        else
            d_->eof = true;
        d_->notifyData(nullptr);
        return;
    }
    // An empty result sends no notification either.
    if (d_->fetched == 0)
        return;
    // The next row is first looked for among the fetched rows, and only then is one more fetched.
    // At the end of the result, eof is set and the current row stays the last one.
    if (d_->current + 1 < d_->fetched || d_->fetchRow()) {
        d_->setCurrent(d_->current + 1);
        d_->bof = false;
        d_->eof = false;
    } else {
        d_->eof = true;
    }
    d_->notifyData(nullptr);
}

void DataSet::prior()
{
    d_->requireBrowse();
    d_->requireBuffered("Moving back");
    // On the first row (or on none), only bof is set.
    if (d_->current <= 0) {
        d_->bof = true;
    } else {
        d_->setCurrent(d_->current - 1);
        d_->bof = false;
        d_->eof = false;
    }
    d_->notifyData(nullptr);
}

void DataSet::last()
{
    d_->requireBrowse();
    d_->requireBuffered("Moving to the last record");
    // Reads the whole result. On an empty result, current becomes -1 and bof is true.
    d_->fetchAll();
    d_->setCurrent(d_->fetched - 1);
    d_->bof = d_->fetched <= 1;
    d_->eof = true;
    d_->notifyData(nullptr);
}

bool DataSet::bof() const
{
    return d_->bof;
}

bool DataSet::eof() const
{
    return d_->eof;
}

bool DataSet::isEmpty() const
{
    if (!d_->active)
        return true;
    if (d_->forwardOnly)
        return d_->forwardRecNo == 0;
    // An insert pending in an empty result counts as not empty. In forward-only mode, forwardRecNo
    // keeps its last value at the end, so a result that had rows never reads as empty.
    return d_->fetched == 0 && d_->state != DataSetState::Insert;
}

qint64 DataSet::recNo() const
{
    if (!d_->active)
        return 0;
    if (d_->forwardOnly)
        return d_->forwardRecNo;
    // Gives 0 when there is no current row.
    return d_->current + 1;
}

qint64 DataSet::recordCount()
{
    d_->requireActive();
    if (d_->count)
        return *d_->count;
    // A fully read buffered result counts its fetched rows, which already include posted inserts
    // and exclude deletes.
    if (!d_->forwardOnly && d_->exhausted) {
        d_->count = d_->fetched;
        return *d_->count;
    }
    if (!d_->countStatement) {
        // Example: "select * from T;" becomes "select count(*) from (\nselect * from T\n)", run
        // with the same params.
        const QString text = QStringLiteral("select count(*) from (\n") + withoutFinalSemicolon(d_->sql, d_->dialect()) +
                             QStringLiteral("\n)");
        d_->countStatement = d_->backend().prepare(parseSql(text, d_->dialect(), d_->paramCheck));
    }
    d_->countStatement->execute(d_->params);
    const bool hasRow = d_->countStatement->fetch();
    // No row counts as 0.
    const qint64 n = hasRow ? d_->countStatement->value(0).toInteger() : 0;
    d_->countStatement->reset();
    d_->count = n;
    return n;
}

int DataSet::fieldCount() const
{
    return static_cast<int>(d_->fields.size());
}

Field& DataSet::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DatabaseError(QStringLiteral("Field index %1 out of range").arg(index));
    return *d_->fields[static_cast<size_t>(index)];
}

Field* DataSet::findField(const QString& name) const
{
    for (const auto& f : d_->fields) {
        // Matching ignores case; with duplicate names the first field wins.
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field& DataSet::fieldByName(const QString& name) const
{
    if (Field* f = findField(name))
        return *f;
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

QList<Field*> DataSet::fields() const
{
    QList<Field*> result;
    for (const auto& f : d_->fields)
        result << f.get();
    return result;
}

void DataSet::setKeptRows(qint64 rows)
{
    // A negative count becomes 0, and the window is trimmed at once around the current row (row 0
    // when there is none).
    d_->keptRows = qMax<qint64>(0, rows);
    d_->trimWindow(qMax<qint64>(d_->current, 0));
}

qint64 DataSet::keptRows() const
{
    return d_->keptRows;
}

qint64 DataSet::fetchedCount() const
{
    // Gives 0 when closed or forward-only.
    return d_->active && !d_->forwardOnly ? d_->fetched : 0;
}

bool DataSet::exhausted() const
{
    return d_->active && d_->exhausted;
}

qint64 DataSet::fetchMore(qint64 rows)
{
    d_->requireActive();
    d_->requireBuffered("Fetching rows");
    qint64 n = 0;
    // Returns how many rows were really fetched; fewer are fetched at the end, and none when rows
    // <= 0.
    while (n < rows && d_->fetchRow())
        ++n;
    return n;
}

Value DataSet::valueAt(qint64 row, int field)
{
    d_->requireActive();
    d_->requireBuffered("Reading rows by number");
    if (field < 0 || field >= fieldCount())
        throw DatabaseError(QStringLiteral("Field index %1 out of range").arg(field));
    if (row < 0 || row >= d_->fetched)
        throw DatabaseError(QStringLiteral("Row %1 has not been fetched").arg(row));
    const auto column = static_cast<size_t>(d_->fieldColumns[static_cast<size_t>(field)]);
    // In edit mode, the current row shows its pending values. A pending insert has no row index
    // yet, so it never appears here.
    if (d_->state == DataSetState::Edit && row == d_->current)
        return d_->editRow[column];
    return d_->row(row)[column];
}

QString DataSet::displayText(qint64 row, int field)
{
    const Value value = valueAt(row, field);
    const FieldType type = this->field(field).dataType();
    // Large objects show their kind and size instead of their contents.
    if (!isLobFieldType(type) && value.kind() != Value::Kind::LargeObject)
        return value.toText(type);
    if (value.isNull())
        return QStringLiteral("(null)");
    return QStringLiteral("(%1 %2)").arg(lobKindName(type), FormatByteSize(value.byteSize()));
}

void DataSet::moveTo(qint64 row)
{
    d_->requireBrowse();
    d_->requireBuffered("Moving to a row by number");
    // Fetches until the row is reached or the result ends. For example, moveTo(50) with 20 rows
    // fetched reads rows 20..50. A negative row fetches nothing and raises.
    while (row >= d_->fetched && d_->fetchRow()) {
    }
    if (row < 0 || row >= d_->fetched)
        throw DatabaseError(QStringLiteral("Row %1 does not exist").arg(row));
    d_->setCurrent(row);
    d_->bof = row == 0;
    d_->eof = false;
    d_->notifyData(nullptr);
}

DataSetState DataSet::state() const
{
    return d_->state;
}

bool DataSet::canModify() const
{
    // Edits need an open, buffered, writable result with a valid row identity.
    return d_->active && !d_->forwardOnly && !d_->readOnly && d_->identity.isValid();
}

QString DataSet::updatingTable() const
{
    return d_->identity.isValid() ? d_->identity.table : QString();
}

void DataSet::edit()
{
    d_->requireActive();
    // Calling edit() again during an edit or insert does nothing.
    if (d_->editing())
        return;
    if (!canModify())
        throw DatabaseError(QStringLiteral("Cannot modify a read-only data set"));
    if (!d_->hasCurrentRow())
        throw DatabaseError(QStringLiteral("No current record"));
    d_->editRow = d_->row(d_->current);
    d_->modified.assign(static_cast<size_t>(d_->columns.size()), false);
    d_->state = DataSetState::Edit;
    d_->notifyState();
}

void DataSet::insert()
{
    d_->requireBrowse();
    if (!canModify())
        throw DatabaseError(QStringLiteral("Cannot modify a read-only data set"));
    // A posted insert goes at the current row's index, which puts it before the current row; with
    // no current row it goes at 0.
    d_->insertAt = qMax<qint64>(d_->current, 0);
    d_->editRow.assign(static_cast<size_t>(d_->columns.size()), Value());
    d_->modified.assign(static_cast<size_t>(d_->columns.size()), false);
    d_->state = DataSetState::Insert;
    d_->notifyState();
    d_->notifyData(nullptr);
}

void DataSet::append()
{
    d_->requireBrowse();
    if (!canModify())
        throw DatabaseError(QStringLiteral("Cannot modify a read-only data set"));
    // The whole result is read first, so the insert position is the real end of the result.
    d_->fetchAll();
    insert();
    // Set after insert() because insert() assigns insertAt itself.
    d_->insertAt = d_->fetched;
}

void DataSet::deleteRecord()
{
    d_->requireActive();
    // A pending insert is simply discarded. A pending edit is discarded, and then the stored row
    // is deleted.
    if (d_->state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (d_->state == DataSetState::Edit)
        cancel();
    if (!canModify())
        throw DatabaseError(QStringLiteral("Cannot modify a read-only data set"));
    if (!d_->hasCurrentRow())
        throw DatabaseError(QStringLiteral("No current record"));
    QString text = QStringLiteral("DELETE FROM ") + d_->identity.table;
    std::vector<std::pair<QString, Value>> values;
    std::vector<FieldType> types;
    d_->identityCondition(d_->row(d_->current), text, values, types);
    d_->runUpdate(text, values, types, UpdateKind::Delete, nullptr);
    d_->eraseRow(d_->current);
    if (d_->count)
        --*d_->count;
    // The following row takes the deleted row's index. If the deleted row was last, one more row
    // is fetched, or the new last row becomes current (-1 when the result is empty).
    if (d_->current >= d_->fetched && !d_->fetchRow())
        d_->setCurrent(d_->fetched - 1);
    else
        d_->setCurrent(d_->current);
    d_->eof = d_->fetched == 0;
    d_->bof = d_->current <= 0;
    d_->notifyData(nullptr);
}

void DataSet::post()
{
    d_->requireActive();
    if (!d_->editing())
        return;
    // Sources are notified before the statement is built, so values they set through setFieldValue
    // are included.
    d_->notifyUpdateData();
    if (d_->state == DataSetState::Edit)
        d_->postEdit();
    else
        d_->postInsert();
    // Reached only if the post succeeded. On failure, the state and editRow are kept, so the
    // change can be retried or cancelled.
    d_->state = DataSetState::Browse;
    d_->eof = false;
    d_->editRow.clear();
    d_->modified.clear();
    d_->notifyState();
    d_->notifyData(nullptr);
}

void DataSet::cancel()
{
    // Does no database work; a cancelled insert leaves no row behind.
    if (!d_->editing())
        return;
    d_->state = DataSetState::Browse;
    d_->editRow.clear();
    d_->modified.clear();
    d_->notifyState();
    d_->notifyData(nullptr);
}

void DataSet::setOnUpdateError(UpdateErrorHandler handler)
{
    d_->onUpdateError = std::move(handler);
}

Value DataSet::fieldValue(int index) const
{
    // Gives a null Value when closed, when the index is out of range, or when there is no current
    // row.
    if (!d_->active || index < 0 || index >= fieldCount())
        return {};
    const auto column = static_cast<size_t>(d_->fieldColumns[static_cast<size_t>(index)]);
    if (d_->editing())
        return d_->editRow[column];
    if (d_->forwardOnly)
        return d_->forwardHasRow ? d_->statement->value(static_cast<int>(column)) : Value();
    if (!d_->hasCurrentRow())
        return {};
    return d_->row(d_->current)[column];
}

QString DataSet::fieldText(int index) const
{
    if (!d_->active || index < 0 || index >= fieldCount())
        return {};
    const FieldType type = d_->fields[static_cast<size_t>(index)]->dataType();
    // Forward-only mode reads text straight from the statement's current row.
    if (d_->forwardOnly && !d_->editing()) {
        const int column = d_->fieldColumns[static_cast<size_t>(index)];
        return d_->forwardHasRow ? d_->statement->text(column, type) : QString();
    }
    return fieldValue(index).toText(type);
}

void DataSet::setFieldValue(int index, Value value)
{
    if (!d_->editing())
        throw DatabaseError(QStringLiteral("Data set is not in edit or insert mode"));
    Field& f = field(index);
    if (f.readOnly())
        throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(f.name()));
    const auto column = static_cast<size_t>(d_->fieldColumns[static_cast<size_t>(index)]);
    d_->editRow[column] = std::move(value);
    // Only columns marked here are sent in the generated UPDATE or INSERT.
    d_->modified[column] = true;
    d_->notifyData(&f);
}

void DataSet::attachDataSource(DataSource* source)
{
    // A data source is listed at most once.
    if (std::find(d_->sources.begin(), d_->sources.end(), source) == d_->sources.end())
        d_->sources.push_back(source);
}

void DataSet::detachDataSource(DataSource* source)
{
    d_->sources.erase(std::remove(d_->sources.begin(), d_->sources.end(), source), d_->sources.end());
}

void DataSet::connectionClosing()
{
    // The statement is released while the backend still exists. The data set stays attached, so a
    // later open prepares on the reopened backend.
    d_->unprepare();
}

} // namespace dac
