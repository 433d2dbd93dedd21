// Times the SQL window showing the first rows of a large result and scrolling its grid to the
// end, and measures the process's peak memory meanwhile; then the same over rows of large
// BLOBs, which must not grow the process by their size.
// Usage: sql_grid_bench [ROWS=1000000] [BLOBS=50] [BLOB_MIB=10]
#include "db/DBObjectFactory.h"
#include "platform/dac/Connection.h"
#include "ui/ResultGridModel.h"
#include "ui/SqlForm.h"
#include "ui_SqlForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <Qsci/qsciscintilla.h>
#include <sqlite3.h>

namespace {

bool makeDatabase(const QString& path, int rows, int blobs, int blobMiB)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const QString sql = QStringLiteral(
        "create table BIG (ID NUMBER(10) primary key, NAME VARCHAR2(40), AMOUNT FLOAT, NOTE CLOB);"
        "insert into BIG with recursive N(I) as (select 1 union all select I + 1 from N where I < %1)"
        " select I, 'name ' || I, I / 7.0, case when I % 10 = 0 then 'note ' || I end from N;"
        "create table DOCS (ID NUMBER(10) primary key, BODY BLOB);"
        "insert into DOCS with recursive N(I) as (select 1 union all select I + 1 from N where I < %2)"
        " select I, zeroblob(%3) from N;")
                            .arg(rows)
                            .arg(blobs)
                            .arg(qint64(blobMiB) * 1024 * 1024);
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Resident memory now and at its peak since the last reset, in MiB (Linux).
double statusMiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Run {
    double firstRows = 0; // seconds until the run returned with rows in the grid
    double scrolled = 0;  // seconds to scroll the grid to the last row
    qint64 rows = 0;
    double before = 0, peak = 0; // MiB
};

Run runAndScroll(TSqlForm& form, const QString& sql)
{
    Run run;
    QApplication::processEvents();
    run.before = statusMiB("VmRSS:");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    form.ui->edtSql->setText(sql);
    form.actRunSqlExecute();
    QApplication::processEvents();
    run.firstRows = timer.nsecsElapsed() / 1e9;
    timer.restart();
    QTableView* grid = form.ui->grdData;
    QScrollBar* bar = grid->verticalScrollBar();
    // Dragging the scroll bar to its end again and again, as a user holding End does: the
    // view fetches the next rows each time it reaches the end.
    while (form.Model->canFetchMore({})) {
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }
    grid->scrollToBottom();
    QApplication::processEvents();
    run.scrolled = timer.nsecsElapsed() / 1e9;
    run.rows = form.Model->rowCount();
    run.peak = statusMiB("VmHWM:");
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int blobs = argc > 2 ? std::atoi(argv[2]) : 50;
    const int blobMiB = argc > 3 ? std::atoi(argv[3]) : 10;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grid.db"));
    if (!makeDatabase(file, rows, blobs, blobMiB)) {
        QTextStream(stderr) << "Cannot make " << file << "\n";
        return 1;
    }
    qputenv(dac::kEmbeddedDatabaseVariable, file.toLocal8Bit());
    TDBObjectFactory factory(QStringLiteral("Oracle"));
    factory.GetConnection()->open();

    int failed = 0;
    {
        TSqlForm form(nullptr, factory.GetConnection());
        form.resize(1000, 700);
        form.show();
        QApplication::processEvents();

        const Run big = runAndScroll(form, QStringLiteral("select * from BIG"));
        out << QStringLiteral("select * from BIG (%1 rows): first rows after %2 s, scrolled to the end in %3 s\n")
                   .arg(big.rows).arg(big.firstRows, 0, 'f', 3).arg(big.scrolled, 0, 'f', 2);
        out << QStringLiteral("  memory: %1 MiB before, peak %2 MiB (goal: under 100 MiB)\n")
                   .arg(big.before, 0, 'f', 1).arg(big.peak, 0, 'f', 1);
        out << QStringLiteral("  status line: %1\n").arg(form.StatusText());
        if (big.peak >= 100 || big.rows != rows)
            ++failed;

        const Run docs = runAndScroll(form, QStringLiteral("select * from DOCS"));
        out << QStringLiteral("select * from DOCS (%1 x %2 MiB): first rows after %3 s; memory %4 MiB before, peak %5 MiB\n")
                   .arg(docs.rows).arg(blobMiB).arg(docs.firstRows, 0, 'f', 3).arg(docs.before, 0, 'f', 1)
                   .arg(docs.peak, 0, 'f', 1);
        if (docs.peak - docs.before > blobMiB || docs.rows != blobs)
            ++failed;
    }
    out.flush();
    return failed ? 2 : 0;
}
