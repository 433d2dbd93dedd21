// Where SSH tunnels come from: the SSH module beside the program, loaded at the first tunnel.
#include "db/SshTunnelSource.h"

#include "platform/Exception.h"
#include "platform/os/Folders.h"

#include <QLibrary>

namespace {

SshTunnelMaker& maker()
{
    static SshTunnelMaker instance;
    return instance;
}

std::unique_ptr<SshTunnel> tunnelFromModule()
{
    // Loaded once and never unloaded: the tunnels it made run code of it until they are gone.
    static QLibrary module(os::programFolder() + QStringLiteral("/vantrel-ssh"));
    using Entry = SshTunnel* (*)();
    const auto entry = reinterpret_cast<Entry>(module.resolve(kSshModuleEntry));
    if (!entry)
        throw Exception(QStringLiteral("SSH tunnels are not available: the SSH module could not be loaded (%1).")
                            .arg(module.errorString()));
    return std::unique_ptr<SshTunnel>(entry());
}

} // namespace

std::unique_ptr<SshTunnel> NewSshTunnel()
{
    return maker() ? maker()() : tunnelFromModule();
}

void SetSshTunnelMaker(SshTunnelMaker Maker)
{
    maker() = std::move(Maker);
}
