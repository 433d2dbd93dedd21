// Database helpers: numeric field types, short type names, connection texts and import settings.
#include "db/DBUtils.h"

#include "app/AppSettings.h"
#include "app/StringUtils.h"
#include "platform/IniFile.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"

#include <QFileInfo>

// Starts empty and keeps its value when Load finds no config file.
QString TDBImportSettings::DefaultFieldType;

bool IsNumericFieldType(dac::FieldType Type)
{
    switch (Type) {
    case dac::ftSmallint:
    case dac::ftInteger:
    case dac::ftWord:
    case dac::ftFloat:
    case dac::ftCurrency:
    case dac::ftBCD:
    case dac::ftAutoInc:
    case dac::ftLargeint:
        return true;
    default:
        return false;
    }
}

// Tests run in this order, so the first matching fragment decides; for example "Microsoft SQL
// Server" becomes "MsSql", and "Oracle" matches none and is returned unchanged.
QString NormalizeDBTypeName(const QString& Name)
{
    const QString lower = Name.toLower();
    if (lower.contains(QLatin1String("postgres")))
        return QStringLiteral("Postgres");
    if (lower.contains(QLatin1String("sql server")))
        return QStringLiteral("MsSql");
    if (lower.contains(QLatin1String("mysql")))
        return QStringLiteral("Mysql");
    if (lower.contains(QLatin1String("sqlite")))
        return QStringLiteral("Sqlite");
    if (lower.contains(QLatin1String("dbf")))
        return QStringLiteral("DBF");
    return Name;
}

// Each part brings its own separator, and the one left after the last part is removed: user
// "scott", server "db", port 0 and no database give "scott@db:", then "scott@db".
QString GetConnectionText(const dac::Connection& Connection)
{
    QString text;
    if (!Connection.userName().isEmpty())
        text += Connection.userName() + QLatin1Char('@');
    if (!Connection.server().isEmpty())
        text += Connection.server() + QLatin1Char(':');
    if (Connection.port() > 0)
        text += QString::number(Connection.port()) + QLatin1Char(':');
    if (!Connection.database().isEmpty())
        text += Connection.database();
    return RemoveTrailingChar(text, QLatin1Char(':'));
}

void ReconnectIfDBF(dac::Connection& Connection)
{
    if (Connection.providerName() != QLatin1String("DBF"))
        return;
    // The close comes before the open, so a DBF connection is always reopened, even one that was
    // not open.
    Connection.close();
    Connection.open();
}

void SetNumericDisplayFormats(dac::DataSet& DataSet)
{
    // ftCurrency, ftLargeint and other types fall to default and keep the format they already had.
    for (dac::Field* field : DataSet.fields()) {
        switch (field->dataType()) {
        case dac::ftSmallint:
        case dac::ftInteger:
        case dac::ftWord:
        case dac::ftAutoInc:
            field->setDisplayFormat(QStringLiteral("#0"));
            break;
        case dac::ftFloat:
            // A precision of 4 gives "#0.####"; qMax keeps a negative precision at zero "#",
            // giving "#0.".
            field->setDisplayFormat(QStringLiteral("#0.") + QString(qMax(field->precision(), 0), QLatin1Char('#')));
            break;
        case dac::ftBCD:
            // A BCD field's decimals are its scale.
            field->setDisplayFormat(QStringLiteral("#0.") + QString(qMax(field->scale(), 0), QLatin1Char('#')));
            break;
        default:
            break;
        }
    }
}

void TDBImportSettings::Load()
{
    const QString path = GetConfigFilePath();
    // A missing file leaves DefaultFieldType as it was instead of clearing it.
    if (!QFileInfo::exists(path))
        return;
    const IniFile ini(path);
    DefaultFieldType = ini.readString(QStringLiteral("DBImport"), QStringLiteral("DefaultFieldType"));
}

// The query is owned here; SetConnection must be called before LoadVersion or IsVersion6 can run
// it.
TDB2RecordCounter::TDB2RecordCounter() : Query(std::make_unique<dac::DataSet>()) {}

TDB2RecordCounter::~TDB2RecordCounter() = default;

void TDB2RecordCounter::SetConnection(dac::Connection* Connection)
{
    Query->setConnection(Connection);
}

void TDB2RecordCounter::LoadVersion()
{
    // Cleared first, so a failed read leaves the version empty and not stale.
    Version.clear();
    try {
        Query->setSql(QStringLiteral("select VERSIONNUMBER from sysibm.sysversions"));
        Query->open();
        if (!Query->isEmpty())
            Version = Query->field(0).asString();
    } catch (const std::exception&) {
        // An unreadable version counts as unknown; the next question tries again.
    }
    // Runs on both the normal and the failed path, so the query never stays open.
    Query->close();
}

bool TDB2RecordCounter::IsVersion6()
{
    // An empty version is reloaded on every call, so while it cannot be read each question queries
    // the server again; "6.1" gives true and "7.2" false.
    if (Version.isEmpty())
        LoadVersion();
    return Version.startsWith(QLatin1Char('6'));
}
