// Times the program's dictionary statements on the embedded engine's Oracle dictionary over a
// database of many tables: one table's columns, indexes and primary key, and all columns of
// all tables. Run on demand (see bench/README.md).

#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "platform/dac/Script.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The settings of one run with their defaults; readOptions overrides them from "--key value"
// pairs.
struct Options {
    QString database = QStringLiteral("/tmp/vantrel-dictionary-bench.db");
    int tables = 10000;
    int columns = 10;
    int rounds = 7;
    QString only; // run only the work whose name starts with this
};

// Reads the arguments in pairs after the program name. An unknown key is skipped together with its
// value, a last key with no value after it is ignored, and a number that does not parse becomes 0
// through QString::toInt.
Options readOptions(const QStringList& arguments)
{
    Options o;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const QString& key = arguments[i];
        const QString& value = arguments[i + 1];
        if (key == u"--db")
            o.database = value;
        else if (key == u"--tables")
            o.tables = value.toInt();
        else if (key == u"--columns")
            o.columns = value.toInt();
        else if (key == u"--rounds")
            o.rounds = value.toInt();
        else if (key == u"--only")
            o.only = value;
    }
    return o;
}

QString tableName(int n)
{
    // Zero-padded to at least five digits: 1 gives "T00001" and 10000 gives "T10000".
    return QStringLiteral("T%1").arg(n, 5, 10, QLatin1Char('0'));
}

// Tables T00001... with a NUMBER(10) primary key, a mix of column types and one index each.
void createDatabase(const Options& o)
{
    // Any old file is removed first so the script never meets existing tables. The empty file is
    // created here so that a folder that cannot be written fails before any SQL runs.
    QFile::remove(o.database);
    QFile file(o.database);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot create the database file");
    file.close();
    static const char* const types[] = {"VARCHAR2(40)", "NUMBER(12,2)", "DATE", "BLOB", "CLOB", "NUMBER(5)",
                                        "TIMESTAMP(6)", "NVARCHAR2(20)", "RAW(16)"};
    QStringList script{QStringLiteral("begin")};
    for (int t = 1; t <= o.tables; ++t) {
        QStringList columns{QStringLiteral("ID NUMBER(10) PRIMARY KEY")};
        for (int c = 2; c <= o.columns; ++c)
            columns << QStringLiteral("C%1 %2").arg(c).arg(QLatin1String(types[(c + t) % 9]));
        script << QStringLiteral("create table %1 (%2)").arg(tableName(t), columns.join(QStringLiteral(", ")));
        // The index is on C2, which exists only when a table has at least two columns.
        if (o.columns >= 2)
            script << QStringLiteral("create index %1_I on %1 (C2)").arg(tableName(t));
    }
    script << QStringLiteral("commit");
    dac::Connection connection;
    connection.setProviderName(QStringLiteral("SQLite"));
    connection.setDatabase(o.database);
    connection.open();
    dac::Script run(&connection);
    // One script inside begin/commit, so the thousands of create statements run as one
    // transaction. This building connection does not set the OracleCompatibility option.
    run.setSql(script.join(QStringLiteral(";\n")));
    run.execute();
}

bool databaseFits(const Options& o)
{
    if (!QFile::exists(o.database))
        return false;
    dac::Connection connection;
    connection.setProviderName(QStringLiteral("SQLite"));
    connection.setDatabase(o.database);
    connection.open();
    dac::DataSet ds(&connection);
    // One row: the number of tables, and the column count of the last table by the wanted number.
    // With the defaults these must be 10000 and 10; a missing last table gives 0 columns and so a
    // rebuild.
    ds.setSql(QStringLiteral("select count(*), (select count(*) from pragma_table_xinfo('%1')) from sqlite_schema "
                             "where type = 'table'")
                  .arg(tableName(o.tables)));
    ds.open();
    return ds.field(0).asInteger() == o.tables && ds.field(1).asInteger() == o.columns;
}

// Runs a statement and reads every row; the number of rows.
qint64 readAll(dac::Connection& connection, const QString& sql, const QString& table)
{
    dac::DataSet ds(&connection);
    ds.setForwardOnly(true);
    ds.setSql(sql);
    // Each statement binds only the parameters it names: :t gets the chosen table and :o gets the
    // owner "MAIN".
    if (ds.params().findParam(QStringLiteral("t")))
        ds.paramByName(QStringLiteral("t")).setString(table);
    if (ds.params().findParam(QStringLiteral("o")))
        ds.paramByName(QStringLiteral("o")).setString(QStringLiteral("MAIN"));
    ds.open();
    qint64 rows = 0;
    for (; !ds.eof(); ds.next()) {
        // Every field is converted to text so the timing covers reading values, not only stepping
        // through rows.
        for (int f = 0; f < ds.fieldCount(); ++f)
            ds.field(f).asString();
        ++rows;
    }
    return rows;
}

// One timed statement; its name is printed in the report and matched against --only.
struct Work {
    const char* name;
    QString sql;
    bool oneTable;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options o = readOptions(app.arguments());
    try {
        QElapsedTimer made;
        made.start();
        if (!databaseFits(o)) {
            createDatabase(o);
            std::printf("made %s: %d tables of %d columns in %.1f s\n", qPrintable(o.database), o.tables, o.columns,
                        made.elapsed() / 1000.0);
        }
        dac::Connection connection;
        connection.setProviderName(QStringLiteral("SQLite"));
        connection.setDatabase(o.database);
        // Unlike the building connection, this one sets OracleCompatibility, and the Oracle-style
        // statements below run under it.
        connection.setOption(QStringLiteral("OracleCompatibility"), QStringLiteral("True"));
        connection.open();

        // The program's own statements (the dictionary's table details and field types).
        const std::vector<Work> work = {
            {"one table: columns",
             QStringLiteral("SELECT COLUMN_NAME,DATA_TYPE,CHAR_LENGTH,DATA_PRECISION,DATA_SCALE, NULLABLE, DATA_DEFAULT "
                            "FROM ALL_TAB_COLUMNS WHERE TABLE_NAME=:t  and OWNER=:o  order by COLUMN_ID"),
             true},
            {"one table: indexes",
             QStringLiteral("SELECT c.column_name, i.index_name, i.uniqueness FROM user_ind_columns c, user_indexes i "
                            "where c.index_name=i.index_name and c.table_name=i.table_name and i.TABLE_NAME=:t  and "
                            "i.TABLE_OWNER=:o "),
             true},
            {"one table: primary key",
             QStringLiteral("SELECT cols.column_name FROM all_constraints cons, all_cons_columns cols WHERE "
                            "cons.constraint_type = 'P' AND cons.constraint_name = cols.constraint_name AND "
                            "cons.table_name = cols.table_name AND cons.owner = cols.owner AND cons.table_name=:t AND "
                            "cons.owner=:o "),
             true},
            {"one table: field types",
             QStringLiteral("SELECT COLUMN_NAME,DATA_TYPE FROM ALL_TAB_COLUMNS WHERE TABLE_NAME=:t  and OWNER=:o  "
                            "order by COLUMN_ID"),
             true},
            {"all columns of all tables",
             QStringLiteral("SELECT OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, "
                            "NULLABLE, COLUMN_ID, CHAR_LENGTH FROM ALL_TAB_COLUMNS"),
             false},
            {"all tables",
             QStringLiteral("SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER=:o ORDER BY TABLE_NAME"), false},
        };
        std::printf("%-28s %10s %8s\n", "work", "median ms", "rows");
        for (const Work& w : work) {
            // An empty --only prefix matches every name, so all the work runs by default.
            if (!QString::fromLatin1(w.name).startsWith(o.only))
                continue;
            std::vector<double> times;
            qint64 rows = 0;
            for (int r = 0; r < o.rounds; ++r) {
                // Each round picks a different table by steps of 7919: with 10000 tables, rounds
                // 0, 1 and 2 use T00001, T07920 and T05839.
                const QString table = tableName(1 + (r * 7919) % o.tables);
                QElapsedTimer timer;
                timer.start();
                rows = readAll(connection, w.sql, table);
                times.push_back(timer.nsecsElapsed() / 1e6);
            }
            std::sort(times.begin(), times.end());
            // The median is the middle of the sorted times: with 7 rounds it is index 3, the
            // fourth-fastest. The row count shown is the last round's.
            std::printf("%-28s %10.2f %8lld\n", w.name, times[times.size() / 2], static_cast<long long>(rows));
        }
    } catch (const std::exception& e) {
        // Any failure while building or querying ends the run with exit status 1.
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
