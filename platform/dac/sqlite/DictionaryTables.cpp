#include "platform/dac/sqlite/DictionaryTables.h"

#include "platform/dac/FieldType.h"
#include "platform/dac/sqlite/SqliteCatalog.h"
#include "platform/dac/sqlite/SqliteDatabase.h"

#include <QByteArray>
#include <QHash>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace dac::sqlite {

namespace {

// One value of a dictionary row.
struct Cell {
    // Text cells hold UTF-8 bytes as SQLite returns them.
    enum class Kind { Null, Integer, Text };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    QByteArray text;

    static Cell of(qint64 value) { return Cell{Kind::Integer, value, {}}; }
    static Cell of(QByteArray value) { return Cell{Kind::Text, 0, std::move(value)}; }
    static Cell of(const char* value) { return of(QByteArray(value)); }
    // A negative number becomes NULL, so a type without a precision (-1) shows a NULL
    // DATA_PRECISION.
    static Cell numberOrNull(int value) { return value < 0 ? Cell() : of(qint64(value)); }
};
using Row = std::vector<Cell>;

// A table or view of the catalog.
struct TableRef {
    QByteArray schema;
    QByteArray name;
    bool isView = false;

    // The owner is the schema name in upper case: "main" gives "MAIN".
    QByteArray owner() const { return schema.toUpper(); }
    bool isUserObject() const
    {
        // This excludes the temp schema (where the dictionary tables themselves are made), "sys",
        // and SQLite's own tables, whatever the case of their names.
        return schema != "temp" && schema != "sys" && !name.toLower().startsWith("sqlite_");
    }
};

// The columns a declared type gives in ALL_TAB_COLUMNS.
struct TypeColumns {
    Cell name, dataLength, precision, scale, charLength, charUsed;
};

TypeColumns typeColumnsOf(const QString& declared)
{
    const OracleType t = dictionaryType(declared);
    const FieldType f = fieldTypeFromOracle(t);
    int length = 0;
    // DATA_LENGTH is 22 for NUMBER and FLOAT, 7 for DATE, 11 for timestamps, 4000 for LOBs, and
    // otherwise the mapped field size, never below 0.
    if (t.name == u"NUMBER" || t.name == u"FLOAT")
        length = 22;
    else if (t.name == u"DATE")
        length = 7;
    else if (f == ftTimeStamp)
        length = 11;
    else if (isLobFieldType(f))
        length = 4000;
    else
        length = qMax(fieldSizeFromOracle(t), 0);
    // Only string types get a CHAR_LENGTH, and CHAR_USED is "B" only when their size is positive:
    // a non-LOB string of field size 30 gives 30, 30 and "B", while other types give CHAR_LENGTH 0
    // and a NULL CHAR_USED.
    return TypeColumns{Cell::of(t.name.toUtf8()), Cell::of(qint64(length)), Cell::numberOrNull(t.precision),
                       Cell::numberOrNull(t.scale),
                       Cell::of(qint64(isStringFieldType(f) ? qMax(fieldSizeFromOracle(t), 0) : 0)),
                       isStringFieldType(f) && fieldSizeFromOracle(t) > 0 ? Cell::of("B") : Cell()};
}

// Thrown by catalog reads and caught in filter and next, where its message becomes the virtual
// table's error.
struct CatalogError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// SQLite's catalog as the dictionary tables read it: prepared statements kept for the life of
// the connection, and the declared types already read.
class Catalog {
public:
    // The connection is only borrowed; the cached statements are finalized when the Catalog goes.
    explicit Catalog(sqlite3* db) : db_(db) {}
    ~Catalog()
    {
        for (auto& [sql, statement] : statements_)
            sqlite3_finalize(statement);
    }
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;

    sqlite3* handle() const { return db_; }

    // Runs one of the catalog's statements with text arguments; calls row for every row.
    void query(const QByteArray& sql, std::initializer_list<QByteArray> arguments,
               const std::function<void(sqlite3_stmt*)>& row)
    {
        // Statements are cached by their SQL text. operator[] first adds an empty slot, and a
        // failed prepare leaves it null, so the next call with the same text tries again.
        sqlite3_stmt*& statement = statements_[sql];
        if (!statement
            && sqlite3_prepare_v3(db_, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            throw CatalogError(sqlite3_errmsg(db_));
        // The destructor also runs when row throws, so a cached statement is always reset and
        // unbound before it is used again.
        struct Reset {
            sqlite3_stmt* statement;
            ~Reset()
            {
                sqlite3_reset(statement);
                sqlite3_clear_bindings(statement);
            }
        } reset{statement};
        int index = 1;
        for (const QByteArray& argument : arguments)
            sqlite3_bind_text(statement, index++, argument.constData(), static_cast<int>(argument.size()), SQLITE_STATIC);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            row(statement);
        // Any step result other than SQLITE_DONE is an error.
        if (rc != SQLITE_DONE)
            throw CatalogError(sqlite3_errmsg(db_));
    }

    // declared may be raw data that does not outlive the call.
    const TypeColumns& typeColumns(const QByteArray& declared)
    {
        auto it = types_.find(declared);
        if (it == types_.end())
            it = types_.insert(QByteArray(declared.constData(), declared.size()),
                               typeColumnsOf(QString::fromUtf8(declared)));
        return *it;
    }

private:
    sqlite3* db_;
    std::map<QByteArray, sqlite3_stmt*> statements_;
    QHash<QByteArray, TypeColumns> types_;
};

QByteArray textColumn(sqlite3_stmt* statement, int column)
{
    // The text is fetched before its byte count, the order SQLite requires for the count to match
    // the converted text. A NULL gives a null array.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? QByteArray(text, sqlite3_column_bytes(statement, column)) : QByteArray();
}

Cell cellOf(sqlite3_stmt* statement, int column)
{
    // Integers stay integers and NULL stays null; every other storage class (real, text, blob) is
    // read as text.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return Cell::of(sqlite3_column_int64(statement, column));
    default:
        return Cell::of(textColumn(statement, column));
    }
}

using RowsOf = void (*)(Catalog&, const TableRef&, std::vector<Row>&);

// One dictionary table: its columns, the one that names the table, which catalog objects it
// describes and the rows of one of them. Where reading every table one by one would cost too
// much, a single statement gives the rows of all of them (streamSql), whose current row gives
// the dictionary's columns (streamColumn).
struct Definition {
    const char* name;
    const char* declaration;
    // The index, in declaration, of the TABLE_NAME column; bestIndex compares constraints against
    // it.
    int tableNameColumn;
    bool (*describes)(const TableRef&);
    RowsOf rowsOf;
    const char* streamSql = nullptr;
    void (*streamColumn)(Catalog&, sqlite3_stmt*, int column, sqlite3_context*) = nullptr;
};

void resultCell(sqlite3_context* context, const Cell& cell)
{
    switch (cell.kind) {
    case Cell::Kind::Null:
        sqlite3_result_null(context);
        break;
    case Cell::Kind::Integer:
        sqlite3_result_int64(context, cell.integer);
        break;
    case Cell::Kind::Text:
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since the cell may be a temporary or a
        // cached entry.
        sqlite3_result_text(context, cell.text.constData(), static_cast<int>(cell.text.size()), SQLITE_TRANSIENT);
        break;
    }
}

bool userTableOrView(const TableRef& t)
{
    return t.isUserObject();
}

bool userTable(const TableRef& t)
{
    return t.isUserObject() && !t.isView;
}

bool mainTable(const TableRef& t)
{
    // Only objects of the main schema appear in the USER_ tables.
    return t.schema == "main" && userTable(t);
}

// A row of ALL_TAB_COLUMNS from the owner, the table and the columns of pragma_table_xinfo
// from first on: name, type, notnull, pk, cid, dflt_value.
void columnRow(Catalog& catalog, Cell owner, Cell table, sqlite3_stmt* c, int first, Row& row)
{
    const TypeColumns& type = catalog.typeColumns(textColumn(c, first + 1));
    const bool notNull = sqlite3_column_int(c, first + 2) != 0 || sqlite3_column_int(c, first + 3) > 0;
    row = Row{std::move(owner), std::move(table), cellOf(c, first), type.name, type.dataLength, type.precision,
              type.scale, Cell::of(notNull ? "N" : "Y"), Cell::of(sqlite3_column_int64(c, first + 4) + 1),
              cellOf(c, first + 5), type.charLength, type.charUsed};
}

void columnsOf(Catalog& catalog, const TableRef& t, std::vector<Row>& rows)
{
    // hidden 1 marks the hidden columns of virtual tables; generated columns, which have other
    // hidden values, are still listed.
    catalog.query(R"(SELECT name, type, "notnull", pk, cid, dflt_value FROM pragma_table_xinfo(?1, ?2) WHERE hidden <> 1)",
                  {t.name, t.schema}, [&](sqlite3_stmt* c) {
                      rows.emplace_back();
                      columnRow(catalog, Cell::of(t.owner()), Cell::of(t.name), c, 0, rows.back());
                  });
}

// The columns of every table and view, in one statement: OWNER, TABLE_NAME, then what
// columnRow reads.
constexpr const char* kAllColumns =
    R"(SELECT upper(t.schema), t.name, c.name, c.type, c."notnull", c.pk, c.cid, c.dflt_value )"
    "FROM pragma_table_list t JOIN pragma_table_xinfo c ON c.arg = t.name AND c.schema = t.schema "
    "WHERE t.schema NOT IN ('temp', 'sys') AND t.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
    "AND t.type IN ('table', 'view') AND c.hidden <> 1";

// Maps a virtual column to the current row of kAllColumns. The declared type is looked up only for
// the columns that need it, reading SQLite's buffer without a copy; typeColumns copies it when it
// caches a new entry.
void allColumnsColumn(Catalog& catalog, sqlite3_stmt* c, int column, sqlite3_context* context)
{
    const auto type = [&]() -> const TypeColumns& {
        return catalog.typeColumns(QByteArray::fromRawData(reinterpret_cast<const char*>(sqlite3_column_text(c, 3)),
                                                           sqlite3_column_bytes(c, 3)));
    };
    switch (column) {
    case 0: // OWNER, TABLE_NAME, COLUMN_NAME
    case 1:
    case 2:
        sqlite3_result_value(context, sqlite3_column_value(c, column));
        break;
    case 3:
        resultCell(context, type().name);
        break;
    case 4:
        resultCell(context, type().dataLength);
        break;
    case 5:
        resultCell(context, type().precision);
        break;
    case 6:
        resultCell(context, type().scale);
        break;
    case 7: // NULLABLE
        // Statement columns 4 and 5 are notnull and pk, with the same rule as columnRow.
        sqlite3_result_text(context, sqlite3_column_int(c, 4) != 0 || sqlite3_column_int(c, 5) > 0 ? "N" : "Y", 1,
                            SQLITE_STATIC);
        break;
    case 8: // COLUMN_ID
        sqlite3_result_int64(context, sqlite3_column_int64(c, 6) + 1);
        break;
    case 9: // DATA_DEFAULT
        sqlite3_result_value(context, sqlite3_column_value(c, 7));
        break;
    case 10:
        resultCell(context, type().charLength);
        break;
    case 11:
        resultCell(context, type().charUsed);
        break;
    default:
        sqlite3_result_null(context);
        break;
    }
}

// The indexes of a table: name, unique, origin ("c", "u", "pk").
void forEachIndex(Catalog& catalog, const TableRef& t, const std::function<void(sqlite3_stmt*)>& index)
{
    catalog.query(R"(SELECT name, "unique", origin FROM pragma_index_list(?1, ?2))", {t.name, t.schema}, index);
}

void indexesOf(Catalog& catalog, const TableRef& t, std::vector<Row>& rows)
{
    forEachIndex(catalog, t, [&](sqlite3_stmt* i) {
        // INDEX_TYPE is always "NORMAL" and TABLE_TYPE always "TABLE"; these six cells follow the
        // USER_INDEXES declaration.
        rows.push_back(Row{cellOf(i, 0), Cell::of("NORMAL"), Cell::of(t.owner()), Cell::of(t.name), Cell::of("TABLE"),
                           Cell::of(sqlite3_column_int(i, 1) ? "UNIQUE" : "NONUNIQUE")});
    });
}

// The rows of ALL_INDEXES: the owner, then those of USER_INDEXES.
void ownedIndexesOf(Catalog& catalog, const TableRef& t, std::vector<Row>& rows)
{
    const size_t first = rows.size();
    indexesOf(catalog, t, rows);
    // Only rows added by this call get the owner prepended, so the 6 cells become the 7 of
    // ALL_INDEXES.
    for (size_t i = first; i < rows.size(); ++i)
        rows[i].insert(rows[i].begin(), Cell::of(t.owner()));
}

void indexColumnsOf(Catalog& catalog, const TableRef& t, std::vector<Row>& rows)
{
    QList<QByteArray> indexes;
    // Index names are gathered before the per-index queries run.
    forEachIndex(catalog, t, [&](sqlite3_stmt* i) { indexes << textColumn(i, 0); });
    for (const QByteArray& index : indexes) {
        // key = 1 keeps only an index's key columns, and seqno + 1 gives positions that start at
        // 1.
        catalog.query(R"(SELECT name, seqno, "desc" FROM pragma_index_xinfo(?1, ?2) WHERE key = 1)", {index, t.schema},
                      [&](sqlite3_stmt* c) {
                          rows.push_back(Row{Cell::of(index), Cell::of(t.name), cellOf(c, 0),
                                             Cell::of(sqlite3_column_int64(c, 1) + 1),
                                             Cell::of(sqlite3_column_int(c, 2) ? "DESC" : "ASC")});
                      });
    }
}

// The rows of ALL_IND_COLUMNS: INDEX_OWNER, INDEX_NAME, TABLE_OWNER, then those of
// USER_IND_COLUMNS from TABLE_NAME on.
void ownedIndexColumnsOf(Catalog& catalog, const TableRef& t, std::vector<Row>& rows)
{
    const size_t first = rows.size();
    indexColumnsOf(catalog, t, rows);
    for (size_t i = first; i < rows.size(); ++i) {
        Row& row = rows[i];
        // TABLE_OWNER goes in after INDEX_NAME first, then INDEX_OWNER at the front, giving
        // INDEX_OWNER, INDEX_NAME, TABLE_OWNER, TABLE_NAME and the rest. In the other order the
        // first insert would shift the second's position.
        row.insert(row.begin() + 1, Cell::of(t.owner()));
        row.insert(row.begin(), Cell::of(t.owner()));
    }
}

// Key constraints: the primary key (named PK_ and the table), unique constraints (named like
// their index) and foreign keys (FK_, the table and the key's number).
struct Keys {
    QList<QPair<QByteArray, qint64>> primaryKey; // column, position
    QList<QByteArray> uniqueIndexes;
    struct ForeignKeyColumn {
        qint64 id;
        QByteArray referenced;
        QByteArray column;
        qint64 position;
    };
    QList<ForeignKeyColumn> foreignKeys;
};

Keys keysOf(Catalog& catalog, const TableRef& t)
{
    Keys keys;
    // The pk value is the column's position within the primary key.
    catalog.query("SELECT name, pk FROM pragma_table_xinfo(?1, ?2) WHERE pk > 0", {t.name, t.schema},
                  [&](sqlite3_stmt* c) { keys.primaryKey.append({textColumn(c, 0), sqlite3_column_int64(c, 1)}); });
    forEachIndex(catalog, t, [&](sqlite3_stmt* i) {
        // Only indexes of origin "u" come from UNIQUE constraints; "pk" and "c" indexes are left
        // out.
        if (textColumn(i, 2) == "u")
            keys.uniqueIndexes << textColumn(i, 0);
    });
    catalog.query(R"(SELECT id, "table", "from", seq FROM pragma_foreign_key_list(?1, ?2))", {t.name, t.schema},
                  [&](sqlite3_stmt* f) {
                      keys.foreignKeys.append({sqlite3_column_int64(f, 0), textColumn(f, 1), textColumn(f, 2),
                                               sqlite3_column_int64(f, 3) + 1});
                  });
    return keys;
}

QByteArray foreignKeyName(const TableRef& t, qint64 id)
{
    // A table "orders" with key id 0 gives "FK_orders_0".
    return "FK_" + t.name + '_' + QByteArray::number(id);
}

void constraintsOf(Catalog& catalog, const TableRef& t, std::vector<Row>& rows)
{
    const Keys keys = keysOf(catalog, t);
    const Cell owner = Cell::of(t.owner());
    const Cell enabled = Cell::of("ENABLED");
    // The primary key row is made only when some column has pk > 0.
    if (!keys.primaryKey.isEmpty())
        rows.push_back(Row{owner, Cell::of("PK_" + t.name), Cell::of("P"), Cell::of(t.name), {}, {}, enabled});
    for (const QByteArray& index : keys.uniqueIndexes)
        rows.push_back(Row{owner, Cell::of(index), Cell::of("U"), Cell::of(t.name), {}, {}, enabled});
    // -1 matches no key id, so the first foreign-key column always starts a constraint. This takes
    // the columns of one key to arrive together.
    qint64 lastId = -1;
    for (const Keys::ForeignKeyColumn& f : keys.foreignKeys) {
        if (f.id == lastId)
            continue; // one row per key, not per column
        lastId = f.id;
        // The referenced constraint is named "PK_" plus the referenced table, with this table's
        // owner as R_OWNER.
        rows.push_back(Row{owner, Cell::of(foreignKeyName(t, f.id)), Cell::of("R"), Cell::of(t.name), owner,
                           Cell::of("PK_" + f.referenced), enabled});
    }
}

void constraintColumnsOf(Catalog& catalog, const TableRef& t, std::vector<Row>& rows)
{
    const Keys keys = keysOf(catalog, t);
    const Cell owner = Cell::of(t.owner());
    for (const auto& [column, position] : keys.primaryKey)
        rows.push_back(Row{owner, Cell::of("PK_" + t.name), Cell::of(t.name), Cell::of(column), Cell::of(position)});
    for (const QByteArray& index : keys.uniqueIndexes) {
        catalog.query("SELECT name, seqno FROM pragma_index_info(?1, ?2)", {index, t.schema}, [&](sqlite3_stmt* c) {
            rows.push_back(Row{owner, Cell::of(index), Cell::of(t.name), cellOf(c, 0),
                               Cell::of(sqlite3_column_int64(c, 1) + 1)});
        });
    }
    for (const Keys::ForeignKeyColumn& f : keys.foreignKeys)
        rows.push_back(Row{owner, Cell::of(foreignKeyName(t, f.id)), Cell::of(t.name), Cell::of(f.column),
                           Cell::of(f.position)});
}

// Each entry's name is both the table that installDictionaryTables makes and the argument connect
// matches. tableNameColumn must point at TABLE_NAME in its declaration, and each rowsOf must give
// rows in declaration order. COLLATE NOCASE makes name comparisons ignore case. Only
// all_tab_columns has a stream.
const Definition kDefinitions[] = {
    {"all_tab_columns",
     "CREATE TABLE x(OWNER COLLATE NOCASE, TABLE_NAME COLLATE NOCASE, COLUMN_NAME COLLATE NOCASE, DATA_TYPE, "
     "DATA_LENGTH, DATA_PRECISION, DATA_SCALE, NULLABLE, COLUMN_ID, DATA_DEFAULT, CHAR_LENGTH, CHAR_USED)",
     1, userTableOrView, columnsOf, kAllColumns, allColumnsColumn},
    {"user_indexes",
     "CREATE TABLE x(INDEX_NAME COLLATE NOCASE, INDEX_TYPE, TABLE_OWNER COLLATE NOCASE, TABLE_NAME COLLATE NOCASE, "
     "TABLE_TYPE, UNIQUENESS)",
     3, mainTable, indexesOf},
    {"all_indexes",
     "CREATE TABLE x(OWNER COLLATE NOCASE, INDEX_NAME COLLATE NOCASE, INDEX_TYPE, TABLE_OWNER COLLATE NOCASE, "
     "TABLE_NAME COLLATE NOCASE, TABLE_TYPE, UNIQUENESS)",
     4, userTable, ownedIndexesOf},
    {"all_ind_columns",
     "CREATE TABLE x(INDEX_OWNER COLLATE NOCASE, INDEX_NAME COLLATE NOCASE, TABLE_OWNER COLLATE NOCASE, "
     "TABLE_NAME COLLATE NOCASE, COLUMN_NAME COLLATE NOCASE, COLUMN_POSITION, DESCEND)",
     3, userTable, ownedIndexColumnsOf},
    {"user_ind_columns",
     "CREATE TABLE x(INDEX_NAME COLLATE NOCASE, TABLE_NAME COLLATE NOCASE, COLUMN_NAME COLLATE NOCASE, "
     "COLUMN_POSITION, DESCEND)",
     1, mainTable, indexColumnsOf},
    {"all_constraints",
     "CREATE TABLE x(OWNER COLLATE NOCASE, CONSTRAINT_NAME COLLATE NOCASE, CONSTRAINT_TYPE, TABLE_NAME COLLATE NOCASE, "
     "R_OWNER, R_CONSTRAINT_NAME, STATUS)",
     3, userTable, constraintsOf},
    {"all_cons_columns",
     "CREATE TABLE x(OWNER COLLATE NOCASE, CONSTRAINT_NAME COLLATE NOCASE, TABLE_NAME COLLATE NOCASE, "
     "COLUMN_NAME COLLATE NOCASE, POSITION)",
     2, userTable, constraintColumnsOf},
};

// Derives from sqlite3_vtab so that SQLite's pointer can be cast back; each virtual table has its
// own Catalog.
struct Table : sqlite3_vtab {
    const Definition* definition = nullptr;
    std::unique_ptr<Catalog> catalog;
};

struct Cursor : sqlite3_vtab_cursor {
    // The stream is owned by the cursor and is not cached by the Catalog.
    ~Cursor() { sqlite3_finalize(stream); }
    sqlite3_stmt* stream = nullptr; // the statement giving every row, when it is used
    bool streamHasRow = false;
    std::vector<TableRef> tables;
    // nextTable indexes tables; row indexes rows of the table last read; rowid counts rows given
    // since filter.
    size_t nextTable = 0;
    std::vector<Row> rows;
    size_t row = 0;
    qint64 rowid = 0;
};

Table& tableOf(sqlite3_vtab_cursor* cursor)
{
    return *static_cast<Table*>(cursor->pVtab);
}

int fail(sqlite3_vtab* table, const char* message)
{
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("%s", message);
    return SQLITE_ERROR;
}

int connect(sqlite3* db, void*, int argc, const char* const* argv, sqlite3_vtab** result, char** error)
{
    const Definition* definition = nullptr;
    for (const Definition& d : kDefinitions) {
        // argv[3] is the first module argument, the name written in "USING dac_dictionary(name)".
        if (argc > 3 && qstrcmp(argv[3], d.name) == 0)
            definition = &d;
    }
    if (!definition) {
        *error = sqlite3_mprintf("unknown dictionary table");
        return SQLITE_ERROR;
    }
    // Fails if the declaration does not parse, in which case no Table is made.
    const int rc = sqlite3_declare_vtab(db, definition->declaration);
    if (rc != SQLITE_OK)
        return rc;
    auto* table = new Table();
    table->definition = definition;
    table->catalog = std::make_unique<Catalog>(db);
    *result = table;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* table)
{
    delete static_cast<Table*>(table);
    return SQLITE_OK;
}

// A table named by an equality on TABLE_NAME is read alone; otherwise every one.
int bestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info)
{
    // An equality on TABLE_NAME gets idxNum 1, and argvIndex 1 passes its value to filter as
    // argv[0]. The low cost makes the planner prefer it over a full read.
    const Table& table = *static_cast<Table*>(vtab);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.usable && c.op == SQLITE_INDEX_CONSTRAINT_EQ && c.iColumn == table.definition->tableNameColumn) {
            info->aConstraintUsage[i].argvIndex = 1; // checked again by the engine, with the column's collation
            info->idxNum = 1;
            info->estimatedCost = 10;
            info->estimatedRows = 10;
            return SQLITE_OK;
        }
    }
    info->idxNum = 0;
    info->estimatedCost = 1e6;
    info->estimatedRows = 100000;
    return SQLITE_OK;
}

int open(sqlite3_vtab*, sqlite3_vtab_cursor** result)
{
    *result = new Cursor();
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor* cursor)
{
    delete static_cast<Cursor*>(cursor);
    return SQLITE_OK;
}

// The table or view of that name (in any case) in every schema, looked up by name: the catalog
// is not scanned unless the name is a view's.
void findByName(Catalog& catalog, const QByteArray& name, const std::function<void(TableRef)>& found)
{
    // Looks in every attached schema, temp included; filter's describes predicate drops what
    // should not be shown.
    QList<QByteArray> schemas;
    catalog.query("SELECT name FROM pragma_database_list", {}, [&](sqlite3_stmt* d) { schemas << textColumn(d, 0); });
    for (const QByteArray& schema : schemas) {
        const QByteArray quoted = quoteName(QString::fromUtf8(schema)).toUtf8();
        // A null column name only asks whether a table of that name exists; views do not pass this
        // check and are handled below.
        if (sqlite3_table_column_metadata(catalog.handle(), schema.constData(), name.constData(), nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr)
            == SQLITE_OK) {
            // The name as the table was made, from a statement reading it.
            sqlite3_stmt* statement = nullptr;
            const QByteArray sql = "SELECT * FROM " + quoted + '.' + quoteName(QString::fromUtf8(name)).toUtf8();
            QByteArray stored = name;
            if (sqlite3_prepare_v2(catalog.handle(), sql.constData(), -1, &statement, nullptr) == SQLITE_OK
                && sqlite3_column_count(statement) > 0)
                stored = sqlite3_column_table_name(statement, 0);
            sqlite3_finalize(statement);
            found(TableRef{schema, stored, false});
            continue;
        }
        bool hasColumns = false;
        catalog.query("SELECT 1 FROM pragma_table_xinfo(?1, ?2) LIMIT 1", {name, schema},
                      [&](sqlite3_stmt*) { hasColumns = true; });
        // A name with columns that is not a table is looked up among the schema's views, ignoring
        // case, to get the name as stored.
        if (hasColumns) {
            catalog.query("SELECT name FROM " + quoted + ".sqlite_schema WHERE type = 'view' AND name = ?1 COLLATE NOCASE",
                          {name}, [&](sqlite3_stmt* v) { found(TableRef{schema, textColumn(v, 0), true}); });
        }
    }
}

// Reads the next described tables until one gives rows.
void fillRows(Cursor& cursor)
{
    Table& table = tableOf(&cursor);
    // In stream mode each call takes exactly one step, and the outcome is kept for eof.
    if (cursor.stream) {
        const int rc = sqlite3_step(cursor.stream);
        cursor.streamHasRow = rc == SQLITE_ROW;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw CatalogError(sqlite3_errmsg(table.catalog->handle()));
        return;
    }
    // Reads tables until one gives rows, skipping tables that give none. When the tables run out,
    // row >= rows.size() remains and eof holds.
    while (cursor.row >= cursor.rows.size() && cursor.nextTable < cursor.tables.size()) {
        cursor.rows.clear();
        cursor.row = 0;
        table.definition->rowsOf(*table.catalog, cursor.tables[cursor.nextTable++], cursor.rows);
    }
}

int filter(sqlite3_vtab_cursor* base, int idxNum, const char*, int argc, sqlite3_value** argv)
{
    Cursor& cursor = *static_cast<Cursor*>(base);
    Table& table = tableOf(base);
    // All cursor state is reset, so SQLite can filter the same cursor again.
    cursor.tables.clear();
    cursor.nextTable = 0;
    cursor.rows.clear();
    cursor.row = 0;
    cursor.rowid = 0;
    sqlite3_finalize(cursor.stream);
    cursor.stream = nullptr;
    try {
        const auto add = [&](TableRef ref) {
            if (table.definition->describes(ref))
                cursor.tables.push_back(std::move(ref));
        };
        if (idxNum == 1 && argc == 1) {
            if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
                return SQLITE_OK;
            const auto* name = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
            findByName(*table.catalog, QByteArray(name, sqlite3_value_bytes(argv[0])), add);
        } else if (table.definition->streamSql) {
            // The stream's own WHERE clause stands in for the describes predicate, which is not
            // applied to its rows.
            if (sqlite3_prepare_v2(table.catalog->handle(), table.definition->streamSql, -1, &cursor.stream, nullptr)
                != SQLITE_OK)
                throw CatalogError(sqlite3_errmsg(table.catalog->handle()));
        } else {
            table.catalog->query("SELECT schema, name, type FROM pragma_table_list", {}, [&](sqlite3_stmt* t) {
                add(TableRef{textColumn(t, 0), textColumn(t, 1), textColumn(t, 2) == "view"});
            });
        }
        fillRows(cursor);
    } catch (const std::exception& e) {
        return fail(base->pVtab, e.what());
    }
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* base)
{
    Cursor& cursor = *static_cast<Cursor*>(base);
    ++cursor.row;
    // In stream mode row also moves on but is not read; rowid numbers the rows from 0.
    ++cursor.rowid;
    try {
        fillRows(cursor);
    } catch (const std::exception& e) {
        return fail(base->pVtab, e.what());
    }
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* base)
{
    const Cursor& cursor = *static_cast<Cursor*>(base);
    return cursor.stream ? !cursor.streamHasRow : cursor.row >= cursor.rows.size();
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int index)
{
    Cursor& cursor = *static_cast<Cursor*>(base);
    Table& table = tableOf(base);
    if (cursor.stream) {
        table.definition->streamColumn(*table.catalog, cursor.stream, index, context);
        return SQLITE_OK;
    }
    const Row& row = cursor.rows[cursor.row];
    // An index beyond the row's cells gives NULL.
    if (index < 0 || static_cast<size_t>(index) >= row.size())
        sqlite3_result_null(context);
    else
        resultCell(context, row[static_cast<size_t>(index)]);
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* result)
{
    *result = static_cast<Cursor*>(base)->rowid;
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    sqlite3_module m{};
    // Version 1 with every other slot left zeroed; without xUpdate the tables are read-only.
    m.iVersion = 1;
    m.xCreate = connect;
    m.xConnect = connect;
    m.xBestIndex = bestIndex;
    m.xDisconnect = disconnect;
    // Nothing is stored outside the connection, so destroying a table is the same as disconnecting
    // it.
    m.xDestroy = disconnect;
    m.xOpen = open;
    m.xClose = close;
    m.xFilter = filter;
    m.xNext = next;
    m.xEof = eof;
    m.xColumn = column;
    m.xRowid = rowid;
    return m;
}

const sqlite3_module kModule = makeModule();

} // namespace

void installDictionaryTables(Database& database)
{
    database.check(sqlite3_create_module_v2(database.handle(), "dac_dictionary", &kModule, nullptr, nullptr));
    // Made in the temp schema, so the tables belong to this connection and are never written to
    // the database file.
    for (const Definition& d : kDefinitions)
        database.exec(QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING dac_dictionary(%1)")
                          .arg(QLatin1String(d.name))
                          .toUtf8()
                          .constData());
}

} // namespace dac::sqlite
