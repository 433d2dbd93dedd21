// Finding and loading the Oracle client library at run time.
#pragma once

// Finding and loading the Oracle client library at run time.

#include "platform/dac/oci/OciApi.h"

#include <QLibrary>
#include <QString>
#include <QStringList>
#include <memory>

namespace dac::oci {

// The library's file name on this system: "oci.dll" on Windows, "libclntsh.so" elsewhere
// ("libclntsh.dylib" on macOS).
QString clientLibraryFileName();

// The places to try, in order: the setting (a file, or a folder holding the library), then the
// Oracle home (its lib/ folder, bin/ on Windows, then the home itself), then the bare file name,
// which the system looks up on its library path. Empty inputs add nothing.
QStringList clientLibraryCandidates(const QString& setting, const QString& oracleHome);

struct ClientLibrary {
    std::unique_ptr<QLibrary> library; // never unloaded while the process runs
    OciFunctions api;
};

// Loads the first candidate that can be loaded and has every function of OciFunctions.
// Raises DatabaseError naming every place tried with the reason it failed (the functions it
// lacks, by name), and how to install the client.
ClientLibrary loadClientLibrary(const QStringList& candidates);

// The library every Oracle logon uses: loaded at the first call from the data-access
// configuration (oracleClientLibrary) and the Oracle home (see clientLibraryCandidates), then kept. A failed load raises and is tried again at the
// next call.
const OciFunctions& clientLibrary();

} // namespace dac::oci
