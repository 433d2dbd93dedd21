// Every dialect's quoting: the quoted name, given to SQLite, names exactly the input (a name
// that already is a complete quoted identifier stays as written).

#include "db/DBObjectFactory.h"
#include "db/dialects/DBHelper.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QSet>
#include <memory>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace {

sqlite3* database()
{
    static sqlite3* db = [] {
        sqlite3* made = nullptr;
        if (sqlite3_open(":memory:", &made) != SQLITE_OK)
            fuzzFailure("an in-memory database opens");
        return made;
    }();
    return db;
}

bool run(const QString& sql, QString* error = nullptr)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(database(), sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (error && message)
        *error = QString::fromUtf8(message);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

QString onlyTableName()
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database(), "select name from sqlite_master", -1, &statement, nullptr);
    QString name;
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows == 1 ? name : QStringLiteral("(%1 tables)").arg(rows);
}

// Every dialect's helper, made once for the run.
const std::vector<std::pair<const char*, std::unique_ptr<TDBHelper>>>& helpers()
{
    static const auto made = [] {
        std::vector<std::pair<const char*, std::unique_ptr<TDBHelper>>> list;
        for (const char* provider : {"Access", "DB2", "DBF", "SQL Server", "MySQL", "ODBC", "Oracle", "PostgreSQL",
                                     "SQLite", "Redshift"})
            list.emplace_back(provider, TDBObjectFactory::CreateDBHelper(QString::fromLatin1(provider)));
        return list;
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString name = fuzzText(data, size);
    // SQLite keeps these for itself, and cuts a statement at a NUL.
    if (name.contains(QChar(0)) || name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return 0;
    // Dialects that quote alike give SQLite the same statement: each text is tried once.
    QSet<QString> tried;
    for (const auto& [provider, helper] : helpers()) {
        const QString quoted = helper->QuoteName(name);
        if (quoted == name)
            continue; // already quoted: it names what it says
        // Brackets cannot hold "]" in SQLite: names with one are checked only for SQLite itself.
        if (quoted.startsWith(QLatin1Char('[')) && name.contains(QLatin1Char(']'))
            && qstrcmp(provider, "SQLite") != 0)
            continue;
        if (tried.contains(quoted))
            continue;
        tried.insert(quoted);
        QString error;
        const bool created = run(QStringLiteral("create table %1 (x)").arg(quoted), &error);
        const QString made = created ? onlyTableName() : QString();
        if (created)
            run(QStringLiteral("drop table %1").arg(quoted));
        fuzzCheck(created && made == name, "the quoted name names exactly the input",
                  QStringLiteral("%1: %2 -> %3 made \"%4\" %5").arg(QString::fromLatin1(provider), name, quoted, made, error));
    }
    return 0;
}
