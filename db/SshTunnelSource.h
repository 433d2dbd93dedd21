// Where SSH tunnels come from: the SSH module beside the program, loaded at the first tunnel.
#pragma once

#include "platform/ssh/SshTunnel.h"

#include <functional>
#include <memory>

using SshTunnelMaker = std::function<std::unique_ptr<SshTunnel>()>;

// A new tunnel from the maker set, by default from the SSH module ("vantrel-ssh" in the program's
// folder), which stays loaded from then on. Raises Exception when the module cannot be loaded.
std::unique_ptr<SshTunnel> NewSshTunnel();

// Replaces the maker (tests link the tunnel in); an empty maker restores the module.
void SetSshTunnelMaker(SshTunnelMaker Maker);
