/*
 * Wraps one prepared SQLite statement behind StatementBackend. The constructor turns named markers
 * into ?N, prepares exactly one statement and, for queries, describes the columns and looks for a
 * row identity. When a single rowid table supplies the result, it may swap in a rewritten query
 * whose large-object columns carry typeof() text and which has a hidden rowid column, so those
 * values are read later by incremental blob I/O. execute() binds parameters and steps once, either
 * directly or through a RETURNING variant that writes large parameters in chunks afterwards;
 * fetch(), value() and text() then read the current row. Every construction, execution, reset and
 * destruction first releases the database's open blob handles.
 */
#include "platform/dac/sqlite/SqliteStatement.h"

#include "platform/dac/DatabaseError.h"
#include "platform/dac/Params.h"
#include "platform/dac/SqlLexer.h"
#include "platform/dac/sqlite/SqliteCatalog.h"

#include <sqlite3.h>

#include <QLocale>

#include <set>

namespace dac::sqlite {

namespace {

// The engine returns a null pointer when it has no name, such as an expression column with no
// declared type or origin; that becomes a null QString, which the isEmpty tests below treat as
// absent.
QString columnText(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// The declared type is read as an Oracle-style type for size, precision and scale. Only numeric
// kinds get precision: a float with no declared precision gets 15, integer kinds get 0, and a
// negative scale is clamped to 0.
void describeDeclaredType(const QString& declared, ResultColumn& column)
{
    const OracleType t = OracleType::parse(declared);
    column.type = fieldTypeOfDeclaredType(declared);
    column.size = fieldSizeFromOracle(t);
    switch (column.type) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftFloat:
        column.precision = t.precision > 0 ? t.precision : (column.type == ftFloat ? 15 : 0);
        column.scale = qMax(t.scale, 0);
        break;
    default:
        break;
    }
}

// Maps the storage class of an actual value to a field type. TEXT, NULL and any other class all
// fall to ftString.
FieldType typeOfStoredValue(int storage)
{
    switch (storage) {
    case SQLITE_INTEGER:
        return ftLargeint;
    case SQLITE_FLOAT:
        return ftFloat;
    case SQLITE_BLOB:
        return ftBlob;
    default:
        return ftString;
    }
}

} // namespace

Statement::Statement(std::shared_ptr<Database> database, const ParsedSql& sql) : database_(std::move(database))
{
    // Markers are numbered by position in sql.names, so parameterNames_[i] binds to index i + 1.
    sql_ = sql.withMarkers([](int index) { return QLatin1Char('?') + QString::number(index + 1); });
    parameterNames_ = sql.names;
    // The handles are released before preparing, as before every execution, so no open blob handle
    // spans a statement on this database.
    database_->releaseBlobs();
    statement_ = prepareOne(sql_);
    returnsRows_ = sqlite3_column_count(statement_) > 0;
    if (returnsRows_) {
        try {
            describe();
        } catch (...) {
            sqlite3_finalize(statement_);
            throw;
        }
    }
}

Statement::~Statement()
{
    // sqlite3_finalize accepts a null handle, so a RETURNING statement that was never prepared
    // needs no check.
    sqlite3_finalize(statement_);
    sqlite3_finalize(returningStatement_);
    database_->releaseBlobs();
}

// Prepares the first statement of the text and rejects the rest: an error from the engine is
// raised, text with no statement at all throws, and any non-trivia token after it other than ';'
// throws. For example, "select 1; ;" passes and "select 1; select 2" fails. The caller owns the
// returned handle.
sqlite3_stmt* Statement::prepareOne(const QString& sql) const
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(database_->handle(), text.constData(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, &tail) != SQLITE_OK)
        database_->raise();
    if (!statement)
        throw DatabaseError(QStringLiteral("The SQL text holds no statement"));
    // tail points into the UTF-8 buffer, so the remaining length is the number of bytes from tail
    // to the end of that buffer.
    const QString rest = QString::fromUtf8(tail, text.constData() + text.size() - tail);
    for (const SqlToken& token : tokenizeSql(rest, SqlDialect::SQLite)) {
        if (!token.isTrivia() && !(token.kind == SqlTokenKind::Symbol && rest[token.begin] == QLatin1Char(';'))) {
            sqlite3_finalize(statement);
            throw DatabaseError(QStringLiteral("The SQL text holds more than one statement"));
        }
    }
    return statement;
}

// Builds columns_ and the origin of each column, then a row identity. A row address is tried only
// when every column with a table comes from one table. Otherwise, or if that attempt fails,
// primary keys are tried. Columns from the identity's table then get their base column names.
void Statement::describe()
{
    const int count = sqlite3_column_count(statement_);
    std::vector<ColumnSource> sources;
    columns_.clear();
    typedByValue_.assign(static_cast<size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        ResultColumn column;
        column.name = columnText(sqlite3_column_name(statement_, i));
        const QString declared = columnText(sqlite3_column_decltype(statement_, i));
        // A column with no declared type, such as an expression, is typed later from the first
        // row's value (typeByFirstRow).
        if (declared.trimmed().isEmpty())
            typedByValue_[static_cast<size_t>(i)] = true;
        else
            describeDeclaredType(declared, column);
        columns_.append(column);
        sources.push_back(ColumnSource{columnText(sqlite3_column_database_name(statement_, i)),
                                       columnText(sqlite3_column_table_name(statement_, i)),
                                       columnText(sqlite3_column_origin_name(statement_, i))});
    }
    // Every column starts as an ordinary value; only identifyByRowAddress marks columns to be read
    // through blob handles.
    blobColumns_.assign(static_cast<size_t>(count), std::nullopt);

    std::set<std::pair<QString, QString>> tables;
    for (const ColumnSource& s : sources) {
        if (!s.table.isEmpty())
            tables.insert({s.database, s.table});
    }
    if (tables.size() == 1)
        identifyByRowAddress(tables.begin()->first, tables.begin()->second, sources);
    if (!identity_.isValid())
        identifyByKey(sources);
    if (identity_.isValid()) {
        const QString table = identity_.table;
        for (int i = 0; i < count; ++i) {
            const ColumnSource& s = sources[static_cast<size_t>(i)];
            // identity_.table holds the quoted form "db"."table", so the comparison rebuilds that
            // form from the source.
            if (quoteName(s.database) + QLatin1Char('.') + quoteName(s.table) == table && !s.origin.isEmpty())
                columns_[i].baseColumn = s.origin;
        }
    }
}

// Tries a shadow query that reads typeof() for each large-object column and appends the rowid. If
// the table has no rowid, the text cannot be rewritten or the shadow fails to prepare, the
// original statement and description are left untouched.
void Statement::identifyByRowAddress(const QString& database, const QString& table, const std::vector<ColumnSource>& sources)
{
    const CatalogTable catalog = describeTable(*database_, database, table);
    const QString rowid = rowidName(catalog);
    if (rowid.isEmpty())
        return;
    QList<QueryColumn> query;
    for (qsizetype i = 0; i < columns_.size(); ++i)
        query.append(QueryColumn{sources[static_cast<size_t>(i)].origin, isLobFieldType(columns_[i].type)});
    const std::optional<QString> shadow = rowAddressQuery(sql_, query, rowid);
    if (!shadow)
        return;
    sqlite3_stmt* statement = nullptr;
    try {
        statement = prepareOne(*shadow);
    } catch (const DatabaseError&) {
        return;
    }
    const int count = static_cast<int>(columns_.size());
    // The shadow must have exactly one extra column, which comes from the same table. Each
    // non-large-object column must keep its origin and table. Large-object columns are skipped
    // because they are now typeof() expressions with no origin.
    bool same = sqlite3_column_count(statement) == count + 1
             && columnText(sqlite3_column_database_name(statement, count)) == database
             && columnText(sqlite3_column_table_name(statement, count)) == table;
    for (int i = 0; same && i < count; ++i) {
        if (query[i].largeObject)
            continue;
        same = columnText(sqlite3_column_origin_name(statement, i)) == sources[static_cast<size_t>(i)].origin
            && columnText(sqlite3_column_table_name(statement, i)) == sources[static_cast<size_t>(i)].table;
    }
    if (!same) {
        sqlite3_finalize(statement);
        return;
    }
    // From here fetch steps the shadow: large-object columns hold storage-class names, and column
    // count (the hidden one) holds the rowid.
    sqlite3_finalize(statement_);
    statement_ = statement;
    rowAddressColumn_ = count;
    for (int i = 0; i < count; ++i) {
        if (query[i].largeObject && !query[i].originColumn.isEmpty())
            blobColumns_[static_cast<size_t>(i)] =
                BlobColumn{BlobAddress{database.toUtf8(), table.toUtf8(), query[i].originColumn.toUtf8(), 0},
                           isCharacterLobFieldType(columns_[i].type)};
    }
    ResultColumn address;
    address.name = rowid;
    address.type = ftLargeint;
    address.hidden = true;
    columns_.append(address);
    typedByValue_.push_back(false);
    blobColumns_.push_back(std::nullopt);
    identity_.table = quoteName(database) + QLatin1Char('.') + quoteName(table);
    identity_.parts = {RowIdentity::Part{rowid, count}};
    identity_.isRowAddress = true;
}

// Checks each distinct source table that exists and is not a view. If the table has no declared
// primary key and the result has a column whose origin is "rowid", the identity is that rowid.
// Otherwise it needs every primary-key column in the result; one missing column gives that table
// no identity. An identity is set only when exactly one table yields one, so a join of two keyed
// tables gets none.
void Statement::identifyByKey(const std::vector<ColumnSource>& sources)
{
    std::set<std::pair<QString, QString>> tables;
    for (const ColumnSource& s : sources) {
        if (!s.table.isEmpty())
            tables.insert({s.database, s.table});
    }
    std::vector<RowIdentity> found;
    for (const auto& entry : tables) {
        // Named references, not a structured binding: lambdas below capture them.
        const QString& database = entry.first;
        const QString& table = entry.second;
        const CatalogTable catalog = describeTable(*database_, database, table);
        if (!catalog.exists || catalog.isView)
            continue;
        auto columnOf = [&](const QString& name) {
            // Returns the first result column whose origin matches, ignoring case, or -1.
            for (size_t i = 0; i < sources.size(); ++i) {
                if (sources[i].database == database && sources[i].table == table
                    && sources[i].origin.compare(name, Qt::CaseInsensitive) == 0)
                    return static_cast<int>(i);
            }
            return -1;
        };
        RowIdentity identity;
        identity.table = quoteName(database) + QLatin1Char('.') + quoteName(table);
        const QString rowid = rowidName(catalog);
        const int rowidColumn = rowid.isEmpty() ? -1 : columnOf(QStringLiteral("rowid"));
        if (rowidColumn >= 0 && catalog.primaryKey.isEmpty()) {
            identity.parts = {RowIdentity::Part{rowid, rowidColumn}};
            identity.isRowAddress = true;
        } else if (!catalog.primaryKey.isEmpty()) {
            for (const QString& key : catalog.primaryKey) {
                const int column = columnOf(key);
                if (column < 0) {
                    identity.parts.clear();
                    break;
                }
                // Key column names are quoted here, while the rowid part uses rowidName() as
                // returned.
                identity.parts.append(RowIdentity::Part{quoteName(key), column});
            }
        }
        if (identity.isValid())
            found.push_back(identity);
    }
    if (found.size() == 1)
        identity_ = found.front();
}

// Runs after each execute, so a column typed by value can change type between executions. With no
// row, such columns become ftString.
void Statement::typeByFirstRow()
{
    for (size_t i = 0; i < typedByValue_.size(); ++i) {
        if (!typedByValue_[i])
            continue;
        const int column = static_cast<int>(i);
        columns_[column].type = hasRow_ ? typeOfStoredValue(sqlite3_column_type(statement_, column)) : ftString;
        if (columns_[column].type == ftFloat)
            columns_[column].precision = 15;
    }
}

// Returns true only for a statement without results that has a large-object parameter above
// kLobMemoryLimit assigned directly to a column of a recognised INSERT or UPDATE. The target and
// its RETURNING variant are worked out once and cached, whether or not this succeeds.
bool Statement::streams(const Params& params)
{
    if (returnsRows_)
        return false;
    bool large = false;
    for (const QString& name : parameterNames_) {
        const Param* p = params.findParam(name);
        if (p && p->value().kind() == Value::Kind::LargeObject && p->value().lob()->size() > kLobMemoryLimit)
            large = true;
    }
    if (!large)
        return false;
    if (!writeTargetRead_) {
        writeTargetRead_ = true;
        writeTarget_ = writeTarget(sql_);
        if (writeTarget_) {
            QString schema = writeTarget_->schema;
            // An unqualified table gets the schema that holds it, and a given schema name is
            // resolved. A target with no schema or no rowid is dropped, and so is one whose
            // RETURNING variant fails to prepare.
            if (schema.isEmpty()) {
                schema = schemaOfTable(*database_, writeTarget_->table);
            } else {
                schema = resolveSchema(*database_, schema);
            }
            const CatalogTable catalog = describeTable(*database_, schema, writeTarget_->table);
            const QString rowid = rowidName(catalog);
            if (schema.isEmpty() || rowid.isEmpty()) {
                writeTarget_.reset();
            } else {
                writeSchema_ = schema;
                try {
                    returningStatement_ = prepareOne(sql_.left(writeTarget_->end) + QStringLiteral(" RETURNING ") + rowid);
                } catch (const DatabaseError&) {
                    writeTarget_.reset();
                }
            }
        }
    }
    if (!writeTarget_)
        return false;
    for (qsizetype i = 0; i < parameterNames_.size(); ++i) {
        const Param* p = params.findParam(parameterNames_[i]);
        // parameterColumns is keyed by the 1-based marker number, hence i + 1.
        if (p && p->value().kind() == Value::Kind::LargeObject && p->value().lob()->size() > kLobMemoryLimit
            && writeTarget_->parameterColumns.contains(static_cast<int>(i + 1)))
            return true;
    }
    return false;
}

// Binds every named parameter by position; a parameter missing from params binds NULL. Byte values
// are kept in bound_ because they are bound with SQLITE_STATIC, which requires the buffer to
// outlive the binding. The reserve means no reallocation happens during the loop.
void Statement::bindAll(sqlite3_stmt* statement, const Params& params, bool streaming, std::vector<PendingWrite>* writes)
{
    bound_.clear();
    bound_.reserve(static_cast<size_t>(parameterNames_.size()));
    for (qsizetype i = 0; i < parameterNames_.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        const Param* p = params.findParam(parameterNames_[i]);
        const Value value = p ? p->value() : Value();
        const FieldType type = p ? p->dataType() : ftUnknown;
        // A declared character type makes Bytes and large-object values bind as text instead of
        // blob.
        const bool characters = isCharacterLobFieldType(type) || isStringFieldType(type);
        int rc = SQLITE_OK;
        auto bindBytes = [&](QByteArray bytes, bool asText) {
            bound_.push_back(std::move(bytes));
            const QByteArray& b = bound_.back();
            return asText ? sqlite3_bind_text64(statement, index, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                                SQLITE_STATIC, SQLITE_UTF8)
                          : sqlite3_bind_blob64(statement, index, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                                SQLITE_STATIC);
        };
        switch (value.kind()) {
        case Value::Kind::Null:
            rc = sqlite3_bind_null(statement, index);
            break;
        case Value::Kind::Integer:
            rc = sqlite3_bind_int64(statement, index, value.integerValue());
            break;
        case Value::Kind::Float:
            rc = sqlite3_bind_double(statement, index, value.floatValue());
            break;
        case Value::Kind::Text:
            // Text binds as text unless the parameter is declared binary, in which case it binds
            // as a blob.
            rc = bindBytes(value.data(), !isBinaryFieldType(type));
            break;
        case Value::Kind::Bytes:
            rc = bindBytes(value.data(), characters);
            break;
        case Value::Kind::DateTime:
            rc = bindBytes(formatDateTimeText(value.dateTimeValue(), true).toUtf8(), true);
            break;
        case Value::Kind::LargeObject: {
            const qint64 size = value.lob()->size();
            // The engine's length limit, queried with -1 so it is left unchanged, is checked
            // against the declared size before readWholeLob pulls the whole object into memory.
            if (size > sqlite3_limit(database_->handle(), SQLITE_LIMIT_LENGTH, -1))
                raiseTooBig(i, size); // before reading any of it
            if (streaming && size > kLobMemoryLimit && writeTarget_ && writeTarget_->parameterColumns.contains(index)) {
                // A zeroblob of exactly the object's size reserves the space, and runWithLobWrites
                // later fills it by blob I/O; writeBlob requires the stored value to have exactly
                // this size.
                rc = sqlite3_bind_zeroblob64(statement, index, static_cast<sqlite3_uint64>(size));
                writes->push_back(PendingWrite{index, value.lob()});
            } else {
                rc = bindBytes(readWholeLob(*value.lob()), value.isCharacterLob() || characters);
            }
            break;
        }
        }
        if (rc == SQLITE_TOOBIG)
            raiseTooBig(i, bound_.empty() ? 0 : bound_.back().size());
        if (rc != SQLITE_OK)
            throw DatabaseError(QString::fromUtf8(sqlite3_errstr(rc)), rc);
    }
}

void Statement::raiseTooBig(qsizetype parameter, qint64 size) const
{
    // The English locale groups digits, so a limit of 1000000000 prints as 1,000,000,000.
    const QLocale english(QLocale::English);
    throw DatabaseError(QStringLiteral("The value of :%1 is %2 bytes long; the embedded engine takes values of at most "
                                       "%3 bytes")
                            .arg(parameterNames_[parameter], english.toString(size),
                                 english.toString(sqlite3_limit(database_->handle(), SQLITE_LIMIT_LENGTH, -1))),
                        SQLITE_TOOBIG);
}

// Clears the state of the previous run before binding. A query steps once here so types can be
// read from the first row, and fetch then hands that row out first. A statement without results is
// stepped to completion: its change count and last rowid are recorded and it is reset at once.
void Statement::execute(const Params& params)
{
    database_->releaseBlobs();
    sqlite3_reset(statement_);
    if (returningStatement_)
        sqlite3_reset(returningStatement_);
    firstRowPending_ = false;
    hasRow_ = false;
    done_ = false;
    changes_ = 0;

    std::vector<PendingWrite> writes;
    const bool streaming = streams(params);
    // When streaming, the RETURNING variant is bound and run instead of statement_.
    bindAll(streaming ? returningStatement_ : statement_, params, streaming, &writes);
    if (streaming) {
        runWithLobWrites(writes);
        done_ = true;
        return;
    }
    const int rc = sqlite3_step(statement_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // The error is built before the reset so it carries the step's message and extended code.
        const DatabaseError error(QString::fromUtf8(sqlite3_errmsg(database_->handle())),
                                  sqlite3_extended_errcode(database_->handle()));
        sqlite3_reset(statement_);
        done_ = true;
        throw error;
    }
    if (returnsRows_) {
        hasRow_ = rc == SQLITE_ROW;
        firstRowPending_ = true;
        typeByFirstRow();
        return;
    }
    changes_ = sqlite3_changes64(database_->handle());
    insertedRowId_ = sqlite3_last_insert_rowid(database_->handle());
    sqlite3_reset(statement_);
    done_ = true;
}

// The savepoint makes the row change and its chunked writes succeed or fail together. Each rowid
// returned by the statement (one for an INSERT, any number for an UPDATE) gets every pending
// object written into every column its parameter was assigned to. changes_ is the number of rows
// returned.
void Statement::runWithLobWrites(const std::vector<PendingWrite>& writes)
{
    database_->exec("SAVEPOINT dac_lob_write");
    try {
        std::vector<qint64> rowids;
        for (;;) {
            const int rc = sqlite3_step(returningStatement_);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                database_->raise();
            rowids.push_back(sqlite3_column_int64(returningStatement_, 0));
        }
        sqlite3_reset(returningStatement_);
        insertedRowId_ = sqlite3_last_insert_rowid(database_->handle());
        for (const PendingWrite& write : writes) {
            for (const QString& column : writeTarget_->parameterColumns.value(write.parameter)) {
                for (qint64 rowid : rowids)
                    database_->writeBlob(
                        BlobAddress{writeSchema_.toUtf8(), writeTarget_->table.toUtf8(), column.toUtf8(), rowid},
                        *write.lob);
            }
        }
        changes_ = static_cast<qint64>(rowids.size());
        database_->exec("RELEASE dac_lob_write");
    } catch (...) {
        sqlite3_reset(returningStatement_);
        // Errors from the rollback are swallowed so the original exception is the one rethrown.
        try {
            database_->exec("ROLLBACK TO dac_lob_write");
            database_->exec("RELEASE dac_lob_write");
        } catch (...) {
        }
        throw;
    }
}

// The first call after execute returns the row that execute already stepped. After the end or an
// error, done_ makes further calls return false without stepping. An error resets the statement
// and throws.
bool Statement::fetch()
{
    if (firstRowPending_) {
        firstRowPending_ = false;
        if (!hasRow_) {
            sqlite3_reset(statement_);
            done_ = true;
        }
        return hasRow_;
    }
    if (done_)
        return false;
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return hasRow_ = true;
    hasRow_ = false;
    done_ = true;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(statement_);
        return false;
    }
    const DatabaseError error(QString::fromUtf8(sqlite3_errmsg(database_->handle())),
                              sqlite3_extended_errcode(database_->handle()));
    sqlite3_reset(statement_);
    throw error;
}

// Converts by the value's storage class. Text is copied by byte count, so embedded NULs survive,
// and anything not matched is read as a blob. Both are copied because the engine's pointers are
// valid only until the next step.
Value Statement::readColumn(sqlite3_stmt* statement, int column) const
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return Value::fromInteger(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return Value::fromFloat(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return Value::fromUtf8(QByteArray(text, sqlite3_column_bytes(statement, column)));
    }
    default: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return Value::fromBytes(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    }
}

// In the shadow query this column holds typeof() text: "null", "blob", "text" or a numeric class.
// Blob and text values become a Lob read lazily at the rowid from the hidden column. Incremental
// blob I/O opens only text and blob values, so a number is fetched with a separate select by
// rowid, and a missing row gives a null Value.
Value Statement::blobValue(int column) const
{
    const BlobColumn& blob = *blobColumns_[static_cast<size_t>(column)];
    const char* storage = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const QByteArray kind = storage ? QByteArray(storage) : QByteArray("null");
    if (kind == "null")
        return {};
    BlobAddress address = blob.address;
    address.rowid = sqlite3_column_int64(statement_, rowAddressColumn_);
    if (kind == "blob" || kind == "text")
        return Value::fromLob(makeBlobLob(database_, std::move(address)), blob.characters);
    // A number stored in a large-object column: read it as it is.
    const QList<QVariantList> rows = queryRows(*database_,
                                               QStringLiteral("select %1 from %2.%3 where %4 = ?1")
                                                   .arg(quoteName(QString::fromUtf8(address.column)),
                                                        quoteName(QString::fromUtf8(address.schema)),
                                                        quoteName(QString::fromUtf8(address.table)),
                                                        identity_.parts.first().sql),
                                               {address.rowid});
    return rows.isEmpty() ? Value() : Value::fromVariant(rows[0].value(0));
}

Value Statement::value(int column) const
{
    // With no current row or a column out of range, the result is a null Value.
    if (!hasRow_ || column < 0 || column >= columns_.size())
        return {};
    if (blobColumns_[static_cast<size_t>(column)])
        return blobValue(column);
    return readColumn(statement_, column);
}

QString Statement::text(int column, FieldType type) const
{
    // Only INTEGER and TEXT storage take the shortcut, and only when the requested type is not
    // boolean, date/time or binary. Floats, blobs and large-object columns go to the base
    // implementation.
    if (hasRow_ && column >= 0 && column < columns_.size() && !blobColumns_[static_cast<size_t>(column)]
        && type != ftBoolean && !isDateTimeFieldType(type) && !isBinaryFieldType(type)) {
        switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return QString::number(sqlite3_column_int64(statement_, column));
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
                                     sqlite3_column_bytes(statement_, column));
        default:
            break;
        }
    }
    return StatementBackend::text(column, type);
}

void Statement::reset()
{
    sqlite3_reset(statement_);
    firstRowPending_ = false;
    hasRow_ = false;
    // done_ makes fetch return false until the next execute.
    done_ = true;
    bound_.clear();
    database_->releaseBlobs();
}

} // namespace dac::sqlite
