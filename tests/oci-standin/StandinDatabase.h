#pragma once

// The stand-in's server: the SQLite file named by OCI_STANDIN_DB, opened with the sqlite
// backend's Oracle dictionary compatibility, running Oracle SQL texts and answering with
// Oracle's error numbers and type codes.

#include "tests/oci-standin/OciDefinitions.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace dac::sqlite {
class Database;
}

namespace ocistandin {

// A failure the server reports: ORA number and text ("ORA-00942: table or view does not exist").
struct ServerError {
    sb4 code = 0;
    std::string text;
};

struct Cell {
    int storage = 5; // SQLite's storage class; 5 is NULL
    long long integer = 0;
    double real = 0;
    std::string bytes; // text (UTF-8) or bytes

    bool isNull() const { return storage == 5; }
};

// A select-list item as the describe gives it.
struct ColumnInfo {
    std::string name;
    ub2 dataType = 1;
    ub2 dataSize = 0;
    sb2 precision = 0;
    sb1 scale = 0;
    ub2 charSize = 0;
    ub1 form = kFormImplicit;
};

struct Result {
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<Cell>> rows;
    ub4 changes = 0;
    long long lastRowid = 0;
};

// Binds the values of a prepared statement; it raises ServerError for a missing one.
using Binder = std::function<void(sqlite3_stmt*)>;

class Database {
public:
    // Opens OCI_STANDIN_DB; ORA-12154 when it is unset, ORA-12541 when the file is missing.
    static std::shared_ptr<Database> open();
    ~Database();

    // Runs one statement of the given type. A query reads all its rows at once. Changes open
    // a transaction that lasts until commit() or rollback(), or end with commitAfter; other
    // statements (DDL) commit what is pending first, as Oracle does.
    Result run(const std::string& text, ub2 statementType, const Binder& binder, bool commitAfter);
    void commit();
    void rollback();
    bool inTransaction() const;
    std::string version() const;

private:
    explicit Database(std::shared_ptr<dac::sqlite::Database> database);
    [[noreturn]] void raise(const std::string& sqliteMessage) const;
    void exec(const char* sql);

    std::shared_ptr<dac::sqlite::Database> database_;
};

// The statement type of a text by its first keyword.
ub2 statementTypeOf(const std::string& text);
// The names of the bind placeholders of a text, upper case, without the colon, each once.
std::vector<std::string> placeholderNames(const std::string& text);
// The error an SQLite message stands for.
ServerError serverErrorFor(const std::string& sqliteMessage);
ServerError makeError(sb4 code, const std::string& message);

// The 7-byte DATE of a date text of the engine ("yyyy-MM-dd hh:mm:ss"); false when it is none.
bool encodeDate(const std::string& text, unsigned char* target);
// The date text of 7 DATE bytes; empty when they are no date.
std::string decodeDate(const unsigned char* bytes);

// Counting a character LOB as Oracle does: in UTF-16 code units of its UTF-8 text.
ub8 utf16Units(const std::string& utf8, size_t from = 0, size_t to = std::string::npos);
// The byte length of the UTF-8 character that starts with lead, 1 for a stray byte.
size_t utf8Length(unsigned char lead);
// Whether text holds whole, well-formed UTF-8 characters only.
bool isWholeUtf8(const char* data, size_t size);

} // namespace ocistandin
