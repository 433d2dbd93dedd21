/*
 * Prepares one SQL statement through the session's handles, binds the parameter values at each
 * execution and reads result rows into Values. The constructor renames parameters to :b1, :b2, …
 * and, for a recognized single-table query, prepares a text that also selects the ROWID. execute()
 * builds Bind records, attaches them and runs the statement; if the ROWID text fails before it has
 * ever succeeded, execute() prepares the plain text once more and runs it. For a query,
 * describeAndDefine() gives each select-list item a Column whose buffer, locator or piece buffer
 * the client fills on each fetch(), and readColumn() turns that into a Value.
 */
#include "platform/dac/oci/OciStatement.h"

#include "platform/Exception.h"
#include "platform/dac/DatabaseError.h"
#include "platform/dac/Params.h"
#include "platform/dac/Script.h"
#include "platform/dac/oci/OciErrors.h"
#include "platform/dac/oci/OciLob.h"
#include "platform/dac/oci/OciSession.h"

#include <QTemporaryFile>
#include <cstring>
#include <limits>

namespace dac::oci {

namespace {

// The largest value a bind or define may hold (the client refuses sizes above sb4's maximum).
constexpr sb8 kMaxValueSize = std::numeric_limits<sb4>::max();

// A LONG or LONG RAW value as its pieces arrive: in memory up to kLobMemoryLimit, then in a
// temporary file.
class LongValue {
public:
    // Drops the bytes in memory and any temporary file, so the value starts over; fetch() calls
    // this on every column before each row.
    void clear()
    {
        memory_.clear();
        file_.reset();
    }

    void append(const char* data, qint64 size)
    {
        // Memory is used only while no file exists and the total stays within kLobMemoryLimit;
        // once a file is open every later piece goes there, which keeps the pieces in order.
        if (!file_ && memory_.size() + size <= kLobMemoryLimit) {
            memory_.append(data, static_cast<qsizetype>(size));
            return;
        }
        if (!file_) {
            file_ = std::make_unique<QTemporaryFile>();
            if (!file_->open())
                throw FileError(QStringLiteral("Cannot create a temporary file for a LONG value: %1")
                                    .arg(file_->errorString()));
            // On the first spill the bytes gathered so far go in first, so the file holds the
            // value from its start.
            write(memory_.constData(), memory_.size());
            memory_.clear();
        }
        write(data, size);
    }

    // Hands over what was gathered as a Lob, from the file when it spilled and from memory
    // otherwise, then clears for the next row; characters marks the Value as text.
    Value take(bool characters)
    {
        std::shared_ptr<const Lob> lob;
        if (file_) {
            // After the writes the position is at the end; it goes back to the start so the copy
            // covers the whole value.
            file_->seek(0);
            lob = copyStreamToLob(*file_);
        } else {
            lob = makeMemoryLob(memory_);
        }
        clear();
        return Value::fromLob(std::move(lob), characters);
    }

private:
    void write(const char* data, qint64 size)
    {
        // A short write is an error, so a full disk cannot silently shorten the value.
        if (file_->write(data, size) != size)
            throw FileError(QStringLiteral("Cannot write the temporary file %1: %2")
                                .arg(file_->fileName(), file_->errorString()));
    }

    QByteArray memory_;
    std::unique_ptr<QTemporaryFile> file_;
};

} // namespace

// One parameter's value as the client reads it at execution.
struct OciStatement::Bind {
    QByteArray name; // ":b1"
    BindPlan plan;
    // The SQLT code given to OCIBindByName2, chosen by prepareBinds from the plan's kind.
    ub2 type = SQLT_CHR;
    // Holds text or byte data, the 7-byte date, or 8 zero bytes for a null.
    QByteArray data;
    sb8 integer = 0;
    double real = 0;
    OCILobLocator* locator = nullptr;
    // Set once writeTemporaryLob has created a temporary LOB in locator; releaseBinds then frees
    // it on the server as well as freeing the descriptor.
    bool temporary = false;
    // -1 tells the client the value is null, 0 that it is present.
    sb2 indicator = 0;
    // Filled by OCIBindByName2; attachBinds clears it first so each prepared statement gets its
    // own bind handle.
    OCIBind* handle = nullptr;

    // Address the client reads the value from: the integer or double for numbers, the locator
    // variable for a temporary LOB (the client takes a pointer to a locator), and the byte data
    // for every other kind.
    void* pointer()
    {
        switch (plan.kind) {
        case BindKind::Integer:
            return &integer;
        case BindKind::Float:
            return &real;
        case BindKind::TempBlob:
        case BindKind::TempClob:
        case BindKind::TempNclob:
            return &locator;
        default:
            return data.data();
        }
    }
    // Byte count matching pointer(); a null bind reports 7 for a DATE type and 1 otherwise, both
    // within its 8 zero bytes.
    sb8 size() const
    {
        switch (plan.kind) {
        case BindKind::Integer:
            return sizeof integer;
        case BindKind::Float:
            return sizeof real;
        case BindKind::TempBlob:
        case BindKind::TempClob:
        case BindKind::TempNclob:
            return sizeof locator;
        case BindKind::Null:
            return type == SQLT_DAT ? 7 : 1;
        default:
            return data.size();
        }
    }
};

// One select-list item and the buffer its define writes into.
struct OciStatement::Column {
    QString name;
    DefinePlan plan;
    // Define handle; fetch() matches it against the handle OCIStmtGetPieceInfo reports, to find
    // the LONG column that needs a piece.
    OCIDefine* define = nullptr;
    QByteArray buffer;
    // -1 means null; for a Scalar column any other nonzero value makes readColumn report
    // truncation.
    sb2 indicator = 0;
    // Bytes the client wrote into buffer for the current row.
    ub4 length = 0;
    // Column-level return code; readColumn treats 1406 as truncation.
    ub2 code = 0;
    // Written by the client on every fetch, so readColumn copies it before handing it out in a
    // Value.
    OCILobLocator* locator = nullptr;
    // Descriptor type used both to allocate and to free locator: OCI_DTYPE_FILE for BFILE,
    // OCI_DTYPE_LOB otherwise.
    ub4 locatorType = OCI_DTYPE_LOB;
    QByteArray piece;
    // Set to the piece buffer's capacity before each piece; the client overwrites it with the
    // bytes it wrote.
    ub4 pieceLength = 0;
    LongValue longValue;
};

OciStatement::OciStatement(std::shared_ptr<OciSession> session, const ParsedSql& sql, bool identifyRows)
    : session_(std::move(session)), names_(sql.names)
{
    // Checked first so a closed session fails before any text is split or prepared.
    session_->requireOpen();
    const QString marked = sql.withMarkers([](int index) { return QStringLiteral(":b%1").arg(index + 1); });
    const QList<ScriptStatement> statements = splitScript(marked, SqlDialect::Oracle);
    // Splitting with the Oracle dialect must leave exactly one statement; zero or several are
    // refused.
    if (statements.size() > 1)
        throw DatabaseError(QStringLiteral("The SQL text holds more than one statement"));
    if (statements.isEmpty())
        throw DatabaseError(QStringLiteral("The SQL text holds no statement"));
    text_ = statements.first().sql;
    // With identifyRows off, query_ keeps its defaults, so recognized is false and the plain text
    // is prepared.
    if (identifyRows)
        query_ = analyzeSingleTableQuery(text_);
    try {
        prepareText(query_.recognized ? query_.withRowId : text_);
    } catch (...) {
        // A throwing constructor runs no destructor, so a statement handle that was already
        // prepared is released here.
        releaseStatement();
        throw;
    }
    // The hidden ROWID column counts only when the server reports the prepared statement as a
    // query.
    usingRowId_ = query_.recognized && traits_.returnsRows;
}

OciStatement::~OciStatement()
{
    // reset() cancels an open cursor while the statement handle still exists; the handle itself is
    // released last, after the binds and columns that belong to it.
    reset();
    releaseBinds();
    releaseColumns();
    releaseStatement();
}

// Prepares the UTF-8 text into statement_ and reads its statement type, which statementTraits
// turns into the returnsRows, changesRows and isInsert flags used by execute() and run().
void OciStatement::prepareText(const QString& text)
{
    const OciFunctions& api = session_->api;
    const QByteArray utf8 = text.toUtf8();
    const sword status = api.OCIStmtPrepare2(session_->service, &statement_, session_->error,
        reinterpret_cast<const OraText*>(utf8.constData()), static_cast<ub4>(utf8.size()), nullptr, 0,
        OCI_NTV_SYNTAX, OCI_DEFAULT);
    session_->check(status);
    ub2 type = 0;
    session_->check(api.OCIAttrGet(statement_, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE,
        session_->error));
    traits_ = statementTraits(type);
}

void OciStatement::releaseStatement()
{
    // Clearing the pointer afterwards makes a second call do nothing.
    if (statement_)
        session_->api.OCIStmtRelease(statement_, session_->error, nullptr, 0, OCI_DEFAULT);
    statement_ = nullptr;
}

void OciStatement::setFetchRows(int rows)
{
    // Values below one are raised to one, so a query always prefetches at least one row.
    fetchRows_ = qMax(1, rows);
}

void OciStatement::execute(const Params& params)
{
    session_->requireOpen();
    // The previous cursor is cancelled and the previous values dropped before new binds are built,
    // and the counters are cleared so a failure leaves no stale count.
    reset();
    releaseBinds();
    rowsAffected_ = 0;
    insertedRowId_ = Value();
    prepareBinds(params);

    sword status = run();
    // The fallback applies only while the ROWID form has never run; once it succeeded, a later
    // failure is the query's own error and is raised as is.
    if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO && usingRowId_ && !rowIdConfirmed_) {
        // The server would not give this query's ROWID (a view over a join, an aggregate, ...):
        // run it as written, without a row identity.
        releaseStatement();
        usingRowId_ = false;
        // The new handle needs its binds attached afresh; the values already in binds_, temporary
        // LOBs included, are reused.
        prepareText(text_);
        attachBinds();
        status = run();
    }
    if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO) {
        // The error is read before releaseBinds, which may call the client again with the same
        // error handle.
        const DatabaseError error = ociError(session_->api, session_->error, OCI_HTYPE_ERROR, status);
        releaseBinds();
        throw error;
    }
    releaseBinds();

    if (traits_.returnsRows) {
        // A ROWID query that ran once keeps its ROWID form on later executions, whatever their
        // outcome.
        rowIdConfirmed_ = true;
        active_ = true;
        try {
            describeAndDefine();
        } catch (...) {
            // If defining the columns fails, the open cursor is cancelled and active_ cleared, so
            // fetch() returns false.
            reset();
            throw;
        }
        return;
    }
    if (traits_.changesRows) {
        ub4 count = 0;
        session_->check(session_->api.OCIAttrGet(statement_, OCI_HTYPE_STMT, &count, nullptr,
            OCI_ATTR_ROW_COUNT, session_->error));
        rowsAffected_ = count;
    }
    // Only an insert of exactly one row reports its ROWID; for zero or several rows insertedRowId_
    // stays null.
    if (traits_.isInsert && rowsAffected_ == 1)
        insertedRowId_ = readInsertedRowId();
}

sword OciStatement::run()
{
    const OciFunctions& api = session_->api;
    // A query runs with zero iterations, so execution fetches no rows; the prefetch count set
    // first lets the client bring fetchRows_ rows per round trip.
    if (traits_.returnsRows) {
        ub4 prefetch = static_cast<ub4>(fetchRows_);
        session_->check(api.OCIAttrSet(statement_, OCI_HTYPE_STMT, &prefetch, 0, OCI_ATTR_PREFETCH_ROWS,
            session_->error));
        return api.OCIStmtExecute(session_->service, statement_, session_->error, 0, 0, nullptr, nullptr,
            OCI_DEFAULT);
    }
    // Other statements run once, committing on success only when the session is neither in an
    // update nor in a transaction.
    return api.OCIStmtExecute(session_->service, statement_, session_->error, 1, 0, nullptr, nullptr,
        session_->commitsEachStatement() ? OCI_COMMIT_ON_SUCCESS : OCI_DEFAULT);
}

void OciStatement::prepareBinds(const Params& params)
{
    // Walks names_ in order, so the parameter at index i becomes :b<i+1>; a name occurring twice
    // gives two separate binds with the same value.
    for (qsizetype i = 0; i < names_.size(); ++i) {
        const Param& param = params.paramByName(names_[i]);
        const Value& value = param.value();
        // Each Bind lives on the heap, so the addresses given by pointer() stay put when binds_
        // grows.
        auto bind = std::make_unique<Bind>();
        bind->name = QStringLiteral(":b%1").arg(i + 1).toLatin1();
        bind->plan = planBind(param.dataType(), value);
        switch (bind->plan.kind) {
        case BindKind::Null:
            bind->type = bind->plan.nullType;
            // Eight zero bytes give the client a buffer for any null type, and indicator -1 marks
            // the value as null.
            bind->data = QByteArray(8, '\0');
            bind->indicator = -1;
            break;
        case BindKind::Integer:
            bind->type = SQLT_INT;
            bind->integer = value.integerValue();
            break;
        case BindKind::Float:
            bind->type = SQLT_FLT;
            bind->real = value.floatValue();
            break;
        case BindKind::Text:
        case BindKind::Bytes:
        case BindKind::LongText:
        case BindKind::LongBytes:
            bind->type = bind->plan.kind == BindKind::Text ? SQLT_CHR
                : bind->plan.kind == BindKind::Bytes       ? SQLT_BIN
                : bind->plan.kind == BindKind::LongText    ? SQLT_LNG
                                                           : SQLT_LBI;
            bind->data = value.toBytes();
            if (bind->data.isEmpty()) {
                // Oracle takes an empty text or byte string for null; bound so, it needs no length.
                bind->data = QByteArray(8, '\0');
                bind->plan.kind = BindKind::Null;
                bind->indicator = -1;
                break;
            }
            // The size is passed as sb8, but the client refuses anything above sb4's maximum.
            if (bind->data.size() > kMaxValueSize)
                throw DatabaseError(QStringLiteral("The value of parameter '%1' is too large to bind").arg(param.name()));
            break;
        case BindKind::Date:
            bind->type = SQLT_DAT;
            bind->data = encodeOracleDate(value.dateTimeValue());
            // An empty encoding means the date could not be encoded, reported as a year outside 1
            // to 9999.
            if (bind->data.isEmpty())
                throw DatabaseError(QStringLiteral(
                    "The date of parameter '%1' is outside the years 1 to 9999").arg(param.name()));
            break;
        case BindKind::TempBlob:
        case BindKind::TempClob:
        case BindKind::TempNclob:
            // An NCLOB is bound as SQLT_CLOB; its national character set comes from the form
            // writeTemporaryLob uses.
            bind->type = bind->plan.kind == BindKind::TempBlob ? SQLT_BLOB : SQLT_CLOB;
            // Stored before writing, so if writing throws the locator is already in binds_, where
            // the next execute or the destructor frees it.
            binds_.push_back(std::move(bind));
            writeTemporaryLob(*binds_.back(), value);
            continue;
        }
        binds_.push_back(std::move(bind));
    }
    // Attached only after every value is built, so a failing value leaves no partial set of bind
    // handles.
    attachBinds();
}

// Creates a session-duration temporary LOB, of character type unless the kind is TempBlob, and
// appends the value in chunks of kLobChunkSize, read through the value's Lob or from its byte
// form.
void OciStatement::writeTemporaryLob(Bind& bind, const Value& value)
{
    const OciFunctions& api = session_->api;
    const bool characters = bind.plan.kind != BindKind::TempBlob;
    const ub1 form = bind.plan.kind == BindKind::TempNclob ? SQLCS_NCHAR : SQLCS_IMPLICIT;
    bind.locator = static_cast<OCILobLocator*>(session_->allocateDescriptor(OCI_DTYPE_LOB));
    session_->check(api.OCILobCreateTemporary(session_->service, session_->error, bind.locator, 0, form,
        characters ? OCI_TEMP_CLOB : OCI_TEMP_BLOB, 0, OCI_DURATION_SESSION));
    bind.temporary = true;

    // A LargeObject value is read through its Lob on demand; any other value is turned into bytes
    // once.
    const QByteArray whole = value.kind() == Value::Kind::LargeObject ? QByteArray() : value.toBytes();
    const auto source = [&](qint64 offset, char* target, qint64 maxSize) -> qint64 {
        if (value.kind() == Value::Kind::LargeObject)
            return value.lob()->read(offset, target, maxSize);
        // Clamps to what remains: with 10 bytes, offset 8 and maxSize 4 this copies 2; at offset
        // 10 it copies 0, which ends the loop.
        const qint64 count = qBound<qint64>(0, whole.size() - offset, maxSize);
        std::memcpy(target, whole.constData() + offset, static_cast<size_t>(count));
        return count;
    };
    QByteArray buffer;
    qint64 offset = 0;
    for (;;) {
        // The buffer may still hold the tail of a character cut off in the previous chunk; new
        // bytes go after it.
        const qsizetype kept = buffer.size();
        buffer.resize(kept + static_cast<qsizetype>(kLobChunkSize));
        const qint64 count = source(offset, buffer.data() + kept, kLobChunkSize);
        buffer.resize(kept + static_cast<qsizetype>(count));
        offset += count;
        // When the source gives no more bytes, everything left is written, even an incomplete
        // sequence.
        const bool last = count == 0;
        // A character LOB takes whole UTF-8 characters; the rest waits for the next chunk.
        const qsizetype ready = characters && !last ? completeUtf8Length(buffer.constData(), buffer.size())
                                                    : buffer.size();
        if (ready > 0) {
            ub8 bytes = static_cast<ub8>(ready);
            ub8 chars = 0;
            // Each append is a complete call of ready bytes; only the byte amount is given, with
            // the character amount left at 0.
            session_->check(api.OCILobWriteAppend2(session_->service, session_->error, bind.locator, &bytes,
                &chars, buffer.data(), static_cast<ub8>(ready), OCI_ONE_PIECE, nullptr, nullptr, 0, form));
            // Only the held-back tail stays; for example, a chunk ending in the first byte of a
            // two-byte character leaves that one byte for the next round.
            buffer.remove(0, ready);
        }
        if (last)
            break;
    }
}

// Binds each value by its :bN name to the current statement_; execute() calls this again after
// preparing the plain text.
void OciStatement::attachBinds()
{
    const OciFunctions& api = session_->api;
    for (const std::unique_ptr<Bind>& bind : binds_) {
        bind->handle = nullptr;
        session_->check(api.OCIBindByName2(statement_, &bind->handle, session_->error,
            reinterpret_cast<const OraText*>(bind->name.constData()), static_cast<sb4>(bind->name.size()),
            bind->pointer(), bind->size(), bind->type, &bind->indicator, nullptr, nullptr, 0, nullptr,
            OCI_DEFAULT));
        // Parameters planned for the national character set are marked with form SQLCS_NCHAR.
        if (bind->plan.nationalCharset) {
            ub1 form = SQLCS_NCHAR;
            session_->check(api.OCIAttrSet(bind->handle, OCI_HTYPE_BIND, &form, 0, OCI_ATTR_CHARSET_FORM,
                session_->error));
        }
    }
}

void OciStatement::releaseBinds()
{
    for (const std::unique_ptr<Bind>& bind : binds_) {
        if (!bind->locator)
            continue;
        // After logoff only the local descriptor is freed, because the temporary LOB cannot be
        // freed on a closed session.
        if (bind->temporary && session_->isOpen())
            session_->api.OCILobFreeTemporary(session_->service, session_->error, bind->locator);
        session_->freeDescriptor(bind->locator, OCI_DTYPE_LOB);
    }
    binds_.clear();
}

// Replaces any earlier columns with one Column per select-list item, defines where the client
// writes each value, and builds the ResultColumn list and, for a ROWID query, the row identity.
void OciStatement::describeAndDefine()
{
    const OciFunctions& api = session_->api;
    OCIError* error = session_->error;
    releaseColumns();
    ub4 count = 0;
    session_->check(api.OCIAttrGet(statement_, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT, error));

    for (ub4 position = 1; position <= count; ++position) {
        void* param = nullptr;
        session_->check(api.OCIParamGet(statement_, OCI_HTYPE_STMT, error, &param, position));
        ColumnDescription description;
        OraText* name = nullptr;
        ub4 nameLength = 0;
        // All attributes are read before any check, so the parameter descriptor is freed even when
        // one of them failed; the name is copied first because it points into memory belonging to
        // that parameter.
        const sword statuses[] = {
            api.OCIAttrGet(param, OCI_DTYPE_PARAM, &description.dataType, nullptr, OCI_ATTR_DATA_TYPE, error),
            api.OCIAttrGet(param, OCI_DTYPE_PARAM, &description.dataSize, nullptr, OCI_ATTR_DATA_SIZE, error),
            api.OCIAttrGet(param, OCI_DTYPE_PARAM, &description.precision, nullptr, OCI_ATTR_PRECISION, error),
            api.OCIAttrGet(param, OCI_DTYPE_PARAM, &description.scale, nullptr, OCI_ATTR_SCALE, error),
            api.OCIAttrGet(param, OCI_DTYPE_PARAM, &description.charSize, nullptr, OCI_ATTR_CHAR_SIZE, error),
            api.OCIAttrGet(param, OCI_DTYPE_PARAM, &description.charsetForm, nullptr, OCI_ATTR_CHARSET_FORM, error),
            api.OCIAttrGet(param, OCI_DTYPE_PARAM, &name, &nameLength, OCI_ATTR_NAME, error),
        };
        auto column = std::make_unique<Column>();
        column->name = QString::fromUtf8(reinterpret_cast<const char*>(name), static_cast<qsizetype>(nameLength));
        session_->freeDescriptor(param, OCI_DTYPE_PARAM);
        for (sword status : statuses)
            session_->check(status);

        column->plan = planDefine(description);
        Column& c = *column;
        // Stored before the switch, so a throw leaves the Column in defines_, where releaseColumns
        // frees its locator.
        defines_.push_back(std::move(column));
        switch (c.plan.kind) {
        case FetchKind::Unsupported:
            throw DatabaseError(QStringLiteral(
                "Column \"%1\" has an Oracle data type that cannot be read (type code %2); "
                "select it converted, for example with TO_CHAR")
                                    .arg(c.name)
                                    .arg(description.dataType));
        case FetchKind::Scalar:
            c.buffer = QByteArray(static_cast<qsizetype>(c.plan.bufferSize), '\0');
            session_->check(api.OCIDefineByPos2(statement_, &c.define, error, position, c.buffer.data(),
                c.plan.bufferSize, c.plan.externalType, &c.indicator, &c.length, &c.code, OCI_DEFAULT));
            break;
        case FetchKind::Locator:
            // The locator is allocated once per column; the client writes into it on every fetch.
            c.locatorType = c.plan.externalType == SQLT_BFILEE ? OCI_DTYPE_FILE : OCI_DTYPE_LOB;
            c.locator = static_cast<OCILobLocator*>(session_->allocateDescriptor(c.locatorType));
            session_->check(api.OCIDefineByPos2(statement_, &c.define, error, position, &c.locator,
                sizeof c.locator, c.plan.externalType, &c.indicator, &c.length, &c.code, OCI_DEFAULT));
            break;
        case FetchKind::Piecewise:
            c.piece = QByteArray(static_cast<qsizetype>(kLongPieceSize), '\0');
            // No buffer at define time: OCI_DYNAMIC_FETCH makes fetch() hand the client a piece
            // buffer when it asks.
            session_->check(api.OCIDefineByPos2(statement_, &c.define, error, position, nullptr,
                kMaxValueSize, c.plan.externalType, &c.indicator, nullptr, &c.code, OCI_DYNAMIC_FETCH));
            break;
        }
    }

    QStringList visibleNames;
    // With a ROWID the last described column is the added one and is hidden; "select a, b from t"
    // runs as "select a, b , t.ROWID from t", giving three columns, two visible.
    const qsizetype visible = usingRowId_ ? qsizetype(defines_.size()) - 1 : qsizetype(defines_.size());
    for (qsizetype i = 0; i < visible; ++i)
        visibleNames << defines_[size_t(i)]->name;
    const QStringList baseColumns = usingRowId_ ? baseColumnsOf(query_, visibleNames) : QStringList();
    for (qsizetype i = 0; i < qsizetype(defines_.size()); ++i) {
        const Column& c = *defines_[size_t(i)];
        ResultColumn result;
        result.name = c.name;
        result.type = c.plan.fieldType;
        result.size = fieldSizeFromOracle(c.plan.oracleType);
        // A float column without a precision reports 15; other columns without one report 0.
        result.precision = c.plan.oracleType.precision > 0 ? c.plan.oracleType.precision
            : c.plan.fieldType == ftFloat                  ? 15
                                                           : 0;
        // A negative scale is reported as 0.
        result.scale = qMax(c.plan.oracleType.scale, 0);
        result.hidden = i >= visible;
        // Without a ROWID, baseColumns is empty and every baseColumn stays empty.
        result.baseColumn = i < baseColumns.size() ? baseColumns[i] : QString();
        resultColumns_ << result;
    }
    if (usingRowId_) {
        identity_.table = query_.table;
        // The identity's only part is the hidden ROWID column, whose index equals the visible
        // count.
        identity_.parts = { RowIdentity::Part{ QStringLiteral("ROWID"), int(visible) } };
        identity_.isRowAddress = true;
    }
}

void OciStatement::releaseColumns()
{
    // Frees each column's locator with the type it was allocated with; clearing resultColumns_ and
    // identity_ too keeps them matching defines_.
    for (const std::unique_ptr<Column>& column : defines_)
        session_->freeDescriptor(column->locator, column->locatorType);
    defines_.clear();
    resultColumns_.clear();
    identity_ = RowIdentity();
}

bool OciStatement::fetch()
{
    // Without an open cursor no client call is made and false is returned.
    if (!active_)
        return false;
    session_->requireOpen();
    const OciFunctions& api = session_->api;
    row_.clear();
    for (const std::unique_ptr<Column>& column : defines_)
        column->longValue.clear();

    // LONG columns arrive in pieces: each call that needs data names the column, gets a buffer,
    // and the next call fills it.
    Column* filling = nullptr;
    sword status = api.OCIStmtFetch2(statement_, session_->error, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
    // Each OCI_NEED_DATA first stores the piece the previous call filled, then finds which column
    // asks next and gives it the piece buffer for the following call.
    while (status == OCI_NEED_DATA) {
        if (filling)
            filling->longValue.append(filling->piece.constData(), filling->pieceLength);
        void* handle = nullptr;
        ub4 handleType = 0;
        ub1 inOut = 0;
        ub4 iteration = 0;
        ub4 index = 0;
        ub1 piece = 0;
        session_->check(api.OCIStmtGetPieceInfo(statement_, session_->error, &handle, &handleType, &inOut,
            &iteration, &index, &piece));
        filling = nullptr;
        for (const std::unique_ptr<Column>& column : defines_) {
            if (column->define == handle)
                filling = column.get();
        }
        if (!filling)
            throw DatabaseError(QStringLiteral("The Oracle client asked for a piece of an unknown column"));
        // The length is reset to the capacity before each piece, since the client overwrites it
        // with the count.
        filling->pieceLength = kLongPieceSize;
        session_->check(api.OCIStmtSetPieceInfo(handle, handleType, session_->error, filling->piece.data(),
            &filling->pieceLength, piece, &filling->indicator, &filling->code));
        status = api.OCIStmtFetch2(statement_, session_->error, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
    }
    // The end of the rows closes the cursor, so later calls return false at once.
    if (status == OCI_NO_DATA) {
        active_ = false;
        return false;
    }
    session_->check(status);
    // The last piece, filled by the final successful call, is stored here.
    if (filling)
        filling->longValue.append(filling->piece.constData(), filling->pieceLength);

    for (const std::unique_ptr<Column>& column : defines_)
        row_ << readColumn(*column);
    return true;
}

Value OciStatement::readColumn(Column& column)
{
    if (column.indicator == -1)
        return Value();
    // For a Scalar column, a nonzero indicator other than -1, or code 1406, means the value did
    // not fit its buffer and is raised as error 1406.
    if (column.plan.kind == FetchKind::Scalar && (column.indicator != 0 || column.code == 1406))
        throw DatabaseError(QStringLiteral("ORA-01406: fetched column value was truncated (column %1)")
                                .arg(column.name),
            1406);

    switch (column.plan.kind) {
    case FetchKind::Piecewise:
        return column.longValue.take(column.plan.externalType == SQLT_LNG);
    case FetchKind::Locator: {
        // The column's locator is rewritten by the next fetch, so the Value gets its own copy,
        // which the OciLob then holds; on failure the copy is freed here.
        OCILobLocator* copy = static_cast<OCILobLocator*>(session_->allocateDescriptor(column.locatorType));
        const sword status = session_->api.OCILobLocatorAssign(session_->service, session_->error,
            column.locator, &copy);
        if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO) {
            const DatabaseError error = ociError(session_->api, session_->error, OCI_HTYPE_ERROR, status);
            session_->freeDescriptor(copy, column.locatorType);
            throw error;
        }
        const OciLob::Kind kind = column.plan.externalType == SQLT_BFILEE ? OciLob::Kind::Bfile
            : column.plan.externalType == SQLT_BLOB                      ? OciLob::Kind::Blob
            : column.plan.oracleType.name == QLatin1String("NCLOB")      ? OciLob::Kind::Nclob
                                                                         : OciLob::Kind::Clob;
        const bool characters = kind == OciLob::Kind::Clob || kind == OciLob::Kind::Nclob;
        return Value::fromLob(std::make_shared<OciLob>(session_, copy, kind), characters);
    }
    case FetchKind::Scalar:
    case FetchKind::Unsupported:
        break;
    }
    // Only the length the client reported for this row counts as data.
    const QByteArray bytes = column.buffer.left(static_cast<qsizetype>(column.length));
    switch (column.plan.externalType) {
    case SQLT_INT: {
        sb8 number = 0;
        // An SQLT_INT column is read as 8 bytes from the buffer's start.
        std::memcpy(&number, column.buffer.constData(), sizeof number);
        return Value::fromInteger(number);
    }
    case SQLT_FLT: {
        double number = 0;
        std::memcpy(&number, column.buffer.constData(), sizeof number);
        return Value::fromFloat(number);
    }
    case SQLT_DAT:
        // The first 7 bytes hold the date in the client's DATE layout.
        return Value::fromDateTime(decodeOracleDate(column.buffer.left(7)));
    case SQLT_BIN:
        return Value::fromBytes(bytes);
    default:
        // Every other external type is read as UTF-8 text.
        return Value::fromUtf8(bytes);
    }
}

Value OciStatement::value(int column) const
{
    // A column outside the current row, or no row at all, gives a null Value rather than an error.
    if (column < 0 || column >= row_.size())
        return Value();
    return row_[column];
}

// Reads the ROWID of the row the last insert wrote and turns it into text; length goes in as the
// buffer size and comes back as the text's length.
Value OciStatement::readInsertedRowId()
{
    const OciFunctions& api = session_->api;
    void* rowId = session_->allocateDescriptor(OCI_DTYPE_ROWID);
    QByteArray text(kRowIdTextSize, '\0');
    ub2 length = static_cast<ub2>(text.size());
    sword status = api.OCIAttrGet(statement_, OCI_HTYPE_STMT, rowId, nullptr, OCI_ATTR_ROWID, session_->error);
    if (status == OCI_SUCCESS)
        status = api.OCIRowidToChar(static_cast<OCIRowid*>(rowId), reinterpret_cast<OraText*>(text.data()),
            &length, session_->error);
    if (status != OCI_SUCCESS) {
        // The error is built before the descriptor is freed, and the descriptor is freed on both
        // paths.
        const DatabaseError error = ociError(api, session_->error, OCI_HTYPE_ERROR, status);
        session_->freeDescriptor(rowId, OCI_DTYPE_ROWID);
        throw error;
    }
    session_->freeDescriptor(rowId, OCI_DTYPE_ROWID);
    return Value::fromString(QString::fromLatin1(text.constData(), length));
}

void OciStatement::reset()
{
    // Fetching zero rows cancels the cursor and frees what the server holds for it.
    if (active_ && statement_ && session_->isOpen())
        session_->api.OCIStmtFetch2(statement_, session_->error, 0, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
    // Cleared even when the session is closed, so fetch() returns false and no stale row remains.
    active_ = false;
    row_.clear();
}

} // namespace dac::oci
