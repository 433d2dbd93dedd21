// Registers the sqlite backend.
#include "platform/dac/sqlite/SqliteBackend.h"

#include "platform/dac/Backend.h"
#include "platform/dac/sqlite/SqliteConnection.h"

#include <sqlite3.h>

namespace dac::sqlite {

// The factory below builds one new SqliteConnection from the settings for each connection the
// registry requests; open failures surface from its constructor as thrown errors.
void registerBackend()
{
    dac::registerBackend(QLatin1String(kProviderName), [](const ConnectionSettings& settings) {
        return std::make_unique<SqliteConnection>(settings);
    });
}

QString engineVersion()
{
    return QString::fromLatin1(sqlite3_libversion());
}

} // namespace dac::sqlite
