// Run by LobStreamingTest: exports the large objects of DAC_LOB_CHILD_DIR/big.db to files,
// forward-only, imports DAC_LOB_CHILD_DIR/import.bin through a parameter, and prints the
// resident memory before and the peak after.

#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"

#include <QFile>
#include <QRegularExpression>
#include <cstdio>

namespace {

// Reads the kB value of one /proc/self/status line: VmRSS for the current resident size or VmHWM
// for its peak. Returns -1 where the file or the line is missing.
qint64 statusKiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(key)),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

} // namespace

int main()
{
    const QString folder = qEnvironmentVariable("DAC_LOB_CHILD_DIR");
    if (folder.isEmpty())
        return 2;
    // Taken before the connection opens, so the growth the parent computes covers the whole export
    // and import.
    const qint64 before = statusKiB("VmRSS");
    try {
        dac::Connection connection;
        connection.setProviderName(QStringLiteral("SQLite"));
        connection.setDatabase(folder + QStringLiteral("/big.db"));
        connection.open();
        dac::DataSet ds(&connection);
        // Forward-only, so rows are not kept once passed; each BLOB goes to <id>.bin before the
        // next row.
        ds.setForwardOnly(true);
        ds.setSql(QStringLiteral("select id, data from docs order by id"));
        ds.open();
        while (!ds.eof()) {
            ds.fieldByName(QStringLiteral("data")).saveToFile(folder + QStringLiteral("/%1.bin").arg(ds.field(0).asInteger()));
            ds.next();
        }
        ds.close();
        dac::DataSet insert(&connection);
        insert.setSql(QStringLiteral("insert into docs (id, data) values (:id, :data)"));
        insert.paramByName(QStringLiteral("id")).setInteger(100);
        insert.paramByName(QStringLiteral("data")).loadFromFile(folder + QStringLiteral("/import.bin"), dac::ftOraBlob);
        insert.execute();
    } catch (const std::exception& e) {
        std::printf("ERROR %s\n", e.what());
        return 1;
    }
    // The parent parses this line and subtracts before from peak.
    std::printf("MEMORY before=%lld peak=%lld\n", static_cast<long long>(before), static_cast<long long>(statusKiB("VmHWM")));
    return 0;
}
