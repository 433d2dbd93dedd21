// Settings of the data-access layer read from the program's configuration at start-up.
#pragma once

#include <QString>

namespace dac {

// Settings of the data-access layer that the program reads from its own configuration files
// at start-up. They are read where they are used (the client library at the first logon).
struct Configuration {
    // A path to the Oracle client library file or to its folder; empty for the usual search
    // (the Oracle home, then the system's library path).
    QString oracleClientLibrary;
};

void configure(const Configuration& settings);
const Configuration& configuration();

} // namespace dac
