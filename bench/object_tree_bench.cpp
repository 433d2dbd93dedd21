// Times the object tree of the main window filling after a logon, for a schema of many tables
// and views on the embedded engine, and the dictionary's two name lists alone.
// Usage: object_tree_bench [TABLES] [VIEWS] [ROUNDS]
#include "db/DBDictionary.h"
#include "db/DBObjectFactory.h"
#include "platform/dac/Connection.h"
#include "ui/DBObjectView.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace {

// Builds tables T00000… and views V00000… in one transaction. View i selects from table i %
// tables, so with 10000 tables and 1000 views each view reads a different table.
bool makeDatabase(const QString& path, int tables, int views)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    QString sql = QStringLiteral("begin;");
    for (int i = 0; i < tables; ++i)
        sql += QStringLiteral("create table T%1 (ID NUMBER(10), DATA BLOB);").arg(i, 5, 10, QLatin1Char('0'));
    for (int i = 0; i < views; ++i)
        sql += QStringLiteral("create view V%1 as select ID from T%2;").arg(i, 5, 10, QLatin1Char('0')).arg(i % tables, 5, 10, QLatin1Char('0'));
    sql += QStringLiteral("commit;");
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // The middle of a sorted copy; for an even count it is the upper of the two middle values,
    // e.g. index 2 of 4.
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the widgets be made without a display, unless the caller has
    // chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int tables = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int views = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tree.db"));
    if (!makeDatabase(file, tables, views)) {
        QTextStream(stderr) << "Cannot make " << file << "\n";
        return 1;
    }
    // The file's path goes into the variable named by dac::kEmbeddedDatabaseVariable before the
    // factory and its connection are made.
    qputenv(dac::kEmbeddedDatabaseVariable, file.toLocal8Bit());
    TDBObjectFactory factory(QStringLiteral("Oracle"));
    factory.GetConnection()->open();

    QTreeWidget tree;
    QLabel label;
    QComboBox schemas;
    QMenu menu;
    tree.resize(300, 700);
    tree.show();
    TDBObjectView view;
    // The view fills these widgets, so they are set before the first Load.
    view.Tree = &tree;
    view.SchemaLabel = &label;
    view.SchemaCombo = &schemas;
    view.TreeMenu = &menu;

    std::vector<double> fill;
    std::vector<double> lists;
    int shown = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        // The fill time covers Load and the events that follow it, not the building of the
        // database.
        timer.start();
        view.Load(&factory);
        QApplication::processEvents(); // the tree draws what it shows
        fill.push_back(timer.nsecsElapsed() / 1e9);
        // Counts the names under the first two children of the first top-level node; they are
        // compared below with the dictionary's table and view lists.
        shown = tree.topLevelItem(0)->child(0)->childCount() + tree.topLevelItem(0)->child(1)->childCount();

        timer.restart();
        const QStringList t = factory.GetDictionary()->GetTables(schemas.currentText());
        const QStringList v = factory.GetDictionary()->GetViews(schemas.currentText());
        lists.push_back(timer.nsecsElapsed() / 1e9);
        if (t.size() + v.size() != shown)
            QTextStream(stderr) << "the tree shows " << shown << " names, the dictionary lists " << t.size() + v.size() << "\n";
        // Cleared so that the next round's Load starts from an empty tree.
        view.Clear();
    }
    out << "tables " << tables << ", views " << views << ", nodes shown " << shown << ", rounds " << rounds << "\n";
    out << QStringLiteral("fill after logon (median): %1 s\n").arg(median(fill), 0, 'f', 3);
    out << QStringLiteral("dictionary name lists alone (median): %1 s\n").arg(median(lists), 0, 'f', 3);
    out << QStringLiteral("goal: under 1 s -> %1\n").arg(median(fill) < 1.0 ? QStringLiteral("met") : QStringLiteral("MISSED"));
    // Exit 2 when the median fill misses one second; exit 1 was used earlier when the database
    // could not be made.
    return median(fill) < 1.0 ? 0 : 2;
}
