// The entry of the SSH module, the shared library that a logon through an SSH tunnel loads (a run
// without one never loads libssh).
#include "platform/ssh/LibsshTunnel.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT SshTunnel* vantrel_new_ssh_tunnel()
{
    return makeLibsshTunnel().release();
}
