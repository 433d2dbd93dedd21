#include "platform/dac/sqlite/OracleCompatibility.h"

#include "platform/Clock.h"
#include "platform/dac/Value.h"
#include "platform/dac/sqlite/DictionaryTables.h"
#include "platform/dac/sqlite/OracleFormat.h"
#include "platform/dac/sqlite/SqliteDatabase.h"

#include <sqlite3.h>

namespace dac::sqlite {

namespace {

QString textArgument(sqlite3_value* value)
{
    // The text is fetched before the byte count, the order SQLite needs for the count to measure
    // the UTF-8 form; an SQL NULL gives a null QString.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
}

void resultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since the QByteArray is destroyed when this
    // function returns.
    sqlite3_result_text64(context, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// NVL(value, replacement): the value unless it is null.
void nvl(sqlite3_context* context, int, sqlite3_value** argv)
{
    // The chosen argument keeps its own storage class, so an integer stays an integer rather than
    // becoming text.
    sqlite3_result_value(context, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

// SYSDATE of DUAL: the local time of the program's clock, to the second.
void sysdate(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, formatDateTimeText(appClock().now()));
}

// SYS_CONTEXT('USERENV', name): the owner names of the embedded engine.
void sysContext(sqlite3_context* context, int, sqlite3_value** argv)
{
    // Both arguments are upper-cased, so 'userenv' and 'current_user' match too; any other pair
    // yields NULL.
    const QString space = textArgument(argv[0]).toUpper();
    const QString name = textArgument(argv[1]).toUpper();
    if (space == u"USERENV"
        && (name == u"CURRENT_SCHEMA" || name == u"CURRENT_USER" || name == u"SESSION_USER" || name == u"DB_NAME"))
        resultText(context, QStringLiteral("MAIN"));
    else
        sqlite3_result_null(context);
}

// TO_DATE(text [, format]) and TO_TIMESTAMP(text [, format]): the engine's date text.
void toDateTime(sqlite3_context* context, int argc, sqlite3_value** argv, bool timestamp)
{
    // A NULL input yields NULL before any parsing, so it never raises the format error below.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = textArgument(argv[0]);
    std::optional<QDateTime> value;
    // A NULL format counts as absent and falls back to parseDateTimeText.
    if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
        value = parseOracleDate(text, textArgument(argv[1]));
    } else {
        const QDateTime parsed = parseDateTimeText(text);
        if (parsed.isValid())
            value = parsed;
    }
    if (!value) {
        // Failure raises an SQL error with Oracle's message, which stops the statement instead of
        // returning NULL.
        sqlite3_result_error(context, "ORA-01861: literal does not match format string", -1);
        return;
    }
    resultText(context, formatDateTimeText(*value, timestamp));
}

void toDate(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    toDateTime(context, argc, argv, false);
}

void toTimestamp(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    toDateTime(context, argc, argv, true);
}

// TO_CHAR(value [, format]): numbers by a number format, dates (their text) by a date format.
void toChar(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString format = argc > 1 ? textArgument(argv[1]) : QString();
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        const double number = sqlite3_value_double(argv[0]);
        if (format.isEmpty())
            resultText(context, Value::fromFloat(number).toText(ftFloat));
        else
            resultText(context, formatOracleNumber(number, format));
        return;
    }
    // Text and other non-numbers go through their text: given a format and a parseable date they
    // are reformatted, otherwise the text comes back unchanged.
    const QString text = textArgument(argv[0]);
    const QDateTime date = parseDateTimeText(text);
    resultText(context, format.isEmpty() || !date.isValid() ? text : formatOracleDate(date, format));
}

// The SQL text of a view, from the catalog of its own database.
void objectSql(sqlite3_context* context, int, sqlite3_value** argv)
{
    // The query runs on the connection that called this function. The schema name is quoted into
    // the SQL because a schema cannot be a bound parameter; the object name is bound as ?1.
    sqlite3* db = sqlite3_context_db_handle(context);
    const QByteArray sql = QStringLiteral("select sql from %1.sqlite_schema where name = ?1")
                               .arg(quoteName(textArgument(argv[0])))
                               .toUtf8();
    sqlite3_stmt* statement = nullptr;
    // An unknown schema makes prepare fail, which gives NULL rather than an error.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray name = textArgument(argv[1]).toUtf8();
    // SQLITE_STATIC holds because name outlives the statement, which is finalized before this
    // function returns.
    sqlite3_bind_text(statement, 1, name.constData(), -1, SQLITE_STATIC);
    // Only the first row is read; the result is set before finalize because column values are
    // invalid once the statement is freed.
    if (sqlite3_step(statement) == SQLITE_ROW)
        sqlite3_result_value(context, sqlite3_column_value(statement, 0));
    else
        sqlite3_result_null(context);
    sqlite3_finalize(statement);
}

// SQLite keys a function by name and argument count, so the repeated names below with different
// counts are separate overloads.
void addFunction(Database& database, const char* name, int arguments, int flags,
                 void (*function)(sqlite3_context*, int, sqlite3_value**))
{
    const int rc = sqlite3_create_function_v2(database.handle(), name, arguments, SQLITE_UTF8 | flags, nullptr, function,
                                              nullptr, nullptr, nullptr);
    database.check(rc);
}

// Tables and views of the program's schemas: every database but the temporary one and ours.
constexpr const char* kUserObject =
    "t.schema NOT IN ('temp', 'sys') AND t.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";

} // namespace

void installOracleCompatibility(Database& database)
{
    const int deterministic = SQLITE_DETERMINISTIC;
    // SYSDATE is evaluated once per use, like Oracle's; the flag lets DUAL's generated column
    // call it.
    addFunction(database, "dac_sysdate", 0, deterministic, sysdate);
    // sys_context and dac_object_sql lack SQLITE_DETERMINISTIC, so SQLite does not treat their
    // calls as constant.
    addFunction(database, "sys_context", 2, 0, sysContext);
    addFunction(database, "nvl", 2, deterministic, nvl);
    addFunction(database, "to_date", 1, deterministic, toDate);
    addFunction(database, "to_date", 2, deterministic, toDate);
    addFunction(database, "to_timestamp", 1, deterministic, toTimestamp);
    addFunction(database, "to_timestamp", 2, deterministic, toTimestamp);
    addFunction(database, "to_char", 1, deterministic, toChar);
    addFunction(database, "to_char", 2, deterministic, toChar);
    addFunction(database, "dac_object_sql", 2, 0, objectSql);

    // One filter text serves both temporary views, so tables and views leave out the same schemas
    // and the sqlite_ internal objects.
    const QString user = QLatin1String(kUserObject);
    // The ATTACH must come first, since sys.all_users is created in that schema. COLLATE NOCASE on
    // the returned names lets upper-case Oracle-style comparisons match SQLite's lower-case names.
    const QStringList statements = {
        QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(QLatin1String(kCompatibilitySchema)),
        QStringLiteral("CREATE TEMP TABLE dual (DUMMY VARCHAR2(1), SYSDATE DATE GENERATED ALWAYS AS (dac_sysdate()) VIRTUAL)"),
        QStringLiteral("INSERT INTO temp.dual (DUMMY) VALUES ('X')"),
        QStringLiteral("CREATE VIEW sys.all_users AS SELECT upper(name) COLLATE NOCASE AS USERNAME, seq AS USER_ID "
                       "FROM pragma_database_list WHERE name NOT IN ('temp', 'sys')"),
        QStringLiteral("CREATE TEMP VIEW all_tables AS SELECT upper(t.schema) COLLATE NOCASE AS OWNER, "
                       "t.name COLLATE NOCASE AS TABLE_NAME FROM pragma_table_list t WHERE %1 AND t.type = 'table'")
            .arg(user),
        QStringLiteral("CREATE TEMP VIEW all_views AS SELECT upper(t.schema) COLLATE NOCASE AS OWNER, "
                       "t.name COLLATE NOCASE AS VIEW_NAME, dac_object_sql(t.schema, t.name) AS TEXT "
                       "FROM pragma_table_list t WHERE %1 AND t.type = 'view'")
            .arg(user),
    };
    for (const QString& statement : statements)
        database.exec(statement.toUtf8().constData());
    installDictionaryTables(database);
}

} // namespace dac::sqlite
