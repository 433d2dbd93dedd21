// The exported functions of the stand-in client library, with the signatures of the Oracle Call
// Interface. Each checks its handles strictly (see StandinObjects.h) and reports server errors
// through the error handle as the real client does.

#include "tests/oci-standin/StandinObjects.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

using namespace ocistandin;

namespace {

// One lock shared by every exported function through STANDIN_LOCK, so calls from several threads
// run one at a time over the shared handle objects. As a function-local static it is built on
// first use. Being recursive, the thread that holds it can take it again without blocking.
std::recursive_mutex& apiMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// Values written over the buffers of a define once its cursor has no row any more: a caller
// that reads them anyway gets no plausible value.
constexpr unsigned char kPoisonByte = 0xA5;
// Fill values written by poison. The fetch code itself only ever writes -1, -2, 0 or a length to
// an indicator, so -7 cannot be mistaken for a real outcome.
constexpr sb2 kPoisonIndicator = -7;
constexpr ub4 kPoisonLength = 0xA5A5A5A5u;

// Upper bound on define and bind buffer sizes, the largest sb4. Keeping sizes within it lets
// fillDefine cast a define's size to ub4 for the reported length without loss.
constexpr sb8 kLargestBuffer = std::numeric_limits<sb4>::max();

// Puts the server error's code and text into the error handle's single record, replacing whatever
// was there, and returns the OCI_ERROR value so callers can write return fail(...). OCIErrorGet
// later reads this record.
sword fail(ErrorHandle& error, const ServerError& e)
{
    error.record = ErrorRecord{e.code, e.text};
    return kError;
}

// Turns a placeholder name into the key binds are stored under: one leading colon is dropped and
// ASCII letters are upper-cased, so ":id", "id" and "ID" all give "ID". OCIBindByName2 and the
// binder in OCIStmtExecute both pass names through here, which is how the two sides meet.
std::string upperName(const char* text, size_t length)
{
    std::string name(text, length);
    if (!name.empty() && name[0] == ':')
        name.erase(0, 1);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Checks the whole chain from service context to database: the service needs a session and a
// server, the session must be open on a server, and the service's server must be attached. Any
// missing link throws ORA-03114, which callers catch and pass to fail. The function name argument
// is not used.
Session& openSession(const char* function, ServiceContext& service)
{
    if (!service.session || !service.session->server || !service.server || !service.server->database)
        throw makeError(3114, "not connected to ORACLE");
    (void)function;
    return *service.session;
}

// Has no checks of its own; call it only after openSession has succeeded for the same service,
// which ensures service.server and its database are set.
Database& databaseOf(ServiceContext& service)
{
    return *service.server->database;
}

// The text of a cell for a character buffer, as Oracle converts numbers and RAW values.
std::string textOf(const Cell& cell)
{
    // The 64-byte buffer is ample for %.15g, whose longest output (sign, 15 digits, point and
    // exponent) stays well under that.
    char buffer[64];
    switch (cell.storage) {
    case SQLITE_INTEGER:
        return std::to_string(cell.integer);
    case SQLITE_FLOAT:
        // Fifteen significant digits, so 0.1 prints as "0.1" instead of its full binary expansion,
        // and 1e20 prints as "1e+20".
        std::snprintf(buffer, sizeof buffer, "%.15g", cell.real);
        return buffer;
    default:
        return cell.bytes;
    }
}

// Besides real NULLs, zero-length TEXT and BLOB cells count as null; integers and floats never do.
// fillDefine and continuePieces ask this first, so a non-null value they handle always has at
// least one byte of text.
bool isNullCell(const Cell& cell)
{
    // Oracle has no empty text or byte string: it is null.
    return cell.isNull() || ((cell.storage == SQLITE_TEXT || cell.storage == SQLITE_BLOB) && cell.bytes.empty());
}

// Gives the value for an integer define. Integers pass through, floats are rounded half away from
// zero (2.5 gives 3, -2.5 gives -3), and text or blob bytes must parse whole through strtod, so
// "12" is accepted while "12abc" or "" raise ORA-01722.
long long integerOf(const Cell& cell)
{
    if (cell.storage == SQLITE_INTEGER)
        return cell.integer;
    // Starts from the float member; it is overwritten by the parsed text when the cell is not a
    // float.
    double value = cell.real;
    if (cell.storage != SQLITE_FLOAT) {
        const std::string text = cell.bytes;
        char* end = nullptr;
        value = std::strtod(text.c_str(), &end);
        // end points at the first character strtod did not use; anything left over means the text
        // was not a number.
        if (text.empty() || !end || *end != '\0')
            throw makeError(1722, "invalid number");
    }
    const double rounded = std::round(value);
    // The bounds sit just inside the range of long long (about 9.22e18), so the cast below is
    // always defined; values beyond them raise ORA-01455 instead.
    if (rounded < -9.2e18 || rounded > 9.2e18)
        throw makeError(1455, "converting column overflows integer datatype");
    return static_cast<long long>(rounded);
}

// Same acceptance rules as integerOf for text, without rounding or range check.
double realOf(const Cell& cell)
{
    if (cell.storage == SQLITE_INTEGER)
        return static_cast<double>(cell.integer);
    if (cell.storage == SQLITE_FLOAT)
        return cell.real;
    char* end = nullptr;
    const double value = std::strtod(cell.bytes.c_str(), &end);
    if (cell.bytes.empty() || !end || *end != '\0')
        throw makeError(1722, "invalid number");
    return value;
}

// Stores value in a caller buffer of the width the define chose; narrower widths keep only the
// low-order bits, so 300 written to one byte reads back as 44. Any width other than 1, 2, 4 or 8
// goes to misuse.
void writeInteger(const char* function, void* target, sb8 size, long long value)
{
    switch (size) {
    case 1:
        *static_cast<sb1*>(target) = static_cast<sb1>(value);
        break;
    case 2:
        *static_cast<sb2*>(target) = static_cast<sb2>(value);
        break;
    case 4:
        *static_cast<sb4*>(target) = static_cast<sb4>(value);
        break;
    case 8:
        // memcpy places no alignment demand on the target buffer.
        std::memcpy(target, &value, sizeof value);
        break;
    default:
        misuse(function, "an integer buffer of " + std::to_string(size) + " bytes (1, 2, 4 or 8 are allowed)");
    }
}

// Reads a signed integer of the bind's buffer width and widens it, so a one-byte -1 comes back as
// -1 and not 255.
long long readInteger(const char* function, const void* source, sb8 size)
{
    switch (size) {
    case 1:
        return *static_cast<const sb1*>(source);
    case 2:
        return *static_cast<const sb2*>(source);
    case 4:
        return *static_cast<const sb4*>(source);
    case 8: {
        long long value = 0;
        std::memcpy(&value, source, sizeof value);
        return value;
    }
    default:
        misuse(function, "an integer buffer of " + std::to_string(size) + " bytes (1, 2, 4 or 8 are allowed)");
    }
}

// Only BLOB and CLOB defines and binds take the locator paths; BFILE is not included.
bool isLobType(ub2 type)
{
    return type == kBlob || type == kClob;
}

// Runs when a cursor ends or is cancelled. Each define's indicator, length and return code get the
// poison values, fixed buffers are overwritten byte by byte, and a LOB define's non-temporary
// locator is emptied. Dynamic defines and defines without a buffer keep their buffers. Clearing
// the piece state ends any piecewise fetch under way.
void poison(Statement& statement)
{
    for (auto& [position, define] : statement.defines) {
        if (define->indicator)
            *define->indicator = kPoisonIndicator;
        if (define->length)
            *define->length = kPoisonLength;
        if (define->code)
            *define->code = 0xA5A5;
        if (define->dynamic || !define->value)
            continue;
        if (isLobType(define->dataType)) {
            // The locator no longer stands for a value.
            if (Object* object = find(*static_cast<void**>(define->value)); object && object->type == kLobDescriptor) {
                auto* lob = static_cast<Lob*>(object);
                // Temporary LOBs are left as they are; their content is released only by
                // OCILobFreeTemporary.
                if (!lob->temporary) {
                    lob->initialized = false;
                    lob->value.reset();
                }
            }
            continue;
        }
        // define->size was checked to lie between 1 and kLargestBuffer when the define was made.
        std::memset(define->value, kPoisonByte, static_cast<size_t>(define->size));
    }
    statement.pieces = PieceState();
}

// Fills a define of the current row; true when the value was truncated.
bool fillDefine(const char* function, Define& define, const Cell& cell, const ColumnInfo& column)
{
    // Null handling comes first for every type: the indicator becomes -1, the length 0 and the
    // return code 1405, and a LOB locator is emptied. A null never counts as a truncation, so
    // false is returned.
    const bool null = isNullCell(cell);
    if (null) {
        if (!define.indicator)
            misuse(function, "a NULL fetched into column " + std::to_string(define.position)
                    + " whose define has no indicator (the real client fails with ORA-01405)");
        *define.indicator = -1;
        if (define.length)
            *define.length = 0;
        if (define.code)
            *define.code = 1405;
        if (isLobType(define.dataType)) {
            auto& lob = expect<Lob>(function, *static_cast<void**>(define.value), kLobDescriptor);
            if (lob.temporary)
                misuse(function, "a fetch into a locator that holds a temporary LOB (the temporary leaks)");
            lob.initialized = false;
            lob.value.reset();
        }
        return false;
    }
    // Default length to report: for integer and float defines it is the whole buffer, e.g. 8 for
    // an 8-byte integer. The character, date and LOB cases overwrite it.
    ub4 written = static_cast<ub4>(define.size);
    bool truncated = false;
    size_t fullLength = 0;
    switch (define.dataType) {
    // Character and raw types copy the cell's text as is, with no terminating zero. A 10-byte
    // value in a 4-byte buffer copies 4 bytes, reports length 4, sets truncated, and keeps 10 in
    // fullLength for the indicator.
    case kChr:
    case kAfc:
    case kLng:
    case kBin:
    case kLbi: {
        const std::string bytes = textOf(cell);
        fullLength = bytes.size();
        const size_t copied = std::min<size_t>(bytes.size(), static_cast<size_t>(define.size));
        std::memcpy(define.value, bytes.data(), copied);
        written = static_cast<ub4>(copied);
        truncated = bytes.size() > copied;
        break;
    }
    case kInt:
        // integerOf may throw ORA-01722 or ORA-01455; OCIStmtFetch2 turns that into an error, with
        // earlier columns of the row already filled.
        writeInteger(function, define.value, define.size, integerOf(cell));
        break;
    // Only the two C floating types are accepted; a 4-byte buffer gets the value rounded to float
    // precision.
    case kFlt:
        if (define.size == 8) {
            const double value = realOf(cell);
            std::memcpy(define.value, &value, sizeof value);
        } else if (define.size == 4) {
            const float value = static_cast<float>(realOf(cell));
            std::memcpy(define.value, &value, sizeof value);
        } else {
            misuse(function, "a floating-point buffer of " + std::to_string(define.size) + " bytes (4 or 8 are allowed)");
        }
        break;
    case kDat:
        // Larger buffers are allowed; the length reported is 7 whatever the buffer size.
        if (define.size < 7)
            misuse(function, "a DATE buffer of " + std::to_string(define.size) + " bytes (7 are needed)");
        // Dates must be stored as text; any other storage class raises ORA-00932, and text that
        // encodeDate cannot read raises ORA-01858.
        if (cell.storage != SQLITE_TEXT)
            throw makeError(932, "inconsistent datatypes: expected DATE got NUMBER");
        if (!encodeDate(cell.bytes, static_cast<unsigned char*>(define.value)))
            throw makeError(1858, "a non-numeric character was found where a numeric was expected");
        written = 7;
        break;
    // The column must itself be a LOB column of the same kind as the define, else ORA-00932. The
    // locator then shares the cell's bytes through a new shared string, its read cache is reset
    // because the content changed, and the reported length is the size of a locator pointer.
    case kBlob:
    case kClob: {
        if (column.dataType != kBlob && column.dataType != kClob)
            throw makeError(932, "inconsistent datatypes: expected LOB");
        if (define.dataType != column.dataType)
            throw makeError(932, define.dataType == kClob ? "inconsistent datatypes: expected CLOB got BLOB"
                                                         : "inconsistent datatypes: expected BLOB got CLOB");
        auto& lob = expect<Lob>(function, *static_cast<void**>(define.value), kLobDescriptor);
        if (lob.temporary)
            misuse(function, "a fetch into a locator that holds a temporary LOB (the temporary leaks)");
        lob.initialized = true;
        lob.character = define.dataType == kClob;
        lob.form = column.form;
        lob.value = std::make_shared<const std::string>(cell.bytes);
        lob.cachedCharacter = 0;
        lob.cachedByte = 0;
        written = sizeof(void*);
        break;
    }
    default:
        misuse(function, "a define of external type " + std::to_string(define.dataType) + ", which the stand-in does not imitate");
    }
    // The indicator carries the full length when it fits an sb2 and -2 otherwise: 100 bytes into a
    // 10-byte buffer gives 100, 40000 bytes into 4000 gives -2. A truncation without an indicator
    // goes to misuse, as ORA-01406 could not be reported.
    if (truncated) {
        if (!define.indicator)
            misuse(function, "column " + std::to_string(define.position) + " holds " + std::to_string(fullLength)
                    + " bytes, more than its buffer of " + std::to_string(define.size)
                    + ", and its define has no indicator to report it (ORA-01406)");
        *define.indicator = fullLength <= 32767 ? static_cast<sb2>(fullLength) : sb2(-2);
        if (define.code)
            *define.code = 1406;
    } else {
        // Untruncated values reset indicator and code, so nothing from an earlier row remains in
        // them.
        if (define.indicator)
            *define.indicator = 0;
        if (define.code)
            *define.code = 0;
    }
    if (define.length)
        *define.length = written;
    return truncated;
}

// Hands out the next piece of the row's LONG columns, or ends the row.
sword continuePieces(const char* function, Statement& statement, ErrorHandle& error)
{
    // Drives the piecewise fetch of dynamic defines for one row. When OCIStmtSetPieceInfo supplied
    // a buffer, one piece of the current column is written; then either OCI_NEED_DATA asks for the
    // next piece, or, once all dynamic columns are done, the piece state is cleared and success
    // returned. A 10-byte value through a 4-byte buffer arrives as pieces of 4, 4 and 2 over three
    // rounds.
    PieceState& pieces = statement.pieces;
    if (pieces.bufferGiven) {
        Define& define = *pieces.columns[pieces.column];
        const Cell& cell = statement.result.rows[pieces.row][define.position - 1];
        if (isNullCell(cell)) {
            // A null LONG is finished in one round and needs an indicator. pieces.length is never
            // null here, as OCIStmtSetPieceInfo refuses a missing length.
            if (!pieces.indicator)
                misuse(function, "a NULL LONG value without an indicator (ORA-01405)");
            *pieces.indicator = -1;
            *pieces.length = 0;
            ++pieces.column;
            pieces.offset = 0;
        } else {
            const std::string bytes = textOf(cell);
            // *pieces.length holds the room the caller gave, at least 1 as OCIStmtSetPieceInfo
            // requires, and a non-null value has at least one byte, so each round copies at least
            // one byte and the rounds always end. Afterwards the same field holds the bytes
            // written.
            const size_t count = std::min<size_t>(bytes.size() - pieces.offset, *pieces.length);
            std::memcpy(pieces.buffer, bytes.data() + pieces.offset, count);
            *pieces.length = static_cast<ub4>(count);
            if (pieces.indicator)
                *pieces.indicator = 0;
            if (pieces.code)
                *pieces.code = 0;
            // The column only advances once its value is used up; OCIStmtGetPieceInfo reads offset
            // to say first or next piece.
            pieces.offset += count;
            if (pieces.offset >= bytes.size()) {
                ++pieces.column;
                pieces.offset = 0;
            }
        }
        // The buffer is spent; the next round needs another OCIStmtSetPieceInfo.
        pieces.bufferGiven = false;
    }
    if (pieces.column < pieces.columns.size()) {
        // asked unlocks OCIStmtGetPieceInfo and OCIStmtSetPieceInfo for the current column.
        pieces.asked = true;
        return kNeedData;
    }
    // Read before the reset wipes it. A truncation of any fixed define in the row is reported only
    // here, at the row's end, as OCI_SUCCESS_WITH_INFO with ORA-24345 left in the error record.
    const bool truncated = pieces.truncated;
    pieces = PieceState();
    if (truncated) {
        error.record = ErrorRecord{24345, "ORA-24345: A Truncation or null fetch error occurred\n"};
        return kSuccessWithInfo;
    }
    return kSuccess;
}

// Hands one parameter to SQLite, reading the caller's buffers now, at execute time, not when the
// bind was made. An indicator of -1 binds NULL whatever the buffer holds; other indicator values
// are not looked at. The length comes from the length pointer when there is one, else from the
// buffer size, and may not exceed that size.
void bindValue(const char* function, sqlite3_stmt* target, int index, const Bind& bind)
{
    if (bind.indicator && *bind.indicator == -1) {
        sqlite3_bind_null(target, index);
        return;
    }
    if (!bind.value)
        misuse(function, "parameter :" + bind.name + " is bound to a null pointer without a null indicator");
    const sb8 length = bind.length ? static_cast<sb8>(*bind.length) : bind.size;
    if (length > bind.size)
        misuse(function, "parameter :" + bind.name + " has a length above its buffer size");
    switch (bind.dataType) {
    case kInt:
        // Integer binds read the whole buffer width given at bind time; the length pointer plays
        // no part.
        sqlite3_bind_int64(target, index, readInteger(function, bind.value, bind.size));
        return;
    case kFlt:
        if (bind.size == 8)
            sqlite3_bind_double(target, index, *static_cast<const double*>(bind.value));
        else if (bind.size == 4)
            sqlite3_bind_double(target, index, *static_cast<const float*>(bind.value));
        else
            misuse(function, "a floating-point bind of " + std::to_string(bind.size) + " bytes");
        return;
    case kChr:
    case kAfc:
    case kLng:
        // A zero-length string is bound as NULL, matching isNullCell's view that Oracle has no
        // empty strings. SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may
        // change after execution.
        if (length == 0)
            sqlite3_bind_null(target, index);
        else
            sqlite3_bind_text64(target, index, static_cast<const char*>(bind.value), static_cast<sqlite3_uint64>(length),
                SQLITE_TRANSIENT, SQLITE_UTF8);
        return;
    case kBin:
    case kLbi:
        if (length == 0)
            sqlite3_bind_null(target, index);
        else
            sqlite3_bind_blob64(target, index, bind.value, static_cast<sqlite3_uint64>(length), SQLITE_TRANSIENT);
        return;
    case kDat: {
        if (bind.size != 7)
            misuse(function, "a DATE bind of " + std::to_string(bind.size) + " bytes (7 are needed)");
        // decodeDate gives an empty string for bytes it cannot read; the date is bound as text,
        // the storage fillDefine expects for dates.
        const std::string text = decodeDate(static_cast<const unsigned char*>(bind.value));
        if (text.empty())
            misuse(function, "parameter :" + bind.name + " holds 7 bytes that are no DATE");
        sqlite3_bind_text(target, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case kBlob:
    case kClob: {
        // The buffer holds a pointer to a locator, which must hold a LOB of the bind's kind; a
        // CLOB's form must also match the form set on the bind through kAttrCharsetForm, else
        // ORA-12704.
        if (bind.size != static_cast<sb8>(sizeof(void*)))
            misuse(function, "a LOB bind whose size is not that of a locator pointer");
        const auto& lob = expect<Lob>(function, *static_cast<void* const*>(bind.value), kLobDescriptor);
        if (!lob.initialized)
            misuse(function, "parameter :" + bind.name + " is bound to a locator that holds no LOB");
        if (lob.character != (bind.dataType == kClob))
            misuse(function, "parameter :" + bind.name + " binds a " + (lob.character ? "CLOB" : "BLOB") + " locator as the other kind");
        if (lob.character && lob.form != bind.form)
            throw makeError(12704, "character set mismatch");
        const std::string& content = lob.content();
        if (lob.character)
            sqlite3_bind_text64(target, index, content.data(), content.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        else
            sqlite3_bind_blob64(target, index, content.data(), content.size(), SQLITE_TRANSIENT);
        return;
    }
    default:
        misuse(function, "a bind of external type " + std::to_string(bind.dataType) + ", which the stand-in does not imitate");
    }
}

// Writes text zero-terminated into a caller buffer of size bytes, cut to size - 1 bytes: 20 bytes
// of text in an 8-byte buffer give 7 bytes and the zero. A null buffer or size 0 writes nothing.
void copyText(const std::string& text, OraText* buffer, size_t size)
{
    if (!buffer || size == 0)
        return;
    const size_t count = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = 0;
}

// The byte position of a character position (UTF-16 units) of a character LOB, from the
// position where the last read ended when it lies before.
size_t bytePositionOf(Lob& lob, ub8 character)
{
    // Maps a 0-based position in UTF-16 units to a byte offset in the CLOB's UTF-8 content; a
    // character of utf8Length 4 counts as two units, others as one. With characters of 1, 2, 4 and
    // 1 bytes, position 2 gives byte 3, and position 3, inside the 4-byte character's two units,
    // gives byte 7, after it. The result never passes the end.
    const std::string& text = lob.content();
    ub8 units = 0;
    size_t byte = 0;
    // The cache holds where the previous OCILobRead2 ended; starting there spares rescanning for
    // sequential reads, while a position before it starts from byte 0.
    if (character >= lob.cachedCharacter) {
        units = lob.cachedCharacter;
        byte = lob.cachedByte;
    }
    while (byte < text.size() && units < character) {
        const size_t length = utf8Length(static_cast<unsigned char>(text[byte]));
        units += length == 4 ? 2 : 1;
        byte += length;
    }
    return std::min(byte, text.size());
}

} // namespace

// The guard holds apiMutex until the enclosing function returns, however it leaves, including by
// an exception.
#define STANDIN_LOCK std::lock_guard<std::recursive_mutex> standinLock(apiMutex())

extern "C" {

// Creates the environment every other handle hangs from. Only the threaded and object mode bits,
// no memory callbacks or user memory, and AL32UTF8 for both character sets are accepted; anything
// else goes to misuse.
sword OCIEnvNlsCreate(void** envhpp, ub4 mode, void* ctxp, void* malocfp, void* ralocfp, void* mfreefp,
    size_t xtramemSize, void** usrmempp, ub2 charset, ub2 ncharset)
{
    STANDIN_LOCK;
    if (!envhpp)
        misuse(__func__, "no place for the environment handle");
    if (mode & ~(kThreaded | kObject))
        misuse(__func__, "an environment mode the stand-in does not imitate");
    if (ctxp || malocfp || ralocfp || mfreefp || xtramemSize || usrmempp)
        misuse(__func__, "memory callbacks or user memory, which the stand-in does not imitate");
    if (charset != kAl32Utf8 || ncharset != kAl32Utf8)
        misuse(__func__, "a character set other than AL32UTF8 (873), which the stand-in does not imitate");
    *envhpp = create<Environment>();
    return kSuccess;
}

// Only error, server, session and service handles come from here; statements, binds and defines
// are made by OCIStmtPrepare2, OCIBindByName2 and OCIDefineByPos2. Each is created with the
// environment as parent.
sword OCIHandleAlloc(const void* parenth, void** hndlpp, ub4 type, size_t xtramemSize, void** usrmempp)
{
    STANDIN_LOCK;
    auto& env = expect<Environment>(__func__, parenth, kEnvHandle);
    if (!hndlpp)
        misuse(__func__, "no place for the new handle");
    if (xtramemSize || usrmempp)
        misuse(__func__, "user memory, which the stand-in does not imitate");
    switch (type) {
    case kErrorHandle:
        *hndlpp = create<ErrorHandle>(type, &env);
        break;
    case kServerHandle:
        *hndlpp = create<Server>(type, &env);
        break;
    case kSessionHandle:
        *hndlpp = create<Session>(type, &env);
        break;
    case kServiceHandle:
        *hndlpp = create<ServiceContext>(type, &env);
        break;
    default:
        misuse(__func__, std::string("allocating a ") + typeName(type) + " this way, which the stand-in does not imitate");
    }
    return kSuccess;
}

// live checks that the pointer is a live object of the stated type. Freeing is refused while the
// object is in use: an environment with handles or descriptors left, an attached server, an open
// session. Statement, bind and define handles go to misuse.
sword OCIHandleFree(void* hndlp, ub4 type)
{
    STANDIN_LOCK;
    Object& object = live(__func__, hndlp, type);
    switch (type) {
    case kEnvHandle: {
        const std::vector<Object*> children = childrenOf(static_cast<Environment&>(object));
        if (!children.empty()) {
            std::string list;
            // Names the type of each remaining child so the message shows what was left allocated.
            for (Object* child : children)
                list += std::string(list.empty() ? "" : ", ") + typeName(child->type);
            misuse(__func__, "the environment is freed while " + std::to_string(children.size())
                    + " of its handles and descriptors are still allocated: " + list);
        }
        break;
    }
    case kServerHandle:
        if (static_cast<Server&>(object).database)
            misuse(__func__, "a server handle freed while it is still attached");
        break;
    case kSessionHandle:
        if (static_cast<Session&>(object).server)
            misuse(__func__, "a session handle freed while its session is still open");
        break;
    case kStatementHandle:
        misuse(__func__, "a statement of OCIStmtPrepare2 freed with OCIHandleFree instead of OCIStmtRelease");
    case kBindHandle:
    case kDefineHandle:
        misuse(__func__, std::string("a ") + typeName(type) + " freed by hand; its statement owns it");
    default:
        break;
    }
    release(object);
    return kSuccess;
}

// LOB and file descriptors are both Lob objects told apart by their recorded type; ROWID
// descriptors are Rowid objects. Parameter descriptors come only from OCIParamGet.
sword OCIDescriptorAlloc(const void* parenth, void** descpp, ub4 type, size_t xtramemSize, void** usrmempp)
{
    STANDIN_LOCK;
    auto& env = expect<Environment>(__func__, parenth, kEnvHandle);
    if (!descpp)
        misuse(__func__, "no place for the new descriptor");
    if (xtramemSize || usrmempp)
        misuse(__func__, "user memory, which the stand-in does not imitate");
    switch (type) {
    case kLobDescriptor:
    case kFileDescriptor:
        *descpp = create<Lob>(type, &env);
        break;
    case kRowidDescriptor:
        *descpp = create<Rowid>(type, &env);
        break;
    default:
        misuse(__func__, std::string("allocating a ") + typeName(type) + " this way, which the stand-in does not imitate");
    }
    return kSuccess;
}

// Any live object of the given type is released, without further checks here.
sword OCIDescriptorFree(void* descp, ub4 type)
{
    STANDIN_LOCK;
    Object& object = live(__func__, descp, type);
    release(object);
    return kSuccess;
}

// Reads one attribute; only the statement and parameter descriptor attributes below exist, all
// others go to misuse. attributep must point to storage of the width each case writes, e.g. a ub2
// for the statement type and a ub4 for the row count.
sword OCIAttrGet(const void* trgthndlp, ub4 trghndltyp, void* attributep, ub4* sizep, ub4 attrtype, void* errhp)
{
    STANDIN_LOCK;
    Object& target = live(__func__, trgthndlp, trghndltyp);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (!attributep)
        misuse(__func__, "no place for the attribute");
    if (trghndltyp == kStatementHandle) {
        auto& statement = static_cast<Statement&>(target);
        switch (attrtype) {
        case kAttrStatementType:
            *static_cast<ub2*>(attributep) = statement.statementType;
            return kSuccess;
        case kAttrParamCount:
            // The column count is only known after a query ran; before that, or for non-queries,
            // ORA-24338 is returned.
            if (!statement.executed || statement.statementType != kStmtSelect)
                return fail(error, makeError(24338, "statement handle not executed"));
            *static_cast<ub4*>(attributep) = static_cast<ub4>(statement.result.columns.size());
            return kSuccess;
        // For DML this is the row count of the last execution; for a query it is the number of
        // rows fetched so far.
        case kAttrRowCount:
            *static_cast<ub4*>(attributep) = statement.rowCount;
            return kSuccess;
        // The prefetch count is only stored and read back in this file; fetches take one row per
        // call.
        case kAttrPrefetchRows:
            *static_cast<ub4*>(attributep) = statement.prefetch;
            return kSuccess;
        // Here attributep is the ROWID descriptor itself, not a pointer to one. A ROWID exists
        // only after an INSERT that changed exactly one row; otherwise ORA-01410.
        case kAttrRowid: {
            auto& rowid = expect<Rowid>(__func__, attributep, kRowidDescriptor);
            if (!statement.hasRowid)
                return fail(error, makeError(1410, "invalid ROWID"));
            rowid.set = true;
            rowid.rowid = statement.lastRowid;
            return kSuccess;
        }
        default:
            break;
        }
    } else if (trghndltyp == kParamDescriptor) {
        auto& param = static_cast<Param&>(target);
        // A descriptor reads a column of its statement's current result; a statement whose alive
        // flag is off, or a rerun with fewer columns, goes to misuse. Position 0 cannot occur, as
        // OCIParamGet refuses it.
        const Statement& statement = *param.statement;
        if (!statement.alive || param.position > statement.result.columns.size())
            misuse(__func__, "a parameter descriptor of a statement that was released or run again");
        const ColumnInfo& column = statement.result.columns[param.position - 1];
        switch (attrtype) {
        case kAttrDataType:
            *static_cast<ub2*>(attributep) = column.dataType;
            return kSuccess;
        case kAttrDataSize:
            *static_cast<ub2*>(attributep) = column.dataSize;
            return kSuccess;
        case kAttrPrecision:
            *static_cast<sb2*>(attributep) = column.precision;
            return kSuccess;
        case kAttrScale:
            *static_cast<sb1*>(attributep) = column.scale;
            return kSuccess;
        case kAttrCharSize:
            *static_cast<ub2*>(attributep) = column.charSize;
            return kSuccess;
        case kAttrCharsetForm:
            *static_cast<ub1*>(attributep) = column.form;
            return kSuccess;
        // The name pointer points into the statement's current result, which the next
        // OCIStmtExecute replaces; its length comes back through sizep.
        case kAttrName:
            if (!sizep)
                misuse(__func__, "OCI_ATTR_NAME without a place for its length");
            *static_cast<const char**>(attributep) = column.name.c_str();
            *sizep = static_cast<ub4>(column.name.size());
            return kSuccess;
        default:
            break;
        }
    }
    misuse(__func__, "attribute " + std::to_string(attrtype) + " of a " + typeName(trghndltyp)
            + ", which the stand-in does not imitate");
}

// Writes one attribute: the server and session of a service context, the user name and password of
// a session, the prefetch count of a statement, or the character set form of a bind. Everything
// else goes to misuse.
sword OCIAttrSet(void* trgthndlp, ub4 trghndltyp, void* attributep, ub4 size, ub4 attrtype, void* errhp)
{
    STANDIN_LOCK;
    Object& target = live(__func__, trgthndlp, trghndltyp);
    expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (trghndltyp == kServiceHandle && attrtype == kAttrServer) {
        // expect checks the value is a live server handle; the service only stores the pointer,
        // which OCISessionBegin and openSession use.
        static_cast<ServiceContext&>(target).server = &expect<Server>(__func__, attributep, kServerHandle);
        return kSuccess;
    }
    if (trghndltyp == kServiceHandle && attrtype == kAttrSession) {
        // OCISessionBegin does not set this: a service context needs both its server and its
        // session set here before openSession accepts it.
        static_cast<ServiceContext&>(target).session = &expect<Session>(__func__, attributep, kSessionHandle);
        return kSuccess;
    }
    if (trghndltyp == kSessionHandle && (attrtype == kAttrUserName || attrtype == kAttrPassword)) {
        if (!attributep && size > 0)
            misuse(__func__, "a user name or password of some length at a null pointer");
        auto& session = static_cast<Session&>(target);
        // The value is copied, so the caller's buffer need not outlive the call; size 0 stores an
        // empty string. userNameSet tells a name set to empty from no name at all, though both
        // fail at logon.
        const std::string value = size ? std::string(static_cast<const char*>(attributep), size) : std::string();
        if (attrtype == kAttrUserName) {
            session.userName = value;
            session.userNameSet = true;
        } else {
            session.password = value;
        }
        return kSuccess;
    }
    if (trghndltyp == kStatementHandle && attrtype == kAttrPrefetchRows) {
        if (!attributep)
            misuse(__func__, "no prefetch count");
        static_cast<Statement&>(target).prefetch = *static_cast<const ub4*>(attributep);
        return kSuccess;
    }
    if (trghndltyp == kBindHandle && attrtype == kAttrCharsetForm) {
        // A null pointer reads as form 0 and is refused like any form other than implicit or
        // NCHAR.
        const ub1 form = attributep ? *static_cast<const ub1*>(attributep) : 0;
        if (form != kFormImplicit && form != kFormNchar)
            misuse(__func__, "a character set form other than SQLCS_IMPLICIT or SQLCS_NCHAR");
        static_cast<Bind&>(target).form = form;
        return kSuccess;
    }
    misuse(__func__, "setting attribute " + std::to_string(attrtype) + " of a " + typeName(trghndltyp)
            + ", which the stand-in does not imitate");
}

// Each handle keeps one record, so record 1 returns it and any higher number gives OCI_NO_DATA. A
// code of 0 means no error was ever recorded; successful calls in this file do not clear an
// earlier record. The text is copied zero-terminated and cut to fit bufsiz.
sword OCIErrorGet(void* hndlp, ub4 recordno, OraText* sqlstate, sb4* errcodep, OraText* bufp, ub4 bufsiz, ub4 type)
{
    STANDIN_LOCK;
    if (type != kErrorHandle && type != kEnvHandle)
        misuse(__func__, std::string("error records asked of a ") + typeName(type));
    Object& object = live(__func__, hndlp, type);
    const ErrorRecord& record = type == kErrorHandle ? static_cast<ErrorHandle&>(object).record
                                                     : static_cast<Environment&>(object).record;
    if (recordno == 0)
        misuse(__func__, "record number 0 (records count from 1)");
    if (record.code == 0 || recordno > 1)
        return kNoData;
    if (sqlstate)
        misuse(__func__, "a SQLSTATE buffer, which is not supported by the client any more");
    if (errcodep)
        *errcodep = record.code;
    copyText(record.text, bufp, bufsiz);
    return kSuccess;
}

// Attaches the server handle to a database from Database::open. The connect string is only
// checked: its parentheses must balance, and when OCI_STANDIN_SERVICES is set, a SID or an unknown
// SERVICE_NAME is refused with the listener's error. A failure of Database::open is returned
// through the error handle.
sword OCIServerAttach(void* srvhp, void* errhp, const OraText* dblink, sb4 dblinkLength, ub4 mode)
{
    STANDIN_LOCK;
    auto& server = expect<Server>(__func__, srvhp, kServerHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (server.database)
        misuse(__func__, "a server handle that is already attached");
    if (mode != kDefault)
        misuse(__func__, "an attach mode the stand-in does not imitate");
    if (dblinkLength < 0 || (dblinkLength > 0 && !dblink))
        misuse(__func__, "a connect string of negative length or at a null pointer");
    const std::string target(reinterpret_cast<const char*>(dblink ? dblink : reinterpret_cast<const OraText*>("")),
        static_cast<size_t>(dblinkLength));
    // depth counts open parentheses; going below zero stops the scan, so "(a)" passes while "((a)"
    // ends at 1 and ")(" stops at -1, both giving ORA-12154.
    int depth = 0;
    for (char c : target) {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (depth < 0)
            break;
    }
    if (depth != 0)
        return fail(error, makeError(12154, "TNS:could not resolve the connect identifier specified"));
    // Commas around the list and around the name make the search match whole entries: "sales,test"
    // becomes ",sales,test,", where a service "test" is found and "tes" is not.
    if (const char* services = std::getenv("OCI_STANDIN_SERVICES")) {
        // The listener knows these names as services only: a descriptor naming one as a SID,
        // or naming another service, is refused as the listener refuses it.
        const std::string known = std::string(",") + services + ",";
        // Returns the text after "(KEY=" up to the next closing parenthesis, or an empty string
        // when the key is absent; for "(SERVICE_NAME=sales)" the value starts at at + 12 + 2 and
        // reads "sales". The match is case-sensitive and takes the first occurrence.
        const auto named = [&target](const std::string& key) {
            const size_t at = target.find("(" + key + "=");
            if (at == std::string::npos)
                return std::string();
            const size_t start = at + key.size() + 2;
            return target.substr(start, target.find(')', start) - start);
        };
        const std::string sid = named("SID");
        const std::string service = named("SERVICE_NAME");
        // Any SID at all is refused, known or not.
        if (!sid.empty())
            return fail(error, makeError(12505, "TNS:listener does not currently know of SID given in connect descriptor"));
        if (!service.empty() && known.find("," + service + ",") == std::string::npos)
            return fail(error, makeError(12514, "TNS:listener does not currently know of service requested in connect descriptor"));
    }
    try {
        server.database = Database::open();
    } catch (const ServerError& e) {
        return fail(error, e);
    }
    return kSuccess;
}

// Detaching is refused while a session is open on the server, so OCISessionEnd must come first.
// Resetting database is what marks the server as detached for every other function.
sword OCIServerDetach(void* srvhp, void* errhp, ub4 mode)
{
    STANDIN_LOCK;
    auto& server = expect<Server>(__func__, srvhp, kServerHandle);
    expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (mode != kDefault)
        misuse(__func__, "a detach mode the stand-in does not imitate");
    if (!server.database)
        misuse(__func__, "a server handle that is not attached");
    if (server.session)
        misuse(__func__, "the server is detached while a session is open on it");
    server.database.reset();
    return kSuccess;
}

// Opens a session on the service's attached server. Needed order: OCIServerAttach, the service's
// server set through OCIAttrSet, the session's user name and password set, then this call. Only
// OCI_CRED_RDBMS is accepted, with no privilege or exactly one of the listed ones.
sword OCISessionBegin(void* svchp, void* errhp, void* usrhp, ub4 credt, ub4 mode)
{
    STANDIN_LOCK;
    auto& service = expect<ServiceContext>(__func__, svchp, kServiceHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    auto& session = expect<Session>(__func__, usrhp, kSessionHandle);
    if (!service.server)
        misuse(__func__, "the service context has no server (OCI_ATTR_SERVER was not set)");
    if (!service.server->database)
        misuse(__func__, "the service context's server is not attached");
    if (session.server)
        misuse(__func__, "a session that is already open");
    if (credt != kCredentialsRdbms)
        misuse(__func__, "credentials other than OCI_CRED_RDBMS, which the stand-in does not imitate");
    const ub4 privileges = kSysdba | kSysoper | kSysasm | kSysbackup | kSysdg | kSyskm;
    // mode & (mode - 1) clears the lowest set bit, so it is zero only for zero or one bit: kSysdba
    // alone (2 & 1 = 0) passes, kSysdba | kSysoper (6 & 5 = 4) is refused, and 0 passes since 0 &
    // anything is 0.
    if ((mode & ~privileges) != 0 || (mode & (mode - 1)) != 0)
        misuse(__func__, "a session mode the stand-in does not imitate");
    // When OCI_STANDIN_PASSWORD is set, the password must equal it exactly; without it any
    // password is accepted. A missing or empty user name is refused with ORA-01017.
    const char* expected = std::getenv("OCI_STANDIN_PASSWORD");
    if (!session.userNameSet || session.userName.empty() || (expected && session.password != expected))
        return fail(error, makeError(1017, "invalid username/password; logon denied"));
    std::string user = session.userName;
    for (char& c : user)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A privileged mode is allowed only for the user SYS, compared case-insensitively, so "sys"
    // passes too; others get ORA-01031.
    if (mode != kDefault && user != "SYS")
        return fail(error, makeError(1031, "insufficient privileges"));
    // Session and server now point at each other; OCIServerDetach and OCIHandleFree use these
    // links to refuse tearing down in the wrong order.
    session.server = service.server;
    service.server->session = &session;
    return kSuccess;
}

// Ends the session through a service context of the same server: uncommitted work is rolled back,
// with any rollback error ignored so the session still ends, and the session is unlinked from its
// server.
sword OCISessionEnd(void* svchp, void* errhp, void* usrhp, ub4 mode)
{
    STANDIN_LOCK;
    auto& service = expect<ServiceContext>(__func__, svchp, kServiceHandle);
    expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    auto& session = expect<Session>(__func__, usrhp, kSessionHandle);
    if (mode != kDefault)
        misuse(__func__, "a session end mode the stand-in does not imitate");
    if (!session.server)
        misuse(__func__, "a session that is not open");
    if (service.server != session.server)
        misuse(__func__, "a session ended through another server's service context");
    try {
        // Work that was not committed is lost with the session.
        session.server->database->rollback();
    } catch (const ServerError&) {
    }
    session.server->session = nullptr;
    session.server = nullptr;
    return kSuccess;
}

// Takes a service context or a server handle; a service without a server gives ORA-03114 like a
// detached server. The version text is cut to fit the buffer.
sword OCIServerVersion(void* hndlp, void* errhp, OraText* bufp, ub4 bufsz, ub1 hndltype)
{
    STANDIN_LOCK;
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    Server* server = nullptr;
    if (hndltype == kServiceHandle)
        server = expect<ServiceContext>(__func__, hndlp, kServiceHandle).server;
    else if (hndltype == kServerHandle)
        server = &expect<Server>(__func__, hndlp, kServerHandle);
    else
        misuse(__func__, std::string("a version asked of a ") + typeName(hndltype));
    if (!server || !server->database)
        return fail(error, makeError(3114, "not connected to ORACLE"));
    if (!bufp || bufsz == 0)
        misuse(__func__, "no buffer for the version text");
    copyText(server->database->version(), bufp, bufsz);
    return kSuccess;
}

// Creates a statement tied to the service, which must have an open session, else ORA-03114. The
// text is copied and classified once by statementTypeOf; that type decides what executing,
// fetching and defining allow. All checks come before create, so a failed call leaves nothing to
// release.
sword OCIStmtPrepare2(void* svchp, void** stmthp, void* errhp, const OraText* stmttext, ub4 stmtLength,
    const OraText* key, ub4 keyLength, ub4 language, ub4 mode)
{
    STANDIN_LOCK;
    auto& service = expect<ServiceContext>(__func__, svchp, kServiceHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (!stmthp)
        misuse(__func__, "no place for the statement handle");
    if (key || keyLength)
        misuse(__func__, "a statement cache key, which the stand-in does not imitate");
    if (language != kNativeSyntax || mode != kDefault)
        misuse(__func__, "a language or mode other than OCI_NTV_SYNTAX and OCI_DEFAULT");
    try {
        openSession(__func__, service);
    } catch (const ServerError& e) {
        return fail(error, e);
    }
    if (!stmttext || stmtLength == 0)
        return fail(error, makeError(24373, "invalid length specified for statement"));
    auto* statement = create<Statement>(kStatementHandle, service.env);
    statement->service = &service;
    statement->text.assign(reinterpret_cast<const char*>(stmttext), stmtLength);
    statement->statementType = statementTypeOf(statement->text);
    *stmthp = statement;
    return kSuccess;
}

// The only way to end a statement; its binds and defines are not freed one by one.
sword OCIStmtRelease(void* stmthp, void* errhp, const OraText* key, ub4 keyLength, ub4 mode)
{
    STANDIN_LOCK;
    auto& statement = expect<Statement>(__func__, stmthp, kStatementHandle);
    expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (key || keyLength || mode != kDefault)
        misuse(__func__, "a statement cache key or release mode, which the stand-in does not imitate");
    release(statement);
    return kSuccess;
}

// Runs the statement on the service it was prepared on. Queries need iters 0 and DML exactly 1; 0
// for DML gives ORA-24333, more goes to misuse. PL/SQL blocks, calls and unrecognized text give
// ORA-00900.
sword OCIStmtExecute(void* svchp, void* stmtp, void* errhp, ub4 iters, ub4 rowoff, const void* snapIn,
    void* snapOut, ub4 mode)
{
    STANDIN_LOCK;
    auto& service = expect<ServiceContext>(__func__, svchp, kServiceHandle);
    auto& statement = expect<Statement>(__func__, stmtp, kStatementHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (statement.service != &service)
        misuse(__func__, "a statement executed on another service context than it was prepared on");
    if (rowoff || snapIn || snapOut)
        misuse(__func__, "a row offset or snapshots, which the stand-in does not imitate");
    if (mode & ~kCommitOnSuccess)
        misuse(__func__, "an execution mode the stand-in does not imitate");
    const bool query = statement.statementType == kStmtSelect;
    if (query && iters != 0)
        misuse(__func__, "a query executed with iterations (fetching at execution), which the stand-in does not imitate");
    if (!query && iters > 1)
        misuse(__func__, "array DML, which the stand-in does not imitate");
    try {
        openSession(__func__, service);
        if (!query && iters == 0)
            throw makeError(24333, "zero iteration count");
        if (statement.statementType == kStmtUnknown || statement.statementType == kStmtBegin
            || statement.statementType == kStmtDeclare || statement.statementType == kStmtCall)
            throw makeError(900, "invalid SQL statement");
        // Everything from the previous run is cleared first, so a failed execution leaves the
        // statement unexecuted with an empty result, and later fetches or OCIParamGet get
        // ORA-24338.
        statement.executed = false;
        statement.result = Result();
        statement.nextRow = 0;
        statement.exhausted = false;
        statement.rowCount = 0;
        statement.hasRowid = false;
        statement.pieces = PieceState();
        // Given to Database::run to bind a prepared SQLite statement: each parameter must be named
        // (a "?" has none and goes to misuse) and must have a bind under its upper-cased name,
        // else ORA-01008.
        const auto binder = [&](sqlite3_stmt* target) {
            for (int i = 1; i <= sqlite3_bind_parameter_count(target); ++i) {
                const char* name = sqlite3_bind_parameter_name(target, i);
                if (!name)
                    misuse(__func__, "a positional placeholder in the statement text");
                const std::string key = upperName(name, std::strlen(name));
                const auto it = statement.binds.find(key);
                if (it == statement.binds.end())
                    throw makeError(1008, "not all variables bound");
                bindValue(__func__, target, i, *it->second);
            }
        };
        // Whether kCommitOnSuccess was given is passed on to run.
        statement.result = databaseOf(service).run(statement.text, statement.statementType, binder,
            (mode & kCommitOnSuccess) != 0);
        statement.executed = true;
        // For DML the row count is the number of changed rows, and a ROWID exists only after an
        // INSERT that changed exactly one row. For queries the count stays 0 and grows as rows are
        // fetched.
        if (!query) {
            statement.rowCount = statement.result.changes;
            statement.hasRowid = statement.statementType == kStmtInsert && statement.result.changes == 1;
            statement.lastRowid = statement.result.lastRowid;
        }
    } catch (const ServerError& e) {
        return fail(error, e);
    }
    return kSuccess;
}

// Fetches one row per call; nrows 0 cancels the cursor. After the last row, OCI_NO_DATA is
// returned once and the buffers are poisoned; any later fetch gives ORA-01002. While a piecewise
// row is open, a call only continues it.
sword OCIStmtFetch2(void* stmthp, void* errhp, ub4 nrows, ub2 orientation, sb4 fetchOffset, ub4 mode)
{
    STANDIN_LOCK;
    auto& statement = expect<Statement>(__func__, stmthp, kStatementHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (orientation != kFetchNext || fetchOffset != 0 || mode != kDefault)
        misuse(__func__, "a fetch orientation, offset or mode other than OCI_FETCH_NEXT, 0, OCI_DEFAULT");
    if (nrows > 1)
        misuse(__func__, "array fetches, which the stand-in does not imitate");
    if (!statement.executed || statement.statementType != kStmtSelect)
        return fail(error, makeError(24338, "statement handle not executed"));
    if (nrows == 0) {
        // Cancels the cursor.
        statement.exhausted = true;
        poison(statement);
        return kSuccess;
    }
    // A row with dynamic defines stays open across calls until continuePieces has handed out every
    // piece.
    if (statement.pieces.active) {
        if (!statement.pieces.bufferGiven)
            misuse(__func__, "the fetch goes on after OCI_NEED_DATA without OCIStmtSetPieceInfo");
        return continuePieces(__func__, statement, error);
    }
    if (statement.exhausted)
        return fail(error, makeError(1002, "fetch out of sequence"));
    if (statement.nextRow >= statement.result.rows.size()) {
        statement.exhausted = true;
        poison(statement);
        return kNoData;
    }
    // The row counts as fetched even if filling a define then raises an error.
    const size_t rowIndex = statement.nextRow++;
    ++statement.rowCount;
    const std::vector<Cell>& row = statement.result.rows[rowIndex];
    PieceState pieces;
    pieces.row = rowIndex;
    try {
        for (ub4 position = 1; position <= statement.result.columns.size(); ++position) {
            const auto it = statement.defines.find(position);
            // Every column of the query needs a define before any row can be fetched.
            if (it == statement.defines.end())
                misuse(__func__, "column " + std::to_string(position) + " of the query has no define");
            Define& define = *it->second;
            // fillDefine is called before the || so each define of the row is filled even after an
            // earlier truncation; with the operands swapped, short-circuiting would skip the rest.
            if (define.dynamic)
                pieces.columns.push_back(&define);
            else
                pieces.truncated = fillDefine(__func__, define, row[position - 1], statement.result.columns[position - 1])
                    || pieces.truncated;
        }
    } catch (const ServerError& e) {
        return fail(error, e);
    }
    // With no dynamic defines, continuePieces ends the row at once, returning success, or success
    // with information when something was truncated.
    pieces.active = true;
    statement.pieces = pieces;
    return continuePieces(__func__, statement, error);
}

// Names the define the pending OCI_NEED_DATA is about. Pieces are output pieces of iteration 0; a
// column's first piece is reported as first and later ones as next, so a 10-byte LONG through a
// 4-byte buffer gives first, next, next.
sword OCIStmtGetPieceInfo(void* stmtp, void* errhp, void** hndlpp, ub4* typep, ub1* inOutp, ub4* iterp, ub4* idxp,
    ub1* piecep)
{
    STANDIN_LOCK;
    auto& statement = expect<Statement>(__func__, stmtp, kStatementHandle);
    expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (!statement.pieces.asked)
        misuse(__func__, "piece information asked for while no call returned OCI_NEED_DATA");
    if (!hndlpp || !typep || !inOutp || !iterp || !idxp || !piecep)
        misuse(__func__, "a null pointer for one of the answers");
    *hndlpp = statement.pieces.columns[statement.pieces.column];
    *typep = kDefineHandle;
    *inOutp = kParamOut;
    *iterp = 0;
    *idxp = 0;
    *piecep = statement.pieces.offset == 0 ? kFirstPiece : kNextPiece;
    return kSuccess;
}

// Supplies the buffer for the piece just asked for; the next OCIStmtFetch2 writes into it. The
// define must be the one OCIStmtGetPieceInfo named, and alenp must point to a nonzero room; after
// that fetch it holds the bytes written. Indicator and code may be null, but a null value then
// goes to misuse.
sword OCIStmtSetPieceInfo(void* hndlp, ub4 type, void* errhp, const void* bufp, ub4* alenp, ub1 piece,
    const void* indp, ub2* rcodep)
{
    STANDIN_LOCK;
    auto& define = expect<Define>(__func__, hndlp, type);
    expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    PieceState& pieces = define.statement->pieces;
    if (!pieces.asked)
        misuse(__func__, "a piece buffer given while no call returned OCI_NEED_DATA");
    if (pieces.columns[pieces.column] != &define)
        misuse(__func__, "a piece buffer given for another define than the one asked for");
    if (!bufp || !alenp || *alenp == 0)
        misuse(__func__, "a piece buffer without room");
    if (piece != kFirstPiece && piece != kNextPiece)
        misuse(__func__, "a piece value other than the one OCIStmtGetPieceInfo gave");
    pieces.buffer = const_cast<void*>(bufp);
    pieces.length = alenp;
    pieces.indicator = static_cast<sb2*>(const_cast<void*>(indp));
    pieces.code = rcodep;
    pieces.asked = false;
    pieces.bufferGiven = true;
    return kSuccess;
}

// Makes a descriptor for one column of an executed query, counted from 1: with three columns, 1 to
// 3 work and 4 gives ORA-24334. The descriptor is added to the statement's params and reads that
// statement's result through OCIAttrGet.
sword OCIParamGet(const void* hndlp, ub4 htype, void* errhp, void** parmdpp, ub4 pos)
{
    STANDIN_LOCK;
    auto& statement = expect<Statement>(__func__, hndlp, htype);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (!parmdpp)
        misuse(__func__, "no place for the parameter descriptor");
    if (!statement.executed || statement.statementType != kStmtSelect)
        return fail(error, makeError(24338, "statement handle not executed"));
    if (pos == 0 || pos > statement.result.columns.size())
        return fail(error, makeError(24334, "no descriptor for this position"));
    auto* param = create<Param>(kParamDescriptor, statement.env);
    param->statement = &statement;
    param->position = pos;
    statement.params.push_back(param);
    *parmdpp = param;
    return kSuccess;
}

// Attaches a caller buffer to a select-list column. Before execution any position from 1 is
// accepted; after it, the position must be within the columns. Dynamic defines, LONG or LONG RAW
// only, need no buffer and receive data through the piece calls.
sword OCIDefineByPos2(void* stmtp, void** defnpp, void* errhp, ub4 position, void* valuep, sb8 valueSize, ub2 dty,
    void* indp, ub4* rlenp, ub2* rcodep, ub4 mode)
{
    STANDIN_LOCK;
    auto& statement = expect<Statement>(__func__, stmtp, kStatementHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (!defnpp)
        misuse(__func__, "no place for the define handle");
    if (mode != kDefault && mode != kDynamicFetch)
        misuse(__func__, "a define mode the stand-in does not imitate");
    const bool dynamic = mode == kDynamicFetch;
    if (valueSize <= 0 || valueSize > kLargestBuffer)
        misuse(__func__, "a buffer size of " + std::to_string(valueSize) + " bytes");
    if (!dynamic && !valuep)
        misuse(__func__, "a define without a buffer");
    if (dynamic && dty != kLng && dty != kLbi)
        misuse(__func__, "a dynamic define of a type other than LONG or LONG RAW");
    if (statement.statementType != kStmtSelect || position == 0
        || (statement.executed && position > statement.result.columns.size()))
        return fail(error, makeError(1007, "variable not in select list"));
    Define* define = nullptr;
    // A non-null *defnpp must be a define of this statement and position and is updated in place;
    // pass a null pointer to get a new define.
    if (*defnpp) {
        define = &expect<Define>(__func__, *defnpp, kDefineHandle);
        if (define->statement != &statement || define->position != position)
            misuse(__func__, "a define handle reused for another statement or position");
    } else {
        // A new define replaces any define already at the position; that handle is released and
        // must not be used again.
        const auto it = statement.defines.find(position);
        if (it != statement.defines.end())
            release(*it->second);
        define = create<Define>(kDefineHandle, statement.env);
        define->statement = &statement;
        define->position = position;
        statement.defines[position] = define;
    }
    define->value = valuep;
    define->size = valueSize;
    define->dataType = dty;
    define->indicator = static_cast<sb2*>(indp);
    define->length = rlenp;
    define->code = rcodep;
    define->dynamic = dynamic;
    // The buffer must hold a pointer to an allocated LOB locator; fillDefine checks it again at
    // each fetch.
    if (isLobType(dty)) {
        if (valueSize != static_cast<sb8>(sizeof(void*)))
            misuse(__func__, "a LOB define whose size is not that of a locator pointer");
        expect<Lob>(__func__, *static_cast<void**>(valuep), kLobDescriptor);
    }
    *defnpp = define;
    return kSuccess;
}

// Binds a caller buffer to a named placeholder. The name is upper-cased and must be among those
// placeholderNames finds in the text, else ORA-01036. Arrays, return codes, modes and reuse of a
// bind handle go to misuse.
sword OCIBindByName2(void* stmtp, void** bindpp, void* errhp, const OraText* placeholder, sb4 placeholderLength,
    void* valuep, sb8 valueSize, ub2 dty, void* indp, ub4* alenp, ub2* rcodep, ub4 maxarrLength, ub4* curelep,
    ub4 mode)
{
    STANDIN_LOCK;
    auto& statement = expect<Statement>(__func__, stmtp, kStatementHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (!bindpp || !placeholder || placeholderLength <= 0)
        misuse(__func__, "no place for the bind handle, or no placeholder name");
    if (maxarrLength || curelep || rcodep || mode != kDefault)
        misuse(__func__, "arrays, return codes or a bind mode, which the stand-in does not imitate");
    // Unlike a define, a bind may have size 0; for character and raw types a zero length then
    // binds NULL.
    if (valueSize < 0 || valueSize > kLargestBuffer)
        misuse(__func__, "a buffer size of " + std::to_string(valueSize) + " bytes");
    const std::string name = upperName(reinterpret_cast<const char*>(placeholder), static_cast<size_t>(placeholderLength));
    const std::vector<std::string> names = placeholderNames(statement.text);
    if (std::find(names.begin(), names.end(), name) == names.end())
        return fail(error, makeError(1036, "illegal variable name/number"));
    if (*bindpp)
        misuse(__func__, "a bind handle passed in to be reused, which the stand-in does not imitate");
    // Binding a name again replaces the earlier bind, whose handle is released; the binder looks
    // up every parameter of that name in the one bind.
    const auto it = statement.binds.find(name);
    if (it != statement.binds.end())
        release(*it->second);
    auto* bind = create<Bind>(kBindHandle, statement.env);
    bind->statement = &statement;
    bind->name = name;
    bind->value = valuep;
    bind->size = valueSize;
    bind->dataType = dty;
    bind->indicator = static_cast<sb2*>(indp);
    bind->length = alenp;
    statement.binds[name] = bind;
    *bindpp = bind;
    return kSuccess;
}

// Commits open work; an open session is required, else ORA-03114.
sword OCITransCommit(void* svchp, void* errhp, ub4 flags)
{
    STANDIN_LOCK;
    auto& service = expect<ServiceContext>(__func__, svchp, kServiceHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (flags != kDefault)
        misuse(__func__, "commit flags the stand-in does not imitate");
    try {
        openSession(__func__, service);
        databaseOf(service).commit();
    } catch (const ServerError& e) {
        return fail(error, e);
    }
    return kSuccess;
}

// Rolls back open work; an open session is required, else ORA-03114.
sword OCITransRollback(void* svchp, void* errhp, ub4 flags)
{
    STANDIN_LOCK;
    auto& service = expect<ServiceContext>(__func__, svchp, kServiceHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (flags != kDefault)
        misuse(__func__, "rollback flags the stand-in does not imitate");
    try {
        openSession(__func__, service);
        databaseOf(service).rollback();
    } catch (const ServerError& e) {
        return fail(error, e);
    }
    return kSuccess;
}

// A CLOB's length comes from utf16Units, a BLOB's in bytes; these are the units OCILobRead2 takes
// for offsets and amounts.
sword OCILobGetLength2(void* svchp, void* errhp, void* locp, ub8* lenp)
{
    STANDIN_LOCK;
    auto& service = expect<ServiceContext>(__func__, svchp, kServiceHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    auto& lob = expect<Lob>(__func__, locp, kLobDescriptor);
    if (!lenp)
        misuse(__func__, "no place for the length");
    if (!lob.initialized)
        misuse(__func__, "a locator that holds no LOB");
    try {
        openSession(__func__, service);
    } catch (const ServerError& e) {
        return fail(error, e);
    }
    *lenp = lob.character ? utf16Units(lob.content()) : lob.content().size();
    return kSuccess;
}

// Reads from a 1-based offset into one buffer, without streaming. For a BLOB offset and amount are
// bytes; for a CLOB the offset is in UTF-16 units and the amount a character count, or, when
// *charAmtp is 0, a byte limit in *byteAmtp. Both amounts are written back.
sword OCILobRead2(void* svchp, void* errhp, void* locp, ub8* byteAmtp, ub8* charAmtp, ub8 offset, void* bufp,
    ub8 bufl, ub1 piece, void* ctxp, void* cbfp, ub2 csid, ub1 csfrm)
{
    STANDIN_LOCK;
    auto& service = expect<ServiceContext>(__func__, svchp, kServiceHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    auto& lob = expect<Lob>(__func__, locp, kLobDescriptor);
    if (!lob.initialized)
        misuse(__func__, "a locator that holds no LOB");
    if (piece != kOnePiece || ctxp || cbfp)
        misuse(__func__, "piecewise or callback reads, which the stand-in does not imitate");
    if (!byteAmtp || !charAmtp || !bufp || bufl == 0)
        misuse(__func__, "no amounts or no buffer");
    if (csid != 0 && csid != kAl32Utf8)
        misuse(__func__, "a character set other than AL32UTF8");
    try {
        openSession(__func__, service);
        if (offset == 0)
            throw makeError(24801, "illegal parameter value in OCI lob function");
        if (lob.character && csfrm != lob.form)
            throw makeError(24806, "LOB form mismatch");
    } catch (const ServerError& e) {
        return fail(error, e);
    }
    const std::string& content = lob.content();
    if (!lob.character) {
        if (*byteAmtp == 0 || *byteAmtp > bufl)
            misuse(__func__, "a read amount of 0 or above the buffer size (streaming reads are not imitated)");
        // An offset past the end returns OCI_NO_DATA with amount 0; otherwise at most the bytes
        // left are copied: a 10-byte BLOB read at offset 8 for 5 bytes gets 3.
        if (offset > content.size()) {
            *byteAmtp = 0;
            return kNoData;
        }
        const ub8 count = std::min<ub8>(*byteAmtp, content.size() - (offset - 1));
        std::memcpy(bufp, content.data() + (offset - 1), count);
        *byteAmtp = count;
        return kSuccess;
    }
    // With a character amount the whole buffer is the byte limit; without one, the byte amount is,
    // and it must fit the buffer.
    const ub8 byteLimit = *charAmtp == 0 ? *byteAmtp : bufl;
    const ub8 charLimit = *charAmtp == 0 ? std::numeric_limits<ub8>::max() : *charAmtp;
    if (byteLimit == 0 || byteLimit > bufl)
        misuse(__func__, "a read amount of 0 or above the buffer size (streaming reads are not imitated)");
    size_t start = bytePositionOf(lob, offset - 1);
    if (start >= content.size()) {
        *byteAmtp = 0;
        *charAmtp = 0;
        return kNoData;
    }
    size_t end = start;
    ub8 units = 0;
    // Whole characters are copied while both limits allow; one that would cross the byte limit
    // stops the loop instead of being split. A 4-byte character counts as 2 units, so with a limit
    // of 1 unit it is still taken whole and reported as 2.
    while (end < content.size() && units < charLimit) {
        const size_t length = utf8Length(static_cast<unsigned char>(content[end]));
        if (end + length - start > byteLimit)
            break;
        end += length;
        units += length == 4 ? 2 : 1;
    }
    if (end == start)
        misuse(__func__, "a buffer too small for one character");
    std::memcpy(bufp, content.data() + start, end - start);
    *byteAmtp = end - start;
    *charAmtp = units;
    // Records where this read ended, in units and bytes, so a read continuing from here starts its
    // scan at this point.
    lob.cachedCharacter = offset - 1 + units;
    lob.cachedByte = end;
    return kSuccess;
}

// Appends a chunk to a temporary LOB only. The chunk is *byteAmtp bytes, from 1 to bufl, and for a
// CLOB must be whole UTF-8 characters in the LOB's form. *charAmtp returns the chunk's units from
// utf16Units for a CLOB and 0 for a BLOB.
sword OCILobWriteAppend2(void* svchp, void* errhp, void* lobp, ub8* byteAmtp, ub8* charAmtp, void* bufp, ub8 bufl,
    ub1 piece, void* ctxp, void* cbfp, ub2 csid, ub1 csfrm)
{
    STANDIN_LOCK;
    auto& service = expect<ServiceContext>(__func__, svchp, kServiceHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    auto& lob = expect<Lob>(__func__, lobp, kLobDescriptor);
    if (!lob.initialized)
        misuse(__func__, "a locator that holds no LOB");
    if (!lob.temporary)
        misuse(__func__, "writing a persistent LOB, which the stand-in does not imitate");
    if (piece != kOnePiece || ctxp || cbfp)
        misuse(__func__, "piecewise or callback writes, which the stand-in does not imitate");
    if (!byteAmtp || !charAmtp || !bufp)
        misuse(__func__, "no amounts or no buffer");
    if (*byteAmtp == 0 || *byteAmtp > bufl)
        misuse(__func__, "a byte amount of 0 or above the buffer size");
    if (csid != 0 && csid != kAl32Utf8)
        misuse(__func__, "a character set other than AL32UTF8");
    try {
        Session& session = openSession(__func__, service);
        // A temporary belongs to the session that created it; writing through another session goes
        // to misuse.
        if (&session != lob.session)
            misuse(__func__, "a temporary LOB written through another session than its own");
        if (lob.character && csfrm != lob.form)
            throw makeError(24806, "LOB form mismatch");
    } catch (const ServerError& e) {
        return fail(error, e);
    }
    const char* data = static_cast<const char*>(bufp);
    if (lob.character && !isWholeUtf8(data, *byteAmtp))
        misuse(__func__, "a chunk of a character LOB that is not whole UTF-8 characters (the server would store "
                         "replacement characters)");
    lob.buffer.append(data, *byteAmtp);
    *charAmtp = lob.character ? utf16Units(std::string(data, *byteAmtp)) : 0;
    return kSuccess;
}

// Makes the locator hold a new empty temporary BLOB or CLOB of session duration, tied to the
// service's open session. A locator already holding a temporary is refused, a BLOB gets the
// implicit form, and the cache flag is ignored.
sword OCILobCreateTemporary(void* svchp, void* errhp, void* locp, ub2 csid, ub1 csfrm, ub1 lobtype, boolean cache,
    ub2 duration)
{
    STANDIN_LOCK;
    auto& service = expect<ServiceContext>(__func__, svchp, kServiceHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    auto& lob = expect<Lob>(__func__, locp, kLobDescriptor);
    (void)cache;
    if (lob.temporary)
        misuse(__func__, "a locator that already holds a temporary LOB (that one would leak)");
    if (lobtype != kTempBlob && lobtype != kTempClob)
        misuse(__func__, "a temporary LOB type other than OCI_TEMP_BLOB or OCI_TEMP_CLOB");
    if (duration != kDurationSession)
        misuse(__func__, "a duration other than OCI_DURATION_SESSION, which the stand-in does not imitate");
    if (csid != 0 && csid != kAl32Utf8)
        misuse(__func__, "a character set other than AL32UTF8");
    if (lobtype == kTempClob && csfrm != kFormImplicit && csfrm != kFormNchar)
        misuse(__func__, "a character set form other than SQLCS_IMPLICIT or SQLCS_NCHAR");
    Session* session = nullptr;
    try {
        session = &openSession(__func__, service);
    } catch (const ServerError& e) {
        return fail(error, e);
    }
    lob.initialized = true;
    lob.temporary = true;
    lob.character = lobtype == kTempClob;
    lob.form = lobtype == kTempClob ? csfrm : kFormImplicit;
    lob.value.reset();
    lob.buffer.clear();
    lob.session = session;
    lob.cachedCharacter = 0;
    lob.cachedByte = 0;
    return kSuccess;
}

sword OCILobFreeTemporary(void* svchp, void* errhp, void* locp)
{
    STANDIN_LOCK;
    expect<ServiceContext>(__func__, svchp, kServiceHandle);
    expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    auto& lob = expect<Lob>(__func__, locp, kLobDescriptor);
    if (!lob.temporary)
        misuse(__func__, "a locator that holds no temporary LOB");
    lob.temporary = false;
    lob.initialized = false;
    // Swapping with an empty string also gives back the buffer's memory, which clear need not do.
    std::string().swap(lob.buffer);
    lob.session = nullptr;
    return kSuccess;
}

// Makes the locator at *dstLocpp refer to the source's LOB. A persistent value is shared, both
// holding the same immutable string; a temporary is copied whole into a second temporary of the
// same session, which then needs its own OCILobFreeTemporary. The target's read cache starts
// afresh.
sword OCILobLocatorAssign(void* svchp, void* errhp, const void* srcLocp, void** dstLocpp)
{
    STANDIN_LOCK;
    expect<ServiceContext>(__func__, svchp, kServiceHandle);
    expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    const auto& source = expect<Lob>(__func__, srcLocp, kLobDescriptor);
    if (!dstLocpp)
        misuse(__func__, "no destination locator");
    auto& target = expect<Lob>(__func__, *dstLocpp, kLobDescriptor);
    if (!source.initialized)
        misuse(__func__, "a source locator that holds no LOB");
    if (target.temporary)
        misuse(__func__, "a destination locator that holds a temporary LOB (that one would leak)");
    target.initialized = true;
    target.character = source.character;
    target.form = source.form;
    target.temporary = source.temporary;
    target.session = source.session;
    target.cachedCharacter = 0;
    target.cachedByte = 0;
    if (source.temporary) {
        // A temporary LOB is copied whole: the copy is a temporary of its own.
        target.buffer = source.buffer;
        target.value.reset();
    } else {
        target.value = source.value;
    }
    return kSuccess;
}

// After the handle checks this always fails with ORA-22285; the mode is ignored.
sword OCILobFileOpen(void* svchp, void* errhp, void* filep, ub1 mode)
{
    STANDIN_LOCK;
    expect<ServiceContext>(__func__, svchp, kServiceHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    expect<Lob>(__func__, filep, kFileDescriptor);
    (void)mode;
    return fail(error, makeError(22285, "non-existent directory or file for FILEOPEN operation"));
}

// As no file is ever opened, closing always fails with ORA-22289.
sword OCILobFileClose(void* svchp, void* errhp, void* filep)
{
    STANDIN_LOCK;
    expect<ServiceContext>(__func__, svchp, kServiceHandle);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    expect<Lob>(__func__, filep, kFileDescriptor);
    return fail(error, makeError(22289, "cannot perform FILECLOSE operation on an unopened file or LOB"));
}

// Writes the ROWID as its decimal number without a terminating zero: ROWID 42 gives "42" and
// length 2. *outbflp holds the room on entry and the length on return.
sword OCIRowidToChar(void* rowidDesc, OraText* outbfp, ub2* outbflp, void* errhp)
{
    STANDIN_LOCK;
    auto& rowid = expect<Rowid>(__func__, rowidDesc, kRowidDescriptor);
    auto& error = expect<ErrorHandle>(__func__, errhp, kErrorHandle);
    if (!rowid.set)
        misuse(__func__, "a ROWID descriptor that holds no ROWID");
    if (!outbfp || !outbflp)
        misuse(__func__, "no buffer or length");
    const std::string text = std::to_string(rowid.rowid);
    if (*outbflp < text.size()) {
        *outbflp = static_cast<ub2>(text.size());
        return fail(error, makeError(1405, "fetched column value is NULL"));
    }
    std::memcpy(outbfp, text.data(), text.size());
    *outbflp = static_cast<ub2>(text.size());
    return kSuccess;
}

} // extern "C"
