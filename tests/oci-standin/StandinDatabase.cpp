/*
 * Runs SQL text against a SQLite file for a client that expects ORA-style error codes,
 * transactions and column describes. Database::open takes the file path from OCI_STANDIN_DB and
 * installs the compatibility functions. Database::run then checks and prepares one statement,
 * binds it through the caller's binder, steps it into Cell rows and, for queries, builds
 * ColumnInfo describes from declared types or from the values returned. SQLite messages pass
 * through serverErrorFor and are thrown as ServerError values. A changing statement opens a
 * transaction that stays open until commit, rollback, a statement that neither queries nor changes
 * rows, or destruction, which rolls it back. The free helpers share scanCode and handle statement
 * types, placeholder names, 7-byte dates and UTF-8 lengths.
 */
#include "tests/oci-standin/StandinDatabase.h"

#include "platform/dac/DatabaseError.h"
#include "platform/dac/FieldType.h"
#include "platform/dac/Value.h"
#include "platform/dac/sqlite/OracleCompatibility.h"
#include "platform/dac/sqlite/SqliteCatalog.h"
#include "platform/dac/sqlite/SqliteDatabase.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace ocistandin {

namespace {

std::string upper(std::string text)
{
    // Each byte is cast to unsigned char before toupper, because passing a negative char to
    // toupper is undefined.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool isWordCharacter(char c)
{
    // Besides letters, digits and underscore, $ and # also count, so names like A$B or T#1 scan as
    // one word.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

// Calls visit(position) for every character of the text outside literals, quoted names and
// comments; visit returns how many characters it consumed (at least 1).
template <class Visit>
void scanCode(const std::string& text, Visit visit)
{
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A quote skips to the next quote of the same kind. A doubled quote such as 'it''s' reads
        // as two adjacent literals, so nothing inside reaches visit. An unterminated literal or
        // comment swallows the rest of the text.
        if (c == '\'' || c == '"') {
            const size_t end = text.find(c, i + 1);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            const size_t end = text.find('\n', i);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        } else {
            // visit must return at least 1, or this loop never advances.
            i += visit(i);
        }
    }
}

// The ROWID pseudo-column as a select-list item is named ROWID, also where SQLite would name
// it after an INTEGER PRIMARY KEY column, so the describe can tell it apart.
std::string nameRowids(const std::string& text)
{
    // Offsets just past each ROWID word that should get an alias, collected during the scan and
    // applied afterwards.
    std::vector<size_t> ends;
    scanCode(text, [&](size_t i) -> size_t {
        if (!isWordCharacter(text[i]))
            return 1;
        size_t end = i;
        while (end < text.size() && isWordCharacter(text[end]))
            ++end;
        if (upper(text.substr(i, end - i)) == "ROWID") {
            size_t next = end;
            while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])))
                ++next;
            // Only a ROWID followed by a comma, or by FROM as a whole word, counts as a
            // select-list item. In "WHERE a.ROWID = 1" the word is followed by "=" and stays as it
            // is.
            const bool listItem = next < text.size() && text[next] == ',';
            const bool beforeFrom = upper(text.substr(next, 4)) == "FROM"
                && (next + 4 >= text.size() || !isWordCharacter(text[next + 4]));
            if (listItem || beforeFrom)
                ends.push_back(end);
        }
        return end - i;
    });
    std::string result = text;
    // Inserting from the last offset backwards keeps the earlier offsets valid. "SELECT ROWID, X
    // FROM T" becomes "SELECT ROWID AS "ROWID", X FROM T".
    for (auto it = ends.rbegin(); it != ends.rend(); ++it)
        result.insert(*it, " AS \"ROWID\"");
    return result;
}

int timestampDigits(const std::string& name)
{
    // Reads the fractional-second digits from the parenthesised number. "TIMESTAMP(3) WITH TIME
    // ZONE" gives 3, and a name without parentheses gives 6.
    const size_t open = name.find('(');
    return open == std::string::npos ? 6 : std::atoi(name.c_str() + open + 1);
}

ub2 clampSize(long long size)
{
    // Sizes outside 0..65535 saturate instead of wrapping when narrowed to ub2.
    return static_cast<ub2>(std::clamp<long long>(size, 0, 65535));
}

// The describe of a declared type; false for names Oracle does not have.
bool describeDeclared(const std::string& declared, ColumnInfo& column)
{
    const dac::OracleType type = dac::sqlite::dictionaryType(QString::fromStdString(declared));
    const std::string name = type.name.toStdString();
    // A length of zero or below is treated as absent, and the branches below supply their
    // defaults.
    const int length = type.length > 0 ? type.length : 0;
    if (name == "VARCHAR2" || name == "NVARCHAR2" || name == "CHAR" || name == "NCHAR") {
        const bool fixed = name == "CHAR" || name == "NCHAR";
        // With no length given, VARCHAR2 and NVARCHAR2 are described as 4000 characters, and CHAR
        // and NCHAR as 1.
        const int characters = length > 0 ? length : fixed ? 1 : 4000;
        column.dataType = fixed ? kAfc : kChr;
        column.dataSize = clampSize(characters);
        column.charSize = clampSize(characters);
        column.form = name[0] == 'N' ? kFormNchar : kFormImplicit;
    } else if (name == "NUMBER") {
        column.dataType = kNum;
        column.dataSize = 22;
        column.precision = static_cast<sb2>(type.precision > 0 ? type.precision : 0);
        // NUMBER(p,s) keeps s. NUMBER(p) gets scale 0. A bare NUMBER gets precision 0 and scale
        // -127, the describe of an unconstrained number.
        column.scale = static_cast<sb1>(type.scale >= 0 ? type.scale : type.precision > 0 ? 0 : -127);
    } else if (name == "FLOAT") {
        column.dataType = kNum;
        column.dataSize = 22;
        column.precision = static_cast<sb2>(type.precision > 0 ? type.precision : 126);
        column.scale = -127;
    } else if (name == "BINARY_FLOAT" || name == "BINARY_DOUBLE") {
        column.dataType = name == "BINARY_FLOAT" ? kIbFloat : kIbDouble;
        column.dataSize = name == "BINARY_FLOAT" ? 4 : 8;
    } else if (name == "DATE") {
        column.dataType = kDat;
        column.dataSize = 7;
    } else if (name.rfind("TIMESTAMP", 0) == 0) {
        // LOCAL TIME ZONE is tested first because "TIME ZONE" is also a substring of it.
        column.dataType = name.find("LOCAL TIME ZONE") != std::string::npos ? kTimestampLtz
            : name.find("TIME ZONE") != std::string::npos                 ? kTimestampTz
                                                                           : kTimestamp;
        column.dataSize = 11;
        column.scale = static_cast<sb1>(timestampDigits(name));
    } else if (name == "RAW") {
        column.dataType = kBin;
        column.dataSize = clampSize(length > 0 ? length : 2000);
    } else if (name == "LONG") {
        // LONG and LONG RAW set only the type, so dataSize keeps whatever the caller's ColumnInfo
        // held.
        column.dataType = kLng;
    } else if (name == "LONG RAW") {
        column.dataType = kLbi;
    } else if (name == "BLOB" || name == "CLOB" || name == "NCLOB" || name == "BFILE") {
        column.dataType = name == "BLOB" ? kBlob : name == "BFILE" ? kBfile : kClob;
        column.dataSize = 4000;
        column.form = name == "NCLOB" ? kFormNchar : kFormImplicit;
    } else {
        return false;
    }
    return true;
}

// The describe of an expression, from the values it gave.
void describeByValues(size_t index, const std::vector<std::vector<Cell>>& rows, ColumnInfo& column)
{
    // Any text value makes the column character; failing that, any blob makes it binary; only then
    // do non-null numbers make it numeric. A column of only NULLs, or with no rows, comes out as
    // character of length 1, since longest starts at 1.
    bool text = false;
    bool bytes = false;
    bool number = false;
    size_t longest = 1;
    for (const std::vector<Cell>& row : rows) {
        const Cell& cell = row[index];
        if (cell.storage == SQLITE_TEXT) {
            text = true;
            // Text length is counted in UTF-16 units, so a four-byte UTF-8 character counts 2.
            longest = std::max<size_t>(longest, utf16Units(cell.bytes));
        } else if (cell.storage == SQLITE_BLOB) {
            bytes = true;
            longest = std::max(longest, cell.bytes.size());
        } else if (!cell.isNull()) {
            number = true;
        }
    }
    if (text || (!bytes && !number)) {
        column.dataType = kChr;
        column.dataSize = clampSize(static_cast<long long>(std::min<size_t>(longest, 32767)));
        column.charSize = column.dataSize;
    } else if (bytes) {
        column.dataType = kBin;
        column.dataSize = clampSize(static_cast<long long>(std::min<size_t>(longest, 32767)));
    } else {
        column.dataType = kNum;
        column.dataSize = 22;
        column.scale = -127;
    }
}

Cell readCell(sqlite3_stmt* statement, int index)
{
    Cell cell;
    // storage keeps SQLite's type for this value, and only the member that matches it is filled.
    // NULL leaves every member at its default.
    cell.storage = sqlite3_column_type(statement, index);
    switch (cell.storage) {
    case SQLITE_INTEGER:
        cell.integer = sqlite3_column_int64(statement, index);
        break;
    case SQLITE_FLOAT:
        cell.real = sqlite3_column_double(statement, index);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void* data = cell.storage == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(statement, index))
                                                       : sqlite3_column_blob(statement, index);
        const int size = sqlite3_column_bytes(statement, index);
        // The pointer can be null for a zero-length value, which leaves bytes empty.
        if (data)
            cell.bytes.assign(static_cast<const char*>(data), static_cast<size_t>(size));
        break;
    }
    default:
        break;
    }
    return cell;
}

// This deleter lets unique_ptr finalize the statement on every exit from run, including the
// throws.
struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

ServerError makeError(sb4 code, const std::string& message)
{
    // The code is padded to five digits: 942 gives "ORA-00942: table or view does not exist"
    // followed by a newline.
    char number[16];
    std::snprintf(number, sizeof number, "ORA-%05d", static_cast<int>(code));
    return ServerError{code, std::string(number) + ": " + message + "\n"};
}

ServerError serverErrorFor(const std::string& message)
{
    // Functions of the compatibility layer already speak Oracle.
    if (startsWith(message, "ORA-") && message.size() > 9)
        return ServerError{static_cast<sb4>(std::atoi(message.c_str() + 4)), message + "\n"};
    const auto after = [&](const char* prefix) { return message.substr(std::string(prefix).size()); };
    if (startsWith(message, "no such table: "))
        return makeError(942, "table or view does not exist");
    if (startsWith(message, "no such column: "))
        return makeError(904, "\"" + upper(after("no such column: ")) + "\": invalid identifier");
    if (startsWith(message, "UNIQUE constraint failed: "))
        return makeError(1, "unique constraint (MAIN." + upper(after("UNIQUE constraint failed: ")) + ") violated");
    if (startsWith(message, "NOT NULL constraint failed: "))
        return makeError(1400, "cannot insert NULL into (\"MAIN\"." + upper(after("NOT NULL constraint failed: ")) + ")");
    if (startsWith(message, "FOREIGN KEY constraint failed"))
        return makeError(2291, "integrity constraint violated - parent key not found");
    // The prefix checks run first and the first match wins. A message that matches nothing becomes
    // error 600 with the raw SQLite text embedded.
    if (message.find("already exists") != std::string::npos)
        return makeError(955, "name is already used by an existing object");
    if (message.find("syntax error") != std::string::npos || startsWith(message, "incomplete input"))
        return makeError(900, "invalid SQL statement");
    if (message.find("datatype mismatch") != std::string::npos)
        return makeError(932, "inconsistent datatypes");
    return makeError(600, "internal error code, arguments: [stand-in], [" + message + "]");
}

std::shared_ptr<Database> Database::open()
{
    const char* path = std::getenv("OCI_STANDIN_DB");
    // A missing or empty variable gives 12154. A path that is not an existing regular file gives
    // 12541. The file is opened read-write without create, so no new database is made.
    if (!path || !*path)
        throw makeError(12154, "TNS:could not resolve the connect identifier specified");
    if (!QFileInfo(QString::fromLocal8Bit(path)).isFile())
        throw makeError(12541, "TNS:no listener");
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path, &handle, SQLITE_OPEN_READWRITE, nullptr);
    auto database = std::make_shared<dac::sqlite::Database>(handle);
    if (rc != SQLITE_OK)
        throw makeError(12541, "TNS:no listener");
    // A statement waits up to 5000 ms on a locked database before it fails as busy.
    sqlite3_busy_timeout(handle, 5000);
    try {
        dac::sqlite::installOracleCompatibility(*database);
    } catch (const dac::DatabaseError& e) {
        // A failure while installing the compatibility functions is reported as 1034, carrying the
        // library's message.
        throw makeError(1034, "ORACLE not available (" + e.message().toStdString() + ")");
    }
    return std::shared_ptr<Database>(new Database(std::move(database)));
}

Database::Database(std::shared_ptr<dac::sqlite::Database> database) : database_(std::move(database)) {}

Database::~Database()
{
    // A session that ends without committing loses its changes.
    if (inTransaction())
        sqlite3_exec(database_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::raise(const std::string& sqliteMessage) const
{
    // Never returns: every call ends in a thrown ServerError.
    throw serverErrorFor(sqliteMessage);
}

void Database::exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(database_->handle(), sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // sqlite3_exec allocates the message, so it is copied first and then released with
        // sqlite3_free before the throw.
        const std::string text = message ? message : "failed";
        sqlite3_free(message);
        raise(text);
    }
}

bool Database::inTransaction() const
{
    // SQLite leaves autocommit mode only inside an explicit BEGIN, so zero means a transaction is
    // open.
    return sqlite3_get_autocommit(database_->handle()) == 0;
}

void Database::commit()
{
    // The guard avoids SQLite's error for COMMIT or ROLLBACK with no transaction open, so both
    // calls are harmless at any time.
    if (inTransaction())
        exec("COMMIT");
}

void Database::rollback()
{
    if (inTransaction())
        exec("ROLLBACK");
}

std::string Database::version() const
{
    return std::string("Oracle Database 19c stand-in over SQLite ") + sqlite3_libversion();
}

Result Database::run(const std::string& text, ub2 statementType, const Binder& binder, bool commitAfter)
{
    // Only INSERT, UPDATE, DELETE and MERGE count as changes; SELECT is the only query type.
    const bool changes = statementType == kStmtInsert || statementType == kStmtUpdate || statementType == kStmtDelete
        || statementType == kStmtMerge;
    const bool query = statementType == kStmtSelect;
    // Statements such as CREATE, DROP or a block first commit the pending transaction, so they end
    // it much as DDL does.
    if (!query && !changes)
        commit();
    // A statement ends at its text's end: a ";" (a second statement, or a script's separator)
    // is no part of Oracle's SQL.
    bool separator = false;
    scanCode(text, [&](size_t i) -> size_t {
        // Only semicolons outside literals and comments count, so 'a;b' inside a literal is
        // accepted.
        separator = separator || text[i] == ';';
        return 1;
    });
    if (separator)
        throw makeError(911, "invalid character");
    // Only queries get the ROWID aliasing.
    const std::string sql = query ? nameRowids(text) : text;
    sqlite3* db = database_->handle();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
        raise(sqlite3_errmsg(db));
    // Preparing succeeds with a null statement for text that holds only whitespace or comments.
    if (!raw)
        throw makeError(900, "invalid SQL statement");
    std::unique_ptr<sqlite3_stmt, StatementCloser> statement(raw);
    // Values are bound before the ROWID check and before stepping. The binder gets the raw
    // pointer, but statement keeps ownership and finalizes it.
    binder(raw);
    for (int i = 0; query && i < sqlite3_column_count(raw); ++i) {
        // Only rows of tables have addresses: a view's ROWID comes from no table.
        const char* name = sqlite3_column_name(raw, i);
        // A ROWID column with no table of origin, such as one from a view or an expression, is
        // rejected.
        if (name && std::string(name) == "ROWID" && !sqlite3_column_table_name(raw, i))
            throw makeError(1445, "cannot select ROWID from, or sample, a join view without a key-preserved table");
    }
    // BEGIN runs only after prepare and bind succeed, so a statement that fails early opens no
    // transaction.
    if (changes && !inTransaction())
        exec("BEGIN");

    Result result;
    int rc = SQLITE_ROW;
    // All rows are read into memory before the describe, because describeByValues needs them.
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::vector<Cell> row;
        for (int i = 0; i < sqlite3_column_count(raw); ++i)
            row.push_back(readCell(raw, i));
        result.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        raise(sqlite3_errmsg(db));
    if (query) {
        for (int i = 0; i < sqlite3_column_count(raw); ++i) {
            ColumnInfo column;
            const char* name = sqlite3_column_name(raw, i);
            column.name = name ? name : "";
            const char* declared = sqlite3_column_decltype(raw, i);
            // ROWID is always described as kRdd of size 10, whatever its declared type.
            if (column.name == "ROWID") {
                column.dataType = kRdd;
                column.dataSize = 10;

            } else if (!declared || !describeDeclared(declared, column)) {
                describeByValues(static_cast<size_t>(i), result.rows, column);
            }
            result.columns.push_back(column);
        }
    } else {
        // The change count is reported only for changing statements and is 0 otherwise. lastRowid
        // is read either way.
        result.changes = changes ? static_cast<ub4>(sqlite3_changes(db)) : 0;
        result.lastRowid = sqlite3_last_insert_rowid(db);
    }
    // The statement is finalized before the commit, so none of this call's statements is still
    // active when COMMIT runs.
    statement.reset();
    // Without commitAfter, the changes stay in the open transaction until a later commit or
    // rollback.
    if (changes && commitAfter)
        commit();
    return result;
}

ub2 statementTypeOf(const std::string& text)
{
    std::string word;
    scanCode(text, [&](size_t i) -> size_t {
        // Once the first word is found, the rest of the text is consumed in one step, which ends
        // the scan.
        if (!word.empty())
            return text.size() - i;
        if (!isWordCharacter(text[i]))
            return 1;
        size_t end = i;
        while (end < text.size() && isWordCharacter(text[end]))
            ++end;
        word = upper(text.substr(i, end - i));
        return end - i;
    });
    // WITH counts as a query, and BEGIN and DECLARE as blocks. Any other first word, or empty
    // text, gives kStmtUnknown.
    if (word == "SELECT" || word == "WITH")
        return kStmtSelect;
    if (word == "INSERT")
        return kStmtInsert;
    if (word == "UPDATE")
        return kStmtUpdate;
    if (word == "DELETE")
        return kStmtDelete;
    if (word == "MERGE")
        return kStmtMerge;
    if (word == "CREATE")
        return kStmtCreate;
    if (word == "DROP")
        return kStmtDrop;
    if (word == "ALTER")
        return kStmtAlter;
    if (word == "BEGIN")
        return kStmtBegin;
    if (word == "DECLARE")
        return kStmtDeclare;
    if (word == "CALL")
        return kStmtCall;
    return kStmtUnknown;
}

std::vector<std::string> placeholderNames(const std::string& text)
{
    std::vector<std::string> names;
    scanCode(text, [&](size_t i) -> size_t {
        // A word character must follow the colon, so "::" and ": x" are skipped. ":1" counts
        // because digits are word characters.
        if (text[i] != ':' || i + 1 >= text.size() || !isWordCharacter(text[i + 1]))
            return 1;
        size_t end = i + 1;
        while (end < text.size() && isWordCharacter(text[end]))
            ++end;
        const std::string name = upper(text.substr(i + 1, end - i - 1));
        // Names are upper-cased and kept once, in order of first appearance: ":x AND :X, :y" gives
        // X and then Y.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
        return end - i;
    });
    return names;
}

bool encodeDate(const std::string& text, unsigned char* target)
{
    const QDateTime value = dac::parseDateTimeText(QString::fromStdString(text));
    // Text that fails to parse, or a year outside 1..9999, is rejected and leaves target
    // untouched.
    if (!value.isValid() || value.date().year() < 1 || value.date().year() > 9999)
        return false;
    const QDate date = value.date();
    const QTime time = value.time();
    // Century and year-of-century are each offset by 100, and hour, minute and second by 1. Year
    // 1987 stores 119 and 187, and midnight stores 1, 1, 1.
    target[0] = static_cast<unsigned char>(date.year() / 100 + 100);
    target[1] = static_cast<unsigned char>(date.year() % 100 + 100);
    target[2] = static_cast<unsigned char>(date.month());
    target[3] = static_cast<unsigned char>(date.day());
    target[4] = static_cast<unsigned char>(time.hour() + 1);
    target[5] = static_cast<unsigned char>(time.minute() + 1);
    target[6] = static_cast<unsigned char>(time.second() + 1);
    return true;
}

std::string decodeDate(const unsigned char* bytes)
{
    // Century or year bytes below the 100 offset, or a year byte above 199, give an empty string,
    // as does any invalid date or time.
    if (bytes[0] < 100 || bytes[1] < 100 || bytes[1] > 199)
        return {};
    const QDate date((bytes[0] - 100) * 100 + bytes[1] - 100, bytes[2], bytes[3]);
    const QTime time(bytes[4] - 1, bytes[5] - 1, bytes[6] - 1);
    if (!date.isValid() || !time.isValid())
        return {};
    return dac::formatDateTimeText(QDateTime(date, time)).toStdString();
}

size_t utf8Length(unsigned char lead)
{
    // The byte count comes from the lead byte's high bits. A continuation byte or other invalid
    // lead counts as 1, so scanning always advances.
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

ub8 utf16Units(const std::string& utf8, size_t from, size_t to)
{
    // from and to are byte offsets, and to is clamped to the string. Four-byte sequences become
    // surrogate pairs and count 2 units. A sequence that runs past to still counts in full.
    to = std::min(to, utf8.size());
    ub8 units = 0;
    for (size_t i = from; i < to;) {
        const size_t length = utf8Length(static_cast<unsigned char>(utf8[i]));
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

bool isWholeUtf8(const char* data, size_t size)
{
    for (size_t i = 0; i < size;) {
        const auto lead = static_cast<unsigned char>(data[i]);
        const size_t length = utf8Length(lead);
        // Rejects a stray continuation or invalid lead byte, a sequence cut off by the end of the
        // data, and any byte after the lead that lacks the 10xxxxxx pattern.
        if ((lead >= 0x80 && length == 1) || i + length > size)
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(data[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

} // namespace ocistandin
