#include "platform/dac/sqlite/OracleCompatibility.h"

#include "platform/Clock.h"
#include "platform/dac/Value.h"
#include "platform/dac/sqlite/OracleFormat.h"
#include "platform/dac/sqlite/SqliteCatalog.h"
#include "platform/dac/sqlite/SqliteDatabase.h"

#include <sqlite3.h>

namespace dac::sqlite {

namespace {

QString textArgument(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
}

void resultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text64(context, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void resultNumberOrNull(sqlite3_context* context, int n)
{
    if (n < 0)
        sqlite3_result_null(context);
    else
        sqlite3_result_int(context, n);
}

// NVL(value, replacement): the value unless it is null.
void nvl(sqlite3_context* context, int, sqlite3_value** argv)
{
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
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = textArgument(argv[0]);
    std::optional<QDateTime> value;
    if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
        value = parseOracleDate(text, textArgument(argv[1]));
    } else {
        const QDateTime parsed = parseDateTimeText(text);
        if (parsed.isValid())
            value = parsed;
    }
    if (!value) {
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
    const QString text = textArgument(argv[0]);
    const QDateTime date = parseDateTimeText(text);
    resultText(context, format.isEmpty() || !date.isValid() ? text : formatOracleDate(date, format));
}

// The parts of a declared type as Oracle's dictionary shows them.
void typeName(sqlite3_context* context, int, sqlite3_value** argv)
{
    resultText(context, dictionaryType(textArgument(argv[0])).name);
}

void typePrecision(sqlite3_context* context, int, sqlite3_value** argv)
{
    resultNumberOrNull(context, dictionaryType(textArgument(argv[0])).precision);
}

void typeScale(sqlite3_context* context, int, sqlite3_value** argv)
{
    resultNumberOrNull(context, dictionaryType(textArgument(argv[0])).scale);
}

// CHAR_LENGTH: the declared length of character types, 0 for the others.
void typeCharLength(sqlite3_context* context, int, sqlite3_value** argv)
{
    const OracleType t = dictionaryType(textArgument(argv[0]));
    const FieldType f = fieldTypeFromOracle(t);
    sqlite3_result_int(context, isStringFieldType(f) ? qMax(fieldSizeFromOracle(t), 0) : 0);
}

// DATA_LENGTH: bytes, as Oracle counts them for the common types.
void typeDataLength(sqlite3_context* context, int, sqlite3_value** argv)
{
    const OracleType t = dictionaryType(textArgument(argv[0]));
    const FieldType f = fieldTypeFromOracle(t);
    int length = 0;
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
    sqlite3_result_int(context, length);
}

// The SQL text of a view, from the catalog of its own database.
void objectSql(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3* db = sqlite3_context_db_handle(context);
    const QByteArray sql = QStringLiteral("select sql from %1.sqlite_schema where name = ?1")
                               .arg(quoteName(textArgument(argv[0])))
                               .toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray name = textArgument(argv[1]).toUtf8();
    sqlite3_bind_text(statement, 1, name.constData(), -1, SQLITE_STATIC);
    if (sqlite3_step(statement) == SQLITE_ROW)
        sqlite3_result_value(context, sqlite3_column_value(statement, 0));
    else
        sqlite3_result_null(context);
    sqlite3_finalize(statement);
}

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
    addFunction(database, "sys_context", 2, 0, sysContext);
    addFunction(database, "nvl", 2, deterministic, nvl);
    addFunction(database, "to_date", 1, deterministic, toDate);
    addFunction(database, "to_date", 2, deterministic, toDate);
    addFunction(database, "to_timestamp", 1, deterministic, toTimestamp);
    addFunction(database, "to_timestamp", 2, deterministic, toTimestamp);
    addFunction(database, "to_char", 1, deterministic, toChar);
    addFunction(database, "to_char", 2, deterministic, toChar);
    addFunction(database, "dac_type_name", 1, deterministic, typeName);
    addFunction(database, "dac_type_precision", 1, deterministic, typePrecision);
    addFunction(database, "dac_type_scale", 1, deterministic, typeScale);
    addFunction(database, "dac_type_char_length", 1, deterministic, typeCharLength);
    addFunction(database, "dac_type_data_length", 1, deterministic, typeDataLength);
    addFunction(database, "dac_object_sql", 2, 0, objectSql);

    const QString user = QLatin1String(kUserObject);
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
        QStringLiteral("CREATE TEMP VIEW all_tab_columns AS SELECT upper(t.schema) COLLATE NOCASE AS OWNER, "
                       "t.name COLLATE NOCASE AS TABLE_NAME, c.name COLLATE NOCASE AS COLUMN_NAME, "
                       "dac_type_name(c.type) AS DATA_TYPE, dac_type_data_length(c.type) AS DATA_LENGTH, "
                       "dac_type_precision(c.type) AS DATA_PRECISION, dac_type_scale(c.type) AS DATA_SCALE, "
                       "CASE WHEN c.\"notnull\" OR c.pk > 0 THEN 'N' ELSE 'Y' END AS NULLABLE, "
                       "c.cid + 1 AS COLUMN_ID, c.dflt_value AS DATA_DEFAULT, "
                       "dac_type_char_length(c.type) AS CHAR_LENGTH, "
                       "CASE WHEN dac_type_char_length(c.type) > 0 THEN 'B' END AS CHAR_USED "
                       "FROM pragma_table_list t JOIN pragma_table_xinfo c ON c.arg = t.name AND c.schema = t.schema "
                       "WHERE %1 AND t.type IN ('table', 'view') AND c.hidden <> 1")
            .arg(user),
        QStringLiteral("CREATE TEMP VIEW all_indexes AS SELECT upper(t.schema) COLLATE NOCASE AS OWNER, "
                       "i.name COLLATE NOCASE AS INDEX_NAME, 'NORMAL' AS INDEX_TYPE, "
                       "upper(t.schema) COLLATE NOCASE AS TABLE_OWNER, t.name COLLATE NOCASE AS TABLE_NAME, "
                       "'TABLE' AS TABLE_TYPE, CASE WHEN i.\"unique\" THEN 'UNIQUE' ELSE 'NONUNIQUE' END AS UNIQUENESS "
                       "FROM pragma_table_list t JOIN pragma_index_list i ON i.arg = t.name AND i.schema = t.schema "
                       "WHERE %1 AND t.type = 'table'")
            .arg(user),
        QStringLiteral("CREATE TEMP VIEW all_ind_columns AS SELECT upper(t.schema) COLLATE NOCASE AS INDEX_OWNER, "
                       "i.name COLLATE NOCASE AS INDEX_NAME, upper(t.schema) COLLATE NOCASE AS TABLE_OWNER, "
                       "t.name COLLATE NOCASE AS TABLE_NAME, c.name COLLATE NOCASE AS COLUMN_NAME, "
                       "c.seqno + 1 AS COLUMN_POSITION, CASE WHEN c.\"desc\" THEN 'DESC' ELSE 'ASC' END AS DESCEND "
                       // CROSS JOIN keeps the order of the loops: the index list needs its table first.
                       "FROM pragma_table_list t CROSS JOIN pragma_index_list i ON i.arg = t.name AND i.schema = t.schema "
                       "CROSS JOIN pragma_index_xinfo c ON c.arg = i.name AND c.schema = t.schema "
                       "WHERE %1 AND t.type = 'table' AND c.key = 1")
            .arg(user),
        // The current user's are those of the main database.
        QStringLiteral("CREATE TEMP VIEW user_indexes AS SELECT INDEX_NAME, INDEX_TYPE, TABLE_OWNER, TABLE_NAME, "
                       "TABLE_TYPE, UNIQUENESS FROM all_indexes WHERE TABLE_OWNER = 'MAIN'"),
        QStringLiteral("CREATE TEMP VIEW user_ind_columns AS SELECT INDEX_NAME, TABLE_NAME, COLUMN_NAME, "
                       "COLUMN_POSITION, DESCEND FROM all_ind_columns WHERE TABLE_OWNER = 'MAIN'"),
        // Key constraints: the primary key (named PK_ and the table), unique constraints (named
        // like their index) and foreign keys (FK_, the table and the key's number).
        QStringLiteral(
            "CREATE TEMP VIEW all_constraints AS "
            "SELECT upper(t.schema) COLLATE NOCASE AS OWNER, ('PK_' || t.name) COLLATE NOCASE AS CONSTRAINT_NAME, "
            "'P' AS CONSTRAINT_TYPE, t.name COLLATE NOCASE AS TABLE_NAME, NULL AS R_OWNER, NULL AS R_CONSTRAINT_NAME, "
            "'ENABLED' AS STATUS FROM pragma_table_list t WHERE %1 AND t.type = 'table' "
            "AND EXISTS (SELECT 1 FROM pragma_table_xinfo c WHERE c.arg = t.name AND c.schema = t.schema AND c.pk > 0) "
            "UNION ALL SELECT upper(t.schema), i.name, 'U', t.name, NULL, NULL, 'ENABLED' "
            "FROM pragma_table_list t JOIN pragma_index_list i ON i.arg = t.name AND i.schema = t.schema "
            "WHERE %1 AND t.type = 'table' AND i.origin = 'u' "
            "UNION ALL SELECT DISTINCT upper(t.schema), 'FK_' || t.name || '_' || f.id, 'R', t.name, upper(t.schema), "
            "'PK_' || f.\"table\", 'ENABLED' "
            "FROM pragma_table_list t JOIN pragma_foreign_key_list f ON f.arg = t.name AND f.schema = t.schema "
            "WHERE %1 AND t.type = 'table'")
            .arg(user),
        QStringLiteral(
            "CREATE TEMP VIEW all_cons_columns AS "
            "SELECT upper(t.schema) COLLATE NOCASE AS OWNER, ('PK_' || t.name) COLLATE NOCASE AS CONSTRAINT_NAME, "
            "t.name COLLATE NOCASE AS TABLE_NAME, c.name COLLATE NOCASE AS COLUMN_NAME, c.pk AS POSITION "
            "FROM pragma_table_list t JOIN pragma_table_xinfo c ON c.arg = t.name AND c.schema = t.schema "
            "WHERE %1 AND t.type = 'table' AND c.pk > 0 "
            "UNION ALL SELECT upper(t.schema), i.name, t.name, ic.name, ic.seqno + 1 "
            "FROM pragma_table_list t JOIN pragma_index_list i ON i.arg = t.name AND i.schema = t.schema "
            "JOIN pragma_index_info ic ON ic.arg = i.name AND ic.schema = t.schema "
            "WHERE %1 AND t.type = 'table' AND i.origin = 'u' "
            "UNION ALL SELECT upper(t.schema), 'FK_' || t.name || '_' || f.id, t.name, f.\"from\", f.seq + 1 "
            "FROM pragma_table_list t JOIN pragma_foreign_key_list f ON f.arg = t.name AND f.schema = t.schema "
            "WHERE %1 AND t.type = 'table'")
            .arg(user),
    };
    for (const QString& statement : statements)
        database.exec(statement.toUtf8().constData());
}

} // namespace dac::sqlite
