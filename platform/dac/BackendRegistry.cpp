// The registry of database backends by provider name, with the built-in ones.
#include "platform/dac/Backend.h"
#include "platform/dac/DatabaseError.h"
#include "platform/dac/oci/OciBackend.h"
#include "platform/dac/sqlite/SqliteBackend.h"

#include <QHash>
#include <mutex>

namespace dac {

namespace {

QHash<QString, BackendFactory>& registry()
{
    static QHash<QString, BackendFactory> factories;
    return factories;
}

// The backends built into the program register on first use.
void registerBuiltInBackends()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite::registerBackend();
        oci::registerBackend();
    });
}

} // namespace

void registerBackend(const QString& providerName, BackendFactory factory)
{
    registry().insert(providerName, std::move(factory));
}

bool isBackendRegistered(const QString& providerName)
{
    registerBuiltInBackends();
    return registry().contains(providerName);
}

std::unique_ptr<ConnectionBackend> openBackend(const ConnectionSettings& settings)
{
    registerBuiltInBackends();
    const auto it = registry().constFind(settings.providerName);
    if (it == registry().constEnd())
        throw DatabaseError(QStringLiteral("Provider \"%1\" is not supported").arg(settings.providerName));
    return (*it)(settings);
}

} // namespace dac
