// The SSH tunnel over libssh: an SshSession and an SshForwarder behind the SshTunnel interface.
#pragma once

#include "platform/ssh/SshTunnel.h"

#include <memory>

std::unique_ptr<SshTunnel> makeLibsshTunnel();
